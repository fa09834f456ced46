// The map panel offscreen under a main window with a small project tree:
// opening a map and an interface from their nodes, the tools and the side
// bars they show, the zoom box and the wheel over the view, the Edit menu's
// events while attached, and the panel's going when another node is shown.

#include "editor/map/windows/frm_mini_map.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_file_commands.h"
#include "editor/map/map_panel.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor_test_support.h"
#include "program_support.h"
#include "editor/project/editor_paths.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/tessark_program.h"
#include "engine/render/globals.h"
#include "engine/session/globals.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/load/globals.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/session/logs.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Writes a map the way the tests need it on disk. The map is taken by value, so preparing it for
// the save works on a copy and leaves the caller's map alone. The scope object stays alive through
// both preparing and building. If the file cannot be opened, the assertion returns from this
// function only and SetUp goes on.
void WriteMapFile(const QString& path, GameMap map) {
    const EditorFormScope editor(false);
    PrepareMapForSave(map);
    const Bytes bytes = BuildMapFile(map);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// Each test gets a project folder with one map, Cave, and one interface, Menu, and a main window
// whose tree has nodes for both. The editor keeps its state in globals, which the tests read
// directly, so these are reset before and after each test. Tests open a panel through Show, as
// selecting a node in the tree would.
class MapPanelWidget : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        // The reset comes before anything is set, since it would clear the settings and panel
        // factories made below.
        Reset();
        ASSERT_TRUE(project_.isValid());
        GameFolder = project_.path();
        CurrentHost = HostProgram::Editor;
        GameMap cave;
        cave.Name = cave.FileName = QStringLiteral("Cave");
        cave.DisplayName = QStringLiteral("Dark Cave");
        // The upper bounds are the last valid indices, not counts: 9, 7 and 3 mean 10 columns, 8
        // rows and 4 levels. Each tile grid therefore needs 10 * 8 * 4 = 320 bytes.
        cave.UpperX = 9, cave.UpperY = 7, cave.UpperZ = 3;
        for (TileLayer& layer : cave.TileLayers) layer.SlotGrid = layer.TileGrid = Bytes(10 * 8 * 4, 0);
        cave.Actors.resize(2);
        cave.Actors[0].Name = QStringLiteral("Guard");
        // The position is checked later: choosing Guard in the object list must scroll the view to
        // 64, 96.
        cave.Actors[0].X = 64, cave.Actors[0].Y = 96;
        cave.Actors[1].Name = QStringLiteral("Cook");
        WriteMapFile(project_.filePath(QStringLiteral("Cave.qmp")), cave);
        GameMap menu;
        menu.Name = menu.FileName = QStringLiteral("Menu");
        menu.IsInterface = true;
        WriteMapFile(project_.filePath(QStringLiteral("Menu.qui")), menu);
        Maps.Resize(3);

        // Without media the panel is tested for its tools, bars and events only. The live test
        // below registers the panels again with the program's media.
        RegisterMapPanels(nullptr);
        // A bare Panel is enough for this kind, because the tests look only at what happens to the
        // map panel.
        PanelFactories::Register(20, [](mdiMain&, QWidget* parent) { return new Panel(parent); });
        main_ = std::make_unique<mdiMain>();
        QTreeWidgetItem* root = main_->AddNode(nullptr, QStringLiteral("project"), QStringLiteral("Quest"),
                                               QStringLiteral("project"));
        // The key of a map's node is its file name in the project folder, and Show finds the node
        // by it.
        QTreeWidgetItem* maps = main_->AddNode(root, QStringLiteral("maps"), QStringLiteral("Maps"), "maps");
        main_->AddNode(maps, QStringLiteral("Cave.qmp"), QStringLiteral("Dark Cave"), "map");
        main_->AddNode(root, QStringLiteral("Menu.qui"), QStringLiteral("Menu"), "interface");
        main_->AddNode(root, QStringLiteral("general"), QStringLiteral("General"), "general");
        main_->resize(1000, 700);
        main_->show();
    }
    void TearDown() override {
        // The window goes first, while the globals its panels use are still in place. Objects
        // given to deleteLater are then destroyed by sending their pending events, and only after
        // that are the log closed and the globals reset.
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseLog();
        Reset();
        test::TemporaryHome::TearDown();
    }
    static void Reset() {
        PanelFactories::Reset();
        EditorStateGlobals::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
        GameDataGlobals::ResetAll();
        MapEditorGlobals::ResetAll();
        MapPanelPieces::Reset();
    }

    // Shows the node and lets the panel's activation run.
    frmMiniMap* Show(const char* key) {
        main_->SelectNode(main_->FindNode(QLatin1String(key)), true);
        // Two passes are made because the first can queue further events that the activation still
        // needs. The result is null if no panel is active or the active one is not a map panel.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return qobject_cast<frmMiniMap*>(main_->ActivePanel());
    }

    QTemporaryDir project_;
    std::unique_ptr<mdiMain> main_;
};

