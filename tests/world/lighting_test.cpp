/*
 * Checks the light found at single points, in the light grid and per cell, on a small map whose
 * lights are placed by hand. The fixture's tests follow one path: AddLight appends to
 * Maps[0].Lights, BucketLight (mostly through Enter) puts the indices into the buckets, and then
 * LightAtPoint, BuildLighting or FindCellLights is asked. Map, PlayingFlag and view port are
 * globals, so SetUp sets them afresh for each test and TearDown takes the port out again. Sun is
 * the answer where no light reaches, and -1, white, fills the grid when lighting is off.
 */
#include "world/collision_fixture.h"

#include "engine/base/settings.h"
#include "engine/formats/map_buckets.h"
#include "engine/hooks/ports.h"
#include "engine/world/editor_views.h"
#include "engine/world/globals.h"
#include "engine/world/lighting.h"

namespace tk::testing {
namespace {

// The flag is read at each call, so a test can switch lighting off after the ports are installed.
class LightingToggle : public NullEditorViews {
public:
    bool IsLightingShown(const ViewIdentity&) override { return on; }
    bool on = true;
};

// Each colour channel is 0x20, or 32, the base that the expected values below add to. The cast is
// needed because colours are held as signed 32-bit values, where this one is negative.
constexpr int32_t Sun = int32_t(0xFF202020u);
constexpr double FullTurn = 6.2831853;

// Map 0: 8 x 8 cells, one layer, in the sun 0x202020, with a wall on cell
// (4, 3) when asked for.
class LightingTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        PlayingFlag = false;
        // The arguments are the highest cell indices, so 7 gives 8 cells a side. At 32 units a
        // cell the map covers 0 up to 256 on both axes.
        map = MakeMap(7, 7, 0);
        map.SunColor = Sun;
        Maps = MapList();
        Maps.Append(std::move(map));
        PrepareMapBuckets(0);
        EnginePorts ports;
        ports.views = &toggle;
        InstallPorts(ports);
    }
    void TearDown() override {
        InstallPorts({});
        PlayingFlag = false;
        CollisionTest::TearDown();
    }

    // Use the returned reference before the next AddLight, since emplace_back can move the lights
    // already there. The cache starts with a clear distance of 0, so line tests are not skipped,
    // and with an upper value just above the squared radius.
    static Light& AddLight(float x, float y, int32_t radius, std::array<uint8_t, 3> rgb, float sharpness = 1) {
        Light& l = Maps[0].Lights.emplace_back();
        l.X = x, l.Y = y, l.Z = 16, l.Radius = radius, l.On = 1;
        l.StartAngle = 0, l.EndAngle = float(FullTurn);
        l.Red = rgb[0], l.Green = rgb[1], l.Blue = rgb[2];
        l.Sharpness = sharpness;
        l.LightingCache = {0, float(radius) * float(radius) + 1};
        return l;
    }
    static void Enter() {
        for (size_t i = 0; i < Maps[0].Lights.size(); ++i) BucketLight(0, int32_t(i), false);
    }
    static void BuildWall() {
        GameMap& m = Maps[0];
        // Cells are stored row by row, 8 to a row: row 3, column 4 is slot 28. Row 3 covers y 96
        // to 128, so a line along y = 100 runs through the wall.
        m.TileLayers[FloorsAndWalls].SlotGrid[size_t(3 * 8 + 4)] = 2;
        RefreshTileCollision(0, -1, -1, -1, -1);
    }

    LightingToggle toggle;
};

TEST(LightingCheat, TheWorldsResetTurnsItOff) {
    CheatNoLighting = true;
    WorldGlobals::Reset();
    EXPECT_FALSE(CheatNoLighting);
}

