/*
 * Runs a dialog in which the user clicks a point or drags a rectangle in a map view. showEvent
 * starts the preview loop when there is media, or just the set-up timer when there is none; either
 * way SetUpView then scrolls to the given values and draws them. Mouse events of the view arrive
 * through eventFilter and change pick_, while the scroll bars, wheel and page keys change the
 * editor's shared MapScrollX, MapScrollY, ViewZoom and EditorLayer. Finish ends the run, and done
 * gives ActiveWindow back.
 */
#include "editor/map/windows/frm_location.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/editor_layers.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_loop.h"
#include "editor/map/screen_to_map.h"
#include "editor/map/tool_cursor.h"
#include "editor/map/windows/presented_view.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/translate_form.h"
#include "engine/model/game_map.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/world/loop_port.h"
#include "engine/world/view_clamp.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace tk {

namespace {

constexpr int32_t RectangleFill = 0x7F0000FF;
constexpr int32_t RectangleBorder = static_cast<int32_t>(0xFF0000FFu);
constexpr int32_t RectangleGrid = 8;
constexpr int32_t CellSize = 32;

int32_t Rounded(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
// Floors instead of cutting off, so -0.5 gives -1 and positions left of or above the map do not
// fall into cell 0.
int32_t RoundedDown(double v) { return static_cast<int32_t>(std::floor(v)); }
// The layer a coordinate lies in (a negative one below layer 0).
int32_t LayerOf(int32_t v) { return RoundedDown(v / double(CellSize)); }

bool ShowsInterface(int32_t map) {
    const int32_t shown = map < 0 ? ShownMap : map;
    return Maps.Contains(shown) && Maps[shown].IsInterface;
}

}  // namespace

// picMap: shows what the device last presented into it.
class FrmLocation::PictureView final : public PresentedView {
public:
    using PresentedView::PresentedView;
};

// The view as the preview loop presents into it.
class FrmLocation::Box final : public PresentedPreviewBox {
public:
    using PresentedPreviewBox::PresentedPreviewBox;
};

FrmLocation::FrmLocation(const LocationPick& pick, EditorMedia* media, QWidget* parent)
    : QDialog(parent),
      pick_(pick),
      media_(media),
      view_(new PictureView(media, this)),
      buttonClear_(new QPushButton(QStringLiteral("Clear"), this)),
      buttonOK_(new QPushButton(QStringLiteral("OK"), this)),
      buttonCancel_(new QPushButton(QStringLiteral("Cancel"), this)),
      scrollMapV_(new QScrollBar(Qt::Vertical, this)),
      scrollMapH_(new QScrollBar(Qt::Horizontal, this)),
      timerScreen_(new QTimer(this)),
      box_(new Box(media, view_)) {
    setObjectName(QStringLiteral("frmLocation"));
    setWindowTitle(QStringLiteral("Pick Location"));
    buttonClear_->setObjectName(QStringLiteral("buttonClear"));
    buttonOK_->setObjectName(QStringLiteral("buttonOK"));
    buttonCancel_->setObjectName(QStringLiteral("buttonCancel"));
    scrollMapV_->setObjectName(QStringLiteral("scrollMapV"));
    scrollMapH_->setObjectName(QStringLiteral("scrollMapH"));
    timerScreen_->setObjectName(QStringLiteral("timerScreen"));
    // Page Up and Page Down move the layer, never a bar.
    scrollMapV_->setFocusPolicy(Qt::NoFocus);
    scrollMapH_->setFocusPolicy(Qt::NoFocus);
    buttonOK_->setAutoDefault(false);
    buttonCancel_->setAutoDefault(false);
    buttonClear_->setAutoDefault(false);
    timerScreen_->setSingleShot(true);
    timerScreen_->setInterval(0);
    view_->installEventFilter(this);
    resize(640, 520);
    TranslateForm(this);

    connect(timerScreen_, &QTimer::timeout, this, &FrmLocation::SetUpView);
    connect(buttonOK_, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(buttonCancel_, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(buttonClear_, &QPushButton::clicked, this, [this] {
        // With zeros a rectangle counts as empty, so SetUpView centres the view on the map.
        pick_.x = pick_.y = pick_.x2 = pick_.y2 = pick_.z = 0;
        SetUpView();
    });
    connect(scrollMapH_, &QScrollBar::valueChanged, this, [this](int value) {
        MapScrollX = value;
        UpdateCamera();
    });
    connect(scrollMapV_, &QScrollBar::valueChanged, this, [this](int value) {
        MapScrollY = value;
        UpdateCamera();
    });
}

// box_ is no child widget, so it is deleted by hand while view_, which it was built on, still
// exists; Qt deletes the children after this body.
FrmLocation::~FrmLocation() { delete box_; }

QWidget* FrmLocation::View() const { return view_; }

void FrmLocation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    running_ = true;
    formerWindow_ = ActiveWindow;
    windowTaken_ = true;
    ActiveWindow = EditorWindowKind::LocationPicker;
    if (media_) {
        // The loop runs until the picking ends, so it is started from the event queue, after the
        // show event has returned.
        QTimer::singleShot(0, this, &FrmLocation::RunLiveView);
    } else {
        timerScreen_->start();
    }
}

void FrmLocation::RunLiveView() {
    // The dialog may have been answered before this queued call came.
    if (!running_) return;
    PreviewRequest request;
    request.map = pick_.map < 0 ? ShownMap : pick_.map;
    request.zoom = ShowsInterface(pick_.map) ? 1.0f : 0.5f;
    request.setDesignSize = true;
    request.closeDialog = [this] { done(answer_); };
    // The set-up's first tick comes inside the loop, once the map is shown.
    timerScreen_->start();
    previewing_ = true;
    const PreviewOutcome outcome = RunPreviewLoop(*box_, request);
    previewing_ = false;
    if (outcome == PreviewOutcome::TooDeep) {
        running_ = false;
        done(Rejected);
    }
}

// Brings view, cursor, scroll bars and layer in line with pick_; the timer and Clear call it.
// LayOut comes first, so the bars have their ranges before a scroll position is set.
void FrmLocation::SetUpView() {
    timerScreen_->stop();
    LayOut();
    if (pick_.rectangle) {
        ShowRectangle();
        const bool empty = pick_.x == 0 && pick_.y == 0 && pick_.x2 == 0 && pick_.y2 == 0;
        const double cx = empty ? MapExtent.width / 2.0 : (pick_.x + pick_.x2) / 2.0;
        const double cy = empty ? MapExtent.height / 2.0 : (pick_.y + pick_.y2) / 2.0;
        MapScrollX = Rounded(cx * ViewZoom);
        MapScrollY = Rounded(cy * ViewZoom);
    } else {
        // The cursor starts 16 less than the point in x and y, half a cell, so the 32-unit cell is
        // centred on it: (48, 80) starts at (32, 64).
        SetToolCursor({float(pick_.x - 16), float(pick_.y - 16), float(pick_.z)}, CellSize, CellSize, CellSize, 0);
        MapScrollX = Rounded(pick_.x * ViewZoom);
        MapScrollY = Rounded((SideView ? -pick_.z : pick_.y) * ViewZoom);
    }
    UpdateCamera();
    // The layer holding the location; a layer between cells is the one below.
    EditorLayer = SideView ? MapExtent.height / CellSize - 1 - LayerOf(pick_.y) : LayerOf(pick_.z);
    // In the side view layers count up from the bottom row: a map 320 high has ten, and y 300 is
    // layer 0. LayerToLocation then snaps the value to the layer, so z 40 becomes 32 in the other
    // views.
    MoveEditorLayer(0);
    LayerToLocation();
}

// Places the controls by hand; the view takes what margins, bars and buttons leave. At 640 by 520
// that is 608 by 452. The floor of 1 keeps a tiny window from giving a negative size.
void FrmLocation::LayOut() {
    constexpr int margin = 8, bar = 16, buttonHeight = 28, buttonWidth = 88;
    const int viewWidth = std::max(1, width() - 2 * margin - bar);
    const int viewHeight = std::max(1, height() - 3 * margin - bar - buttonHeight);
    view_->setGeometry(margin, margin, viewWidth, viewHeight);
    scrollMapV_->setGeometry(margin + viewWidth, margin, bar, viewHeight);
    scrollMapH_->setGeometry(margin, margin + viewHeight, viewWidth, bar);
    const int buttonTop = height() - margin - buttonHeight;
    buttonClear_->setGeometry(margin, buttonTop, buttonWidth, buttonHeight);
    buttonCancel_->setGeometry(width() - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    buttonOK_->setGeometry(width() - 2 * (margin + buttonWidth), buttonTop, buttonWidth, buttonHeight);

    const ScrollRanges ranges{-Rounded(MapExtent.depth * ViewZoom), Rounded(MapExtent.height * ViewZoom),
                              Rounded(MapExtent.width * ViewZoom), Rounded(CellSize * ViewZoom), viewHeight, viewWidth};
    SetScrollBars(*scrollMapH_, *scrollMapV_, ranges, PickerScrollBars);
}

void FrmLocation::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

void FrmLocation::UpdateCamera() {
    UpdateEditorCamera();
    // The hooks clamp the scroll position to the bars and hand it back.
    ShowScrollPosition(*scrollMapH_, *scrollMapV_);
}

// The reverse of the layer formula in SetUpView. Layer 2 in a map 320 high is row 7 from the top,
// and adding 16 gives its middle, y 240. In the other views z is 32 times the layer.
void FrmLocation::LayerToLocation() {
    if (SideView)
        pick_.y = (MapExtent.height / CellSize - 1 - EditorLayer) * CellSize + 16;
    else
        pick_.z = EditorLayer * CellSize;
}

void FrmLocation::ShowRectangle() {
    SetGridCursor(float(pick_.x), float(pick_.y), RectangleGrid, 0, pick_.x2 - pick_.x, pick_.y2 - pick_.y, 0,
                  RectangleFill, RectangleBorder);
}

QPoint FrmLocation::CameraInMap() const {
    return {RoundedDown(ViewOrigin.x / ViewZoom), RoundedDown(ViewOrigin.y / ViewZoom)};
}

// The result is relative to the camera, and limited so that adding CameraInMap gives a place on
// the map. With the camera at 100 and a map 640 wide, x stays within -100 to 540. The max keeps
// the upper limit from falling under the lower, which std::clamp does not allow.
QPoint FrmLocation::PointerInMap(QPoint pointer) const {
    const QPoint c = CameraInMap();
    return {std::clamp(RoundedDown(pointer.x() / ViewZoom), -c.x(), std::max(-c.x(), MapExtent.width - c.x())),
            std::clamp(RoundedDown(pointer.y() / ViewZoom), -c.y(), std::max(-c.y(), MapExtent.height - c.y()))};
}

void FrmLocation::PointerMoved(QPoint pointer) {
    if (!pick_.rectangle) {
        const gfx::Vector3 p = ScreenToMap(pointer.x(), pointer.y(), CellSize, 16);
        pick_.x = Rounded(p.x);
        pick_.y = Rounded(p.y);
        pick_.z = Rounded(p.z);
        SetToolCursor({float(pick_.x - 16), float(pick_.y - 16), float(pick_.z)}, CellSize, CellSize, CellSize, 0);
        return;
    }
    const QPoint c = CameraInMap(), p = PointerInMap(pointer);
    const auto corners = [](int32_t start, int32_t end, int32_t& low, int32_t& high) {
        // Both ends snap outwards to the 8-unit grid: 20 to 45 gives 16 to 48. Dragged the other
        // way, 45 to 20 first gives 40 and 24, and the exchange turns that into 16 and 48 too. The
        // pair is built before tie assigns, so both sums use the old values.
        low = start / RectangleGrid * RectangleGrid;
        high = end / RectangleGrid * RectangleGrid + RectangleGrid;
        // Dragged backwards: the cells between, the start's included.
        if (low >= high) std::tie(low, high) = std::pair(high - RectangleGrid, low + RectangleGrid);
    };
    corners(dragStart_.x() + c.x(), p.x() + c.x(), pick_.x, pick_.x2);
    corners(dragStart_.y() + c.y(), p.y() + c.y(), pick_.y, pick_.y2);
    ShowRectangle();
}

bool FrmLocation::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            leftDown_ = true;
            const QPoint at = mouse->position().toPoint();
            if (pick_.rectangle) dragStart_ = PointerInMap(at);
            PointerMoved(at);
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // leftDown_ tells that the press began in the view, and the button state catches a
            // release that went elsewhere.
            if (leftDown_ && (mouse->buttons() & Qt::LeftButton)) PointerMoved(mouse->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) leftDown_ = false;
            return true;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !pick_.rectangle) Finish(true);
            return true;
        case QEvent::Resize:
            // The device's back buffer follows the view's size.
            if (previewing_ && PreviewDepth >= 1) {
                // The new size is stored before the device is reset, and the maps are refreshed
                // after it.
                PreviewBoxes[size_t(PreviewDepth - 1)] = {box_->InnerWidth(), box_->InnerHeight()};
                ResetDeviceWindow(box_->Window());
                Loop().RefreshActiveMaps(0);
            }
            break;
        case QEvent::Wheel:
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmLocation::MouseWheel(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons, int32_t delta, QPoint pointer) {
    if (keys & Qt::ControlModifier) {
        MoveEditorLayer((delta > 0) - (delta < 0));
        LayerToLocation();
        return;
    }
    // A wheel step of 120 changes the zoom by 6 percent, within 0.5 to 2. The view then moves by a
    // tenth of the pointer's distance from the centre: 100 pixels to the right scroll by 10. A
    // drag in progress is picked again, because another map place may now lie under the pointer.
    ViewZoom = std::clamp(ViewZoom + ViewZoom * float(delta) * 0.0005f, 0.5f, 2.0f);
    MapScrollX += Rounded((pointer.x() - ScreenWidth / 2.0) * 0.1);
    MapScrollY += Rounded((pointer.y() - ScreenHeight / 2.0) * 0.1);
    UpdateCamera();
    if (leftDown_ && (buttons & Qt::LeftButton)) PointerMoved(pointer);
}

// Events can come from the dialog or the view, so the position is taken from global coordinates
// into the view's.
void FrmLocation::wheelEvent(QWheelEvent* event) {
    MouseWheel(event->modifiers(), event->buttons(), event->angleDelta().y(),
               view_->mapFromGlobal(event->globalPosition()).toPoint());
    event->accept();
}

void FrmLocation::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        MoveEditorLayer(event->key() == Qt::Key_PageUp ? 1 : -1);
        LayerToLocation();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Records the answer before the loop is asked to stop, since closeDialog passes answer_ to done.
// Clearing running_ lets later close and reject calls through to QDialog. The rectangle flag is
// cleared here, so Pick returns it false after either answer.
void FrmLocation::Finish(bool accepted) {
    answer_ = accepted ? Accepted : Rejected;
    pick_.rectangle = false;
    running_ = false;
    // A live view closes the dialog once its loop has ended.
    if (!StopPreview(*box_)) done(answer_);
}

// While the picking runs, closing counts as Cancel, and the window's own close is refused so that
// Finish can end the loop first.
void FrmLocation::closeEvent(QCloseEvent* event) {
    if (!running_) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    Finish(false);
}

void FrmLocation::reject() {
    if (running_) Finish(false);
    else QDialog::reject();
}

void FrmLocation::done(int result) {
    // The exchange gives the former window back once, even if done is called again; a dialog that
    // was not shown has taken nothing.
    if (std::exchange(windowTaken_, false)) ActiveWindow = formerWindow_;
    timerScreen_->stop();
    QDialog::done(result);
}

bool PickLocation(LocationPick& pick, EditorMedia* media, QWidget* parent) {
    FrmLocation form(pick, media, parent);
    if (form.exec() != QDialog::Accepted) return false;
    pick = form.Pick();
    return true;
}

}  // namespace tk
