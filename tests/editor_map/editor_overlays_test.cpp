/*
 * Runs the editor's overlay pass over a small fixture map and checks the vertices it sends to a
 * recording device. Each DrawPrimitiveUP call is decoded into a Drawn, and the tests recognise
 * what was drawn by its colour, since zones, blocking boxes, the cursor, routes and markers differ
 * in it. A test changes the global map, tool and view state, calls DrawOverlayPass and inspects
 * the quads, clearing the recorded calls first when it draws more than once. The fixture rebuilds
 * the map and resets the globals around each test.
 */
#include "editor/map/editor_drawing.h"
#include "editor/map/editor_hooks.h"
#include "editor/map/editor_overlays.h"
#include "editor/map/map_view_state.h"
#include "editor/map/marker_textures.h"
#include "editor/project/editor_state.h"
#include "engine/formats/editor_map_helpers.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/world/view_clamp.h"
#include "editor_map/fixture_map.h"
#include "render/render_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace tk {
namespace {

// Neither cursor colour is used by another pass ranked below, so the cursor's draws can be found
// by colour alone.
constexpr uint32_t CursorFill = 0x30123456u;
constexpr uint32_t CursorBorder = 0xFF654321u;
constexpr CollisionRect WholeMap{0, 0, 640, 640};

// One user-memory draw as world vertices (screen draws keep x, y, the
// colour and the texture coordinates at other offsets, see ScreenVertex).
struct Drawn {
    uint32_t type = 0;
    uint32_t stride = 0;
    // One of the two lists is filled, depending on the draw's stride; the other stays empty.
    std::vector<WorldVertex> world;
    std::vector<ScreenVertex> screen;
    // Takes the first vertex as the colour of the whole draw, and gives 0 for a draw without
    // vertices.
    uint32_t Colour() const { return world.empty() ? (screen.empty() ? 0 : screen[0].diffuse) : world[0].diffuse; }
    // Looks at world vertices alone, so a screen-space draw never matches. One matching vertex is
    // enough, because caption glyphs carry two colours.
    bool HasColour(uint32_t colour) const {
        return std::any_of(world.begin(), world.end(), [&](const WorldVertex& v) { return v.diffuse == colour; });
    }
    // The caller picks the axis with a member pointer such as &WorldVertex::x. It needs at least
    // one world vertex: at(0) throws on a screen-space draw.
    float Min(float WorldVertex::*axis) const {
        float m = world.at(0).*axis;
        for (const WorldVertex& v : world) m = std::min(m, v.*axis);
        return m;
    }
    float Max(float WorldVertex::*axis) const {
        float m = world.at(0).*axis;
        for (const WorldVertex& v : world) m = std::max(m, v.*axis);
        return m;
    }
};

class EditorOverlaysTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        ResetMapEditorGlobals();
        EditorOverlayGlobals::Reset();
        MarkerTextureGlobals::Reset();
        BuildFixtureMap();
        ShownMap = EditedMapSlot;
        // A 32-unit square at (32, 32), so its centre is (48, 48). It starts on the ground, and
        // tests that want the drop line raise z.
        ToolCursor = {32, 32, 0, 32, 32, 0, int32_t(CursorFill), int32_t(CursorBorder)};
        test::RecordedDrawing::SetUp();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the recording base goes first, then the globals it was set up
        // on top of.
        test::RecordedDrawing::TearDown();
        EditorOverlayGlobals::Reset();
        MarkerTextureGlobals::Reset();
        ResetMapEditorGlobals();
    }

    // Decodes the recorded draws in call order. The vertices come as raw bytes, so their number is
    // the byte count divided by the vertex size.
    std::vector<Drawn> Draws() const {
        std::vector<Drawn> draws;
        for (const gfx::RecordedCall& call : device->CallsNamed("DrawPrimitiveUP")) {
            Drawn d;
            d.type = call.args.at(0);
            d.stride = call.args.at(2);
            if (d.stride == sizeof(WorldVertex)) {
                d.world.resize(call.data.size() / sizeof(WorldVertex));
                std::memcpy(d.world.data(), call.data.data(), d.world.size() * sizeof(WorldVertex));
            } else {
                // Any stride other than that of WorldVertex is taken to be a ScreenVertex.
                d.screen.resize(call.data.size() / sizeof(ScreenVertex));
                std::memcpy(d.screen.data(), call.data.data(), d.screen.size() * sizeof(ScreenVertex));
            }
            draws.push_back(std::move(d));
        }
        return draws;
    }
    // Every world quad drawn, one by one: a strip, or six vertices of a list.
    std::vector<Drawn> QuadsColoured(uint32_t colour) const {
        std::vector<Drawn> found;
        for (const Drawn& d : Draws()) {
            // Skips screen-space draws and lines. Empty draws have to go here too: a strip uses
            // its vertex count as the step of the loop below, and a step of zero would never end.
            if (d.world.empty() || (d.type != gfx::TriangleList && d.type != gfx::TriangleStrip)) continue;
            const size_t size = d.type == gfx::TriangleList ? 6 : d.world.size();
            for (size_t at = 0; at + size <= d.world.size(); at += size) {
                Drawn quad = d;
                quad.world.assign(d.world.begin() + long(at), d.world.begin() + long(at + size));
                if (quad.HasColour(colour)) found.push_back(quad);
            }
        }
        return found;
    }
    // Counts whole draws, lines included, where QuadsColoured splits a list into its quads. Five
    // light markers in one batch are one draw here but five quads there.
    std::vector<Drawn> DrawsColoured(uint32_t colour) const {
        std::vector<Drawn> found;
        for (const Drawn& d : Draws())
            if (d.HasColour(colour)) found.push_back(d);
        return found;
    }

    // A font of one glyph, 8 x 10 pixels, that every character draws with.
    static void UseOneGlyphFont() {
        // The glyph's size is given as a fraction of a 256-pixel texture, 8 / 256 by 10 / 256.
        Fonts[OverlayFontIndex].Glyphs = {FontGlyph{0, 0, 0, 8.0f / 256, 10.0f / 256}};
    }
    static EventTrigger Scripted(const char* text) {
        EventTrigger t;
        t.Script.Text = QString::fromLatin1(text);
        t.Arguments = {QString::fromLatin1(text)};
        return t;
    }
};

