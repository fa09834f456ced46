/*
 * Runs the door, light, speaker, cloud and pick-up systems frame by frame on an empty map and
 * checks the values at the frame where they should change. A test adds one object to Maps[0],
 * calls a system for a number of 16 ms frames and reads the object back. Effects outside the map
 * are seen through recorders: the session port for volumes and two door callbacks for opened doors
 * and carried actors. The last test needs no map and checks effect durations from the global
 * Effects list.
 */
#include "world/collision_fixture.h"

#include "engine/base/settings.h"
#include "engine/formats/map_buckets.h"
#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"
#include "engine/world/lighting.h"
#include "engine/world/loop_port.h"
#include "engine/world/map_systems.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/weather.h"

#include <utility>
#include <vector>

namespace tk::testing {
namespace {

class Screen800 : public NullLoopPort {
public:
    int32_t DisplayWidth() override { return 800; }
    int32_t DisplayHeight() override { return 600; }
};

// Keeps the calls in order, so a test sees how often a volume was sent as well as its value.
class VolumeSession : public NullSessionPort {
public:
    void SetChannelVolume(uint32_t channel, float volume) override { volumes.emplace_back(channel, volume); }
    std::vector<std::pair<uint32_t, float>> volumes;
};

// Map 0 (8 x 8 cells, 2 layers, nothing in it) while playing, 16 ms frames,
// an 800 x 600 screen.
class MapSystemsTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        map = MakeMap(7, 7, 1);
        Maps = MapList();
        Maps.Append(std::move(map));
        RefreshTileCollision(0, -1, -1, -1, -1);
        PlayingFlag = true;
        FrameElapsed = 16;
        EnginePorts ports;
        ports.loop = &screen;
        ports.session = &session;
        InstallPorts(ports);
        // The callbacks just record. The first keeps the door and its opener and leaves out its
        // first argument.
        InstallDoorArrival({[this](int32_t, int32_t door, int32_t opener) { opened.emplace_back(door, opener); },
                            [this](int32_t actor, int32_t from, int32_t to) { moved.push_back({actor, from, to}); }});
    }
    void TearDown() override {
        InstallPorts({});
        PlayingFlag = false;
        FrameElapsed = 0;
        CollisionTest::TearDown();
    }

    // Returns a reference into Maps[0].Doors, which holds until that list is cleared or grows. The
    // box is computed for the starting amount, so door and box agree before the first frame.
    static Door& AddDoor(float openAmount, float target) {
        Door& d = Maps[0].Doors.emplace_back();
        d.X = 64, d.Y = 96, d.DoorSetIndex = 0, d.OpenStyle = 1;
        d.OpenAmount = openAmount, d.OpenTarget = target;
        d.Box = GetDoorBox(d, openAmount);
        return d;
    }
    // Each call is one frame of FrameElapsed, so n calls are n times 16 ms on map 0.
    static void Frames(int n, void (*system)(int32_t)) {
        for (int i = 0; i < n; ++i) system(0);
    }

    Screen800 screen;
    VolumeSession session;
    std::vector<std::pair<int32_t, int32_t>> opened;
    std::vector<std::array<int32_t, 3>> moved;
};

TEST_F(MapSystemsTest, DoorOpensExactlyRunsOpenedOnceAndClosesByItself) {
    Door& d = AddDoor(0, 1);
    d.AutoCloseTime = 3000;
    d.OpenedBy = -1;
    // 62 frames are 992 ms and leave the door just short of open. The 63rd makes 1008 ms and must
    // stop at exactly 1, not run past it.
    Frames(62, RunDoorSystem);
    EXPECT_LT(d.OpenAmount, 1.0f);
    EXPECT_TRUE(opened.empty());
    Frames(1, RunDoorSystem);
    EXPECT_EQ(d.OpenAmount, 1.0f);
    EXPECT_EQ(d.Box, GetDoorBox(d, 1));
    EXPECT_EQ(opened, (std::vector<std::pair<int32_t, int32_t>>{{0, -1}}));
    // 187 frames are 2992 ms, 188 are 3008.
    Frames(187, RunDoorSystem);
    EXPECT_EQ(d.OpenTarget, 1.0f);
    Frames(1, RunDoorSystem);
    EXPECT_EQ(d.OpenTarget, 0.0f);
    // More frames than the opening took, so the door has to stop at 0 and stay there. Closing must
    // not report it as opened a second time.
    Frames(70, RunDoorSystem);
    EXPECT_EQ(d.OpenAmount, 0.0f);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(moved.empty());  // no opener: nobody is carried
}

