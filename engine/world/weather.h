#pragma once

// A map's weather particles, its speakers' sounds and the length of an
// effect's animation.

#include <cstdint>

namespace tk {

// Milliseconds an effect's animation lasts; 0 for an index below 0 or one
// no list holds.
int32_t GetEffectDuration(int32_t effect);

}  // namespace tk
