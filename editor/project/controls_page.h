#pragma once

// The game's named controls as the controls page edits them: adding one,
// deleting one (every input set's steps that name controls by index
// follow), and player lists of default bindings.

#include <cstdint>

namespace tk {

struct ControlBinding;

// Appends a control with a new identifier, empty texts, no graphic, no
// bindings and IdEditable set; answers its index.
int32_t AddInputControl();

// Removes the control. Steps of every input set that named it become
// unresolved (code -2, their ControlId kept), steps naming a later control
// move down by one, and each set whose steps changed is marked Changed, so
// that its file is written again. False, and nothing changed, when the
// index is no control's.
bool RemoveInputControl(int32_t index);

// Appends a binding to the player's list of the control; false when the
// control or player does not exist.
bool AppendDefaultBinding(int32_t control, int32_t player, const ControlBinding& binding);

// Removes entry position of the player's list of the control (later ones
// move up); false, and nothing changed, when there is no such entry.
bool RemoveDefaultBinding(int32_t control, int32_t player, int32_t position);

}  // namespace tk