TEST_F(MapSystemsTest, ABlockedDoorGivesUpTheWayItWent) {
    struct Case {
        const char* name;
        float amount, target, expected;
    };
    const Case cases[] = {
        {"closing from -0.4 opens fully that way", -0.4f, 0, -1},
        {"closing from 0.4 opens fully that way", 0.4f, 0, 1},
        {"opening turns back to closed", 0.3f, 1, 0},
    };
    // The box covers the whole area around the door, so a step in either direction is blocked.
    Maps[0].BlockingBoxes = {{0, 0, 256, 256, 0, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the door of the last case, so that one door is run and the reference below is a
        // fresh one.
        Maps[0].Doors.clear();
        Door& d = AddDoor(c.amount, c.target);
        RunDoorSystem(0);
        // The blocked step is not taken. Just the target changes: a closing door goes back to the
        // side it came from, -0.4 to -1 and 0.4 to 1, and an opening one returns to 0.
        EXPECT_EQ(d.OpenAmount, c.amount);
        EXPECT_EQ(d.OpenTarget, c.expected);
    }
}

TEST_F(MapSystemsTest, ATeleportDoorCarriesItsOpener) {
    Actor& a = Maps[0].Actors.emplace_back();
    a.X = 10, a.Y = 10;
    // From 0.99 a single frame completes the opening, and arriving at 1 is what carries the
    // opener.
    Door& d = AddDoor(0.99f, 1);
    d.OpenedBy = 0;
    d.Destination.Kind = 0;
    d.DestinationX = 100, d.DestinationY = 120, d.DestinationZ = 32;
    RunDoorSystem(0);
    const Actor& carried = Maps[0].Actors[0];
    EXPECT_EQ((std::array<float, 3>{carried.X, carried.Y, carried.Z}), (std::array<float, 3>{100, 120, 32}));
    // Actor 0, from 0 to 0: the move is reported even when both ends are the same.
    EXPECT_EQ(moved, (std::vector<std::array<int32_t, 3>>{{0, 0, 0}}));
}

TEST_F(MapSystemsTest, ALightFollowsItsCurveAndRelightsInStepsAboveFiveOf255) {
    // A black sun leaves the light as the sole source of red in the grid.
    Maps[0].SunColor = int32_t(0xFF000000u);
    Light& l = Maps[0].Lights.emplace_back();
    l.X = 100, l.Y = 100, l.Z = 16, l.Radius = 100, l.On = 1, l.EndAngle = 6.3f, l.Sharpness = 1;
    l.Red = 255;
    l.TimeSpan = 128 * 16;  // one step a frame
    // The curve rises by 3 a step and is capped at 255 from step 85 on.
    for (size_t k = 0; k < 128; ++k) l.Amplitudes[k] = uint8_t(std::min<size_t>(3 * k, 255));
    // Step 0 gets its own value, so that the wrap after step 127 can be told from the top of the
    // curve and from a zero.
    l.Amplitudes[0] = 9;
    l.Amplitude = l.AppliedAmplitude = 0;
    PrepareMapBuckets(0);
    BucketLight(0, 0, false);
    // The grid must be built once beforehand, because the light system's relighting is read from
    // it below.
    BuildLighting(0, -1, false);
    const GameMap& m = Maps[0];
    const size_t point = LightPointIndex(m, 3, 3, 0);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        RunLightSystem(0);
        EXPECT_FLOAT_EQ(l.Amplitude, float(3 * n) / 255);
        // The map is relit when the amplitude is more than 5 away from the applied one. Frame 1
        // differs by 3 and is skipped, frame 2 by 6 and is applied, frame 3 again by 3, so the
        // applied value lags on odd frames.
        EXPECT_FLOAT_EQ(l.AppliedAmplitude, float(3 * (n - n % 2)) / 255);
        EXPECT_EQ(m.LightGrid[point] & 0xFF0000, (n < 2 ? 0 : (3 * (n - n % 2)) << 16));
    }
    Frames(122, RunLightSystem);  // step 128 is step 0
    EXPECT_FLOAT_EQ(l.Amplitude, 9.0f / 255);
    // Switched off, its clock stands still.
    l.On = 0;
    const int32_t time = l.Time;
    RunLightSystem(0);
    EXPECT_EQ(l.Time, time);
}

