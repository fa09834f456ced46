#pragma once

// The effect graphic dialog's working record: the panel copies one graphic
// of an effect here, the dialog edits it in place, and the panel copies it
// back when the dialog was accepted. Beside it the dialog's rules without
// widgets: which particle field each box edits and in which units, the
// rotation sliders and colour buttons, and the live preview's one-graphic
// effect, its cameras and one drawn pass.

#include "engine/model/map_records.h"
#include "engine/model/resource_records.h"
#include "engine/render/effect_drawing.h"
#include "platform/gfx/types.h"

#include <cstdint>
#include <vector>

namespace tk {

extern EffectFrame EditedEffectFrame;

struct EffectGraphicGlobals {
    static void Reset();
};

// ---------------------------------------------------------------- particle boxes

// txtboxParticle 0 to 25.
inline constexpr int32_t ParticleBoxCount = 26;
// Boxes 0 and 1 hold the particle limits (Longs); the others Singles.
inline constexpr int32_t ParticleLimitBoxes = 2;

// A box's range in the units it shows, and the factor that turns the shown
// number into the stored one (per cent, per second, degrees).
struct ParticleBoxRange {
    float minimum = 0;
    float maximum = 0;
    float scale = 1;
};
// Index 0 to ParticleBoxCount - 1; the limits' range too (scale 1).
ParticleBoxRange ParticleBoxRangeOf(int32_t box);

// The stored field of a limit box (0 or 1) and of a Single box (2 to 25);
// null for another index.
int32_t* ParticleLimitField(EffectFrame& frame, int32_t box);
float* ParticleSingleField(EffectFrame& frame, int32_t box);

// What a Single box shows when the dialog fills it: the field times 100,
// 1000 or 180 / pi in Single arithmetic, or as it is.
float ParticleBoxShown(const EffectFrame& frame, int32_t box);

// ---------------------------------------------------------------- rotation and colours

// The starting-rotation slider's degrees of an angle: whole, halves to even.
int32_t RotationSliderDegrees(float radians);
// The angle stored for the slider's degrees, in Single arithmetic.
float RotationSliderRadians(int32_t degrees);
// The starting rotation minimum (0) or maximum (1).
float& StartRotationField(EffectFrame& frame, int32_t slider);

// The colour of buttonParticleColor i: 0 starting minimum, 1 starting
// maximum, 2 ending minimum, 3 ending maximum.
int32_t& ParticleColorField(EffectFrame& frame, int32_t button);

// The lifetime (0, 1) and emission interval (2, 3) of uctParticle i.
int32_t& ParticleTimeField(EffectFrame& frame, int32_t box);

// ---------------------------------------------------------------- the preview

// tabsView's tabs.
enum EffectPreviewView : int32_t { PreviewView45 = 0, PreviewViewFront = 1, PreviewViewTop = 2, PreviewView3D = 3 };

// An effect of the one graphic: one time step of 1 ms with one layer
// showing graphic 0 at the origin, white, unscaled, unturned.
Effect EffectGraphicPreview(const EffectFrame& frame);
// Its playback: one layer, no particles, no particle limit.
std::vector<EffectLayerState> EffectGraphicPlayback();
// Drawn at the origin, unscaled, untinted, unlit, in the world, each cell
// whole, moving the particles on.
EffectPlacement EffectGraphicPlacement();

// Sets the view's camera (view and projection) on the device; any other
// tab is the 45° view.
void SetEffectPreviewCamera(int32_t view);

// The time between passes for the screen's refresh rate (60 Hz when it
// gives none), at least 1 ms.
int32_t PreviewPassInterval(double refreshRate);

// One pass of the preview: the frame copied into the effect, the view
// drawn at the clock's time and presented into the window. False when the
// device was lost or refused a call: nothing is presented and the preview
// goes on with the next pass.
bool DrawEffectGraphicPass(Effect& preview, std::vector<EffectLayerState>& playback, const EffectFrame& frame,
                           int32_t view, int32_t clock, gfx::WindowHandle window);

}  // namespace tk
