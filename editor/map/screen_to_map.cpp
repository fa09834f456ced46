#include "editor/map/screen_to_map.h"

#include "editor/map/map_view_state.h"
#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/base/long_arithmetic.h"
#include "engine/model/game_map.h"
#include "engine/render/direct3d.h"
#include "engine/world/view_clamp.h"

#include "platform/gfx/device.h"
#include "platform/gfx/math.h"

#include <cmath>
#include <optional>

namespace tk {

namespace {

bool ShownMapIsInterface() { return Maps.Contains(ShownMap) && Maps[ShownMap].IsInterface; }

// The editor layer's plane: a row of cells along y counted from the
// bottom (through the row's middle) in side view, a floor along z otherwise.
gfx::Plane LayerPlane() {
    const float layer = static_cast<float>(EditorLayer) * 32;
    if (SideView)
        return gfx::PlaneFromPointNormal({0, static_cast<float>(MapExtent.height) - layer - 16, 0}, {0, 1, 0});
    return gfx::PlaneFromPointNormal({0, 0, layer}, {0, 0, 1});
}

// Where the mouse's ray meets the layer; nothing before a map view was
// drawn, without a device, or for a ray that runs along the layer.
std::optional<gfx::Vector3> PickOnLayer(int32_t x, int32_t y) {
    if (!Picking.valid || !RenderDevice) return std::nullopt;
    const gfx::Viewport viewport = RenderDevice->GetViewport();
    const float sx = static_cast<float>(x), sy = static_cast<float>(y);
    const auto near = gfx::Vec3Unproject({sx, sy, 0}, viewport, Picking.projection, Picking.view, Picking.world);
    const auto far = gfx::Vec3Unproject({sx, sy, 1}, viewport, Picking.projection, Picking.view, Picking.world);
    if (!near || !far) return std::nullopt;
    return gfx::PlaneIntersectLine(LayerPlane(), *near, *far);
}

int64_t Rounded(float value) { return ClampedRoundedLong(value); }

// Int(v / n) x n + add, v whole.
float FloorTo(int64_t v, int32_t n, int32_t add = 0) {
    return static_cast<float>(std::floor(static_cast<double>(v) / n) * n + add);
}

// The nearest multiple of n, halves up.
float NearestTo(int64_t v, int32_t n) { return FloorTo(v + n / 2, n); }

}  // namespace

gfx::Vector3 ScreenToMap(int32_t x, int32_t y, int32_t step, int32_t offset) {
    if (ShownMapIsInterface()) {
        // Interfaces are drawn unzoomed, one unit a pixel.
        MouseMapPos = {static_cast<float>(int64_t(x) + ViewOriginRounded[0]),
                       static_cast<float>(int64_t(y) + ViewOriginRounded[1]), 0};
    } else if (const std::optional<gfx::Vector3> picked = PickOnLayer(x, y)) {
        MouseMapPos = *picked;
    }
    if (step == 0) return SnapToolPosition(MouseMapPos, MapTool);
    // The offset is left off z: a cell's middle on its layer's floor.
    return {FloorTo(Rounded(MouseMapPos.x), step, offset), FloorTo(Rounded(MouseMapPos.y), step, offset),
            FloorTo(Rounded(MouseMapPos.z), step)};
}

gfx::Vector3 SnapToolPosition(gfx::Vector3 position, int32_t kind) {
    if (kind == -1) kind = MapTool;
    if (kind < 0 || kind > 14) Fail(QStringLiteral("No position for this mode."));

    for (float* c : {&position.x, &position.y, &position.z})
        if (Rounded(*c) < 0) *c = 0;
    const auto limit = [](float& c, int32_t extent) {
        if (Rounded(c) > int64_t(extent) - 1) c = static_cast<float>(int64_t(extent) - 1);
    };
    limit(position.x, MapExtent.width);
    limit(position.y, MapExtent.height);
    if (MapExtent.depth != 0) limit(position.z, MapExtent.depth);

    const int64_t x = Rounded(position.x), y = Rounded(position.y), z = Rounded(position.z);
    switch (kind) {
    case 1:  // interface field
        return {NearestTo(x, 8), NearestTo(y, 8), 0};
    case 2:  // tiles
    case 3:  // map dimensions
        return {FloorTo(x, 32), FloorTo(y, 32), FloorTo(z, 32)};
    case 4:  // actor
    case 5:  // actor route
    case 8:  // vehicle route
    case 9:  // pick-up
        return {NearestTo(x, 16), NearestTo(y, 16), FloorTo(z, 16)};
    case 6:   // spawn point
    case 14:  // map test position
        return {FloorTo(x, 32, 16), FloorTo(y, 32, 16), FloorTo(z, 32)};
    case 7:  // door: on the cell boundary one cell towards smaller y
        return {FloorTo(x, 32), FloorTo(y, 32, -32), FloorTo(z, 32)};
    case 10:  // light
    case 11:  // speaker
        return {FloorTo(x, 32, 16), FloorTo(y, 32, 16), FloorTo(z, 32, 48)};
    case 12:  // zone
    case 13:  // blocking box
        return {FloorTo(x, 16), FloorTo(y, 16), FloorTo(z, 16)};
    default:  // 0: where it is
        return position;
    }
}

}  // namespace tk