// The rank of a draw by the pass its colour belongs to: zones, blocking
// boxes, the cursor, routes, markers.
int Rank(uint32_t colour) {
    // Unknown colours give -1, so the order test can require that there are none. White at alpha
    // 0x80 is also used for the wait times of the route being edited, so a ranked map must not
    // show those.
    switch (colour) {
    case 0x5000FFFFu: case 0xFF000000u: return 0;
    case 0x50FFFF00u: case 0xFF00FFFFu: return 1;
    case CursorFill: case CursorBorder: return 2;
    case 0x20FF0000u: return 3;
    case 0x80FFFFFFu: case 0x40FFFFFFu: return 4;
    default: return -1;
    }
}

TEST_F(EditorOverlaysTest, PassesDrawInOrderBetweenTheWorldStateAndItsRestore) {
    GameMap& map = Maps[0];
    map.Speakers.resize(1);
    map.Speakers[0].X = 300, map.Speakers[0].Y = 300;
    map.SpawnPoints.resize(1);
    map.SpawnPoints[0].X = 400, map.SpawnPoints[0].Y = 400;
    // In a route node, bit 0 means move and 4 << d names direction d, counted in eighths of a
    // turn, with 2 for north and 4 for east.
    map.Actors[0].Route = {1 | (4 << 4)};  // one cell east
    // Above the ground the cursor has a drop line as well, so that line is held to the same order.
    ToolCursor.z = 32;
    DrawOverlayPass(WholeMap);

    std::vector<int> ranks;
    for (const Drawn& d : Draws()) {
        EXPECT_EQ(d.stride, sizeof(WorldVertex));
        ranks.push_back(Rank(d.Colour()));
    }
    // Sorted ranks alone would also hold for a missing pass, so the loop below asks for each rank
    // at least once. Rank -1 would sort to the front, so it is checked separately.
    EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
    for (int rank = 0; rank <= 4; ++rank) EXPECT_NE(std::count(ranks.begin(), ranks.end(), rank), 0) << rank;
    EXPECT_EQ(std::count(ranks.begin(), ranks.end(), -1), 0);
    // Five lights, a speaker and a spawn point, each kind in one draw.
    EXPECT_EQ(std::count(ranks.begin(), ranks.end(), 4), 3);
    // Five lights, one speaker and one spawn point give seven quads. They may use either marker
    // colour, so both are added up.
    EXPECT_EQ(QuadsColoured(0x80FFFFFFu).size() + QuadsColoured(0x40FFFFFFu).size(), 7u);

    const auto states = device->CallsNamed("SetRenderState");
    // Depth testing goes off before the overlays and on again after them, so they show through the
    // world without changing what is drawn later.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].args, (std::vector<uint32_t>{gfx::RsZEnable, 0}));
    EXPECT_EQ(states[1].args, (std::vector<uint32_t>{gfx::RsZEnable, 1}));
    const auto formats = device->CallsNamed("SetVertexShader");
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0].args.at(0), uint32_t(WorldVertexFormat));
    EXPECT_EQ(formats[1].args.at(0), uint32_t(ScreenVertexFormat));
    // Going back to the screen vertex format is the last call of the pass, after depth testing has
    // been restored.
    EXPECT_EQ(device->Calls().back().name, "SetVertexShader");
}

