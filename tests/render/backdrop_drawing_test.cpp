// A map's backdrop on the recording device: the gradient behind a map, the
// effect copies that tile the view (the view plus one step on every side),
// scrolling with the layer's clock and wrapping, paused layers, effects of
// no size, and the depth test put back as the pass had it.

#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/backdrop_drawing.h"
#include "engine/render/texture_table.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace tk::test {
namespace {

// The view spans 10 to 260 across and 20 to 140 down. Neither side is a whole number of the
// layer's 100 by 50 steps, so the number of copies has to be rounded up.
constexpr int32_t ViewX = 10, ViewY = 20, ViewWidth = 250, ViewHeight = 120;

// Copies lie from one step before the view's corner over five steps.
float FoldX(float x) { return x < ViewX - 100 ? x + 500 : x >= ViewX + 400 ? x - 500 : x; }
// Folds once, into -30 up to but not including 220, so a shift must stay below the span of 250. A
// centre at 80 moved by -110 lands on -30 and stays; one at -20 lands on -130 and comes back at
// 120.
float FoldY(float y) { return y < ViewY - 50 ? y + 250 : y >= ViewY + 200 ? y - 250 : y; }

// Holds one map with one background layer that shows one effect. A test changes these through the
// global tables, calls Draw, and reads the result back from the recorded calls.
class BackdropDrawing : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        picture = std::make_shared<gfx::MemoryTexture>();
        ASSERT_TRUE(picture->Init(4, 4, 1, gfx::FormatA8R8G8B8));
        // One picture layer 100 x 50, tiling in steps of 100 by 50.
        Effect effect;
        EffectFrame frame;
        frame.Picture.tgTexture = AddTexture(picture);
        frame.Width = 100, frame.Height = 50;
        frame.TilesPerRow = 1, frame.TilesPerColumn = 1, frame.FrameCount = 1;
        effect.Graphics.push_back(frame);
        effect.Timeline = {{EffectKey{}}};
        effect.Width = 100, effect.Height = 50;
        Effects.push_back(effect);
        GameMap map;
        // Two opaque blacks switch the gradient off, so the layer tests see no quads but the
        // layer's own.
        map.BackgroundColor1 = int32_t(0xFF000000u), map.BackgroundColor2 = int32_t(0xFF000000u);
        ImageLayer layer;
        // Index 0 is the effect pushed above, which needs Effects to have been empty before.
        layer.Effect = 0;
        layer.Playback.resize(1);
        map.Backgrounds.push_back(layer);
        mapIndex = Maps.Append(std::move(map));
        // Each draw moves the layer's clock on by this much. At 0 a first draw shows the layer at
        // its starting place.
        FrameElapsed = 0;
    }

    // Clearing first means that the recorded calls are those of the latest draw alone. A call is
    // also a step in time: with FrameElapsed set, drawing twice moves the clock twice.
    void Draw(int32_t which = BackdropBackground, std::array<int32_t, 3> camera = {0, 0, 0}) {
        device->ClearCalls();
        DrawMapBackdrop(mapIndex, which, ViewX, ViewY, ViewWidth, ViewHeight, ViewTransform{}, camera);
    }

    // The centres of the effect copies drawn, in drawing order.
    std::vector<std::pair<float, float>> Copies() const {
        std::vector<std::pair<float, float>> centres;
        for (const auto& call : device->CallsNamed("DrawPrimitiveUP")) {
            // Copies are told by the address of their texture, which leaves out untextured quads
            // such as the gradient.
            if (call.object != picture.get()) continue;
            std::array<ScreenVertex, 4> v{};
            std::memcpy(v.data(), call.data.data(), sizeof v);
            // Vertices 1 and 2 are opposite corners, so their mean is the centre, and 0.5 takes
            // back the half pixel by which the quads are shifted. Corners at -115.5 and -15.5 give
            // -65.5, hence a centre of -65.
            centres.emplace_back((v[1].x + v[2].x) / 2 + 0.5f, (v[1].y + v[2].y) / 2 + 0.5f);
        }
        return centres;
    }
    // Sets leave the drawing order out of a comparison, as wrapping may change which copy comes
    // first. They also hide duplicates, so the number of copies has to be checked on the list.
    static std::set<std::pair<float, float>> Set(const std::vector<std::pair<float, float>>& copies) {
        return {copies.begin(), copies.end()};
    }

    ImageLayer& Layer() { return Maps[mapIndex].Backgrounds[0]; }

    int32_t mapIndex = -1;
    std::shared_ptr<gfx::MemoryTexture> picture;
};

