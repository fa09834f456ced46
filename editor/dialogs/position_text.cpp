/*
 * Reads coordinates from typed text and writes them back as text, with no state between calls.
 */
#include "editor/dialogs/position_text.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tk {

std::vector<double> PositionTextParts(const QString& text) {
    std::vector<double> parts;
    for (const QString& part : text.split(u',')) {
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        // "5,,7" yields only 5, since the empty part fails; infinities and NaN end the reading
        // too.
        if (!ok || !std::isfinite(value)) break;
        parts.push_back(value);
    }
    return parts;
}

QString PlainNumber(float value) {
    if (value == 0) value = 0;  // no "-0"
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

float SnappedCoordinate(double typed, int32_t step, int32_t minimum, int32_t maximum) {
    // Clamped before the cast, which a larger double would overflow.
    const auto whole = int64_t(std::nearbyint(std::clamp(typed, -2147483648.0, 2147483647.0)));
    // Integer division cuts toward zero: 47 with step 32 gives 32, and -47 gives -32 before the
    // limits. The step must not be 0.
    return float(std::clamp<int64_t>(whole / step * step, minimum, std::max(minimum, maximum)));
}

QString PositionText(float x, float y, float z) {
    return PlainNumber(x) + QStringLiteral(", ") + PlainNumber(y) + QStringLiteral(", ") + PlainNumber(z);
}

}  // namespace tk
