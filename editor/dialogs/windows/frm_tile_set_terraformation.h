#pragma once

// "Tile Terraformation": one terraformation graphic of a floor tile, edited
// in place in EditedTerraformation (its source picture, its neighbour tile
// and its style) while a live preview shows the tile auto-tiled against the
// neighbour on the 6 x 6 preview map, on which the mouse paints the edited
// tile (left) and the neighbour (right). The opener lays out the preview
// (TerraformationEdit) and reads DialogAccepted afterwards.

#include <QDialog>

#include <calvix/records.h>

#include <cstdint>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tk {

class DialogLiveView;
class EditorMedia;
class ResourceActionWindows;

class frmTileSetTerraformation final : public QDialog {
    Q_OBJECT

public:
    // panelSet: the tile-set panel's set, which the neighbour picker starts
    // on while the entry has no neighbour. Without media no preview runs.
    frmTileSetTerraformation(ResourceActionWindows& windows, EditorMedia* media, int32_t panelSet,
                             QWidget* parent = nullptr);
    ~frmTileSetTerraformation() override;

    QWidget* picRender;
    QGroupBox* frameGraphic;
    QWidget* picFlicker;
    QPushButton* buttonNeighbour;
    QComboBox* listStyle;
    QLabel* picImage;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Activate();
    void RefreshNeighbourTile();
    void ChooseNeighbour();
    void ChangeSource(Qt::MouseButton button);
    void PaintPreview(Qt::MouseButtons buttons, float x, float y);

    ResourceActionWindows& windows_;
    int32_t panelSet_;
    // The entry's own texture, which the edit's textures never replace.
    calvix::TextureHandle entryTexture_;
    bool loading_ = false;
    std::unique_ptr<DialogLiveView> liveView_;
};

}  // namespace tk
