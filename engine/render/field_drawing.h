#pragma once

// The fields pass of DrawMap: every InterfaceField of the map or interface
// drawn in screen space over the earlier passes by its representation. The
// representations with their own modules (units, graphs, window frames)
// start from what the pass set up for the field.

#include "engine/base/variant.h"
#include "engine/render/map_drawing.h"
#include "engine/render/screen_drawing.h"

#include <cstdint>

namespace tk {

struct GameMap;
struct InterfaceField;

// One field as the pass set it up.
struct FieldDrawing {
    const MapView& View;
    GameMap& Map;
    int32_t FieldIndex;
    InterfaceField& Field;
    FieldRect Rect;
    // The value shown: the field's Value, or the editor's preview of it.
    Variant Value;
};

// How one effect of a field is drawn: in screen mode at (x, y), with the
// field's clock-independent settings (its EffectPlayback, its Specular, no
// second colour, particles ageing, side view off, camera mode 0) and the
// colour given, modulated by the map's SunColor.
struct FieldEffect {
    int32_t Effect = -1;
    int32_t Clock = 0;
    float X = 0, Y = 0;
    float ScaleX = 1, ScaleY = 1;
    int32_t Color = -1;  // before the SunColor
    float Rotation = 0;
    // The part of the frame drawn, as fractions.
    float U1 = 0, V1 = 0, U2 = 1, V2 = 1;
};
void DrawFieldEffect(const FieldDrawing& field, const FieldEffect& effect);

// The pass ("Drawing Fields").
void DrawFieldsPass(const MapView& view);

// Representation 1 (units) and 2 (graph: pie, bar, rotating dial).
void DrawUnitsField(const FieldDrawing& field);
void DrawGraphField(const FieldDrawing& field);
// Representation 4: the nine-piece frame cut from the effect's first frame.
void DrawWindowField(const FieldDrawing& field);

}  // namespace tk