TEST_F(LightingTest, PointColourFromLightsInReach) {
    struct Case {
        const char* name;
        float start, end;
        bool dark;
        std::array<uint8_t, 3> rgb;
        float sharpness;
        float x, y;
        int32_t tint;
        uint32_t expected;
    };
    // The light stands at (100, 100, 16) with radius 100.
    const Case cases[] = {
        // f = 1 - 0.5 x 50 / 100 = 0.75: 32 + 150, 32 + 75, 32 + 38 (37.5 to even).
        {"a rim level halves the fall-off", 0, float(FullTurn), false, {200, 100, 50}, 0.5f, 150, 100, -1, 0xFFB66B46},
        {"the tint modulates the colour", 0, float(FullTurn), false, {200, 100, 50}, 0.5f, 150, 100,
         int32_t(0xFF00FF00u), 0xFF006B00},
        {"beyond the radius the sun alone", 0, float(FullTurn), false, {200, 100, 50}, 0.5f, 100, 201, -1, 0xFF202020},
        {"a wrapping cone lights angle 0", 5.5f, 0.5f, false, {100, 100, 100}, 1, 150, 100, -1, 0xFF848484},
        {"a wrapping cone lights just below 2 pi", 5.5f, 0.5f, false, {100, 100, 100}, 1, 150, 80, -1, 0xFF848484},
        {"a wrapping cone leaves the south dark", 5.5f, 0.5f, false, {100, 100, 100}, 1, 100, 150, -1, 0xFF202020},
        {"a subtractive light stops at 0", 0, float(FullTurn), true, {255, 255, 255}, 1, 150, 100, -1, 0xFF000000},
        {"an additive light stops at 255", 0, float(FullTurn), false, {255, 255, 255}, 1, 150, 100, -1, 0xFFFFFFFF},
        {"outside the map the sun", 0, float(FullTurn), false, {255, 255, 255}, 1, -1, 100, -1, 0xFF202020},
    };
    // Every case reuses light index 0, so the buckets are prepared again rather than carried over
    // from the case before. Sharpness 1 means no fall-off, hence 32 + 100 = 132 = 0x84 in the cone
    // cases. The point (150, 80) lies at about -0.38, which is 5.90 after wrapping and so inside
    // 5.5 to 0.5; (100, 150) lies at 1.57, outside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Maps[0].Lights.clear();
        Maps[0].BucketGridMade = false;
        PrepareMapBuckets(0);
        Light& l = AddLight(100, 100, 100, c.rgb, c.sharpness);
        l.StartAngle = c.start, l.EndAngle = c.end, l.Dark = c.dark ? 1 : 0;
        Enter();
        EXPECT_EQ(uint32_t(LightAtPoint(0, c.x, c.y, 16, c.tint)), c.expected);
    }
}

TEST_F(LightingTest, WallBlocksTheLineAndShrinksTheClearDistance) {
    BuildWall();
    Light& l = AddLight(100, 100, 120, {100, 100, 100});
    Enter();
    // The wall spans x 128 to 160 on the line y = 100.
    EXPECT_EQ(LightAtPoint(0, 200, 100, 16, -1), Sun);
    // The blocked query above wrote this into the light itself: the squared distance 10000 less
    // 2048 is 7952, down from 120 x 120 + 1 = 14401. The next point is 50 away, 2500 squared, and
    // still gets the full 32 + 100.
    EXPECT_FLOAT_EQ(l.LightingCache[1], 100.0f * 100 - 2048);
    EXPECT_EQ(uint32_t(LightAtPoint(0, 100, 150, 16, -1)), 0xFF848484u);
    // Within the clear distance no line is tested.
    l.LightingCache[0] = 20000;
    // 20000 is more than the squared distance of 10000, so the point counts as clear and is lit
    // through the wall.
    EXPECT_NE(LightAtPoint(0, 200, 100, 16, -1), Sun);
}

TEST_F(LightingTest, ZeroRadiusLightsNothing) {
    AddLight(100, 100, 0, {255, 255, 255});
    Enter();
    EXPECT_EQ(LightAtPoint(0, 100, 100, 16, -1), Sun);
    std::array<int32_t, 4> cellLights{};
    // The light is 12 units off on both axes, 288 squared, well inside the 32 unit margin that
    // cells allow. It is left out because of its radius, not its distance.
    FindCellLights(0, 112, 112, 16, cellLights);
    EXPECT_EQ(cellLights, (std::array<int32_t, 4>{-1, -1, -1, -1}));
}

TEST_F(LightingTest, GridSamplesCornersAndTheFarEdgeInside) {
    AddLight(250, 100, 60, {255, 0, 0}, 0.5f);
    Enter();
    BuildLighting(0, -1, false);
    const GameMap& m = Maps[0];
    // Points are cell corners, one more than the cells on each axis: 9 x 9, on the bottom and top
    // of the single layer.
    ASSERT_EQ(m.LightGrid.size(), size_t(9 * 9 * 2));
    EXPECT_EQ(m.LightGrid[LightPointIndex(m, 7, 3, 0)], LightAtPoint(0, 224, 96, 0, -1));
    // Corner 8 would be at x = 256, off the map, where only the sun is returned. It is sampled at
    // 255 instead, 5 units from the light's x, so the far edge is lit too.
    EXPECT_EQ(m.LightGrid[LightPointIndex(m, 8, 3, 0)], LightAtPoint(0, 255, 96, 0, -1));
    EXPECT_NE(m.LightGrid[LightPointIndex(m, 8, 3, 0)], Sun);
    EXPECT_EQ(m.LightGrid[LightPointIndex(m, 0, 0, 0)], Sun);
}

