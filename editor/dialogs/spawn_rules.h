#pragma once

// The timer/spawn point dialog's rules: the position box snapped to cell
// centres as it is typed, and which actor of the map the point spawns.

#include "engine/model/game_map.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tk {

inline constexpr int32_t SpawnTickCountMax = 9999;
inline constexpr int32_t SpawnMaxSpawnedMax = 9999;
inline constexpr int32_t SpawnPlayerDistanceMax = 9999999;
inline constexpr int32_t SpawnTimeMax = 86400000;

// The parts of the text stored into the position: x and y snapped to the
// centre of their cell, z to its layer, each clamped into 0 .. extent; a
// coordinate whose part is missing or not a number keeps its value.
void ApplySpawnPositionText(const QString& text, const std::array<int32_t, 3>& extent, SpawnPoint& point);

// The first actor of the map in index order that stands on the point (x and
// y rounded alike, z less than 64 apart); -1 none.
int32_t SpawnedActorIndex(const GameMap& map, const SpawnPoint& point);
// What the dialog says of that actor.
QString SpawnedActorText(const GameMap& map, const SpawnPoint& point);

}  // namespace tk
