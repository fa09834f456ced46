#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tk {

using Bytes = std::vector<uint8_t>;

// 16 bytes stamped on every map, interface, resource and game-state record.
struct UniqueId {
    std::array<uint8_t, 16> bytes{};

    bool operator==(const UniqueId&) const = default;
};

static_assert(sizeof(UniqueId) == 16);

// No target: all bytes 0.
extern UniqueId UniqueIdNone;
// Any target: all bytes 255, filled when the data is initialised.
extern UniqueId UniqueIdAny;

}  // namespace tk
