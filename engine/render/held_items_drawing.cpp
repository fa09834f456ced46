/*
 * Draws the item an actor holds and the extra picture attached to a sprite part, both placed by
 * points stored with the sprite's frames. DrawHeldItem finds the holding point of the body's
 * current frame, turns it into a map position with PlaceHeld and draws the item there as a
 * textured quad or as a model. DrawSpriteOverlay takes its point from the part's own frame and
 * turns the picture by an angle that may depend on time. The model path changes device state that
 * it puts back before returning, because the drawing after it relies on that state. The spin is
 * kept in the actor and moves on only while DrawingAdvances is true.
 */
#include "engine/render/held_items_drawing.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/cell_lights.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/frame_advance.h"
#include "engine/render/texture_table.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/sprite_pose.h"

#include "platform/gfx/math.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

constexpr int32_t Dead = 3;
constexpr int32_t FallbackArms = 9;
constexpr int32_t FlatOrientation = 6;
constexpr uint32_t BelowGroundShade = 0x45000000u;

// TurningOverlay adds the actor's Turning steps to its direction and SpinningOverlay follows a
// speed that builds up and runs down; other kinds take the direction alone.
enum OverlayKind : int32_t { NoOverlay = 0, TurningOverlay = 1, SpinningOverlay = 2, FacingOverlay = 3 };

// Radians per ms the spin gains per ms while driven, and loses otherwise.
constexpr double SpinGain = 6.0 / 100000.0;
constexpr double SpinLoss = 1.0 / 100000.0;
// In radians per ms. From rest it is reached after 1000 ms of driving (0.06 / 0.00006), and it
// takes 6000 ms to run down again.
constexpr double TopSpinSpeed = 0.06;

int32_t Round(double value) { return ClampedRoundedLong(value); }

// The body's pose and frame are chosen afresh here, and the answer points into d.Body. It is null
// when the body lacks that pose or frame. The caller must have checked d.Body and the range of
// point.
const FramePoint* HoldingPointOf(const ActorDrawing& d, int32_t point, const SpritePose*& pose) {
    int32_t poseIndex = 0, frame = 0;
    ChooseSpritePose(d.View->Map, d.ActorIndex, PartBody, d.BodySprite, d.Direction, poseIndex, frame,
                     FallbackArms);
    if (poseIndex < 0 || size_t(poseIndex) >= d.Body->Poses.size()) return nullptr;
    pose = &d.Body->Poses[size_t(poseIndex)];
    const std::vector<SpriteFrame>& frames = pose->Directions[size_t(d.Direction)].Frames;
    if (frame < 0 || size_t(frame) >= frames.size()) return nullptr;
    return &frames[size_t(frame)].HoldingPoints[size_t(point)];
}

// Where a held item goes: its centre, its orientation in the picture (0 to
// 7) and its turn.
struct HeldPlacement {
    float x = 0, y = 0, z = 0;
    int32_t orientation = 0;
    float angle = 0;
};

// The point is measured from the frame's centre, scaled and turned with the actor, then rounded to
// whole units. In a frame 64 wide, X 40 is 8 right of the centre; unturned at ScaleX 2, that puts
// the item 16 to the right of actor.X.
HeldPlacement PlaceHeld(const ActorDrawing& d, const FramePoint& p, const SpritePose& pose) {
    const Actor& actor = *d.Subject;
    const double px = p.X - pose.FrameWidth / 2, py = p.Y - pose.FrameHeight / 2;
    HeldPlacement at;
    // A flat body lies in the x/y plane, so the offset turns there and the height stays the
    // actor's own.
    if (d.FlatBody) {
        const double a = d.Turn;
        at.x = float(Round(actor.X + actor.ScaleX * (px * std::cos(a) - py * std::sin(a))));
        at.y = float(Round(actor.Y + actor.ScaleY * (px * std::sin(a) + py * std::cos(a))));
        at.z = float(Round(actor.Z));
        at.orientation = FlatOrientation;
        at.angle = d.Turn - p.Angle - HalfPi;
    } else {
        // An upright body turns in the x/z plane. Picture rows count downward while z counts
        // upward, hence the subtraction: unturned at ScaleZ 1, row 20 of a frame 64 high lies 44
        // above actor.Z.
        const double a = actor.DirectionAngleY;
        at.x = float(Round(actor.X + actor.ScaleX * (px * std::cos(a) - py * std::sin(a))));
        at.y = float(Round(std::trunc(actor.Y) + 16 * actor.ScaleY));
        at.z = float(Round(actor.Z + actor.ScaleZ * (pose.FrameHeight / 2 - (px * std::sin(a) + py * std::cos(a)))));
        at.orientation = d.Direction;
        at.angle = p.Angle + actor.DirectionAngleY;
    }
    return at;
}

