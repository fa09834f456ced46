// The pick-ups pass on the recording device: which pick-ups show, their
// culling margins, the item's picture in the top-down and the side view,
// the reward icons' cells and the smoothing that only icons get.

#include "medians_pass_fixture.h"
#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/render/map_drawing.h"
#include "engine/render/pickups_pass.h"
#include "engine/render/texture_table.h"
#include "engine/world/game_loop.h"

#include <vector>

namespace tk::test {
namespace {

void ExpectAt(const WorldVertex& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}


// Each test puts pick-ups on the map through Add, runs the pass through Draw and judges the calls
// the device recorded. The one item and the one effect made here are what index 0 refers to in the
// tests.
class PickUpsPass : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        GameMap map;
        map.UpperX = map.UpperY = 7, map.UpperZ = 0;
        mapIndex = Maps.Append(std::move(map));
        icons = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(icons->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        SystemTextures[1] = icons;
        picture = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(picture->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        Items.resize(1);
        Items[0].Icon.tgTexture = AddTexture(picture);
        Items[0].PickUpSize = 100;
        Effects.resize(1);
        view.Map = mapIndex;
        // The culling limits are measured from these edges: 24 past 400 is 424, and 256 past it is
        // 656.
        view.Left = 0, view.Top = 0, view.Right = 400, view.Bottom = 400;
        PlayingFlag = true;
    }

    // The reference points into the map's own list, so changes made through it reach the pass.
    // Clearing the list ends its life and a further Add may move the element, so finish with it
    // before either.
    PickUp& Add(float x, float y) {
        PickUp p;
        p.X = x, p.Y = y;
        // Without lighting the colour reaches the vertices unchanged, which the item picture test
        // relies on.
        p.DisableLighting = 1;
        p.Color = int32_t(0xFF112233);
        Maps[mapIndex].PickUps.push_back(p);
        return Maps[mapIndex].PickUps.back();
    }

    std::vector<DrawnQuad> Draw() {
        // Only the calls of this one pass may count. They stay recorded until the next Draw, so
        // EffectDrawn can still look at them afterwards.
        device->ClearCalls();
        DrawPickUpsPass(view);
        return WorldQuadsDrawn(*device);
    }

    // An effect was drawn: culling goes off for it alone.
    bool EffectDrawn() const {
        for (const auto& call : device->CallsNamed("SetRenderState"))
            if (call.args == std::vector<uint32_t>{gfx::RsCullMode, gfx::CullNone}) return true;
        return false;
    }

    int32_t mapIndex = -1;
    MapView view;
    std::shared_ptr<gfx::MemoryTexture> icons, picture;
};

// Both limits are exclusive: -23 and 423.5 are drawn while -24 and 424 are not. An icon is 48
// units wide, so one centred on -24 spans -48 to 0 and merely touches the view. At -30 the picture
// is lost but the effect stays.
TEST_F(PickUpsPass, PicturesAreCulledBy24UnitsAndEffectsBy256) {
    struct Case {
        float x, y;
        bool effect, drawn;
    };
    const Case cases[] = {
        {-23, 200, false, true},  {-24, 200, false, false}, {423.5f, 200, false, true}, {424, 200, false, false},
        {200, -23, false, true},  {200, -24, false, false}, {200, 424, false, false},  {-30, 200, false, false},
        {-30, 200, true, true},   {-255, 200, true, true},  {-256, 200, true, false},  {656, 200, true, false},
        {200, 655, true, true},   {200, -256, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.effect ? " with its effect" : ""));
        Maps[mapIndex].PickUps.clear();
        PickUp& p = Add(c.x, c.y);
        // Gives the pick-up an icon, so that an empty quad list means it was culled and not that
        // it had nothing to show.
        p.Points = 1;
        if (c.effect) p.EffectIndex = 0;
        const auto quads = Draw();
        EXPECT_EQ(c.effect ? EffectDrawn() : !quads.empty(), c.drawn);
    }
}

// While playing, a running return timer hides the icon but not the effect, and NoDraw hides the
// effect as well. In the editor the timer has no say, and the blink shows even a NoDraw pick-up.
TEST_F(PickUpsPass, ShownWhenItCanBeTakenOrShowsItsEffect) {
    struct Case {
        const char* name;
        bool playing, hidden, blink, effect;
        int32_t returnTimer;
        bool drawn;
    };
    const Case cases[] = {
        {"present", true, false, false, false, 0, true},
        {"taken, waiting to return", true, false, false, false, 500, false},
        {"taken chest keeps its effect", true, false, false, true, 500, true},
        {"invisible with an effect", true, true, false, true, 0, false},
        {"taken, in the editor", false, false, false, false, 500, true},
        {"invisible in the editor's blink", false, true, true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayingFlag = c.playing;
        view.HighlightBlink = c.blink;
        Maps[mapIndex].PickUps.clear();
        PickUp& p = Add(200, 200);
        p.Money = 10000;
        p.NoDraw = c.hidden ? 1 : 0;
        p.ReturnTimer = c.returnTimer;
        if (c.effect) p.EffectIndex = 0;
        const auto quads = Draw();
        // An effect is recognised by its cull mode and an icon by its quad.
        EXPECT_EQ(c.effect ? EffectDrawn() : !quads.empty(), c.drawn);
    }
}

TEST_F(PickUpsPass, ItemPictureLiesFlatOrStandsInASideView) {
    PickUp& p = Add(200, 200);
    p.Rewards[0].ItemIndex = 0;
    auto quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, picture.get());
    // Top left (strip entry 1) and bottom right (entry 2).
    ExpectAt(quads[0].v[1], 150, 150, 4);
    ExpectAt(quads[0].v[2], 250, 250, 4);
    EXPECT_EQ(quads[0].v[1].diffuse, 0xFF112233u);

    // The view is tied to a field of map -1 whose SideView is set. The same pick-up keeps its
    // width of 100 along x, while both corners lie at y 250, its former lower edge, and the
    // picture's height runs from z 100 down to 0.
    Maps[-1].Fields.resize(1);
    Maps[-1].Fields[0].SideView = 1;
    view.Holder = -1, view.Field = 0;
    quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    ExpectAt(quads[0].v[1], 150, 250, 100);
    ExpectAt(quads[0].v[2], 250, 250, 0);
}

struct Cell {
    float u1, v1, u2, v2;
};

TEST_F(PickUpsPass, RewardIconsAreCutFromTheirCellsInOrder) {
    // Each cell is a quarter of the sheet wide and high. Mirroring swaps its two u or two v
    // values, so Money turned left-right runs from 0.75 to 0.5, while the corners on the map stay
    // put.
    constexpr Cell Experience{0.75f, 0, 1, 0.25f}, Money{0.5f, 0, 0.75f, 0.25f}, Points{0.5f, 0.25f, 0.75f, 0.5f};
    struct Case {
        const char* name;
        int64_t money;
        int32_t experience, points;
        uint8_t flipX, flipY;
        std::vector<Cell> cells;  // as drawn: u and v at the top-left corner, then at the bottom right
    };
    const Case cases[] = {
        {"all three", 1, 1, 1, 0, 0, {Experience, Money, Points}},
        {"points alone", 0, 0, 5, 0, 0, {Points}},
        {"no reward", 0, -3, 0, 0, 0, {}},
        {"mirrored left-right", 1, 0, 0, 1, 0, {{0.75f, 0, 0.5f, 0.25f}}},
        {"mirrored top-bottom", 0, 2, 0, 0, 1, {{0.75f, 0.25f, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Maps[mapIndex].PickUps.clear();
        PickUp& p = Add(100, 60);
        p.Money = c.money, p.Experience = c.experience, p.Points = c.points;
        p.FlipHorizontal = c.flipX, p.FlipVertical = c.flipY;
        const auto quads = Draw();
        ASSERT_EQ(quads.size(), c.cells.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(quads[i].texture, icons.get());
            const auto& v = quads[i].v;
            EXPECT_FLOAT_EQ(v[1].u, c.cells[i].u1);
            EXPECT_FLOAT_EQ(v[1].v, c.cells[i].v1);
            EXPECT_FLOAT_EQ(v[2].u, c.cells[i].u2);
            EXPECT_FLOAT_EQ(v[2].v, c.cells[i].v2);
            // 48 units square, centred on the pick-up, just above it.
            ExpectAt(v[1], 76, 36, 4);
            ExpectAt(v[2], 124, 84, 4);
        }
    }
}

TEST_F(PickUpsPass, OnlyPicturesAndIconsAreSmoothed) {
    PickUp& icon = Add(100, 100);
    icon.Experience = 1;
    icon.Rewards[0].ItemIndex = 0;
    Draw();
    std::vector<uint32_t> filters;
    bool drawnSmoothed = true;
    uint32_t current = gfx::FilterPoint;
    // Replays the calls in order, so that the filter in force at each draw is known.
    for (const auto& call : device->Calls()) {
        if (call.name == "SetTextureStageState" && call.args[0] == 0 && call.args[1] == gfx::TssMinFilter)
            filters.push_back(current = call.args[2]);
        if (call.name == "DrawPrimitiveUP") drawnSmoothed = drawnSmoothed && current == gfx::FilterLinear;
    }
    // One switch to linear and one back, although both an icon and an item picture are drawn
    // between them.
    EXPECT_EQ(filters, (std::vector<uint32_t>{gfx::FilterLinear, gfx::FilterPoint}));
    EXPECT_TRUE(drawnSmoothed);

    Maps[mapIndex].PickUps.clear();
    Add(100, 100).EffectIndex = 0;
    Draw();
    EXPECT_TRUE(EffectDrawn());
    for (const auto& call : device->CallsNamed("SetTextureStageState")) EXPECT_NE(call.args[1], gfx::TssMinFilter);
}

TEST_F(PickUpsPass, NothingInPickingMode) {
    Add(100, 100).Points = 1;
    PickingMode = true;
    EXPECT_TRUE(Draw().empty());
    // The pass leaves so early that it does not even set the viewport.
    EXPECT_TRUE(device->CallsNamed("SetViewport").empty());
}

}  // namespace
}  // namespace tk::test
