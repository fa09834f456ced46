#pragma once

// What happens at the user's end when an item is used: the alert, the used
// event, the sound and effect, and the item's projectiles in the bullet list.

#include <cstdint>

namespace tk {

// sourceItem is -1 when the item itself is fired, else the item whose
// ammunition this is (which then fires no projectiles). factor scales the
// use as in UseItem; exactAngle turns the spread off.
void FireProjectiles(int32_t mapIndex, int32_t itemIndex, int32_t userIndex, int32_t sourceItem, float angle,
                     float factor, bool exactAngle);

}  // namespace tk
