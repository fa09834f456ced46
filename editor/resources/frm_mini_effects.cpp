/*
 * Shows one effect record for editing, with a strip of animated graphic thumbnails, two design
 * views drawn through Direct3D, and a preview loop. Selecting a record leads to FillRecord, which
 * loads the controls, textures and timers and then redraws both views. Mouse input goes from a
 * view through View_Mouse to canvas_, whose outcome says what to redraw and whether the record is
 * now dirty. The views, the canvas and the menu commands meet in state_, refreshed from the
 * controls before use. Drawing needs the device window to be view 0, which CreatePickSurface
 * arranges, and stays off while a preview runs. The preview pumps events from inside its own loop,
 * so the panel can be clicked, hidden or deleted in the middle of it.
 */
#include "editor/resources/frm_mini_effects.h"

#include "editor/dialogs/effect_graphic_rules.h"
#include "editor/dialogs/windows/frm_effect_graphic.h"
#include "editor/map/editor_drawing.h"
#include "editor/map/editor_matrices.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_state.h"
#include "editor/resources/module/effect_sequence.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/color_dialog.h"
#include "editor/shell/controls/control_events.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/count_question.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/effect_timeline.h"
#include "engine/load/resource_release.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/map_drawing.h"
#include "engine/session/resource_loading.h"
#include "engine/world/game_loop.h"
#include "engine/world/weather.h"
#include "platform/gfx/texture_loader.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numbers>

namespace tk {
namespace {

constexpr int32_t StripSpacing = 56;
constexpr uint32_t MagentaKey = 0xFFFF00FFu;
constexpr uint32_t PickAlphaReference = 25;

// The menu's reset commands and the property each resets.
int32_t ResetProperty(int32_t index) {
    // Only 2 to 5 are reset commands. The 0 for all other indices lets MDIParent_mnuEffect tell
    // that there is no property to reset.
    switch (index) {
        case 2: return EffectKeyPosition;
        case 3: return EffectKeyScale;
        case 4: return EffectKeyRotation;
        case 5: return EffectKeyColor;
        default: return 0;
    }
}

// Tells DrawPreviewPass whether to clear stencil too. Direct3D 9 rejects a Clear that names a
// stencil buffer the depth format does not have.
bool DepthHasStencil(uint32_t format) { return format == 73 || format == 75 || format == 79; }

// The null test comes first, so a missing device counts as unusable, just like one that is lost or
// waiting for a reset.
bool DeviceUsable() { return RenderDevice && RenderDevice->TestCooperativeLevel() == gfx::Ok; }

}  // namespace

// ---------------------------------------------------------------- the views

EffectDesignView::EffectDesignView(EditorMedia* media, int32_t index, QWidget* parent)
    : QWidget(parent), media_(media), index_(index) {
    // Without tracking, Qt reports moves only while a button is held, and the canvas also has to
    // follow a pointer that merely hovers.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first,
    // which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The handle is what the device window is compared with; it is 0 when there is no media.
gfx::WindowHandle EffectDesignView::Window() { return media_ ? media_->HandleOf(this) : 0; }

// Nothing is rendered here. The last image presented for this view is copied over black, so
// whoever presents a new one must also call update().
void EffectDesignView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (media_) painter.drawImage(QPoint(0, 0), media_->Presented(this));
}

void EffectDesignView::ShowPointer(EffectPointer pointer) {
    switch (pointer) {
        case EffectPointer::Arrow: setCursor(Qt::ArrowCursor); break;
        case EffectPointer::Cross: setCursor(Qt::CrossCursor); break;
        case EffectPointer::SizeAll: setCursor(Qt::SizeAllCursor); break;
        case EffectPointer::SizeDiagonal: setCursor(Qt::SizeFDiagCursor); break;
        // Keeps whatever cursor an earlier outcome has set.
        case EffectPointer::Unchanged: break;
    }
}

// A press reports the one button that went down, a move the set of buttons held, because Qt gives
// no single button for a move. The mask keeps the two lowest bits of the shift code.
void EffectDesignView::Forward(QMouseEvent* event, bool press) {
    const int32_t button = press ? ButtonCode(event->button()) : ButtonCode(event->buttons());
    emit mouse(index_, press, button, ShiftCode(event->modifiers()) & 3, event->position());
}

void EffectDesignView::mousePressEvent(QMouseEvent* event) { Forward(event, true); }
void EffectDesignView::mouseMoveEvent(QMouseEvent* event) { Forward(event, false); }

void EffectDesignView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized(index_);
}

// ---------------------------------------------------------------- the panel

