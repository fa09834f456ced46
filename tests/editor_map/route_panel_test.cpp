// The route panel on the fixture map's "Guard": the cursor's wrap-around,
// steps written, inserted and deleted through the undo ring, the status of
// the walked route, the view centred where it ends, the copied statement and
// the route keys.

#include "editor/map/route_panel.h"

#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/undo_ring.h"
#include "editor_map/fixture_map.h"
#include "engine/model/game_map.h"
#include "engine/render/drawing_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// Written as numbers, so that the expected routes do not depend on MoveNodeCode.
constexpr int32_t West = 7, NorthWest = 11, North = 19, East = 67;

// Edits the route of the first actor through the state the panel shares: RouteActor, RouteCursor,
// RouteBar and the undo ring. Tool 5 is set because RouteKeyDown takes its keys with that tool,
// and zoom 1 lets each test choose its own scale.
class RoutePanelTest : public FixtureMapTest {
protected:
    void SetUp() override {
        FixtureMapTest::SetUp();
        MapTool = 5;
        ViewZoom = 1;
    }
    // Looks the actor up on each call, so no reference is held across an edit or an undo.
    static Actor& Guard() { return Maps[0].Actors[0]; }
    // The guard chosen afresh with the route given, as the route tool picks it.
    static void Choose(std::vector<int32_t> route) {
        Guard().Route = std::move(route);
        // Choosing none first makes the next call a fresh choice, so the cursor starts at -1
        // whatever an earlier route left.
        SetCharRoute(-1);
        SetCharRoute(0);
        // SetCharRoute alone enables the buttons without regard to the route; the refresh fits
        // them, the text and the status to it.
        RefreshRoutePanel();
    }
};

TEST_F(RoutePanelTest, TheStepCodesAreTheDirectionBitsAndTheWaitBit) {
    // Direction d gives 3 + (4 << d): 7 for d = 0, 67 for d = 4 and 515 for d = 7.
    const std::vector<int32_t> expected{7, 11, 19, 35, 67, 131, 259, 515};
    for (int32_t d = 0; d < 8; ++d) EXPECT_EQ(MoveNodeCode(d), expected[size_t(d)]) << d;
    // The wait is held to what 31 bits hold before bit 31 is set.
    EXPECT_EQ(uint32_t(WaitNodeCode(250)), 0x800000FAu);
    // The largest wait together with bit 31 gives all ones, and 5000000000 is cut down to the same
    // value. A negative wait counts as 0, which leaves bit 31 alone.
    EXPECT_EQ(uint32_t(WaitNodeCode(0x7FFFFFFF)), 0xFFFFFFFFu);
    EXPECT_EQ(uint32_t(WaitNodeCode(5000000000)), 0xFFFFFFFFu);
    EXPECT_EQ(uint32_t(WaitNodeCode(-5)), 0x80000000u);
}

TEST_F(RoutePanelTest, ChoosingAnActorEnablesTheSideBarAndNoneDisablesIt) {
    SetCharRoute(0);
    EXPECT_EQ(RouteActor, 0);
    EXPECT_EQ(RouteBar.actorText, QStringLiteral("Guard"));
    EXPECT_TRUE(RouteBar.enabled && RouteBar.backEnabled && RouteBar.deleteEnabled && RouteBar.replaceEnabled);
    // Both -1 and the first index past the list mean no actor, and RouteActor becomes -1 for
    // either.
    for (const int32_t none : {-1, int32_t(Maps[0].Actors.size())}) {
        SetCharRoute(none);
        EXPECT_EQ(RouteActor, -1) << none;
        EXPECT_EQ(RouteBar.actorText, QStringLiteral("(None)"));
        EXPECT_FALSE(RouteBar.enabled || RouteBar.forwardEnabled || RouteBar.copyEnabled || RouteBar.replaceEnabled);
    }
    // Nothing is written for no actor, by button or key.
    const std::vector<int32_t> route = Guard().Route;
    AddRouteMove(0);
    // The key still counts as taken, although there is no route to write to.
    EXPECT_TRUE(RouteKeyDown(37));
    EXPECT_EQ(Guard().Route, route);
    EXPECT_EQ(UndoPosition, -1);
    EXPECT_FALSE(MapDirty);
}

