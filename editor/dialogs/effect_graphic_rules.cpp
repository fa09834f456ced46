/*
 * Keeps the effect frame being edited, maps the dialog's numbered controls onto its fields, and
 * draws it as a live preview. The particle boxes share one table, which gives each Single box its
 * field, its range and its units. For the preview, a caller builds the effect and its playback
 * once and hands both to DrawEffectGraphicPass at each pass. That pass checks the device, lets
 * DrawScene copy the frame in and draw it, and presents the result when no step failed.
 */
#include "editor/dialogs/effect_graphic_rules.h"

#include "editor/map/editor_matrices.h"
#include "engine/base/error.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/map_drawing.h"

#include <cmath>
#include <numbers>

namespace tk {

EffectFrame EditedEffectFrame;

void EffectGraphicGlobals::Reset() { EditedEffectFrame = {}; }

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Widest = 9999999.0f;

// The fields of boxes 2 to 25 in box order, each with its shown units.
struct BoxUnits {
    // The range's scale goes from shown to stored and the factor below goes back, so the two must
    // stay each other's inverse: 0.25 stored shows as 25, and 25 x 0.01 is 0.25 again.
    ParticleBoxRange range;
    // What the dialog multiplies the field by when it fills the box.
    float shown;
};

struct SingleBox {
    float* (*field)(EffectFrame&);
    BoxUnits units;
};

// Each instantiation is a plain function with its member and index fixed at compile time, so the
// table can point at single elements of different array members through one function type.
template <auto Member, size_t Index>
float* FieldAt(EffectFrame& frame) {
    return &(frame.*Member)[Index];
}

// The minimum just above zero keeps a size positive, while the changes and speeds below may also
// be negative.
constexpr BoxUnits PerCent{{1e-07f, Widest, 0.01f}, 100.0f};
constexpr BoxUnits PerCentChange{{-Widest, Widest, 0.01f}, 100.0f};
constexpr BoxUnits PerSecond{{-Widest, Widest, 0.001f}, 1000.0f};
constexpr BoxUnits Degrees{{-Widest, Widest, Pi / 180.0f}, 180.0f / Pi};
constexpr BoxUnits Distance{{0, Widest, 1}, 1};

// The order is the contract: entry i belongs to box i + 2. A list with too few entries would still
// compile, but would leave null field pointers at its end.
const SingleBox SingleBoxes[ParticleBoxCount - ParticleLimitBoxes] = {
    {FieldAt<&EffectFrame::StartSize, 0>, PerCent},          {FieldAt<&EffectFrame::StartSize, 1>, PerCent},
    {FieldAt<&EffectFrame::SizeChange, 0>, PerCentChange},   {FieldAt<&EffectFrame::SizeChange, 1>, PerCentChange},
    {FieldAt<&EffectFrame::StartSpeed, 0>, PerSecond},       {FieldAt<&EffectFrame::StartSpeed, 1>, PerSecond},
    {FieldAt<&EffectFrame::StartSpeed, 2>, PerSecond},       {FieldAt<&EffectFrame::StartSpeed, 3>, PerSecond},
    {FieldAt<&EffectFrame::StartSpeed, 4>, PerSecond},       {FieldAt<&EffectFrame::StartSpeed, 5>, PerSecond},
    {FieldAt<&EffectFrame::SpeedChange, 0>, PerSecond},      {FieldAt<&EffectFrame::SpeedChange, 1>, PerSecond},
    {FieldAt<&EffectFrame::SpeedChange, 2>, PerSecond},      {FieldAt<&EffectFrame::SpeedChange, 3>, PerSecond},
    {FieldAt<&EffectFrame::SpeedChange, 4>, PerSecond},      {FieldAt<&EffectFrame::SpeedChange, 5>, PerSecond},
    {FieldAt<&EffectFrame::RotationChange, 0>, Degrees},     {FieldAt<&EffectFrame::RotationChange, 1>, Degrees},
    {FieldAt<&EffectFrame::StartDistance, 0>, Distance},     {FieldAt<&EffectFrame::StartDistance, 1>, Distance},
    {FieldAt<&EffectFrame::StartDistance, 2>, Distance},     {FieldAt<&EffectFrame::StartDistance, 3>, Distance},
    {FieldAt<&EffectFrame::StartDistance, 4>, Distance},     {FieldAt<&EffectFrame::StartDistance, 5>, Distance},
};

// Box 2 gives entry 0 and box 25 entry 23. The limit boxes and indexes out of range give null,
// which callers must test before using the entry.
const SingleBox* SingleBoxOf(int32_t box) {
    if (box < ParticleLimitBoxes || box >= ParticleBoxCount) return nullptr;
    return &SingleBoxes[box - ParticleLimitBoxes];
}

// A device with a depth buffer clears it, and its stencil when it has one.
uint32_t ClearFlags() {
    // Direct3D refuses a Clear that names a depth or stencil buffer the device lacks, so an
    // unlisted format clears the colour target alone.
    switch (DepthBufferFormat) {
    case gfx::FormatD15S1:
    case gfx::FormatD24S8:
    case gfx::FormatD24X4S4:
        return gfx::ClearTarget | gfx::ClearZBuffer | gfx::ClearStencil;
    case gfx::FormatD32:
    case gfx::FormatD24X8:
    case gfx::FormatD16:
        return gfx::ClearTarget | gfx::ClearZBuffer;
    default:
        return gfx::ClearTarget;
    }
}

// The preview must hold at least one graphic, as EffectGraphicPreview's does, because the edited
// frame is written over graphic 0.
void DrawScene(Effect& preview, std::vector<EffectLayerState>& playback, const EffectFrame& frame, int32_t view,
               int32_t clock) {
    gfx::Device& device = DrawingDevice();
    ApplyDefaultRenderStates();
    SetEffectPreviewCamera(view);
    MakeIdentityMatrix();
    CheckDevice(device.Clear(ClearFlags(), 0xFF000000u, 1.0f, 0), "Clear");
    CheckDevice(device.BeginScene(), "BeginScene");
    try {
        // Every edit shows at the next pass.
        preview.Graphics.at(0) = frame;
        // The transforms are read back from the device, so the camera and the world matrix must
        // have been set before this point.
        ViewTransform transform;
        transform.Viewport = device.GetViewport();
        transform.World = device.GetTransform(gfx::TransformWorld);
        transform.View = device.GetTransform(gfx::TransformView);
        transform.Projection = device.GetTransform(gfx::TransformProjection);
        DrawEffect(preview, clock, playback, transform, EffectGraphicPlacement());
    } catch (const Error&) {
        // The scene is closed before the error travels on, since a scene left open would make the
        // next pass's BeginScene fail. EndScene's own result is ignored here so that the first
        // error is the one reported.
        device.EndScene();
        throw;
    }
    CheckDevice(device.EndScene(), "EndScene");
}

}  // namespace

