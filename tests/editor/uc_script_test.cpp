// The script canvas control over CurrentScript: Qt's mouse, wheel and key
// events reaching its model, the host's events it raises, and the main
// window's Edit menu while it is shown and not after it is hidden.

#include "editor/script_editor/windows/uc_script.h"

#include "editor_test_support.h"

#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/script_editor/script_canvas_commands.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/mdi_main.h"
#include "editor/script_editor/script_canvas_paint.h"
#include "editor/script_editor/script_node_captions.h"
#include "engine/hooks/ports.h"
#include "engine/model/globals.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QMenu>

namespace tk {
namespace {

using test::SendMouse;

// The fixed 100 x 40 size takes the place of the layout a paint would do, so nodes can be hit
// while painting is off.
ScriptNode Node(const char* path, float x, float y, std::vector<int32_t> outputs) {
    ScriptNode node;
    node.Path = QString::fromLatin1(path);
    node.X = x;
    node.Y = y;
    node.Width = 100;
    node.Height = 40;
    node.Outputs = std::move(outputs);
    return node;
}

// An 800 × 600 canvas at zoom 1 on (0, 0): world point (x, y) is about
// pixel (x + 400, y + 300), the camera's odd-sized view half a pixel off. Nodes n0 at (0, 0), n1 at (0, 100), n2 at (200, 100).
class ScriptCanvasWidgetTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        UndoRedoCount = 20;
        CurrentScript.HasClusterList = true;
        // Nodes() indexes cluster 0, so one must exist before it is called.
        CurrentScript.NodeClusters.assign(1, NodeCluster{});
        Nodes() = {Node("_Start", 0, 0, {1}), Node("Move", 0, 100, {-1}), Node("Say", 200, 100, {-1, -1})};
        // Given before the canvas is made and shown, as a shown canvas listens to this window's
        // Edit menu.
        ucScript::SetMainWindow(&main_);
        canvas_ = std::make_unique<ucScript>();
        // The boxes keep the sizes given here: no paint lays them out.
        canvas_->State().PaintEnabled = false;
        canvas_->setObjectName(QStringLiteral("ucsMain"));
        canvas_->resize(800, 600);
        canvas_->show();
    }
    void TearDown() override {
        // The canvas goes before the globals it works on are reset; the base class comes last,
        // undoing SetUp in reverse.
        canvas_.reset();
        Reset();
        TemporaryHome::TearDown();
    }
    // Run at both ends of a test, so that process-wide state is neither inherited nor left behind.
    static void Reset() {
        DefaultRecordGlobals::Reset();
        ScriptClipboardGlobals::Reset();
        EditorOptionGlobals::Reset();
        ScriptCanvasWindowGlobals::Reset();
        ScriptCanvasPaintGlobals::Reset();
        ScriptNodeCaptionGlobals::Reset();
    }
    // Paste, cut, delete, undo and redo change this vector, so fetch it anew rather than hold a
    // reference to a node.
    static std::vector<ScriptNode>& Nodes() { return CurrentScript.NodeClusters[0].Nodes; }
    // Half of 800 x 600 is added: world (200, 100) becomes pixel (600, 400).
    static QPointF At(float x, float y) { return {x + 400.0, y + 300.0}; }
    void Click(float x, float y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        SendMouse(canvas_.get(), QEvent::MouseButtonPress, At(x, y), button, button, modifiers);
        SendMouse(canvas_.get(), QEvent::MouseButtonRelease, At(x, y), button, Qt::NoButton, modifiers);
    }
    // Sent straight to the canvas, so no focus is needed, and handled before the call returns.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(canvas_.get(), &press);
    }
    // The menu opens (refreshing its items) and the item is chosen.
    void Choose(QAction* item) {
        main_.mnuEdit_Click();
        item->trigger();
    }
    // Gives one digit per item in the order Undo, Redo, Cut, Copy, Delete, Edit, Paste: 0011110
    // means Cut, Copy, Delete and Edit are enabled.
    QString MenuStates() {
        main_.mnuEdit_Click();
        QString text;
        for (QAction* item : {main_.mnuEditUndo, main_.mnuEditRedo, main_.mnuEditCut, main_.mnuEditCopy,
                              main_.mnuEditDelete, main_.mnuEditEdit, main_.mnuEditPaste})
            text += item->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }

    mdiMain main_;
    std::unique_ptr<ucScript> canvas_;
};

