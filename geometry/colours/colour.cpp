// Channel-by-channel mixing of packed ARGB colours, alpha included. Each
// channel is evaluated in double precision in a fixed order and truncated
// toward zero; the result keeps the low 8 bits of that integer.

#include <calvix/calvix.h>

namespace calvix {

namespace {

double Channel(int32_t colour, int shift) {
    return static_cast<double>((static_cast<uint32_t>(colour) >> shift) & 0xFFu);
}

// x86 gives the "integer indefinite" value, whose low byte is 0, for results
// outside the 64-bit range; keep that rather than leaving it undefined.
uint32_t LowByte(double v) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!(v > -limit && v < limit)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v)) & 0xFFu);
}

template <typename Mix>
int32_t MixChannels(int32_t a, int32_t b, Mix mix) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) result |= LowByte(mix(Channel(a, shift), Channel(b, shift))) << shift;
    return static_cast<int32_t>(result);
}

}  // namespace

int32_t ColorModulate(int32_t a, int32_t b) {
    return MixChannels(a, b, [](double ca, double cb) { return (cb / 255) * (ca / 255) * 255; });
}

int32_t ColorAverage(int32_t a, int32_t b) {
    return MixChannels(a, b, [](double ca, double cb) { return cb * 0.5 + ca * 0.5; });
}

int32_t ColorLerp(int32_t a, int32_t b, float t) {
    const double td = t;
    return MixChannels(a, b, [td](double ca, double cb) { return cb * td + ca * (1 - td); });
}

}  // namespace calvix
