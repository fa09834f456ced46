#include "editor/map/screen_to_map.h"

#include "../render/render_fixture.h"

#include "editor/map/map_view_state.h"
#include "engine/base/error.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/world/view_clamp.h"

#include "platform/gfx/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tk {
namespace {

constexpr float Kept = 1e-3f;

void ExpectVector(const gfx::Vector3& actual, const gfx::Vector3& expected, float tolerance = 0) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A 20 x 20 x 8 map shown in a 400 x 300 viewport at (20, 10) of a
// recording device, with the editor's tool at none (positions unsnapped).
class ScreenToMapTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        ResetGroups();
        ASSERT_NO_FATAL_FAILURE(UseDeviceOfSize(640, 480));
        ASSERT_EQ(RenderDevice->SetViewport(Viewport), gfx::Ok);
        Maps.Append();
        ShownMap = 0;
        MapExtent = {20 * 32, 20 * 32, 8 * 32};
    }
    void TearDown() override {
        ResetGroups();
        test::RecordedDrawing::TearDown();
    }
    static void ResetGroups() {
        MapViewGlobals::Reset();
        GameDataGlobals::Reset();
    }

    static void UseCamera(const gfx::Matrix& world, const gfx::Matrix& view, const gfx::Matrix& projection) {
        Picking = {world, view, projection, true};
    }
    // A tilted perspective camera over the map, and a world moved a little
    // so that a mix-up of the matrices shows.
    static void UseTiltedCamera() {
        UseCamera(gfx::MatrixTranslation(3, -5, 0), gfx::MatrixLookAtLH({320, -200, 500}, {320, 320, 64}, {0, 0, 1}),
                  gfx::MatrixPerspectiveFovLH(0.9f, 4.0f / 3, 1, 2000));
    }
    // The world point through the picking matrices to a pixel of the viewport.
    static gfx::Vector3 Project(const gfx::Vector3& p) {
        const gfx::Matrix m =
            gfx::MatrixMultiply(gfx::MatrixMultiply(Picking.world, Picking.view), Picking.projection);
        const gfx::Vector3 clip = gfx::Vec3TransformCoord(p, m);
        return {float(Viewport.x) + (1 + clip.x) * float(Viewport.width) / 2,
                float(Viewport.y) + (1 - clip.y) * float(Viewport.height) / 2, clip.z};
    }
    // A known point, through the screen (the caller rounds to pixels) and back:
    // the result lies on the layer's plane and under the mouse's pixel, and
    // near the point, off it by what rounding to the pixel moves.
    static void ExpectRoundTrip(const gfx::Vector3& known, float pixelTolerance, float worldTolerance) {
        const gfx::Vector3 screen = Project(known);
        const int32_t x = int32_t(std::lround(screen.x)), y = int32_t(std::lround(screen.y));
        const gfx::Vector3 picked = ScreenToMap(x, y, 0, 0);
        EXPECT_EQ(picked, MouseMapPos);
        if (SideView)
            EXPECT_NEAR(picked.y, known.y, Kept);
        else
            EXPECT_NEAR(picked.z, known.z, Kept);
        const gfx::Vector3 back = Project(picked);
        EXPECT_NEAR(back.x, float(x), pixelTolerance);
        EXPECT_NEAR(back.y, float(y), pixelTolerance);
        ExpectVector(picked, known, worldTolerance);
    }

    static constexpr gfx::Viewport Viewport{20, 10, 400, 300, 0, 1};
};

TEST_F(ScreenToMapTest, AnInterfaceTakesThePixelPlusTheCameraUnzoomed) {
    Maps[0].IsInterface = true;
    MapExtent = {800, 600, 0};
    ViewOriginRounded = {100, 50, 0};
    Picking.valid = true;  // never asked for an interface
    ExpectVector(ScreenToMap(10, 20, 0, 0), {110, 70, 0});
    ExpectVector(MouseMapPos, {110, 70, 0});
}

TEST_F(ScreenToMapTest, AProjectedPointComesBackOnTheLayer) {
    UseTiltedCamera();
    for (const int32_t layer : {0, 2, 5}) {
        SCOPED_TRACE(layer);
        EditorLayer = layer;
        ExpectRoundTrip({300, 260, float(layer * 32)}, 1e-2f, 2);
        ExpectRoundTrip({75.5f, 410, float(layer * 32)}, 1e-2f, 2);
    }
}

TEST_F(ScreenToMapTest, TopDownOneUnitAPixelGivesThePointExactly) {
    // The map panel's orthographic view from above: 400 x 300 units.
    UseCamera(gfx::MatrixIdentity(), gfx::MatrixLookAtLH({200, 150, 1000}, {200, 150, 0}, {0, -1, 0}),
              gfx::MatrixOrthoLH(400, 300, 1, 3000));
    EditorLayer = 2;
    ExpectRoundTrip({70, 40, 64}, 1e-3f, 1e-3f);
    ExpectVector(ScreenToMap(50 + 20, 40 + 10, 32, 16), {48, 48, 64}, 0);
}

