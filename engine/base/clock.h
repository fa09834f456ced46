#pragma once

// The one tick counter of the engine: milliseconds of a steady clock as a
// Long, wrapping like the system tick count. Tests pin it to a value.

#include <cstdint>
#include <optional>

namespace tk {

int32_t TickCount();

// While set, TickCount returns this value; std::nullopt restores the clock.
void SetTickCountOverride(std::optional<int32_t> ticks);

}  // namespace tk