TEST_F(RoutePanelTest, PreviousAndNextWrapThroughTheStart) {
    Choose({});
    EXPECT_EQ(RouteBar.nodeText, QStringLiteral("-1 (Start)"));
    EXPECT_FALSE(RouteBar.forwardEnabled || RouteBar.backEnabled || RouteBar.copyEnabled || RouteBar.deleteEnabled);
    SetCharRoute(0);  // every button enabled again, so Next is taken
    RouteNext();
    EXPECT_EQ(RouteCursor, -1) << "an empty route has only the start";

    Choose({West, West, North});
    // The cursor runs round a ring made of -1 and the step indices: back from -1 is 2, forward
    // from 2 is -1 again. The text shows the index plus one, so index 2 of three steps reads 3
    // (End).
    RoutePrevious();
    EXPECT_EQ(RouteCursor, 2);
    EXPECT_EQ(RouteBar.nodeText, QStringLiteral("3 (End)"));
    RouteNext();
    EXPECT_EQ(RouteCursor, -1);
    RouteNext();
    EXPECT_EQ(RouteCursor, 0);
    EXPECT_EQ(RouteBar.nodeText, QStringLiteral("1"));
    EXPECT_TRUE(RouteBar.deleteEnabled && RouteBar.replaceEnabled);
    RoutePrevious();
    EXPECT_EQ(RouteCursor, -1);
    EXPECT_FALSE(MapDirty) << "moving the cursor changes nothing";
    EXPECT_EQ(UndoPosition, -1);
}

TEST_F(RoutePanelTest, StepsAreInsertedAfterTheCursorOrWrittenOverIt) {
    std::vector<int32_t> refills;
    // Notes the cursor at each refill, which also shows that it already stands on the new step
    // when the list is filled again.
    MapPanel.refreshObjectList = [&] { refills.push_back(RouteCursor); };
    Choose({West, North});
    // From the start the mode is Insert and Replace cannot be chosen.
    SetRouteMode(true);
    // At cursor -1 there is no step to write over, so the request for Replace is ignored.
    EXPECT_FALSE(RouteBar.replaceSelected);
    // Inserting after -1 means index 0; the cursor then follows to the new step.
    AddRouteMove(4);
    EXPECT_EQ(Guard().Route, (std::vector<int32_t>{East, West, North}));
    EXPECT_EQ(RouteCursor, 0);
    EXPECT_TRUE(MapDirty);

    SetRouteMode(true);
    ASSERT_TRUE(RouteBar.replaceSelected);
    // Replacing keeps the length of the route and leaves the cursor where it was.
    AddRouteMove(1);
    EXPECT_EQ(Guard().Route, (std::vector<int32_t>{NorthWest, West, North}));
    EXPECT_EQ(RouteCursor, 0);

    SetRouteMode(false);
    RouteNext();
    RouteNext();
    // The number is read from the text in front of its unit: 250 is 0xFA, stored under bit 31.
    AddRouteWait(QStringLiteral("250 ms"));
    EXPECT_EQ(Guard().Route, (std::vector<int32_t>{NorthWest, West, North, int32_t(0x800000FAu)}));
    EXPECT_EQ(RouteCursor, 3);
    EXPECT_EQ(RouteBar.nodeText, QStringLiteral("4 (End)"));
    EXPECT_EQ(refills, (std::vector<int32_t>{0, 0, 3}));

    // Each change was recorded first: undo walks back to the start.
    EXPECT_EQ(UndoPosition, 2);
    // Three changes fill positions 0 to 2, each recorded as kind 4 with the index of the actor.
    EXPECT_EQ(CurrentUndoRecord().kind, 4);
    EXPECT_EQ(CurrentUndoRecord().index, 0);
    Undo();
    EXPECT_EQ(Guard().Route, (std::vector<int32_t>{NorthWest, West, North}));
    Undo();
    Undo();
    EXPECT_EQ(Guard().Route, (std::vector<int32_t>{West, North}));
    // The cursor left beyond the shorter route comes back inside it.
    RefreshRoutePanel();
    // The cursor was 3; the route is back to two steps, so it is held to the last index, 1.
    EXPECT_EQ(RouteCursor, 1);
}

