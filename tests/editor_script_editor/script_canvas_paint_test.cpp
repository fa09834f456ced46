#include "editor/script_editor/script_canvas_paint.h"

#include "editor/project/editor_options.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/script_node_captions.h"
#include "editor_script_editor/node_test_fonts.h"
#include "render/render_fixture.h"

#include "engine/model/globals.h"

#include "platform/gfx/math.h"
#include "platform/gfx/opengl.h"
#include "platform/gfx/recording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tk {
namespace {

constexpr int32_t Width = 240, Height = 160;
constexpr uint32_t Back = 0xFF404040u;
constexpr uint32_t Connection = 0xFF00C000u, Hot = 0xFFFF8000u, Cold = 0xFFA0A0A0u;
constexpr uint32_t Selector = 0xFFFF00FFu;
constexpr uint32_t IconRed = 0xFFFF0000u;

void SetCanvasColour(ScriptCanvasColor which, uint32_t colour) { ScriptCanvasColors[size_t(which)] = int32_t(colour); }

// The canvas on a headless OpenGL device of Width x Height, with plain art:
// a white background tinted by its colours, a white box, a white wedge and
// a red icon for "_Start" only; fonts of 4 x 8 pixel blocks.
class ScriptCanvasPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        auto platform = std::make_shared<gfx::HeadlessPlatform>();
        platform->SetWindow(1, Width, Height);
        gfx::PresentParameters p;
        p.windowed = 1;
        p.backBufferFormat = gfx::FormatX8R8G8B8;
        p.deviceWindow = 1;
        ASSERT_EQ(gfx::MakeOpenGlGraphics(platform)->CreateDevice(0, gfx::DeviceHardware, 1,
                                                                   gfx::CreateHardwareVertexProcessing, p,
                                                                   RenderDevice),
                  gfx::Ok);
        CanvasArt.background = Solid(0xFFFFFFFFu);
        CanvasArt.nodeBox = Solid(0xFFFFFFFFu);
        CanvasArt.connectorTick = Solid(0xFFFFFFFFu);
        const TextureRef icon = Solid(IconRed);
        CanvasArt.icon = [icon](const QString& key) { return key == QLatin1String("_Start") ? icon : nullptr; };
        SetCanvasColour(ScriptCanvasColor::Background1, Back);
        SetCanvasColour(ScriptCanvasColor::Background2, Back);
        // The editor's defaults for the boxes and texts.
        SetCanvasColour(ScriptCanvasColor::Node, 0xFFFFFFFFu);
        SetCanvasColour(ScriptCanvasColor::SelectedNode, 0xFFCCCCFFu);
        SetCanvasColour(ScriptCanvasColor::Text, 0xFF333333u);
        SetCanvasColour(ScriptCanvasColor::Connection, Connection);
        SetCanvasColour(ScriptCanvasColor::HotConnection, Hot);
        SetCanvasColour(ScriptCanvasColor::ColdConnection, Cold);
        SetCanvasColour(ScriptCanvasColor::Selector, Selector);
        Fonts[NodeTitleFont] = test::EvenFont(4, 8);
        Fonts[NodeTextFont] = test::EvenFont(4, 8);
        ObjectModel = std::make_unique<colObjectModel>();
        ObjectModel->Add(QStringLiteral("SYSTEM._Start"), QStringLiteral("_Start"), ObjectModelStyle::Method, {}, 0)
            .SetMAlias(QStringLiteral("Start"));
        ObjectModel->Add(QStringLiteral("SYSTEM._If"), QStringLiteral("_If"), ObjectModelStyle::Method, {}, 0)
            .SetMAlias(QStringLiteral("If"));
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        ScriptCanvasPaintGlobals::Reset();
        EditorOptionGlobals::Reset();
        GameDataGlobals::Reset();
        ObjectModel.reset();
        test::ResetRenderGlobals();
    }

    static TextureRef Solid(uint32_t argb) {
        TextureRef texture;
        EXPECT_EQ(RenderDevice->CreateTexture(4, 4, 1, 0, gfx::FormatA8R8G8B8, gfx::PoolManaged, texture), gfx::Ok);
        gfx::LockedRect locked;
        texture->LockRect(0, locked);
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 4; ++x) std::memcpy(locked.bits + y * uint32_t(locked.pitch) + x * 4, &argb, 4);
        texture->UnlockRect(0);
        return texture;
    }

    static ScriptNode Node(const char* path, float x, float y, std::vector<int32_t> outputs = {}) {
        ScriptNode node;
        node.Path = QString::fromLatin1(path);
        node.X = x, node.Y = y;
        node.Outputs = std::move(outputs);
        return node;
    }

    // Start (selected, its exit linked to node 2) and If (hovered) side by
    // side above a dimmed If; a band dragged in the lower right.
    static NodeCluster Fixture() {
        NodeCluster cluster;
        cluster.Nodes = {Node("_Start", -60, -40, {2}), Node("_If", 60, -40, {-1, -1}), Node("_If", 0, 60)};
        cluster.Nodes[0].Selected = true;
        cluster.Nodes[2].Arguments = {QStringLiteral("a")};
        return cluster;
    }
    static ScriptCanvasState FixtureState() {
        ScriptCanvasState state;
        state.HoverNode = 1;
        state.RubberBand = true;
        state.PressX = 150, state.PressY = 100, state.MouseX = 230, state.MouseY = 150;
        return state;
    }

    static gfx::Image Paint(const ScriptCanvasState& state, NodeCluster& cluster) {
        PaintScriptCanvas(state, cluster, Width, Height);
        gfx::Image image;
        EXPECT_EQ(RenderDevice->ReadBackBuffer(image), gfx::Ok);
        return image;
    }

    // The pixel of a world point at zoom 1 around (0, 0): the projection
    // spans one pixel more than the view.
    static std::pair<uint32_t, uint32_t> PixelOf(float x, float y) {
        return {uint32_t(std::lround(Width / 2.0 + x * Width / (Width + 1.0))),
                uint32_t(std::lround(Height / 2.0 + y * Height / (Height + 1.0)))};
    }
    static uint32_t WorldPixel(const gfx::Image& image, float x, float y) {
        const auto [px, py] = PixelOf(x, y);
        return image.At(px, py) | 0xFF000000u;
    }
    static bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }
    // Whether the colour shows within radius pixels of (px, py).
    static bool ShowsNear(const gfx::Image& image, uint32_t px, uint32_t py, uint32_t colour, int radius = 2) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = int(px) + dx, y = int(py) + dy;
                if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
                if (Near(image.At(uint32_t(x), uint32_t(y)) | 0xFF000000u, colour, 2)) return true;
            }
        return false;
    }
};

