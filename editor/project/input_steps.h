#pragma once

// The steps of an input combination as the combination dialogs make them
// and as the combination drawing lays them out: the kind word of a new
// step, the button a capture takes from the keyboard and controller
// snapshots, and the picture and label of each step's 32-pixel cell.

#include "engine/model/game_state.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

// Device kinds of a step's low five bits.
inline constexpr int32_t StepNamedControl = 1;
inline constexpr int32_t StepKey = 2;
inline constexpr int32_t StepMouse = 4;
inline constexpr int32_t StepJoystickButton = 8;
inline constexpr int32_t StepDelay = 16;
// The edge bits: act on release, on press.
inline constexpr int32_t StepOnRelease = 256;
inline constexpr int32_t StepOnPress = 512;

// The action options "Pressed", "Released", "Pressed and Released".
enum StepAction : int32_t { ActionPressed = 0, ActionReleased = 1, ActionPressedAndReleased = 2 };

// The edge bits of an action option; none for another value.
int32_t ActionBits(int32_t action);
// A fresh step of the button with the action's edge bits.
InputBinding ButtonStep(int32_t buttonKind, int32_t buttonCode, int32_t action);
// A fresh delay step: kind 16 alone, whatever action is chosen.
InputBinding DelayStep(int32_t milliseconds);

struct CapturedButton {
    int32_t kind = 0;
    int32_t code = 0;
    bool operator==(const CapturedButton&) const = default;
};

// The button a capture takes: the lowest key code whose state has the high
// bit set; only when no key is down, the lowest pressed controller button.
std::optional<CapturedButton> FirstButtonDown(const std::array<uint8_t, 256>& keys,
                                              const std::array<uint8_t, 32>& buttons);

// A pause's text: the milliseconds in seconds, at most three decimals, as
// the shortest decimal ("0.25", "1.5", "2").
QString PauseText(int32_t milliseconds);

// What one cell of a drawn combination shows.
struct CombinationCell {
    enum Picture : int32_t { NoPicture = 0, KeyPicture = 1, MousePicture = 2, JoystickPicture = 3, PausePicture = 4 };
    enum Marker : int32_t { NoMarker = 0, PressMarker = 1, ReleaseMarker = 2 };

    int32_t x = 0;  // the cell's left
    Picture picture = NoPicture;
    // The named control whose icon fills the cell; -1 none.
    int32_t controlIcon = -1;
    QString label;
    int32_t labelX = 0, labelY = 0;  // the label's top left
    int32_t fontSize = 8;
    bool ownColour = true;  // else black
    Marker marker = NoMarker;
    int32_t markerY = 0;
};

inline constexpr int32_t CombinationCellWidth = 32;
// Named controls' names are cut to this many pixels.
inline constexpr int32_t ControlNameWidth = 30;

// The width in pixels of one character in the given font size.
using CharacterWidth = std::function<double(QChar, int32_t fontSize)>;

// The cell of step index at the row's top. A named control past the end of
// the controls shows "???" as a negative one does.
CombinationCell CombinationCellOf(const InputBinding& step, int32_t index, int32_t top,
                                  const std::vector<InputControl>& controls, const CharacterWidth& width);

// The name's characters without blanks, as many as fit in 30 pixels, the
// running width rounded to whole pixels (halves to even) at each character.
QString ShortControlName(const QString& name, const std::function<double(QChar)>& width);

}  // namespace tk