TEST_F(RoutePanelTest, DeletingTheLastStepStepsBackAndTheOnlyStepEmptiesTheRoute) {
    Choose({West, North});
    RouteKeyDown(35);  // End, shown by the next refresh
    // End moved the cursor to 1, but the buttons still show the state for the start, and Delete
    // obeys the button.
    DeleteRouteNode();
    EXPECT_EQ(Guard().Route.size(), 2u) << "Delete is disabled until then";
    RefreshRoutePanel();
    DeleteRouteNode();
    EXPECT_EQ(Guard().Route, std::vector<int32_t>{West});
    // With the last step gone the cursor falls from 1 to 0; deleting the only step then takes it
    // to -1.
    EXPECT_EQ(RouteCursor, 0);
    DeleteRouteNode();
    EXPECT_TRUE(Guard().Route.empty());
    EXPECT_EQ(RouteCursor, -1);
    EXPECT_EQ(RouteBar.status, RouteStatus::NoRoute);
    EXPECT_FALSE(RouteBar.deleteEnabled);
    DeleteRouteNode();
    // Two deletions took positions 0 and 1, and one undo brings back only the second.
    EXPECT_EQ(UndoPosition, 1) << "a disabled Delete records nothing";
    Undo();
    EXPECT_EQ(Guard().Route, std::vector<int32_t>{West});
}

TEST_F(RoutePanelTest, TheStatusTellsWhetherTheWalkComesBack) {
    struct Case {
        std::vector<int32_t> route;
        RouteStatus status;
    };
    // A wait of 1000, which is 0x3E8, under bit 31.
    const int32_t wait = int32_t(0x800003E8u);
    // Connected means that the moving steps cancel out. In the fourth route only the first West
    // and the last East move; in the fifth, 259 is south and 7 is west, which undo North and East.
    const std::vector<Case> cases{
        {{West, East}, RouteStatus::Connected},
        {{West}, RouteStatus::Broken},
        {{}, RouteStatus::NoRoute},
        // A wait, a code without bit 0 and one with two direction bits do not move.
        {{West, wait, 6, 3 + 4 + 16, int32_t(0x80000000u | 67u), East}, RouteStatus::Connected},
        {{North, East, 259, 7}, RouteStatus::Connected},
    };
    for (const Case& c : cases) {
        Choose(c.route);
        EXPECT_EQ(RouteBar.status, c.status) << c.route.size();
    }
    EXPECT_EQ(RouteStatusText(RouteStatus::Connected), QStringLiteral("Connected!"));
    EXPECT_EQ(RouteStatusText(RouteStatus::Broken), QStringLiteral("Broken."));
    EXPECT_EQ(RouteStatusText(RouteStatus::NoRoute), QStringLiteral("No route."));
}

TEST_F(RoutePanelTest, AnActorOffTheWholeUnitsIsConnectedAndTheViewFollowsTheEnd) {
    Guard().X = 80.5f;
    Guard().Y = 112.5f;
    Guard().Z = 64;
    ViewZoom = 2;
    Choose({});
    // The empty route shows the actor itself.
    EXPECT_EQ(MapScrollX, 161);
    // An empty route is centred on the exact position: 80.5 * 2 = 161 and 112.5 * 2 = 225.
    EXPECT_EQ(MapScrollY, 225);
    SideView = true;
    RefreshRoutePanel();
    // From the side the vertical scroll is the height negated: -64 * 2 = -128.
    EXPECT_EQ(MapScrollY, -128);
    SideView = false;

    Choose({West, North, East});
    // West and East cancel, but North is left over until the 259 of the next route undoes it.
    EXPECT_EQ(RouteBar.status, RouteStatus::Broken);
    Choose({West, North, East, 259});
    EXPECT_EQ(RouteBar.status, RouteStatus::Connected) << "the walk from (80, 112) comes back to it";
    EXPECT_EQ(WalkRoute({80, 112}, Guard().Route), (RoutePoint{80, 112}));
    Choose({West, West});
    // A step is 32 units long, so two steps west take 64 from 80, and (80 - 64) * 2 = 32.
    EXPECT_EQ(MapScrollX, (80 - 64) * 2) << "centred on the end, from the rounded start";
    EXPECT_EQ(MapScrollY, 112 * 2);
}

