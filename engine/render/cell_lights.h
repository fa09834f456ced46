#pragma once

// The lights that reach one map cell, loaded into the device before the
// cell's tiles and tile models are drawn: as fixed-function point lights,
// or as the constants of the generated lighting shaders.

#include <cstdint>

namespace tk {

// The shaders light the map when they were made and the game does not ask
// for the stable lighting.
bool ShaderLightingInUse();

// Sets all four light slots for cell (x, y) of layer z of the map, so that
// a cell never keeps a light of the cell drawn before it. A slot without a
// light, with a light the map does not hold, or with a light of no radius
// is unlit; so is every slot of a cell outside the map's grid.
void ApplyCellLights(int32_t mapIndex, int32_t x, int32_t y, int32_t z);

}  // namespace tk