TEST_F(LightingTest, WithoutTheToggleEveryPointIsWhite) {
    AddLight(100, 100, 100, {255, 0, 0});
    Enter();
    toggle.on = false;
    BuildLighting(0, -1, false);
    for (int32_t c : Maps[0].LightGrid) ASSERT_EQ(c, -1);
    EXPECT_EQ(LightAtPoint(0, 100, 100, 16, 0x123456), 0x123456);
    // While playing the lights are drawn whatever the toggle.
    PlayingFlag = true;
    BuildLighting(0, -1, false);
    // The light is pure red, so green and blue stay at the sun's 32 and a lit point cannot be
    // mistaken for white.
    EXPECT_NE(Maps[0].LightGrid[LightPointIndex(Maps[0], 3, 3, 0)], -1);
}

// While playing only the test-play engine's "No Lighting" cheat leaves the
// grid unlit; the player and the editor ignore the cheat.
TEST_F(LightingTest, WhilePlayingOnlyTheTestPlayEnginesCheatBuildsAnUnlitGrid) {
    AddLight(100, 100, 100, {255, 0, 0});
    Enter();
    PlayingFlag = true;
    // With the view's toggle off, a lit result shows that the toggle has no say while playing.
    toggle.on = false;
    struct Case {
        const char* what;
        HostProgram host;
        bool cheat;
        bool lit;
    };
    for (const Case& c : {Case{"test play, cheat on", HostProgram::TestPlay, true, false},
                          Case{"test play, cheat off", HostProgram::TestPlay, false, true},
                          Case{"player, cheat on", HostProgram::Player, true, true},
                          Case{"editor, cheat on", HostProgram::Editor, true, true}}) {
        SCOPED_TRACE(c.what);
        CurrentHost = c.host;
        CheatNoLighting = c.cheat;
        BuildLighting(0, -1, false);
        EXPECT_EQ(Maps[0].LightGrid[LightPointIndex(Maps[0], 3, 3, 0)] != -1, c.lit);
        EXPECT_EQ(LightAtPoint(0, 100, 100, 16, 0x123456) != 0x123456, c.lit);
    }
}

TEST_F(LightingTest, RelightingOneLightRewritesOnlyItsSquareAndMatchesAFullBuild) {
    PlayingFlag = true;
    BuildWall();
    AddLight(60, 60, 70, {200, 0, 0}, 0.2f);
    AddLight(150, 150, 50, {0, 200, 0}, 0.5f);
    AddLight(200, 60, 90, {0, 0, 200}, 0.8f);
    // All three lights reach into light 1's square, so relighting it has to add up the neighbours
    // as well as the light that changed.
    Enter();
    BuildLighting(0, -1, true);
    GameMap& m = Maps[0];
    // Far outside light 1's square (points 3 to 7 on both axes).
    const size_t outside = LightPointIndex(m, 0, 8, 1);
    // A mark no lighting would produce here: it survives only if the partial build leaves this
    // point alone. The full build overwrites it, so it is put back before the grids are compared.
    m.LightGrid[outside] = 0x12345678;
    m.Lights[1].Amplitude = 0.5f;
    m.Lights[1].Red = 90;
    BuildLighting(0, 1, true);
    // The grid and cell lists are copied because the full build below writes over both.
    const std::vector<int32_t> relit = m.LightGrid;
    const auto cells = m.CellLights;
    EXPECT_EQ(relit[outside], 0x12345678);
    BuildLighting(0, -1, true);
    m.LightGrid[outside] = 0x12345678;
    EXPECT_EQ(relit, m.LightGrid);
    EXPECT_EQ(cells, m.CellLights);
    EXPECT_NE(relit[LightPointIndex(m, 5, 5, 0)], Sun);
}

TEST_F(LightingTest, CellKeepsTheFirstFourLightsInBucketOrder) {
    // Five lights near cell (3, 3)'s centre (112, 112), entered last first.
    for (int i = 0; i < 5; ++i) AddLight(100 + float(i), 100, 30, {10, 10, 10});
    Light& off = AddLight(112, 112, 50, {10, 10, 10});
    // Set before the next AddLight, while the reference still holds.
    off.On = 0;
    AddLight(112, 74, 5, {10, 10, 10});  // 38 away: (5 + 32)^2 < 38^2
    AddLight(112, 74, 6, {10, 10, 10});  // (6 + 32)^2 = 38^2: within the margin
    // Entered from index 7 down to 0, so the buckets list them in that order. 7 is on the margin
    // and taken, 6 is too far, 5 is off, then 4, 3 and 2 fill the four places. 1 and 0 are near
    // enough but come too late: order decides, not distance.
    for (int32_t i = int32_t(Maps[0].Lights.size()) - 1; i >= 0; --i) BucketLight(0, i, false);
    std::array<int32_t, 4> cellLights{};
    FindCellLights(0, 112, 112, 16, cellLights);
    EXPECT_EQ(cellLights, (std::array<int32_t, 4>{7, 4, 3, 2}));
    FindCellLights(0, 240, 240, 16, cellLights);
    EXPECT_EQ(cellLights, (std::array<int32_t, 4>{-1, -1, -1, -1}));
}

}  // namespace
}  // namespace tk::testing
