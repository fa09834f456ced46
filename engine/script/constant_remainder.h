#pragma once

// The remainder of a whole number by a divisor fixed when the statement's
// steps are made, by two multiplications instead of a division: the divisor's
// magic number is worked out once. Gives exactly what a % d gives (the sign
// of the dividend) for every int32 a and every d but 0, -1 and INT32_MIN,
// which the steps leave to the general rule.

#include <cstdint>
#include <limits>

namespace tk {

inline bool HasRemainderMagic(int32_t divisor) {
    return divisor != 0 && divisor != -1 && divisor != std::numeric_limits<int32_t>::min();
}

// The divisor's magic number; the divisor as HasRemainderMagic allows.
inline uint64_t RemainderMagic(int32_t divisor) {
    const auto d = static_cast<uint64_t>(divisor < 0 ? -divisor : divisor);
    return std::numeric_limits<uint64_t>::max() / d + 1 + ((d & (d - 1)) == 0 ? 1 : 0);
}

// a % divisor through the magic number of the divisor.
[[gnu::always_inline]] inline int32_t RemainderByMagic(int32_t a, uint64_t magic, int32_t divisor) {
    const auto d = static_cast<uint32_t>(divisor < 0 ? -divisor : divisor);
    const uint64_t low = magic * static_cast<uint64_t>(static_cast<int64_t>(a));
    const auto high = static_cast<int32_t>((static_cast<unsigned __int128>(low) * d) >> 64);
    return high - static_cast<int32_t>((d - 1) & static_cast<uint32_t>(a >> 31));
}

}  // namespace tk
