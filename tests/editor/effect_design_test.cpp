/*
 * Drives EffectDesignCanvas with mouse events and drawing passes and checks what they do to the
 * global Effects, the shared EffectDesignState and the render device. The mouse tests write
 * numbers into a pick surface in memory: n stands for entry n - 1 of DisplayList and 0 for empty
 * space. A move without a button reads that number into HoveredLayer, a press acts on it, and a
 * move with a button held edits or pans from the stored drag point. The drawing tests inspect
 * recorded device calls, and the last test renders the pick numbers and then hovers over them.
 */
#include "editor/resources/effect_design.h"

#include "render/render_fixture.h"

#include "editor/map/editor_drawing.h"
#include "editor/map/editor_matrices.h"
#include "engine/base/error.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/map_drawing.h"

#include "platform/gfx/math.h"
#include "platform/gfx/recording.h"
#include "platform/gfx/texture_loader.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tk {
namespace {

// These are bits, so buttons held together add up: Left | Middle is 5, which equals neither single
// button.
constexpr int32_t Left = 1, Right = 2, Middle = 4;
// Views, pick surface and back buffer share this size, so the centre is pixel (128, 128) and many
// expected coordinates below are offsets from it.
constexpr int32_t Size = 256;

// A picking image whose pixels the test sets, as red << 16 | green << 8 | blue.
class PixelSurface : public gfx::Surface {
public:
    PixelSurface() : pixels(size_t(Size) * Size) {}
    uint32_t Width() const override { return Size; }
    uint32_t Height() const override { return Size; }
    uint32_t GetFormat() const override { return gfx::FormatX8R8G8B8; }
    // Hands out the vector's own memory, so a value written with Set is seen by the next lock. The
    // pitch is in bytes: 256 pixels of 4 bytes make 1024.
    gfx::HResult LockRect(gfx::LockedRect& locked) override {
        locked.pitch = Size * 4;
        locked.bits = reinterpret_cast<uint8_t*>(pixels.data());
        return gfx::Ok;
    }
    gfx::HResult UnlockRect() override { return gfx::Ok; }
    void Set(int x, int y, uint32_t value) { pixels[size_t(y) * Size + size_t(x)] = value; }

    std::vector<uint32_t> pixels;
};

// A mask of -1 has every bit set and so marks all properties as keyed. What is not set here keeps
// EffectKey's defaults; the tests rely on graphic 0 and scale 1 among them.
EffectKey Keyed(int32_t layer, int32_t mask, int32_t x, int32_t y, int32_t z) {
    EffectKey key;
    key.Layer = layer;
    key.KeyedProperties = mask;
    key.X = x, key.Y = y, key.Z = z;
    return key;
}

// One cell and one frame, so the graphic is drawn whole unless a test splits it. Mode 1 makes it
// flat: drawn in screen space, and not turned upright when inserted in the Front view.
EffectFrame Sheet(int32_t width, int32_t height, uint8_t mode) {
    EffectFrame g;
    g.Width = width, g.Height = height;
    g.TilesPerRow = 1, g.TilesPerColumn = 1, g.FrameCount = 1;
    g.Mode = mode;
    return g;
}

// One effect of three key frames over a 64 x 32 graphic and a flat 32 x 32
// one; layer 4 keyed at frame 0 and shown.
class EffectDesignTest : public ::testing::Test {
protected:
    // The display entry must agree with the key of frame 0. It is entry 0, so its pick number is 1
    // although its Layer is 4. HighestLayerId matches that 4, which makes the next inserted layer
    // 5.
    void SetUp() override {
        GameDataGlobals::Reset();
        Effects.resize(1);
        Effect& effect = Effects[0];
        effect.Graphics = {Sheet(64, 32, 0), Sheet(32, 32, 1)};
        effect.Sequence.resize(3);
        effect.Sequence[0] = {Keyed(4, -1, 10, 20, 0)};
        state.Effect = 0;
        state.HighestLayerId = 4;
        state.ViewTabs = {EffectViewTab::Top, EffectViewTab::Front};
        state.DisplayList = {{effect.Sequence[0][0], {0, 0, 0, 0}}};
        // The state and the test hold the same surface, so PaintLayer can change the picking image
        // between two mouse events.
        state.PickSurface = surface;
        state.PickFormat = int32_t(gfx::FormatX8R8G8B8);
    }
    void TearDown() override {
        test::ResetRenderGlobals();
        GameDataGlobals::Reset();
    }