testing::AssertionResult HasColour(uint32_t actual, uint32_t expected) {
    if ((((actual ^ expected) & 0xFFFFFFu) == 0) ||
        (std::abs(int(actual & 0xFF) - int(expected & 0xFF)) <= 3 &&
         std::abs(int((actual >> 8) & 0xFF) - int((expected >> 8) & 0xFF)) <= 3 &&
         std::abs(int((actual >> 16) & 0xFF) - int((expected >> 16) & 0xFF)) <= 3))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << QString::number(actual & 0xFFFFFFu, 16).toStdString() << " is not "
                                       << QString::number(expected & 0xFFFFFFu, 16).toStdString();
}

// Alpha a of the colour over the background.
uint32_t Over(uint32_t colour, uint32_t alpha) {
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const double c = (colour >> shift) & 0xFF, b = (Back >> shift) & 0xFF;
        out |= uint32_t(std::lround(b + (c - b) * alpha / 255.0)) << shift;
    }
    return out;
}

TEST_F(ScriptCanvasPaintTest, BoxesAreTintedByTheirStateAndTheLinkAndBandAreDrawn) {
    NodeCluster cluster = Fixture();
    const gfx::Image image = Paint(FixtureState(), cluster);
    ASSERT_EQ(image.width, uint32_t(Width));

    // Every node is laid out: Start is 5 title characters + 48 wide.
    EXPECT_EQ(cluster.Nodes[0].Width, 68);
    EXPECT_EQ(cluster.Nodes[0].Height, 40);
    EXPECT_EQ(cluster.Nodes[2].Width, 64);

    // Start's box from (-94, -60): right of its title, and its icon.
    EXPECT_TRUE(HasColour(WorldPixel(image, -31, -32), 0xFFCCCCFFu)) << "selected";
    EXPECT_TRUE(HasColour(WorldPixel(image, -74, -40), 0xFFCC0000u)) << "the icon in the selected tint";
    // The If boxes carry no icon: their icon corner shows the box.
    EXPECT_TRUE(HasColour(WorldPixel(image, 48, -40), 0xFFFFFFFFu)) << "hovered";
    EXPECT_TRUE(HasColour(WorldPixel(image, -12, 60), Over(0xFFFFFFFFu, 0xA0))) << "dimmed";
    EXPECT_TRUE(HasColour(WorldPixel(image, 110, -70), Back)) << "bare canvas";

    // The curve from Start's exit (-60, -13) down into the input (0, 33),
    // its inner control points a third of the height below and above.
    const auto curve = [](float t) {
        const float s = 1 - t, a = s * s * s, b = 3 * t * s * s, c = 3 * t * t * s, d = t * t * t;
        const float third = 46 / 3.0f;
        return std::pair{-60 * (a + b), -13 * a + (-13 + third) * b + (33 - third) * c + 33 * d};
    };
    for (float t : {0.25f, 0.5f, 0.75f}) {
        const auto [x, y] = curve(t);
        const auto [px, py] = PixelOf(x, y);
        EXPECT_TRUE(ShowsNear(image, px, py, Connection, 1)) << "along the curve at " << t;
    }
    // A straight line would pass here, a quarter of the way.
    const auto [lx, ly] = PixelOf(-45, -1.5f);
    EXPECT_FALSE(ShowsNear(image, lx, ly, Connection, 1)) << "the link bends";

    // Only the If nodes have input stubs, from their top edge 7 up.
    const auto [ix, iy] = PixelOf(60, -64);
    EXPECT_TRUE(ShowsNear(image, ix, iy, Connection, 1));
    const auto [sx, sy] = PixelOf(-60, -64);
    EXPECT_FALSE(ShowsNear(image, sx, sy, Connection, 2)) << "no input on a start node";

    // The band: its outline in the selector colour, filled at alpha 0x33.
    EXPECT_TRUE(HasColour(image.At(200, 130), Over(Selector, 0x33)));
    EXPECT_TRUE(ShowsNear(image, 150, 125, Selector, 1));
    EXPECT_TRUE(ShowsNear(image, 190, 150, Selector, 1));
}