frmMiniEffects::frmMiniEffects(Services services, QWidget* parent)
    : ResourcePanelFrame(std::make_unique<EffectRecords>(), services.clearObjectClipboard, parent),
      services_(std::move(services)) {
    // The parameter has been moved from by now, so everything below must use services_.
    setObjectName(QStringLiteral("frmMiniEffects"));
    setWindowTitle(QStringLiteral("Effects"));
    // The count question, the event pump and the message box get defaults here, so later calls
    // need no test. Other services, such as editGraphic and chooseColor, may stay empty and are
    // checked where they are used.
    if (!services_.askNewCount)
        services_.askNewCount = [this](int32_t& upper, const QString& what, int32_t minimum, int32_t maximum) {
            return AskNewCount(upper, what, minimum, maximum, this);
        };
    if (!services_.processEvents) services_.processEvents = [] { QApplication::processEvents(); };
    if (!services_.inform)
        services_.inform = [this](const QString& title, const QString& text) {
            QMessageBox::information(this, title, text);
        };

    // The graphics strip.
    frameGraphics = Named(new QGroupBox(QStringLiteral("Graphics"), this), "frameGraphics");
    picHoldGraphics = Named(new QWidget(), "picHoldGraphics");
    picHoldGraphics->setMinimumHeight(80);
    // picGraphics is the full-length strip and picHoldGraphics the window onto it. Scrolling moves
    // the strip inside its holder, so the strip must stay out of any layout.
    picGraphics = Named(new QWidget(picHoldGraphics), "picGraphics");
    scrollGraphics = Named(new QScrollBar(Qt::Horizontal), "scrollGraphics");
    buttonTextureMax = Named(new QPushButton(QStringLiteral("Change Amount")), "buttonTextureMax");
    auto* strip = new QVBoxLayout(frameGraphics);
    strip->addWidget(picHoldGraphics);
    strip->addWidget(scrollGraphics);
    strip->addWidget(buttonTextureMax, 0, Qt::AlignLeft);
    LoadStripElement(0);

    // The sequence design.
    frameDesign = Named(new QGroupBox(QStringLiteral("Sequence Design (optional)"), this), "frameDesign");
    auto* design = new QGridLayout(frameDesign);
    const std::array<std::pair<const char*, const char*>, 4> tabs{{{"45°", "Standard 45° View"},
                                                                    {"Front", "Front (XZ) View"},
                                                                    {"Top", "Top (XY) View"},
                                                                    {"3D", "Perspective"}}};
    for (int32_t v = 0; v < 2; ++v) {
        tabsView[size_t(v)] = Named(new QTabBar(), "tabsView", v);
        for (const auto& [key, caption] : tabs) {
            const int tab = tabsView[size_t(v)]->addTab(QString::fromUtf8(caption));
            tabsView[size_t(v)]->setTabData(tab, QString::fromUtf8(key));
        }
        picDesign[size_t(v)] = Named(new EffectDesignView(services_.media, v), "picDesign", v);
        picDesign[size_t(v)]->setFixedSize(256, 256);
        design->addWidget(tabsView[size_t(v)], 0, v);
        design->addWidget(picDesign[size_t(v)], 1, v);
        // Connected after the tabs are added: the first addTab already changes the current index,
        // and RenderBoth relies on controls that are built further down.
        connect(tabsView[size_t(v)], &QTabBar::currentChanged, this, [this] { RenderBoth(); });
        connect(picDesign[size_t(v)], &EffectDesignView::mouse, this, &frmMiniEffects::View_Mouse);
        connect(picDesign[size_t(v)], &EffectDesignView::resized, this, [this](int32_t view) {
            // The pick surface has the size of view 0, so only that view's resize calls for a new
            // one, and only if one was made before.
            if (view == 0 && state_.PickSurface) CreatePickSurface();
            RenderEffectView(view);
        });
    }
    toolbarOption = Named(new QToolBar(), "toolbarOption");
    buttonGrid = toolbarOption->addAction(QStringLiteral("Show Grid"));
    buttonSnap = toolbarOption->addAction(QStringLiteral("Snap to Grid"));
    buttonBackground = toolbarOption->addAction(QStringLiteral("Background Color"));
    for (QAction* action : {buttonGrid, buttonSnap, buttonBackground}) {
        action->setCheckable(true);
        // triggered follows the user's clicks and not setChecked, so the two defaults set below
        // cause no drawing.
        connect(action, &QAction::triggered, this, [this] { RenderBoth(); });
    }
    buttonGrid->setChecked(true);
    buttonSnap->setChecked(true);
    toolbarTool = Named(new QToolBar(), "toolbarTool");
    // An action group is exclusive by default, so one tool at a time is checked. Changing it needs
    // no redraw, since the choice is read again at the next mouse event.
    auto* tools = new QActionGroup(toolbarTool);
    const std::array<const char*, 4> toolCaptions{"Move", "Scale", "Rotate On Axis", "Free Rotate"};
    for (size_t t = 0; t < toolButtons.size(); ++t) {
        toolButtons[t] = toolbarTool->addAction(QString::fromLatin1(toolCaptions[t]));
        toolButtons[t]->setCheckable(true);
        tools->addAction(toolButtons[t]);
    }
    toolButtons[0]->setChecked(true);
    auto* bars = new QHBoxLayout();
    bars->addWidget(new QLabel(QStringLiteral("Option:")));
    bars->addWidget(toolbarOption);
    bars->addWidget(new QLabel(QStringLiteral("Tool:")));
    bars->addWidget(toolbarTool);
    design->addLayout(bars, 2, 0, 1, 2);
    buttonSequenceMax = Named(new QPushButton(QStringLiteral("Change Amount of Frames")), "buttonSequenceMax");
    sliderSequence = Named(new QSlider(Qt::Horizontal), "sliderSequence");
    labelSpeed = Named(new QLabel(QStringLiteral("Duration (sec/frame):")), "txtInfo", 9);
    txtboxSpeed = Named(new ucTime(nullptr, 0), "txtboxSpeed");
    txtboxSpeed->setMax(65535);
    design->addWidget(buttonSequenceMax, 3, 0);
    auto* sequence = new QHBoxLayout();
    sequence->addWidget(new QLabel(QStringLiteral("Sequence:")));
    sequence->addWidget(sliderSequence);
    design->addLayout(sequence, 4, 0, 1, 2);
    design->addWidget(labelSpeed, 5, 0);
    design->addWidget(txtboxSpeed, 5, 1);

    // Outside the frames that a running preview disables: they stop it.
    buttonPreview[0] = Named(new QPushButton(QStringLiteral("Preview Continuous")), "buttonPreview", 0);
    buttonPreview[1] = Named(new QPushButton(QStringLiteral("Preview Once")), "buttonPreview", 1);
    auto* preview = new QWidget(this);
    auto* previewLayout = new QHBoxLayout(preview);
    for (int32_t i = 0; i < 2; ++i) {
        previewLayout->addWidget(buttonPreview[size_t(i)]);
        connect(buttonPreview[size_t(i)], &QPushButton::clicked, this, [this, i] { buttonPreview_Click(i); });
    }

    auto* page = new QGridLayout(this);
    auto* names = new QGroupBox(QStringLiteral("Effect"));
    std::vector<QWidget*> nameBoxes;
    names->setLayout(NameBoxesLayout(nameBoxes));
    page->addWidget(names, 0, 0);
    page->addWidget(frameGraphics, 1, 0);
    page->addWidget(frameDesign, 2, 0);
    page->addWidget(preview, 3, 0);
    // These are the parts hidden while the project has no effects; the record list itself stays.
    recordControls_ = {names, frameGraphics, frameDesign, preview};

    connect(scrollGraphics, &QScrollBar::valueChanged, this, [this](int value) { picGraphics->move(-value, 0); });
    connect(buttonTextureMax, &QPushButton::clicked, this, [this] { buttonTextureMax_Click(); });
    connect(buttonSequenceMax, &QPushButton::clicked, this, [this] { buttonSequenceMax_Click(); });
    connect(sliderSequence, &QSlider::valueChanged, this, [this] { RenderBoth(); });
    connect(txtboxSpeed, &ucTime::Change, this, [this] { txtboxSpeed_Change(); });
    // Last, because it loads the first record and so touches nearly every control made above.
    Form_Load();
}

