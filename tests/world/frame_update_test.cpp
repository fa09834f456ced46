// The frame update's order: which slots run, under which phase, for which
// maps, when playing, paused, loading, not playing or inside a menu; the
// message log's ageing; the viewers and the processing radius.

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/message_log.h"
#include "engine/model/script_state.h"
#include "engine/world/frame_update.h"
#include "world/loop_fixture.h"
#include "world/shown_map.h"

#include <utility>

namespace tk::testing {
namespace {

using SlotRun = std::pair<std::string, int32_t>;  // phase, map

// Puts a recorder into each system slot, so that a test can compare the exact order of slots and
// maps that one UpdateFrame runs.
class FrameUpdateTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Some tests call SetUp again for each case, and the runs of the case before must not
        // remain.
        runs.clear();
        map = Maps.Append();
        hud = AppendInterfaceShowing(map);
        // No interface shows this map, so it tells work done for shown maps from work done for
        // others.
        unseen = Maps.Append();
        for (int s = 0; s < static_cast<int>(SystemSlot::Count); ++s) {
            const auto slot = static_cast<SystemSlot>(s);
            InstallSystem(slot, [this, slot, s](int32_t m) {
                const QString& phase = SystemPhase(slot);
                // A slot without a phase name is recorded by its number in brackets, which is
                // where "(15)" and "(16)" come from.
                runs.push_back({(phase.isEmpty() ? QStringLiteral("(%1)").arg(s) : phase).toStdString(), m});
            });
        }
    }

    int32_t map = -1, hud = -1, unseen = -1;
    std::vector<SlotRun> runs;
};

// The order is part of what is tested: the lists are compared element by element.
std::vector<SlotRun> MapSystems(int32_t m) {
    std::vector<SlotRun> runs;
    for (const char* phase : {"Cloud System", "Rain System", "Spawn System", "Field System", "Navigation System",
                              "Light System", "Speaker System", "Door System", "Bullet System", "Pick-Up System",
                              "Character System", "(15)"})
        runs.push_back({phase, m});
    return runs;
}

std::vector<SlotRun> InterfaceSystems(int32_t m) {
    return {{"Spawn System", m}, {"Field System", m}, {"Navigation System", m}};
}

