/*
 * Checks CreateWeather and RefreshSpeaker on a single map, with test ports standing in for the
 * screen, the editor's weather toggle and the sound output. A weather test changes Maps[0], calls
 * CreateWeather and reads the particle lists back from the same map. A speaker test puts a Speaker
 * on that map, calls RefreshSpeaker and compares the stops, starts, moves and placings that the
 * audio port recorded. Maps, Effects and PlayingFlag are globals, so the tests rely on SetUp and
 * TearDown to keep one test's state out of the next.
 */
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/world/editor_views.h"
#include "engine/world/globals.h"
#include "engine/world/loop_port.h"
#include "engine/world/weather.h"
#include "support/recording_speakers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace tk::testing {
namespace {

// The expected particle counts depend on this size: 800 / 32 = 25 and 600 / 32 = 18.75 are the
// factors in their sums.
class Screen800 : public NullLoopPort {
public:
    int32_t DisplayWidth() override { return 800; }
    int32_t DisplayHeight() override { return 600; }
};

class WeatherToggle : public NullEditorViews {
public:
    bool IsWeatherShown(const ViewIdentity&) override { return on; }
    bool on = true;
};

using Placed = test::PlacedChannel;
using test::SpeakerAudio;

// Map 0 with its weather settings and the effects 0 (100 x 40) and 1, on an
// 800 x 600 screen.
class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldGlobals::ResetAll();
        Effects.resize(2);
        // The box starts at minus half the size, so a cloud centred on a screen edge is half
        // visible. The position limits checked in the first test come from these numbers.
        Effects[0].Width = 100, Effects[0].Height = 40, Effects[0].BoxLeft = -50, Effects[0].BoxTop = -20;
        Maps = MapList();
        Maps.Append();
        GameMap& m = Maps[0];
        m.SunColor = int32_t(0xFF336699u);
        // Only the middle slot names an effect; -1 marks an unused slot.
        m.Clouds = 1, m.CloudEffects = {-1, 0, -1};
        m.CloudMinSpeed = 0.5f, m.CloudMaxSpeed = 0.1f;  // the wrong way round
        m.CloudMinOpacity = 200, m.CloudMaxOpacity = 100;
        m.Rain = 0.5f, m.RainEffect = 0;
        m.RainMinSpeed = 2, m.RainMaxSpeed = 1;
        // The ports hold plain addresses of the fixture's members, so they are valid only while
        // the fixture lives.
        EnginePorts ports;
        ports.loop = &screen;
        ports.views = &toggle;
        ports.session = &audio;
        InstallPorts(ports);
    }
    void TearDown() override {
        // The ports go first, so that the engine keeps no pointer to screen, toggle or audio once
        // the fixture is destroyed.
        InstallPorts({});
        PlayingFlag = false;
        Effects.clear();
        WorldGlobals::ResetAll();
    }

    Screen800 screen;
    WeatherToggle toggle;
    SpeakerAudio audio;
};

TEST_F(WeatherTest, CountsFollowTheDensityAndRangesAreSwappedOnTheMap) {
    CreateWeather(0);
    const GameMap& m = Maps[0];
    // round(1 x 25 x 18.75 - 1) = 468; round(0.5 x 25 x 18.75 - 1) = 233 (233.375).
    EXPECT_EQ(m.CloudParticleUpper, 468);
    // The upper value is the last index, not the count: 468 goes with 469 particles, and an empty
    // list has -1.
    EXPECT_EQ(m.CloudParticles.size(), 469u);
    EXPECT_EQ(m.RainParticleUpper, 233);
    EXPECT_EQ(m.RainDrops.size(), 234u);
    // CreateWeather writes the ordered limits back to the map, so 0.5 to 0.1 is afterwards stored
    // as 0.1 to 0.5.
    EXPECT_EQ(m.CloudMinSpeed, 0.1f);
    EXPECT_EQ(m.CloudMaxSpeed, 0.5f);
    EXPECT_EQ(m.CloudMinOpacity, 100);
    EXPECT_EQ(m.RainMinSpeed, 1.0f);
    for (const CloudParticle& c : m.CloudParticles) {
        ASSERT_EQ(c.Effect, 0);
        ASSERT_TRUE(c.Speed >= 0.1f && c.Speed <= 0.5f);
        // The top byte of a cloud's colour is its opacity, within 100 to 200; the lower three
        // bytes are those of the map's SunColor.
        const uint32_t alpha = uint32_t(c.Color) >> 24;
        ASSERT_TRUE(alpha >= 100 && alpha <= 200) << alpha;
        ASSERT_EQ(uint32_t(c.Color) & 0xFFFFFF, 0x336699u);
        // Clouds may start up to half an effect outside the screen: 50 to the left and right, 20
        // above and below.
        ASSERT_TRUE(c.X >= -50 && c.X < 850 && c.Y >= -20 && c.Y < 620);
    }
}