TEST_F(MapPanelWidget, AMapOpensWithItsToolsAndTheSideBarsFollowTheTool) {
    // Both lists are set before the map is opened, because the tools are enabled by what the
    // project holds: no door set leaves Door disabled, one item enables Pickup.
    DoorSets.clear();
    Items.resize(1);
    frmMiniMap* panel = Show("Cave.qmp");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Maps[0].DisplayName, QStringLiteral("Dark Cave"));
    // Ten columns give a width of 320, so each column counts for 32.
    EXPECT_EQ(MapExtent.width, 320);
    EXPECT_FALSE(Dirty());
    EXPECT_TRUE(panel->Attached());
    // The map's tools: Draw chosen, the interface's hidden, Door without a door set disabled.
    EXPECT_TRUE(panel->ToolButton(QStringLiteral("draw"))->isChecked());
    EXPECT_EQ(MapTool, 2);
    EXPECT_FALSE(panel->ToolButton(QStringLiteral("field"))->isVisible());
    EXPECT_FALSE(panel->ToolButton(QStringLiteral("vehicleroute"))->isVisible());
    EXPECT_FALSE(panel->ToolButton(QStringLiteral("door"))->isEnabled());
    EXPECT_TRUE(panel->ToolButton(QStringLiteral("pickup"))->isEnabled());
    EXPECT_FALSE(panel->DisplayButton(QStringLiteral("bg"))->isVisible());
    EXPECT_EQ(panel->ToolButton(QStringLiteral("command"))->toolTip(), QStringLiteral("Zone"));
    EXPECT_EQ(panel->DisplayButton(QStringLiteral("layers"))->toolTip(), QStringLiteral("Visualize Layers"));
    EXPECT_EQ(panel->picSideBar[2]->objectName(), QStringLiteral("picSideBar2"));

    // Gives one character for each side bar in order, 1 for shown and 0 for hidden: "0101" means
    // the second and fourth. Visibility is asked relative to the parent, so a hidden ancestor does
    // not change the answer.
    const auto bars = [panel] {
        QString shown;
        for (QWidget* bar : panel->picSideBar) shown += bar->isVisibleTo(bar->parentWidget()) ? u'1' : u'0';
        return shown;
    };
    EXPECT_EQ(bars(), QStringLiteral("1000"));
    panel->ToolButton(QStringLiteral("char"))->trigger();
    EXPECT_EQ(MapTool, 4);
    EXPECT_EQ(bars(), QStringLiteral("0100"));
    // The second bar lists the map's objects for this tool, here the two actors Guard and Cook.
    ASSERT_EQ(panel->listObjects->count(), 2);
    EXPECT_EQ(panel->listObjects->item(0)->text(), QStringLiteral("Guard"));
    // Choosing an entry centres the view on the object.
    panel->listObjects->setCurrentRow(0);
    EXPECT_EQ(MapScrollX, 64);
    EXPECT_EQ(MapScrollY, 96);
    panel->ToolButton(QStringLiteral("charroute"))->trigger();
    EXPECT_EQ(bars(), QStringLiteral("0010"));
    panel->ToolButton(QStringLiteral("dim"))->trigger();
    EXPECT_EQ(bars(), QStringLiteral("0101"));
    EXPECT_EQ(panel->listObjects->count(), 2);  // kept from the tool before
    panel->ToolButton(QStringLiteral("test"))->trigger();
    EXPECT_EQ(bars(), QStringLiteral("0000"));
}