TEST_F(ScriptCanvasWidgetTest, PointerEventsReachTheModelAndRaiseMouseMove) {
    std::vector<CanvasMouseMove> moves;
    QObject::connect(canvas_.get(), &ucScript::MouseMove,
                     [&](int button, int shift, float x, float y) { moves.push_back({button, shift, x, y}); });
    SendMouse(canvas_.get(), QEvent::MouseMove, At(200, 100), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(canvas_->State().HoverNode, 2);
    EXPECT_EQ(canvas_->cursor().shape(), Qt::SizeAllCursor);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].button, 0);
    // The signal carries control pixels, not world units: 200 + 400.
    EXPECT_FLOAT_EQ(moves[0].x, 600.0f);
    EXPECT_FLOAT_EQ(moves[0].y, 400.0f);

    Click(0, 100);
    EXPECT_TRUE(Nodes()[1].Selected);
    EXPECT_FALSE(Nodes()[2].Selected);
    // Control keeps n1 selected and adds n2, so the drag below has two nodes to move.
    Click(200, 100, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(Nodes()[1].Selected);
    EXPECT_TRUE(Nodes()[2].Selected);

    // A left drag of the selection moves both and is one history entry.
    SendMouse(canvas_.get(), QEvent::MouseButtonPress, At(0, 100), Qt::LeftButton, Qt::LeftButton);
    // The step is (20, 30), so n1.X goes from 0 to 20 and n2.Y from 100 to 130.
    SendMouse(canvas_.get(), QEvent::MouseMove, At(20, 130), Qt::NoButton, Qt::LeftButton);
    SendMouse(canvas_.get(), QEvent::MouseButtonRelease, At(20, 130), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(Nodes()[1].X, 20, 0.1);
    EXPECT_NEAR(Nodes()[2].Y, 130, 0.1);
    EXPECT_TRUE(canvas_->State().Changed);
    // Entries count from 0, so 0 means a single one, although press, move and release were three
    // events.
    EXPECT_EQ(canvas_->Model().History().Last, 0);

    // The wheel reaches the canvas through the hook, around the cursor.
    QCursor::setPos(canvas_->mapToGlobal(QPoint(400, 300)));
    EXPECT_TRUE(test::SendWheel(canvas_.get(), QPointF(400, 300), 120));
    EXPECT_FLOAT_EQ(canvas_->State().Zoom, 1.06f);
}

TEST_F(ScriptCanvasWidgetTest, DoubleClickEditsTheNodeBetweenHideAndShow) {
    int blank = 0;
    QObject::connect(canvas_.get(), &ucScript::DblClick, [&] { ++blank; });
    // Both start as true, so the checks below fail if the handler never runs.
    bool subscribedDuringEdit = true, hookedDuringEdit = true;
    std::vector<std::tuple<int32_t, bool, bool>> edits;
    QObject::connect(canvas_.get(), &ucScript::EditNode, [&](int32_t node, bool deep, bool force) {
        edits.emplace_back(node, deep, force);
        // Selected so that a delete reaching the canvas would remove it and change the count of 3,
        // which is how a live subscription would show.
        Nodes()[node].Selected = true;
        emit main_.mnuEditDeleteEvent();  // the dialog's own Edit menu: not the canvas's
        subscribedDuringEdit = Nodes().size() != 3;
        hookedDuringEdit = WheelHookedWindow() == canvas_.get();
    });
    SendMouse(canvas_.get(), QEvent::MouseMove, At(200, 100), Qt::NoButton, Qt::NoButton);
    SendMouse(canvas_.get(), QEvent::MouseButtonDblClick, At(200, 100), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], std::make_tuple(2, true, false));
    EXPECT_FALSE(subscribedDuringEdit);
    EXPECT_FALSE(hookedDuringEdit);
    EXPECT_EQ(WheelHookedWindow(), canvas_.get());
    EXPECT_EQ(blank, 0);

    // No node lies at (100, 300), so DblClick is raised and no edit starts.
    SendMouse(canvas_.get(), QEvent::MouseMove, At(100, 300), Qt::NoButton, Qt::NoButton);
    SendMouse(canvas_.get(), QEvent::MouseButtonDblClick, At(100, 300), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(blank, 1);
    EXPECT_EQ(edits.size(), 1u);

    // Edit > Edit opens the lowest selected node once the menu has closed.
    for (ScriptNode& node : Nodes()) node.Selected = false;
    // The handler left n2 selected, so the selection is rebuilt with n1 alone.
    Nodes()[1].Selected = true;
    Choose(main_.mnuEditEdit);
    // Still one: the menu's edit is not run inside trigger(), so the loop below processes events
    // for up to 2 seconds until it arrives.
    EXPECT_EQ(edits.size(), 1u);
    QElapsedTimer clock;
    clock.start();
    while (edits.size() < 2 && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(edits.size(), 2u);
    // The menu passes deep false and force true, the reverse of the double click's flags.
    EXPECT_EQ(edits[1], std::make_tuple(1, false, true));
}

TEST_F(ScriptCanvasWidgetTest, TheEditMenuFollowsTheShownCanvasOnly) {
    // This entry is the state Undo can return to; alone it leaves Undo disabled.
    canvas_->AddHistory();
    EXPECT_EQ(MenuStates(), QStringLiteral("0000000"));
    Nodes()[2].Selected = true;
    EXPECT_EQ(MenuStates(), QStringLiteral("0011110"));
    Choose(main_.mnuEditCopy);
    EXPECT_TRUE(ScriptClipboardFilled);
    // Paste lands at the pointer, so the new node's X should be about -300.
    SendMouse(canvas_.get(), QEvent::MouseMove, At(-300, 250), Qt::NoButton, Qt::NoButton);
    Choose(main_.mnuEditPaste);
    ASSERT_EQ(Nodes().size(), 4u);
    EXPECT_NEAR(Nodes()[3].X, -300, 0.5);
    // The paste made Undo available and left the new node selected; nothing has been undone yet,
    // so Redo is 0.
    EXPECT_EQ(MenuStates(), QStringLiteral("1011111"));
    Choose(main_.mnuEditUndo);
    EXPECT_EQ(Nodes().size(), 3u);
    Choose(main_.mnuEditRedo);
    EXPECT_EQ(Nodes().size(), 4u);
    Choose(main_.mnuEditCut);  // the pasted node, copied and deleted
    EXPECT_EQ(Nodes().size(), 3u);

    canvas_->hide();
    Nodes()[1].Selected = true;
    // With n1 selected, the item enabled by hand and the signal emitted directly, it is the
    // missing subscription that keeps the node.
    main_.mnuEditDelete->setEnabled(true);
    emit main_.mnuEditDeleteEvent();
    main_.mnuEditUndo->setEnabled(true);
    emit main_.mnuEditUndoEvent();
    EXPECT_EQ(Nodes().size(), 3u) << "hidden, the canvas hears nothing";
    EXPECT_NE(WheelHookedWindow(), canvas_.get());
    canvas_->show();
    emit main_.mnuEditDeleteEvent();
    EXPECT_EQ(Nodes().size(), 2u) << "shown again, subscribed again";
}

TEST_F(ScriptCanvasWidgetTest, KeysRunTheOfferedCommands) {
    canvas_->AddHistory();
    Nodes()[1].Selected = true;
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(ScriptClipboardFilled);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Nodes().size(), 4u);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // not the canvas's
    EXPECT_EQ(Nodes().size(), 4u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Nodes().size(), 3u);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Nodes().size(), 4u);
    Key(Qt::Key_Delete, Qt::ShiftModifier);  // any modifier
    EXPECT_EQ(Nodes().size(), 3u);
    Nodes()[2].Selected = true;
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Nodes().size(), 2u);
    // One node: n1, selected at the start, is no longer part of the selection after the paste.
    EXPECT_EQ(ScriptClipboard.NodeClusters[0].Nodes.size(), 1u);
}

