/*
 * Converts dialog input to stored floats and back without keeping state: position text goes
 * through PositionTextParts and CellCentre, and the slider works in hundredths.
 */
#include "editor/dialogs/light_rules.h"

#include "editor/dialogs/position_text.h"

#include <algorithm>
#include <cmath>

namespace tk {

float CellCentre(float x) {
    // Truncation follows the shift by 16, so 47 gives 31 / 32 = 0 and lands on 16, while 48 gives
    // 32 / 32 = 1 and stays 48.
    return 32.0f * std::trunc(static_cast<float>(std::nearbyint(x - 16.0f)) / 32.0f) + 16.0f;
}

void ApplyPositionText(const QString& text, float& x, float& y, float& z, int32_t extentX, int32_t extentY) {
    const std::vector<double> parts = PositionTextParts(text);
    auto cell = [](double value, int32_t extent) {
        // The limit comes after the snap, so 500 with an extent of 100 gives 100, which is no cell
        // centre.
        return std::clamp(CellCentre(static_cast<float>(value)), 0.0f, static_cast<float>(std::max(extent, 0)));
    };
    if (parts.size() > 0) x = cell(parts[0], extentX);
    if (parts.size() > 1) y = cell(parts[1], extentY);
    if (parts.size() > 2) z = static_cast<float>(std::nearbyint(parts[2]));
}

void NormalizeAreaAngles(float& start, float& end) {
    if (std::fabs(end - start) < SmallestAreaAngle) {
        start = 0.0f;
        end = FullCircleAngle;
    }
}

int32_t SharpnessPosition(float sharpness) {
    return static_cast<int32_t>(std::clamp(std::nearbyint(sharpness * 100.0f), 0.0f, 100.0f));
}

float SharpnessOfPosition(int32_t position) { return static_cast<float>(position) / 100.0f; }

QString SharpnessLabel(int32_t position) { return QStringLiteral("Sharpness: %1").arg(position); }

}  // namespace tk