TEST_F(EditorOverlaysTest, CaptionsStartAboveZoomAQuarterAndSkipEmptyOnes) {
    UseOneGlyphFont();
    // The empty trigger in the middle must not use up a line. From above, "a" is at y 32 and "b"
    // at 44, one step of 12 below it; a gap would put "b" at 56. Side on, the lines go down in z,
    // from 0 to -12.
    Maps[0].Zones[0].Triggers = {Scripted("a"), EventTrigger{}, Scripted("b")};
    Maps[0].Zones[1].Triggers.clear();
    MapTool = 12;
    struct Case {
        float zoom;
        bool side;
        std::set<float> lines;  // y (top views) or z (side view) of each caption line
    };
    // The zoom limit is exclusive: 0.25 gives no captions and 0.26 gives both lines.
    for (const Case& c : {Case{0.25f, false, {}}, Case{0.26f, false, {32, 44}}, Case{1.0f, true, {0, -12}}}) {
        ViewZoom = c.zoom;
        SideView = c.side;
        device->ClearCalls();
        DrawOverlayPass(WholeMap);
        // Sets drop repeats, so a line counts once however many glyphs it has, and the two lines
        // share the same four left edges.
        std::set<float> lines, glyphs;
        for (const Drawn& d : QuadsColoured(0xFF909090u)) {
            EXPECT_TRUE(d.HasColour(0xFFFFFFFFu));
            glyphs.insert(d.Min(&WorldVertex::x));
            lines.insert(c.side ? d.Min(&WorldVertex::z) : d.Min(&WorldVertex::y));
            EXPECT_EQ(c.side ? d.Max(&WorldVertex::z) - d.Min(&WorldVertex::z)
                             : d.Max(&WorldVertex::y) - d.Min(&WorldVertex::y),
                      10.0f);
        }
        EXPECT_EQ(lines, c.lines) << c.zoom << " side " << c.side;
        // " (a)" and " (b)" from the zone's left edge, a glyph every 8 units.
        if (!c.lines.empty()) {
            // Each caption is a space, a bracket, a letter and a bracket, four glyphs at 0, 8, 16
            // and 24.
            EXPECT_EQ(glyphs, (std::set<float>{0, 8, 16, 24}));
        }
        // Every glyph has its shadow under it.
        EXPECT_EQ(QuadsColoured(0x80000000u).size(), QuadsColoured(0xFF909090u).size());
    }
}