// The pick surface and the textures are let go before the device window is reset, because a
// Direct3D 9 device cannot be reset while a render target made on it is still held.
frmMiniEffects::~frmMiniEffects() {
    // A preview still running stops at its next pass: the panel's own flag,
    // not the program's quit request.
    stopRequested_ = true;
    previewStopped_ = true;
    for (QTimer* timer : timerAnimate) timer->stop();
    state_.PickSurface.reset();
    ReleaseGraphicTextures();
    // The main window deletes a panel later than it makes the next one,
    // which may hold the device by then.
    const bool holdsDevice = !services_.media || PresentParameters.deviceWindow == picDesign[0]->Window();
    if (services_.resetDeviceWindow && holdsDevice) services_.resetDeviceWindow();
}

// The services hold main by reference, so the main window must outlive the panel. The panel has no
// other tie to it, which lets the class run with other services.
Panel* frmMiniEffects::Make(mdiMain& main, EditorMedia* media, QWidget* parent) {
    Services services;
    services.clearObjectClipboard = [&main] { main.ClearObjectClipboard(); };
    services.media = media;
    services.resetDeviceWindow = main.Hooks().resetDeviceWindow;
    services.editGraphic = [&main, media] { return EditEffectGraphic(&main, media); };
    // An empty result means the dialog was cancelled, and the layer then keeps its colour.
    services.chooseColor = [&main](int32_t color) -> std::optional<int32_t> {
        frmColor dialog(&main);
        dialog.ColorValue = color;
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.ColorValue;
    };
    services.openEffectMenu = [&main](QPoint at) { main.mnuEffect->popup(at); };
    auto* panel = new frmMiniEffects(std::move(services), parent);
    // With the panel as context object, Qt drops the connection when the panel is deleted, so a
    // later menu command cannot reach a dead pointer.
    connect(&main, &mdiMain::mnuEffectEvent, panel, [panel](int16_t index) { panel->MDIParent_mnuEffect(index); });
    return panel;
}

// ---------------------------------------------------------------- life cycle

void frmMiniEffects::Form_Load() {
    TranslateForm(this);
    {
        // The second view starts on the Front tab. The signal is blocked because Reload draws both
        // views anyway.
        const QSignalBlocker block(tabsView[1]);
        tabsView[1]->setCurrentIndex(1);
    }
    // Must be set before Reload, since RenderEffectView draws nothing while a preview counts as
    // running.
    previewStopped_ = true;
    Reload();
}

