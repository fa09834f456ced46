/*
 * Turns what is typed or clicked in the door dialog into values a door can hold, and stored values
 * into texts. Codes and picture points are rounded by WholeNumber, and coordinates are snapped
 * into the map's extent. ApplyDoorPositionText writes into the Door it is given; the other
 * functions hand back a result and leave their arguments alone.
 */
#include "editor/dialogs/door_rules.h"

#include "editor/dialogs/position_text.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// A real to a whole number, halves to even, kept inside what a Long holds.
int64_t WholeNumber(double value) {
    // Clamping comes before the cast, since casting a double that the integer type cannot hold is
    // undefined. 2.5 gives 2 and 3.5 gives 4.
    return int64_t(std::nearbyint(std::clamp(value, -2147483648.0, 2147483647.0)));
}

}  // namespace

const QStringList& DoorOpenStyleTexts() {
    static const QStringList texts = {
        QStringLiteral("None (Code/Key will fail as well)"),
        QStringLiteral("Rotate Left"),
        QStringLiteral("Rotate Right"),
        QStringLiteral("Rotate Left (Up Only)"),
        QStringLiteral("Rotate Left (Down Only)"),
        QStringLiteral("Rotate Right (Up Only)"),
        QStringLiteral("Rotate Right (Down Only)"),
        QStringLiteral("Squeeze Left"),
        QStringLiteral("Squeeze Up"),
        QStringLiteral("Squeeze Right"),
        QStringLiteral("Squeeze Down"),
        QStringLiteral("Hide Left"),
        QStringLiteral("Hide Up"),
        QStringLiteral("Hide Right"),
        QStringLiteral("Hide Down"),
        QStringLiteral("Slide Left"),
        QStringLiteral("Slide Up"),
        QStringLiteral("Slide Right"),
        QStringLiteral("Hide Split Vertical"),
        QStringLiteral("Hide Split Horizontal"),
        QStringLiteral("Slide Split Horizontal"),
    };
    return texts;
}

DoorSliderRange DoorOpenRange(int32_t style) {
    // Styles 4 and 6, like the squeezing, hiding and sliding ones, take the default's positive
    // half.
    switch (style) {
        case 0: return {0, 1, false};
        case 1:
        case 2: return {-32, 32, true};
        case 3:
        case 5: return {-32, 0, true};
        default: return {0, 32, true};
    }
}

void ApplyDoorPositionText(Door& door, const QString& text, const MapExtentRecord& extent) {
    const std::vector<double> parts = PositionTextParts(text);
    if (parts.size() > 0) door.X = SnappedCoordinate(parts[0], 32, 0, extent.width);
    // Y's range lies one cell lower than X's: with a height of 320 it runs from -32 to 288.
    if (parts.size() > 1) door.Y = SnappedCoordinate(parts[1], 32, -32, extent.height - 32);
    if (parts.size() > 2) door.Z = SnappedCoordinate(parts[2], 32, 0, extent.depth);
}

QString DoorCodeFromText(const QString& text, const QString& stored) {
    const auto read = [](const QString& digits, int64_t otherwise) {
        bool ok = false;
        const double value = digits.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value)) return otherwise;
        return std::clamp<int64_t>(WholeNumber(value), 0, MaximumDoorCode);
    };
    // The stored code is read first with 0 as its own fallback: "abc" typed over 77 keeps 77, and
    // over an unreadable code gives none. Negative numbers are clamped to 0 and so clear the code
    // as well.
    const int64_t code = text.trimmed().isEmpty() ? 0 : read(text, read(stored, 0));
    return code == 0 ? QString() : QString::number(code);
}

DoorCell DoorCellAt(double x, double y, int32_t pictureWidth, int32_t pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return {};
    x = std::clamp(x, 0.0, double(pictureWidth - 1));
    y = std::clamp(y, 0.0, double(pictureHeight - 1));
    // The point is rounded before the division, so x 31.5 becomes 32 and falls in column 1. A
    // picture wider than 256 pixels can give column 8, which is returned with valid false.
    const auto column = int32_t(WholeNumber(x) / 32);
    const auto row = int32_t(WholeNumber(y) / 64);
    return {column, row, column <= 7 && row <= 3};
}

QString DoorLocationCaption(int32_t x, int32_t y, int32_t z) {
    return QStringLiteral("(%1, %2, %3)").arg(x / 32).arg(y / 32).arg(z / 32);
}

}  // namespace tk