ParticleBoxRange ParticleBoxRangeOf(int32_t box) {
    if (box == 0 || box == 1) return {0, Widest, 1};
    const SingleBox* single = SingleBoxOf(box);
    // An unknown box gets the empty range 0 to 0.
    return single ? single->units.range : ParticleBoxRange{};
}

int32_t* ParticleLimitField(EffectFrame& frame, int32_t box) {
    if (box == 0) return &frame.ParticleLimitMin;
    if (box == 1) return &frame.ParticleLimitMax;
    return nullptr;
}

float* ParticleSingleField(EffectFrame& frame, int32_t box) {
    const SingleBox* single = SingleBoxOf(box);
    return single ? single->field(frame) : nullptr;
}

float ParticleBoxShown(const EffectFrame& frame, int32_t box) {
    const SingleBox* single = SingleBoxOf(box);
    if (!single) return 0;
    // The cast is there because the table's functions take a frame that can be changed; the field
    // is only read here.
    const float value = *single->field(const_cast<EffectFrame&>(frame));
    return single->units.shown == 1 ? value : value * single->units.shown;
}

int32_t RotationSliderDegrees(float radians) {
    // Rounding lets a slider value survive storing: 90 degrees is kept as about 1.5707964, and
    // cutting off the fraction could bring back a degree less when the stored Single lies slightly
    // low.
    return static_cast<int32_t>(std::nearbyint(double(radians) * 180.0 / std::numbers::pi));
}

float RotationSliderRadians(int32_t degrees) { return float(degrees) * Pi / 180.0f; }