// The holding picture holds four orientations, in rows, or in columns for
// an item that shoots.
void DrawHeldPicture(ActorDrawing& d, const Item& item, const HeldPlacement& at) {
    const Actor& actor = *d.Subject;
    // An unlit item starts from full white in place of the actor's light; the tint still takes its
    // bits out of either.
    const int32_t light = item.HoldingFramesUnlit != 0 ? -1 : d.Light;
    const int32_t colour = calvix::ColorModulate(int32_t(uint32_t(light) & ~uint32_t(d.Tint)),
                                                 at.z < 0 ? int32_t(BelowGroundShade) : -1);
    // Two neighbouring orientations share a picture: 5 / 2 gives 2, so a row item uses v from 0.5
    // to 0.75.
    const float c = float(at.orientation / 2);
    const bool columns = item.ProjectileCount >= 1;
    // Pictures in rows are turned back by a quarter, except in directions 0 and 4; pictures in
    // columns are used as they lie.
    const float turn = columns || d.Direction == 0 || d.Direction == 4 ? 0.0f : HalfPi;
    const float iw = float(item.HoldingFramesWidth), ih = float(item.HoldingFramesHeight);
    const float u1 = columns ? c / 4 : 0, u2 = columns ? (c + 1) / 4 : 1;
    const float v1 = columns ? 0 : c / 4, v2 = columns ? 1 : (c + 1) / 4;
    const float width = actor.ScaleX * (columns ? iw / 4 : iw);
    const TextureRef& texture = FindTexture(item.HoldingFrames.tgTexture);
    RaiseDepthLayer(d);
    if (d.FlatBody) {
        const float height = actor.ScaleY * (columns ? ih : ih / 4);
        DrawFloorQuadRotated(texture, at.x - width / 2, at.y - height / 2, at.z, width, height, 0, u1, v1, u2, v2,
                             colour, 0, at.angle - turn);
    } else {
        // The quad stands upright: its extent runs along z instead of y, and starting at at.z +
        // depth / 2 keeps it centred on the holding point.
        const float depth = actor.ScaleZ * (columns ? ih : ih / 4);
        DrawFloorQuadRotated(texture, at.x - width / 2, at.y, at.z + depth / 2, width, 0, depth, u1, v1, u2, v2,
                             colour, 0, at.angle - turn);
    }
    RaiseDepthLayer(d);
}

void SetVertexConstants(uint32_t reg, const gfx::Matrix& m) {
    CheckDevice(DrawingDevice().SetVertexShaderConstant(reg, m.m.data(), 4), "SetVertexShaderConstant");
}

void SetRenderState(uint32_t state, uint32_t value) {
    CheckDevice(DrawingDevice().SetRenderState(state, value), "SetRenderState");
}

// The shaders see the world matrix as it is and transposed.
void SetShaderWorld(const gfx::Matrix& world) {
    SetVertexConstants(VsNormalRows, world);
    SetVertexConstants(VsWorldRows, gfx::MatrixTranspose(world));
}