TEST_F(MapPanelWidget, TheZoomBoxAndTheWheelOverTheView) {
    frmMiniMap* panel = Show("Cave.qmp");
    ASSERT_NE(panel, nullptr);
    panel->listZoom->setCurrentText(QStringLiteral("50%"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Changing the text alone applies nothing. The zoom is read when Enter reaches the box's line
    // edit.
    QCoreApplication::sendEvent(panel->listZoom->lineEdit(), &enter);
    EXPECT_EQ(ViewZoom, 0.5f);
    EXPECT_EQ(panel->listZoom->currentText(), QStringLiteral("50%"));

    QString refusal;
    // The handler must be in place before Enter is sent, since the message box blocks the call
    // until it is accepted.
    test::OnModal<QMessageBox>([&refusal](QMessageBox* box) {
        refusal = box->windowTitle() + u':' + box->text();
        box->accept();
    });
    panel->listZoom->setCurrentText(QStringLiteral("abc"));
    QCoreApplication::sendEvent(panel->listZoom->lineEdit(), &enter);
    EXPECT_EQ(refusal, QStringLiteral("Zoom Error:Non-numerical value."));
    EXPECT_EQ(ViewZoom, 0.5f);

    ASSERT_TRUE(test::SendWheel(panel->picMap, {10, 10}, 120));
    // One wheel notch is 120 and takes the zoom from 0.5 to 0.55, which the box then shows as 55%.
    // The value is computed in floating point, so it is compared with a tolerance.
    EXPECT_FLOAT_EQ(ViewZoom, 0.55f);
    EXPECT_EQ(panel->listZoom->currentText(), QStringLiteral("55%"));
    EditorLayer = 1;
    // 480 is four notches, but the layer goes only from 1 to 2: with Ctrl held, a wheel event
    // moves one layer whatever its size, and the zoom stays as it was.
    ASSERT_TRUE(test::SendWheel(panel->picMap, {10, 10}, 480, Qt::ControlModifier));
    EXPECT_EQ(EditorLayer, 2);
    EXPECT_FLOAT_EQ(ViewZoom, 0.55f);
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(panel->picMap, &pageDown);
    EXPECT_EQ(EditorLayer, 1);
}

TEST_F(MapPanelWidget, AnInterfaceShowsItsToolsAndIgnoresTheWheel) {
    frmMiniMap* panel = Show("Menu.qui");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PanelKind, 4);
    EXPECT_TRUE(panel->ToolButton(QStringLiteral("field"))->isChecked());
    EXPECT_EQ(MapTool, 1);
    EXPECT_FALSE(panel->ToolButton(QStringLiteral("draw"))->isVisible());
    EXPECT_TRUE(panel->DisplayButton(QStringLiteral("bg"))->isVisible());
    EXPECT_TRUE(panel->DisplayButton(QStringLiteral("grid"))->isChecked());
    // Menu is written without any size, so 800 does not come from bounds set in the test.
    EXPECT_EQ(MapExtent.width, 800);
    EditorLayer = 0;
    // The events are delivered, but neither the plain wheel nor the one with Ctrl may change
    // anything on an interface.
    ASSERT_TRUE(test::SendWheel(panel->picMap, {10, 10}, 120));
    ASSERT_TRUE(test::SendWheel(panel->picMap, {10, 10}, 120, Qt::ControlModifier));
    EXPECT_EQ(ViewZoom, 1.0f);
    EXPECT_EQ(EditorLayer, 0);
    // "Test Interface" runs the test and leaves the Field tool chosen.
    int tests = 0;
    MapPanelParts.testInterface = [&tests] { ++tests; };
    // Another tool is checked first. Otherwise Field would still be chosen from the opening, and
    // the checks below would prove nothing. setChecked does not emit triggered, so the tool's
    // action is not run.
    panel->ToolButton(QStringLiteral("char"))->setChecked(true);
    panel->ToolButton(QStringLiteral("testint"))->trigger();
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(MapTool, 1);
    EXPECT_TRUE(panel->ToolButton(QStringLiteral("field"))->isChecked());
}

TEST_F(MapPanelWidget, EditEventsReachThePanelOnlyWhileAttached) {
    int undos = 0;
    // The hook is replaced by a counter, so the test sees whether the menu's event reaches the
    // panel without undoing anything.
    MapPanelParts.editUndo = [&undos] { ++undos; };
    frmMiniMap* panel = Show("Cave.qmp");
    ASSERT_NE(panel, nullptr);
    emit main_->mnuEditUndoEvent();
    EXPECT_EQ(undos, 1);
    panel->DetachPanel();
    emit main_->mnuEditUndoEvent();
    EXPECT_EQ(undos, 1);
    panel->AttachPanel();
    // Attaching twice must not connect twice. With a doubled connection the next event would raise
    // the count to 3 instead of 2.
    panel->AttachPanel();  // once only
    emit main_->mnuEditUndoEvent();
    EXPECT_EQ(undos, 2);
}

TEST_F(MapPanelWidget, ACorruptMapReturnsToTheStartPage) {
    QFile bad(project_.filePath(QStringLiteral("Bad.qmp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("broken");
    // Closing writes the buffered bytes out, so the loader finds the broken content and not an
    // empty file.
    bad.close();
    main_->AddNode(main_->FindNode(QStringLiteral("maps")), QStringLiteral("Bad.qmp"), QStringLiteral("Bad"), "map");
    QString shown;
    // Set up before the node is shown, because the message can appear while Show is still
    // processing events.
    test::OnModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->windowTitle() + u':' + box->text();
        box->accept();
    });
    Show("Bad.qmp");
    // The message may come later than the two passes in Show, so up to twenty more are made. The
    // loop ends as soon as the text is caught, and the limit keeps the test from hanging if no box
    // appears.
    for (int i = 0; i < 20 && shown.isEmpty(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(shown, QStringLiteral("Map Error:Could not open map properly."));
    // After the failure nothing is left half open: the panel kind is back to 0, no node counts as
    // shown and no panel is active.
    EXPECT_EQ(PanelKind, 0);
    EXPECT_EQ(main_->ShownNode, nullptr);
    EXPECT_EQ(main_->ActivePanel(), nullptr);
}

TEST_F(MapPanelWidget, ThePanelGoesWithItsHooksWhenAnotherNodeIsShown) {
    // QPointer turns null when the object is destroyed, which lets the test see the deletion
    // without touching a dead panel.
    QPointer<frmMiniMap> panel = Show("Cave.qmp");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(MapPanel.layout);
    EXPECT_TRUE(MapFileWindow.selectedNodeKey);
    Show("general");
    EXPECT_TRUE(QuitRequest);
    // processEvents does not carry out deferred deletions, so the panel is still alive after Show
    // and has to be deleted by sending those events here. Its hooks must be empty afterwards, or
    // later calls would go to a panel that no longer exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(MapPanel.layout);
    EXPECT_FALSE(MapFileWindow.selectedNodeKey);
}

#ifdef TK_DEMO_PROJECT

// The panel on the whole program offscreen with the demo game open: the
// engine's loop draws the map into the view inside the activation, a second
// activation is refused while it runs, and showing another node stops the
// loop, after which the panel goes.
class MapPanelLive : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(root_.isValid());
    }

    // Collects the message boxes the program raises. The test expects it to be empty at the end.
    std::vector<test::RecordedBox> boxes_;
    QTemporaryDir root_;
};

TEST_F(MapPanelLive, TheLoopDrawsTheMapUntilAnotherNodeIsShown) {
    program_ = test::RecordedProgram(boxes_);
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    // The media exist only once the program has started, so the panels are registered after Start
    // and before a map is opened.
    RegisterMapPanels(&program_->Media());
    mdiMain& main = *program_->Window();
    // A fatal failure inside a helper ends only the helper. This wrapper ends the test too, so it
    // does not go on without the project.
    ASSERT_NO_FATAL_FAILURE(test::OpenDemoCopy(main, root_.path()));
    main.resize(1000, 700);
    main.show();

    QTreeWidgetItem* village = main.FindNode(QStringLiteral("Village.qmp"));
    ASSERT_NE(village, nullptr);
    QPointer<frmMiniMap> panel;
    // These flags carry the results out of the timer's callback. They are needed because the
    // engine's loop runs inside the activation, so the test's own lines may not run again until it
    // has ended.
    bool refused = false, drawn = false, stopped = false;
    size_t distinct = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!panel) panel = qobject_cast<frmMiniMap*>(main.ActivePanel());
        // Nothing is looked at before the loop runs, and nothing after the stop has been asked
        // for.
        if (!panel || !panel->LoopRunning() || stopped) return;
        const QImage now = program_->Media().Presented(panel->picMap);
        // A picture counts only when it has the view's present size, so a frame drawn before a
        // resize is passed over.
        if (!drawn && !now.isNull() && now.size() == panel->picMap->size()) {
            std::vector<QRgb> colours;
            // Every seventh pixel in both directions is enough to tell tiles from a blank view and
            // keeps the linear search short: a view of 700 by 500 gives 100 * 72 = 7200 samples.
            for (int y = 0; y < now.height(); y += 7)
                for (int x = 0; x < now.width(); x += 7)
                    if (std::find(colours.begin(), colours.end(), now.pixel(x, y)) == colours.end())
                        colours.push_back(now.pixel(x, y));
            distinct = std::max(distinct, colours.size());
            // The first frames may come before the map's tiles (a slow build).
            if (distinct > 8) {
                // Marked before the second activation is tried, so a timer tick during that call
                // does not sample again. Activate must return false here because the loop is still
                // running.
                drawn = true;
                refused = !panel->Activate();
            }
        }
        if (drawn || clock.elapsed() > 10000) {
            // Set before the node is changed, since that call may process events and let the timer
            // fire again. Leaving after ten seconds even without a picture ends the loop, so a
            // failure is reported instead of hanging.
            stopped = true;
            main.SelectNode(main.FindNode(QStringLiteral("project")), true);
        }
    });
    poll.start(5);
    // The timer is already running at this point, because this call can stay inside the engine's
    // loop until the callback shows another node. The wait after it allows 15 seconds, longer than
    // the callback's own limit of 10.
    main.SelectNode(village, true);
    while (!stopped && clock.elapsed() < 15000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    poll.stop();
    // Checked first, because a second activation was tried only if a picture was found. The count
    // in the message tells a blank view from one with too few colours.
    ASSERT_TRUE(drawn) << "the view showed no picture of the map's tiles (" << distinct << " colours)";
    EXPECT_TRUE(refused);
    EXPECT_EQ(Maps[EditedMapSlot].Name, QStringLiteral("Village"));
    // The loop has returned; the panel goes once the events are run.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    // The streamed text is evaluated only if the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().text.toStdString();
}

#endif

}  // namespace
}  // namespace tk