// The old pick surface goes first and the new one is made after the records are filled. RenderBoth
// comes last because drawing is refused until CreatePickSurface has asked for view 0 as the device
// window.
void frmMiniEffects::Reload() {
    state_.PickSurface.reset();
    ResourcePanelFrame::Reload();
    const bool any = !Effects.empty();
    ShowRecordControls(any);
    buttonRemove->setEnabled(any);
    buttonExport->setEnabled(any);
    CreatePickSurface();
    RenderBoth();
}

void frmMiniEffects::ShowRecordControls(bool shown) {
    for (QWidget* control : recordControls_) control->setVisible(shown);
}

// Only raises a flag: the preview loop sees it at its next pass, leaves, and does its own clean-up
// in EndPreview.
void frmMiniEffects::BeforeUnload() { stopRequested_ = true; }

void frmMiniEffects::hideEvent(QHideEvent* event) {
    // Hidden by the main window (not a minimised window): the panel goes.
    if (!event->spontaneous()) stopRequested_ = true;
    ResourcePanelFrame::hideEvent(event);
}

void frmMiniEffects::BeforeSave() {
    if (PanelKind != 0 && PanelKind != 25) setFocus();
}

QString frmMiniEffects::ExportFilters() const { return QStringLiteral("Qel effect (*.qdy)|*.qdy"); }

// A click on the row already shown is ignored, as filling it again would put the sequence slider
// and the strip back to the start.
void frmMiniEffects::ListClick() {
    const int32_t row = Selected();
    if (row < 0 || row == shownIndex_) return;
    ShowSelected();
}

// Null when no row is selected. The pointer goes straight into Effects, so fetch it again after
// anything that may change that list, as EditGraphic does after its dialog.
Effect* frmMiniEffects::EditedEffect() {
    const int32_t row = Selected();
    return row >= 0 ? &Effects[size_t(row)] : nullptr;
}

void frmMiniEffects::resizeEvent(QResizeEvent* event) {
    ResourcePanelFrame::resizeEvent(event);
    FormResize();
}

// The scroll range is the part of the strip that does not fit. Ten graphics make a strip 560 wide;
// in a holder of 400 the maximum is 160, and at that value the strip stands at -160 with its right
// end in view. A strip that fits goes back to 0 and the bar is disabled.
void frmMiniEffects::FormResize() {
    const int overflow = picGraphics->width() - picHoldGraphics->width();
    if (overflow < 1) {
        picGraphics->move(0, 0);
        scrollGraphics->setMaximum(0);
        scrollGraphics->setEnabled(false);
        return;
    }
    scrollGraphics->setEnabled(true);
    scrollGraphics->setMaximum(overflow);
    scrollGraphics->setPageStep(picHoldGraphics->width());
}

// ---------------------------------------------------------------- filling

void frmMiniEffects::LoadStripElement(int32_t index) {
    // Elements are appended and never removed; FillRecord hides those a shorter effect does not
    // need. Indices must be asked for in rising order without gaps, because the index fixes the
    // position and the captured number while the vectors simply grow by one.
    if (index < int32_t(picImage.size())) return;
    auto* image = Named(new QLabel(picGraphics), "picImage", index);
    // Element 2, for example, has its picture at x = 4 + 56 * 2 = 116 and its radio button at x =
    // 112.
    image->setGeometry(4 + StripSpacing * index, 4, ThumbnailSide, ThumbnailSide);
    // A QLabel has no double-click signal, so eventFilter catches the event and opens the graphic.
    image->installEventFilter(this);
    auto* option = Named(new QRadioButton(QStringLiteral("Insert"), picGraphics), "optionSelect", index);
    option->setGeometry(StripSpacing * index, 4 + ThumbnailSide, StripSpacing, 20);
    // clicked comes from the user only. When FillRecord checks the first button in code, it sets
    // InsertGraphic to 0 itself.
    connect(option, &QRadioButton::clicked, this, [this, index] { state_.InsertGraphic = index; });
    auto* timer = Named(new QTimer(this), "timerAnimate", index);
    connect(timer, &QTimer::timeout, this, [this, index] { timerAnimate_Timer(index); });
    picImage.push_back(image);
    optionSelect.push_back(option);
    timerAnimate.push_back(timer);
    picHidden.emplace_back();
}