TEST_F(MapSystemsTest, ASpeakerSetsItsChannelOnlyForChangesAbove1Of256) {
    Speaker& s = Maps[0].Speakers.emplace_back();
    s.On = 1, s.Radius = 100, s.Channel = 7, s.Volume = 1;
    s.TimeSpan = 128 * 16;
    s.Amplitudes.fill(255);
    // With the volume starting at 1, frame 1 changes nothing. Frame 2 drops to 254/255, a change
    // of 1/255, which is just above 1/256, and frame 3 goes back to 1. Three frames therefore give
    // two calls.
    s.Amplitudes[2] = 254;
    Frames(3, RunSpeakerSystem);
    ASSERT_EQ(session.volumes.size(), 2u);
    EXPECT_EQ(session.volumes[0], (std::pair<uint32_t, float>{7, 254.0f / 255}));
    EXPECT_EQ(session.volumes[1], (std::pair<uint32_t, float>{7, 1.0f}));
    EXPECT_EQ(s.Volume, 1.0f);
}

TEST_F(MapSystemsTest, CloudsWrapAtTheScreenEdges) {
    Effects.resize(1);
    // The box reaches 50 to either side, so a cloud is out of sight beyond 850 or below -50. It
    // then jumps by 900, the screen width plus its own width.
    Effects[0].BoxLeft = -50, Effects[0].BoxRight = 50, Effects[0].BoxTop = -20, Effects[0].BoxBottom = 20;
    struct Case {
        const char* name;
        float x, speed, expected;
    };
    const Case cases[] = {
        {"still on the screen", 840, 0.1f, 841.6f},
        {"past the right edge comes in at the left", 849, 0.1f, 850.6f - 900},
        {"past the left edge comes in at the right", -48.5f, -0.1f, -50.1f + 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudParticle cloud;
        cloud.X = c.x, cloud.Y = 300, cloud.Speed = c.speed, cloud.Effect = 0;
        Maps[0].CloudParticles = {cloud};
        // One frame moves the cloud by speed times 16, here 1.6: 849 becomes 850.6, passes 850 and
        // comes in at -49.4.
        RunCloudSystem(0);
        EXPECT_NEAR(Maps[0].CloudParticles[0].X, c.expected, 1e-3);
        EXPECT_EQ(Maps[0].CloudParticles[0].Clock, 16);
    }
}

TEST_F(MapSystemsTest, ATakenPickUpReturnsWhenItsCountdownEnds) {
    Effects.resize(1);
    EffectFrame& f = Effects[0].Graphics.emplace_back();
    f.FrameCount = 2, f.FrameDuration = 50;
    PickUp& p = Maps[0].PickUps.emplace_back();
    // A nonzero EffectTime marks the pick-up as taken with its effect running.
    p.EffectIndex = 0, p.ReturnTime = 5000, p.ReturnTimer = 5000, p.EffectTime = 1;
    Frames(312, RunPickUpSystem);  // 4992 ms
    // The effect time stops at 99, the end of two steps of 50, and waits there. Frame 313 makes
    // 5008 ms, which ends the countdown and sets it to 0.
    EXPECT_EQ(p.EffectTime, 99);
    Frames(1, RunPickUpSystem);
    EXPECT_EQ(p.EffectTime, 0);
}

TEST(EffectDurationTest, FromStepsCellsOrBursts) {
    Effects.assign(3, {});
    Effects[0].Graphics.resize(1);
    Effects[0].Graphics[0].FrameCount = 2, Effects[0].Graphics[0].FrameDuration = 50;
    Effects[1].Graphics.resize(1);
    EffectFrame& bursts = Effects[1].Graphics[0];
    bursts.FrameCount = 2, bursts.FrameDuration = 50, bursts.Mode = 2;
    bursts.ParticleLimitMin = 1, bursts.ParticleLimitMax = 3;
    bursts.ParticleLifetime = {200, 400}, bursts.EmissionInterval = {500, 1000};
    Effects[2].Timeline.resize(4);
    Effects[2].SequenceFrameDuration = 0;
    // Two steps of 50 give 100, less one: the last millisecond that still belongs to the effect.
    EXPECT_EQ(GetEffectDuration(0), 99);
    // The longest case counts: three particles have two intervals of up to 1000 between them, and
    // the last lives up to 400, which makes 2400.
    EXPECT_EQ(GetEffectDuration(1), 2400);
    // A sequence frame duration of 0 still gives the timeline a length.
    EXPECT_EQ(GetEffectDuration(2), 300);
    EXPECT_EQ(GetEffectDuration(-1), 0);
    // There is no fixture here to clean up, so the global list is emptied by hand.
    Effects.clear();
}

}  // namespace
}  // namespace tk::testing