    // The layer under (x, y) as the picking pass would leave it.
    void PaintLayer(int x, int y, uint32_t number) { surface->Set(x, y, number); }
    EffectDesignOutcome Hover(int32_t view, float x, float y, int32_t shift = 0) {
        return canvas.MouseMove(view, 0, shift, x, y, Size, Size);
    }
    // Does not hover first: the press works on the HoveredLayer that an earlier event left behind,
    // so a test that wants to grab a layer has to call Hover before.
    EffectDesignOutcome Down(int32_t view, int32_t button, float x, float y, int32_t shift = 0) {
        return canvas.MouseDown(view, button, shift, x, y, Size, Size);
    }
    // The button comes last here but second in MouseMove, so a drag with another button must also
    // pass the shift value.
    EffectDesignOutcome Drag(int32_t view, float x, float y, int32_t shift = 0, int32_t button = Left) {
        return canvas.MouseMove(view, button, shift, x, y, Size, Size);
    }

    std::shared_ptr<PixelSurface> surface = std::make_shared<PixelSurface>();
    // Declared before canvas, which is built from it. The canvas works on this object in place, so
    // a test can change the state between two calls.
    EffectDesignState state;
    EffectDesignCanvas canvas{state};
};

TEST_F(EffectDesignTest, AClickOnEmptySpaceInsertsALayerFromTheViewsCentreWhateverThePan) {
    // A pan that were added would show in the result. The click lies (200 - 128, 50 - 128) = (72,
    // -78) from the centre, and exactly that is stored.
    state.PanX = 30, state.PanY = -12;
    EXPECT_EQ(Hover(0, 200, 50).Pointer, EffectPointer::Cross);
    const EffectDesignOutcome top = Down(0, Left, 200, 50);
    EXPECT_TRUE(top.Dirty);
    EXPECT_TRUE(top.RedrawBoth);
    EXPECT_EQ(top.Pointer, EffectPointer::SizeAll);
    ASSERT_EQ(Effects[0].Sequence[0].size(), 2u);
    const EffectKey& made = Effects[0].Sequence[0][1];
    EXPECT_EQ(made.Layer, 5);
    EXPECT_EQ(made.KeyedProperties, -1);
    EXPECT_EQ(made.GraphicIndex, 0);
    EXPECT_EQ(std::tuple(made.X, made.Y, made.Z), std::tuple(72, -78, 0));
    EXPECT_EQ(made.Rotation, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(std::tuple(made.Color, made.Scale), std::tuple(-1, 1.0f));
    EXPECT_EQ(state.HighestLayerId, 5);
    // The new layer joins the display list and becomes the hovered one at once, so the button
    // still held has a layer to drag without another pick.
    ASSERT_EQ(state.DisplayList.size(), 2u);
    EXPECT_EQ(state.HoveredLayer, 1);
    EXPECT_EQ(state.DisplayList[1].Key, made);
    // Only the drag point is snapped to the grid of 4, which turns 50 into 48; the layer itself
    // keeps the unsnapped -78.
    EXPECT_EQ(std::tuple(state.DragX, state.DragY), std::tuple(200.0f, 48.0f));

    // In the Front view at key frame 2, standing up; a flat graphic does not.
    state.Frame = 2;
    // The layer inserted last is still hovered, and a press would grab it. With -1 the press lands
    // on empty space and inserts again.
    state.HoveredLayer = -1;
    Down(1, Left, 200, 50);
    state.HoveredLayer = -1;
    state.InsertGraphic = 1;
    state.Tool = EffectTool::Scale;
    EXPECT_EQ(Down(1, Left, 200, 50).Pointer, EffectPointer::SizeDiagonal);
    ASSERT_EQ(Effects[0].Sequence[2].size(), 2u);
    // Taken after both inserts, because the second may reallocate the vector and leave an earlier
    // reference dangling.
    const EffectKey& standing = Effects[0].Sequence[2][0];
    // In the Front view the height on screen is z and grows upwards: 128 - 50 = 78, while y stays
    // 0.
    EXPECT_EQ(std::tuple(standing.Layer, standing.X, standing.Y, standing.Z), std::tuple(6, 72, 0, 78));
    // The x and w parts of the quaternion, about -0.707 and 0.707, describe a turn of -90 degrees
    // about the x axis, which stands the graphic up.
    EXPECT_NEAR(standing.Rotation[0], -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(standing.Rotation[3], std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(Effects[0].Sequence[2][1].GraphicIndex, 1);
    EXPECT_EQ(Effects[0].Sequence[2][1].Rotation, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(Effects[0].Sequence[1].size(), 0u);
}

TEST_F(EffectDesignTest, WithoutAnInsertGraphicOrOnALayerAClickChangesNothingAndMarksNothing) {
    const Effect before = Effects[0];
    state.InsertGraphic = -1;
    EXPECT_EQ(Hover(0, 200, 50).Pointer, EffectPointer::Arrow);
    EXPECT_EQ(Down(0, Left, 200, 50), EffectDesignOutcome{});

    state.InsertGraphic = 0;
    PaintLayer(100, 100, 1);
    // Mouse positions are rounded to the nearest pixel, so (100.4, 99.6) reads (100, 100). Cutting
    // off the fraction would read row 99, where the image holds 0.
    EXPECT_EQ(Hover(0, 100.4f, 99.6f).Pointer, EffectPointer::SizeAll);
    EXPECT_EQ(state.HoveredLayer, 0);
    // A press on a layer only prepares a drag, so nothing is marked dirty and no redraw is asked
    // for.
    EXPECT_EQ(Down(0, Left, 100, 100), EffectDesignOutcome{});
    EXPECT_EQ(Effects[0].Sequence, before.Sequence);
    EXPECT_EQ(state.HighestLayerId, 4);
}

TEST_F(EffectDesignTest, MoveDragsInGridSteps) {
    PaintLayer(100, 100, 1);
    Hover(0, 100, 100);
    Down(0, Left, 100, 100);
    // Under a grid step the snapped point has not moved.
    EXPECT_EQ(Drag(0, 101.9f, 101), EffectDesignOutcome{});
    // Positions snap down to multiples of 4: (104, 97) becomes (104, 96), which is (+4, -4) from
    // the pressed point, so (10, 20) moves to (14, 16).
    const EffectDesignOutcome step = Drag(0, 104, 97);
    EXPECT_TRUE(step.Dirty);
    EXPECT_TRUE(step.RedrawBoth);
    EXPECT_EQ(std::tuple(Effects[0].Sequence[0][0].X, Effects[0].Sequence[0][0].Y), std::tuple(14, 16));
    EXPECT_EQ(state.DisplayList[0].Key, Effects[0].Sequence[0][0]);
    // The drag keeps its layer wherever the mouse goes.
    Drag(0, 8, 200);
    // The image holds 0 at (8, 200), but a drag does not pick again. Distances count from the last
    // drag point (104, 96): x is 14 - 96 = -82 and y is 16 + 104 = 120.
    EXPECT_EQ(state.HoveredLayer, 0);
    EXPECT_EQ(std::tuple(Effects[0].Sequence[0][0].X, Effects[0].Sequence[0][0].Y), std::tuple(-82, 120));

    // Shift: steps of 16.
    Down(0, Left, 96, 96, ShiftKey);
    // With Shift, 111 snaps down to 96, the pressed point, and nothing moves; 112 is the next
    // multiple of 16, so x goes from -82 to -66.
    EXPECT_EQ(Drag(0, 111, 96, ShiftKey), EffectDesignOutcome{});
    Drag(0, 112, 96, ShiftKey);
    EXPECT_EQ(Effects[0].Sequence[0][0].X, -66);
    // Without snapping: single pixels; the Front view moves along z.
    state.SnapToGrid = false;
    state.ActiveView = 1;
    Down(1, Left, 50, 50);
    // One pixel right and three down: x rises to -65, z falls to -3, and y keeps its 120.
    Drag(1, 51, 53);
    EXPECT_EQ(std::tuple(Effects[0].Sequence[0][0].X, Effects[0].Sequence[0][0].Y, Effects[0].Sequence[0][0].Z),
              std::tuple(-65, 120, -3));
    EXPECT_EQ(Effects[0].Sequence[0][0].KeyedProperties, -1);
}

TEST_F(EffectDesignTest, DraggingWhereTheLayerHasNoKeyAddsAKeyOfTheEditedPropertyOnly) {
    // Layer 4 has its only key at frame 0. The display list still shows it at frame 1, so it can
    // be picked and dragged although Sequence[1] is empty.
    state.Frame = 1;
    state.Tool = EffectTool::Scale;
    PaintLayer(60, 60, 1);
    EXPECT_EQ(Hover(0, 60, 60).Pointer, EffectPointer::SizeDiagonal);
    Down(0, Left, 60, 60);
    // The scale grows by 1/40 for each pixel to the right: 8 pixels add 0.2, and the 4 of the
    // later step add 0.1. The vertical part of the move does not count.
    EXPECT_TRUE(Drag(0, 68, 90).Dirty);
    ASSERT_EQ(Effects[0].Sequence[1].size(), 1u);
    // The added key carries all values of the shown layer, but its mask names the scale alone, so
    // its position and rotation do not count as keyed at frame 1.
    EffectKey expected = Effects[0].Sequence[0][0];
    expected.KeyedProperties = EffectKeyScale;
    expected.Scale = 1.2f;
    EXPECT_EQ(Effects[0].Sequence[1][0], expected);
    EXPECT_EQ(Effects[0].Sequence[0][0].Scale, 1.0f);
    // The next step edits that key instead of adding one.
    Drag(0, 72, 90);
    ASSERT_EQ(Effects[0].Sequence[1].size(), 1u);
    EXPECT_NEAR(Effects[0].Sequence[1][0].Scale, 1.3f, 1e-6f);
}

TEST_F(EffectDesignTest, AMiddleDragPansBothViewsWithoutMarkingTheEffect) {
    const Effect before = Effects[0];
    // Panning does not snap. The drag point keeps its fraction, and 50.5 - 40 = 10.5 ends up as 10
    // in the whole-number PanX.
    EXPECT_EQ(Down(0, Middle, 50.5f, 50), EffectDesignOutcome{});
    const EffectDesignOutcome pan = Drag(0, 40, 45, 0, Middle);
    EXPECT_TRUE(pan.RedrawBoth);
    EXPECT_FALSE(pan.Dirty);
    EXPECT_EQ(std::tuple(state.PanX, state.PanY), std::tuple(10, 5));
    EXPECT_EQ(std::tuple(state.DragX, state.DragY), std::tuple(40.0f, 45.0f));
    // The mouse distance is multiplied by ViewScale: 10 pixels at scale 2 add 20 to the 10 already
    // there.
    state.ViewScale = 2.0f;
    Drag(0, 30, 45, 0, Middle);
    EXPECT_EQ(state.PanX, 30);
    EXPECT_EQ(Effects[0].Sequence, before.Sequence);
    // Right with another button, or the right button alone, drags nothing.
    EXPECT_EQ(Drag(0, 0, 0, 0, Right), EffectDesignOutcome{});
    EXPECT_EQ(Drag(0, 0, 0, 0, Left | Middle), EffectDesignOutcome{});
}

TEST_F(EffectDesignTest, ARightClickOpensTheMenuOnlyOverALayer) {
    Hover(0, 10, 10);
    EXPECT_EQ(Down(0, Right, 10, 10), EffectDesignOutcome{});
    PaintLayer(10, 10, 1);
    Hover(0, 10, 10);
    EXPECT_TRUE(Down(0, Right, 10, 10).OpenMenu);
    // A number beyond the display list is an old image: nothing is there.
    PaintLayer(10, 10, 2);
    Hover(0, 10, 10);
    EXPECT_EQ(state.HoveredLayer, -1);
    EXPECT_FALSE(Down(0, Right, 10, 10).OpenMenu);
}

TEST_F(EffectDesignTest, WithoutASequenceOrAPickSurfaceTheMouseDoesNothing) {
    // Without key frames there is nowhere to insert a layer, so empty space shows the arrow
    // instead of the cross.
    Effects[0].Sequence.clear();
    const Effect before = Effects[0];
    EXPECT_EQ(Hover(0, 200, 50).Pointer, EffectPointer::Arrow);
    EXPECT_EQ(Down(0, Left, 200, 50), EffectDesignOutcome{});
    EXPECT_EQ(Effects[0].Sequence, before.Sequence);

    // One empty key frame gives an insert its place again, so the absent surface alone is what
    // stops the mouse here.
    Effects[0].Sequence.resize(1);
    state.PickSurface.reset();
    EXPECT_EQ(Hover(0, 200, 50), EffectDesignOutcome{});
    EXPECT_EQ(Down(0, Left, 200, 50), EffectDesignOutcome{});
    EXPECT_EQ(Down(0, Middle, 200, 50), EffectDesignOutcome{});
    EXPECT_TRUE(Effects[0].Sequence[0].empty());
    // Effects has a single entry, so index 3 is out of range and the press must leave everything
    // alone even with the surface back.
    state.Effect = 3;
    state.PickSurface = surface;
    EXPECT_EQ(Down(0, Left, 200, 50), EffectDesignOutcome{});
}

TEST_F(EffectDesignTest, EnteringTheOtherViewRepaintsItBeforeItsFirstPick) {
    std::vector<int32_t> repainted;
    // Shares the state with the fixture's canvas but has a repaint callback. The layer is painted
    // only inside that callback, so SizeAll in view 1 proves that the repaint comes before the
    // pixel is read.
    EffectDesignCanvas painting(state, [&](int32_t view) {
        repainted.push_back(view);
        // View 1's picking pass shows the layer under the mouse.
        PaintLayer(30, 30, 1);
    });
    EXPECT_EQ(painting.MouseMove(0, 0, 0, 30, 30, Size, Size).Pointer, EffectPointer::Cross);
    EXPECT_TRUE(repainted.empty());
    EXPECT_EQ(painting.MouseMove(1, 0, 0, 30, 30, Size, Size).Pointer, EffectPointer::SizeAll);
    EXPECT_EQ(repainted, std::vector<int32_t>{1});
    EXPECT_EQ(state.ActiveView, 1);
    EXPECT_EQ(state.HoveredLayer, 0);

    // Without a way to repaint, the outcome asks for it.
    EXPECT_TRUE(Hover(0, 30, 30).RedrawActive);
    // The call above made view 0 the active one, so entering it again asks for nothing.
    EXPECT_FALSE(Hover(0, 30, 30).RedrawActive);
}

// The recording device as RenderDevice, 256 x 256 with a depth buffer.
class EffectDesignDrawingTest : public EffectDesignTest {
protected:
    // The base SetUp comes first, since it resets the game data and fills the state extended here.
    // PresentParameters must be set as a global too: the clear takes its depth format from there.
    void SetUp() override {
        EffectDesignTest::SetUp();
        gfx::PresentParameters p;
        p.backBufferWidth = Size, p.backBufferHeight = Size;
        p.windowed = 1;
        p.enableAutoDepthStencil = 1;
        p.autoDepthStencilFormat = gfx::FormatD16;
        PresentParameters = p;
        auto made = std::make_unique<gfx::RecordingDevice>(p);
        device = made.get();
        RenderDevice = std::move(made);
        state.ViewWindows = {21, 22};
        // With up at -y and one unit per pixel, world x grows to the right and world y down the
        // screen: (72, -78, 0) falls on pixel (200, 50).
        state.View = gfx::MatrixLookAtLH({0, 0, 256}, {0, 0, 0}, {0, -1, 0});
        state.Projection = gfx::MatrixOrthoLH(256, 256, 1, 1000);
        state.Viewport = {0, 0, Size, Size, 0, 1};
    }
    std::vector<gfx::RecordedCall> Draws(uint32_t primitive) const {
        std::vector<gfx::RecordedCall> found;
        for (const auto& call : device->CallsNamed("DrawPrimitiveUP"))
            if (call.args[0] == primitive) found.push_back(call);
        return found;
    }
    // The recorded data holds the raw bytes of the vertices. Copying vertex i out avoids reading
    // it through a pointer that may not be aligned for the type.
    static WorldVertex WorldAt(const gfx::RecordedCall& call, size_t i) {
        WorldVertex v;
        std::memcpy(&v, call.data.data() + i * sizeof(WorldVertex), sizeof v);
        return v;
    }
    static ScreenVertex ScreenAt(const gfx::RecordedCall& call, size_t i) {
        ScreenVertex v;
        std::memcpy(&v, call.data.data() + i * sizeof(ScreenVertex), sizeof v);
        return v;
    }

    // The extent of a world quad's corners and texture coordinates.
    struct Extent {
        // Each range starts inverted, so the first corner sets both of its ends.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        float minU = 1e9f, maxU = -1e9f, minV = 1e9f, maxV = -1e9f;
    };
    static Extent ExtentOf(const gfx::RecordedCall& quad) {
        Extent e;
        for (size_t i = 0; i < 4; ++i) {
            const WorldVertex v = WorldAt(quad, i);
            e.minX = std::min(e.minX, v.x), e.maxX = std::max(e.maxX, v.x);
            e.minY = std::min(e.minY, v.y), e.maxY = std::max(e.maxY, v.y);
            e.minU = std::min(e.minU, v.u), e.maxU = std::max(e.maxU, v.u);
            e.minV = std::min(e.minV, v.v), e.maxV = std::max(e.maxV, v.v);
        }
        return e;
    }

    // Not owned: RenderDevice owns the device, so this pointer dangles once a test replaces or
    // resets RenderDevice.
    gfx::RecordingDevice* device = nullptr;
};

// Every drawing call fails.
class FailingDrawDevice : public gfx::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    // The other calls still reach the recording base, so the failure strikes inside a scene that
    // has begun.
    gfx::HResult DrawPrimitiveUP(uint32_t, uint32_t, const void*, uint32_t) override { return gfx::ErrInvalidCall; }
};

TEST_F(EffectDesignDrawingTest, TheVisiblePassClearsDrawsTheGridAndTheLayersAndPresents) {
    canvas.DrawDesignView(true, 1);
    const auto clears = device->CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].args[0], gfx::ClearTarget | gfx::ClearZBuffer);
    EXPECT_EQ(clears[0].args[1], 0xFF000000u);
    // 65 lines in each of four families, then three axes.
    const auto lines = Draws(gfx::LineList);
    ASSERT_EQ(lines.size(), 263u);
    EXPECT_EQ(WorldAt(lines[0], 0).diffuse, 0xFF333333u);
    EXPECT_EQ(std::tuple(WorldAt(lines[0], 0).x, WorldAt(lines[0], 0).y), std::tuple(-1024.0f, -1000.0f));
    EXPECT_EQ(WorldAt(lines[262], 1).diffuse, 0xFF666666u);
    EXPECT_EQ(WorldAt(lines[262], 1).z, 10000.0f);
    // Layer 4 at (10, 20, 0): corner (-22, 4), 64 x 32, in its colour.
    const auto quads = Draws(gfx::TriangleStrip);
    ASSERT_EQ(quads.size(), 1u);
    for (size_t i = 0; i < 4; ++i) {
        const WorldVertex v = WorldAt(quads[0], i);
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
        EXPECT_EQ(v.specular, 0xFF000000u);
        EXPECT_EQ(v.z, 0.0f);
    }
    const Extent e = ExtentOf(quads[0]);
    EXPECT_EQ(std::tuple(e.minX, e.maxX, e.minY, e.maxY), std::tuple(-22.0f, 42.0f, 4.0f, 36.0f));
    const auto presents = device->CallsNamed("Present");
    ASSERT_EQ(presents.size(), 1u);
    // View 1 presents into the second entry of ViewWindows, and view 0, further down, into the
    // first.
    EXPECT_EQ(presents[0].args[0], 22u);
    EXPECT_EQ(device->CallsNamed("BeginScene").size(), 1u);
    EXPECT_EQ(device->CallsNamed("EndScene").size(), 1u);

    // White when "bg" is down; neither grid nor axes without "grid".
    device->ClearCalls();
    state.BackgroundColor = true;
    state.ShowGrid = false;
    canvas.DrawDesignView(true, 0);
    EXPECT_EQ(device->CallsNamed("Clear")[0].args[1], 0xFFFFFFFFu);
    EXPECT_TRUE(Draws(gfx::LineList).empty());
    EXPECT_EQ(Draws(gfx::TriangleStrip).size(), 1u);
    EXPECT_EQ(device->CallsNamed("Present")[0].args[0], 21u);
}

TEST_F(EffectDesignDrawingTest, ThePickingPassDrawsEachLayerBlackWithItsPickNumberAndPresentsNothing) {
    EffectKey flat = Keyed(7, -1, 72, -78, 0);
    flat.GraphicIndex = 1;
    EffectKey none = Keyed(8, -1, 0, 0, 0);
    none.GraphicIndex = -1;
    state.DisplayList.push_back({none, {0, 0, 0, 0}});
    // The entry before has graphic -1 and is skipped but still uses up its number, so this one at
    // index 2 gets 3. The number comes from the place in the list, not from Layer, which is 7.
    state.DisplayList.push_back({flat, {0, 0, 0, 0}});
    // A depth format of 0 means there is no depth buffer, and the clear then leaves out the depth
    // flag.
    PresentParameters.autoDepthStencilFormat = 0;
    canvas.DrawDesignView(false, 0);
    const auto clears = device->CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].args[0], gfx::ClearTarget);
    EXPECT_EQ(clears[0].args[1], 0u);
    EXPECT_TRUE(Draws(gfx::LineList).empty());
    EXPECT_TRUE(device->CallsNamed("Present").empty());
    const auto quads = Draws(gfx::TriangleStrip);
    ASSERT_EQ(quads.size(), 2u);  // the layer without a graphic is not drawn
    EXPECT_EQ(WorldAt(quads[0], 0).diffuse, 0xFF000000u);
    // The specular colour is added to the black diffuse colour, so the pixel ends up holding the
    // bare number. That is why the pass must switch specular on.
    EXPECT_EQ(WorldAt(quads[0], 0).specular, 1u);
    // The flat graphic in screen space at its projected point, (200, 50).
    ASSERT_EQ(quads[1].args[2], sizeof(ScreenVertex));
    const ScreenVertex topLeft = ScreenAt(quads[1], 1);
    EXPECT_EQ(topLeft.specular, 3u);
    EXPECT_NEAR(topLeft.x, 200 - 16 - 0.5f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 50 - 16 - 0.5f, 1e-3f);
    const ScreenVertex bottomRight = ScreenAt(quads[1], 2);
    EXPECT_NEAR(bottomRight.x, 200 + 16 - 0.5f, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 50 + 16 - 0.5f, 1e-3f);
    // Specular on, and back to world vertices after the flat graphic.
    bool specular = false;
    for (const auto& call : device->CallsNamed("SetRenderState"))
        if (call.args[0] == gfx::RsSpecularEnable) specular = call.args[1] == 1;
    EXPECT_TRUE(specular);
    const auto formats = device->CallsNamed("SetVertexShader");
    ASSERT_GE(formats.size(), 2u);
    EXPECT_EQ(formats[formats.size() - 2].args[0], uint32_t(ScreenVertexFormat));
    // A vertex format stays in force until it is changed, so a screen format left behind would
    // make the next world quad be read with the wrong layout.
    EXPECT_EQ(formats.back().args[0], uint32_t(WorldVertexFormat));
}