TEST_F(ScriptCanvasPaintTest, ABandDraggedUpAndLeftLooksTheSameAsOneDraggedDownAndRight) {
    NodeCluster cluster = Fixture();
    ScriptCanvasState state = FixtureState();
    const gfx::Image forward = Paint(state, cluster);
    std::swap(state.PressX, state.MouseX);
    std::swap(state.PressY, state.MouseY);
    const gfx::Image backward = Paint(state, cluster);
    EXPECT_TRUE(HasColour(backward.At(200, 130), Over(Selector, 0x33)));
    EXPECT_TRUE(ShowsNear(backward, 150, 125, Selector, 1));
    // The pointer moved, nothing else did; only the band decides the pixels.
    size_t differing = 0;
    for (size_t i = 0; i < forward.pixels.size(); ++i) differing += forward.pixels[i] != backward.pixels[i];
    EXPECT_LT(differing, 200u) << "at most the outline's end pixels";
}

TEST_F(ScriptCanvasPaintTest, ALinkBeingDraggedLightsBothEndsAndGreysTheLinkItReplaces) {
    NodeCluster cluster = Fixture();
    ScriptCanvasState state;
    // From Start's exit 1 with the button down, the pointer over If 1.
    state.HoverNode = 0, state.HoverOutput = 0, state.LinkTargetNode = 1, state.LinkTargetSlot = 0;
    state.PressButton = 1;
    state.MouseX = 180, state.MouseY = 10;
    const gfx::Image image = Paint(state, cluster);
    const auto [mx, my] = PixelOf(-30, 10);
    EXPECT_TRUE(ShowsNear(image, mx, my, Cold)) << "the link the drag would replace";
    EXPECT_FALSE(ShowsNear(image, mx, my, Connection));
    // The wedges 8 pixels square: below Start's exit and above If 1's input.
    const auto [ex, ey] = PixelOf(-60, -16);
    EXPECT_TRUE(HasColour(image.At(ex, ey), Hot)) << "the exit's wedge";
    const auto [wx, wy] = PixelOf(60, -63);
    EXPECT_TRUE(HasColour(image.At(wx, wy), Hot)) << "the input's wedge";
    // Lines to the pointer from both tips.
    const WorldPoint pointer = CanvasScreenToWorld(state, Width, Height, 180, 10);
    const auto [ax, ay] = PixelOf((-60 + pointer.x) / 2, (-13 + pointer.y) / 2);
    EXPECT_TRUE(ShowsNear(image, ax, ay, Hot));
}

