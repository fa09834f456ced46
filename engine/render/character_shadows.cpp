/*
 * Places and draws the ground shadow of one sprite part, and draws the effects an actor carries.
 * For a shadow, the conditions are tested first, then a quad is computed from the actor's height,
 * scale and pose, then both pictures of the direction are drawn under the stencil test at a depth
 * layer of their own. For effects, an upright placement is built from the actor and the ground
 * copy is derived from it, so the two share position, scale and clock setting. Both paths rely on
 * the light, tint and direction already chosen in ActorDrawing.
 */
#include "engine/render/character_shadows.h"

#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/texture_table.h"

#include <cmath>

namespace tk {

namespace {

constexpr int32_t Dead = 3;
constexpr int32_t DyingPose = 13;
constexpr int32_t ShadowDepthLayer = 3;
// The setting is compared with -1, so a value of 1 does not turn shadows on.
constexpr int32_t ShadowsOn = -1;

// A dead actor keeps its shadow while the part shows the dying pose, because that picture is drawn
// standing.
bool CastsShadow(const Actor& actor, const PartSprite& s) {
    return GameSettings.DrawShadows == ShadowsOn && actor.Shadow == 1 && !PickingMode &&
           (actor.LifeState != Dead || s.PoseIndex == DyingPose);
}

// The quad of a shadow on the ground, with the part's texture span.
struct ShadowQuad {
    float left = 0, near = 0, width = 0, height = 0;
    float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    float angle = 0;
};

// Works in whole frame sizes and scales at the end. The texture span picks one frame out of a
// strip: frame 2 of 4 runs from 0.5 to 0.75, and mirroring swaps the two ends.
ShadowQuad PlaceShadow(const ActorDrawing& d, const PartSprite& s) {
    const Actor& actor = *d.Subject;
    const int32_t w = s.Pose->FrameWidth, h = s.Pose->FrameHeight, n = FramesOf(*s.Pose);
    // The higher the actor, the smaller its shadow.
    const float shrink = actor.Z >= 0 ? (1 - 150 / (actor.Z + 150)) * float(h / 4) : 0.0f;
    // The fraction is dropped as it is for the sprite itself, so that shadow and sprite move in
    // the same whole steps.
    const float x = std::trunc(actor.X);
    const bool flipV = actor.FlipVertical == 1;
    ShadowQuad q;
    if (d.FlatBody) {
        // A flat sprite's shadow is its own outline, not mirrored.
        const float f = actor.FlipHorizontal == 1 ? 1.0f : 0.0f;
        // The left edge moves in by shrink while the width loses twice as much, which keeps the
        // shadow centred on the actor. With h 64 and Z 150, shrink is half of 16, so 8.
        q.left = x + actor.ScaleX * (shrink - float(w / 2));
        q.near = std::trunc(actor.Y + actor.ScaleY * (shrink / 2 - float(h / 2)));
        q.width = actor.ScaleX * (float(w) - 2 * shrink);
        q.height = actor.ScaleY * (float(h) - 2 * shrink) + actor.ScaleZ * float(s.Set->ShadowDistance);
        q.u1 = (float(s.Frame) + f) / float(n), q.u2 = (float(s.Frame) + 1 - f) / float(n);
        q.v1 = flipV ? 1.0f : 0.0f, q.v2 = flipV ? 0.0f : 1.0f;
        q.angle = d.Turn;
        return q;
    }
    // A standing sprite's shadow is its picture squashed to half height and
    // laid on the ground in front of it, mirrored top-bottom.
    const float m = MirroredFrame(actor, *s.Pose, d.Direction) ? 1.0f : 0.0f;
    q.u1 = (float(s.Frame) + m) / float(n), q.u2 = (float(s.Frame) + 1 - m) / float(n);
    q.v1 = flipV ? 0.0f : 1.0f, q.v2 = flipV ? 1.0f : 0.0f;
    q.angle = -actor.DirectionAngleY;
    q.width = actor.ScaleX * (float(w) - 2 * shrink);
    // A frame 64 high gives a shadow 32 deep on the ground and 16 deep at Z 150, where shrink is
    // 8.
    q.height = actor.ScaleZ * (float(h / 2) - 2 * shrink);
    if (d.Body == nullptr) {
        q.left = x - actor.ScaleX * (shrink + float(w / 2));
        q.near = std::trunc(actor.Y) + actor.ScaleZ * (shrink - 16);
    } else {
        // With a body, the shadow also slides along Y by half the actor's height and by the body's
        // ShadowDistance. The body's value is used for each part, so that the parts' shadows stay
        // together.
        q.left = x + actor.ScaleX * (shrink - float(w / 2));
        q.near = std::trunc(actor.Z / 2 + actor.Y) + actor.ScaleZ * (shrink / 2 - 16) +
                 actor.ScaleZ * float(d.Body->ShadowDistance);
    }
    return q;
}

// The stencil test on while it lives, off again also when a draw raises.
class StencilTest {
public:
    StencilTest() { CheckDevice(DrawingDevice().SetRenderState(gfx::RsStencilEnable, 1), "SetRenderState"); }
    StencilTest(const StencilTest&) = delete;
    StencilTest& operator=(const StencilTest&) = delete;
    ~StencilTest() {
        // The result is not checked, because raising from a destructor would end the program. The
        // device is tested since it may be gone by then.
        if (RenderDevice) RenderDevice->SetRenderState(gfx::RsStencilEnable, 0);
    }
};

EffectPlacement ActorPlacement(const ActorDrawing& d, const EffectInstance& instance) {
    const Actor& actor = *d.Subject;
    EffectPlacement p;
    p.X = actor.X, p.Y = actor.Y, p.Z = actor.Z;
    p.ScaleX = actor.ScaleX, p.ScaleY = actor.ScaleY, p.ScaleZ = actor.ScaleZ;
    // Clears the bits set in the tint: white with a tint of 0x000000FF becomes 0xFFFFFF00.
    p.Color = int32_t(uint32_t(instance.Color) & ~uint32_t(d.Tint));
    p.Light = d.Light;
    p.Specular = instance.Specular;
    // An instance marked as an actor graphic turns with the actor; others keep angle 0.
    p.Angle = instance.IsActorGraphic != 0 ? actor.Direction : 0.0f;
    p.Space = EffectInWorld;
    p.Advance = !GamePaused;
    p.Upright = d.SideView;
    p.Projection = d.CameraMode;
    return p;
}

// The copy on the ground at height 0, unlit, in the instance's shadow
// colours.
EffectPlacement GroundPlacement(const ActorDrawing& d, const EffectInstance& instance, const EffectPlacement& upright) {
    // Starts from the upright placement, so anything not overridden here, such as X, Y and
    // Advance, stays the same for both copies.
    EffectPlacement p = upright;
    p.Z = 0;
    p.ScaleZ = 0;
    p.Color = int32_t(uint32_t(instance.ShadowColor) & ~uint32_t(d.Tint));
    p.Light = -1;
    p.Specular = instance.ShadowSpecular;
    p.Space = EffectInWorldFlat;
    p.Upright = false;
    p.Projection = 0;
    return p;
}

void DrawInstances(const ActorDrawing& d, std::vector<EffectInstance>& instances) {
    for (EffectInstance& instance : instances) {
        // An index that names no effect is skipped, and the instances after it are still drawn.
        if (instance.EffectIndex < 0 || size_t(instance.EffectIndex) >= Effects.size()) continue;
        const Effect& effect = Effects[size_t(instance.EffectIndex)];
        const EffectPlacement upright = ActorPlacement(d, instance);
        DrawEffect(effect, instance.Elapsed, instance.LayerPlayback, d.View->Transform, upright);
        if (instance.Shadow != 0)
            DrawEffect(effect, instance.Elapsed, instance.LayerPlayback, d.View->Transform,
                       GroundPlacement(d, instance, upright));
    }
}

}  // namespace

// The null test must come first, as PlaceShadow reads the pose's frame size.
void DrawPartShadow(ActorDrawing& d, const PartSprite& s) {
    if (s.Pose == nullptr || !CastsShadow(*d.Subject, s)) return;
    const ShadowQuad q = PlaceShadow(d, s);
    const SpriteDirection& direction = s.Pose->Directions[size_t(d.Direction)];
    SetViewportDepth(ShadowDepthLayer);
    {
        // The inner block ends the stencil test before the depth layer is put back, so the parts
        // and overlays that follow are drawn without it.
        const StencilTest stencil;
        for (const Graphic& layer : direction.Graphics)
            if (const TextureRef& texture = FindTexture(layer.tgTexture))
                DrawFloorQuadRotated(texture, q.left, q.near, 0, q.width, q.height, 0, q.u1, q.v1, q.u2, q.v2,
                                     d.Subject->ShadowColor, d.Subject->ShadowSpecular, q.angle);
    }
    // StepDepthLayer sets the viewport only when the layer changes, so without this the actor's
    // next part of the same size would land in the shadow's layer.
    SetViewportDepth(d.DepthLayer);
}

void DrawActorEffects(const ActorDrawing& d) {
    DrawInstances(d, d.Subject->AttachedEffects);
    DrawInstances(d, d.Subject->Effects);
}

}  // namespace tk