// Loads record index, which must be valid, into the controls and state_. Also runs through Refill
// after an edit, when keepPosition_ holds the slider and the scroll position while pan, zoom and
// hover start afresh.
void frmMiniEffects::FillRecord(int32_t index) {
    Effect& effect = Effects[size_t(index)];
    state_.Effect = index;
    state_.InsertGraphic = 0;
    {
        // Showing the stored duration must not look like an edit that makes the record dirty.
        const QSignalBlocker block(txtboxSpeed);
        txtboxSpeed->setValue(effect.SequenceFrameDuration);
    }
    ReleaseGraphicTextures();
    const size_t count = effect.Graphics.size();
    // Both lists are sized to the graphics before the loop, because the timer handler called in it
    // indexes thumbnailFrames_.
    state_.GraphicTextures.assign(count, nullptr);
    thumbnailFrames_.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const EffectFrame& graphic = effect.Graphics[i];
        LoadStripElement(int32_t(i));
        picImage[i]->show();
        optionSelect[i]->show();
        optionSelect[i]->setChecked(i == 0);
        // A frame time of 0 would tick without pause.
        timerAnimate[i]->start(std::max(graphic.FrameDuration, 1));
        // The thumbnail needs only this image, so the strip works without a device; the texture
        // below is for the design views.
        picHidden[i] = GraphicToPicture(graphic.Picture);
        if (RenderDevice && graphic.Picture.tgKind == calvix::GraphicPicture && !graphic.Picture.tgPicture.empty())
            state_.GraphicTextures[i] = CreateTextureFromBytes(graphic.Picture.tgPicture, 0, 0, MagentaKey, 0,
                                                               gfx::ImageFilterPoint, 1, gfx::ImageFilterPoint);
        // Draws the thumbnail at once instead of waiting a full frame time. It has to follow the
        // picHidden assignment, which it reads.
        timerAnimate_Timer(int32_t(i));
    }
    picGraphics->resize(StripSpacing * int32_t(count), picHoldGraphics->height());
    // Elements left over from a longer effect stop ticking and are hidden, ready for reuse.
    for (size_t i = count; i < picImage.size(); ++i) {
        timerAnimate[i]->stop();
        picImage[i]->hide();
        optionSelect[i]->hide();
    }
    state_.HighestLayerId = HighestLayerId(effect);
    {
        // A lower maximum can move the slider by itself: at frame 9 with a new maximum of 4 it
        // drops to 4. Blocking the signal avoids a redraw halfway through the filling; RenderBoth
        // at the end covers it.
        const QSignalBlocker block(sliderSequence);
        if (!keepPosition_) sliderSequence->setValue(0);
        const SequenceSliderRange range = SliderRangeOf(effect);
        sliderSequence->setMaximum(range.Maximum);
        sliderSequence->setEnabled(range.Enabled);
    }
    // The duration per frame has a meaning only when the effect has sequence frames.
    const bool keyed = !effect.Sequence.empty();
    labelSpeed->setVisible(keyed);
    txtboxSpeed->setVisible(keyed);
    state_.PanX = state_.PanY = 0;
    state_.ViewScale = 1.0f;
    // The hovered layer is an index into the display list of the former state, so it cannot be
    // carried over.
    state_.HoveredLayer = -1;
    if (!keepPosition_) scrollGraphics->setValue(0);
    FormResize();
    // The scroll bar reports only changes of value, so the strip is placed here in case the value
    // stayed the same.
    picGraphics->move(-scrollGraphics->value(), 0);
    RenderBoth();
}

// Goes through ShowSelected because ListClick ignores the row already shown. The flag must be
// cleared again, or the next record would open at this one's frame.
void frmMiniEffects::Refill() {
    keepPosition_ = true;
    ShowSelected();
    keepPosition_ = false;
}

void frmMiniEffects::txtboxSpeed_Change() {
    Effect* effect = EditedEffect();
    // The box also changes while a record is being filled, and that is no edit.
    if (Filling() || !effect) return;
    effect->SequenceFrameDuration = txtboxSpeed->value();
    SetDirty(true);
}

void frmMiniEffects::buttonTextureMax_Click() {
    Effect* effect = EditedEffect();
    if (!effect) return;
    // The question works with the highest index and not the count: three graphics give 2. The
    // minimum passed is 1, against 0 for sequence frames.
    int32_t upper = int32_t(effect->Graphics.size()) - 1;
    services_.askNewCount(upper, QStringLiteral("graphics"), 1, MaxEffectGraphics);
    const EffectFrame fresh = DefaultEffect.Graphics.empty() ? EffectFrame{} : DefaultEffect.Graphics[0];
    if (!SetEffectGraphicCount(*effect, upper, fresh)) return;
    SetDirty(true);
    Refill();
}

void frmMiniEffects::buttonSequenceMax_Click() {
    Effect* effect = EditedEffect();
    if (!effect) return;
    // An effect without sequence frames gives -1 here.
    int32_t upper = int32_t(effect->Sequence.size()) - 1;
    services_.askNewCount(upper, QStringLiteral("sequence frames"), 0, MaxEffectKeyFrames);
    SetEffectKeyFrameCount(*effect, upper);
    SetDirty(true);
    Refill();
}

// The dialog takes no arguments: the graphic is copied into the global EditedEffectFrame, edited
// there, and copied back only if accepted. The pick surface is released meanwhile since the dialog
// may use the device; CreatePickSurface then brings the device window back to view 0.
void frmMiniEffects::EditGraphic(int32_t index) {
    Effect* effect = EditedEffect();
    if (!effect || index < 0 || size_t(index) >= effect->Graphics.size() || !services_.editGraphic) return;
    EditedEffectFrame = effect->Graphics[size_t(index)];
    state_.PickSurface.reset();
    const bool accepted = services_.editGraphic();
    CreatePickSurface();
    // The dialog may have run a while: the list may have changed under it.
    effect = EditedEffect();
    if (accepted && effect && size_t(index) < effect->Graphics.size()) {
        effect->Graphics[size_t(index)] = EditedEffectFrame;
        SetDirty(true);
        Refill();
    } else {
        RenderBoth();
    }
}

