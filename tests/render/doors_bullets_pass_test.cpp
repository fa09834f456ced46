// The doors and bullets passes on the recording device: the doors' and
// bullets' culling extents, the doors' colours from the light grid, and
// bullets lit or unlit by the game's setting.

#include "medians_pass_fixture.h"
#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/map_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/world/lighting.h"

#include <vector>

namespace tk::test {
namespace {

// Gives each test a small playing map with one door set and one effect, all using one 8 x 8
// texture. The tests place a door or bullet, clear the device's recorded calls, run the pass and
// read the quads back through Quads().
class DoorsBulletsPass : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        GameMap map;
        map.UpperX = map.UpperY = 7, map.UpperZ = 1;
        // An axis holds Upper + 2 light points, one more than its cells: 9 x 9 x 3 for uppers 7, 7
        // and 1. All start white, so a door keeps its own colour unless a test darkens a point.
        map.LightGrid.assign(9 * 9 * 3, int32_t(0xFFFFFFFF));
        map.SunColor = int32_t(0xFF404040);
        mapIndex = Maps.Append(std::move(map));
        texture = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(texture->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        DoorSets.resize(1);
        // Each picture gets a texture, since a door draws two quads, the affected and the
        // unaffected picture, and the light test checks both.
        for (auto& picture : DoorSets[0].Pictures) picture.tgTexture = AddTexture(texture);
        Effects.resize(1);
        EffectFrame frame;
        frame.Picture.tgKind = calvix::GraphicPicture;
        frame.Picture.tgTexture = AddTexture(texture);
        frame.Width = frame.Height = 16;
        frame.TilesPerRow = frame.TilesPerColumn = frame.FrameCount = 1;
        frame.FrameDuration = 100;
        frame.Mode = EffectWorldQuad;
        Effects[0].Graphics = {frame};
        Effects[0].SequenceFrameDuration = 100;
        EffectKey key;
        // All bits set is opaque white, so an unlit bullet comes out as 0xFFFFFFFF and light on it
        // shows as a change of colour.
        key.Color = -1;
        Effects[0].Timeline.push_back({key});
        view.Map = mapIndex;
        view.Left = 0, view.Top = 0, view.Right = 400, view.Bottom = 400;
        // The bullets pass draws nothing outside play, so without this the bullet tests would find
        // no quads.
        PlayingFlag = true;
    }

    // The reference points into the map's Doors vector: the next AddDoor or a clear can invalidate
    // it, so set extra fields at once.
    Door& AddDoor(float x, float y) {
        Door d;
        d.X = x, d.Y = y;
        d.DoorSetIndex = 0;
        d.Color = int32_t(0x80102030);
        Maps[mapIndex].Doors.push_back(d);
        return Maps[mapIndex].Doors.back();
    }

    // The two scales differ, so a pass that swapped the axes would fail the culling test. The
    // returned reference lasts only until Bullets next changes.
    Bullet& AddBullet(float x, float y) {
        Bullet b;
        b.EffectIndex = 0;
        b.X = x, b.Y = y;
        b.ScaleX = 2, b.ScaleY = 0.5f;
        Maps[mapIndex].Bullets.push_back(b);
        return Maps[mapIndex].Bullets.back();
    }

    // Returns the quads among the calls recorded since the last ClearCalls, so a test must clear
    // before each pass it wants to judge alone.
    std::vector<std::vector<WorldVertex>> Quads() const {
        std::vector<std::vector<WorldVertex>> quads;
        for (DrawnQuad& q : WorldQuadsDrawn(*device)) quads.push_back(std::move(q.v));
        return quads;
    }

