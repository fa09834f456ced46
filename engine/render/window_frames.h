#pragma once

// A window frame of any size cut from the first moment of one effect: its
// frame in three by three pieces, corners once, edges repeated, the middle
// filling the inside, the last row and column cut to fit. DrawWindowField
// is declared with the fields pass.

#include "engine/render/field_drawing.h"

#include <functional>

namespace tk {

// Hands each piece of a window field to `sink`, in drawing order.
void ForEachWindowPiece(const FieldDrawing& field, const std::function<void(const FieldEffect&)>& sink);

}  // namespace tk
