#pragma once

// The random generator behind the random commands: one stream of uniform
// singles in [0, 1), seeded from the system at start-up; tests seed it to
// repeat a sequence.

#include <cstdint>

namespace tk {

void SeedScriptRandom(uint32_t seed);
// The next number r, 0 <= r < 1.
float ScriptRandomUnit();

}  // namespace tk
