/*
 * Runs the code that frames and refreshes the shown maps against fake ports, then checks the
 * world's globals and the calls the fakes recorded. The fixture resets the globals and installs
 * the fakes, and each test fills Maps with maps and with interfaces whose fields look at them. The
 * tests then call SetViewFieldCamera, ClampViewToMap or RefreshActiveMaps and read the results
 * from ViewOrigin, from Maps and from the recorded lists. Maps and the ports are global, so every
 * test depends on SetUp and TearDown running around it.
 */
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/active_maps.h"
#include "engine/world/editor_views.h"
#include "engine/world/globals.h"
#include "engine/world/loop_port.h"
#include "engine/world/view_clamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

// This size stands in wherever a test passes -1 as width and height. Its halves, 400 and 300, are
// the distances between target and origin in the expected values.
class Screen800 : public NullLoopPort {
public:
    int32_t DisplayWidth() override { return 800; }
    int32_t DisplayHeight() override { return 600; }
};

// The views' questions, each with the view it was asked for.
class ViewHost : public NullEditorViews {
public:
    void SetSideView(const ViewIdentity& view, int32_t mode) override {
        modes.push_back(mode);
        asked.push_back({"SetSideView", view});
    }
    void UpdateViewSize(const ViewIdentity& view) override { asked.push_back({"UpdateViewSize", view}); }
    // Answering true lets the refresh make the weather, which the particle counts in the tests
    // depend on.
    bool IsWeatherShown(const ViewIdentity& view) override {
        asked.push_back({"IsWeatherShown", view});
        return true;
    }
    bool UpdateEditorCamera(const ViewIdentity& view) override {
        asked.push_back({"UpdateEditorCamera", view});
        return false;
    }
    // Equality covers the name and the whole view, so comparing two lists checks which questions
    // came, for which view and in which order.
    struct Question {
        std::string name;
        ViewIdentity view;
        bool operator==(const Question&) const = default;
    };
    std::vector<int32_t> modes;
    std::vector<Question> asked;
};

class MapAudio : public NullSessionPort {
public:
    bool SoundEnabled() override { return sound; }
    void PlayMapMusic(const std::vector<int32_t>& sounds) override { played.push_back(sounds); }
    void StopMapMusic() override { ++stops; }
    // Each start returns the same number. A stopped 77 therefore shows that a channel was stopped,
    // and the speaker's own Channel shows whose it was.
    uint32_t StartLoopingChannel(int32_t, float) override { return 77; }
    void StopChannel(uint32_t channel) override { stopped.push_back(channel); }
    void SetListener(const Vector3& at, const Vector3& front, const Vector3&) override {
        listener = at, facing = front;
    }
    bool sound = true;
    std::vector<std::vector<int32_t>> played;
    int stops = 0;
    std::vector<uint32_t> stopped;
    Vector3 listener, facing;
};

class WorldViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        WorldGlobals::ResetAll();
        Maps = MapList();
        EnginePorts ports;
        // The ports hold plain pointers to members of the fixture, so they must be taken out again
        // before the fixture is destroyed; TearDown does that first.
        ports.loop = &screen;
        ports.views = &host;
        ports.session = &audio;
        InstallPorts(ports);
        PlayingFlag = true;
    }
    void TearDown() override {
        InstallPorts({});
        PlayingFlag = false;
        // These globals outlive the fixture. A lock, a playing track or an effect left behind
        // would change what the next test in the same process sees.
        MusicLocked = 0;
        PlayingMusic.clear();
        Effects.clear();
        WorldGlobals::ResetAll();
    }
    static int32_t AddMap(int32_t music, int32_t viewMode) {
        GameMap m;
        m.UpperX = m.UpperY = 3, m.UpperZ = 0;
        // Upper values of 3, 3 and 0 are last indices, so the map has 4 by 4 by 1 cells and each
        // grid needs 16 entries.
        for (TileLayer& layer : m.TileLayers) layer.SlotGrid.assign(16, 0), layer.TileGrid.assign(16, 0);
        m.ChangeMusic = 1, m.Music = music, m.ViewMode = viewMode;
        // All three cloud effects use index 0, the one entry that Effects.resize(1) provides in
        // the tests that look at weather. This density gives five particles on a map of this size.
        m.Clouds = 0.01f, m.CloudEffects = {0, 0, 0};
        Speaker& s = m.Speakers.emplace_back();
        s.On = 1, s.Radius = 100, s.SoundIndex = 2;
        return Maps.Append(std::move(m));
    }
    // The reference points into the interface's Fields, so the next AddView on the same interface
    // can invalidate it. Use it at once or add no more fields.
    static InterfaceField& AddView(int32_t hud, int32_t map) {
        InterfaceField& f = Maps[hud].Fields.emplace_back();
        f.Kind = uint8_t(FieldKind::CameraView);
        f.FocusMap = map;
        return f;
    }

    Screen800 screen;
    ViewHost host;
    MapAudio audio;
};

