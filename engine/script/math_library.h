#pragma once

// The random commands draw uniform singles in [0, 1) from the engine's one
// generator (base/random.h), which tests seed to repeat a sequence.

namespace tk {

// The next number r, 0 <= r < 1.
float ScriptRandomUnit();

}  // namespace tk
