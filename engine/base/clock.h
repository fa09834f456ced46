#pragma once

// The one tick counter of the engine: milliseconds of a steady clock as a
// Long, wrapping like the system tick count. Tests pin it to a value.

#include <cstdint>
#include <optional>

namespace tk {

int32_t TickCount();

// Milliseconds of the steady clock as the tick counter shows them: modulo
// 2^32, so the unsigned difference of two readings is the time between them
// even across a wrap.
int32_t TicksFromMilliseconds(int64_t milliseconds);

// While set, TickCount returns this value; std::nullopt restores the clock.
void SetTickCountOverride(std::optional<int32_t> ticks);

}  // namespace tk
