#pragma once

// Drawing one effect at one point of its clock: every layer interpolated
// between two steps of the timeline, placed, and drawn as one textured quad
// (in the world, facing the screen at the projected position, or on the
// screen) or as the particles of its emitter, which age, move and are born
// while the clock advances. The caller owns the instance: its clock and its
// emitter states, the only thing drawing changes.

#include "engine/model/map_records.h"
#include "engine/model/resource_records.h"
#include "engine/render/view_transform.h"

#include <cstdint>
#include <vector>

namespace tk {

// Where effect positions are given.
enum EffectSpace : int32_t {
    EffectInWorld = 0,
    EffectInWorldFlat = 1,  // layer offsets in z are ignored
    EffectOnScreen = 2,     // x and y in pixels
};

// Where and how one drawing of an effect goes.
struct EffectPlacement {
    float X = 0, Y = 0, Z = 0;
    // Multiply the layer offsets and sizes per axis.
    float ScaleX = 1, ScaleY = 1, ScaleZ = 1;
    // Mirror the offsets and the cells.
    bool FlipX = false, FlipY = false;
    int32_t Color = -1;  // ARGB, -1 white
    // The light at the position; -1 draws unlit.
    int32_t Light = -1;
    int32_t Specular = 0;
    // Turn of the whole effect about the z axis, radians.
    float Angle = 0;
    int32_t Space = EffectInWorld;
    // The part of each cell drawn, as fractions of the cell.
    float WindowU1 = 0, WindowV1 = 0, WindowU2 = 1, WindowV2 = 1;
    // Particles age, move and are born in this drawing, if it is the one
    // that moves the frame on (DrawingAdvances).
    bool Advance = true;
    // In the world, world quads stand along x and z (the side view).
    bool Upright = false;
    // The view's projection: 0 perspective, anything else orthographic.
    int32_t Projection = 0;
};

// The bits of EffectFrame::DrawingMode and the values of EffectFrame::Mode
// as the drawer reads them.
inline constexpr uint8_t EffectFrameAdditive = 1;
inline constexpr uint8_t EffectFrameUnlit = 2;
enum EffectFrameKind : uint8_t { EffectWorldQuad = 0, EffectProjectedQuad = 1, EffectEmitter = 2 };

// Draws the effect at `clock` ms with one emitter state per layer; a layer
// without its emitter state draws no particles. Render states the drawing
// changes are put back before it returns, also when a device call raises.
void DrawEffect(const Effect& effect, int32_t clock, std::vector<EffectLayerState>& emitters,
                const ViewTransform& view, const EffectPlacement& placement);

// A new particle of the frame, from the engine's random generator: its
// life, sizes, angles, velocities, colours and spawn offset.
void EmitEffectParticle(EffectParticle& particle, const EffectFrame& frame);

}  // namespace tk