TEST_F(EditorOverlaysTest, TileGhostRunsTowardsNegativeXForANegativeWidth) {
    PanelKind = 2;
    MapTool = 2;
    TileSets[0].resize(1);
    TileStamp = {2, 1, 1, {TileStampCell{0, 9}, TileStampCell{0, 10}}};
    TilesFlip = {1, 0};
    // The width of -64 covers two 32-unit cells to the left of x = 320. The first cell of the
    // stamp takes 288 to 320, next to the start, and the second 256 to 288.
    ToolCursor.x = 320, ToolCursor.y = 64, ToolCursor.width = -64;
    DrawOverlayPass(WholeMap);

    std::vector<Drawn> ghost;
    for (const Drawn& d : DrawsColoured(CursorFill)) ghost.push_back(d);
    // Ghost tiles are tinted with the cursor's fill colour, and each cell of the stamp is a draw
    // of its own.
    ASSERT_EQ(ghost.size(), 2u);
    EXPECT_EQ(ghost[0].Min(&WorldVertex::x), 288.0f);
    EXPECT_EQ(ghost[0].Max(&WorldVertex::x), 320.0f);
    EXPECT_EQ(ghost[1].Min(&WorldVertex::x), 256.0f);
    EXPECT_EQ(ghost[1].Max(&WorldVertex::x), 288.0f);
    // Tile 9 is column 1, row 1, flipped left to right.
    const auto us = std::minmax({ghost[0].world[0].u, ghost[0].world[1].u, ghost[0].world[2].u});
    // With 8 tiles to a row, tile 9 is 1 * 8 + 1, so u runs from 1/8 to 2/8. A flipped tile has
    // the larger u on its left, hence the minimum and maximum instead of a fixed vertex.
    EXPECT_FLOAT_EQ(us.first, 1.0f / 8);
    EXPECT_FLOAT_EQ(us.second, 2.0f / 8);
    EXPECT_FLOAT_EQ(ghost[0].Min(&WorldVertex::v), 1.0f / 8);
}

TEST_F(EditorOverlaysTest, ADraggedMapEdgeLeavesOnlyTheCursorOutline) {
    DimensionDragEdge = 3;
    // The cursor is raised so that its drop line is drawn too; on the ground the outline would be
    // the single border draw.
    ToolCursor.z = 64;
    DrawOverlayPass(WholeMap);
    EXPECT_TRUE(DrawsColoured(CursorFill).empty());
    EXPECT_EQ(DrawsColoured(CursorBorder).size(), 2u);  // the outline and the drop line
}

TEST_F(EditorOverlaysTest, DropLineOnlyAboveTheGroundInTopViews) {
    struct Case {
        float z;
        bool side;
        bool line;
    };
    for (const Case& c : {Case{0, false, false}, Case{64, false, true}, Case{64, true, false}}) {
        ToolCursor.z = c.z;
        SideView = c.side;
        device->ClearCalls();
        DrawOverlayPass(WholeMap);
        int lines = 0;
        for (const Drawn& d : DrawsColoured(CursorBorder)) {
            // The outline has the same colour, so the drop line is recognised by having just two
            // vertices. It runs from the ground to the cursor's height at the cursor's centre, 32
            // + 32 / 2 = 48.
            if (d.world.size() != 2) continue;
            ++lines;
            EXPECT_EQ(d.world[0].x, 48.0f);
            EXPECT_EQ(d.world[0].y, 48.0f);
            EXPECT_EQ(d.world[0].z, 0.0f);
            EXPECT_EQ(d.world[1].z, c.z);
        }
        EXPECT_EQ(lines, c.line ? 1 : 0) << c.z << " side " << c.side;
    }
}

TEST_F(EditorOverlaysTest, InterfaceDrawsTheCursorAndSpawnPointsInScreenSpace) {
    GameMap& map = Maps[0];
    map.IsInterface = true;
    map.SpawnPoints.resize(1);
    map.SpawnPoints[0].X = 200, map.SpawnPoints[0].Y = 100;
    // On an interface the rounded view origin is subtracted to get screen positions, which puts
    // the cursor's left edge at 100 - 10 = 90.
    ViewOriginRounded = {10, 5, 0};
    ToolCursor = {100, 50, 0, 40, 20, 0, int32_t(CursorFill), int32_t(CursorBorder)};
    MapTool = 6;
    DrawOverlayPass(WholeMap);

    const std::vector<Drawn> draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    for (const Drawn& d : draws) EXPECT_EQ(d.stride, sizeof(ScreenVertex));
    EXPECT_EQ(draws[0].Colour(), CursorFill);
    EXPECT_EQ(draws[1].Colour(), CursorBorder);
    EXPECT_EQ(draws[2].Colour(), 0x80FFFFFFu);
    // Drawn::Min reads world vertices, so screen-space draws need their own minimum.
    auto minX = [](const Drawn& d) {
        float m = d.screen.at(0).x;
        for (const ScreenVertex& v : d.screen) m = std::min(m, v.x);
        return m;
    };
    EXPECT_NEAR(minX(draws[0]), 90.0f, 0.5f);
    // The marker is 32 wide and centred on the spawn point: 200 - 10 - 16 = 174. The tolerance
    // leaves room for a half-pixel shift.
    EXPECT_NEAR(minX(draws[2]), 174.0f, 0.5f);
    // Interface overlays are screen-space already, so the pass neither switches the depth test nor
    // the vertex format, and has nothing to restore.
    EXPECT_TRUE(device->CallsNamed("SetRenderState").empty());
    EXPECT_TRUE(device->CallsNamed("SetVertexShader").empty());
}