float& StartRotationField(EffectFrame& frame, int32_t slider) { return frame.StartRotation.at(size_t(slider)); }

int32_t& ParticleColorField(EffectFrame& frame, int32_t button) {
    // Buttons must be 0 to 3. The remainder picks the place in the pair, so button 3 is the ending
    // maximum, but a button 4 would land on the same field as button 2.
    auto& row = button < 2 ? frame.StartColors : frame.EndColors;
    return row.at(size_t(button % 2));
}

int32_t& ParticleTimeField(EffectFrame& frame, int32_t box) {
    // Works like the colours: boxes 0 and 1 go to the lifetime and 2 and 3 to the interval, so box
    // 3 reaches the interval's second value.
    auto& pair = box < 2 ? frame.ParticleLifetime : frame.EmissionInterval;
    return pair.at(size_t(box % 2));
}

Effect EffectGraphicPreview(const EffectFrame& frame) {
    Effect effect;
    effect.Graphics = {frame};
    effect.SequenceFrameDuration = 1;
    EffectKey key;
    key.Layer = 0;
    key.KeyedProperties = -1;
    // Must stay 0, the place where DrawScene puts the edited frame at each pass.
    key.GraphicIndex = 0;
    effect.Timeline = {{key}};
    return effect;
}

// The caller keeps this list from pass to pass, as the particles move on from the state held in
// it; a fresh one starts the preview over.
std::vector<EffectLayerState> EffectGraphicPlayback() {
    EffectLayerState layer;
    layer.ParticleLimit = -1;
    return {layer};
}

EffectPlacement EffectGraphicPlacement() {
    EffectPlacement p;
    p.X = p.Y = p.Z = 0;
    p.ScaleX = p.ScaleY = p.ScaleZ = 1;
    p.Color = -1;
    p.Light = -1;
    p.Space = EffectInWorld;
    p.WindowU1 = p.WindowV1 = 0;
    p.WindowU2 = p.WindowV2 = 1;
    p.Advance = true;
    return p;
}

void SetEffectPreviewCamera(int32_t view) {
    // This projection serves the front and top views; the other two replace it below.
    MakeOrthoMatrix(256, 256, 1, 1000);
    switch (view) {
    case PreviewViewFront:
        SetViewLookAt(0, 256, 0, 0, 0, 0, 0, 0, 1);
        break;
    case PreviewViewTop:
        // Looking straight down, Z cannot serve as the up direction, so -Y takes its place.
        SetViewLookAt(0, 0, 256, 0, 0, 0, 0, -1, 0);
        break;
    case PreviewView3D:
        // The eye is about 257 units away (182 times the root of 2), close to the other views'
        // 256, and the up vector is at right angles to the line of sight.
        SetViewLookAt(0, 182, 182, 0, 0, 0, 0, -0.5f, 0.5f);
        MakePerspectiveMatrix(Pi / 4, 1, 1, 1000);
        break;
    default:
        SetViewLookAt(0, 182, 182, 0, 0, 0, 0, -0.5f, 0.5f);
        // The height of about 181 makes up for the tilt: 256 units of ground along Y shrink to 181
        // when seen at 45°, and so fill the view.
        MakeOrthoMatrix(256, 256 / std::sqrt(2.0f), 1, 1000);
        break;
    }
}

int32_t PreviewPassInterval(double refreshRate) {
    const double rate = refreshRate >= 1 ? refreshRate : 60.0;
    // 60 Hz gives 16 ms and 144 Hz gives 6; a rate above 1000 would give 0 and is raised to 1.
    return std::max<int32_t>(1, static_cast<int32_t>(std::floor(1000.0 / rate)));
}

bool DrawEffectGraphicPass(Effect& preview, std::vector<EffectLayerState>& playback, const EffectFrame& frame,
                           int32_t view, int32_t clock, gfx::WindowHandle window) {
    if (!RenderDevice) return false;
    ResetDeviceWindow(0);
    // A lost device ends the pass before any drawing, and the caller can simply try again later.
    if (RenderDevice->TestCooperativeLevel() != gfx::Ok) return false;
    try {
        DrawScene(preview, playback, frame, view, clock);
    } catch (const Error&) {
        return false;
    }
    PresentFrame(window);
    return true;
}

}  // namespace tk