TEST_F(EffectDesignDrawingTest, LayersShowTheSheetCellOfTheKeyFrameScaledAboutTheirPosition) {
    Effect& effect = Effects[0];
    effect.Graphics[0].TilesPerRow = 4, effect.Graphics[0].TilesPerColumn = 2;
    effect.Graphics[0].FrameCount = 8, effect.Graphics[0].FrameDuration = 100;
    effect.SequenceFrameDuration = 250;
    state.Frame = 2;  // 500 ms: frame 5, column 1, row 1
    state.DisplayList[0].Key.Scale = 2.0f;
    state.ShowGrid = false;
    canvas.DrawDesignView(true, 0);
    const auto quads = Draws(gfx::TriangleStrip);
    ASSERT_EQ(quads.size(), 1u);
    const Extent e = ExtentOf(quads[0]);
    // Scale 2 makes the 64 x 32 cell 128 x 64 about the unscaled position (10, 20): x is 10 - 64
    // to 10 + 64, y is 20 - 32 to 20 + 32.
    EXPECT_EQ(std::tuple(e.minX, e.maxX, e.minY, e.maxY), std::tuple(-54.0f, 74.0f, -12.0f, 52.0f));
    // Column 1 of 4 spans u from 0.25 to 0.5, and row 1 of 2 spans v from 0.5 to 1.
    EXPECT_EQ(std::tuple(e.minU, e.maxU, e.minV, e.maxV), std::tuple(0.25f, 0.5f, 0.5f, 1.0f));

    // A sheet without columns or rows is drawn whole.
    device->ClearCalls();
    effect.Graphics[0].TilesPerRow = 0, effect.Graphics[0].TilesPerColumn = 0;
    canvas.DrawDesignView(true, 0);
    const Extent whole = ExtentOf(Draws(gfx::TriangleStrip).at(0));
    EXPECT_EQ(std::tuple(whole.minU, whole.maxU, whole.minV, whole.maxV), std::tuple(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(EffectDesignDrawingTest, WithoutASequenceOnlyTheFirstCellOfGraphicZeroIsShownCentred) {
    // The display list still has its entry, but without a sequence it is not drawn: the quad
    // expected below is centred on 0 and not on (10, 20).
    Effects[0].Sequence.clear();
    Effects[0].Graphics[0].TilesPerRow = 4, Effects[0].Graphics[0].TilesPerColumn = 2;
    state.ShowGrid = false;
    canvas.DrawDesignView(true, 0);
    auto quads = Draws(gfx::TriangleStrip);
    ASSERT_EQ(quads.size(), 1u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(WorldAt(quads[0], i).diffuse, 0xFFFFFFFFu);
        EXPECT_EQ(WorldAt(quads[0], i).specular, 0u);
    }
    const Extent e = ExtentOf(quads[0]);
    EXPECT_EQ(std::tuple(e.minX, e.maxX, e.minY, e.maxY), std::tuple(-32.0f, 32.0f, -16.0f, 16.0f));
    EXPECT_EQ(std::tuple(e.minU, e.maxU, e.minV, e.maxV), std::tuple(0.0f, 0.25f, 0.0f, 0.5f));
    // A flat graphic 0 in screen space about pixel (128, 128).
    device->ClearCalls();
    std::swap(Effects[0].Graphics[0], Effects[0].Graphics[1]);
    canvas.DrawDesignView(true, 0);
    quads = Draws(gfx::TriangleStrip);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].args[2], sizeof(ScreenVertex));
    EXPECT_EQ(ScreenAt(quads[0], 1).x, 112 - 0.5f);
    // The picking pass draws nothing.
    device->ClearCalls();
    canvas.DrawDesignView(false, 0);
    EXPECT_TRUE(Draws(gfx::TriangleStrip).empty());
    // The clear still runs, so no number from an earlier pass is left in the image.
    EXPECT_EQ(device->CallsNamed("Clear").size(), 1u);
}

TEST_F(EffectDesignDrawingTest, AFailingDeviceEndsTheSceneAndIsRaised) {
    // Takes the parameters before the assignment below destroys the old device. From then on the
    // fixture's device pointer must not be used, and the calls are read through recorded.
    auto failing = std::make_unique<FailingDrawDevice>(RenderDevice->GetPresentParameters());
    FailingDrawDevice* recorded = failing.get();
    RenderDevice = std::move(failing);
    EXPECT_THROW(canvas.DrawDesignView(true, 0), Error);
    EXPECT_EQ(recorded->CallsNamed("BeginScene").size(), 1u);
    // EndScene is called although drawing failed, so the device is not left inside an open scene,
    // while the unfinished picture is not presented.
    EXPECT_EQ(recorded->CallsNamed("EndScene").size(), 1u);
    EXPECT_TRUE(recorded->CallsNamed("Present").empty());
    // Without a device nothing is drawn.
    RenderDevice.reset();
    EXPECT_NO_THROW(canvas.DrawDesignView(true, 0));
}

// The picking pass on the OpenGL device, read back from the pick surface.
class EffectDesignPickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::Reset();
        // A fatal failure inside a helper ends only that helper. The wrapper ends SetUp as well,
        // and the test body is then not run without a renderer.
        ASSERT_NO_FATAL_FAILURE(test::StartHeadlessRenderer(Size, Size));
    }
    void TearDown() override {
        test::ResetRenderGlobals();
        GameDataGlobals::Reset();
    }
};

