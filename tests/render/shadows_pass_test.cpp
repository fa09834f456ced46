// The shadows pass on the recording device: drawn only with the shadow
// setting, inside one pair of stencil switches; the wall strips, the
// object tiles' shadows and the pick-ups' icons laid on the ground.

#include "medians_pass_fixture.h"
#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/map_drawing.h"
#include "engine/render/texture_table.h"

#include <vector>

namespace tk::test {
namespace {


// The fixture builds a small map of 4 x 4 cells on 3 layers in memory, and each test puts into it
// only what should cast a shadow. Draw then runs the pass on the recording device and hands back
// the quads it sent, in drawing order.
class ShadowsPass : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        GameMap map;
        map.UpperX = map.UpperY = 3, map.UpperZ = 2;
        for (auto& layer : map.TileLayers) {
            // The grids hold 4 * 4 * 3 = 48 cells. A SlotGrid value of 0 leaves a cell empty, and
            // 1 picks the only entry of Slots, which names tile set 0.
            layer.Slots = {0};
            layer.SlotGrid.assign(48, 0);
            layer.TileGrid.assign(48, 0);
        }
        mapIndex = Maps.Append(std::move(map));
        for (auto& sets : TileSets) sets.resize(1);
        // This flag makes the floor set a wall set. Without it the tiles placed on FloorsAndWalls
        // would cast no strip.
        TileSets[FloorsAndWalls][0].Flags = 1;
        sheet = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(sheet->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        TileSets[LowerObjects][0].Picture.tgTexture = AddTexture(sheet);
        icons = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(icons->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        SystemTextures[1] = icons;
        DoorSets.resize(1);
        DoorSets[0].Pictures[0].tgTexture = AddTexture(sheet);
        MaxTileWidth = MaxTileHeight = 32;
        // Only -1 switches the shadows on; other non-zero values do not count as set.
        GameSettings.DrawShadows = -1;
        PlayingFlag = true;
        view.Map = mapIndex;
        view.Right = view.Bottom = 128;
        view.Cols = view.Rows = view.Layers = 3;
    }

    GameMap& Map() { return Maps[mapIndex]; }
    // The cell index runs over x first, then y, then z, so (1, 2, 0) is cell 9. Placing into a
    // cell again replaces its tile, which lets a loop over cases reuse one cell.
    void Place(int32_t layer, int32_t x, int32_t y, int32_t z, uint8_t tile) {
        const size_t cell = size_t((z * 4 + y) * 4 + x);
        Map().TileLayers[size_t(layer)].SlotGrid[cell] = 1;
        Map().TileLayers[size_t(layer)].TileGrid[cell] = tile;
    }
    // The returned reference points into the map's PickUps, so it is good only until the next
    // pick-up is added or the list is cleared. The caller still has to give the pick-up a reward
    // or an effect, since nothing else here gives it a picture to cast.
    PickUp& AddPickUp(float x, float y) {
        PickUp p;
        p.X = x, p.Y = y;
        p.Shadow = 1;
        p.ShadowColor = 0x22000000;
        Map().PickUps.push_back(p);
        return Map().PickUps.back();
    }

    std::vector<DrawnQuad> Draw() {
        // Earlier calls are dropped first, so the quads and the render states read afterwards
        // belong to this pass alone.
        device->ClearCalls();
        DrawShadowsPass(view);
        return WorldQuadsDrawn(*device);
    }

    int32_t mapIndex = -1;
    MapView view;
    std::shared_ptr<gfx::MemoryTexture> sheet, icons;
};

// Top left (strip entry 1) and bottom right (entry 2) of a flat quad.
void ExpectFlat(const DrawnQuad& q, float left, float top, float right, float bottom) {
    ASSERT_EQ(q.v.size(), 4u);
    EXPECT_FLOAT_EQ(q.v[1].x, left);
    EXPECT_FLOAT_EQ(q.v[1].y, top);
    EXPECT_FLOAT_EQ(q.v[2].x, right);
    EXPECT_FLOAT_EQ(q.v[2].y, bottom);
    for (const WorldVertex& v : q.v) EXPECT_FLOAT_EQ(v.z, 0);
}

// Compares the texture coordinates at the same two corners. A v1 larger than v2 means the picture
// lies upside down, and a u1 larger than u2 that it is mirrored left to right.
void ExpectCell(const DrawnQuad& q, float u1, float v1, float u2, float v2) {
    EXPECT_FLOAT_EQ(q.v[1].u, u1);
    EXPECT_FLOAT_EQ(q.v[1].v, v1);
    EXPECT_FLOAT_EQ(q.v[2].u, u2);
    EXPECT_FLOAT_EQ(q.v[2].v, v2);
}

TEST_F(ShadowsPass, DrawnOnlyWithTheShadowSettingOnAMap) {
    Place(FloorsAndWalls, 1, 1, 0, 0);
    AddPickUp(50, 50).Money = 1;
    Door d;
    d.X = 40, d.Y = 40, d.DoorSetIndex = 0, d.Shadow = 1;
    Map().Doors.push_back(d);
    struct Case {
        const char* name;
        Flag setting;
        bool picking, interface;
        size_t quads;
    };
    // The three quads are the wall's strip, the money icon and the door. Each other case changes a
    // single condition, so one that was ignored would show up as three quads.
    const Case cases[] = {
        {"shadows on", -1, false, false, 3},     {"shadows off", 0, false, false, 0},
        {"a stray setting", 1, false, false, 0}, {"picking", -1, true, false, 0},
        {"an interface", -1, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings.DrawShadows = c.setting;
        PickingMode = c.picking;
        Map().IsInterface = c.interface;
        EXPECT_EQ(Draw().size(), c.quads);
        // With nothing to draw the stencil switches must be left out as well, not just the quads
        // between them.
        if (c.quads == 0) {
            EXPECT_TRUE(device->CallsNamed("SetRenderState").empty());
        }
    }
}

TEST_F(ShadowsPass, EveryShadowIsDrawnInsideOnePairOfStencilSwitches) {
    Place(FloorsAndWalls, 1, 1, 0, 0);
    Place(LowerObjects, 2, 1, 0, 0);
    TileSets[LowerObjects][0].Tiles[0].ShadowDistance = 8;
    AddPickUp(50, 50).Points = 1;
    // Wall, object and pick-up must each give a quad; otherwise the check of the switches could
    // pass with little or nothing drawn.
    ASSERT_EQ(Draw().size(), 3u);
    std::vector<uint32_t> switches;
    bool outside = false;
    for (const auto& call : device->Calls()) {
        if (call.name == "SetRenderState" && call.args[0] == gfx::RsStencilEnable) switches.push_back(call.args[1]);
        // Exactly one switch must have been recorded when a quad is drawn. None means the quad
        // came before the stencil was enabled, two that it came after it was disabled.
        if (call.name == "DrawPrimitiveUP") outside = outside || switches.size() != 1;
    }
    EXPECT_EQ(switches, (std::vector<uint32_t>{1, 0}));
    EXPECT_FALSE(outside);
}

TEST_F(ShadowsPass, WallStripsMoveHalfACellSouthPerLayer) {
    Place(FloorsAndWalls, 1, 1, 0, 0);
    Place(FloorsAndWalls, 2, 1, 2, 0);
    AddPickUp(50, 50).Money = 1;  // binds the icons first
    auto quads = Draw();
    ASSERT_EQ(quads.size(), 3u);
    // Drawn untextured: a half-cell strip south of the wall on layer 0, a
    // strip 32 units further south for the wall on layer 2.
    EXPECT_EQ(quads[0].texture, icons.get());
    EXPECT_EQ(quads[1].texture, nullptr);
    EXPECT_EQ(quads[2].texture, nullptr);
    // The wall in cell (1, 1) covers y 32 to 64, so its strip starts at 64 and is 16 long. On
    // layer 2 the start moves by 2 * 16 to 96.
    ExpectFlat(quads[1], 32, 64, 64, 80);
    ExpectFlat(quads[2], 64, 96, 96, 112);
    EXPECT_EQ(quads[1].v[0].diffuse, 0x20000000u);
    // Floors that are no wall set cast none.
    TileSets[FloorsAndWalls][0].Flags = 0;
    EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(ShadowsPass, ObjectTilesCastTheirSheetCellUpsideDownAtTheirShadowDistance) {
    // Tile 10: column 2, row 1 of the sheet.
    struct Case {
        const char* name;
        int32_t distance;
        uint8_t bits;
        bool cast;
        float u1, v1, u2, v2;
    };
    // The sheet has 8 columns and 8 rows, so tile 10 spans u 2/8 to 3/8 and v 1/8 to 2/8. The
    // shadow swaps the two v values. The top two bits of the tile byte mirror both axes, which
    // swaps u and turns v back again.
    const Case cases[] = {
        {"no shadow distance", 0, 0, false, 0, 0, 0, 0},
        {"distance 16", 16, 0, true, 0.25f, 0.25f, 0.375f, 0.125f},
        {"mirrored both ways", 16, 0xC0, true, 0.375f, 0.125f, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileSets[LowerObjects][0].Tiles[10].ShadowDistance = c.distance;
        Place(LowerObjects, 1, 2, 0, uint8_t(10 | c.bits));
        const auto quads = Draw();
        ASSERT_EQ(quads.size(), c.cast ? 1u : 0u);
        if (!c.cast) continue;
        EXPECT_EQ(quads[0].texture, sheet.get());
        // Starts 16 units into the cell (y 64 + 16), half a cell long.
        ExpectFlat(quads[0], 32, 80, 64, 96);
        ExpectCell(quads[0], c.u1, c.v1, c.u2, c.v2);
    }
}

TEST_F(ShadowsPass, RewardIconShadowsAreThePickUpsIconsUpsideDown) {
    struct Case {
        const char* name;
        int64_t money;
        int32_t experience, points;
        uint8_t flipY;
        std::vector<std::array<float, 4>> cells;  // u and v at the top left, then at the bottom right
    };
    // Each icon is a quarter of the sheet wide and high. The larger v comes first because the icon
    // is upside down; FlipVertical turns it over once more, so v then runs from 0 to 0.25. With
    // several rewards the order is experience, money, points.
    const Case cases[] = {
        {"money alone", 1, 0, 0, 0, {{0.5f, 0.25f, 0.75f, 0}}},
        {"experience", 0, 1, 0, 0, {{0.75f, 0.25f, 1, 0}}},
        {"points", 0, 0, 1, 0, {{0.5f, 0.5f, 0.75f, 0.25f}}},
        {"all three in the pick-up's order", 1, 1, 1, 0,
         {{0.75f, 0.25f, 1, 0}, {0.5f, 0.25f, 0.75f, 0}, {0.5f, 0.5f, 0.75f, 0.25f}}},
        {"mirrored top-bottom", 0, 1, 0, 1, {{0.75f, 0, 1, 0.25f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map().PickUps.clear();
        PickUp& p = AddPickUp(100, 60);
        p.Money = c.money, p.Experience = c.experience, p.Points = c.points;
        p.FlipVertical = c.flipY;
        const auto quads = Draw();
        ASSERT_EQ(quads.size(), c.cells.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(quads[i].texture, icons.get());
            // The quad is 48 x 48 and centred on the pick-up at (100, 60): 100 - 24 = 76 and 60 +
            // 24 = 84. Several rewards lie on the same spot, without being spread out.
            ExpectFlat(quads[i], 76, 36, 124, 84);
            ExpectCell(quads[i], c.cells[i][0], c.cells[i][1], c.cells[i][2], c.cells[i][3]);
            EXPECT_EQ(quads[i].v[0].diffuse, 0x22000000u);
        }
    }
}

TEST_F(ShadowsPass, DoorShadowsAreCulledByTheirExtentOnTheGround) {
    struct Case {
        float x, y;
        uint8_t hidden;
        bool cast;
    };
    // The limits are exclusive, and each pair of cases sits on both sides of one. A door at x 160
    // is out because its extent begins 32 to the left, at the view's right edge of 128. At y 64 it
    // is out because its extent begins 64 further south, again at 128.
    const Case cases[] = {
        {159, 50, 0, true}, {160, 50, 0, false}, {-63, 50, 0, true},  {-64, 50, 0, false},
        {50, 63, 0, true},  {50, 64, 0, false},  {50, -191, 0, true}, {50, -192, 0, false},
        {50, 50, 1, false},
    };
    view.HighlightBlink = true;  // no blinking for shadows
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Map().Doors.clear();
        Door d;
        d.X = c.x, d.Y = c.y, d.DoorSetIndex = 0, d.Shadow = 1, d.NoDraw = c.hidden;
        d.ShadowColor = 0x30000000;
        Map().Doors.push_back(d);
        const auto quads = Draw();
        ASSERT_EQ(quads.size(), c.cast ? 1u : 0u);
        if (c.cast) {
            EXPECT_EQ(quads[0].v[0].diffuse, 0x30000000u);
        }
    }
}

TEST_F(ShadowsPass, ChestShadowIsItsEffectUpsideDownSouthOfIt) {
    EffectFrame frame;
    frame.Picture.tgKind = calvix::GraphicPicture;
    frame.Picture.tgTexture = AddTexture(icons);
    frame.Width = frame.Height = 16;
    frame.TilesPerRow = frame.TilesPerColumn = frame.FrameCount = 1;
    frame.FrameDuration = 100;
    frame.Mode = EffectWorldQuad;
    Effects.resize(1);
    Effects[0].Graphics = {frame};
    Effects[0].SequenceFrameDuration = 100;
    EffectKey key;
    key.Color = -1;
    // A single key is enough, as the shadow needs just one frame to show.
    Effects[0].Timeline.push_back({key});
    for (uint8_t flipY : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(flipY));
        Map().PickUps.clear();
        PickUp& p = AddPickUp(100, 60);
        p.EffectIndex = 0;
        // The timer holds back the shadows of reward icons, but not that of a pick-up drawn as an
        // effect.
        p.ReturnTimer = 500;  // a taken chest still casts its shadow
        p.FlipVertical = flipY;
        const auto quads = Draw();
        ASSERT_EQ(quads.size(), 1u);
        // Half as long along y, centred 24 units south of the chest.
        ExpectFlat(quads[0], 92, 80, 108, 88);
        // Without the flip the top edge has the larger v, so the frame is upside down; with it the
        // frame stands upright. The position is the same both times.
        EXPECT_EQ(quads[0].v[1].v > quads[0].v[2].v, flipY == 0);
    }
}

TEST_F(ShadowsPass, PickUpsCastNoShadowWhileWaitingOrHidden) {
    struct Case {
        const char* name;
        uint8_t shadow, hidden;
        int32_t returnTimer;
        size_t quads;
    };
    // The first case proves that this pick-up does cast a shadow. Each later case changes one
    // field, so that field alone must stop it.
    const Case cases[] = {
        {"present", 1, 0, 0, 1},
        {"waiting to return", 1, 0, 1, 0},
        {"hidden", 1, 1, 0, 0},
        {"without a shadow", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map().PickUps.clear();
        PickUp& p = AddPickUp(100, 60);
        p.Money = 1;
        p.Shadow = c.shadow, p.NoDraw = c.hidden, p.ReturnTimer = c.returnTimer;
        EXPECT_EQ(Draw().size(), c.quads);
    }
}

}  // namespace
}  // namespace tk::test
