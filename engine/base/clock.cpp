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
    // Wraps modulo 2^32 as the 32-bit system counter does.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

void SetTickCountOverride(std::optional<int32_t> ticks) { tickOverride = ticks; }

}  // namespace tk