bool frmMiniEffects::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto at = std::find(picImage.begin(), picImage.end(), watched);
        if (at != picImage.end()) {
            // The label's place in picImage is also the graphic's index in the effect.
            EditGraphic(int32_t(at - picImage.begin()));
            return true;
        }
    }
    return ResourcePanelFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the device

void frmMiniEffects::ReleaseGraphicTextures() {
    // Drops the references but keeps the list's length, so indices into it stay valid.
    for (TextureRef& texture : state_.GraphicTextures) texture.reset();
}

// Makes view 0 the device window and creates the off-screen target for the pick pass. Does nothing
// without media or device. A thrown error and an empty result end in the same message, and the
// panel goes on without the surface.
void frmMiniEffects::CreatePickSurface() {
    if (!services_.media || !RenderDevice) return;
    ResetDeviceWindow(picDesign[0]->Window());
    try {
        state_.PickSurface =
            CreateRenderTargetSurface(picDesign[0]->width(), picDesign[0]->height(), state_.PickFormat);
    } catch (const Error&) {
        state_.PickSurface.reset();
    }
    if (!state_.PickSurface)
        services_.inform(QStringLiteral("Error"),
                         QStringLiteral("Your video card does not support the advanced features required for "
                                        "creating effect sequences."));
}

// Tabs and tools count from 0 in the controls but from 1 in state_: the second tool, Scale,
// becomes EffectTool(2).
void frmMiniEffects::ReadViewOptions() {
    for (size_t v = 0; v < tabsView.size(); ++v)
        state_.ViewTabs[v] = EffectViewTab(tabsView[v]->currentIndex() + 1);
    state_.ShowGrid = buttonGrid->isChecked();
    state_.SnapToGrid = buttonSnap->isChecked();
    state_.BackgroundColor = buttonBackground->isChecked();
    for (size_t t = 0; t < toolButtons.size(); ++t)
        if (toolButtons[t]->isChecked()) state_.Tool = EffectTool(int32_t(t) + 1);
}

// Fills the matrices and viewport of state_ for one view. The device is used without a test, so
// the caller must have checked it.
void frmMiniEffects::SetCamera(int32_t view, int32_t panX, int32_t panY) {
    const EffectCamera camera = EffectCameraOf(tabsView[size_t(view)]->currentIndex() + 1, panX, panY);
    state_.View = SetViewLookAt(camera.Eye[0], camera.Eye[1], camera.Eye[2], camera.Target[0], camera.Target[1],
                                camera.Target[2], camera.Up[0], camera.Up[1], camera.Up[2]);
    state_.Projection = camera.Perspective
                            ? MakePerspectiveMatrix(std::numbers::pi_v<float> / 4, 1.0f, 1.0f, 1000.0f)
                            : MakeOrthoMatrix(camera.Width, camera.Height, 1.0f, 1000.0f);
    state_.World = MakeIdentityMatrix();
    state_.Viewport = RenderDevice->GetViewport();
}

void frmMiniEffects::RenderBoth() {
    RenderEffectView(0);
    RenderEffectView(1);
}

// Draws one view in up to two passes: the visible picture, then for the active view alone the pick
// pass into PickSurface. Returns silently when there is no record or no device.
void frmMiniEffects::RenderEffectView(int32_t view) {
    const Effect* effect = EditedEffect();
    if (!effect || view < 0 || view > 1 || !services_.media || !RenderDevice) return;
    // Another window may have taken the device over; drawing here would then go to the wrong
    // place.
    if (PresentParameters.deviceWindow != picDesign[0]->Window() || !DeviceUsable()) return;
    // Nothing else draws into the views while the preview plays.
    if (!previewStopped_) return;
    ReadViewOptions();
    state_.Effect = Selected();
    state_.Frame = sliderSequence->value();
    state_.ViewWindows = {picDesign[0]->Window(), picDesign[1]->Window()};
    state_.DisplayList = BuildDisplayList(*effect, state_.Frame);
    gfx::Device& device = *RenderDevice;
    try {
        ApplyDefaultRenderStates();
        // Turned or mirrored layers show their back, which culling would hide.
        CheckDevice(device.SetRenderState(gfx::RsCullMode, gfx::CullNone), "SetRenderState");
        SetCamera(view, state_.PanX, state_.PanY);
        canvas_.DrawDesignView(true, view);
        picDesign[size_t(view)]->update();
        // Only the active view gets a pick pass.
        if (view != state_.ActiveView) return;
        // Kept so that the normal target can be put back after the pick pass.
        std::shared_ptr<gfx::Surface> target, depth;
        device.GetRenderTarget(target);
        device.GetDepthStencilSurface(depth);
        if (state_.PickSurface) CheckDevice(device.SetRenderTarget(state_.PickSurface, depth), "SetRenderTarget");
        // One and Zero write the source colour unmixed, so overlapping layers do not blend into
        // colours that belong to none. These states need no undoing, as each draw begins with
        // ApplyDefaultRenderStates.
        device.SetRenderState(gfx::RsSrcBlend, gfx::BlendOne);
        device.SetRenderState(gfx::RsDestBlend, gfx::BlendZero);
        device.SetRenderState(gfx::RsAlphaRef, PickAlphaReference);
        try {
            canvas_.DrawDesignView(false, view);
        } catch (const Error&) {
            // Put back before the error travels on, or the next drawing would land in the pick
            // surface.
            if (state_.PickSurface) device.SetRenderTarget(target, depth);
            throw;
        }
        if (state_.PickSurface) CheckDevice(device.SetRenderTarget(target, depth), "SetRenderTarget");
    } catch (const Error&) {
        // A device that fails (lost, reset elsewhere) draws again on the next change.
    }
}

