#pragma once

// Small shared world operations: effects attached to actors, pick-ups
// taken, doors opened toward a side.

#include <cstdint>

namespace tk {

// The "Pick-Up/Treasure Chest" system script.
inline constexpr int32_t PickUpSystemScript = 10;
// A taken pick-up's countdown when it never returns.
inline constexpr int32_t NeverReturns = 0x7FFFFDFF;

// Appends an instance of the effect to the actor's attached effects; a
// looping one never ages out and turns with the actor.
void AddEffectInstance(int32_t mapIndex, int32_t actorIndex, int32_t effectIndex, bool looping);
// The pick-up starts its return countdown (or never returns), a chest opens,
// and the pick-up system script gets what it holds for the actor.
void TakePickUp(int32_t mapIndex, int32_t actorIndex, int32_t pickUpIndex);
// The opener opens the door: swinging styles 1 and 2 open away from an
// approach toward the south (angles pi/4 to 3pi/4) to +1, else to -1;
// styles 3 and 5 to -1, the others to +1; style 0 does not move. The door's
// script 1 runs.
void OpenDoor(int32_t mapIndex, int32_t doorIndex, float approachAngle, int32_t openerIndex);
// Appends a pick-up to the map and returns its index; its ammunition slot
// holds the item's ammunition item (none, and no ammunition, when the item
// takes none). money is in units of 1/10,000. It never returns once taken,
// is drawn white and unlit with a shadow, its effect plays from the start
// and its box fits its item or effect.
int32_t AddPickUp(int32_t mapIndex, float x, float y, float z, int32_t itemIndex, int32_t count, int32_t ammunition,
                  int32_t experience, int64_t money, int32_t points, int32_t effectIndex);

}  // namespace tk
