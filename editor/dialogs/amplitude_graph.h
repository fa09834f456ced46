#pragma once

// The envelope of lights and speakers: 128 samples over the time span,
// edited as a graph 128 pixels wide and 32 high (row 0 the top, worth 255;
// row 31 the bottom, worth 7) by left-button strokes and presets.

#include <array>
#include <cstdint>
#include <functional>

namespace tk {

using AmplitudeSamples = std::array<uint8_t, 128>;

inline constexpr int32_t AmplitudeGraphWidth = 128;
inline constexpr int32_t AmplitudeGraphHeight = 32;

// The presets' items, in the menu's order (indexes 0 to 6).
inline constexpr const char* AmplitudePresetNames[] = {"Null", "Steady", "Pulse", "Blink", "Flicker", "Strobe", "Glow"};

// The value of a graph row: 255 - 8 x row.
int32_t AmplitudeOfRow(int32_t row);
// How many rows above the bottom one a sample's bar reaches (value div 8).
int32_t AmplitudeBarHeight(uint8_t value);

// Overwrites the samples by a preset; an index outside 0 to 6 changes
// nothing. random gives numbers in [0, 1).
void ApplyAmplitudePreset(AmplitudeSamples& samples, int32_t index, const std::function<float()>& random);
// The default source of ApplyAmplitudePreset's random numbers.
float AmplitudeRandom();

// A stroke of the mouse over the graph: points rounded and clamped into it.
class AmplitudeStroke {
public:
    // button and shift as the controls give them (1 left). True when a
    // sample changed.
    bool Down(AmplitudeSamples& samples, int16_t button, int16_t shift, float x, float y);
    bool Move(AmplitudeSamples& samples, int16_t button, int16_t shift, float x, float y);
    void Up(int16_t button);
    bool Active() const { return lastX_ >= 0; }

private:
    int32_t lastX_ = -1;
    int32_t lastY_ = -1;
};

}  // namespace tk
