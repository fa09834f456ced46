#pragma once

// The camera set-up of one drawing of a map view: the view held inside its
// map (ClampViewToMap), the viewport clipped to the screen, and the world,
// view and projection matrices the map drawer draws with.

#include "engine/model/interface_field.h"
#include "engine/world/editor_views.h"
#include "platform/gfx/types.h"

#include <cstdint>

namespace tk {

struct ViewTransform {
    gfx::Viewport Viewport;
    gfx::Matrix World, View, Projection;
};

// The view's top-left screen pixel (x, y) and its size; width and height
// both -1 are the screen's and are written back. A camera mode other than
// 0 to 2 leaves transform.Projection as given. The view is the one the
// views are asked about.
void SetupViewTransform(const ViewIdentity& view, InterfaceField& field, int32_t x, int32_t y, int32_t& width, int32_t& height,
                        ViewTransform& transform);

// A world point through world, view, projection and viewport to screen
// pixels (x, y).
struct ScreenPoint {
    float X = 0, Y = 0;
};
ScreenPoint ProjectToScreen(const ViewTransform& transform, float x, float y, float z);

}  // namespace tk
