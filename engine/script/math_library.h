#pragma once

// The random commands draw uniform singles in [0, 1) from the engine's one
// generator (base/random.h), which tests seed to repeat a sequence.

#include <cstdint>

namespace tk {

// The Math commands that give a Long for Long arguments, as the executor's
// short forms compute them: Abs of one, Max and Min of two.
enum class WholeNumberCommand : uint8_t { None, Abs, Max, Min };

// The command the symbol calls when it is the Math library's own handler
// (nothing registered in its place), else None.
WholeNumberCommand WholeNumberCommandOf(int32_t symbol);

// The command on Long arguments (argument 1 first); false where the command
// would give anything but a Long (Abs of the least Long gives a Double).
bool ApplyWholeNumberCommand(WholeNumberCommand command, const int32_t* arguments, int32_t& result);
// Its number of arguments.
int32_t WholeNumberCommandArity(WholeNumberCommand command);

// The next number r, 0 <= r < 1.
float ScriptRandomUnit();

}  // namespace tk