std::vector<SlotRun> Joined(std::initializer_list<std::vector<SlotRun>> parts) {
    std::vector<SlotRun> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// These slots run once a frame and not per map, so they are called with -1.
const std::vector<SlotRun> Globals = {
    {"Input System", -1}, {"Message Box System", -1}, {"Main Character's ActionRects", -1}, {"HI System", -1}};

TEST_F(FrameUpdateTest, PlayingRunsEverySlotInOrderForTheShownMaps) {
    // The request is what brings in slot 16, after the map's own systems and before the
    // interface's.
    Maps[map].ResetRequest = 1;
    UpdateFrame();
    auto expected = Joined({Globals, MapSystems(map), {{"(16)", map}}, InterfaceSystems(hud), {{"(15)", hud}}});
    EXPECT_EQ(runs, expected);
    // The removal and reset slots write no phase of their own.
    EXPECT_EQ(LoopPhase, QStringLiteral("Navigation System"));
}

TEST_F(FrameUpdateTest, PausedLoadingMenuAndEditorEachRunTheirShare) {
    const struct {
        const char* name;
        std::function<void(int32_t hud)> set;
        // The indexes come in as parameters because the table is built before SetUp runs again and
        // assigns them anew.
        std::function<std::vector<SlotRun>(int32_t map, int32_t hud, int32_t unseen)> expected;
    } cases[] = {
        {"paused", [](int32_t) { GamePaused = true; },
         [](int32_t, int32_t h, int32_t) {
             // A pause drops the fourth global slot and the systems of the shown map, while the
             // interface keeps running.
             return Joined({{Globals[0], Globals[1], Globals[2]}, InterfaceSystems(h), {{"(15)", h}}});
         }},
        {"menu", [](int32_t) { MenuState = 3; },
         [](int32_t, int32_t, int32_t) { return std::vector<SlotRun>{Globals[0], Globals[1], Globals[2]}; }},
        {"loading",
         [](int32_t h) {
             IsLoadingFrame = true;
             GameSettings.LoadingInterface.Kind = h;
         },
         [](int32_t, int32_t h, int32_t) { return InterfaceSystems(h); }},
        {"not playing", [](int32_t) { PlayingFlag = false; },
         [](int32_t m, int32_t, int32_t u) {
             // Outside play only cloud and rain run, for each map that is not an interface,
             // whether shown or not.
             return std::vector<SlotRun>{{"Cloud System", m}, {"Rain System", m}, {"Cloud System", u}, {"Rain System", u}};
         }},
    };
    for (const auto& c : cases) {
        // Each case changes global state, such as GamePaused, that would otherwise carry over into
        // the next.
        SetUp();
        c.set(hud);
        UpdateFrame();
        EXPECT_EQ(runs, c.expected(map, hud, unseen)) << c.name;
    }
}

TEST_F(FrameUpdateTest, PlayTimeAndTheMapClocksCountEveryFrameIncludingLoadingOnes) {
    FrameElapsed = 40;
    UpdateFrame();
    IsLoadingFrame = true;
    GameSettings.LoadingInterface.Kind = hud;
    UpdateFrame();
    EXPECT_EQ(PlayTime, 80);
    // The loading frame updates only the loading interface, so this map counts one frame of 40 ms
    // and the interface two.
    EXPECT_EQ(Maps[map].MapTime, 40);
    EXPECT_EQ(Maps[hud].MapTime, 80);
    EXPECT_EQ(Maps[unseen].MapTime, 0);
}

TEST_F(FrameUpdateTest, AMapAppendedByAScriptIsUpdatedInTheSameFrame) {
    int32_t added = -1;
    // This replaces the recorder of the Field slot, so the new map is looked for under the Spawn
    // System instead.
    InstallSystem(SystemSlot::Field, [&](int32_t m) {
        // Only the first call for the interface appends a map; without the guard, further calls
        // could append more.
        if (m != hud || added >= 0) return;
        added = Maps.Append();
        Maps[added].IsInterface = true;
        Maps[added].Shown = 1;
    });
    UpdateFrame();
    ASSERT_GE(added, 0);
    EXPECT_EQ(Maps[added].MapTime, FrameElapsed);
    // The map was appended while the update was already going through the maps, so a map count
    // taken at the start of the frame would have missed it.
    EXPECT_NE(std::find(runs.begin(), runs.end(), SlotRun{"Spawn System", added}), runs.end());
}

TEST_F(FrameUpdateTest, MessagesAgeAndGoPast15000Milliseconds) {
    // After 1000 ms the ages are 15000, 1000 and 15999. A message goes only when it is past 15000,
    // so the first one stays.
    MessageLog = {{"old", 14000}, {"new", 0}, {"edge", 14999}};
    FrameElapsed = 1000;
    UpdateFrame();
    ASSERT_EQ(MessageLog.size(), 2u);
    EXPECT_EQ(MessageLog[0].Text, QStringLiteral("old"));
    EXPECT_EQ(MessageLog[0].Age, 15000);
    EXPECT_EQ(MessageLog[1].Age, 1000);
    FrameElapsed = 20000;
    UpdateFrame();
    EXPECT_TRUE(MessageLog.empty());
}

TEST_F(FrameUpdateTest, ViewersAreThePointsTheShownViewsLookAtWithinTheRadius) {
    // The upper bounds are the last tile indexes: 10 by 20 tiles of 32 units put the middle at
    // (160, 320).
    Maps[map].UpperX = 9;
    Maps[map].UpperY = 19;
    Actor guard;
    guard.X = 100;
    guard.Y = 200;
    guard.Z = 7;
    Maps[map].Actors.push_back(guard);
    InterfaceField follow = Maps[hud].Fields[0];
    // The copied view shows the same map but follows the guard, so the map gets a second viewer,
    // at the guard's place.
    follow.FocusActor = 0;
    Maps[hud].Fields.push_back(follow);
    RebuildViewers();
    // There is one list per map, indexed like Maps, and it is empty for a map that no view shows.
    ASSERT_EQ(Viewers.size(), 3u);
    ASSERT_EQ(Viewers[static_cast<size_t>(map)].size(), 2u);
    const Viewer& middle = Viewers[static_cast<size_t>(map)][0];
    EXPECT_EQ((std::array{middle.X, middle.Y}), (std::array{160.0f, 320.0f}));
    const Viewer& actor = Viewers[static_cast<size_t>(map)][1];
    EXPECT_EQ((std::array{actor.X, actor.Y, actor.Z}), (std::array{100.0f, 200.0f, 7.0f}));
    EXPECT_EQ(actor.Interface, hud);
    EXPECT_EQ(actor.Field, 1);
    EXPECT_TRUE(Viewers[static_cast<size_t>(unseen)].empty());

    EXPECT_TRUE(IsNearViewer(unseen, 0, 0, 0, 0));  // ProcessingRadius 0: everything is near
    GameSettings.ProcessingRadius = 50;
    // The height of 999 makes no difference, as the distance is measured on the ground alone.
    EXPECT_TRUE(IsNearViewer(map, 130, 240, 999, 0));   // 30² + 40² = 50²
    EXPECT_FALSE(IsNearViewer(map, 131, 240, 0, 0));
    // The last argument widens the radius: 31² + 40² = 2561 is over 50² = 2500 but within 51² =
    // 2601.
    EXPECT_TRUE(IsNearViewer(map, 131, 240, 0, 1));
    // With a radius set, a map without viewers has nothing near, however wide the margin.
    EXPECT_FALSE(IsNearViewer(unseen, 0, 0, 0, 1000));
}

TEST_F(FrameUpdateTest, APanBackToTheTargetEndsWhenItsTimeIsUp) {
    Maps[map].UpperX = 9;
    Maps[map].UpperY = 19;
    InterfaceField& view = Maps[hud].Fields[0];
    view.Panning = 1;
    view.PanFromX = 0;
    view.PanFromY = 0;
    // With these values the pan ends at the point the view looks at anyway, here the middle of the
    // map at x = 160.
    view.PanToX = view.PanToY = -2147483647;
    view.PanDuration = 100;
    view.PanTime = 25;
    RebuildViewers();
    // A quarter of the time has passed, so the view is a quarter of the way from 0 to 160.
    EXPECT_EQ(Viewers[static_cast<size_t>(map)][0].X, 40.0f);
    EXPECT_EQ(Maps[hud].Fields[0].Panning, 1);
    // Reaching the duration is enough to end the pan: RebuildViewers itself clears Panning and
    // gives the target's place in the same call.
    Maps[hud].Fields[0].PanTime = 100;
    RebuildViewers();
    EXPECT_EQ(Viewers[static_cast<size_t>(map)][0].X, 160.0f);
    EXPECT_EQ(Maps[hud].Fields[0].Panning, 0);
}

}  // namespace
}  // namespace tk::testing
