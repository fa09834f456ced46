#pragma once

// A bullet's box tried against the characters of its map: the hits deal
// damage or run the damage script, fire the attacked and zone events and
// raise the item's arrival, so that scripts may run and change any list.

#include "engine/model/game_map.h"

#include <cstdint>

namespace tk {

// Whether the bullet is stopped (it hit a blocking character). box and
// angle as TestBoxCollision takes them; owner -1 none; item -1 takes the
// item of the owner's first equipment area; bulletIndex (-1 none) keeps the
// zone last reported; hitsOwner lets the owner and its team be hit.
bool HitTestBullet(int32_t mapIndex, const CollisionBox& box, float angle, int32_t owner, int32_t damage, int32_t item,
                   int32_t bulletIndex, bool hitsOwner);

}  // namespace tk
