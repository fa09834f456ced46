#pragma once

// "Effect Graphic": one graphic of an effect (EditedEffectFrame), its
// picture and sheet layout, how it is drawn, and every particle setting as
// a range, with a live preview drawn through the renderer. Every edit goes
// straight into EditedEffectFrame; the opener copies it back when the
// dialog was accepted.

#include "editor/shell/common_dialog.h"
#include "engine/model/map_records.h"
#include "engine/model/resource_records.h"
#include "platform/gfx/types.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabBar;
class QWidget;

namespace tk {

class EditorMedia;
class ResourceActionWindows;
class ucTime;

// picRender: shows what the preview last presented into it.
class EffectGraphicView : public QWidget {
public:
    EffectGraphicView(EditorMedia* media, QWidget* parent);
    // Its window handle for the device; 0 without media.
    gfx::WindowHandle Window();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorMedia* media_;
};

class frmEffectGraphic : public QDialog {
    Q_OBJECT

public:
    // Without media the dialog shows no preview; without windows the
    // source image takes no graphic action.
    explicit frmEffectGraphic(EditorMedia* media = nullptr, QWidget* owner = nullptr,
                              ResourceActionWindows* windows = nullptr);
    ~frmEffectGraphic() override;

    // True after OK; false after Cancel or a close.
    bool DialogAccepted = false;
    // Whether the preview loop runs now.
    bool Previewing() const { return previewing_; }
    // The background of buttonParticleColor i (an editor colour).
    int32_t ButtonColor(int32_t i) const { return colors_.at(size_t(i)); }

    QLabel* picImage;
    QLineEdit* txtboxWidth;
    QLineEdit* txtboxHeight;
    QLineEdit* txtboxFrames;
    QLineEdit* txtboxTileX;
    QLineEdit* txtboxTileY;
    ucTime* txtboxGraphicSpeed;
    QComboBox* listDrawingMode;
    QTabBar* tabsView;
    EffectGraphicView* picRender;
    std::array<QRadioButton*, 3> optionMode{};
    QWidget* frameParticles;
    std::array<QLineEdit*, 26> txtboxParticle{};
    std::array<ucTime*, 4> uctParticle{};
    std::array<QSlider*, 2> sliderParticle{};
    std::array<QPushButton*, 4> buttonParticleColor{};
    std::array<QSlider*, 4> sliderParticleOpacity{};
    QCheckBox* checkRelative;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

    void buttonOK_Click();
    void buttonCancel_Click();
    void optionMode_Click(int32_t index);
    void buttonParticleColor_Click(int32_t index);
    void picImage_MouseDown(Qt::MouseButton button);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Escape acts as Cancel.
    void reject() override;

private:
    QLayout* BuildGraphicColumn();
    QLayout* BuildModeColumn();
    void ConnectBoxes();
    // A text box with its store: on change without rewriting the box, on
    // leaving it with; the pending one runs at OK.
    void AddBox(QLineEdit* box, std::function<void(bool writeBack)> store);
    void Activate();
    void Fill();
    void MakePreviewTexture();
    void SetButtonColor(int32_t index, int32_t color);
    void StoreColor(int32_t index);
    void RunPreview();
    // Ends the dialog once no preview loop runs in it any more.
    void Finish(bool accepted);

    EditorMedia* media_;
    ResourceActionWindows* windows_;
    clsCommonDialog colorDialog_;
    std::vector<std::pair<QLineEdit*, std::function<void(bool)>>> boxes_;
    std::array<int32_t, 4> colors_{};
    bool DialogLoading = false;
    bool activated_ = false;
    bool previewing_ = false;
    bool previewStop_ = false;
    bool finished_ = false;
    Effect previewEffect_;
    std::vector<EffectLayerState> previewPlayback_;
};

// Shows the dialog modally over the owner on EditedEffectFrame; true when
// it was accepted. Without windows the source image takes no action.
bool EditEffectGraphic(QWidget* owner, EditorMedia* media, ResourceActionWindows* windows = nullptr);

}  // namespace tk
