/*
 * Drives PrepareMap on one small map and checks what it does to the grids, the actor, the loading
 * texts, the audio thread count and the guard tick. SetUp moves the map into Maps, buckets its
 * light, installs a recording session port and freezes the clock at 7000. A test then sets
 * PlayingFlag, calls PrepareMap and compares the port's records with the state of Maps[0].
 * PlayingFlag, the ports and the clock are shared globals, so TearDown puts them back before the
 * base fixture finishes.
 */
#include "world/collision_fixture.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/formats/map_buckets.h"
#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"
#include "engine/model/script_state.h"
#include "engine/world/lighting.h"
#include "engine/world/map_preparation.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace tk::testing {
namespace {

// Records the loading texts and the audio thread counts; at a text it may
// look at the map or raise.
class PreparingSession : public NullSessionPort {
public:
    // The text is stored before the callback runs, so a callback that throws still leaves its text
    // in the list.
    void ShowLoadingProgress(const QString& text, double) override {
        texts.push_back(text);
        if (onText) onText(text);
    }
    void SetAudioUpdateThreads(int32_t count) override { threads.push_back(count); }
    std::vector<QString> texts;
    std::vector<int32_t> threads;
    std::function<void(const QString&)> onText;
};

const QString Terraforming = QStringLiteral("Generating terraformation, please wait...");
const QString Lighting = QStringLiteral("Generating lighting, please wait...");

// Map 0: 4 x 4 cells and 3 layers with a wall on cell (2, 1), a light west
// of it and an actor; not prepared.
class MapPreparationTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Put(FloorsAndWalls, 2, 1, 0, 2, GroundTile);
        // The sun is dim, so a point the light reaches gets a colour different from the plain sun
        // colour.
        map.SunColor = int32_t(0xFF101010u);
        Light& l = map.Lights.emplace_back();
        l.X = 40, l.Y = 48, l.Z = 16, l.Radius = 100, l.On = 1, l.EndAngle = 6.3f, l.Sharpness = 1;
        l.Red = l.Green = l.Blue = 100;
        l.LightingCache = {0, 10001};
        Actor& a = map.Actors.emplace_back();
        // The actor gets a shape but is not registered, so BodyBox.x2 stays 0. The tests read a
        // nonzero x2 as the sign that PrepareMap registered it.
        a.X = 20, a.Y = 100;
        a.BodyShape = {-8, -8, 8, 8, 0, 40, {}, 0, 0};
        Maps = MapList();
        Maps.Append(std::move(map));
        // The buckets have to exist before the light can be put into them, and both calls look the
        // map up by index, so they follow the Append.
        PrepareMapBuckets(0);
        BucketLight(0, 0, false);
        EnginePorts ports;
        ports.session = &session;
        InstallPorts(ports);
        SetTickCountOverride(7000);
    }
    void TearDown() override {
        // The installed ports point at the session member, which dies with the fixture, so they
        // are taken out first.
        InstallPorts({});
        PlayingFlag = false;
        SetTickCountOverride(std::nullopt);
        CollisionTest::TearDown();
    }

    PreparingSession session;
};

TEST_F(MapPreparationTest, StepsRunInOrderWithTheirTexts) {
    PlayingFlag = true;
    GuardStartTick = 0;
    std::vector<std::vector<bool>> seen;  // per text: terraformed, painted, registered, lit
    // The callback runs inside PrepareMap, so each row is the state at the moment a text appears:
    // nothing done at the first, all but the light grid done at the second.
    session.onText = [&](const QString&) {
        const GameMap& m = Maps[0];
        seen.push_back({!m.HeightGrid.empty(), !m.CollisionGrid.empty(), m.Actors[0].BodyBox.x2 != 0,
                        !m.LightGrid.empty()});
    };
    PrepareMap(0, true);
    EXPECT_EQ(session.texts, (std::vector<QString>{Terraforming, Lighting}));
    EXPECT_EQ(seen, (std::vector<std::vector<bool>>{{false, false, false, false}, {true, true, true, false}}));
    // The count goes to 1 for the work and back to 0 afterwards.
    EXPECT_EQ(session.threads, (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(Maps[0].Prepared);
    EXPECT_EQ(GuardStartTick, 7000);
    // The wall was painted before the light was cast: east of it the sun.
    const GameMap& m = Maps[0];
    EXPECT_EQ(m.LightGrid[LightPointIndex(m, 3, 1, 0)], m.SunColor);
    EXPECT_NE(m.LightGrid[LightPointIndex(m, 1, 1, 0)], m.SunColor);

    // Once prepared, never again.
    session.texts.clear();
    PrepareMap(0, true);
    EXPECT_TRUE(session.texts.empty());
}

// The terraforming text and the audio thread need both play and messages, the lighting text needs
// messages alone, and registering the actor needs play alone.
TEST_F(MapPreparationTest, TextsAndAudioThreadDependOnMessagesAndPlay) {
    struct Case {
        const char* name;
        bool playing, messages;
        std::vector<QString> texts;
        std::vector<int32_t> threads;
        bool registered;
    };
    const Case cases[] = {
        {"playing with messages", true, true, {Terraforming, Lighting}, {1, 0}, true},
        {"playing without messages", true, false, {}, {}, true},
        {"editing with messages", false, true, {Lighting}, {}, false},
        {"editing without messages", false, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayingFlag = c.playing;
        // The cases share one map. Without clearing the flag, PrepareMap would skip every case
        // after the first, and an old BodyBox would pass for a new registration.
        Maps[0].Prepared = false;
        Maps[0].Actors[0].BodyBox = {};
        session.texts.clear(), session.threads.clear();
        PrepareMap(0, c.messages);
        EXPECT_EQ(session.texts, c.texts);
        EXPECT_EQ(session.threads, c.threads);
        EXPECT_EQ(Maps[0].Actors[0].BodyBox.x2 != 0, c.registered);
        EXPECT_TRUE(Maps[0].Prepared);
    }
}

TEST_F(MapPreparationTest, AFailingStepGivesTheAudioThreadBackAndSetsTheGuardTick) {
    PlayingFlag = true;
    GuardStartTick = 0;
    // Raises from within the port once terraforming is done, which is the middle of the
    // preparation.
    session.onText = [](const QString& text) {
        if (text == Lighting) throw std::runtime_error("no memory");
    };
    EXPECT_THROW(PrepareMap(0, true), std::runtime_error);
    EXPECT_EQ(session.threads, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(GuardStartTick, 7000);
    // The map stays unprepared, so a later call is not skipped.
    EXPECT_FALSE(Maps[0].Prepared);
}

TEST_F(MapPreparationTest, InterfacesPreparedMapsAndTheGlobalMapAreLeftAlone) {
    PlayingFlag = true;
    Maps[0].IsInterface = true;
    PrepareMap(0, true);
    // Neither -1 nor 5 is the index of a map here, since Maps holds map 0 alone. Both calls must
    // return without a text or a change of the audio thread.
    PrepareMap(-1, true);
    PrepareMap(5, true);
    EXPECT_TRUE(session.texts.empty());
    EXPECT_TRUE(session.threads.empty());
    EXPECT_FALSE(Maps[0].Prepared);
    EXPECT_TRUE(Maps[0].LightGrid.empty());
}

}  // namespace
}  // namespace tk::testing
