#pragma once

// ucScript: the script canvas, one node cluster of CurrentScript drawn as
// boxes and links and edited with the pointer, the wheel, the keys and the
// main window's Edit menu. The logic is ScriptCanvasModel's; this control
// hands it the Qt events, carries out its reactions and raises the host's
// events. While shown it is the render device's window, holds the wheel
// hook and receives mdiMain's Edit-menu events; Hide gives them back.
//
// The device draws into its own EGL context, made current once for the
// editor's thread, and a present keeps the picture for the window it names;
// the control shows that picture, as the map views do, so that no context
// of Qt's own ever becomes current under the device.

#include "editor/script_editor/script_canvas_model.h"
#include "editor/script_editor/script_canvas_state.h"
#include "editor/shell/controls/wheel_hook.h"
#include "editor/shell/edit_menu_subscription.h"
#include "platform/gfx/device.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QTimer;

namespace tk {

class EditorMedia;
class mdiMain;

// The chosen main window of SetMainWindow.
struct ScriptCanvasWindowGlobals {
    static void Reset();
};

class ucScript : public QWidget, public WheelReceiver {
    Q_OBJECT

public:
    // Without media nothing is drawn.
    explicit ucScript(EditorMedia* media = nullptr, QWidget* parent = nullptr);
    ~ucScript() override;

    // The main window whose Edit menu the shown canvas follows; when none
    // is set, the first main window among the top-level windows.
    static void SetMainWindow(mdiMain* window);

    // Changed, HoverNode, HoverInput, HoverOutput, ClusterIndex and
    // PaintEnabled are the host's to read and set.
    ScriptCanvasState& State() { return state_; }
    ScriptCanvasModel& Model() { return model_; }
    // The comment's input box; a dialog of this control unless replaced.
    void SetInputBox(CanvasInputBox inputBox) { model_.SetInputBox(std::move(inputBox)); }

    void Form_MouseWheel(int32_t keys, int32_t rotation, int32_t x, int32_t y) override;
    void SelectNode(int32_t node, bool exclusive);
    void TransformPoint(int32_t& x, int32_t& y) const;
    void ZoomContents();
    void Show();
    void Hide();
    gfx::WindowHandle hWnd();
    // Draws the shown cluster through the device and presents it here.
    void UserControl_Paint();

    void DeleteNode(int32_t node);
    void AddHistory();
    void MDIParent_mnuEdit();
    void MDIParent_mnuEditCopy();
    void MDIParent_mnuEditDelete();
    void MDIParent_mnuEditEdit();
    void MDIParent_mnuEditPaste();
    void MDIParent_mnuEditRedo();
    void MDIParent_mnuEditUndo();

    QTimer* timerEditEdit;

signals:
    void EditNode(int32_t node, bool deep, bool force);
    void MouseMove(int button, int shift, float x, float y);
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    mdiMain* MainWindow() const;
    void Subscribe();
    void Unsubscribe();
    void Repaint();
    void Cut();
    void Apply(const CanvasReaction& reaction);
    void timerEditEdit_Timer();
    WorldPoint ScreenToWorld(float x, float y) const;

    EditorMedia* media_;
    ScriptCanvasState state_;
    ScriptCanvasModel model_;
    gfx::WindowHandle savedDeviceWindow_ = 0;
    bool shownOnce_ = false;
    bool shown_ = false;
    EditMenuSubscription editMenu_;
};

}  // namespace tk
