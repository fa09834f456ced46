/*
 * Draws a map's actors one after another, each as layered sprite parts with its equipment, held
 * items, shadows and effects. DrawActor filters out hidden and off-screen actors, SetUpActor
 * gathers what holds for the whole actor, and DrawParts fixes the part order. Each part passes
 * through DrawPart to DrawSource, which chooses colours, pose and frame before it draws.
 * ActorDrawing carries the current depth layer and last frame size from part to part, so the order
 * of drawing decides the layers. Device state changed for one actor, such as the depth test while
 * picking, is put back before the next.
 */
#include "engine/render/characters_pass.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/character_shadows.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/frame_advance.h"
#include "engine/render/held_items_drawing.h"
#include "engine/render/screen_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/world/editor_views.h"
#include "engine/world/game_loop.h"
#include "engine/world/lighting.h"
#include "engine/world/sprite_pose.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tk {

namespace {

constexpr int32_t Jumping = 1;
constexpr int32_t Dead = 3;
constexpr int32_t DyingPose = 13;
// This and the next are bits tested in a sprite set's Options, so one set can have both.
constexpr int32_t FlatOption = 4;
constexpr int32_t OwnDirectionsOption = 16;
constexpr int32_t HighestDepthLayer = 17;
// Sprites that lie flat are lifted at least to this layer; parts drawn after them stay there or go
// higher.
constexpr int32_t LyingDepthLayer = 8;

const Item* ItemOf(int32_t index) {
    return index >= 0 && size_t(index) < Items.size() ? &Items[size_t(index)] : nullptr;
}

// The view field's side view; a drawing without a field has none.
bool ViewSideView(const MapView& view) {
    // The field belongs to the holder map, which is looked up apart from the map being drawn.
    if (!Maps.Contains(view.Holder) || view.Field < 0) return false;
    const std::vector<InterfaceField>& fields = Maps[view.Holder].Fields;
    return size_t(view.Field) < fields.size() && fields[size_t(view.Field)].SideView == 1;
}

// The highlight blink overrides all three reasons to hide, so even an actor marked as not drawn
// shows during it.
bool Drawn(const Actor& actor, bool highlightBlink) {
    return highlightBlink || (actor.NoDraw == 0 && actor.NonExistent == 0 && actor.InVehicle == -1);
}

// Outside the visible rectangle widened by the largest sprite frame.
bool Culled(const Actor& actor, const MapView& view) {
    const double mw = MaxSpriteFrameWidth, mh = MaxSpriteFrameHeight;
    // Touching the widened edge already counts as outside: with a largest frame 64 wide and Right
    // at 400, an actor at X 464 is skipped and one at 463 is kept.
    return actor.X - mw >= view.Right || actor.Y - mh >= view.Bottom || actor.X + mw <= view.Left ||
           actor.Y + mh <= view.Top;
}

// Any hat index but -1 hides the hair, even one that names no sprite set.
bool WearsHat(const Actor& actor) {
    if (actor.SpritePartIndex[PartHat] != -1) return true;
    const int32_t body = actor.SpritePartIndex[PartBody];
    // Clothing sprites are looked up by body, so without a body no equipment can supply a hat.
    if (body < 0) return false;
    for (const EquipmentSlot& slot : actor.Equipment)
        if (const Item* item = ItemOf(slot.ItemIndex); item != nullptr && ClothingSprite(*item, body, PartHat) >= 0)
            return true;
    return false;
}

// Spreads the turn evenly around zero: a fraction of 0 gives -Pi/64 and 0.5 gives no turn.
float RandomJumpTurn() { return float(RandomFraction()) * Pi / 32 - Pi / 64; }

// The picture of a jump, under the feet of a jumping body: a new small turn
// every frame, the same in every view of the frame. A project without the
// picture shows none.
void DrawJumpPicture(const ActorDrawing& d) {
    if (!SystemTextures[1]) return;
    const Actor& actor = *d.Subject;
    const SpritePose* pose = SpritePoseAt(d.Body, 0);
    // A body without pose 0 counts as size 0, and the picture is still drawn.
    const int32_t w = pose != nullptr ? pose->FrameWidth : 0;
    const int32_t h = pose != nullptr ? pose->FrameHeight : 0;
    // An actor that only a later view shows stands over the picture unturned.
    const float turn = JumpTurnOf(Maps[d.View->Map], d.ActorIndex, RandomJumpTurn, 0);
    DrawFloorQuadRotated(SystemTextures[1], actor.X - 80 + float(w / 2), actor.Y, actor.Z + float(h) + 24, 128, 0,
                         128, 0, 0, 0.5f, 0.5f, -1, 0, turn);
}

// The editor's previews animate effects by the clock, not by the update.
void SetPreviewAges(Actor& actor) {
    // Before the first frame tick the age is 0. Each instance gets the same age, which replaces
    // whatever Elapsed held.
    const int32_t age = LastFrameTick == 0 ? 0 : AnimationClock(LastFrameTick);
    for (EffectInstance& instance : actor.AttachedEffects) instance.Elapsed = age;
    for (EffectInstance& instance : actor.Effects) instance.Elapsed = age;
}

ActorDrawing SetUpActor(const MapView& view, int32_t index) {
    ActorDrawing d;
    d.View = &view;
    d.ActorIndex = index;
    // Points into the map's actor list, so it holds only as long as that list is not resized.
    d.Subject = &Maps[view.Map].Actors[size_t(index)];
    const Actor& actor = *d.Subject;
    d.Direction = ChooseSpriteDirection(view.Map, index);
    // Light is sampled 32 units above the actor's position. -1 stands for unlit, and DrawSource
    // then skips the light.
    d.Light = actor.DisableLighting != 0 ? -1 : LightAtPoint(view.Map, actor.X, actor.Y, actor.Z + 32, -1);
    // Dividing by 32 turns units into cells: X 100 is in cell 3.
    d.Tint = Views().GetLayerTint(view.Identity, ClampedRoundedLong(actor.X) / 32, ClampedRoundedLong(actor.Y) / 32,
                                  ClampedRoundedLong(actor.Z) / 32);
    d.BodySprite = actor.SpritePartIndex[PartBody];
    d.Body = SpriteSetAt(PartBody, d.BodySprite);
    // An index that names no set is reset to -1, which makes DrawPart leave out clothing that
    // would need a body.
    if (d.Body == nullptr) d.BodySprite = -1;
    d.FlatBody = d.Body != nullptr && (d.Body->Options & FlatOption) != 0;
    d.Turn = actor.Direction;
    // The chosen picture already shows one of eight directions, so its angle is taken off and just
    // the remainder is turned. Direction 4 takes off nothing, and direction 6 takes off Pi/2.
    if (d.Body != nullptr && (d.Body->Options & OwnDirectionsOption) != 0)
        d.Turn = actor.Direction - (float(d.Direction) * Pi / 4 - Pi);
    d.SideView = ViewSideView(view);
    d.CameraMode = view.CameraMode;
    return d;
}

// The flash's strength 0 to 1 now: one rise and fall per pulse. A flash of
// no pulses shows nothing.
std::optional<float> FlashLevel(const Actor& actor) {
    // Both tests also guard the divisions. With period 60 and count 2 a pulse lasts 30: the level
    // is 0 at time 0, 1 at time 15 and 0 again at 30.
    if (actor.FlashPeriod <= 0 || actor.FlashCount < 1) return std::nullopt;
    const double pulse = double(actor.FlashPeriod) / double(actor.FlashCount);
    return float((1 - std::cos(2 * std::numbers::pi * double(actor.FlashTime) / pulse)) / 2);
}

// The drawn colours sink towards black while the glow rises towards the
// flash colour.
void ApplyFlash(const Actor& actor, PartSprite& s) {
    // Must run after light and tint are in the colours, since it blends from their final values.
    // At level 1 the drawn colours are black with the flash colour's alpha, and the glow is the
    // flash colour itself.
    const std::optional<float> level = FlashLevel(actor);
    if (!level) return;
    const float e = *level;
    const int32_t flashAlpha = int32_t(uint32_t(actor.FlashColor) & 0xFF000000u);
    auto sink = [&](int32_t colour) {
        const int32_t alpha = int32_t(uint32_t(colour) & 0xFF000000u);
        return calvix::ColorLerp(colour, calvix::ColorLerp(alpha, flashAlpha, e), e);
    };
    s.Colour = sink(s.Colour);
    s.LightColour = sink(s.LightColour);
    s.Glow = calvix::ColorLerp(s.Glow, actor.FlashColor, e);
}

// Parts of one frame size share a depth layer; each new size goes one up.
void StepDepthLayer(ActorDrawing& d, int32_t w, int32_t h) {
    // A last size of 0 by 0 means nothing was drawn yet, so the first part stays in layer 1. Sizes
    // 32x48, 32x48, 64x48, 32x48 give layers 1, 1, 2, 3: going back to an earlier size is a new
    // step too.
    if ((d.LastWidth != 0 || d.LastHeight != 0) && (d.LastWidth != w || d.LastHeight != h)) RaiseDepthLayer(d);
    d.LastWidth = w;
    d.LastHeight = h;
}

struct TextureSpan {
    float u1, v1, u2, v2;
};

// The first picture takes the part's colour and the second just the light, so the second is not
// recoloured with the part. A missing picture is left out on its own.
void DrawLayers(const ActorDrawing& d, const PartSprite& s, auto draw) {
    const SpriteDirection& direction = s.Pose->Directions[size_t(d.Direction)];
    for (size_t k = 0; k < 2; ++k)
        if (const TextureRef& texture = FindTexture(direction.Graphics[k].tgTexture))
            draw(texture, k == 0 ? s.Colour : s.LightColour);
}

void DrawFlatSprite(ActorDrawing& d, const PartSprite& s) {
    const Actor& actor = *d.Subject;
    // Lifted before drawing, because the viewport depth applies to the draws that follow.
    LiftDepthLayer(d, LyingDepthLayer);
    const int32_t w = s.Pose->FrameWidth, h = s.Pose->FrameHeight, n = FramesOf(*s.Pose);
    const float f = actor.FlipHorizontal == 1 ? 1.0f : 0.0f;
    const bool flipV = actor.FlipVertical == 1;
    const TextureSpan t{(float(s.Frame) + f) / float(n), flipV ? 1.0f : 0.0f, (float(s.Frame) + 1 - f) / float(n),
                        flipV ? 0.0f : 1.0f};
    // The scaled size is rounded to a whole number before it is halved: a width of 33 starts 16 to
    // the left of the actor. ScaleZ then raises the quad slightly above the actor's height.
    const float left = std::trunc(actor.X) - float(ClampedRoundedLong(actor.ScaleX * float(w)) / 2);
    const float near = std::trunc(actor.Y) - float(ClampedRoundedLong(actor.ScaleY * float(h)) / 2);
    DrawLayers(d, s, [&](const TextureRef& texture, int32_t colour) {
        DrawFloorQuadRotated(texture, left, near, actor.Z + actor.ScaleZ, actor.ScaleX * float(w),
                             actor.ScaleY * float(h), 0, t.u1, t.v1, t.u2, t.v2, colour, s.Glow, d.Turn);
    });
}

void DrawStandingSprite(ActorDrawing& d, const PartSprite& s) {
    const Actor& actor = *d.Subject;
    const int32_t w = s.Pose->FrameWidth, h = s.Pose->FrameHeight, n = FramesOf(*s.Pose);
    const float m = MirroredFrame(actor, *s.Pose, d.Direction) ? 1.0f : 0.0f;
    const bool flipV = actor.FlipVertical == 1;
    const TextureSpan t{(float(s.Frame) + m) / float(n), flipV ? 1.0f : 0.0f, (float(s.Frame) + 1 - m) / float(n),
                        flipV ? 0.0f : 1.0f};
    const float width = actor.ScaleX * float(w);
    const float left = std::trunc(actor.X) - float(ClampedRoundedLong(width) / 2);
    // The same test as in CastsShadow: a part that lies down here casts no shadow.
    if (actor.LifeState != Dead || s.PoseIndex == DyingPose) {
        const float height = float(h) * actor.ScaleZ;
        const float y = std::trunc(actor.Y) + 16 * actor.ScaleY;
        DrawLayers(d, s, [&](const TextureRef& texture, int32_t colour) {
            // No depth along Y but a full height makes the quad stand upright, with its top at Z
            // plus the scaled frame height.
            DrawFloorQuadRotated(texture, left, y, actor.Z + height, width, 0, height, t.u1, t.v1, t.u2, t.v2,
                                 colour, s.Glow, actor.DirectionAngleY);
        });
        return;
    }
    // Dead without a death pose: the sprite lies on its side.
    LiftDepthLayer(d, LyingDepthLayer);
    const float lyingLeft = std::trunc(actor.X) - actor.ScaleX * float(h) / 2;
    const float near = std::trunc(actor.Y) - actor.ScaleY * float(h) / 2 - actor.ScaleY * float(w / 2) / 2 +
                       8 * actor.ScaleY;
    DrawLayers(d, s, [&](const TextureRef& texture, int32_t colour) {
        DrawFloorQuadRotated(texture, lyingLeft, near, actor.Z + actor.ScaleZ, width, actor.ScaleY * float(h), 0,
                             t.u1, t.v1, t.u2, t.v2, colour, s.Glow, -HalfPi);
    });
}

// One picture of the two is enough. The pose is tested first because its directions are read next.
bool HasLayerTexture(const ActorDrawing& d, const PartSprite& s) {
    if (s.Pose == nullptr) return false;
    const SpriteDirection& direction = s.Pose->Directions[size_t(d.Direction)];
    return FindTexture(direction.Graphics[0].tgTexture) || FindTexture(direction.Graphics[1].tgTexture);
}

// Draws one sprite for a part, either the actor's own or a piece of clothing. A sprite without a
// set ends here, which is how equipment that has nothing for this part drops out.
void DrawSource(ActorDrawing& d, int32_t part, int32_t sprite, int32_t colour, int32_t glow) {
    PartSprite s;
    s.Part = part;
    s.Sprite = sprite;
    s.Set = SpriteSetAt(part, sprite);
    if (s.Set == nullptr) return;
    s.Glow = glow;
    s.LightColour = d.Light;
    // The part's colour is multiplied by the light unless the actor is unlit, and the tint's bits
    // are cleared last so that light cannot bring them back.
    s.Colour = d.Light != -1 ? calvix::ColorModulate(d.Light, colour) : colour;
    s.Colour = int32_t(uint32_t(s.Colour) & ~uint32_t(d.Tint));
    // Fills in the pose index and frame, which the pose lookup and the texture span below depend
    // on.
    ChooseSpritePose(d.View->Map, d.ActorIndex, part, sprite, d.Direction, s.PoseIndex, s.Frame, -1);
    s.Pose = SpritePoseAt(s.Set, s.PoseIndex);
    if (HasLayerTexture(d, s)) {
        // The flash changes the colours before either draw function reads them, and the depth step
        // must also come before the draw.
        ApplyFlash(*d.Subject, s);
        StepDepthLayer(d, s.Pose->FrameWidth, s.Pose->FrameHeight);
        if (d.FlatBody)
            DrawFlatSprite(d, s);
        else
            DrawStandingSprite(d, s);
        // Comes after the sprite; it moves the viewport to the shadow layer and back to the part's
        // layer.
        DrawPartShadow(d, s);
    }
    // Called even when the pose is missing or has no texture, so PartSprite may hold a null Pose
    // here.
    DrawSpriteOverlay(d, s);
}

// Equipment dresses every part but the body and its arms.
bool Dressable(int32_t part) { return part >= PartFace && part != PartArms; }

void DrawPart(ActorDrawing& d, int32_t part) {
    const Actor& actor = *d.Subject;
    // Part -1 has no sprite of its own; that round gives held items a place before the first part.
    if (part >= 0)
        DrawSource(d, part, actor.SpritePartIndex[size_t(part)], actor.SpritePartColor[size_t(part)],
                   actor.Specular);
    for (size_t area = 0; area < d.Subject->Equipment.size(); ++area) {
        // Each equipment area is offered at each part, before the test for an item, and the held
        // item goes beneath that area's clothing. Clothing gets a glow of 0 instead of the
        // actor's.
        DrawHeldItem(d, int32_t(area), part);
        const Item* item = ItemOf(d.Subject->Equipment[area].ItemIndex);
        if (item == nullptr || !Dressable(part) || d.BodySprite < 0) continue;
        DrawSource(d, part, ClothingSprite(*item, d.BodySprite, part), item->ClothingColors[size_t(part)], 0);
    }
}

// Facing the viewer (south-east, south, south-west) the hair goes right
// after the face; else it is drawn last. A hat hides it.
void DrawParts(ActorDrawing& d) {
    // Worked out once, as the answer holds for the whole actor. With a hat, DrawPart is not called
    // for the hair at all, so clothing for that part is left out too.
    const bool hat = WearsHat(*d.Subject);
    const bool hairEarly = d.Direction >= 5 && d.Direction <= 7;
    for (int32_t part = -1; part < SpritePartCount; ++part) {
        if (part != PartHair) DrawPart(d, part);
        if (part == PartFace && hairEarly && !hat) DrawPart(d, PartHair);
    }
    if (!hairEarly && !hat) DrawPart(d, PartHair);
}

void DrawActor(const MapView& view, int32_t index, bool highlightBlink) {
    Actor& actor = Maps[view.Map].Actors[size_t(index)];
    if (!Drawn(actor, highlightBlink) || Culled(actor, view)) return;
    // An actor that ignores obstructions is drawn without the depth test while picking, so that
    // map parts in front of it do not hide it from the cursor.
    const bool throughEverything = PickingMode && actor.CursorIgnoreObstructions != 0;
    if (PickingMode) {
        // No picking surface is ever made, so its format is 0.
        SetTextureFactor(nullptr, 0, MakePickingColor(view.Map, index));
        if (throughEverything) CheckDevice(DrawingDevice().SetRenderState(gfx::RsZEnable, 0), "SetRenderState");
    }
    ActorDrawing d = SetUpActor(view, index);
    if (PlayingFlag && actor.LifeState == Jumping && d.Body != nullptr) DrawJumpPicture(d);
    // Must come before DrawActorEffects, which reads the ages.
    if (!PlayingFlag) SetPreviewAges(actor);
    // Each actor starts again from layer 1, so lifts made for the one before do not carry over.
    d.DepthLayer = 1;
    SetViewportDepth(d.DepthLayer);
    DrawParts(d);
    DrawActorEffects(d);
    // Turns the depth test back on for the actors that follow, which may not ignore obstructions.
    if (throughEverything) CheckDevice(DrawingDevice().SetRenderState(gfx::RsZEnable, 1), "SetRenderState");
}

}  // namespace

