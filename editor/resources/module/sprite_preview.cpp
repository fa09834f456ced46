/*
 * Each tick copies the kept state, settles the direction, advances the clock and then appends
 * quads from back to front: the checkered background, then three passes in which held items come
 * before that pass's sprite. DrawSprite and DrawItems both work out the frame from the shared
 * clock and store it in the state, so the last one to get that far decides the frame that is kept.
 * The direction moves on only after drawing, so a change shows on the next tick.
 */
#include "editor/resources/module/sprite_preview.h"

#include "engine/base/conversions.h"

#include <cmath>
#include <numbers>

namespace tk {

namespace {

// The record's selected pose; null when the record or the pose is missing.
const SpritePose* PoseOf(const SpriteSet* set, int32_t pose) {
    if (set == nullptr || pose < 0 || size_t(pose) >= set->Poses.size()) return nullptr;
    return &set->Poses[size_t(pose)];
}

bool Mirrored(const SpritePose& pose, int32_t direction) { return (pose.MirrorMask & DirectionBit(direction)) != 0; }

// The direction whose strip draws the direction.
int32_t SourceDirection(const SpritePose& pose, int32_t direction) {
    return Mirrored(pose, direction) ? MirrorDirection(direction) : direction;
}

// A mirrored direction has a picture when the direction it mirrors has one, since that strip is
// the one drawn.
bool HasPicture(const SpriteSet* set, int32_t pose, int32_t layer, int32_t direction) {
    const SpritePose* p = PoseOf(set, pose);
    if (p == nullptr || (layer != 0 && layer != 1)) return false;
    const int32_t source = SourceDirection(*p, direction);
    if (source < 0 || source >= DirectionCount) return false;
    return p->Directions[size_t(source)].Graphics[size_t(layer)].tgKind != calvix::GraphicNone;
}

int32_t TickDirection(const PreviewInputs& in, int32_t kept) {
    // This comes before the selection, so such a body plays direction 4 whatever is selected. With
    // all directions selected NextDirection may still move the kept direction on, but the next
    // tick sets it back here.
    if (in.FlatShadow && !in.IndividualDirections) return 4;
    if (in.SelectedDirection != PreviewAllDirections) return in.SelectedDirection;
    return kept;
}

void DrawBackground(const PreviewInputs& in, std::vector<PreviewQuad>& quads) {
    const float side = float(PreviewCheckerSide);
    // Squares on the right and bottom edges may reach past the box: a width of 40 gives squares at
    // 0, 16 and 32, the last ending at 48.
    for (int32_t x = 0; x <= in.Width - 1; x += PreviewCheckerSide)
        for (int32_t y = 0; y <= in.Height - 1; y += PreviewCheckerSide) {
            const bool light = ((x / PreviewCheckerSide) % 2) != ((y / PreviewCheckerSide) % 2);
            PreviewQuad q;
            q.X = float(x), q.Y = float(y), q.Width = side, q.Height = side;
            q.Color = light ? PreviewCheckerLight : PreviewCheckerDark;
            quads.push_back(q);
        }
}

// The frame stands centred on the bottom edge of the box.
float FrameLeft(const PreviewInputs& in, const SpritePose& pose) {
    // Half pixels are kept: a box 100 wide and a frame 33 wide give 33.5. A frame wider than the
    // box starts at a negative position.
    return float(in.Width) / 2 - float(pose.FrameWidth) / 2;
}
float FrameTop(const PreviewInputs& in, const SpritePose& pose) { return float(in.Height - pose.FrameHeight); }

void DrawSprite(const PreviewInputs& in, int32_t pass, PreviewState& st, std::vector<PreviewQuad>& quads) {
    const SpritePose* pose = PoseOf(in.Records[size_t(pass)], in.SelectedPose);
    if (pose == nullptr) return;
    // Stored before the texture is tested, so the kept frame moves on even while the strip has no
    // texture.
    st.Frame = PreviewFrameAt(st.Clock, pose->FrameDuration, pose->FrameCount);
    const bool m = Mirrored(*pose, st.Direction);
    const int32_t source = SourceDirection(*pose, st.Direction);
    const int32_t texture = source + 8 * pass;
    // The range of source must be tested first: test() throws for an index outside the bitset.
    if (source < 0 || source >= DirectionCount || !in.Textures.test(size_t(texture))) return;
    // A damaged count below 1 shows the whole strip as one frame.
    const float count = float(pose->FrameCount < 1 ? 1 : pose->FrameCount);
    PreviewQuad q;
    q.Kind = PreviewQuadKind::Sprite;
    q.Texture = texture;
    q.X = FrameLeft(in, *pose), q.Y = FrameTop(in, *pose);
    q.Width = float(pose->FrameWidth), q.Height = float(pose->FrameHeight);
    // Mirroring swaps the two edges so that the frame is read from right to left: frame 2 of 4
    // spans 0.5 to 0.75, mirrored 0.75 to 0.5.
    q.U0 = float(st.Frame + (m ? 1 : 0)) / count;
    q.U1 = float(st.Frame + 1 - (m ? 1 : 0)) / count;
    q.Mirrored = m;
    quads.push_back(q);
}

PreviewQuad ItemQuad(const PreviewItem& item, const FramePoint& point, int32_t direction, float px, float py) {
    const float w = float(item.Width), h = float(item.Height);
    // Two neighbouring directions share one of the four frames: 4 and 5 both give 2, the span 0.5
    // to 0.75. Both branches centre the quad on (px, py), which keeps the item on its holding
    // point when it is turned.
    const float q = float(direction / 2);
    PreviewQuad quad;
    quad.Kind = PreviewQuadKind::Item;
    quad.Layer = point.Layer;
    if (item.SlashDepth > 0) {
        // Four frames side by side.
        quad.X = px - w / 8, quad.Y = py - h / 2, quad.Width = w / 4, quad.Height = h;
        quad.U0 = q / 4, quad.U1 = (q + 1) / 4;
        quad.Angle = point.Angle;
    } else {
        // Four frames one above the other, drawn a quarter turn back but
        // facing left or right.
        quad.X = px - w / 2, quad.Y = py - h / 8, quad.Width = w, quad.Height = h / 4;
        quad.V0 = q / 4, quad.V1 = (q + 1) / 4;
        const bool sideways = direction == 0 || direction == 4;
        quad.Angle = sideways ? point.Angle : point.Angle - std::numbers::pi_v<float> / 2;
    }
    return quad;
}

void DrawItems(const PreviewInputs& in, int32_t pass, PreviewState& st, std::vector<PreviewQuad>& quads) {
    // The lowest layer drawn in each pass. Layer 0 is drawn in pass 0 alone, behind both sprites;
    // layers 1 to 9 again in pass 1, over the first sprite; 10 and up also in pass 2, over both. A
    // negative layer is not drawn.
    static constexpr std::array<int32_t, 3> thresholds{0, 1, 10};
    const SpritePose* pose = PoseOf(in.Records[0], in.SelectedPose);
    if (pose == nullptr || st.Direction < 0 || st.Direction >= DirectionCount) return;
    st.Frame = PreviewFrameAt(st.Clock, pose->FrameDuration, pose->FrameCount);
    // The holding points are those of the direction itself, even when its picture is mirrored from
    // another one.
    const auto& frames = pose->Directions[size_t(st.Direction)].Frames;
    // The frame list may be shorter than FrameCount; no items are drawn for a frame it lacks.
    if (size_t(st.Frame) >= frames.size()) return;
    const SpriteFrame& frame = frames[size_t(st.Frame)];
    for (int32_t k = 0; k < HoldingPointCount; ++k) {
        const auto& item = in.Items[size_t(k)];
        const FramePoint& point = frame.HoldingPoints[size_t(k)];
        // A point at (0, 0) draws nothing, even with an item held there.
        if (!item || point.Layer < thresholds[size_t(pass)] || (point.X == 0 && point.Y == 0)) continue;
        if (!item->HasTexture) continue;
        // Whole pixels for the holding point: a frame left of 33.5 and a point at 3 give 36.5,
        // which rounds to the even 36 in the default rounding mode.
        const float px = std::nearbyint(FrameLeft(in, *pose) + float(point.X));
        const float py = std::nearbyint(FrameTop(in, *pose) + float(point.Y));
        PreviewQuad quad = ItemQuad(*item, point, st.Direction, px, py);
        quad.Texture = k;
        quads.push_back(quad);
    }
}

// After three seconds on one direction, the next one with pictures in the
// tab's record or its companion; back to the same one when none has.
int32_t NextDirection(const PreviewInputs& in, int32_t current) {
    const bool companion = in.SubLayerCategories[1] >= 0;
    int32_t d = (current + 1) % DirectionCount;
    // At most the seven other directions are tried: from 6 the order is 7, 0, 1 and so on to 5.
    for (; d != current; d = (d + 1) % DirectionCount) {
        if (HasPicture(in.Records[0], in.SelectedPose, in.Layer, d)) break;
        if (companion && HasPicture(in.Records[1], in.SelectedPose, in.Layer, d)) break;
    }
    return d;
}

}  // namespace

int32_t PreviewFrameAt(int32_t clock, int32_t frameDuration, int32_t frameCount) {
    if (frameDuration < 1 || frameCount < 1) return 0;
    const int32_t frame = (clock / frameDuration) % frameCount;
    // A wrapped clock can be negative, and so is its remainder: clock -250 with 100 ms and 3
    // frames gives -2, which becomes frame 1.
    return frame < 0 ? frame + frameCount : frame;
}

PreviewTick RunPreviewTick(const PreviewInputs& in, const PreviewState& kept) {
    PreviewTick tick;
    tick.State = kept;
    if (in.SelectedSprite == -1) return tick;
    PreviewState& st = tick.State;
    st.Direction = TickDirection(in, kept.Direction);
    // Wraps instead of overflowing after weeks of play.
    st.Clock = int32_t(uint32_t(st.Clock) + uint32_t(in.TimerInterval));
    DrawBackground(in, tick.Quads);
    for (int32_t pass = 0; pass < 3; ++pass) {
        if (in.TabCategory == 0) DrawItems(in, pass, st, tick.Quads);
        if (pass < 2 && in.SubLayerCategories[size_t(pass)] >= 0) DrawSprite(in, pass, st, tick.Quads);
    }
    // At 40 ms a tick, a clock starting from 0 reaches 3000 on the 75th tick. With a single
    // direction selected the clock is not reset, so choosing all directions later may move on
    // after the first tick.
    if (st.Clock >= PreviewDirectionTime && in.SelectedDirection == PreviewAllDirections &&
        st.Direction >= 0 && st.Direction < DirectionCount) {
        st.Direction = NextDirection(in, st.Direction);
        st.Clock = 0;
    }
    tick.Drawn = true;
    return tick;
}

}  // namespace tk