// 32 x 32: magenta (transparent) in the top-left quarter, red elsewhere.
std::vector<uint8_t> QuarterCutPicture() {
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(0xFFFF0000u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.setPixel(x, y, 0xFFFF00FFu);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

TEST_F(EffectDesignPickingTest, EachCoveredPixelHoldsItsLayersNumberAndTransparentOnesWhatLiesBehind) {
    Effects.resize(1);
    Effects[0].Graphics = {Sheet(64, 64, 0)};
    Effects[0].Sequence.resize(1);
    EffectDesignState state;
    state.Effect = 0;
    // The 64 x 64 quads cover pixels 96 to 160 for the first layer and 16 to 80 for the second, on
    // both axes.
    state.DisplayList = {{Keyed(0, -1, 0, 0, 0), {0, 0, 0, 0}}, {Keyed(1, -1, -80, -80, 0), {0, 0, 0, 0}}};
    const std::vector<uint8_t> picture = QuarterCutPicture();
    state.GraphicTextures = {CreateTextureFromBytes(picture, 0, 0, 0xFFFF00FFu, 0, gfx::ImageFilterPoint, 1,
                                                    gfx::ImageFilterPoint)};
    ASSERT_TRUE(state.GraphicTextures[0]);
    state.PickSurface = CreateRenderTargetSurface(Size, Size, state.PickFormat);
    ASSERT_TRUE(state.PickSurface);

    // As the panel sets up the Top camera and the picking pass.
    ApplyDefaultRenderStates();
    gfx::Device& device = *RenderDevice;
    // With culling off, a quad is drawn whichever way its corners wind for this camera.
    ASSERT_EQ(device.SetRenderState(gfx::RsCullMode, gfx::CullNone), gfx::Ok);
    state.View = SetViewLookAt(0, 0, 256, 0, 0, 0, 0, -1, 0);
    state.Projection = MakeOrthoMatrix(256, 256, 1, 1000);
    state.World = MakeIdentityMatrix();
    std::shared_ptr<gfx::Surface> target, depth;
    ASSERT_EQ(device.GetRenderTarget(target), gfx::Ok);
    ASSERT_EQ(device.GetDepthStencilSurface(depth), gfx::Ok);
    ASSERT_EQ(device.SetRenderTarget(state.PickSurface, depth), gfx::Ok);
    // Read after the pick surface is bound, because binding a render target resets the viewport in
    // Direct3D.
    state.Viewport = device.GetViewport();
    // One and zero store the drawn colour as it is. Blending would mix two layers' numbers into
    // one that belongs to neither.
    ASSERT_EQ(device.SetRenderState(gfx::RsSrcBlend, gfx::BlendOne), gfx::Ok);
    ASSERT_EQ(device.SetRenderState(gfx::RsDestBlend, gfx::BlendZero), gfx::Ok);
    // As drawn colours simply overwrite, it is the alpha test that keeps a transparent texel from
    // writing its layer's number.
    ASSERT_EQ(device.SetRenderState(gfx::RsAlphaRef, 25), gfx::Ok);
    EffectDesignCanvas canvas(state);
    canvas.DrawDesignView(false, 0);
    ASSERT_EQ(device.SetRenderTarget(target, depth), gfx::Ok);

    gfx::Surface& pick = *state.PickSurface;
    // The 32 pixel picture is drawn at double size, so the first layer's cut-out covers 96 to 127
    // and this is its first opaque pixel.
    EXPECT_EQ(ReadSurfacePixel(pick, state.PickFormat, 128, 128), 1);
    EXPECT_EQ(ReadSurfacePixel(pick, state.PickFormat, 150, 150), 1);
    // Layer 0's transparent quarter covers its upper left; layer 1 at (-80, -80).
    EXPECT_EQ(ReadSurfacePixel(pick, state.PickFormat, 104, 104), 0);
    EXPECT_EQ(ReadSurfacePixel(pick, state.PickFormat, 60, 60), 2);
    EXPECT_EQ(ReadSurfacePixel(pick, state.PickFormat, 10, 200), 0);

    // Hovering reads them back.
    state.ActiveView = 0;
    EXPECT_EQ(canvas.MouseMove(0, 0, 0, 128, 128, Size, Size).Pointer, EffectPointer::SizeAll);
    EXPECT_EQ(state.HoveredLayer, 0);
    canvas.MouseMove(0, 0, 0, 104, 104, Size, Size);
    EXPECT_EQ(state.HoveredLayer, -1);
}

}  // namespace
}  // namespace tk