    int32_t mapIndex = -1;
    MapView view;
    std::shared_ptr<gfx::MemoryTexture> texture;
};

// A position and whether something placed there must be drawn, for doors and bullets alike.
struct Placed {
    float x, y;
    bool drawn;
};

// The pairs bracket each limit by one unit. With the view 0 to 400, a door counts as reaching 32
// left, 64 right, 64 up and 128 down of its position. At x 431 its left side is 399 and it is
// drawn; at 432 it only touches 400 and is culled.
TEST_F(DoorsBulletsPass, DoorsAreCulledByTheirDrawingExtent) {
    const Placed cases[] = {
        {-40, 200, true},  {-63, 200, true},  {-64, 200, false}, {431, 200, true},   {432, 200, false},
        {200, 463, true},  {200, 464, false}, {200, -127, true}, {200, -128, false},
    };
    for (const Placed& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Maps[mapIndex].Doors.clear();
        AddDoor(c.x, c.y);
        device->ClearCalls();
        DrawDoorsPass(view);
        EXPECT_EQ(!Quads().empty(), c.drawn);
    }
}

TEST_F(DoorsBulletsPass, DoorsTakeTheLightOfTheCellSouthOfThem) {
    GameMap& map = Maps[mapIndex];
    // Point (2, 5, 1): x 79.6 rounds to 80, y 95.5 rounds to 96 (to even), z 32.
    map.LightGrid[LightPointIndex(map, 2, 5, 1)] = int32_t(0xFF808080);
    struct Case {
        const char* name;
        uint8_t face;
        float x, y, z;
        uint32_t first, second;
    };
    // Half light scales the colour channels and leaves alpha at 0x80: 0x10 x 0x80 / 0xFF gives
    // 0x08, 0x20 gives 0x10 and 0x30 gives 0x18. The unaffected picture starts from white with the
    // door's alpha, hence 0x80808080. The third case stands on the same darkened point, so its
    // full colour shows that the light was skipped.
    const Case cases[] = {
        {"fully lit keeps its colour", 0, 10, 10, 0, 0x80102030u, 0x80FFFFFFu},
        {"half lit", 0, 79.6f, 95.5f, 32, 0x80081018u, 0x80808080u},
        {"unlit door", 1, 79.6f, 95.5f, 32, 0x80102030u, 0x80FFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.Doors.clear();
        Door& d = AddDoor(c.x, c.y);
        d.Z = c.z;
        d.DisableLighting = c.face;
        device->ClearCalls();
        DrawDoorsPass(view);
        const auto quads = Quads();
        // This must stop the test on a mismatch, because the next lines index both quads.
        ASSERT_EQ(quads.size(), 2u);  // the affected picture, then the unaffected one
        EXPECT_EQ(quads[0][0].diffuse, c.first);
        EXPECT_EQ(quads[1][0].diffuse, c.second);
        // Standing on the door's south edge, a cell below its position.
        EXPECT_FLOAT_EQ(quads[0][0].y, c.y + 64);
    }
}

TEST_F(DoorsBulletsPass, HiddenDoorsShowOnlyInTheEditorsBlink) {
    // The position is well inside the view, so only NoDraw can keep the door from being drawn.
    AddDoor(100, 100).NoDraw = 1;
    for (bool blink : {false, true}) {
        view.HighlightBlink = blink;
        device->ClearCalls();
        DrawDoorsPass(view);
        EXPECT_EQ(!Quads().empty(), blink);
    }
}

// Touching an edge is not enough to be drawn. At x 419 the scaled box starts at 399, inside the
// right edge; at 420 it starts at 400 and is culled. At x -59 it ends at 1, at -60 it ends at 0.
TEST_F(DoorsBulletsPass, BulletsAreCulledByTheirEffectsScaledBox) {
    Effects[0].BoxLeft = -10, Effects[0].BoxTop = -20, Effects[0].BoxRight = 30, Effects[0].BoxBottom = 40;
    // Scaled by (2, 0.5): x from -20 to +60, y from -10 to +20 around the bullet.
    const Placed cases[] = {
        {419, 200, true}, {420, 200, false}, {-59, 200, true}, {-60, 200, false},
        {200, 409, true}, {200, 410, false}, {200, -19, true}, {200, -20, false},
    };
    for (const Placed& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Maps[mapIndex].Bullets.clear();
        AddBullet(c.x, c.y);
        device->ClearCalls();
        DrawBulletsPass(view);
        EXPECT_EQ(!Quads().empty(), c.drawn);
    }
    // An empty box: drawn only strictly inside the rectangle.
    Effects[0].BoxLeft = Effects[0].BoxTop = Effects[0].BoxRight = Effects[0].BoxBottom = 0;
    for (const Placed& c : {Placed{0, 200, false}, Placed{0.5f, 200, true}, Placed{400, 200, false}}) {
        SCOPED_TRACE(testing::Message() << "empty box at " << c.x);
        Maps[mapIndex].Bullets.clear();
        AddBullet(c.x, c.y);
        device->ClearCalls();
        DrawBulletsPass(view);
        EXPECT_EQ(!Quads().empty(), c.drawn);
    }
}

// The light grid is white everywhere, so the expected 0x404040 can only come from SunColor. With
// the setting on, the key's white passes through unchanged.
TEST_F(DoorsBulletsPass, BulletsAreLitUnlessEffectsLightUp) {
    LightingShown = true;
    AddBullet(100, 100);
    struct Case {
        Flag lightUp;
        uint32_t colour;
    };
    // Out of every light, the bullet is in the map's sun colour.
    for (const Case c : {Case{0, 0xFF404040u}, Case{-1, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.lightUp);
        GameSettings.LegacyEffectsLightUp = c.lightUp;
        device->ClearCalls();
        DrawBulletsPass(view);
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0][0].diffuse, c.colour);
    }
}

TEST_F(DoorsBulletsPass, BulletsOnlyWhilePlayingAndNeverInPickingMode) {
    AddBullet(100, 100);
    // Each pair breaks just one of the two conditions, so either must be enough to stop the pass.
    for (const auto& [playing, picking] : {std::pair{false, false}, std::pair{true, true}}) {
        PlayingFlag = playing;
        PickingMode = picking;
        device->ClearCalls();
        DrawBulletsPass(view);
        EXPECT_TRUE(Quads().empty());
        // The pass must also leave the viewport alone, not merely draw no quads.
        EXPECT_TRUE(device->CallsNamed("SetViewport").empty());
    }
}

}  // namespace
}  // namespace tk::test