// ---------------------------------------------------------------- the mouse

void frmMiniEffects::View_Mouse(int32_t view, bool press, int32_t button, int32_t shift, QPointF position) {
    // During a preview the mouse must not edit what is being played.
    if (!EditedEffect() || !previewStopped_) return;
    // The canvas gets no options as arguments, so tool, snap and tabs are brought up to date
    // before it handles the event.
    ReadViewOptions();
    const QWidget* box = picDesign[size_t(view)];
    const float x = float(position.x()), y = float(position.y());
    const EffectDesignOutcome outcome = press ? canvas_.MouseDown(view, button, shift, x, y, box->width(), box->height())
                                              : canvas_.MouseMove(view, button, shift, x, y, box->width(), box->height());
    if (outcome.Dirty) SetDirty(true);
    // Redrawing both includes the active view, so the two requests never add up.
    if (outcome.RedrawBoth) {
        RenderBoth();
    } else if (outcome.RedrawActive) {
        RenderEffectView(view);
    }
    picDesign[size_t(view)]->ShowPointer(outcome.Pointer);
    if (outcome.OpenMenu && services_.openEffectMenu)
        services_.openEffectMenu(box->mapToGlobal(position.toPoint()));
}

// ---------------------------------------------------------------- the effect menu

void frmMiniEffects::MDIParent_mnuEffect(int32_t index) {
    Effect* effect = EditedEffect();
    const int32_t hovered = state_.HoveredLayer;
    // The list may have been rebuilt shorter since the pointer last moved, so the index is checked
    // against its present size.
    if (!effect || hovered < 0 || size_t(hovered) >= state_.DisplayList.size()) return;
    // A copy, because a redraw rebuilds DisplayList and would leave a reference dangling, for
    // instance while the colour dialog is open.
    const EffectKey shown = state_.DisplayList[size_t(hovered)].Key;
    const int32_t k = sliderSequence->value();
    if (index == 0) {
        if (!services_.chooseColor) return;
        const std::optional<int32_t> color = services_.chooseColor(shown.Color);
        if (!color || !SetLayerColor(*effect, k, shown, *color)) return;
    } else if (index == 7) {
        DeleteLayer(*effect, state_.DisplayList, shown.Layer);
        // After the deletion the same index would mean another layer, or none.
        state_.HoveredLayer = -1;
    } else if (const int32_t property = ResetProperty(index); property != 0) {
        ResetLayerProperty(*effect, k, shown.Layer, property);
    } else {
        // Unknown commands leave before the record is marked dirty.
        return;
    }
    RenderBoth();
    SetDirty(true);
}

// ---------------------------------------------------------------- thumbnails

void frmMiniEffects::timerAnimate_Timer(int32_t index) {
    const Effect* effect = EditedEffect();
    // The counters are sized when a record is filled, so a tick that comes between a change of the
    // graphics and the refill could be out of range in either list.
    if (!effect || index < 0 || size_t(index) >= effect->Graphics.size() ||
        size_t(index) >= thumbnailFrames_.size())
        return;
    const EffectFrame& graphic = effect->Graphics[size_t(index)];
    int32_t& counter = thumbnailFrames_[size_t(index)];
    counter = NextThumbnailFrame(counter, graphic.FrameCount);
    QLabel* box = picImage[size_t(index)];
    const QImage& picture = picHidden[size_t(index)];
    const ThumbnailCell cell =
        ThumbnailCellOf(picture.width(), picture.height(), graphic.TilesPerRow, graphic.TilesPerColumn, counter);
    if (!cell.Drawn || picture.isNull()) {
        box->clear();
        return;
    }
    QPixmap shown(ThumbnailSide, ThumbnailSide);
    // A cell may be smaller than the thumbnail, and what it leaves free must not show random
    // pixels.
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    painter.drawImage(QRectF(0, 0, cell.Width, cell.Height), picture,
                      QRectF(cell.SourceX, cell.SourceY, cell.SourceWidth, cell.SourceHeight));
    // Painting has to end before the label takes the pixmap.
    painter.end();
    box->setPixmap(shown);
}