// Draws with its own shaders, lighting, culling and world matrix, then restores the view's. A new
// state set here needs its counterpart after ModelDraw, or it carries over into the next drawing.
void DrawHeldModel(const ActorDrawing& d, const Item& item, const FramePoint& p, const HeldPlacement& at) {
    const Actor& actor = *d.Subject;
    const GameMap& map = Maps[d.View->Map];
    gfx::Device& device = DrawingDevice();
    const bool shaders = ShaderLightingInUse();
    // Read before the model's matrix replaces it; the path without shaders puts this one back.
    const gfx::Matrix world = device.GetTransform(gfx::TransformWorld);
    CheckDevice(device.SetVertexShader(shaders ? LightingVertexShader : uint32_t(LitVertexFormat)), "SetVertexShader");
    CheckDevice(device.SetPixelShader(shaders ? LightingPixelShader : 0), "SetPixelShader");
    // The device's own lighting runs only without shaders; with them the lighting shaders take its
    // place.
    SetRenderState(gfx::RsLighting, shaders ? 0 : 1);
    SetRenderState(gfx::RsCullMode, gfx::CullClockwise);
    // Yaw, pitch 0 and roll: the roll goes first.
    const gfx::Matrix turn = gfx::MatrixMultiply(gfx::MatrixRotationZ(float(d.Direction) * QuarterPi),
                                                 gfx::MatrixRotationY(p.Angle));
    // The scaling comes last, so it acts on the position as well as the size: at ViewZoom 2 and
    // ScaleX 1, an item at x 100 lands at 200.
    const gfx::Matrix model = gfx::MatrixMultiply(
        gfx::MatrixMultiply(turn, gfx::MatrixTranslation(at.x, at.y, at.z)),
        gfx::MatrixScaling(ViewZoom * actor.ScaleX, ViewZoom * actor.ScaleY, ViewZoom * actor.ScaleZ));
    if (shaders)
        SetShaderWorld(model);
    else
        CheckDevice(device.SetTransform(gfx::TransformWorld, model), "SetTransform");
    const std::array<float, 4>& sun = map.SunComponents;
    calvix::ModelDraw(item.HoldingFrames, sun[0], sun[1], sun[2], sun[3]);
    SetRenderState(gfx::RsLighting, 0);
    SetRenderState(gfx::RsCullMode, gfx::CullCounterClockwise);
    // The model leaves its world in the shader constants and its material
    // in the pixel constants: the view's go back.
    if (shaders) {
        SetShaderWorld(d.View->Transform.World);
        RestoreViewPixelConstants(*d.View);
    } else {
        CheckDevice(device.SetTransform(gfx::TransformWorld, world), "SetTransform");
    }
    ApplyCurrentShaders();
}

// Null for an index outside the item list, a negative one included. The area is not checked here;
// DrawHeldItem does that first.
const Item* EquippedItem(const Actor& actor, int32_t area) {
    const int32_t index = actor.Equipment[size_t(area)].ItemIndex;
    return index >= 0 && size_t(index) < Items.size() ? &Items[size_t(index)] : nullptr;
}

// The spin moves on only in a drawing that advances the frame; a later view
// shows it where the first one left it.
float SpinAngle(Actor& actor) {
    if (!DrawingAdvances) return float(actor.AnimationPhase);
    const double elapsed = FrameElapsed;
    if (actor.Child != -1 || actor.ActivityFlag != 0)
        actor.AnimationRate = std::min(actor.AnimationRate + SpinGain * elapsed, TopSpinSpeed);
    else
        actor.AnimationRate = std::max(actor.AnimationRate - SpinLoss * elapsed, 0.0);
    // The speed is updated before the phase. A 16 ms frame from rest, while driven, gives a speed
    // of 0.00096 and turns the overlay by 0.01536 radians.
    actor.AnimationPhase += elapsed * actor.AnimationRate;
    return float(actor.AnimationPhase);
}

float OverlayAngle(Actor& actor, int32_t kind) {
    switch (kind) {
        // Each step of Turning is an eighth of Pi, so 4 steps add a quarter turn.
        case TurningOverlay: return float(actor.Turning) * Pi / 8 + actor.Direction;
        case SpinningOverlay: return SpinAngle(actor);
        default: return actor.Direction;
    }
}