TEST_F(RoutePanelTest, TheCopiedStatementListsTheCodes) {
    std::vector<QString> copied;
    RouteBarHooks.setClipboardText = [&](const QString& text) { copied.push_back(text); };
    Choose({});
    CopyRouteStatement();
    EXPECT_TRUE(copied.empty()) << "an empty route has nothing to copy";
    Choose({West, West, North});
    CopyRouteStatement();
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0], QStringLiteral("Actor(\"Guard\").Move(7, 7, 19)"));
    // Codes are printed as signed numbers, so a wait comes out negative: 0x800000FA is -2147483648
    // + 250.
    EXPECT_EQ(RouteStatement(QStringLiteral("Lamp 009"), {int32_t(0x800000FAu), 515}),
              QStringLiteral("Actor(\"Lamp 009\").Move(-2147483398, 515)"));
}

TEST_F(RoutePanelTest, TheRouteKeysActOnlyWithTheRouteTool) {
    struct Case {
        int32_t key;
        int32_t code;
    };
    // Keys 37 to 40 are the arrows and give the four straight directions. Keys 97 to 105 are the
    // numeric keypad, whose outer digits give all eight by their place: 7 is north-west, 3
    // south-east.
    const std::vector<Case> moves{{37, 7},  {100, 7},  {103, 11}, {38, 19},  {104, 19}, {105, 35},
                                  {39, 67}, {102, 67}, {99, 131}, {40, 259}, {98, 259}, {97, 515}};
    for (const Case& c : moves) {
        // Starts from an empty route each time, so the route afterwards holds just the step of
        // this key.
        Choose({});
        EXPECT_TRUE(RouteKeyDown(c.key)) << c.key;
        EXPECT_EQ(Guard().Route, std::vector<int32_t>{c.code}) << c.key;
    }
    Choose({West, North, East});
    EXPECT_TRUE(RouteKeyDown(34));  // Page Down: Previous
    EXPECT_EQ(RouteCursor, 2);
    EXPECT_TRUE(RouteKeyDown(33));  // Page Up: Next
    EXPECT_EQ(RouteCursor, -1);
    // Home and End move the cursor without showing it.
    EXPECT_TRUE(RouteKeyDown(35));
    EXPECT_EQ(RouteCursor, 2);
    // The text is still that of the cursor before the key; the refresh below catches up, and Home
    // then leaves 3 (End) standing in the same way.
    EXPECT_EQ(RouteBar.nodeText, QStringLiteral("-1 (Start)"));
    RefreshRoutePanel();
    EXPECT_TRUE(RouteKeyDown(36));
    EXPECT_EQ(RouteCursor, -1);
    EXPECT_EQ(RouteBar.nodeText, QStringLiteral("3 (End)"));
    // Insert switches to Replace only while Replace can be chosen.
    RouteNext();
    EXPECT_TRUE(RouteKeyDown(45));
    EXPECT_TRUE(RouteBar.replaceSelected);
    EXPECT_TRUE(RouteKeyDown(45));
    EXPECT_FALSE(RouteBar.replaceSelected);
    // Back at the start, where Replace is not on offer, the same key leaves the mode at Insert.
    RoutePrevious();
    EXPECT_TRUE(RouteKeyDown(45));
    EXPECT_FALSE(RouteBar.replaceSelected);
    RouteNext();
    // Key 46 deletes the step under the cursor, here West at index 0.
    EXPECT_TRUE(RouteKeyDown(46));
    EXPECT_EQ(Guard().Route, (std::vector<int32_t>{North, East}));

    MapTool = 4;
    // With another tool the same keys return false and leave the route as it was.
    for (const int32_t key : {37, 33, 46, 45}) EXPECT_FALSE(RouteKeyDown(key)) << key;
    EXPECT_FALSE(RouteKeyDown(65));
    EXPECT_EQ(Guard().Route, (std::vector<int32_t>{North, East}));
}

TEST_F(RoutePanelTest, TheSideBarIsShownAfterEveryChange) {
    int32_t shown = 0;
    RouteBarHooks.show = [&] { ++shown; };
    SetCharRoute(0);
    RefreshRoutePanel();
    AddRouteMove(2);
    SetRouteMode(false);
    // One showing for each of the four calls; the exact count would also reveal a change that
    // shows the bar twice.
    EXPECT_EQ(shown, 4);
}

}  // namespace
}  // namespace tk
