/*
 * Reads a steady clock as a 32-bit millisecond count, unless an override is set, which then
 * answers instead.
 */
#include "engine/base/clock.h"

#include <chrono>

namespace tk {

namespace {
std::optional<int32_t> tickOverride;
}  // namespace

int32_t TickCount() {
    if (tickOverride) {
        return *tickOverride;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return TicksFromMilliseconds(ms);
}

// Wraps modulo 2^32 as the 32-bit system counter does.
int32_t TicksFromMilliseconds(int64_t milliseconds) {
    // The unsigned steps keep the low 32 bits, so 2,147,483,648 ms reads as -2,147,483,648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(milliseconds)));
}

void SetTickCountOverride(std::optional<int32_t> ticks) { tickOverride = ticks; }

}  // namespace tk