TEST_F(WeatherTest, NoParticlesWithoutDensityEffectsOrTheToggle) {
    struct Case {
        const char* name;
        float clouds, rain;
        std::array<int32_t, 3> cloudEffects;
        int32_t rainEffect;
        bool toggle, playing;
    };
    const Case cases[] = {
        {"a density of 0", 0, 0, {0, 0, 0}, 0, true, false},
        {"no effect a list holds", 1, 1, {-1, 5, -3}, 7, true, false},
        {"the weather toggle off", 1, 1, {0, 0, 0}, 0, false, false},
    };
    // The cases share one map, so a list left filled by an earlier CreateWeather would show up
    // here as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameMap& m = Maps[0];
        m.Clouds = c.clouds, m.Rain = c.rain, m.CloudEffects = c.cloudEffects, m.RainEffect = c.rainEffect;
        toggle.on = c.toggle;
        PlayingFlag = c.playing;
        CreateWeather(0);
        EXPECT_EQ(m.CloudParticleUpper, -1);
        EXPECT_EQ(m.RainParticleUpper, -1);
        EXPECT_TRUE(m.CloudParticles.empty() && m.RainDrops.empty());
    }
    // The effects no list holds were told of once.
    Maps[0].CloudEffects = {9, 9, 9};
    CreateWeather(0);
    // Effects holds indices 0 and 1, so 5, -3 and 7 are named, all in one message. The -1 in the
    // same list is not, since it means no effect.
    EXPECT_EQ(audio.errors,
              std::vector<QString>{QStringLiteral("Map \"\": no such cloud effect 5, cloud effect -3, rain effect 7; "
                                                  "it is not drawn.")});
    // While playing the toggle is not asked.
    PlayingFlag = true;
    // The toggle is still off from the last case, so the clouds made here show that its answer
    // does not count during play.
    Maps[0].Clouds = 0.01f, Maps[0].CloudEffects = {0, 0, 0};
    CreateWeather(0);
    EXPECT_EQ(Maps[0].CloudParticleUpper, 4);  // round(4.6875 - 1)
}

