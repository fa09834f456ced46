/*
 * Looks up the up to four lights listed for one map cell and loads each into the device slot of
 * the same number. ApplyCellLights reads the cell's light indices, resolves each to a light or to
 * null, and sends it down one of two paths: fixed-function lights or shader constants. Null still
 * goes down the path, since that is what clears a slot. The shader path also writes the computed
 * fall-off back into the map's light.
 */
#include "engine/render/cell_lights.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/world/lighting.h"

#include <array>

namespace tk {

namespace {

constexpr size_t CellLightSlots = 4;

// The light of a slot, or nothing when the slot is unlit.
Light* SlotLight(GameMap& map, int32_t index) {
    if (index < 0 || size_t(index) >= map.Lights.size()) return nullptr;
    Light& light = map.Lights[size_t(index)];
    // A light of no radius reaches nothing, and has no fall-off to divide by.
    if (light.Radius <= 0) return nullptr;
    return &light;
}

// Bounds are inclusive, so x equal to UpperX is still a cell. The later size check covers a light
// table shorter than the grid; either way the cell reads as four empty slots.
std::array<int32_t, 4> CellEntry(int32_t mapIndex, int32_t x, int32_t y, int32_t z) {
    if (!Maps.Contains(mapIndex)) return {-1, -1, -1, -1};
    const GameMap& map = Maps[mapIndex];
    if (x < 0 || y < 0 || z < 0 || x > map.UpperX || y > map.UpperY || z > map.UpperZ) return {-1, -1, -1, -1};
    const size_t at = LightPointIndex(map, x, y, z);
    return at < map.CellLights.size() ? map.CellLights[at] : std::array<int32_t, 4>{-1, -1, -1, -1};
}

struct Rgb {
    float r, g, b;
};

// Amplitude scales the colour without a clamp: Red 255 at amplitude 0.5 gives 0.5, and at
// amplitude 2 gives 2.
Rgb ColourOf(const Light& light) {
    return {float(light.Red) / 255 * light.Amplitude, float(light.Green) / 255 * light.Amplitude,
            float(light.Blue) / 255 * light.Amplitude};
}

void SetFixedSlot(uint32_t slot, const Light* light) {
    if (light != nullptr) {
        const Rgb c = ColourOf(*light);
        gfx::Light point;
        point.type = gfx::LightPoint;
        point.diffuse = {c.r, c.g, c.b, 0};
        point.ambient = {c.r, c.g, c.b, 0};
        point.specular = {};
        point.position = {light->X, light->Y, light->Z};
        point.range = float(light->Radius);
        // With just the linear term set, brightness falls as one over the distance, so it is a
        // quarter at distance 4. The range cuts it off at the radius.
        point.attenuation0 = 0;
        point.attenuation1 = 1;
        point.attenuation2 = 0;
        CheckDevice(DrawingDevice().SetLight(slot, point), "SetLight");
    }
    // Runs for null too, which switches off a light left in the slot.
    CheckDevice(DrawingDevice().LightEnable(slot, light != nullptr), "LightEnable");
}

void SetShaderSlot(uint32_t slot, Light* light) {
    const float zoom = ViewZoom;
    // The squared radius in zoomed units, matching the zoomed position sent below. Zoom 2 and
    // radius 50 give 10000, so the fall-off factor is 0.0001. A null light gives 0.
    const double reach = double(zoom) * zoom * double(light ? light->Radius : 0) * double(light ? light->Radius : 0);
    // Written as a negation so that a reach that is not a number also counts as unlit, and the
    // division below never sees zero.
    if (light == nullptr || !(reach > 0)) {
        const float position[4] = {1, 1, 1, 1}, colour[4] = {0, 0, 0, 0};
        CheckDevice(DrawingDevice().SetVertexShaderConstant(VsLightBase + slot, position, 1), "SetVertexShaderConstant");
        CheckDevice(DrawingDevice().SetPixelShaderConstant(PsLightColorBase + slot, colour, 1), "SetPixelShaderConstant");
        return;
    }
    light->FalloffFactor = float(1 / reach);
    const Rgb c = ColourOf(*light);
    const float position[4] = {zoom * light->X, zoom * light->Y, zoom * light->Z, light->FalloffFactor};
    const float colour[4] = {c.r, c.g, c.b, 1};
    CheckDevice(DrawingDevice().SetVertexShaderConstant(VsLightBase + slot, position, 1), "SetVertexShaderConstant");
    CheckDevice(DrawingDevice().SetPixelShaderConstant(PsLightColorBase + slot, colour, 1), "SetPixelShaderConstant");
}

}  // namespace

bool ShaderLightingInUse() { return ShadersInUse && GameSettings.LegacyStableLighting == 0; }

void ApplyCellLights(int32_t mapIndex, int32_t x, int32_t y, int32_t z) {
    const std::array<int32_t, 4> entry = CellEntry(mapIndex, x, y, z);
    const bool shaders = ShaderLightingInUse();
    for (size_t slot = 0; slot < CellLightSlots; ++slot) {
        // The map is checked before it is indexed; an unknown map yields null and so clears all
        // four slots.
        Light* light = Maps.Contains(mapIndex) ? SlotLight(Maps[mapIndex], entry[slot]) : nullptr;
        if (shaders)
            SetShaderSlot(uint32_t(slot), light);
        else
            SetFixedSlot(uint32_t(slot), light);
    }
}

}  // namespace tk
