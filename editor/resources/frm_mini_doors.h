#pragma once

// The "Doors" panel: the project's door sets, each a name and three
// 256 x 256 pictures (full, colour-affected, unaffected) edited through the
// graphic actions, the full picture shown again in a grid of 32 x 64 cells
// whose cell under the pointer is marked while the left button is down.

#include "editor/resources/module/resource_action_windows.h"
#include "editor/resources/resource_panel_frame.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;

namespace tk {

class frmMiniDoors : public ResourcePanelFrame {
    Q_OBJECT

public:
    struct Services {
        std::function<void()> clearObjectClipboard;
        // The graphic actions' windows; none: a press on a picture does nothing.
        std::unique_ptr<ResourceActionWindows> windows;
    };

    explicit frmMiniDoors(Services services, QWidget* parent = nullptr);
    ~frmMiniDoors() override;

    // The main window's panel of the doors node.
    static Panel* Make(mdiMain& main, QWidget* parent);

    void Save() override;
    int32_t SelectedTileCell() const { return selectedTileCell_; }

    QGroupBox* frameGeneral;
    QGroupBox* frameVisual;
    QGroupBox* frameTiles;
    // The full, affected and unaffected pictures, in the stored order.
    std::array<QLabel*, 3> picBoxes{};
    QLabel* picFull;
    QLabel* picFrame;
    QLabel* picEtc;
    QLabel* picTiles;
    QFrame* squareTiles;

protected:
    void FillRecord(int32_t index) override;
    void Reload() override;
    QString ExportFilters() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PressPicture(size_t picture, Qt::MouseButton button);
    void TilesMove(QPointF at, Qt::MouseButtons buttons);
    void NameChanged();
    // The name box is a plain name here, never a scripting ID.
    void ShowNameBoxPlain();

    Services services_;
    std::vector<QWidget*> recordControls_;
    int32_t selectedTileCell_ = -1;
};

}  // namespace tk
