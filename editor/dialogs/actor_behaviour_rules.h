#pragma once

// The actor dialog's behaviour page: what its sliders show for the stored
// numbers and store back, which driving kinds and AI settings may be chosen
// together, the weapon-speed steps, and the bit sums of its check boxes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tk {

struct SliderSetting {
    const char* name;
    int minimum, maximum, tick, page;
};

inline constexpr std::array<SliderSetting, 9> BehaviourSliders{{
    {"sliderSpeed", 0, 100, 10, 10},
    {"sliderTurn", 0, 100, 10, 5},
    {"sliderFOV", 0, 360, 45, 10},
    {"sliderRise", 0, 100, 10, 5},
    {"sliderFall", 0, 100, 10, 5},
    {"sliderRange", 0, 360, 45, 10},
    {"sliderAcceleration", 0, 100, 10, 5},
    {"sliderMinVelocity", -100, 0, 10, 5},
    {"sliderAIWeaponInterval", -5, 5, 1, 1},
}};

inline constexpr int32_t VisualDistanceMax = 16777215;
inline constexpr float GasMax = 9999999.0f;

// The slider position of a stored value times its scale, halves to even.
int SliderPosition(double value, double scale);
// Radians as whole degrees, halves to even.
int DegreesPosition(float radians);
// Whole degrees as the stored radians (pi and 180 as Singles).
float SliderRadians(int degrees);

// The weapon-speed slider from -5 to 5 and the factor on the AI's shooting
// interval it stands for.
float WeaponSpeedFactor(int position);
// The position whose factor is exactly the stored one; none leaves the
// slider where it is, so an odd factor survives until the slider moves.
std::optional<int> WeaponSpeedPosition(float factor);

// The driving kinds' check boxes, bit k for box k.
enum DrivingKind : int {
    KindLand = 0,
    KindWater = 1,
    KindFly = 2,
    KindSubmerge = 3,
    KindInstant = 4,
    KindSustain = 5,
    KindAutoClimb = 6,
    DrivingKindCount = 7,
};

struct DrivingKindState {
    std::array<bool, DrivingKindCount> checked{};
    std::array<bool, DrivingKindCount> enabled{};
    bool riseEnabled = false;
    bool fallEnabled = false;
};

// Submerge needs Water; Instant and Sustain need Fly or Submerge (a box that
// may not be chosen is unchecked); rising needs Fly, falling Fly without
// Sustain.
DrivingKindState DrivingKindRules(std::array<bool, DrivingKindCount> checked);

struct AiEnabling {
    bool weaponSpeed = false;  // its label, the slider and "Keep Near Post/Route"
    bool autoMovement = false; // its label and the button
};
// Generic AI moves the actor itself, so the automatic movement is put aside
// (its value kept) and the AI's own settings offered.
AiEnabling AiRules(bool genericAi);

// The sum of 2^k over the checked boxes k, and box k's check from the bits.
int32_t BitsFromChecks(std::span<const bool> checked);
bool CheckFromBits(int32_t bits, int k);

}  // namespace tk
