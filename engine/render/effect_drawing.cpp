/*
 * Draws an effect at one moment of its clock and moves its particles on. DrawEffect finds the
 * timeline step, then DrawLayer blends each layer between this step and the next and draws it as a
 * quad or as a particle emitter. Emitter state belongs to the caller, matched to the layers by
 * index, and it ages only when both the placement and DrawingAdvances allow it, so further views
 * of a frame do not speed it up. Render states and shaders changed on the way are put back by
 * guards.
 */
#include "engine/render/effect_drawing.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/quaternion.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/frame_advance.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"

#include "platform/gfx/math.h"

#include <calvix/calvix.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace tk {

namespace {

// A render state or a shader changed for a while and put back as it was
// when the guard goes, also while an error leaves the drawing.
class KeptRenderState {
public:
    explicit KeptRenderState(uint32_t state) : state_(state), before_(DrawingDevice().GetRenderState(state)) {}
    KeptRenderState(const KeptRenderState&) = delete;
    KeptRenderState& operator=(const KeptRenderState&) = delete;
    ~KeptRenderState() {
        // The result is not checked here: raising an error from a destructor, perhaps while
        // another error is unwinding, would end the program.
        if (changed_ && RenderDevice) RenderDevice->SetRenderState(state_, before_);
    }
    uint32_t Before() const { return before_; }
    void Set(uint32_t value) {
        // Marked before the call, so that the old value is put back even when the call fails.
        changed_ = true;
        CheckDevice(DrawingDevice().SetRenderState(state_, value), "SetRenderState");
    }

private:
    uint32_t state_, before_;
    bool changed_ = false;
};

// Holds the vertex and pixel shaders for a scope. Unlike the render state guard it puts them back
// without a flag, so it is made only where both are about to change.
class KeptShaders {
public:
    KeptShaders() : vertex_(DrawingDevice().GetVertexShader()), pixel_(DrawingDevice().GetPixelShader()) {}
    KeptShaders(const KeptShaders&) = delete;
    KeptShaders& operator=(const KeptShaders&) = delete;
    ~KeptShaders() {
        if (!RenderDevice) return;
        RenderDevice->SetVertexShader(vertex_);
        RenderDevice->SetPixelShader(pixel_);
    }

private:
    uint32_t vertex_, pixel_;
};

// In the default rounding mode, halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
float Round(double value) { return static_cast<float>(std::nearbyint(value)); }

// A whole number of ms from a random draw over a range of Longs, held
// inside the Long's range.
int32_t DrawLong(int32_t minimum, int32_t maximum) {
    // The + 1 lets the maximum be drawn too: for 10 to 12 a fraction of 0.5 gives 11.5 and so 11.
    // Working in double keeps a wide range from overflowing, and the limits below come before the
    // cast, which is undefined for values that do not fit.
    const double r = RandomFraction();
    const double value = std::floor(r * (double(maximum) - double(minimum) + 1) + double(minimum));
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

float DrawSingle(float minimum, float maximum) {
    return minimum + (maximum - minimum) * static_cast<float>(RandomFraction());
}

// a mod b and a \ b with the remainder in 0 .. b - 1, b above 0.
int32_t FloorDivide(int32_t a, int32_t b) {
    // Plain integer division rounds toward zero and would break clocks below 0. Here -1 by 1000
    // gives -1 with remainder 999, and a double holds both operands exactly.
    return static_cast<int32_t>(std::floor(double(a) / double(b)));
}
int32_t FloorModulo(int32_t a, int32_t b) {
    return static_cast<int32_t>(int64_t(a) - int64_t(FloorDivide(a, b)) * int64_t(b));
}

// The rotation `first` followed by `then`.
Quaternion Followed(const Quaternion& first, const Quaternion& then) {
    // This is the quaternion product then * first. The order matters, as swapping the two would
    // turn the effect's angle about the layer's own axes.
    const Quaternion& a = then;
    const Quaternion& b = first;
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

struct TextureRect {
    float u1, v1, u2, v2;
};

// The rectangle of the cell shown at `age` ms, mirrored by the flips and
// narrowed to the window; nothing for a sheet of no columns or rows.
std::optional<TextureRect> CellRect(const EffectFrame& frame, int32_t age, const EffectPlacement& p) {
    const int32_t columns = frame.TilesPerRow, rows = frame.TilesPerColumn;
    if (columns == 0 || rows == 0) return std::nullopt;
    const int32_t cell =
        frame.FrameDuration > 0 && frame.FrameCount > 0
            ? FloorModulo(FloorDivide(age, frame.FrameDuration), frame.FrameCount)
            : 0;
    // Cells run along the rows, and a number past the last row starts again at the top: cell 9 of
    // a sheet of 4 columns and 2 rows is column 1, row 0.
    const float column = float(cell % columns), row = float((cell / columns) % rows);
    const float fx = p.FlipX ? -1.0f : 0.0f, fy = p.FlipY ? -1.0f : 0.0f;
    // A flip swaps the two edges. Column 2 of 4 gives 0.5 to 0.75 unflipped and 0.75 to 0.5
    // flipped. The window is applied afterwards, so it counts from the edge as drawn.
    const float u1 = (column - fx) / float(columns), v1 = (row - fy) / float(rows);
    const float u2 = (column + fx + 1) / float(columns), v2 = (row + fy + 1) / float(rows);
    return TextureRect{u1 + (u2 - u1) * p.WindowU1, v1 + (v2 - v1) * p.WindowV1, u1 + (u2 - u1) * p.WindowU2,
                       v1 + (v2 - v1) * p.WindowV2};
}

// One layer at the drawn point of the timeline.
struct LayerState {
    int32_t frame = 0;
    float x = 0, y = 0, z = 0;  // offsets, turned and flipped
    int32_t color = -1;
    float scale = 1;
    Quaternion rotation;
};

// The timeline step in force, the one it blends toward and how far it has come, from 0 to below 1.
// The defaults stand for the first step without blending.
struct Step {
    size_t current = 0, next = 0;
    float t = 0;
    bool interpolated = false;
};

Step StepAt(const Effect& effect, int32_t clock) {
    const int32_t n = static_cast<int32_t>(effect.Timeline.size());
    const int32_t length = effect.SequenceFrameDuration;
    // One step, or no step length to divide by: the first step as it stands.
    if (n <= 1 || length <= 0) return {};
    // The step is held in 64 bits so that step + 1 cannot overflow. With 3 steps of 100 ms, a
    // clock of 250 gives step 2 blending into step 0 at t = 0.5, as the timeline loops.
    const int64_t step = FloorDivide(clock, length);
    Step s;
    s.current = size_t(((step % n) + n) % n);
    s.next = size_t((((step + 1) % n) + n) % n);
    s.t = float(FloorModulo(clock, length)) / float(length);
    s.interpolated = true;
    return s;
}

LayerState Interpolate(const Effect& effect, const Step& step, size_t layer, const EffectPlacement& p) {
    const EffectKey& a = effect.Timeline[step.current][layer];
    const std::vector<EffectKey>& nextStep = effect.Timeline[step.next];
    // The next step may have fewer layers. The layer then blends with itself and holds still until
    // the step ends.
    const EffectKey& b = layer < nextStep.size() ? nextStep[layer] : a;
    LayerState s;
    // The graphic changes only at a step boundary, while position, colour, scale and rotation are
    // blended.
    s.frame = a.GraphicIndex;
    double x = a.X, y = a.Y, z = a.Z;
    if (step.interpolated) {
        const double t = step.t, u = 1.0 - t;
        x = std::nearbyint(u * a.X + t * b.X);
        y = std::nearbyint(u * a.Y + t * b.Y);
        z = std::nearbyint(u * a.Z + t * b.Z);
        s.color = calvix::ColorLerp(a.Color, b.Color, step.t);
        s.scale = float(u * a.Scale + t * b.Scale);
        s.rotation = QuaternionSlerp(ToQuaternion(a.Rotation), ToQuaternion(b.Rotation), step.t);
    } else {
        s.color = a.Color;
        s.scale = a.Scale;
        s.rotation = ToQuaternion(a.Rotation);
    }
    // Depth counts only for effects in the world; elsewhere the offset is flat.
    if (p.Space != EffectInWorld) z = 0;
    const double c = std::cos(double(p.Angle)), sn = std::sin(double(p.Angle));
    // The offset is turned by the placement's angle first and mirrored afterwards, so a flip also
    // mirrors the direction of the turn.
    s.x = Round(x * c - y * sn);
    s.y = Round(x * sn + y * c);
    s.z = float(z);
    if (p.FlipX) s.x = -s.x;
    if (p.FlipY) s.y = -s.y;
    return s;
}

// The layer's centre and its scaled size. The depth is the frame's height scaled along z, used in
// place of the height when a quad stands upright.
struct Placed {
    float cx, cy, cz, width, height, depth;
};

void DrawQuad(const EffectFrame& frame, const LayerState& s, const Placed& at, int32_t age, int32_t colour,
              const ViewTransform& view, const EffectPlacement& p) {
    const std::optional<TextureRect> r = CellRect(frame, age, p);
    if (!r) return;
    const Quaternion& q = s.rotation;
    const TextureRef& texture = FindTexture(frame.Picture.tgTexture);
    const float left = at.cx - at.width / 2, top = at.cy - at.height / 2;
    if (p.Space == EffectOnScreen) {
        DrawScreenQuadRotated(texture, left, top, at.width, at.height, r->u1, r->v1, r->u2, r->v2, colour,
                              p.Specular, q.x, q.y, q.z, q.w);
    } else if (frame.Mode == EffectWorldQuad) {
        // An upright quad has no extent in y: it starts at its top, half the depth above the
        // centre, and spends its height along z.
        if (p.Upright && p.Space == EffectInWorld)
            DrawWorldQuadRotated(texture, left, at.cy, at.cz + at.depth / 2, at.width, 0, at.depth, r->u1, r->v1,
                                 r->u2, r->v2, colour, p.Specular, q.x, q.y, q.z, q.w);
        else
            DrawWorldQuadRotated(texture, left, top, at.cz, at.width, at.height, 0, r->u1, r->v1, r->u2, r->v2,
                                 colour, p.Specular, q.x, q.y, q.z, q.w);
    } else {
        // Only the centre is projected, and the size is then scaled by the zoom alone. At width 64
        // and zoom 2 the quad starts at sx - 64 and is 128 wide.
        const auto [sx, sy] = ProjectToScreen(view, at.cx, at.cy, at.cz);
        // Screen vertices go without a pixel shader; the shaders of the pass
        // come back afterwards.
        KeptShaders shaders;
        CheckDevice(DrawingDevice().SetVertexShader(ScreenVertexFormat), "SetVertexShader");
        CheckDevice(DrawingDevice().SetPixelShader(0), "SetPixelShader");
        KeptRenderState fog(gfx::RsFogEnable);
        if ((frame.DrawingMode & EffectFrameUnlit) != 0 && fog.Before() != 0) fog.Set(0);
        DrawScreenQuadRotated(texture, sx + (left - at.cx) * ViewZoom, sy + (top - at.cy) * ViewZoom,
                              at.width * ViewZoom, at.height * ViewZoom, r->u1, r->v1, r->u2, r->v2, colour,
                              p.Specular, q.x, q.y, q.z, q.w);
    }
}

float Mix(float from, float to, float t) { return (1 - t) * from + t * to; }

float ParticleFraction(const EffectParticle& particle) {
    // A particle of no lifetime stays at its start.
    if (particle.Lifetime <= 0) return 0;
    // The share of life already spent: 250 ms left of 1000 gives 0.75. The difference is taken in
    // double so that it cannot overflow.
    return float(double(particle.Lifetime) - double(particle.LifeLeft)) / float(particle.Lifetime);
}

void Age(EffectParticle& particle) {
    // Life is taken off before the velocity is worked out, so the step uses the speed at the new
    // age. Speeds are in units per millisecond.
    particle.LifeLeft = ClampedLong(int64_t(particle.LifeLeft) - FrameElapsed);
    const float t = ParticleFraction(particle);
    const float elapsed = float(FrameElapsed);
    particle.X += Mix(particle.StartVelocityX, particle.EndVelocityX, t) * elapsed;
    particle.Y += Mix(particle.StartVelocityY, particle.EndVelocityY, t) * elapsed;
    particle.Z += Mix(particle.StartVelocityZ, particle.EndVelocityZ, t) * elapsed;
}

void DrawParticle(const EffectFrame& frame, const EffectParticle& particle, const LayerState& s,
                  const Placed& at, int32_t base, const ViewTransform& view, const EffectPlacement& p) {
    const float t = ParticleFraction(particle);
    const std::optional<TextureRect> r =
        CellRect(frame, ClampedLong(int64_t(particle.Lifetime) - particle.LifeLeft), p);
    if (!r) return;
    const float size = Mix(particle.StartSize, particle.EndSize, t);
    const float angle = Mix(particle.StartAngle, particle.EndAngle, t);
    const int32_t colour = TintColor(base, calvix::ColorLerp(particle.StartColor, particle.EndColor, t));
    // Following particles are kept relative to the effect; the others were
    // placed in the world at their birth and are drawn where they are.
    float px = particle.X, py = particle.Y, pz = particle.Z;
    if (frame.RelativeToSource != 0) {
        px = p.X + p.ScaleX * (particle.X + s.x);
        py = p.Y + p.ScaleY * (particle.Y + s.y);
        pz = p.Z + p.ScaleZ * (particle.Z + s.z);
    }
    // Sizes are factors of the layer's size, which already holds the layer's and the placement's
    // scale. Neither the layer's colour nor its rotation reaches a particle.
    const float width = at.width * size, height = at.height * size;
    if (p.Space == EffectOnScreen) {
        // Both particle calls draw with the texture that DrawParticles has bound once for the
        // whole emitter.
        DrawBoundScreenQuadRotated(px - width / 2, py - height / 2, width, height, r->u1, r->v1, r->u2, r->v2,
                                   colour, p.Specular, angle);
    } else {
        const float k = p.Projection == 0 ? 0.75f : 1.0f;
        DrawBillboard(px, py, pz, width, height, view.View, r->u1, r->v1, r->u2, r->v2, colour, p.Specular, angle,
                      1, k, k);
    }
}

void Emit(EffectLayerState& emitter, const EffectFrame& frame, const LayerState& s, size_t freeSlot,
          const EffectPlacement& p) {
    // A slot equal to the size means that no dead particle was found and the list must grow.
    // Growing can move the particles, so no reference taken earlier may be used after it.
    if (freeSlot >= emitter.Particles.size()) {
        freeSlot = emitter.Particles.size();
        emitter.Particles.emplace_back();
    }
    // The count stops at the largest value instead of overflowing.
    if (emitter.EmittedCount < std::numeric_limits<int32_t>::max()) ++emitter.EmittedCount;
    EffectParticle& particle = emitter.Particles[freeSlot];
    EmitEffectParticle(particle, frame);
    // The birth position is fixed in the world here, so moving the effect later leaves the
    // particle behind. The starting distance is added unscaled; only the layer's offset takes the
    // placement's scale.
    if (frame.RelativeToSource == 0) {
        particle.X = p.X + particle.X + p.ScaleX * s.x;
        particle.Y = p.Y + particle.Y + p.ScaleY * s.y;
        particle.Z = p.Z + particle.Z + p.ScaleZ * s.z;
    }
    NoteBirth(particle);
}

// A later view of the frame hides the particle that the frame's advancing
// drawing let be born after it had drawn the others (only a particle at its
// full life can be one).
bool BornAfterDrawn(const EffectParticle& particle, const EffectPlacement& p) {
    // Ageing runs before the birth in DrawParticles, so a new particle still has its whole life
    // when later views of the same frame see it.
    return !DrawingAdvances && p.Advance && particle.LifeLeft == particle.Lifetime && BornThisFrame(particle);
}

void DrawParticles(const EffectFrame& frame, EffectLayerState& emitter, const LayerState& s, const Placed& at,
                   int32_t base, const ViewTransform& view, const EffectPlacement& p) {
    const bool advance = p.Advance && DrawingAdvances;
    // The interval is drawn in every advancing drawing, even when no birth follows or the effect
    // is paused. Moving it behind a condition would change the random numbers that come after it.
    const int32_t interval = DrawingAdvances ? DrawLong(frame.EmissionInterval[0], frame.EmissionInterval[1]) : 0;
    CheckDevice(DrawingDevice().SetTexture(0, FindTexture(frame.Picture.tgTexture)), "SetTexture");
    KeptRenderState depthWrites(gfx::RsZWriteEnable);
    // Particles then do not hide one another through the depth buffer, whatever order they are
    // drawn in.
    depthWrites.Set(0);
    size_t freeSlot = emitter.Particles.size();
    for (size_t i = 0; i < emitter.Particles.size(); ++i) {
        EffectParticle& particle = emitter.Particles[i];
        if (particle.LifeLeft < 1) {
            freeSlot = i;
            continue;
        }
        if (advance) Age(particle);
        // A second test, because ageing may just have ended this particle. It is not drawn, and
        // its slot can serve the birth below.
        if (particle.LifeLeft < 1) {
            freeSlot = i;
            continue;
        }
        if (!BornAfterDrawn(particle, p)) DrawParticle(frame, particle, s, at, base, view, p);
    }
    if (!advance) return;
    emitter.NextParticleTime = ClampedLong(int64_t(emitter.NextParticleTime) - FrameElapsed);
    if (emitter.NextParticleTime >= 1) return;
    // Adding the interval to what is left carries the overshoot on: 5 ms to go, 16 elapsed and an
    // interval of 20 give -11, a birth, and then 9. At most one particle is born per drawing,
    // however long the frame was.
    emitter.NextParticleTime = ClampedLong(int64_t(emitter.NextParticleTime) + interval);
    // A limit of -1 means endless emission. Otherwise the limit counts births over the emitter's
    // whole run, not the particles alive now.
    if (emitter.ParticleLimit == -1 || emitter.EmittedCount < emitter.ParticleLimit)
        Emit(emitter, frame, s, freeSlot, p);
}

void DrawLayer(const Effect& effect, const Step& step, size_t layer, std::vector<EffectLayerState>& emitters,
               int32_t clock, int32_t lit, const ViewTransform& view, const EffectPlacement& p) {
    LayerState s = Interpolate(effect, step, layer, p);
    // A key whose graphic index lies outside the effect's list draws nothing.
    if (s.frame < 0 || size_t(s.frame) >= effect.Graphics.size()) return;
    const EffectFrame& frame = effect.Graphics[size_t(s.frame)];
    const double half = double(p.Angle) / 2;
    // A turn about z, built from the half angle as unit quaternions need. It matches the turn
    // Interpolate gave the offset, so the layer swings round as one rigid piece.
    const Quaternion turn{0, 0, float(std::sin(half)), float(std::cos(half))};
    s.rotation = Followed(s.rotation, turn);
    const Placed at{p.X + p.ScaleX * s.x,
                    p.Y + p.ScaleY * s.y,
                    p.Z + p.ScaleZ * s.z,
                    p.ScaleX * s.scale * float(frame.Width),
                    p.ScaleY * s.scale * float(frame.Height),
                    p.ScaleZ * s.scale * float(frame.Height)};
    const bool unlit = (frame.DrawingMode & EffectFrameUnlit) != 0;
    // The guard lives to the end of the method, so the blend set below covers the drawing and is
    // then undone.
    KeptRenderState destination(gfx::RsDestBlend);
    if ((frame.DrawingMode & EffectFrameAdditive) != 0 && !PickingMode) destination.Set(gfx::BlendOne);
    if (frame.Mode == EffectEmitter) {
        // A layer without an emitter state of its own is skipped.
        if (layer < emitters.size())
            DrawParticles(frame, emitters[layer], s, at, unlit ? p.Color : lit, view, p);
    } else {
        // An unlit frame takes the placement's colour without its light; both kinds are then
        // tinted by the layer's blended colour.
        const int32_t colour = TintColor(unlit ? p.Color : lit, s.color);
        DrawQuad(frame, s, at, clock, colour, view, p);
    }
}

}  // namespace

void EmitEffectParticle(EffectParticle& particle, const EffectFrame& frame) {
    particle.Lifetime = DrawLong(frame.ParticleLifetime[0], frame.ParticleLifetime[1]);
    particle.LifeLeft = particle.Lifetime;
    particle.StartSize = DrawSingle(frame.StartSize[0], frame.StartSize[1]);
    // The end values are the start plus a drawn change: a start size of 1 and a change of -0.25
    // end at 0.75. Rotation and speed work the same way.
    particle.EndSize = particle.StartSize + DrawSingle(frame.SizeChange[0], frame.SizeChange[1]);
    particle.StartAngle = DrawSingle(frame.StartRotation[0], frame.StartRotation[1]);
    particle.EndAngle = particle.StartAngle + DrawSingle(frame.RotationChange[0], frame.RotationChange[1]);
    const std::array<float, 6>& start = frame.StartSpeed;
    const std::array<float, 6>& change = frame.SpeedChange;
    // The six numbers are a minimum and a maximum for x, then y, then z.
    particle.StartVelocityX = DrawSingle(start[0], start[1]);
    particle.StartVelocityY = DrawSingle(start[2], start[3]);
    particle.StartVelocityZ = DrawSingle(start[4], start[5]);
    particle.EndVelocityX = particle.StartVelocityX + DrawSingle(change[0], change[1]);
    particle.EndVelocityY = particle.StartVelocityY + DrawSingle(change[2], change[3]);
    particle.EndVelocityZ = particle.StartVelocityZ + DrawSingle(change[4], change[5]);
    particle.StartColor =
        calvix::ColorLerp(frame.StartColors[0], frame.StartColors[1], static_cast<float>(RandomFraction()));
    particle.EndColor =
        calvix::ColorLerp(frame.EndColors[0], frame.EndColors[1], static_cast<float>(RandomFraction()));

    const std::array<float, 6>& distance = frame.StartDistance;
    // An axis takes part only when its largest distance is above 0; their number chooses how the
    // direction is drawn.
    const bool ax = distance[1] > 0, ay = distance[3] > 0, az = distance[5] > 0;
    const int axes = int(ax) + int(ay) + int(az);
    constexpr double TwoPi = 2 * std::numbers::pi;
    double dx = 0, dy = 0, dz = 0;
    if (axes == 3) {
        // An even height and an even angle spread the directions evenly over the sphere; drawing
        // two angles would crowd them at the poles.
        dz = 2 * RandomFraction() - 1;
        const double a = TwoPi * RandomFraction(), ring = std::sqrt(1 - dz * dz);
        dx = std::cos(a) * ring;
        dy = std::sin(a) * ring;
    } else if (axes == 2) {
        const double a = TwoPi * RandomFraction();
        const double first = std::cos(a), second = std::sin(a);
        if (!az) dx = first, dy = second;
        else if (!ax) dy = first, dz = second;
        else dx = first, dz = second;
    } else if (axes == 1) {
        // One sign is given to all three axes; an unused axis with a range of 0 to 0 still comes
        // out as 0.
        dx = dy = dz = RandomFraction() < 0.5 ? 1 : -1;
    }
    // Each axis draws its own distance, so the result need not lie on a sphere. Emit adds the
    // effect's position where it is needed.
    particle.X = float(dx * DrawSingle(distance[0], distance[1]));
    particle.Y = float(dy * DrawSingle(distance[2], distance[3]));
    particle.Z = float(dz * DrawSingle(distance[4], distance[5]));
}

void DrawEffect(const Effect& effect, int32_t clock, std::vector<EffectLayerState>& emitters,
                const ViewTransform& view, const EffectPlacement& placement) {
    // StepAt falls back to index 0, so an empty timeline must be turned away before it is read.
    if (effect.Timeline.empty()) return;
    const EffectPlacement& p = placement;
    const int32_t lit = TintColor(p.Color, p.Light);
    const Step step = StepAt(effect, clock);
    // The current step decides how many layers there are, and they are drawn in order, later ones
    // after earlier ones.
    for (size_t layer = 0; layer < effect.Timeline[step.current].size(); ++layer)
        DrawLayer(effect, step, layer, emitters, clock, lit, view, p);
}

}  // namespace tk