TEST_F(EditorOverlaysTest, ObjectsOutsideTheAreaMakeNoVertices) {
    UseOneGlyphFont();
    WaitTimeText = [](int32_t) { return QStringLiteral("1"); };
    Maps[0].Zones[0].Triggers = {Scripted("a")};
    // The first node has its top bit set, which makes it a wait of 500, and the second is a step
    // east. Times and arrows are thus both at stake in the area test.
    Maps[0].Actors[0].Route = {int32_t(0x80000000u | 500), 1 | (4 << 4)};
    DrawOverlayPass(CollisionRect{1000, 1000, 1100, 1100});
    // The area lies wholly beyond the 640-unit map, so nothing of the map may appear. The cursor
    // is not held to the area and is still drawn.
    for (const Drawn& d : Draws()) EXPECT_TRUE(d.HasColour(CursorFill) || d.HasColour(CursorBorder));

    // A light's square reaching the area's edge is out; one unit further in is drawn.
    struct Case {
        float x;
        size_t drawn;
    };
    Maps[0].Lights.resize(1);
    // A light's square reaches 16 units each way. At 1116 its left edge is 1100, exactly the
    // area's edge, and it is left out; at 1115 the edge is 1099 and it is drawn. On the other
    // side, 984 + 16 = 1000 is out and 985 is in.
    for (const Case& c : {Case{1116, 0}, Case{1115, 1}, Case{984, 0}, Case{985, 1}}) {
        Maps[0].Lights[0].X = c.x, Maps[0].Lights[0].Y = 1050;
        device->ClearCalls();
        DrawOverlayPass(CollisionRect{1000, 1000, 1100, 1100});
        EXPECT_EQ(DrawsColoured(0x80FFFFFFu).size(), c.drawn) << c.x;
    }
}

TEST_F(EditorOverlaysTest, RoutesWaitInTheirCellAndTurnInPlace) {
    UseOneGlyphFont();
    WaitTimeText = [](int32_t ms) { return QString::number(ms); };
    MapTool = 5;
    RouteActor = 0;
    // Picks the third node, the turn. The alpha shows a node's standing: 0xFF at the route cursor,
    // 0x80 for the rest of this actor's route and 0x40 for the other actor's.
    RouteCursor = 2;
    // Guard at (64, 96): two waits, a turn north (no move), then a step east.
    Maps[0].Actors[0].Route = {int32_t(0x80000000u | 7), int32_t(0x80000000u | 8), 4 << 2, 1 | (4 << 4)};
    Maps[0].Actors[1].Route = {1 | (4 << 6)};
    DrawOverlayPass(WholeMap);

    // The times' glyphs, white at the node's alpha, in the start cell (48, 80).
    const std::vector<Drawn> times = QuadsColoured(0x80FFFFFFu);
    // Light markers are the same white, so they are part of the count. Routes draw before markers,
    // which makes the first two quads the times, one digit each.
    ASSERT_EQ(times.size(), 2u + FixtureLightCount);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(times[i].Min(&WorldVertex::x), 48.0f);
        EXPECT_EQ(times[i].Min(&WorldVertex::y), 80.0f);
    }
    const std::vector<Drawn> cursorArrow = QuadsColoured(0xFFFF0000u);
    ASSERT_EQ(cursorArrow.size(), 1u);  // the turn, at the route cursor, still in the start cell
    // A turned arrow's edges move with its angle, so its centre is checked. The start cell begins
    // at 48 and has its centre at 48 + 16 = 64; the step east lands one cell on, at 96.
    EXPECT_NEAR((cursorArrow[0].Min(&WorldVertex::x) + cursorArrow[0].Max(&WorldVertex::x)) / 2, 64.0f, 1e-3);
    const std::vector<Drawn> step = QuadsColoured(0x80FF0000u);
    ASSERT_EQ(step.size(), 1u);  // the step east, one cell on
    EXPECT_NEAR((step[0].Min(&WorldVertex::x) + step[0].Max(&WorldVertex::x)) / 2, 96.0f, 1e-3);
    EXPECT_EQ(QuadsColoured(0x40FF0000u).size(), 1u);  // the other actor's step
}

