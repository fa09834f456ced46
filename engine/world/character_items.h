#pragma once

// The clocks that pace an actor's item use, the melee strike half way
// through a use, and the held items used at the end of its movement.
// RunItemClocks and RunHeldItems are declared with the character system's
// other steps (character_system.h).

#include "engine/model/actor.h"

#include <cstdint>

namespace tk {

// Whether a use whose timer went from oldTimer to newTimer this frame passed
// its half way mark, for a use of whole length (WeaponInterval x UseTime).
// A use of no length (or less) reaches it when its timer runs out.
bool PassesHalfUse(int32_t oldTimer, int32_t newTimer, double whole);

// The box the melee item strikes: the actor's body box widened in front of
// it by the item's reach, behind it by its back reach and to each side by
// its width; diagonal facings take the north or south area.
CollisionBox SlashBox(const Actor& actor, int32_t depth, int32_t backDepth, int32_t width);

}  // namespace tk
