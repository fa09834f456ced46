/*
 * Holds the field dialog's rules: reading typed positions and values, choosing defaults and
 * enabled controls for a representation, fitting text, and checking colours and links. Typed
 * numbers pass through NumberOf, which refuses what a Single could not hold. In the colour arrays,
 * slot 0 holds the colour on show and slots 1 to 4 those of the states, and ShowStateColors and
 * StoreStateColor copy between them. The functions work on the field or values passed in and keep
 * no state of their own.
 */
#include "editor/dialogs/field_rules.h"

#include "engine/script/value_ops.h"
#include "engine/world/text_layout.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace tk {

namespace {

constexpr float TwoPi = 6.2831855f;
constexpr float SixteenthPi = 0.19634955f;

constexpr size_t NormalSlot = 1, UnselectedSlot = 2, SelectedSlot = 3;

std::optional<double> NumberOf(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    // The size limit keeps the later conversion to float finite; "1e39" is refused like a word.
    if (!ok || !std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return number;
}

// Empty gives 0; text that is not a number keeps the coordinate.
void ReadCoordinate(const QString& part, float& coordinate, int32_t limit) {
    if (part.trimmed().isEmpty()) {
        coordinate = 0;
    } else if (const std::optional<double> number = NumberOf(part)) {
        // A negative limit counts as 0, because clamp needs its upper bound to be no lower than
        // its lower one.
        coordinate = float(std::clamp(*number, 0.0, double(std::max(limit, 0))));
    }
}

}  // namespace

QStringList FieldRepresentationTexts() {
    return {QStringLiteral("Text / Graphic"), QStringLiteral("Units"),  QStringLiteral("Graph"),
            QStringLiteral("Transition Single Effect"), QStringLiteral("Window"), QStringLiteral("Static Effect"),
            QStringLiteral("Camera View")};
}

void ApplyFieldPositionText(InterfaceField& field, const QString& text, int32_t width, int32_t height) {
    // Splitting gives at least one part even for an empty text, so clearing the whole box sets X
    // to 0 and leaves Y and Z.
    const QStringList parts = text.split(u',');
    if (parts.size() > 0) ReadCoordinate(parts[0], field.X, width);
    if (parts.size() > 1) ReadCoordinate(parts[1], field.Y, height);
    if (parts.size() < 3) return;
    // Z differs from X and Y: it is rounded, has no limits, and keeps its value when its part is
    // empty. "12.7,,2.5" gives X 12.7, Y 0 and Z 2.
    if (const std::optional<double> z = NumberOf(parts[2])) field.Z = float(std::nearbyint(*z));
}

QString FieldValueText(const Variant& value) {
    if (value.isText()) return value.asText();
    if (value.isNumber()) return ValueText(value);
    return {};
}

Variant FieldValueFromText(const QString& text, bool numeric) {
    // A numeric field whose text does not read as a number still takes it, as text.
    if (numeric)
        if (const std::optional<double> number = NumberOf(text)) return Variant(*number);
    return Variant(text);
}

RepresentationDefaults DefaultsForRepresentation(int32_t representation) {
    RepresentationDefaults d;
    if (representation == int32_t(FieldKind::TextGraphic)) {
        d.value = QStringLiteral("Field");
        d.width = QStringLiteral("0");
        return d;
    }
    d.value = QStringLiteral("5");
    d.maximum = QStringLiteral("10");
    d.pixelCursor = 1;
    d.width = representation == int32_t(FieldKind::Units) ? QStringLiteral("8") : QStringLiteral("64");
    // Every representation other than text starts square: 8 by 8 for units, 64 by 64 for the rest.
    d.height = d.width;
    return d;
}

RepresentationControls ControlsForRepresentation(int32_t r) {
    RepresentationControls c;
    c.value = r != 4 && r != 5 && r != 6;
    c.maximum = r >= 1 && r <= 3;
    c.orientation = r == 1 || r == 2;
    c.effect = r >= 1 && r <= 5;
    c.collection = r == 0;
    c.textLabels = r == 0;
    return c;
}

int32_t WrappedTextHeight(int32_t lineCount, int32_t lineSpacing, int32_t lineHeight) {
    // The products are formed in 64 bits and clamped afterwards, so large counts cannot overflow.
    const int64_t lines = lineCount;
    if (lineSpacing == 0) return int32_t(std::clamp<int64_t>(lines * lineHeight, INT32_MIN, INT32_MAX));
    int64_t height = lines * lineSpacing;
    // Lines set closer than their height overlap, but the last one needs its full height: 3 lines
    // with spacing 10 and height 14 take 30 + 4 = 34.
    if (lineSpacing < lineHeight) height += lineHeight - lineSpacing;
    return int32_t(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
}

void LayOutFieldText(InterfaceField& field) {
    // Set before the early returns, so a field with no text to lay out keeps its own height.
    field.FittedHeight = field.Height;
    if (field.Kind != uint8_t(FieldKind::TextGraphic)) return;
    const QString text = FieldValueText(field.Value);
    if (field.FontIndex < 0 || text.isEmpty() || FindFont(field.FontIndex) == nullptr) {
        // Removes the lines of an earlier layout, which would otherwise outlive the text or font
        // they came from.
        field.GlyphLines.clear();
        return;
    }
    field.GlyphLines = WrapText(field.FontIndex, text, field.Width, field.LineCount);
    field.FittedHeight = WrappedTextHeight(field.LineCount, field.LineSpacing, FontLineHeight(field.FontIndex));
}

void NormalizeArcEnd(float startAngle, float& endAngle) {
    // The steps build on each other: first the end is brought past the start, then a nearly empty
    // arc becomes a full circle, then an excess turn is taken off. Start 3 and end 1 give about
    // 7.28; start 1 and end 1.1 give about 7.38; start 0 and end 6.6 give about 0.32.
    if (endAngle < startAngle) endAngle += TwoPi;
    if (std::fabs(startAngle - endAngle) < SixteenthPi) endAngle += TwoPi;
    if (std::fabs(startAngle - endAngle) > TwoPi + SixteenthPi) endAngle -= TwoPi;
}

void ShowStateColors(InterfaceField& field, int32_t state) {
    if (state < 1 || state > 4) return;
    field.Color1[0] = field.Color1[size_t(state)];
    field.Color2[0] = field.Color2[size_t(state)];
    field.ShadowColor[0] = field.ShadowColor[size_t(state)];
}

void StoreStateColor(std::array<int32_t, 5>& colors, int32_t state, int32_t argb) {
    // The colour on show changes even for a state outside 1 to 4, which then has no slot of its
    // own to keep it.
    colors[0] = argb;
    if (state >= 1 && state <= 4) colors[size_t(state)] = argb;
}

bool SelectedColorsIdentical(const InterfaceField& field) {
    // Both colours must match between the two states; the shadow colours are not compared.
    return field.Selectable == 1 && field.Color1[UnselectedSlot] == field.Color1[SelectedSlot] &&
           field.Color2[UnselectedSlot] == field.Color2[SelectedSlot];
}

bool UnitsColorsIdentical(const InterfaceField& field) {
    return field.Kind == uint8_t(FieldKind::Units) && field.Color1[NormalSlot] == field.Color2[NormalSlot];
}

bool AssociateCycle(const std::vector<InterfaceField>& stored, int32_t edited, int32_t associate) {
    std::unordered_set<int32_t> passed;
    for (int32_t j = associate; j >= 0;) {
        // Tested before the link is followed, so the edited field's own stored link plays no part.
        // With 1 linked to 2 and 2 to 0, giving field 0 the associate 1 closes a circle.
        if (j == edited) return true;
        // A circle among other fields that never reaches the edited one ends here, at the first
        // repeated index, and does not count.
        if (size_t(j) >= stored.size() || !passed.insert(j).second) return false;
        j = stored[size_t(j)].Associated;
    }
    return false;
}

}  // namespace tk
