/*
 * Hosts the script canvas in a widget: Qt events become calls on model_, and Apply carries out the
 * CanvasReaction that comes back as cursor, repaint, menu or signals. Show takes the render
 * device's window, the wheel hook and the main window's Edit menu for the canvas, and Hide
 * releases them; Apply uses the same pair around node editing. Repaint renders a frame through the
 * device, and paintEvent copies the presented picture to the widget. The menu's edit command runs
 * through a timer, so it starts after the menu handler has returned.
 */
#include "editor/script_editor/windows/uc_script.h"

#include "editor/project/default_records.h"
#include "editor/script_editor/script_canvas_paint.h"
#include "editor/script_editor/windows/script_canvas_art.h"
#include "editor/shell/controls/control_events.h"
#include "editor/shell/edit_menu_subscription.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/mdi_main.h"
#include "engine/render/direct3d.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace tk {

namespace {

// A QPointer turns null when the window is destroyed, so the choice never dangles.
QPointer<mdiMain> ChosenMainWindow;

// Unchanged would also give the arrow here, so Apply must filter it out before asking for a shape.
Qt::CursorShape CursorOf(CanvasPointer pointer) {
    switch (pointer) {
        case CanvasPointer::UpArrow: return Qt::UpArrowCursor;
        case CanvasPointer::SizeAll: return Qt::SizeAllCursor;
        default: return Qt::ArrowCursor;
    }
}

}  // namespace

void ScriptCanvasWindowGlobals::Reset() { ChosenMainWindow = nullptr; }

ucScript::ucScript(EditorMedia* media, QWidget* parent)
    : QWidget(parent),
      timerEditEdit(new QTimer(this)),
      media_(media),
      model_(CurrentScript, state_, [this](float x, float y) { return ScreenToWorld(x, y); }) {
    timerEditEdit->setObjectName(QStringLiteral("timerEditEdit"));
    timerEditEdit->setInterval(1);
    timerEditEdit->setSingleShot(true);
    connect(timerEditEdit, &QTimer::timeout, this, &ucScript::timerEditEdit_Timer);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Cancelling gives no value at all, which keeps it distinct from an empty answer that was
    // accepted.
    SetInputBox([this](const QString& prompt, const QString& title, const QString& value) -> std::optional<QString> {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, value, &ok);
        if (!ok) return std::nullopt;
        return answer;
    });
}

// The menu callbacks and the wheel hook refer to this widget, so both are released even if no hide
// event came first.
ucScript::~ucScript() {
    Unsubscribe();
    RemoveWheelHook(this);
}

void ucScript::SetMainWindow(mdiMain* window) { ChosenMainWindow = window; }

mdiMain* ucScript::MainWindow() const { return FindMainWindow(ChosenMainWindow); }

WorldPoint ucScript::ScreenToWorld(float x, float y) const {
    return CanvasScreenToWorld(state_, width(), height(), x, y);
}

gfx::WindowHandle ucScript::hWnd() { return media_ ? media_->HandleOf(this) : 0; }

void ucScript::Subscribe() {
    editMenu_.Take(MainWindow(), this,
                   {.menu = [this] { MDIParent_mnuEdit(); },
                    .copy = [this] { MDIParent_mnuEditCopy(); },
                    .del = [this] { MDIParent_mnuEditDelete(); },
                    .edit = [this] { MDIParent_mnuEditEdit(); },
                    .paste = [this] { MDIParent_mnuEditPaste(); },
                    .redo = [this] { MDIParent_mnuEditRedo(); },
                    .undo = [this] { MDIParent_mnuEditUndo(); }});
}

void ucScript::Unsubscribe() { editMenu_.Release(); }

void ucScript::Show() {
    if (media_ && RenderDevice) {
        // Taken only while nothing is saved yet. On a repeated Show the device may already present
        // to this canvas, and saving that would lose the window Hide has to give back.
        if (savedDeviceWindow_ == 0) savedDeviceWindow_ = PresentParameters.deviceWindow;
        ResetDeviceWindow(hWnd());
    }
    InstallWheelHook(this, this);
    Subscribe();
    model_.ClearConnectorState();
    shown_ = shownOnce_ = true;
    // Apply also calls Show after a node was edited, when the widget itself may no longer be
    // visible.
    if (isVisible()) setFocus();
}