// The gradient needs a background pass, a map that is no interface, and colours that are not both
// opaque black. Alpha counts too: black over transparent black is drawn.
TEST_F(BackdropDrawing, TheGradientFillsTheViewUnlessBothColoursAreOpaqueBlackOrTheMapIsAnInterface) {
    const struct {
        const char* what;
        uint32_t top, bottom;
        bool interface;
        int32_t which;
        bool drawn;
    } cases[] = {
        {"two opaque blacks", 0xFF000000u, 0xFF000000u, false, BackdropBackground, false},
        {"black over transparent black", 0xFF000000u, 0x00000000u, false, BackdropBackground, true},
        {"two colours", 0xFF102030u, 0x80405060u, false, BackdropBackground, true},
        {"an interface", 0xFF102030u, 0x80405060u, true, BackdropBackground, false},
        {"the foreground", 0xFF102030u, 0x80405060u, false, BackdropForeground, false},
    };
    // With no layers left, each quad recorded is the gradient, so the count must be exactly 1 or
    // 0.
    Maps[mapIndex].Backgrounds.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameMap& map = Maps[mapIndex];
        // The map keeps its colours as signed numbers. The casts carry the bits over unchanged,
        // and the vertices give them back unsigned.
        map.BackgroundColor1 = int32_t(c.top), map.BackgroundColor2 = int32_t(c.bottom);
        map.IsInterface = c.interface;
        Draw(c.which);
        const auto draws = device->CallsNamed("DrawPrimitiveUP");
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        EXPECT_EQ(draws[0].object, nullptr) << "no texture";
        const auto v = LastVertices<ScreenVertex>();
        // The edges lie half a pixel up and to the left, from 9.5 to 259.5 across and 19.5 to
        // 139.5 down.
        EXPECT_EQ(v[1].x, ViewX - 0.5f);
        EXPECT_EQ(v[1].y, ViewY - 0.5f);
        EXPECT_EQ(v[2].x, ViewX + ViewWidth - 0.5f);
        EXPECT_EQ(v[2].y, ViewY + ViewHeight - 0.5f);
        // Vertices 1 and 3 are the upper corners and 0 and 2 the lower ones, so the colour changes
        // only from top to bottom.
        EXPECT_EQ(v[1].diffuse, c.top);
        EXPECT_EQ(v[3].diffuse, c.top);
        EXPECT_EQ(v[0].diffuse, c.bottom);
        EXPECT_EQ(v[2].diffuse, c.bottom);
    }
}

// Rounded up, 250 / 100 and 120 / 50 both give 3, and a step on each side makes 5. The copies are
// counted from the middle of the view: 125 + 400 = 525 folds to 25, and less one step that is -75.
TEST_F(BackdropDrawing, ALayerCoversTheViewAndOneStepOnEverySide) {
    Draw();
    // nx = 3 and ny = 3: 5 x 5 copies.
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 25u);
    std::set<float> xs, ys;
    for (const auto& [x, y] : copies) xs.insert(x), ys.insert(y);
    // x: 125 + 100 i folded into 0..500, less one step, from the view's left.
    EXPECT_EQ(xs, (std::set<float>{ViewX - 75.f, ViewX + 25.f, ViewX + 125.f, ViewX + 225.f, ViewX + 325.f}));
    // y: 60 + 50 j folded into 0..250, less one step, from the view's top.
    EXPECT_EQ(ys, (std::set<float>{ViewY - 40.f, ViewY + 10.f, ViewY + 60.f, ViewY + 110.f, ViewY + 160.f}));
    // Five columns and five rows have 25 crossings, so 25 different centres mean that each place
    // is drawn exactly once.
    EXPECT_EQ(Set(copies).size(), 25u);
}

