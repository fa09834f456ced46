#pragma once

// The resource records the formats tests write and read, every field a value
// of its own. A test that needs another value in some field changes that
// field of its copy.

#include "engine/base/types.h"
#include "engine/language/script_records.h"
#include "engine/model/actor.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <cstdint>

namespace tk::testing {

// One cluster without nodes: stored as it is.
EventScript ScriptOf(const QString& text);

// The identifier kept by the n-th reference that was not found.
UniqueId KeptId(int n);

EffectFrame DistinctEffectFrame(int32_t n);
EffectKey DistinctEffectKey(int32_t layer, int32_t graphic, int32_t x);
// Two frames and a timeline of three steps, the middle one empty.
Effect DistinctEffect();

// References by index, by kept identifier and none.
Item DistinctItem();

// The neighbour set of tile 5's second terraformation, not in the list.
extern const UniqueId LostTileSetId;
// A set whose tile 5 has a distinct value in every field.
TileSet DistinctTileSet();

// A pose of count frames of the given size whose every point is its own;
// without pictures.
SpritePose DistinctPoseFrames(int32_t p, int32_t count, int32_t width, int32_t height);
// A body's fields but its options, templates, parts and poses.
SpriteSet DistinctBodyFields();

// Every cell's three bytes differ from every other cell's.
DoorSet DistinctDoorSet();

// Sorted by code.
Font DistinctFont();

// An actor whose every stored field holds a value of its own; its template
// reference is unresolved with a kept identifier.
Actor DistinctActor();
// The default actor without template.
ActorTemplate DistinctTemplate();

VehicleSet DistinctVehicle();
// The sizes, settings and box counted up from first.
EnvironmentObject DistinctObject(int32_t first);
TurretSet DistinctTurret(int32_t first);

}  // namespace tk::testing
