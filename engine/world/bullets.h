#pragma once

// The bullet system: every projectile, delayed charge and result effect of
// a map moves, hits, arms, falls and ends here, once per frame.

#include <cstdint>

namespace tk {

// Gravity on bullets, units per ms squared.
inline constexpr float BulletGravity = 0.0003136f;

// One frame of the map's bullets, walked from the last one down by index:
// the scripts of a hit may fire more bullets and spawn actors.
void RunBulletSystem(int32_t mapIndex);

}  // namespace tk