TEST_F(BackdropDrawing, AScrollOfATenthOfAUnitAMillisecondWrapsOnceASecond) {
    Layer().SpeedX = 0.1f;
    Draw();
    const auto start = Set(Copies());
    FrameElapsed = 500;
    // The shift shows in the same draw that adds the time, so the clock moves before the copies
    // are placed. 500 ms at 0.1 make 50 units.
    Draw();
    EXPECT_EQ(Layer().Clock, 500);
    std::set<std::pair<float, float>> shifted;
    for (auto [x, y] : start) shifted.emplace(FoldX(x + 50), y);
    EXPECT_EQ(Set(Copies()), shifted) << "half a step on";
    // FrameElapsed is still 500, so this draw completes the second. The copy that began at 335
    // would now be at 435, past the limit of 410, and comes back at -65, the place the leftmost
    // copy has left.
    Draw();
    EXPECT_EQ(Layer().Clock, 1000);
    EXPECT_EQ(Set(Copies()), start) << "a whole step on: the same copies";
}

TEST_F(BackdropDrawing, TheCameraMovesALayerByItsParallax) {
    Layer().ScrollX = 0.5f, Layer().ScrollY = 1.0f;
    Draw();
    // No time passes in this test, so the camera alone can account for a difference between the
    // two draws.
    const auto still = Set(Copies());
    // x moves back by half the camera's x, y by its y less its z.
    Draw(BackdropBackground, {300, 130, 20});
    std::set<std::pair<float, float>> moved;
    // The shifts are 300 * 0.5 = 150 and (130 - 20) * 1 = 110. The copy at x = -65 goes to -215
    // and folds to 285.
    for (auto [x, y] : still) moved.emplace(FoldX(x - 150), FoldY(y - 110));
    EXPECT_EQ(Set(Copies()), moved);
}

TEST_F(BackdropDrawing, APausedGameFreezesTheClocksAndOnlyTheFirstCopyAdvancesTheParticles) {
    // The layer becomes an emitter of long-lived particles, one per interval.
    EffectFrame& frame = Effects[0].Graphics[0];
    frame.Mode = 2;
    // A lifetime far beyond the 20 ms drawn here keeps the particle alive for the count of copies
    // at the end.
    frame.ParticleLifetime = {100000, 100000};
    frame.EmissionInterval = {10, 10};
    FrameElapsed = 20;
    Draw();
    EXPECT_EQ(Layer().Clock, 20);
    // The copies share one playback state. If each of them moved it on, particles would age and be
    // born at a rate that depends on the size of the view.
    EXPECT_EQ(Layer().Playback[0].EmittedCount, 1) << "one birth for the 25 copies";
    // FrameElapsed stays at 20, so it is the pause alone that holds the clock and the births.
    GamePaused = true;
    Draw();
    EXPECT_EQ(Layer().Clock, 20);
    EXPECT_EQ(Layer().Playback[0].EmittedCount, 1);
    EXPECT_EQ(Copies().size(), 25u) << "the frozen particle is still drawn in every copy";
}

TEST_F(BackdropDrawing, AnEffectOfNoWidthOrHeightDrawsNothing) {
    FrameElapsed = 16;
    // A size of zero cannot serve as a tiling step, and a negative one is turned away in the same
    // manner.
    for (const auto& [width, height] : {std::pair{0, 50}, std::pair{100, 0}, std::pair{-4, 50}}) {
        Effects[0].Width = width, Effects[0].Height = height;
        Draw();
        EXPECT_TRUE(device->CallsNamed("DrawPrimitiveUP").empty()) << width << " x " << height;
    }
    // The clock is not reset between the three cases: 3 * 16 = 48.
    EXPECT_EQ(Layer().Clock, 48) << "its clock still runs";
}

TEST_F(BackdropDrawing, TheDepthTestIsOffWhileItDrawsAndAsThePassHadItAfterwards) {
    // Both starting values are tried, since a drawing that simply switched the test on at its end
    // would pass with 1 alone.
    for (const uint32_t before : {1u, 0u}) {
        SCOPED_TRACE(before);
        // Draw clears the record, so this call is not among the states read below and the first
        // one there belongs to the drawing.
        ASSERT_EQ(device->SetRenderState(gfx::RsZEnable, before), gfx::Ok);
        Draw();
        const auto states = device->CallsNamed("SetRenderState");
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.front().args, (std::vector<uint32_t>{gfx::RsZEnable, 0}));
        EXPECT_EQ(device->GetRenderState(gfx::RsZEnable), before);
    }
}

}  // namespace
}  // namespace tk::test
