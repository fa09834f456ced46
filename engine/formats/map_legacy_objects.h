#pragma once

// The objects older map and interface files keep in lists of their own
// (dynamic objects, vehicles, turrets, tile objects, walls), read and turned
// at once into today's actors, fields and tiles, and the steps a map read for
// play takes after its lists (border walls, doors fitted into their walls).

#include "engine/formats/fields.h"
#include "engine/model/game_map.h"

#include <cstdint>

namespace tk {

// The versions from which a file no longer holds a legacy list.
inline constexpr int32_t LegacyDynamicObjectsUntil = 100636;
inline constexpr int32_t LegacyVehiclesUntil = 100601;
inline constexpr int32_t LegacyTileObjectsUntil = 100590;
inline constexpr int32_t LegacyWallsUntil = 100565;
inline constexpr int32_t LegacyTurretsUntil = 100605;

// The smallest stored legacy records, for the count checks; their script
// blocks may be of an old block version (text, version and statement count).
inline constexpr int64_t LegacyScriptBytes = 12;
inline constexpr int64_t MinLegacyVehicleBytes = 4 + 1 + 8 + 8 * LegacyScriptBytes + 4 + 2 + 8 + 8 + 12 + 9 + 4 + 2;
inline constexpr int64_t MinLegacyTurretBytes =
    4 + 9 + 10 * LegacyScriptBytes + 4 + 2 + 8 + 12 + 9 + 4 + 4 + 4 + 8 + 4 + 1 + 2 + 2 + 4;
inline constexpr int64_t MinLegacyDynamicObjectBytes = 4 + 4 + 1 + 8 + 2 + 8 + 8 + 4 + 9 + 8 * LegacyScriptBytes + 2;


// One stored legacy record at the cursor, converted: the vehicle and the
// turret into actors, the dynamic object into an actor on a map or a
// "Static Effect" field on an interface (into map.Actors[target] or
// map.Fields[target], which the caller has made room for).
Actor ReadLegacyVehicle(FieldReader& io);
Actor ReadLegacyTurret(FieldReader& io);
void ReadLegacyDynamicObject(FieldReader& io, GameMap& map, size_t target);

// A legacy list's upper bound at the cursor as a count, checked against the
// bytes left (minBytes per record) before anything is allocated.
int32_t ReadLegacyCount(FieldReader& io, const char* name, int64_t minBytes);

// The legacy tile objects, placed into the lower-objects layer.
void ReadLegacyTileObjects(FieldReader& io, GameMap& map);
// The legacy walls, placed into the floors-and-walls layer; the map's levels
// become one above its highest wall, at least 5 (UpperZ 4), before any wall
// is placed, with or without walls.
void ReadLegacyWalls(FieldReader& io, GameMap& map);

// The four boxes that close a map's edges, for a map read for play.
void MakeBorderWalls(const GameMap& map, BlockingBox* boxes);

// Opens the wall in front of every door of a map read for play.
void FitDoorsIntoWalls(GameMap& map);

}  // namespace tk
