#pragma once

// The "Graphic Logistics" dialog: the collision shape of a run of sprite
// frames or a block of tiles, and for sprites each frame's holding points,
// its extension point and the sprite's extension graphic, edited on the
// strip of enlarged frames. It writes into the Logistics globals and the
// request's Changed flag; points reach the sprite through the opener's
// update as they change.

#include "editor/resources/logistics_canvas.h"
#include "editor/resources/module/resource_action_windows.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tk {

class EditorMedia;
class SpritePreviewView;
class mdiMain;

class frmGraphicLogistics : public QDialog {
    Q_OBJECT

public:
    struct Services {
        std::unique_ptr<ResourceActionWindows> windows;  // the extension graphic's actions
        EditorMedia* media = nullptr;                    // the sprite preview's box; none in tests
    };

    frmGraphicLogistics(Services services, GraphicLogisticsRequest& request, std::function<void()> updatePoints,
                        QWidget* owner = nullptr);
    ~frmGraphicLogistics() override;

    LogisticsModel& Model() { return model_; }
    LogisticsCanvas& Canvas() { return canvas_; }

    QGroupBox* fraCollision;
    std::array<QRadioButton*, 2> optCollision;  // "Rectangle", "Polygon"
    QPushButton* cmdClearCollision;
    QCheckBox* chkRotate;
    // 0 depth, 1 base, 5 holding-point layer, 6 extension graphic.
    std::array<QLabel*, 7> txtInfo{};
    QLineEdit* txtBase;
    QLineEdit* txtDepth;
    QGroupBox* fraPoints;
    std::array<QRadioButton*, HoldingPointCount> optPoints;
    QComboBox* lstPointLayer;
    QPushButton* buttonCopy;
    QPushButton* buttonPaste;
    QPushButton* buttonFlip;
    QPushButton* buttonSwap;
    QGroupBox* fraExtension;
    QRadioButton* optExtension;
    QComboBox* lstExtension;
    QLabel* picExtension;
    SpritePreviewView* picPreview;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadValues();
    void ClearToolSelection();
    void ChooseTool(int32_t mode);
    void lstPointLayer_Click(int index);
    void BoxChanged(QLineEdit* box, bool isBase, bool validate);
    void buttonPaste_Click();
    void picExtension_MouseDown(Qt::MouseButton button);
    void ShowExtensionKind();

    Services services_;
    GraphicLogisticsRequest& request_;
    LogisticsModel model_;
    LogisticsCanvas canvas_;
    bool Loading = false;
};

// Shows the dialog modally over the owner; the frame pictures are released
// when it closes.
void OpenGraphicLogistics(frmGraphicLogistics::Services services, QWidget* owner, GraphicLogisticsRequest& request,
                          const std::function<void()>& updatePoints);

// Registers the dialog as the sprite and tile-set panels' collision-and-points dialog.
void RegisterGraphicLogisticsDialog(mdiMain& main, EditorMedia* media);

}  // namespace tk
