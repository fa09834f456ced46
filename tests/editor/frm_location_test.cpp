/*
 * Drives the location picker with mouse, wheel and key events and checks the point or rectangle it
 * yields. Most tests open the form directly on a starting pick, act on its view and read Pick()
 * back. The form shares its scroll position, layer, zoom and tool cursor with the map view through
 * globals, so the fixture resets these before and after each test and sets them before the form
 * opens. The last two tests go through PickLocation instead, which runs the form modally, changes
 * the caller's pick only on acceptance and puts the shared view back.
 */
#include "editor/map/windows/frm_location.h"

#include "editor_test_support.h"
#include "object_dialog_test_support.h"
#include "render/render_fixture.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/map/screen_to_map.h"
#include "editor/map/tool_cursor.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/shell/editor_media.h"
#include "engine/world/globals.h"
#include "engine/render/direct3d.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/render/drawing_state.h"
#include "engine/world/loop_port.h"
#include "engine/world/view_clamp.h"

#include "platform/gfx/math.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

constexpr int ViewW = 400, ViewH = 300;

// A 20 x 20 x 8 map seen straight down through a 400 x 300 view, one map
// unit a pixel, the world shifted by 0.4 along x so that pixel 70 meets the
// map at x 70.4.
class FrmLocationTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        test::RecordedDrawing::SetUp();
        ResetGroups();
        // An ASSERT inside a helper only leaves the helper, so the wrapper is needed to stop the
        // set-up here as well.
        ASSERT_NO_FATAL_FAILURE(UseDeviceOfSize(ViewW, ViewH));
        ASSERT_EQ(RenderDevice->SetViewport({0, 0, ViewW, ViewH, 0, 1}), gfx::Ok);
        Maps.Append();
        ShownMap = EditedMapSlot;
        PanelKind = MapPanelKind;
        // A cell is 32 units wide and high, which makes the map 640 x 640 x 256.
        MapExtent = {20 * 32, 20 * 32, 8 * 32};
        ViewZoom = 1;
        ScreenWidth = ViewW;
        ScreenHeight = ViewH;
        // The matrices that turn a pixel into a map position are set by hand, so a click can be
        // resolved without drawing a frame first. The projection has its top at 0 and its bottom
        // at ViewH, so y grows downwards as it does on the screen.
        Picking = {gfx::MatrixTranslation(-0.4f, 0, 0), gfx::MatrixIdentity(),
                   gfx::MatrixOrthoOffCenterLH(0, ViewW, ViewH, 0, -1000, 1000), true};
    }
    void TearDown() override {
        // The form goes first, while the globals and the drawing device it uses are still there.
        form.reset();
        ResetGroups();
        test::RecordedDrawing::TearDown();
    }
    static void ResetGroups() {
        MapViewGlobals::Reset();
        EditorHookGlobals::Reset();
        EditorStateGlobals::Reset();
        GameDataGlobals::Reset();
        WorldGlobals::ResetAll();
    }

    // The form shown with the view state above and its set-up run.
    void Open(const LocationPick& pick) {
        form = std::make_unique<FrmLocation>(pick, nullptr);
        form->show();
        ASSERT_EQ(ActiveWindow, EditorWindowKind::LocationPicker);
        auto* timer = form->findChild<QTimer*>(QStringLiteral("timerScreen"));
        ASSERT_NE(timer, nullptr);
        // The form finishes its set-up in a timer after it is shown, so events have to be
        // processed before anything is checked. The limit of 20 rounds turns a set-up that never
        // comes into a failed test, not a hang.
        for (int i = 0; i < 20 && timer->isActive(); ++i) QCoreApplication::processEvents();
        ASSERT_FALSE(timer->isActive()) << "the set-up never ran";
        // Pixels match the projection above only at this size.
        form->View()->resize(ViewW, ViewH);
    }
    void Drag(QPoint from, QPoint to) {
        QWidget* view = form->View();
        test::SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move names no button of its own but lists the left one as held; the form can tell from
        // this that a drag is going on.
        test::SendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        test::SendMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // A click is a drag that goes nowhere, so it also sends a move to the same point.
    void Click(QPoint at) { Drag(at, at); }
    QPushButton* Button(const char* name) { return test::Find<QPushButton>(form.get(), name); }

    std::unique_ptr<FrmLocation> form;
};

