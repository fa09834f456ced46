/*
 * Builds the steps of an input combination and lays out the cell that shows each one. ButtonStep
 * and DelayStep pack a kind, and for buttons the press and release bits, into an InputBinding;
 * CombinationCellOf takes the same packing apart to choose picture, label and edge marker. Nothing
 * is drawn here and no state is kept between calls: character widths come from a function the
 * caller passes.
 */
#include "editor/project/input_steps.h"

#include "engine/input/key_names.h"

#include <cmath>
#include <cstdlib>

namespace tk {

namespace {

constexpr int32_t KindBits = 31;
constexpr uint8_t Down = 0x80;

QString MouseLabel(int32_t code) {
    switch (code) {
    case 0: return QStringLiteral("L");
    case 1: return QStringLiteral("R");
    case 2: return QStringLiteral("M");
    case 8: return QStringLiteral("X");
    case 9: return QStringLiteral("Y");
    case 10: return QStringLiteral("Z");
    default: return QString::number(code);
    }
}

// dx counts from the cell's left edge but y is absolute, so cell.x must be set before the call.
void LabelAt(CombinationCell& cell, QString label, int32_t dx, int32_t y, int32_t fontSize, bool ownColour) {
    cell.label = std::move(label);
    cell.labelX = cell.x + dx;
    cell.labelY = y;
    cell.fontSize = fontSize;
    cell.ownColour = ownColour;
}

void NamedControlCell(CombinationCell& cell, int32_t code, int32_t top, const std::vector<InputControl>& controls,
                      const CharacterWidth& width) {
    // A stale index from a file or a deleted control reads as none.
    if (code < 0 || code >= int32_t(controls.size())) {
        LabelAt(cell, QStringLiteral("???"), 1, top + 10, 8, true);
        return;
    }
    const InputControl& control = controls[size_t(code)];
    if (!control.Icon.tgPicture.empty()) {
        cell.controlIcon = code;
        return;
    }
    // Measured at size 8, the font size given to the label below; the two must change together.
    const QString name = ShortControlName(control.Name, [&width](QChar c) { return width(c, 8); });
    LabelAt(cell, name, 1, top + 10, 8, true);
}

}  // namespace

int32_t ActionBits(int32_t action) {
    switch (action) {
    case ActionPressed: return StepOnPress;
    case ActionReleased: return StepOnRelease;
    case ActionPressedAndReleased: return StepOnPress | StepOnRelease;
    default: return 0;
    }
}

InputBinding ButtonStep(int32_t buttonKind, int32_t buttonCode, int32_t action) {
    InputBinding step;
    step.Kind = buttonKind | ActionBits(action);
    step.Code = buttonCode;
    return step;
}

InputBinding DelayStep(int32_t milliseconds) {
    InputBinding step;
    // Without edge bits a pause gets no press or release marker.
    step.Kind = StepDelay;
    step.Code = milliseconds;
    return step;
}

std::optional<CapturedButton> FirstButtonDown(const std::array<uint8_t, 256>& keys,
                                              const std::array<uint8_t, 32>& buttons) {
    // Keys are searched before joystick buttons and low codes first, so with several keys held the
    // lowest code is the answer.
    for (size_t code = 0; code < keys.size(); ++code)
        if (keys[code] & Down) return CapturedButton{StepKey, int32_t(code)};
    for (size_t button = 0; button < buttons.size(); ++button)
        if (buttons[button] & Down) return CapturedButton{StepJoystickButton, int32_t(button)};
    return std::nullopt;
}

// Whole milliseconds have at most three decimals as seconds: written exactly
// from the integers, no rounding is left to do.
QString PauseText(int32_t milliseconds) {
    // Widened to 64 bits first, because the smallest int32_t has no positive counterpart in 32
    // bits.
    const int64_t value = milliseconds;
    const int64_t magnitude = std::llabs(value);
    // The sign is written separately because the whole seconds of -500 are a plain 0; the result
    // is "-0.5".
    QString text = (value < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 1000);
    int64_t fraction = magnitude % 1000;
    if (fraction == 0) return text;
    // Padding keeps the leading zeros: 1050 leaves 50, which becomes "050", then "05", giving
    // "1.05".
    QString decimals = QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
    while (decimals.endsWith(u'0')) decimals.chop(1);
    return text + u'.' + decimals;
}

QString ShortControlName(const QString& name, const std::function<double(QChar)>& width) {
    QString shown;
    double total = 0;
    for (QChar c : name) {
        if (c == u' ') continue;
        // Rounding after each character, not once at the end, affects what fits: two widths of 4.5
        // give 4, then 8, not 9.
        total = std::nearbyint(total + width(c));  // to nearest, halves to even
        if (total > ControlNameWidth) break;
        shown += c;
    }
    return shown;
}

CombinationCell CombinationCellOf(const InputBinding& step, int32_t index, int32_t top,
                                  const std::vector<InputControl>& controls, const CharacterWidth& width) {
    CombinationCell cell;
    cell.x = index * CombinationCellWidth;
    switch (step.Kind & KindBits) {
    case StepNamedControl: NamedControlCell(cell, step.Code, top, controls, width); break;
    case StepKey:
        cell.picture = CombinationCell::KeyPicture;
        LabelAt(cell, GetKeyName(step.Code).left(2), 8, top + 10, 8, false);
        break;
    case StepMouse:
        cell.picture = CombinationCell::MousePicture;
        LabelAt(cell, MouseLabel(step.Code), 10, top + 10, 8, false);
        break;
    case StepJoystickButton:
        cell.picture = CombinationCell::JoystickPicture;
        LabelAt(cell, QString::number(step.Code), 10, top + 10, 8, false);
        break;
    case StepDelay:
        cell.picture = CombinationCell::PausePicture;
        LabelAt(cell, PauseText(step.Code), 2, top + 12, 6, false);
        break;
    default: break;
    }
    // Both edges together, or neither, leave the marker at its initial value.
    const int32_t edges = step.Kind & (StepOnPress | StepOnRelease);
    if (edges == StepOnRelease) cell.marker = CombinationCell::ReleaseMarker;
    if (edges == StepOnPress) cell.marker = CombinationCell::PressMarker;
    cell.markerY = top + 24;
    return cell;
}

}  // namespace tk
