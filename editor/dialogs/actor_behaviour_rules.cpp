/*
 * Converts stored numbers to slider positions and back, settles which driving boxes may stand
 * checked together, and packs check boxes into bits. The functions work from their arguments and
 * constants alone, so they can be called in any order.
 */
#include "editor/dialogs/actor_behaviour_rules.h"

#include <cmath>
#include <limits>

namespace tk {

namespace {

constexpr float SinglePi = 3.14159265f;
constexpr std::array<float, 11> WeaponSpeedFactors{4.0f, 3.4f,  2.8f,  2.2f,  1.6f, 1.0f,
                                                   0.88f, 0.76f, 0.64f, 0.52f, 0.4f};

}  // namespace

int SliderPosition(double value, double scale) {
    const double position = std::nearbyint(value * scale);
    // The negated test also catches NaN, which ends at the lowest int. Both limits come before the
    // cast, since converting an out-of-range double to int is undefined.
    if (!(position > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(position < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(position);
}

int DegreesPosition(float radians) { return SliderPosition(radians, 180.0 / double(SinglePi)); }

float SliderRadians(int degrees) { return float(degrees) * (SinglePi / 180.0f); }

float WeaponSpeedFactor(int position) {
    if (position < -5) position = -5;
    if (position > 5) position = 5;
    // Position -5 reads index 0 (4.0), 0 reads index 5 (1.0) and 5 reads index 10 (0.4).
    return WeaponSpeedFactors[size_t(position + 5)];
}

std::optional<int> WeaponSpeedPosition(float factor) {
    for (size_t i = 0; i < WeaponSpeedFactors.size(); ++i)
        if (WeaponSpeedFactors[i] == factor) return int(i) - 5;
    return std::nullopt;
}

DrivingKindState DrivingKindRules(std::array<bool, DrivingKindCount> checked) {
    DrivingKindState state;
    state.enabled.fill(true);
    auto allow = [&state, &checked](int kind, bool allowed) {
        state.enabled[size_t(kind)] = allowed;
        if (!allowed) checked[size_t(kind)] = false;
    };
    // Submerge is settled first: without Water it is unchecked here, so it can no longer keep
    // Instant and Sustain allowed below.
    allow(KindSubmerge, checked[KindWater]);
    const bool airOrDeep = checked[KindFly] || checked[KindSubmerge];
    allow(KindInstant, airOrDeep);
    allow(KindSustain, airOrDeep);
    state.riseEnabled = checked[KindFly];
    state.fallEnabled = checked[KindFly] && !checked[KindSustain];
    state.checked = checked;
    return state;
}

AiEnabling AiRules(bool genericAi) { return {genericAi, !genericAi}; }

int32_t BitsFromChecks(std::span<const bool> checked) {
    int32_t bits = 0;
    // Boxes 0 and 2 give 1 + 4 = 5. The shift limits the span to 32 boxes.
    for (size_t k = 0; k < checked.size(); ++k)
        if (checked[k]) bits |= int32_t(1) << k;
    return bits;
}

bool CheckFromBits(int32_t bits, int k) { return (bits >> k & 1) != 0; }

}  // namespace tk
