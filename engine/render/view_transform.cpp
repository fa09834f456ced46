/*
 * Builds the viewport and matrices for one drawing of a map view, and turns world points into
 * screen pixels with them. The view is first held inside its map, then its rectangle is clipped to
 * the screen, and the edges of an orthographic projection move with the clip. The camera looks at
 * a point near the view's centre from an eye turned by the field's tilt and orbit. The results are
 * also copied into the field, and ProjectToScreen needs a transform that SetupViewTransform has
 * filled.
 */
#include "engine/render/view_transform.h"

#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/world/view_camera.h"
#include "engine/world/view_clamp.h"
#include "platform/gfx/math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tk {

void SetupViewTransform(const ViewIdentity& view, InterfaceField& field, int32_t x, int32_t y, int32_t& width,
                        int32_t& height, ViewTransform& t) {
    ClampViewToMap(view, field, GetViewFieldMap(field), width, height);
    if (width == -1 && height == -1) width = ScreenWidth, height = ScreenHeight;
    // Clipped to the screen; the clip amounts shift the projection's edges.
    const double cl = x < 0 ? -double(x) : 0, ct = y < 0 ? -double(y) : 0;
    // cl and ct are zero or positive, cr and cb zero or negative. An 800 wide view at x = -100 has
    // cl 100: its orthographic left edge moves from -400 to -300 while the viewport loses the same
    // 100 pixels.
    const double cr = x + width > ScreenWidth ? double(ScreenWidth) - (x + width) : 0;
    const double cb = y + height > ScreenHeight ? double(ScreenHeight) - (y + height) : 0;
    const int32_t left = std::max(x, 0), top = std::max(y, 0);
    const int32_t right = std::min(x + width, ScreenWidth), bottom = std::min(y + height, ScreenHeight);
    // A view wholly off the screen gets size 0 here; a negative size would wrap to a huge unsigned
    // one.
    t.Viewport = {uint32_t(left), uint32_t(top), uint32_t(std::max(right - left, 0)),
                  uint32_t(std::max(bottom - top, 0)), 0, 1};
    // The zoom applies before the camera, so the view origin and the eye's distance count in
    // zoomed units.
    t.World = gfx::MatrixScaling(ViewZoom, ViewZoom, ViewZoom);
    const double w = width, h = height, halfW = std::floor(w / 2), halfH = std::floor(h / 2);
    switch (field.CameraMode) {
        case 1:
            // The aspect is height over width: projects were made to look so.
            t.Projection = gfx::MatrixPerspectiveFovLH(float(std::numbers::pi / 4), float(h / w), 1, 4096);
            break;
        case 0:
            // The tilted view squeezes its height by the square root of 2,
            // not its clip amounts: projects were made to look so.
            t.Projection = gfx::MatrixOrthoOffCenterLH(float(cl - halfW), float(std::ceil(w / 2) + cr),
                                                       float(-halfH / std::sqrt(2.0) - cb),
                                                       float(std::ceil(h / 2) / std::sqrt(2.0) - ct), 1, 4096);
            break;
        case 2:
            t.Projection = gfx::MatrixOrthoOffCenterLH(float(cl - halfW), float(std::ceil(w / 2) + cr),
                                                       float(-halfH - cb), float(std::ceil(h / 2) - ct), 1, 4096);
            break;
        default: break;
    }
    const gfx::Matrix turn = gfx::MatrixMultiply(gfx::MatrixRotationX(field.Tilt),
                                                 gfx::MatrixRotationZ(float(field.Orbit + std::numbers::pi / 2)));
    // The eye's offset from its target: Distance along y, tilted about x first and only then swung
    // about z. The order of the two turns matters.
    const gfx::Vector3 e = gfx::Vec3TransformCoord({0, field.Distance, 0}, turn);
    const gfx::Vector3 u = gfx::Vec3TransformCoord({0, 0, 1}, gfx::MatrixRotationX(field.Roll));
    const bool perspective = field.CameraMode == 1;
    const double bx = perspective ? ViewOrigin.x : ViewOriginRounded[0];
    const double by = perspective ? ViewOrigin.y : ViewOriginRounded[1];
    const double bz = perspective ? ViewOrigin.z : ViewOriginRounded[2];
    const float atX = float(bx + halfW + 0.5), atY = float(by + halfH + 0.5);
    const float atZ = float(bz + (field.CameraMode == 2 ? 0.5 - halfH : 0));
    t.View = MakeLookAtMatrix(atX + e.x, atY + e.y, atZ + e.z, atX, atY, atZ, u.x, u.y, u.z);
    // Kept with the field for the world's camera-edge tests.
    field.ViewMatricesValid = -1;
    field.LastViewport = {int32_t(t.Viewport.x), int32_t(t.Viewport.y), int32_t(t.Viewport.width),
                          int32_t(t.Viewport.height), t.Viewport.minZ, t.Viewport.maxZ};
    field.LastWorld = t.World.m, field.LastView = t.View.m, field.LastProjection = t.Projection.m;
}

ScreenPoint ProjectToScreen(const ViewTransform& t, float x, float y, float z) {
    const gfx::Matrix m = gfx::MatrixMultiply(gfx::MatrixMultiply(t.World, t.View), t.Projection);
    const gfx::Vector3 clip = gfx::Vec3TransformCoord({x, y, z}, m);
    const gfx::Viewport& v = t.Viewport;
    // The y axis flips, since clip space grows upwards and the screen downwards: with an 800 by
    // 600 viewport at 0, clip (0.5, 0.5) lands on pixel (600, 150).
    return {float(v.x) + (1 + clip.x) * float(v.width) / 2, float(v.y) + (1 - clip.y) * float(v.height) / 2};
}

}  // namespace tk