TEST_F(ScriptCanvasWidgetTest, AltClickAsksForTheCommentThroughTheInputBox) {
    canvas_->AddHistory();
    canvas_->State().Changed = false;
    QString asked;
    // Answers in place of a dialog, so the test needs no user; the returned text becomes the
    // comment.
    canvas_->SetInputBox([&](const QString& prompt, const QString& title, const QString& value) {
        asked = title + QLatin1Char('|') + prompt + QLatin1Char('|') + value;
        return std::optional<QString>(QStringLiteral("why"));
    });
    Nodes()[1].SecondText = QStringLiteral("was");
    Click(0, 100, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(asked, QStringLiteral("Comment|Please specify comment below:|was"));
    EXPECT_EQ(Nodes()[1].SecondText, QStringLiteral("why"));
    EXPECT_TRUE(canvas_->State().Changed);
}

// The canvas with the editor's device: shown, it is the device's window;
// hidden, the window it took the device from has it back.
class ScriptCanvasDeviceTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        CurrentScript.NodeClusters.assign(1, NodeCluster{});
        EnginePorts ports;
        ports.media = &media_.Platform();
        // The ports point into media_, so they are installed before StartDevice creates anything
        // and emptied again in TearDown.
        InstallPorts(ports);
    }
    void TearDown() override {
        Reset();
        // Render state is dropped while the media port is still installed; the port goes next,
        // before media_ is destroyed.
        RenderGlobals::ResetAll();
        InstallPorts({});
        TemporaryHome::TearDown();
    }
    static void Reset() {
        DefaultRecordGlobals::Reset();
        ScriptCanvasWindowGlobals::Reset();
        ScriptCanvasPaintGlobals::Reset();
        ScriptNodeCaptionGlobals::Reset();
        EditorOptionGlobals::Reset();
        GameDataGlobals::Reset();
    }
    // Binds a device to the start window and returns that window's handle. EXPECT is used because
    // gtest's ASSERT macros need a void function; callers check RenderDevice themselves.
    gfx::WindowHandle StartDevice(QWidget& start) {
        start.resize(64, 48);
        const gfx::WindowHandle handle = media_.HandleOf(&start);
        EXPECT_EQ(CreateDirectX(), 0);
        EXPECT_EQ(CreateDirect3D(), 0);
        EXPECT_TRUE(InitDevices(handle, false));
        return handle;
    }

    EditorMedia media_;
};

