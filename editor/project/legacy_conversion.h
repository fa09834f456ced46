#pragma once

// The three resource kinds of older projects turned into current ones:
// environment objects into tiles of lower-object tile sets (64 to a set),
// vehicle sets and turret sets into body sprite sets. The new records keep
// the legacy identifiers, so references by identifier find them; they are
// marked changed and written by the caller. The legacy records stay.

#include "engine/io/image_operations.h"

#include <cstdint>

namespace tk {

// A new tile set of lower objects holding EnvironmentObjects 64 x group to
// 64 x group + 63 (those that exist) as its tiles, with an overview sheet of
// their thumbnails.
void ConvertEnvironmentObject(int32_t group, ImageOperations& images);
// A new body sprite set made of VehicleSets(index) or TurretSets(index);
// every part sprite set but the arms holds 1 for it in its list of bodies
// and is marked changed.
void ConvertVehicleSet(int32_t index, ImageOperations& images);
void ConvertTurretSet(int32_t index, ImageOperations& images);

// The same with the installed image operations (raises without them).
void ConvertEnvironmentObject(int32_t group);
void ConvertVehicleSet(int32_t index);
void ConvertTurretSet(int32_t index);

// The installed image operations; raises when there are none.
ImageOperations& InstalledImageOperations();

}  // namespace tk
