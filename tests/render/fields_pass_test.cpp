// The fields pass on the recording device: a field's effect drawn in screen
// mode with the map's light.

#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/interface_field.h"
#include "engine/model/resources.h"
#include "engine/render/field_drawing.h"
#include "engine/render/texture_table.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tk::test {
namespace {

// One screen quad as drawn: its centre and size (the drawers shift by half
// a pixel), its texture rectangle, colour and specular.
struct DrawnQuad {
    float x, y, width, height;
    float u1, v1, u2, v2;
    uint32_t diffuse, specular;
};

// An effect of one 32 x 16 cell whose one layer moves from x 0 to x 100 over
// its 100 ms, so that the drawn x tells the clock.
Effect MovingEffect() {
    EffectFrame frame;
    frame.Picture.tgKind = calvix::GraphicPicture;
    frame.Picture.tgTexture = AddTexture(nullptr);
    frame.Width = 32, frame.Height = 16;
    frame.TilesPerRow = 1, frame.TilesPerColumn = 1, frame.FrameCount = 1, frame.FrameDuration = 100;
    Effect effect;
    effect.Graphics = {frame};
    effect.SequenceFrameDuration = 100;
    EffectKey from, to;
    to.X = 100;
    effect.Timeline = {{from}, {to}};
    effect.Width = 32, effect.Height = 16;
    return effect;
}

class FieldsPass : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        Effects = {MovingEffect()};
        GameMap hud;
        hud.IsInterface = true;
        hud.SunColor = -1;
        hud.Fields.resize(1);
        view.Map = Maps.Append(std::move(hud));
        view.IsInterface = true;
        device->ClearCalls();
    }
    GameMap& Hud() { return Maps[view.Map]; }
    InterfaceField& Field(size_t i = 0) { return Hud().Fields[i]; }

    std::vector<DrawnQuad> Quads() const {
        std::vector<DrawnQuad> quads;
        for (const gfx::RecordedCall& call : device->CallsNamed("DrawPrimitiveUP")) {
            std::vector<ScreenVertex> v(call.data.size() / sizeof(ScreenVertex));
            std::memcpy(v.data(), call.data.data(), v.size() * sizeof(ScreenVertex));
            if (v.size() != 4) continue;
            const auto [left, right] = std::minmax({v[0].x, v[1].x, v[2].x, v[3].x});
            const auto [top, bottom] = std::minmax({v[0].y, v[1].y, v[2].y, v[3].y});
            // Corner 1 is the top left, 2 the bottom right.
            quads.push_back({(left + right) / 2 + 0.5f, (top + bottom) / 2 + 0.5f, right - left, bottom - top, v[1].u,
                             v[1].v, v[2].u, v[2].v, v[0].diffuse, v[0].specular});
        }
        return quads;
    }

    MapView view;
};

TEST_F(FieldsPass, AFieldEffectIsDrawnOnTheScreenInTheFieldsColourUnderTheMapsLight) {
    const int32_t colour = int32_t(0xFF80FF40u), sun = int32_t(0xFF808080u);
    struct Case {
        int32_t colour, sun;
        float x, y, scaleX, scaleY, u1, v1, u2, v2;
        int32_t specular;
    } cases[] = {
        {-1, -1, 100, 50, 1, 1, 0, 0, 1, 1, 0},
        {colour, -1, 10, 20, 2, 0.5f, 0, 0, 1, 1, int32_t(0xFF102030u)},
        {-1, sun, 40, 30, 1, 1, 0.25f, 0.5f, 0.75f, 1, 0},
        {colour, sun, 60, 70, 0.5f, 3, 0, 0, 0.5f, 0.5f, 0x00404040},
    };
    for (const Case& c : cases) {
        Hud().SunColor = c.sun;
        Field().Specular = c.specular;
        Field().EffectPlayback.assign(1, EffectLayerState{});
        const FieldDrawing drawing{view, Hud(), 0, Field(), {}, Variant()};
        FieldEffect effect;
        effect.Effect = 0;
        effect.Clock = 50;
        effect.X = c.x, effect.Y = c.y;
        effect.ScaleX = c.scaleX, effect.ScaleY = c.scaleY;
        effect.Color = c.colour;
        effect.U1 = c.u1, effect.V1 = c.v1, effect.U2 = c.u2, effect.V2 = c.v2;
        device->ClearCalls();
        DrawFieldEffect(drawing, effect);
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), 1u) << c.x;
        const DrawnQuad& q = quads[0];
        // At 50 ms the layer is halfway to x 100, scaled with the effect.
        EXPECT_FLOAT_EQ(q.x, c.x + 50 * c.scaleX) << c.x;
        EXPECT_FLOAT_EQ(q.y, c.y) << c.x;
        EXPECT_FLOAT_EQ(q.width, 32 * c.scaleX) << c.x;
        EXPECT_FLOAT_EQ(q.height, 16 * c.scaleY) << c.x;
        EXPECT_EQ((std::array{q.u1, q.v1, q.u2, q.v2}), (std::array{c.u1, c.v1, c.u2, c.v2})) << c.x;
        EXPECT_EQ(q.diffuse, uint32_t(calvix::ColorModulate(c.colour, c.sun))) << c.x;
        EXPECT_EQ(q.specular, uint32_t(c.specular)) << c.x;
    }
}

TEST_F(FieldsPass, AFieldEffectThatIsNoEffectDrawsNothing) {
    const FieldDrawing drawing{view, Hud(), 0, Field(), {}, Variant()};
    for (int32_t index : {-1, 1}) {
        FieldEffect effect;
        effect.Effect = index;
        DrawFieldEffect(drawing, effect);
    }
    EXPECT_TRUE(device->CallsNamed("DrawPrimitiveUP").empty());
}

}  // namespace
}  // namespace tk::test
