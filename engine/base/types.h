#pragma once

#include "engine/base/error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace tk {

using Bytes = std::vector<uint8_t>;

// 16 bytes stamped on every map, interface, resource and game-state record.
struct UniqueId {
    std::array<uint8_t, 16> bytes{};

    bool operator==(const UniqueId&) const = default;
};

static_assert(sizeof(UniqueId) == 16);

// The stored count of a list held in memory; a list too long for a Long
// cannot be stored and fails rather than wrapping.
inline int32_t StoredCount(size_t size, const char* what = "list elements") {
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        Fail(QStringLiteral("Too many %1 to store (%2).").arg(QLatin1String(what)).arg(size));
    return static_cast<int32_t>(size);
}

// The stored upper bound of a list: its size - 1, so -1 when it is empty.
inline int32_t UpperBoundOf(size_t size) { return StoredCount(size) - 1; }
template <typename T>
int32_t UpperBoundOf(const std::vector<T>& list) {
    return UpperBoundOf(list.size());
}

// No target: all bytes 0.
inline constexpr UniqueId UniqueIdNone{};
// Any target: all bytes 255.
inline constexpr UniqueId UniqueIdAny{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF}};

}  // namespace tk