TEST_F(FrmLocationTest, AClickPicksTheMiddleOfTheCellOnTheEditedLayer) {
    struct Case {
        int32_t layer;
        int32_t z;
    };
    for (const Case c : {Case{0, 0}, Case{2, 64}}) {
        SCOPED_TRACE(c.layer);
        // The layer follows from the height: z 64 / 32 = layer 2.
        ASSERT_NO_FATAL_FAILURE(Open({0, 0, c.z}));
        EXPECT_EQ(EditorLayer, c.layer);
        Click({70, 40});
        EXPECT_NEAR(MouseMapPos.x, 70.4f, 1e-3f);
        EXPECT_NEAR(MouseMapPos.z, float(c.z), 1e-3f);
        // 70.4 lies in the cell from 64 to 96, whose middle is 80; y 40 lies in the one from 32 to
        // 64, with its middle at 48.
        EXPECT_EQ(form->Pick().x, 80);
        EXPECT_EQ(form->Pick().y, 48);
        EXPECT_EQ(form->Pick().z, c.z);
        // The cursor's box stands on the picked cell.
        EXPECT_EQ(ToolCursor.x, 64);
        EXPECT_EQ(ToolCursor.y, 32);
        EXPECT_EQ(ToolCursor.z, float(c.z));
        // Closed before the next Open, which would otherwise build the new form while the old one
        // still exists.
        form.reset();
    }
}

TEST_F(FrmLocationTest, APointOpensCentredOnItsLayer) {
    ASSERT_NO_FATAL_FAILURE(Open({200, 100, 96}));
    EXPECT_EQ(MapScrollX, 200);
    EXPECT_EQ(MapScrollY, 100);
    EXPECT_EQ(EditorLayer, 3);
    EXPECT_EQ(form->Pick().z, 96);
    // Other buttons than the left pick nothing.
    test::SendMouse(form->View(), QEvent::MouseButtonPress, QPointF(70, 40), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(form->Pick().x, 200);
}

TEST_F(FrmLocationTest, ARectangleDraggedEitherWayIsWholeCellsOfEight) {
    struct Case {
        QPoint from, to;
        int32_t x1, y1, x2, y2;
    };
    // The camera stands at (120, 170): the view is centred on the map.
    const Case cases[] = {
        {{300, 100}, {101, 150}, 216, 264, 424, 328},  // right to left
        {{101, 150}, {300, 100}, 216, 264, 424, 328},  // left to right, upwards
        {{300, 100}, {300, 100}, 416, 264, 424, 272},  // a click: one cell
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Open({0, 0, 0, 0, 0, true}));
        // Pixel 300 is map x 300 + 120 + 0.4 = 420.4, in the cell of eight from 416 to 424; pixel
        // 101 is 221.4, in the one from 216. For y, 100 + 170 = 270 lies in 264 to 272 and 150 +
        // 170 = 320 in 320 to 328. The rectangle takes in both end cells whole, so it runs from
        // 216, 264 to 424, 328.
        Drag(c.from, c.to);
        const LocationPick& p = form->Pick();
        EXPECT_EQ((std::array{p.x, p.y, p.x2, p.y2}), (std::array{c.x1, c.y1, c.x2, c.y2}));
        // The corners are put in order whichever way the drag went, and even a click is one cell
        // of eight wide.
        EXPECT_LT(p.x, p.x2);
        EXPECT_GE(p.x2 - p.x, 8);
        EXPECT_EQ(ToolCursor.x, float(c.x1));
        EXPECT_EQ(ToolCursor.width, c.x2 - c.x1);
        EXPECT_EQ(ToolCursor.height, c.y2 - c.y1);
        EXPECT_EQ(ToolCursor.fill, 0x7F0000FF);
        form.reset();
    }
}

TEST_F(FrmLocationTest, AnEmptyRectangleOpensOnTheMapsMiddleAndClearCentresAgain) {
    ASSERT_NO_FATAL_FAILURE(Open({0, 0, 0, 0, 0, true}));
    EXPECT_EQ(MapScrollX, 320);
    EXPECT_EQ(MapScrollY, 320);
    // Half the view is left of the middle: 320 - 400 / 2 = 120.
    EXPECT_EQ(ViewOrigin.x, 120);

    auto* bar = test::Find<QScrollBar>(form.get(), "scrollMapH");
    bar->setValue(64);
    EXPECT_EQ(MapScrollX, 64);
    Drag({10, 10}, {50, 50});
    // Makes sure there is a rectangle, or the zeros after Clear would prove nothing.
    ASSERT_NE(form->Pick().x2, 0);
    Button("buttonClear")->click();
    EXPECT_EQ(MapScrollX, 320);
    EXPECT_EQ(bar->value(), 320);
    EXPECT_EQ((std::array{form->Pick().x, form->Pick().y, form->Pick().x2, form->Pick().y2}), (std::array{0, 0, 0, 0}));
}

