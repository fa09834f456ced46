#pragma once

// The per-vertex light of a map: LightGrid holds one packed ARGB colour per
// cell corner (indices 0 to UpperX + 1, 0 to UpperY + 1, 0 to UpperZ + 1, x
// fastest), CellLights the up to four lights reaching each cell's centre.
// A point consults only the lights of its 128-unit bucket; the line test is
// skipped for points nearer a light than its ClearWithin (LightingCache[0]).

#include "engine/model/game_map.h"
#include "engine/world/editor_views.h"

#include <array>
#include <cstdint>

namespace tk {

// Lights are drawn (set by BuildLighting: always while playing, else the
// views' lighting toggle for the map).
extern bool LightingShown;

// The colour at a point of a map, modulated by the tint unless it is -1.
// Without lighting (or for index -1) the tint itself.
int32_t LightAtPoint(int32_t mapIndex, float x, float y, float z, int32_t tint);

// Whether the view's map is lit: always while playing, but in the test-play
// engine not while its "No Lighting" cheat is on; otherwise the views' answer.
bool LightingShownFor(const ViewIdentity& view);

// Rebuilds a map's light (mapIndex -1: every map). light -1 makes both grids
// anew; a light index rewrites the grid points within its square of
// influence, and with cellsToo the cell entries around it. A relight of a
// map whose grid is not made yet changes nothing.
void BuildLighting(int32_t mapIndex, int32_t light, bool cellsToo);

// The first four lights of the point's bucket that reach it, -1 for each
// slot left empty.
void FindCellLights(int32_t mapIndex, int32_t x, int32_t y, int32_t z, std::array<int32_t, 4>& cellLights);

// The LightGrid index of point (i, j, k).
inline size_t LightPointIndex(const GameMap& map, int32_t i, int32_t j, int32_t k) {
    return (size_t(k) * size_t(map.UpperY + 2) + size_t(j)) * size_t(map.UpperX + 2) + size_t(i);
}

}  // namespace tk