// ---------------------------------------------------------------- the preview

void frmMiniEffects::EnableEditing(bool enabled) {
    for (QWidget* container : std::initializer_list<QWidget*>{frameGraphics, frameDesign, picSideBar}) SetControlsEnabled(container, enabled);
}

// Starts the preview, or stops a running one. The stopping click arrives through the event pump,
// inside the loop of the first call: this inner call ends the preview, and the outer one finds
// previewStopped_ set and returns without a second EndPreview.
void frmMiniEffects::buttonPreview_Click(int32_t index) {
    if (!previewStopped_) {
        previewStopped_ = true;
        EndPreview();
        return;
    }
    const int32_t effect = Selected();
    if (effect < 0 || !services_.media || !RenderDevice) return;
    try {
        // Comes before any state changes, so a failure needs only a message and no clean-up.
        BuildEffectFrames(effect);
    } catch (const Error& error) {
        services_.inform(QStringLiteral("Error"), error.text);
        return;
    }
    EnableEditing(false);
    ResetEffectPlayback(playback_, effect);
    CreateEffectTextures(effect);
    previewEffect_ = effect;
    // Taken after the loading, so the first pass does not count the load time as elapsed.
    LastFrameTick = TickCount();
    previewAge_ = 0;
    previewStopped_ = false;
    stopRequested_ = false;
    // QPointer becomes null when the panel is deleted, which is the one thing that can still be
    // asked after the pump.
    const QPointer<frmMiniEffects> alive(this);
    const int32_t duration = GetEffectDuration(effect);
    while (!previewStopped_) {
        // These exits fall through to EndPreview, as does a failed pass.
        if (stopRequested_ || PresentParameters.deviceWindow != picDesign[0]->Window() || !DeviceUsable()) break;
        try {
            DrawPreviewPass(effect);
        } catch (const Error&) {
            break;
        }
        // Preview Once ends after the pass that goes beyond the duration: with 1000, an age of
        // 1000 plays on and 1016 stops. Index 0 runs until it is stopped.
        if (index == 1 && previewAge_ > duration) break;
        // A copy: the panel, and the services with it, may go in there.
        const std::function<void()> pump = services_.processEvents;
        pump();
        // Closed meanwhile: nothing of the panel is left to touch.
        if (!alive) return;
    }
    // A second click has stopped the preview and done the ending.
    if (previewStopped_) return;
    EndPreview();
}

// Advances the clock once and draws both views at the same age, so the second view is not a step
// ahead. Errors go to the loop, which ends the preview.
void frmMiniEffects::DrawPreviewPass(int32_t effect) {
    gfx::Device& device = *RenderDevice;
    ApplyDefaultRenderStates();
    CheckDevice(device.SetRenderState(gfx::RsCullMode, gfx::CullNone), "SetRenderState");
    const int32_t now = TickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 2147483640 to -2147483640
    // it gives 16, where signed arithmetic would overflow.
    FrameElapsed = int32_t(uint32_t(now) - uint32_t(LastFrameTick));
    LastFrameTick = now;
    previewAge_ += FrameElapsed;
    // Only buffers that exist may be cleared, so without an automatic depth buffer the format
    // counts as 0 and the target alone is cleared.
    const uint32_t depth = PresentParameters.enableAutoDepthStencil ? PresentParameters.autoDepthStencilFormat : 0;
    uint32_t flags = gfx::ClearTarget;
    if (depth != 0) flags |= gfx::ClearZBuffer;
    if (DepthHasStencil(depth)) flags |= gfx::ClearStencil;
    const uint32_t background = buttonBackground->isChecked() ? 0xFFFFFFFFu : 0xFF000000u;
    for (int32_t view = 0; view < 2; ++view) {
        // The preview ignores the pan set in the design views.
        SetCamera(view, 0, 0);
        CheckDevice(device.Clear(flags, background, 1.0f, 0), "Clear");
        CheckDevice(device.BeginScene(), "BeginScene");
        try {
            const ViewTransform transform{state_.Viewport, state_.World, state_.View, state_.Projection};
            DrawEffect(Effects[size_t(effect)], previewAge_, playback_, transform, EffectPlacement{});
        } catch (const Error&) {
            // An open scene must be closed even on failure, otherwise the next BeginScene on this
            // device fails.
            device.EndScene();
            throw;
        }
        CheckDevice(device.EndScene(), "EndScene");
        // Both views share one device, so each is presented to its own window before the next is
        // cleared and drawn.
        PresentFrame(picDesign[size_t(view)]->Window());
        picDesign[size_t(view)]->update();
    }
}

// The flag is set first because RenderBoth draws nothing while a preview is running. The effect's
// index is checked since the list may have shrunk during the preview, and set to -1 so that its
// models are not unloaded twice.
void frmMiniEffects::EndPreview() {
    previewStopped_ = true;
    if (previewEffect_ >= 0 && size_t(previewEffect_) < Effects.size()) UnloadEffectModels(previewEffect_);
    previewEffect_ = -1;
    RenderBoth();
    EnableEditing(true);
}

}  // namespace tk