TEST_F(FrmLocationTest, ARectangleOpensCentredOnItself) {
    ASSERT_NO_FATAL_FAILURE(Open({64, 32, 0, 192, 96, true}));
    // The middle of 64 and 192 is 128, and that of 32 and 96 is 64.
    EXPECT_EQ(MapScrollX, 128);
    EXPECT_EQ(MapScrollY, 64);
    EXPECT_EQ(ToolCursor.width, 128);
    EXPECT_EQ(ToolCursor.border, int32_t(0xFF0000FFu));
}

TEST_F(FrmLocationTest, TheWheelZoomsWithinBoundsAndWithCtrlMovesTheLayer) {
    ASSERT_NO_FATAL_FAILURE(Open({320, 320, 0}));
    ASSERT_TRUE(test::SendWheel(form->View(), QPointF(ViewW / 2, ViewH / 2), 120));
    EXPECT_NEAR(ViewZoom, 1.06f, 1e-5f);
    // Far more notches than needed either way, so the zoom must stop exactly at 2 and then at 0.5.
    for (int i = 0; i < 40; ++i) test::SendWheel(form->View(), QPointF(ViewW / 2, ViewH / 2), 120);
    EXPECT_EQ(ViewZoom, 2.0f);
    for (int i = 0; i < 60; ++i) test::SendWheel(form->View(), QPointF(ViewW / 2, ViewH / 2), -120);
    EXPECT_EQ(ViewZoom, 0.5f);

    // A tenth of the way towards the pointer.
    const int32_t before = MapScrollX;
    // The zoom is already at its lower limit, but the view still moves: the pointer is 100 pixels
    // right of the middle, so the scroll grows by 10.
    test::SendWheel(form->View(), QPointF(ViewW / 2 + 100, ViewH / 2), -120);
    EXPECT_EQ(MapScrollX, before + 10);

    test::SendWheel(form->View(), QPointF(10, 10), 120, Qt::ControlModifier);
    // Twice the turn of the event before, yet again one layer: with Ctrl each wheel event counts
    // once, so two events lead to layer 2.
    test::SendWheel(form->View(), QPointF(10, 10), 240, Qt::ControlModifier);
    EXPECT_EQ(ViewZoom, 0.5f);
    EXPECT_EQ(EditorLayer, 2);
    EXPECT_EQ(form->Pick().z, 64);
    for (int i = 0; i < 10; ++i) test::SendWheel(form->View(), QPointF(10, 10), -120, Qt::ControlModifier);
    EXPECT_EQ(EditorLayer, 0);
}

TEST_F(FrmLocationTest, PageUpInSideViewMovesTheRowAndKeepsTheHeight) {
    // Set before the form opens, since its set-up places the view by it. From the side the
    // vertical scroll follows the height, negated, so z 40 gives -40.
    SideView = true;
    ASSERT_NO_FATAL_FAILURE(Open({80, 624, 40}));
    EXPECT_EQ(EditorLayer, 0);
    EXPECT_EQ(MapScrollY, -40);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    // Sent to a child button, as the focus may be on any of them; the form must still get the key.
    QCoreApplication::sendEvent(Button("buttonOK"), &up);
    EXPECT_TRUE(up.isAccepted());
    // One row up is 32 less: 624 - 32 = 592.
    EXPECT_EQ(form->Pick().y, 592);
    EXPECT_EQ(form->Pick().z, 40);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &down);
    // The first PageDown leads back to 624, which is 19 * 32 + 16, the last of the 20 rows. The
    // second has nowhere to go and must leave it there.
    QCoreApplication::sendEvent(form.get(), &down);
    EXPECT_EQ(form->Pick().y, 624);
}