// With sharpness 0 the outer cone is the full circle and the nearest distance is the radius /
// 2000, here 0.2. With sharpness 1 the outer cone shrinks to the sector and the nearest distance
// grows to the whole radius. The direction is the middle of the sector, (1 + 2) / 2 = 1.5. A
// sector whose end lies before its start gets a full turn added to the end: 6 to 0.5 becomes 6 to
// 6.783, which is 0.783 wide with its middle at 6.392, not wrapped back below a full turn.
TEST_F(WeatherTest, ASpeakerPlaysItsSectorAsA3DCone) {
    constexpr float TwoPi = float(2 * std::numbers::pi);
    struct Case {
        const char* name;
        float start, end, sharpness;
        float nearest, inner, outer, direction;
    };
    const Case cases[] = {
        {"not confined", 1, 2, 0, 400.0f / 2000, 1, TwoPi, 1.5f},
        {"wholly confined", 1, 2, 1, 400, 1, 1, 1.5f},
        {"a sector through 0", 6, 0.5f, 1, 400, 0.5f + TwoPi - 6, 0.5f + TwoPi - 6, (6.5f + TwoPi) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Speaker s;
        s.X = 10, s.Y = 20, s.Z = 30, s.On = 1, s.Radius = 400, s.SoundIndex = 3, s.Volume = 0.5f;
        s.StartAngle = c.start, s.EndAngle = c.end, s.Sharpness = c.sharpness;
        // A channel that is already playing: a full refresh must stop it before the sound is
        // started anew.
        s.Channel = 9;
        Maps[0].Speakers = {s};
        audio.stopped.clear(), audio.placed.clear(), audio.started.clear();
        RefreshSpeaker(0, 0, false);
        EXPECT_EQ(audio.stopped, std::vector<uint32_t>{9});
        EXPECT_EQ(audio.started, (std::vector<std::pair<int32_t, float>>{{3, 0.5f}}));
        ASSERT_EQ(audio.placed.size(), 1u);
        const Placed& p = audio.placed[0];
        // The new channel is stored in the map's own speaker. The local s is only the copy it was
        // made from and still holds 9.
        EXPECT_EQ(p.channel, Maps[0].Speakers[0].Channel);
        EXPECT_EQ(p.at, (Vector3{10, 20, 30}));
        EXPECT_FLOAT_EQ(p.nearest, c.nearest);
        EXPECT_FLOAT_EQ(p.farthest, 400);
        EXPECT_FLOAT_EQ(p.inner, c.inner);
        EXPECT_FLOAT_EQ(p.outer, c.outer);
        EXPECT_FLOAT_EQ(p.direction, c.direction);
    }
}

TEST_F(WeatherTest, MovingOrSilencingASpeaker) {
    Speaker s;
    s.X = 1, s.Y = 2, s.Z = 3, s.On = 1, s.SoundIndex = 0;
    Maps[0].Speakers = {s};
    // With true as the last argument a speaker is only moved: nothing is stopped or started, and
    // channel 0 means there is nothing to move.
    RefreshSpeaker(0, 0, true);  // no channel yet: nothing audible
    EXPECT_TRUE(audio.moved.empty() && audio.started.empty() && audio.stopped.empty());
    Maps[0].Speakers[0].Channel = 12;
    RefreshSpeaker(0, 0, true);
    ASSERT_EQ(audio.moved.size(), 1u);
    EXPECT_EQ(audio.moved[0].first, 12u);
    EXPECT_TRUE(audio.stopped.empty());
    Maps[0].Speakers[0].On = 0;
    RefreshSpeaker(0, 0, false);
    EXPECT_EQ(audio.stopped, std::vector<uint32_t>{12});
    // Back to 0, so that a later refresh does not stop or move a channel the speaker no longer
    // owns.
    EXPECT_EQ(Maps[0].Speakers[0].Channel, 0u);
    EXPECT_TRUE(audio.started.empty());
}

TEST_F(WeatherTest, ASpeakerOfNoReachStopsAndStartsNothing) {
    for (const int32_t radius : {0, -5}) {
        SCOPED_TRACE(radius);
        Speaker s;
        s.On = 1, s.Radius = radius, s.SoundIndex = 3, s.Channel = 9;
        Maps[0].Speakers = {s};
        audio.stopped.clear();
        RefreshSpeaker(0, 0, false);
        EXPECT_EQ(audio.stopped, std::vector<uint32_t>{9});
        EXPECT_EQ(Maps[0].Speakers[0].Channel, 0u);
        EXPECT_TRUE(audio.started.empty() && audio.placed.empty());
    }
    // The loop left channel 0 and an empty started list, so the one entry expected comes from this
    // call.
    Maps[0].Speakers[0].Radius = 1;
    RefreshSpeaker(0, 0, false);
    EXPECT_EQ(audio.started.size(), 1u) << "a radius of 1 unit is heard";
}

// An index of -2 means the effect is still to be looked up by its identifier. CreateWeather finds
// it at index 1, stores that index in the map and reports no error.
TEST_F(WeatherTest, PendingEffectReferencesAreFoundByIdentifierAndHugeDensitiesBounded) {
    // As a map read from a file holds them: pending, with the identifiers kept.
    Effects[1].Id.bytes.fill(0x51);
    GameMap& m = Maps[0];
    m.CloudEffects = {-2, -1, -1};
    m.CloudEffectIds = {Effects[1].Id, UniqueIdNone, UniqueIdNone};
    m.RainEffect = -2;
    m.RainEffectId = Effects[1].Id;
    // Either density would give a count far beyond int32_t, so the upper index must be limited
    // before it is converted; it stops at 65535.
    m.Clouds = 1e30f;
    m.Rain = std::numeric_limits<float>::infinity();
    CreateWeather(0);
    EXPECT_EQ(m.CloudEffects[0], 1);
    EXPECT_EQ(m.RainEffect, 1);
    EXPECT_TRUE(audio.errors.empty());
    EXPECT_EQ(m.CloudParticleUpper, 65535);
    EXPECT_EQ(m.RainParticleUpper, 65535);
    for (const CloudParticle& c : m.CloudParticles) ASSERT_EQ(c.Effect, 1);
}

}  // namespace
}  // namespace tk::testing