TEST_F(ScreenToMapTest, SideViewMeetsTheRowCountedFromTheBottom) {
    SideView = true;
    EditorLayer = 3;  // the plane y = 640 - 3 x 32 - 16 = 528
    UseCamera(gfx::MatrixIdentity(), gfx::MatrixLookAtLH({320, 1500, 300}, {320, 528, 64}, {0, 0, -1}),
              gfx::MatrixPerspectiveFovLH(0.9f, 4.0f / 3, 1, 3000));
    ExpectRoundTrip({200, 528, 40}, 1e-2f, 3);
    ExpectRoundTrip({410, 528, 150}, 1e-2f, 3);
}

TEST_F(ScreenToMapTest, WithoutAPointThePreviousPositionIsKeptAndSnapped) {
    MouseMapPos = {70.4f, 33, 64};
    // Nothing drawn yet: the matrices are not valid.
    ExpectVector(ScreenToMap(100, 100, 32, 16), {80, 48, 64});
    ExpectVector(MouseMapPos, {70.4f, 33, 64});
    // A camera looking along the layer: no ray meets its plane.
    UseCamera(gfx::MatrixIdentity(), gfx::MatrixLookAtLH({320, -1000, 64}, {320, 0, 64}, {0, 0, 1}),
              gfx::MatrixOrthoLH(400, 300, 1, 3000));
    EditorLayer = 2;
    for (const int32_t x : {20, 200, 419})
        ExpectVector(ScreenToMap(x, 160, 0, 0), {70.4f, 33, 64});
    ExpectVector(MouseMapPos, {70.4f, 33, 64});
    // Matrices without an inverse give no ray either.
    UseCamera(gfx::MatrixIdentity(), gfx::MatrixIdentity(), gfx::MatrixScaling(0, 0, 0));
    ScreenToMap(200, 160, 0, 0);
    ExpectVector(MouseMapPos, {70.4f, 33, 64});
}

TEST_F(ScreenToMapTest, GridSnapRoundsThenFloorsAndLeavesTheOffsetOffZ) {
    struct Case {
        gfx::Vector3 mouse;
        int32_t step, offset;
        gfx::Vector3 snapped;
    };
    const std::vector<Case> cases{
        {{70.4f, 33, 64}, 32, 16, {80, 48, 64}},
        {{31.5f, 32.5f, 95.5f}, 32, 16, {48, 48, 96}},  // halves to even: 32, 32, 96
        {{-17.5f, -0.4f, -1}, 32, 16, {-16, 16, -32}},   // -18, 0, -1
        {{70.4f, 33, 64}, 8, 0, {64, 32, 64}},
    };
    for (const Case& c : cases) {
        MouseMapPos = c.mouse;
        ExpectVector(ScreenToMap(0, 0, c.step, c.offset), c.snapped);
        ExpectVector(MouseMapPos, c.mouse);
    }
}

TEST_F(ScreenToMapTest, ToolSnapClampsIntoTheMapThenSnapsByKind) {
    struct Case {
        gfx::Vector3 position;
        int32_t kind;
        gfx::Vector3 snapped;
    };
    const std::vector<Case> cases{
        {{70, 70, 40}, 7, {64, 32, 32}},        // door
        {{70, 70, 40}, 10, {80, 80, 80}},       // light
        {{70, 70, 40}, 11, {80, 80, 80}},       // speaker
        {{70, 70, 40}, 1, {72, 72, 0}},         // field
        {{70, 70, 40}, 4, {64, 64, 32}},        // actor
        {{72, 88, 40}, 9, {80, 96, 32}},        // pick-up: halves up
        {{70, 70, 40}, 2, {64, 64, 32}},        // tiles
        {{70, 70, 40}, 6, {80, 80, 32}},        // spawn point
        {{70, 70, 40}, 14, {80, 80, 32}},       // map test position
        {{700, 70, 40}, 12, {624, 64, 32}},     // beyond the right edge: 639 first
        {{70, 700, 900}, 13, {64, 624, 240}},   // and the bottom, and the top layer
        {{-3, -0.4f, 10.25f}, 0, {0, -0.4f, 10.25f}},  // -0.4 rounds to 0 and stays
        {{700, 700, 900}, 0, {639, 639, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ExpectVector(SnapToolPosition(c.position, c.kind), c.snapped);
    }
    // Without a depth (an interface) z is not held.
    MapExtent = {800, 600, 0};
    ExpectVector(SnapToolPosition({10, 10, 900}, 0), {10, 10, 900});
    MapTool = 10;
    ExpectVector(SnapToolPosition({70, 70, 40}), {80, 80, 80});
}

TEST_F(ScreenToMapTest, ToolSnapRefusesKindsWithoutAPosition) {
    for (const int32_t kind : {15, 16, 17, -2}) {
        try {
            SnapToolPosition({1, 1, 1}, kind);
            ADD_FAILURE() << kind;
        } catch (const Error& error) {
            EXPECT_EQ(error.number, -1);
            EXPECT_EQ(error.text, QStringLiteral("No position for this mode."));
        }
    }
    MapTool = 16;  // the selector has none
    EXPECT_THROW(ScreenToMap(0, 0, 0, 0), Error);
}

}  // namespace
}  // namespace tk