TEST_F(FrmLocationTest, TheOpenersValuesChangeOnlyWhenAccepted) {
    // A value other than the default, so the check after PickLocation shows that the former window
    // kind is put back.
    ActiveWindow = EditorWindowKind::MapPanel;
    const LocationPick opened{200, 100, 0};
    struct Case {
        const char* how;
        bool accepted;
    };
    for (const Case c : {Case{"buttonCancel", false}, Case{"close", false}, Case{"buttonOK", true},
                         Case{"double-click", true}}) {
        SCOPED_TRACE(c.how);
        LocationPick pick = opened;
        test::OnModal<FrmLocation>([c](FrmLocation* dialog) {
            // The cell is picked in all four cases, so the two that are not accepted have a
            // changed pick to drop.
            test::SendMouse(dialog->View(), QEvent::MouseButtonPress, QPointF(70, 40), Qt::LeftButton,
                            Qt::LeftButton);
            test::SendMouse(dialog->View(), QEvent::MouseButtonRelease, QPointF(70, 40), Qt::LeftButton,
                            Qt::NoButton);
            // Compared as string_view, because == on two char pointers would compare addresses.
            if (std::string_view(c.how) == "close") {
                dialog->close();
            } else if (std::string_view(c.how) == "double-click") {
                test::SendMouse(dialog->View(), QEvent::MouseButtonDblClick, QPointF(70, 40), Qt::LeftButton,
                                Qt::LeftButton);
            } else {
                dialog->findChild<QPushButton*>(QLatin1String(c.how))->click();
            }
        });
        EXPECT_EQ(PickLocation(pick, nullptr), c.accepted);
        EXPECT_EQ(ActiveWindow, EditorWindowKind::MapPanel);
        if (c.accepted) {
            EXPECT_EQ((std::array{pick.x, pick.y, pick.z}), (std::array{80, 48, 0}));
        } else {
            EXPECT_EQ((std::array{pick.x, pick.y, pick.z}), (std::array{opened.x, opened.y, opened.z}));
        }
    }
}

// The live view inside the loop, each frame noting the zoom it draws at.
using test::EventLoopHost;
// Notes the zoom of each frame, which shows that the loop drew while the form was open.
class IdleLoop : public test::IdleLoop {
public:
    void DrawFrame() override { zooms.push_back(ViewZoom); }
    std::vector<float> zooms;
};

TEST_F(FrmLocationTest, TheLiveViewShowsTheMapHalfSizeUntilOKAndPutsTheViewBack) {
    IdleLoop loop;
    EventLoopHost host;
    InstallPort(&EnginePorts::loop, static_cast<LoopPort*>(&loop));
    InstallPort(&EnginePorts::host, static_cast<HostPort*>(&host));
    Maps[-1].Fields.resize(1);
    // The view takes the shown map's own size.
    Maps[0].UpperX = 19, Maps[0].UpperY = 19, Maps[0].UpperZ = 7;
    MapExtent = {};
    // Values the live view does not use itself, so the checks at the end can tell whether they
    // were put back.
    ViewZoom = 1.5f;
    MapScrollX = 7;
    EditorMedia media;
    LocationPick pick{200, 100, 64};
    test::OnModal<FrmLocation>([&loop](FrmLocation* dialog) {
        // Waits 20 ms so that the loop can draw some frames and the form's set-up can run. With
        // the dialog as context, the call is dropped if the dialog is gone by then.
        QTimer::singleShot(20, dialog, [dialog, &loop] {
            EXPECT_EQ(PreviewDepth, 1);
            EXPECT_FALSE(loop.zooms.empty());
            EXPECT_EQ(ViewZoom, 0.5f);
            // The set-up ran inside the loop, at the view's zoom.
            EXPECT_EQ(MapScrollX, 100);
            EXPECT_EQ(EditorLayer, 2);
            dialog->findChild<QPushButton*>(QStringLiteral("buttonOK"))->click();
        });
    });
    EXPECT_TRUE(PickLocation(pick, &media));
    EXPECT_EQ(PreviewDepth, 0);
    EXPECT_EQ(ViewZoom, 1.5f);
    EXPECT_EQ(MapScrollX, 7);
    EXPECT_EQ(MapExtent.width, 0);
    EXPECT_EQ(ActiveWindow, EditorWindowKind::Other);
    // OK without a click hands back the pick it was opened with, unchanged by the half-size view.
    EXPECT_EQ((std::array{pick.x, pick.y, pick.z}), (std::array{200, 100, 64}));
    // The ports point to loop and host on this function's stack, so they are cleared before those
    // go out of scope.
    PortGlobals::Reset();
}

}  // namespace
}  // namespace tk