void ucScript::Hide() {
    RemoveWheelHook(this);
    // Cleared only when it still points here, so a target set by another canvas stays.
    if (WheelTarget == this) WheelTarget = nullptr;
    if (media_ && RenderDevice && savedDeviceWindow_ != 0) ResetDeviceWindow(savedDeviceWindow_);
    Unsubscribe();
    shown_ = false;
}

void ucScript::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The model learns the size first, because Show and the painting that follows depend on the
    // view's measures.
    model_.SetViewSize(width(), height());
    Show();
}

void ucScript::hideEvent(QHideEvent* event) {
    Hide();
    QWidget::hideEvent(event);
}

void ucScript::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    model_.SetViewSize(width(), height());
    // Before the first Show a new size reaches the model and nothing else; zooming and the device
    // wait until the canvas has been shown.
    if (!shownOnce_) return;
    ZoomContents();
    if (media_ && RenderDevice && shown_) ResetDeviceWindow(hWnd());
    Repaint();
}

void ucScript::UserControl_Paint() {
    // While another window is active no new frame is made, and paintEvent goes on showing the last
    // presented one.
    if (!state_.PaintEnabled || !isVisible() || QApplication::activeWindow() != window()) return;
    NodeCluster* cluster = ShownCluster(CurrentScript, state_);
    if (cluster == nullptr) return;
    // Without a device the nodes are still laid out for the hit tests.
    const bool drawn = media_ && RenderDevice;
    // Another window may have taken the device since Show, so it is pointed back here before
    // anything is drawn.
    if (drawn && PresentParameters.deviceWindow != hWnd()) ResetDeviceWindow(hWnd());
    UseEditorCanvasArt();
    PaintScriptCanvas(state_, *cluster, width(), height());
    if (drawn) PresentFrame(0);
}

// Copies the last presented picture without rendering, so uncovering the widget starts no canvas
// paint.
void ucScript::paintEvent(QPaintEvent*) {
    if (!media_) return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), media_->Presented(this));
}

void ucScript::Repaint() {
    UserControl_Paint();
    update();
}

void ucScript::Apply(const CanvasReaction& reaction) {
    if (reaction.pointer != CanvasPointer::Unchanged) setCursor(CursorOf(reaction.pointer));
    // Hide lets go of the device window, wheel hook and Edit menu before the signal, so the slots
    // that run during it find them free, and Show takes them back. Mouse moves, popup menu and
    // double-click of the same reaction are dropped.
    if (reaction.editNode) {
        Hide();
        emit EditNode(reaction.editNode->node, reaction.editNode->deep, reaction.editNode->force);
        Show();
        if (reaction.repaint) Repaint();
        return;
    }
    // Painted before the signals and the menu, since exec blocks until the menu closes and the
    // canvas should already show the new state.
    if (reaction.repaint) Repaint();
    for (const CanvasMouseMove& move : reaction.mouseMoves) emit MouseMove(move.button, move.shift, move.x, move.y);
    mdiMain* main = MainWindow();
    if (reaction.popUpEditMenu && main != nullptr) {
        // The default item applies to this popup alone; it is cleared afterwards so that the menu
        // opened from the menu bar has none.
        main->mnuEdit->setDefaultAction(main->mnuEditEdit);
        main->mnuEdit->exec(QCursor::pos());
        main->mnuEdit->setDefaultAction(nullptr);
    }
    if (reaction.dblClick) emit DblClick();
}

void ucScript::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    Apply(model_.MouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), float(at.x()), float(at.y())));
}

void ucScript::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // A move passes the set of held buttons, as button() is empty for move events; press and
    // release pass the single button that changed.
    Apply(model_.MouseMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), float(at.x()), float(at.y())));
}

void ucScript::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    Apply(model_.MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), float(at.x()), float(at.y())));
}

void ucScript::mouseDoubleClickEvent(QMouseEvent*) { Apply(model_.DoubleClick()); }

void ucScript::Form_MouseWheel(int32_t, int32_t rotation, int32_t, int32_t) {
    // The position comes from the pointer itself, mapped into the widget; of the hook's arguments
    // only the rotation is used.
    const QPoint at = mapFromGlobal(QCursor::pos());
    Apply(model_.MouseWheel(rotation, float(at.x()), float(at.y())));
}

