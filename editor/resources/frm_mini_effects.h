#pragma once

// The "Effects" panel: an effect's graphics as a strip of animated
// thumbnails, the number of graphics and of sequence key frames, the two
// design views with their cameras in which the sequence's layers are
// placed with the mouse, the main window's effect menu on the layer under
// the mouse, and the preview that plays the effect in both views.

#include "editor/resources/effect_design.h"
#include "editor/resources/resource_panel_frame.h"
#include "engine/model/map_records.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabBar;
class QTimer;
class QToolBar;

namespace tk {

class EditorMedia;
class ucTime;

// picDesign(i): shows what was last presented into it and hands the mouse
// to the panel.
class EffectDesignView : public QWidget {
    Q_OBJECT

public:
    EffectDesignView(EditorMedia* media, int32_t index, QWidget* parent = nullptr);
    // Its window handle for the device; 0 without media.
    gfx::WindowHandle Window();

signals:
    void mouse(int32_t view, bool press, int32_t button, int32_t shift, QPointF position);
    void resized(int32_t view);

public:
    void ShowPointer(EffectPointer pointer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Forward(QMouseEvent* event, bool press);

    EditorMedia* media_;
    int32_t index_;
};

class frmMiniEffects : public ResourcePanelFrame {
    Q_OBJECT

public:
    struct Services {
        std::function<void()> clearObjectClipboard;
        // The device for the views; none: nothing is drawn.
        EditorMedia* media = nullptr;
        // Gives the device back to the start page when the panel goes.
        std::function<void()> resetDeviceWindow;
        // The question for a new upper bound (see AskNewCount); returns the old one.
        std::function<int32_t(int32_t& upper, const QString& what, int32_t minimum, int32_t maximum)> askNewCount;
        // The effect graphic dialog on EditedEffectFrame; true when accepted.
        std::function<bool()> editGraphic;
        // The colour dialog from a colour; none when cancelled.
        std::function<std::optional<int32_t>(int32_t color)> chooseColor;
        // The main window's effect menu at a screen position.
        std::function<void(QPoint)> openEffectMenu;
        // An information box (title, text).
        std::function<void(const QString&, const QString&)> inform;
        // Between two passes of the preview: pending events handled.
        std::function<void()> processEvents;
    };

    explicit frmMiniEffects(Services services, QWidget* parent = nullptr);
    ~frmMiniEffects() override;

    // The main window's panel of the effects node.
    static Panel* Make(mdiMain& main, EditorMedia* media, QWidget* parent);

    void FormResize() override;
    void BeforeUnload() override;
    // The main window's effect menu, on the hovered layer at the slider's key frame.
    void MDIParent_mnuEffect(int32_t index);
    // Draws view 0 or 1 at the slider's key frame, then its picking image
    // when it is the active view.
    void RenderEffectView(int32_t view);
    // The preview buttons: 0 continuous, 1 once; a click while one runs stops it.
    void buttonPreview_Click(int32_t index);
    // One tick of thumbnail i's animation.
    void timerAnimate_Timer(int32_t index);
    // A double click on thumbnail i: the graphic in the effect graphic dialog.
    void EditGraphic(int32_t index);

    bool PreviewRunning() const { return !previewStopped_; }
    int32_t PreviewAge() const { return previewAge_; }
    EffectDesignState& Design() { return state_; }
    const std::vector<int32_t>& ThumbnailFrames() const { return thumbnailFrames_; }

    QGroupBox* frameGraphics;
    QWidget* picHoldGraphics;
    QWidget* picGraphics;
    std::vector<QLabel*> picImage;
    std::vector<QRadioButton*> optionSelect;
    // The whole picture of each graphic, for its thumbnail.
    std::vector<QImage> picHidden;
    std::vector<QTimer*> timerAnimate;
    QScrollBar* scrollGraphics;
    QPushButton* buttonTextureMax;
    QGroupBox* frameDesign;
    std::array<EffectDesignView*, 2> picDesign{};
    std::array<QTabBar*, 2> tabsView{};
    QToolBar* toolbarOption;
    QAction* buttonGrid;
    QAction* buttonSnap;
    QAction* buttonBackground;
    QToolBar* toolbarTool;
    std::array<QAction*, 4> toolButtons{};
    QPushButton* buttonSequenceMax;
    QSlider* sliderSequence;
    QLabel* labelSpeed;
    ucTime* txtboxSpeed;
    std::array<QPushButton*, 2> buttonPreview{};

protected:
    void FillRecord(int32_t index) override;
    void Reload() override;
    void BeforeSave() override;
    QString ExportFilters() const override;
    void ListClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Form_Load();
    void ShowRecordControls(bool shown);
    void LoadStripElement(int32_t index);
    void Refill();
    void RenderBoth();
    void ReadViewOptions();
    void CreatePickSurface();
    void ReleaseGraphicTextures();
    void buttonTextureMax_Click();
    void buttonSequenceMax_Click();
    void txtboxSpeed_Change();
    void View_Mouse(int32_t view, bool press, int32_t button, int32_t shift, QPointF position);
    void SetCamera(int32_t view, int32_t panX, int32_t panY);
    void DrawPreviewPass(int32_t effect);
    void EndPreview();
    void EnableEditing(bool enabled);
    Effect* EditedEffect();

    Services services_;
    EffectDesignState state_;
    EffectDesignCanvas canvas_{state_, [this](int32_t view) { RenderEffectView(view); }};
    std::vector<QWidget*> recordControls_;
    bool previewStopped_ = true;
    // Set when the panel goes or is hidden: a running preview ends at its next pass.
    bool stopRequested_ = false;
    bool keepPosition_ = false;
    std::vector<int32_t> thumbnailFrames_;
    std::vector<EffectLayerState> playback_;
    int32_t previewAge_ = 0;
    int32_t previewEffect_ = -1;
};

}  // namespace tk
