#pragma once

// The layout of interface fields: wrapping a field's text and sizing it to
// its value, taking its colours from the game's styles, making its state's
// colours the active ones (and handing the state to its child fields), and
// moving a field designed for another screen size onto the game's.

#include "engine/formats/fields.h"
#include "engine/model/game_map.h"
#include "engine/model/interface_field.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// Recomputes FittedHeight, GlyphLines and LineCount from the value (and the
// size of an unsized picture field) in the layout (none: no line, no line
// height); restarts a text field's display.
void FitFieldToValue(InterfaceField& field, RenderPort* layout);

// Styles 1 to 4 take the four state colours from the game settings.
void ApplyFieldStyle(InterfaceField& field);

// Makes the colours of the field's state the active ones and hands the
// state on to the fields associated with it, and theirs in turn.
void ApplyFieldState(std::vector<InterfaceField>& fields, int32_t index);

// Moves and sizes a field of an interface designed at one screen size for
// a game of another, by its edge flags and alignment, snapping the moved
// coordinate to a multiple of 8.
void AdaptFieldToScreen(InterfaceField& field, int32_t designWidth, int32_t designHeight, int32_t gameWidth,
                        int32_t gameHeight);

// What follows the read of field `index` of a map, which the object lists
// reader calls after each field, in the reader's form: its font reference is
// looked up in the game's fonts (one they lack waits for the linker); a field
// of a project file read for play is moved onto the game's design resolution
// (the context's screen size) when the map is an interface designed for
// another (the editor keeps the stored sizes, so that a save writes them
// back), sized to its value, given its start state while playing (a child
// read after its parent takes the parent's state) and its start values; then
// every field takes its style, and a field of a project file its state's
// colours.
void FinishReadField(GameMap& map, int32_t index, const FieldForm& form);

}  // namespace tk
