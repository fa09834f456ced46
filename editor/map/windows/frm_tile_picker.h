#pragma once

// "Pick Tile" (frmTile): one tile of a tile set, and optionally the tile set
// and its type, picked from the pictures of the project's tile sets. The
// opener sets the picked values and the two permissions (tile_palette.h),
// shows the dialog modally and reads the values back when DialogAccepted is
// set.

#include "editor/map/tile_palette.h"

#include <QDialog>

#include <cstdint>

class QListWidget;
class QPushButton;
class QTabBar;

namespace tk {

class TileSelectionSquare;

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
