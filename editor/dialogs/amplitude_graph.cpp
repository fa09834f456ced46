/*
 * Fills an amplitude graph's samples from a preset or from mouse strokes, on a scale where one
 * pixel row is 8 steps of value and row 0 is 255. A stroke runs Down, Move, Up: Down records the
 * starting point and passes on to Move, which joins the last point to the new one, and Up forgets
 * it. Down and Move return whether they wrote samples.
 */
#include "editor/dialogs/amplitude_graph.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

constexpr int16_t LeftButton = 1;
constexpr float Pi = 3.1415927f;

uint8_t RoundedSample(float value) {
    return static_cast<uint8_t>(std::clamp(std::nearbyint(value), 0.0f, 255.0f));
}

int32_t ClampedPixel(float value, int32_t size) {
    const float rounded = std::nearbyint(value);
    if (!(rounded >= 0.0f)) return 0;  // also NaN
    // With a size of 10, 9.6 rounds to 10 and is brought back to pixel 9.
    if (rounded >= static_cast<float>(size)) return size - 1;
    return static_cast<int32_t>(rounded);
}

}  // namespace

int32_t AmplitudeOfRow(int32_t row) { return 255 - 8 * row; }

int32_t AmplitudeBarHeight(uint8_t value) { return value / 8; }

float AmplitudeRandom() { return static_cast<float>(QRandomGenerator::global()->generateDouble()); }

void ApplyAmplitudePreset(AmplitudeSamples& samples, int32_t index, const std::function<float()>& random) {
    if (index < 0 || index > 6) return;
    uint8_t level = 0;  // Flicker's, from 0 at every use
    for (int32_t i = 0; i < AmplitudeGraphWidth; ++i) {
        // Half a sine: 0 at sample 0, near 1 at 63 and back to about 0 at 127.
        const float wave = std::fabs(std::sin(static_cast<float>(i) * Pi / 127.0f));
        uint8_t& sample = samples[static_cast<size_t>(i)];
        switch (index) {
            case 0: sample = 0; break;
            case 1: sample = 255; break;
            case 2: sample = RoundedSample(wave * 255.0f); break;
            case 3: sample = random() > 0.95f ? 0 : 255; break;
            case 4:
                if (random() > 0.5f) level = level == 0 ? 255 : 0;
                sample = level;
                break;
            case 5: sample = static_cast<uint8_t>((i % 2) * 255); break;
            default: sample = RoundedSample(wave * 128.0f + 127.0f); break;
        }
    }
}

bool AmplitudeStroke::Down(AmplitudeSamples& samples, int16_t button, int16_t shift, float x, float y) {
    if (button != LeftButton) return false;
    // Recording the press first makes Move find equal columns and paint just the pressed one.
    lastX_ = ClampedPixel(x, AmplitudeGraphWidth);
    lastY_ = ClampedPixel(y, AmplitudeGraphHeight);
    return Move(samples, button, shift, x, y);
}

bool AmplitudeStroke::Move(AmplitudeSamples& samples, int16_t button, int16_t, float x, float y) {
    if (button != LeftButton || !Active()) return false;
    const int32_t x1 = ClampedPixel(x, AmplitudeGraphWidth);
    const int32_t y1 = ClampedPixel(y, AmplitudeGraphHeight);
    // Equal columns are handled apart because the slope below would divide by zero.
    if (x1 == lastX_) {
        samples[static_cast<size_t>(x1)] = static_cast<uint8_t>(AmplitudeOfRow(y1));
    } else {
        const int32_t step = x1 > lastX_ ? 1 : -1;
        // Both ends are painted, in either direction, so fast drags leave no gaps. From column 10,
        // row 4 to column 12, row 8 the rows are 4, 6 and 8, giving 223, 207 and 191.
        for (int32_t i = lastX_;; i += step) {
            const double row = lastY_ + static_cast<double>(i - lastX_) * (y1 - lastY_) / (x1 - lastX_);
            samples[static_cast<size_t>(i)] = static_cast<uint8_t>(std::nearbyint(255.0 - 8.0 * row));
            if (i == x1) break;
        }
    }
    lastX_ = x1;
    lastY_ = y1;
    return true;
}

void AmplitudeStroke::Up(int16_t button) {
    // Releasing another button must not end a stroke the left one still draws.
    if (button != LeftButton) return;
    lastX_ = -1;
    lastY_ = -1;
}

}  // namespace tk