TEST_F(ScriptCanvasPaintTest, NodesWhollyOutsideTheViewAddNothingButAreLaidOut) {
    NodeCluster cluster = Fixture();
    const ScriptCanvasState state = FixtureState();
    const gfx::Image alone = Paint(state, cluster);
    // Far off, and one whose box lies just below the view with its input
    // stub reaching into the bottom rows.
    cluster.Nodes.push_back(Node("_If", 2000, 2000));
    const gfx::Image withFar = Paint(state, cluster);
    EXPECT_EQ(withFar.pixels, alone.pixels);
    EXPECT_EQ(cluster.Nodes[3].Width, 64) << "laid out all the same";
    EXPECT_EQ(cluster.Nodes[3].Height, 40);

    cluster.Nodes.push_back(Node("_If", -100, 80.5f + 4 + 20));
    const gfx::Image withStub = Paint(state, cluster);
    const auto [px, py] = PixelOf(-100, 80);
    EXPECT_TRUE(ShowsNear(withStub, px, py - 1, Connection, 1)) << "the stub of a box below the view";

    // A node far to the left links into the view: its curve is drawn.
    cluster.Nodes.push_back(Node("_Start", -1000, -40, {2}));
    const gfx::Image withLink = Paint(state, cluster);
    size_t linkPixels = 0;
    for (size_t i = 0; i < withLink.pixels.size(); ++i)
        linkPixels += withLink.pixels[i] != withStub.pixels[i] && Near(withLink.pixels[i] | 0xFF000000u, Connection, 2);
    EXPECT_GT(linkPixels, 20u);
}

TEST_F(ScriptCanvasPaintTest, OffViewNodesMakeNoDrawCalls) {
    NodeCluster cluster = Fixture();
    const ScriptCanvasState state = FixtureState();
    const auto draws = [&] {
        size_t count = 0;
        gfx::PresentParameters p;
        p.backBufferWidth = Width, p.backBufferHeight = Height, p.windowed = 1;
        std::unique_ptr<gfx::Device> drawing = std::move(RenderDevice);
        auto recording = std::make_unique<gfx::RecordingDevice>(p);
        gfx::RecordingDevice& recorder = *recording;
        RenderDevice = std::move(recording);
        PaintScriptCanvas(state, cluster, Width, Height);
        count = recorder.CallsNamed("DrawPrimitiveUP").size();
        RenderDevice = std::move(drawing);
        return count;
    };
    const size_t three = draws();
    // Linked among themselves, far above the view.
    for (int32_t i = 0; i < 50; ++i) cluster.Nodes.push_back(Node("_If", 500 + 100 * float(i), -3000, {i < 49 ? 4 + i : -1}));
    EXPECT_EQ(draws(), three);
    EXPECT_GT(three, 20u);
}

TEST_F(ScriptCanvasPaintTest, ScreenToWorldUndoesThePaintsCamera) {
    NodeCluster cluster = Fixture();
    ScriptCanvasState state = FixtureState();
    state.ViewX = 10, state.ViewY = -20, state.Zoom = 2;
    PaintScriptCanvas(state, cluster, Width, Height);
    const gfx::Matrix view = RenderDevice->GetTransform(gfx::TransformView);
    const gfx::Matrix projection = RenderDevice->GetTransform(gfx::TransformProjection);
    const gfx::Matrix world = RenderDevice->GetTransform(gfx::TransformWorld);
    const gfx::Viewport viewport{0, 0, Width, Height, 0, 1};
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {120.0f, 80.0f}, {239.5f, 3.0f}, {17.0f, 150.0f}}) {
        const WorldPoint point = CanvasScreenToWorld(state, Width, Height, x, y);
        const auto expected = gfx::Vec3Unproject({x, y, 0}, viewport, projection, view, world);
        ASSERT_TRUE(expected);
        EXPECT_FLOAT_EQ(point.x, expected->x);
        EXPECT_FLOAT_EQ(point.y, expected->y);
    }
    const WorldPoint centre = CanvasScreenToWorld(state, Width, Height, 120, 80);
    EXPECT_NEAR(centre.x, 10, 1e-3);
    EXPECT_NEAR(centre.y, -20, 1e-3);
    // Right and down grow x and y, half a unit a pixel at zoom 2.
    const WorldPoint corner = CanvasScreenToWorld(state, Width, Height, 240, 160);
    EXPECT_NEAR(corner.x, 10 + 241 / 4.0, 1e-3);
    EXPECT_NEAR(corner.y, -20 + 161 / 4.0, 1e-3);
    state.Zoom = 0;
    EXPECT_FLOAT_EQ(CanvasScreenToWorld(state, Width, Height, 0, 0).x, 10) << "no camera without a zoom";
}

TEST_F(ScriptCanvasPaintTest, WithoutADeviceNodesAreStillLaidOut) {
    NodeCluster cluster = Fixture();
    RenderDevice.reset();
    PaintScriptCanvas(FixtureState(), cluster, Width, Height);
    EXPECT_EQ(cluster.Nodes[0].Width, 68);
    EXPECT_EQ(cluster.Nodes[1].Height, 40);
}

}  // namespace
}  // namespace tk