// The overlay point of the source's frame; a frame the pose lacks has it at
// the origin.
FramePoint OverlayPointOf(const ActorDrawing& d, const PartSprite& s) {
    if (s.Pose == nullptr) return {};
    const std::vector<SpriteFrame>& frames = s.Pose->Directions[size_t(d.Direction)].Frames;
    if (s.Frame < 0 || size_t(s.Frame) >= frames.size()) return {};
    return frames[size_t(s.Frame)].ExtensionPoint;
}

}  // namespace

// The body sprite picks the item's entry and the part picks the sprite within it; -1 when either
// is out of range.
int32_t ClothingSprite(const Item& item, int32_t bodySprite, int32_t part) {
    if (bodySprite < 0 || size_t(bodySprite) >= item.ClothingSprites.size()) return -1;
    if (part < 0 || part >= SpriteCategoryCount) return -1;
    return item.ClothingSprites[size_t(bodySprite)].Sprites[size_t(part)];
}

// Meant to be called per sprite part: the item appears only with the part its holding point names,
// so that it falls into the right place in the drawing order. Layer counts from 1, so part 0 draws
// points of layer 1.
void DrawHeldItem(ActorDrawing& d, int32_t area, int32_t part) {
    const Actor& actor = *d.Subject;
    // A dead actor still shows its item while DyingTime is not 0.
    if (actor.LifeState == Dead && actor.DyingTime == 0) return;
    if (d.Body == nullptr || area < 0 || size_t(area) >= EquipmentAreas.size()) return;
    const int32_t point = EquipmentAreas[size_t(area)].HoldingPoint;
    if (point < 0 || point >= HoldingPointCount) return;
    const Item* item = EquippedItem(actor, area);
    if (item == nullptr) return;
    const SpritePose* pose = nullptr;
    const FramePoint* p = HoldingPointOf(d, point, pose);
    // A coordinate of 0 marks a frame without a holding point.
    if (p == nullptr || p->Layer != part + 1 || p->X == 0 || p->Y == 0) return;
    const HeldPlacement at = PlaceHeld(d, *p, *pose);
    if (item->HoldingFrames.tgKind == calvix::GraphicModel)
        DrawHeldModel(d, *item, *p, at);
    else if (item->HoldingFrames.tgKind == calvix::GraphicPicture)
        DrawHeldPicture(d, *item, at);
}

void DrawSpriteOverlay(ActorDrawing& d, const PartSprite& s) {
    if (s.Set == nullptr || s.Set->Extension.Kind == NoOverlay) return;
    Actor& actor = *d.Subject;
    const SpriteExtension& overlay = s.Set->Extension;
    const FramePoint point = OverlayPointOf(d, s);
    const double fx = point.X, fy = point.Side;
    const int32_t ow = overlay.Width, oh = overlay.Height;
    float ex = 0, ey = 0;
    const float ez = float(Round(actor.Z));
    // The point turns with the lying body, and half the picture's size is taken off to get from
    // its centre to the corner the quad starts at.
    if (d.FlatBody) {
        const double c = std::cos(d.Turn), sn = std::sin(d.Turn);
        ex = float(Round(actor.X + actor.ScaleX * (fx * c - fy * sn - ow / 2)));
        ey = float(Round(actor.Y + actor.ScaleX * (fx * sn + fy * c - oh / 2)));
    } else {
        ex = float(Round(actor.X + actor.ScaleX * (fx - ow / 2)));
        ey = float(Round(std::trunc(actor.Y) + actor.ScaleY * (16 - GetShapeHeight(d.BodySprite) / 2)));
    }
    // The point's Side value counts downward from 16 above the actor: 10 gives a height of 6 at
    // ScaleZ 1.
    const float z = d.FlatBody ? ez : float(Round(actor.Z + actor.ScaleZ * (16 - fy)));
    // Worked out before the texture is looked up, so a spin keeps its time even when the picture
    // is absent.
    const float angle = OverlayAngle(actor, overlay.Kind);
    const TextureRef& texture = FindTexture(overlay.Picture.tgTexture);
    if (!texture) return;
    DrawFloorQuadRotated(texture, ex, ey, z, float(ow), float(oh), 0, 0, 0, 1, 1, s.LightColour, s.Glow, angle);
}

}  // namespace tk
