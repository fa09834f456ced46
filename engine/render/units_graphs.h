#pragma once

// Units (one effect repeated, full and empty units) and graphs (a pie, a
// bar or a rotating dial) showing a field's value against its maximum.
// DrawUnitsField and DrawGraphField are declared with the fields pass.

#include "engine/render/field_drawing.h"

#include <functional>
#include <optional>

namespace tk {

using FieldEffectSink = std::function<void(const FieldEffect&)>;

// Hands each effect a units field draws to `sink`, in drawing order.
void ForEachUnit(const FieldDrawing& field, const FieldEffectSink& sink);

// The one effect a bar or dial with an effect draws; nothing for a graph
// drawn as triangles or not drawn at all.
std::optional<FieldEffect> GraphFieldEffect(const FieldDrawing& field);

}  // namespace tk