TEST_F(ScriptCanvasDeviceTest, ShowTakesTheDeviceWindowAndHideGivesItBack) {
    // Declared before the canvas, so it still exists whenever the canvas gives the device back.
    QWidget start;
    const gfx::WindowHandle startHandle = StartDevice(start);
    ASSERT_TRUE(RenderDevice);
    ucScript canvas(&media_);
    canvas.resize(80, 60);
    canvas.show();
    EXPECT_EQ(PresentParameters.deviceWindow, media_.HandleOf(&canvas));
    canvas.hide();
    EXPECT_EQ(PresentParameters.deviceWindow, startHandle);
    canvas.show();
    // Hide and Show are the canvas's own methods, not Qt's hide and show; here they move the
    // device window in the same way.
    canvas.Hide();  // a dialog of the host's takes the device meanwhile
    EXPECT_EQ(PresentParameters.deviceWindow, startHandle);
    canvas.Show();
    EXPECT_EQ(PresentParameters.deviceWindow, media_.HandleOf(&canvas));
}

TEST_F(ScriptCanvasDeviceTest, ARepaintPresentsOneFrameIntoTheCanvas) {
    QWidget start;
    StartDevice(start);
    ASSERT_TRUE(RenderDevice);
    // Opaque ARGB, the layout QImage::pixel returns, so the two compare directly.
    constexpr uint32_t Back = 0xFF2060A0u;
    // Both background colours are made equal, so a background pixel is Back whichever of them
    // painted it.
    for (ScriptCanvasColor which : {ScriptCanvasColor::Background1, ScriptCanvasColor::Background2})
        ScriptCanvasColors[size_t(which)] = int32_t(Back);
    ScriptCanvasColors[size_t(ScriptCanvasColor::SelectedNode)] = int32_t(0xFFFFFFFFu);
    CurrentScript.NodeClusters[0].Nodes = {Node("_Start", 0, 0, {-1})};
    // Overwrites the helper's 100, so a width above 0 later proves that the paint set it.
    CurrentScript.NodeClusters[0].Nodes[0].Width = 0;
    ucScript canvas(&media_);
    canvas.resize(120, 90);
    canvas.show();
    canvas.activateWindow();
    QElapsedTimer clock;
    clock.start();
    // Activation arrives through the event loop; the wait gives up after 2 seconds, and the
    // assertion below then stops the test.
    while (QApplication::activeWindow() != &canvas && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(QApplication::activeWindow(), &canvas);

    canvas.SelectNode(0, true);
    const QImage picture = media_.Presented(&canvas);
    ASSERT_EQ(picture.size(), QSize(120, 90));
    EXPECT_EQ(picture.pixel(3, 3), Back);
    EXPECT_NE(picture.pixel(60, 45), Back) << "the node's box lies at the centre";
    EXPECT_GT(CurrentScript.NodeClusters[0].Nodes[0].Width, 0) << "the paint lays the node out";

    // While painting is off nothing new is presented.
    canvas.State().PaintEnabled = false;
    // With this view the node would leave the centre, so a new frame would show Back there; the
    // old picture still standing proves that none was presented.
    canvas.State().ViewX = 1000;
    canvas.SelectNode(0, true);
    EXPECT_NE(media_.Presented(&canvas).pixel(60, 45), Back);
}

}  // namespace
}  // namespace tk
