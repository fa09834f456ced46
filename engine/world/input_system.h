#pragma once

// The input system, first of the frame's systems: the bindings of every
// enabled input set are evaluated for every player against the device
// snapshots polled at the frame's start and the previous frame's copies, and
// a trigger whose last binding completes runs its script. TestControl is the
// one query of whether a key, button, mouse movement or named control is
// down, was just pressed or was just released.

#include "engine/language/script_records.h"

#include <cstdint>
#include <vector>

namespace tk {

// The game's own mouse cursor in pixels of the display, and its graphic
// (below 0 none: the system cursor is shown).
struct CursorPoint {
    int32_t X = 0, Y = 0;
};
extern CursorPoint GameCursor;

// Input sets whose bindings were checked for codes no device has, by index:
// each such binding is reported once.
extern std::vector<uint8_t> InputSetsChecked;

// Device kinds of a binding or control pair (the first one set decides).
enum InputKind : int32_t {
    KindNamedControl = 1,
    KindKey = 2,
    KindMouse = 4,
    KindJoystick = 8,
    KindWait = 16,
};
inline constexpr int32_t InputKindMask = 31;
inline constexpr int32_t BindingOnRelease = 256;
inline constexpr int32_t BindingOnPress = 512;
// A step begun or done but not followed within this time is dropped (ms).
inline constexpr int32_t BindingStepTimeout = 500;

// edge >= 1: pressed in this frame; edge <= -1: released in this frame;
// 0: down now. A code or player outside what the devices and controls hold
// tests as not pressed.
bool TestControl(int32_t player, int32_t kind, int32_t code, int32_t edge);

// Some trigger of the list answers the event and has a compiled script.
bool IsInList(const std::vector<EventTrigger>& triggers, int32_t eventSymbol);

// The input system of one frame: the input sets' bindings (not while a
// built-in menu or message box is open), the local player's menu keys and
// the game cursor.
void RunInputSystem();

// Runs the trigger's script for the player, with the player's current map
// and controlled actor as its context.
void RunInputTrigger(int32_t player, int32_t inputSet, int32_t trigger);

// Reports, once per input set, each binding (or control pair it uses)
// whose key code or joystick button no device has: such a binding never
// fires.
void ReportUnusableBindings(int32_t inputSet);

}  // namespace tk