// The frame count divides the texture span, so a count of 0 would divide by zero.
int32_t FramesOf(const SpritePose& pose) { return std::max(pose.FrameCount, 1); }

bool MirroredFrame(const Actor& actor, const SpritePose& pose, int32_t direction) {
    const bool mirrored = direction != 2 && direction != 6 && (pose.MirrorMask & DirectionBit(direction)) != 0;
    // Two mirrorings cancel out: a mirrored picture on a flipped actor is drawn as stored.
    return mirrored != (actor.FlipHorizontal == 1);
}

void RaiseDepthLayer(ActorDrawing& drawing) {
    if (drawing.DepthLayer >= HighestDepthLayer) return;
    ++drawing.DepthLayer;
    SetViewportDepth(drawing.DepthLayer);
}

void LiftDepthLayer(ActorDrawing& drawing, int32_t layer) {
    // Never lowers the layer: lifting to 8 from layer 10 leaves 10.
    if (drawing.DepthLayer >= layer) return;
    drawing.DepthLayer = layer;
    SetViewportDepth(layer);
}

void DrawCharactersPass(const MapView& view) {
    LoopPhase = QStringLiteral("Drawing Characters");
    if (!Maps.Contains(view.Map)) return;
    for (size_t i = 0; i < Maps[view.Map].Actors.size(); ++i) DrawActor(view, int32_t(i), view.HighlightBlink);
    // Resets the viewport depth, so that what is drawn next does not inherit the last actor's
    // layer.
    SetViewportDepth(0);
}

}  // namespace tk