TEST_F(WorldViewTest, TheCameraOfAViewMode) {
    struct Case {
        int32_t mode;
        int32_t cameraMode;
        float tilt;
        uint8_t sideView;
    };
    // Mode 1 looks down from just short of a right angle and mode 2 from the side with no tilt.
    // Mode 3 is no mode of its own and gets the camera of mode 0.
    const Case cases[] = {
        {0, 0, float(std::numbers::pi / 4), 0},
        {1, 2, float(std::numbers::pi / 2 - 0.0001), 0},
        {2, 2, 0, 1},
        {3, 0, float(std::numbers::pi / 4), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        InterfaceField f;
        // The field starts with the opposite of the expected value, so the check passes only if
        // the call really writes SideView. Distance gets an odd value to show that it is left
        // alone.
        f.SideView = 1 - c.sideView;
        f.Distance = 321;
        SetViewFieldCamera({}, f, c.mode);
        EXPECT_EQ(f.CameraMode, c.cameraMode);
        EXPECT_FLOAT_EQ(f.Tilt, c.tilt);
        EXPECT_EQ(f.SideView, c.sideView);
        EXPECT_EQ(f.Distance, 321);
    }
    // The last entry is 0 although mode 3 was passed, so the fallback is made before the host is
    // told.
    EXPECT_EQ(host.modes, (std::vector<int32_t>{0, 1, 2, 0}));
}

TEST_F(WorldViewTest, TheViewIsHeldInsideTheMap) {
    struct Case {
        const char* name;
        int32_t upperX, upperY, upperZ;
        int32_t width, height;
        float tx, ty, tz;
        Vector3 origin;
    };
    // With cells of 32, following gives x 1000 - 400 = 600 and y 1000 - 300 = 700, and the far y
    // limit is 3200 - 600 - 1 = 2599. For the narrow map, -0.5 lies midway between 0 and 32 - 32 -
    // 1 = -1. From the side the height is added: z is 500 + 300 = 800.
    const Case cases[] = {
        // 100 cells wide: x from 0 (target at or below 400) to 2399 (at or beyond 2799).
        {"following the target", 99, 99, 0, -1, -1, 1000, 1000, 7, {600, 700, 7}},
        {"at the near edges", 99, 99, 0, -1, -1, 300, 200, 0, {0, 0, 0}},
        {"at the far edges", 99, 99, 0, -1, -1, 2900, 2900, 0, {2399, 2599, 0}},
        {"a map narrower than the view is centred", 0, 99, 0, 32, 600, 10, 1000, 0, {-0.5f, 700, 0}},
        // Side view, 50 layers: z from 600 (target at or below 300) to 1599.
        {"seen from the side", 99, 0, 49, -1, -1, 1000, 0, 500, {600, 0, 800}},
        {"from the side at the floor", 99, 0, 49, -1, -1, 1000, 0, 100, {600, 0, 600}},
        {"from the side at the top", 99, 0, 49, -1, -1, 1000, 0, 1400, {600, 0, 1599}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty list makes each case's map index 0, the index that FocusMap and
        // the call below use.
        Maps = MapList();
        GameMap m;
        m.UpperX = c.upperX, m.UpperY = c.upperY, m.UpperZ = c.upperZ;
        Actor& a = m.Actors.emplace_back();
        a.X = c.tx, a.Y = c.ty, a.Z = c.tz;
        Maps.Append(std::move(m));
        InterfaceField f;
        f.FocusMap = 0, f.FocusActor = 0;
        ClampViewToMap({}, f, 0, c.width, c.height);
        EXPECT_FLOAT_EQ(ViewOrigin.x, c.origin.x);
        EXPECT_FLOAT_EQ(ViewOrigin.y, c.origin.y);
        EXPECT_FLOAT_EQ(ViewOrigin.z, c.origin.z);
        // Halves round to the even neighbour: -0.5 to 0.
        EXPECT_EQ(ViewOriginRounded[0], c.origin.x == -0.5f ? 0 : int32_t(c.origin.x));
    }
}

TEST_F(WorldViewTest, AShakeMovesTheViewAndTheListenerFollows) {
    GameMap m;
    m.UpperX = m.UpperY = 99, m.UpperZ = 0;
    m.Actors.emplace_back().X = 1000;
    m.Actors[0].Y = 1000;
    Maps.Append(std::move(m));
    InterfaceField f;
    f.FocusMap = 0, f.FocusActor = 0;
    // ShakeValue2 is the number of swings within ShakePeriod, so one swing takes 400 / 2 = 200 and
    // time 50 is a quarter of it. The sine is 1 there, and the full 10 of ShakeValue1 is added to
    // x: 600 becomes 610.
    f.ShakeValue1 = 10, f.ShakeValue2 = 2, f.ShakePeriod = 400, f.ShakeTime = 50;  // a quarter of a period
    f.ShakeStrength = 0;
    f.Orbit = 0;
    ClampViewToMap({}, f, 0, -1, -1);
    EXPECT_FLOAT_EQ(ViewOrigin.x, 610);
    EXPECT_FLOAT_EQ(ViewOrigin.y, 700);
    // The listener sits at the middle of the shaken view: 610 + 400 = 1010 and 700 + 300 = 1000.
    // Without the shake x would be the actor's 1000.
    EXPECT_EQ(audio.listener, (Vector3{1010, 1000, 0}));
    EXPECT_EQ(audio.facing, (Vector3{-1, 0, 0}));
    f.ShakeValue2 = 0;  // no periods: no shake
    ClampViewToMap({}, f, 0, -1, -1);
    EXPECT_FLOAT_EQ(ViewOrigin.x, 600);
}

TEST_F(WorldViewTest, RefreshingTheShownMaps) {
    Effects.resize(1);
    const int32_t a = AddMap(5, 2), b = AddMap(-1, 0);
    const int32_t hud = Maps.Append();
    Maps[hud].IsInterface = true;
    AddView(hud, a);
    AddView(hud, a);
    RefreshActiveMaps(0);
    EXPECT_EQ(Maps[a].InView, 1);
    EXPECT_TRUE(Maps[a].Prepared);
    EXPECT_FALSE(Maps[b].Prepared);
    EXPECT_EQ(Maps[hud].Fields[0].SideView, 1);  // both views take the camera
    EXPECT_EQ(Maps[hud].Fields[1].SideView, 1);
    EXPECT_EQ(Maps[a].Speakers[0].Channel, 77u);
    // Two views show the map, yet its music starts once.
    EXPECT_EQ(audio.played, (std::vector<std::vector<int32_t>>{{5}}));
    // This is the last index, not the count, and matches the five particles checked further down.
    EXPECT_EQ(Maps[a].CloudParticleUpper, 4);

    // Nothing changed: the weather is made again, the music left alone.
    Maps[a].CloudParticles.clear();
    // The map's view mode would set this to 1, so the 0 surviving the next refresh shows that the
    // camera was not applied again.
    Maps[hud].Fields[1].SideView = 0;
    RefreshActiveMaps(0);
    EXPECT_EQ(Maps[a].CloudParticles.size(), 5u);
    EXPECT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(Maps[hud].Fields[1].SideView, 0);  // a map already shown keeps the view's camera

    // Both views turn to b, whose music is silence.
    PlayingMusic = {5};
    Maps[hud].Fields[0].FocusMap = b;
    Maps[hud].Fields[1].FocusMap = b;
    RefreshActiveMaps(0);
    EXPECT_EQ(Maps[a].InView, 0);
    // Leaving view stops the speaker's channel and sets it back to 0, so the map no longer holds a
    // number that belongs to a stopped sound.
    EXPECT_EQ(Maps[a].Speakers[0].Channel, 0u);
    EXPECT_EQ(audio.stopped, std::vector<uint32_t>{77});
    EXPECT_TRUE(Maps[b].Prepared);
    EXPECT_EQ(audio.stops, 1);
}

// Outside play, in the program's view 2: the shown maps are worked out for
// the target, each view field that starts to show a map is named with its
// interface and index, and the weather is made for the map itself.
TEST_F(WorldViewTest, EachViewFieldIsNamedInTheViewsQuestions) {
    PlayingFlag = false;
    ViewTarget = 2;
    Effects.resize(1);
    const int32_t other = AddMap(-1, 0);
    const int32_t a = AddMap(5, 1);
    const int32_t hud = Maps.Append();
    Maps[hud].IsInterface = true;
    // AddView makes a camera view, and this changes its kind afterwards. The field still takes
    // index 0, so the two real views are fields 1 and 2.
    AddView(hud, other).Kind = uint8_t(FieldKind::Window);  // not a view: never asked about
    AddView(hud, a);
    AddView(hud, a);
    RefreshActiveMaps(0);
    const auto view = [](int32_t map, int32_t holder, int32_t field) {
        ViewIdentity v;
        v.Target = 2, v.Map = map, v.Holder = holder, v.Field = field;
        return v;
    };
    // The order matters. The size is asked once with no map or field, then each view field gets
    // its camera, and the weather is asked once for the map although two fields show it.
    const std::vector<ViewHost::Question> expected{
        {"UpdateViewSize", view(-1, -1, -1)},
        {"SetSideView", view(a, hud, 1)},
        {"SetSideView", view(a, hud, 2)},
        {"IsWeatherShown", view(a, -1, -1)},
    };
    EXPECT_EQ(host.asked, expected);
    EXPECT_EQ(host.modes, (std::vector<int32_t>{1, 1}));

    // The field form by index names that field too.
    host.asked.clear();
    // Only indices are passed, so the map in the recorded question has to come from the field's
    // FocusMap.
    SetViewFieldCamera(hud, 2, 0);
    EXPECT_EQ(host.asked, (std::vector<ViewHost::Question>{{"SetSideView", view(a, hud, 2)}}));
    host.asked.clear();
    InterfaceField& f = Maps[hud].Fields[1];
    // The identity given by the caller must reach the host unchanged, and no other question may be
    // asked on the way.
    ClampViewToMap(view(a, hud, 1), f, a, 100, 80);
    EXPECT_EQ(host.asked, (std::vector<ViewHost::Question>{{"UpdateEditorCamera", view(a, hud, 1)}}));
}

TEST_F(WorldViewTest, TheMusicStaysWhenLockedOrSilent) {
    const int32_t a = AddMap(5, 0);
    const int32_t hud = Maps.Append();
    Maps[hud].IsInterface = true;
    InterfaceField& view = AddView(hud, a);
    MusicLocked = 1;
    // The map comes into view here with music 5, which would start playing if the lock were not
    // set.
    RefreshActiveMaps(0);
    MusicLocked = 0;
    audio.sound = false;
    view.FocusMap = -5;  // the followed player's map: none
    // Showing no map takes a out of view, so the refresh after it counts as a new showing. Without
    // this step the music would be left alone anyway and the silent case would prove nothing.
    RefreshActiveMaps(0);
    view.FocusMap = a;
    RefreshActiveMaps(0);
    EXPECT_TRUE(audio.played.empty());
    EXPECT_EQ(audio.stops, 0);
}

}  // namespace
}  // namespace tk::testing