void ucScript::keyPressEvent(QKeyEvent* event) {
    const CanvasKeyCommand command = KeyCommand(KeyCodeOf(event), ShiftCode(event->modifiers()));
    if (command == CanvasKeyCommand::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Brings the main window's items up to date first, because offered reads their enabled state
    // below.
    MDIParent_mnuEdit();
    mdiMain* main = MainWindow();
    const EditMenuState menu = model_.MenuState();
    // With a main window its items decide, as its menu would.
    const auto offered = [main, &menu, command](QAction* mdiMain::*item) {
        return main == nullptr ? CommandEnabled(menu, command)
                               : (main->*item)->isVisible() && (main->*item)->isEnabled();
    };
    // Ties a command to the menu item that permits it and the method that carries it out. The
    // method is called directly, not by triggering the item.
    struct KeyAction {
        CanvasKeyCommand command;
        QAction* mdiMain::*item;
        void (ucScript::*run)();
    };
    static constexpr KeyAction Actions[] = {
        {CanvasKeyCommand::Cut, &mdiMain::mnuEditCut, &ucScript::Cut},
        {CanvasKeyCommand::Copy, &mdiMain::mnuEditCopy, &ucScript::MDIParent_mnuEditCopy},
        {CanvasKeyCommand::Paste, &mdiMain::mnuEditPaste, &ucScript::MDIParent_mnuEditPaste},
        {CanvasKeyCommand::Delete, &mdiMain::mnuEditDelete, &ucScript::MDIParent_mnuEditDelete},
        {CanvasKeyCommand::Undo, &mdiMain::mnuEditUndo, &ucScript::MDIParent_mnuEditUndo},
        {CanvasKeyCommand::Redo, &mdiMain::mnuEditRedo, &ucScript::MDIParent_mnuEditRedo},
    };
    for (const KeyAction& action : Actions)
        if (action.command == command && offered(action.item)) (this->*action.run)();
    // Accepted even when the command was not offered, so a disabled Delete, for example, does not
    // travel on to the parent widget.
    event->accept();
}

void ucScript::SelectNode(int32_t node, bool exclusive) {
    model_.SelectNode(node, exclusive);
    Repaint();
}

void ucScript::TransformPoint(int32_t& x, int32_t& y) const { model_.TransformPoint(x, y); }

void ucScript::ZoomContents() { model_.ZoomContents(); }

void ucScript::DeleteNode(int32_t node) {
    model_.DeleteNode(node);
    Repaint();
}

void ucScript::AddHistory() { model_.AddHistory(); }

void ucScript::MDIParent_mnuEdit() {
    mdiMain* main = MainWindow();
    // Without a main window there are no items to set, and keyPressEvent asks the model's menu
    // state instead.
    if (main == nullptr) return;
    const EditMenuState menu = model_.MenuState();
    main->mnuEditCut->setEnabled(menu.cut);
    main->mnuEditCopy->setEnabled(menu.copy);
    main->mnuEditDelete->setEnabled(menu.remove);
    main->mnuEditEdit->setEnabled(menu.edit);
    main->mnuEditPaste->setEnabled(menu.paste);
    main->mnuEditUndo->setEnabled(menu.undo);
    main->mnuEditRedo->setEnabled(menu.redo);
}

void ucScript::MDIParent_mnuEditCopy() { model_.Copy(); }

// Copies first, since the deletion takes away what is to be copied.
void ucScript::Cut() {
    MDIParent_mnuEditCopy();
    MDIParent_mnuEditDelete();
}

void ucScript::MDIParent_mnuEditDelete() {
    model_.Delete();
    Repaint();
}

// Starting a timer that is still pending restarts it, so several requests in quick succession lead
// to one edit.
void ucScript::MDIParent_mnuEditEdit() { timerEditEdit->start(); }

void ucScript::MDIParent_mnuEditPaste() {
    model_.Paste();
    Repaint();
}

void ucScript::MDIParent_mnuEditRedo() {
    if (model_.Redo()) Repaint();
}

void ucScript::MDIParent_mnuEditUndo() {
    if (model_.Undo()) Repaint();
}

void ucScript::timerEditEdit_Timer() {
    // Has no effect after the single shot has fired, but a direct call cancels a pending run, so
    // the edit does not happen twice.
    timerEditEdit->stop();
    Apply(model_.EditEditTick());
}

}  // namespace tk
