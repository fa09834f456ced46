/*
 * Sets up orthographic and perspective cameras through SetupViewTransform and checks the
 * projection, view and world matrices and the viewport it leaves in t. The fixture gives every
 * test an 800 x 600 screen, one map and an untilted field; a test then changes the camera mode,
 * zoom or size it needs. Width and height go in by reference, because the call can replace them.
 */
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/globals.h"
#include "engine/render/view_transform.h"
#include "engine/world/globals.h"
#include "engine/world/view_clamp.h"
#include "platform/gfx/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tk::testing {
namespace {

class ViewTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderGlobals::ResetAll();
        ScreenWidth = 800, ScreenHeight = 600;
        Maps = MapList();
        GameMap m;
        m.UpperX = m.UpperY = 99, m.UpperZ = 0;
        Maps.Append(std::move(m));
        // Index 0 is the one map appended above.
        field.FocusMap = 0;
        field.Tilt = 0, field.Orbit = float(-std::numbers::pi / 2), field.Roll = 0, field.Distance = 500;
    }
    void TearDown() override {
        RenderGlobals::ResetAll();
    }
    InterfaceField field;
    ViewTransform t;
};

TEST_F(ViewTransformTest, OrthographicEdgesAndTheClippedViewport) {
    struct Case {
        const char* name;
        int32_t mode, x, width;
        float m11, m41, m22;
        gfx::Viewport viewport;
    };
    const double root2 = std::sqrt(2.0);
    const Case cases[] = {
        // An odd width: left -400, right 401.
        {"plain, 801 wide", 2, 0, 801, 2.0f / 801, -1.0f / 801, 2.0f / 600, {0, 0, 801, 600, 0, 1}},
        {"tilted: the height over root 2", 0, 0, 800, 2.0f / 800, 0, float(2 / (600 / root2)), {0, 0, 800, 600, 0, 1}},
        // 10 pixels off the left: left -390, right 400.
        {"clipped at the left", 2, -10, 800, 2.0f / 790, -10.0f / 790, 2.0f / 600, {0, 0, 790, 600, 0, 1}},
    };
    ScreenWidth = 1000;  // nothing clipped at the right
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field.CameraMode = c.mode;
        // Fresh copies, because the call takes both sizes by reference and the cases are const.
        int32_t w = c.width, h = 600;
        SetupViewTransform({}, field, c.x, 0, w, h, t);
        // The tolerance still tells neighbouring widths apart: 2 / 801 and 2 / 800 differ by about
        // 3.1e-6.
        EXPECT_NEAR(t.Projection(0, 0), c.m11, 1e-6);
        EXPECT_NEAR(t.Projection(3, 0), c.m41, 1e-6);
        EXPECT_NEAR(t.Projection(1, 1), c.m22, 1e-6);
        EXPECT_EQ(t.Viewport, c.viewport);
    }
}

TEST_F(ViewTransformTest, PerspectiveTakesHeightOverWidthAndScreenSizeIsWrittenBack) {
    field.CameraMode = 1;
    // A size of -1 stands for the screen's own size, which the call writes back into both
    // variables.
    int32_t w = -1, h = -1;
    SetupViewTransform({}, field, 0, 0, w, h, t);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    const double yScale = 1 / std::tan(std::numbers::pi / 8);
    EXPECT_NEAR(t.Projection(1, 1), yScale, 1e-5);
    // The aspect is 600 / 800 = 0.75, so the x scale is 2.414 / 0.75 = 3.219, larger than the y
    // scale.
    EXPECT_NEAR(t.Projection(0, 0), yScale / (600.0 / 800), 1e-5);
}

TEST_F(ViewTransformTest, TheEyeLooksAtTheViewCentreFromItsDistance) {
    field.CameraMode = 2;
    int32_t w = 800, h = 600;
    SetupViewTransform({}, field, 0, 0, w, h, t);
    // Not playing: the view origin is (0, 0, 0); the look-at point is the
    // view's centre, half a pixel in, lowered by the half height.
    const gfx::Vector3 at{400.5f, 300.5f, 0.5f - 300};
    // The look-at point has to land on the view axis, so x and y become 0 and z is the field's
    // Distance of 500.
    const gfx::Vector3 seen = gfx::Vec3TransformCoord(at, t.View);
    EXPECT_NEAR(seen.x, 0, 1e-3);
    EXPECT_NEAR(seen.y, 0, 1e-3);
    EXPECT_NEAR(seen.z, 500, 1e-3);
}

TEST_F(ViewTransformTest, TheWorldIsScaledByTheZoom) {
    // The camera stands in view units, so the map is drawn at the zoom.
    for (const float zoom : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(zoom);
        ViewZoom = zoom;
        int32_t w = 800, h = 600;
        SetupViewTransform({}, field, 0, 0, w, h, t);
        EXPECT_EQ(t.World, gfx::MatrixScaling(zoom, zoom, zoom));
    }
}

}  // namespace
}  // namespace tk::testing
