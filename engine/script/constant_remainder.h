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

// A divisor made ready: its magic number and its size (the sign of the
// divisor does not change the remainder).
struct RemainderDivisor {
    uint64_t Magic = 0;
    uint32_t Size = 1;
};

// The divisor as HasRemainderMagic allows.
inline RemainderDivisor MakeRemainderDivisor(int32_t divisor) {
    const auto size = static_cast<uint32_t>(divisor < 0 ? -divisor : divisor);
    const uint64_t power = (size & (size - 1)) == 0 ? 1 : 0;
    return {std::numeric_limits<uint64_t>::max() / size + 1 + power, size};
}

// a % divisor.
[[gnu::always_inline]] inline int32_t RemainderOf(int32_t a, const RemainderDivisor& divisor) {
    const uint64_t low = divisor.Magic * static_cast<uint64_t>(static_cast<int64_t>(a));
    const auto high = static_cast<int32_t>((static_cast<unsigned __int128>(low) * divisor.Size) >> 64);
    return high - static_cast<int32_t>((divisor.Size - 1) & static_cast<uint32_t>(a >> 31));
}

}  // namespace tk