TEST_F(EditorOverlaysTest, ArrowsAreTheTurnedMarkerQuadInEveryDirectionAndView) {
    for (bool side : {false, true}) {
        for (int32_t d = 0; d < 8; ++d) {
            SideView = side;
            Maps[0].Actors[0].Route = {1 | (4 << d)};
            device->ClearCalls();
            DrawOverlayPass(WholeMap);
            const std::vector<Drawn> arrow = QuadsColoured(0x20FF0000u);
            ASSERT_EQ(arrow.size(), 1u);

            int32_t px = 48, py = 80;  // the Guard's cell
            // Moves px and py one cell in the given direction, because an arrow is drawn in the
            // cell its step leads to.
            OffsetByDirectionFlag(1 | (4 << d), px, py, 32);
            // The arrow has been copied by now. Clearing the calls leaves the reference quad drawn
            // next as the single match for this colour.
            device->ClearCalls();
            // Direction d is d eighths of a full turn, so direction 2 is a quarter turn.
            const float angle = float(d) * 3.14159265f / 4;
            if (side)
                DrawBoundWorldQuadRotated(float(px), float(py + 32), 32, 32, 0, 32, 0, 0, 1, 1, 0x20FF0000, 0, angle);
            else
                DrawBoundWorldQuadRotated(float(px), float(py), 0, 32, 32, 0, 0, 0, 1, 1, 0x20FF0000, 0, angle);
            const std::vector<Drawn> expected = QuadsColoured(0x20FF0000u);
            ASSERT_EQ(expected.size(), 1u);
            // The same corners with the same texture coordinates.
            for (const WorldVertex& e : expected[0].world) {
                // Looks for each expected corner anywhere in the arrow, so the order of vertices
                // may differ. Positions allow for rounding in the rotation, while the texture
                // coordinates must be equal.
                const bool found = std::any_of(arrow[0].world.begin(), arrow[0].world.end(), [&](const WorldVertex& v) {
                    return std::abs(v.x - e.x) < 1e-3 && std::abs(v.y - e.y) < 1e-3 && std::abs(v.z - e.z) < 1e-3 &&
                           v.u == e.u && v.v == e.v;
                });
                EXPECT_TRUE(found) << "direction " << d << " side " << side;
            }
        }
    }
}

TEST_F(EditorOverlaysTest, NoMapOrThePreviewOutsideTheTileSetPanelGetsNoOverlays) {
    // One index below the first map and one past the last: neither may be looked up, and the
    // device must not get a single call.
    for (int32_t missing : {-1, Maps.UpperBound() + 1}) {
        ShownMap = missing;
        DrawOverlayPass(WholeMap);
        EXPECT_TRUE(device->Calls().empty()) << missing;
    }
    // The zones are copied so that the preview has something to draw. The empty recording under
    // panel 2 then means that the pass held back, as the same map does show its zones under panel
    // 14.
    Maps[1].Zones = Maps[0].Zones;
    ShownMap = PreviewMapSlot;
    PanelKind = 2;
    DrawOverlayPass(WholeMap);
    EXPECT_TRUE(device->Calls().empty());
    PanelKind = 14;
    DrawOverlayPass(WholeMap);
    EXPECT_FALSE(DrawsColoured(0x5000FFFFu).empty());
}

TEST_F(EditorOverlaysTest, TheHooksDrawTheOverlaysUnlessTheMapIsExported) {
    EditorHooks hooks;
    // Goes through the real DrawOverlays of EditorHooks, so this covers the whole way from the
    // engine's callback to the device. The second call differs in the export flag alone.
    hooks.MapViewDrawn({}, 0, 0, 640, 640);
    EXPECT_FALSE(DrawsColoured(0x5000FFFFu).empty());
    device->ClearCalls();
    MapExportInProgress = true;
    hooks.MapViewDrawn({}, 0, 0, 640, 640);
    EXPECT_TRUE(device->Calls().empty());
    EditorHookGlobals::Reset();
}

}  // namespace
}  // namespace tk
