#pragma once

// "Pick Tile" (frmTile): one tile of a tile set, and optionally the tile set
// and its type, picked from the pictures of the project's tile sets. The
// opener sets the picked values and the two permissions, shows the dialog
// modally and reads the values back when DialogAccepted is set.

#include <QDialog>

#include <cstdint>

class QListWidget;
class QPushButton;
class QTabBar;

namespace tk {

class TileSelectionSquare;

// The dialog's values, kept after it closes: the tile-set type (the tab),
// the tile (0 to 63), the set among TileSets of the type (-1 after "None"),
// whether the other types' tabs stay and whether the set may be chosen.
extern int32_t PickedType;
extern uint8_t PickedTile;
extern int32_t PickedTileSet;
extern bool AllowOtherTypes;
extern bool AllowTileSetChoice;

struct TilePickerGlobals {
    static void Reset();
};

class frmTile final : public QDialog {
    Q_OBJECT

public:
    explicit frmTile(QWidget* parent = nullptr);

    // OK and Cancel (and closing the window) set DialogAccepted.
    void done(int result) override;

    QPushButton* buttonNone;
    QPushButton* buttonCancel;
    QPushButton* buttonOK;
    QWidget* picTiles;
    TileSelectionSquare* squareTiles;
    QListWidget* listTiles;
    QTabBar* tabsToolTiles;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class TilePicture;

    void Activate();
    void TabClicked(int index);
    void ListClicked(int row);
    void PickAt(float x, float y);
    void MoveSquare();

    bool loading_ = false;
    bool activated_ = false;
};

// Shows the dialog modally over the parent; DialogAccepted.
bool PickTile(QWidget* parent = nullptr);

}  // namespace tk
