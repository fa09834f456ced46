/*
 * Edits a pose's pictures by decoding a direction's strip into a bitmap, changing whole cells in
 * it and encoding it back into the record. Empty pixels are ColorKey at 24 bits and transparent at
 * 32, so strip and piece are brought to one depth before pasting. A size change runs from
 * SetFrameSize through ResizeFramePictures to RecutStrip, with the new size already in the pose.
 * Points go out through the Logistics globals in BeginPointsEdit; UpdatePoints stores edited
 * points and ApplyPointsEdit the shape, ending with the mirrored directions.
 */
#include "editor/resources/module/sprite_frames.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/resources/module/sprite_poses.h"
#include "engine/base/conversions.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/model/map_records.h"
#include "engine/model/resources.h"
#include "engine/script/value_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tk {

namespace {

// With the 32 frames SetFrameCount allows, a strip is then at most 32 * 2048 = 65536 pixels wide.
constexpr int32_t MaxFrameSide = 2048;

bool IsPicture(const Graphic& graphic) { return graphic.tgKind == calvix::GraphicPicture; }
bool IsEmpty(const Graphic& graphic) { return graphic.tgKind == calvix::GraphicNone; }

bool HasDirection(int32_t direction) { return direction >= 0 && direction < DirectionCount; }

// The drawing layer, 0 or 1, as an index; another raises the subscript error.
size_t LayerIndex(int32_t layer) {
    if (layer != 0 && layer != 1) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return size_t(layer);
}

// An empty strip of the depth: transparent at 32 bits, magenta at 24.
Bitmap BlankBitmap(int32_t width, int32_t height, int32_t bitsPerPixel) {
    return bitsPerPixel == 32 ? NewBitmap(width, height, 32, 0) : NewBitmap(width, height, 24, ColorKey);
}

// The bitmap at 24 or 32 bits, other depths turned into 32.
Bitmap AtPasteDepth(Bitmap bitmap) {
    if (!bitmap || bitmap.BitsPerPixel() == 24 || bitmap.BitsPerPixel() == 32) return bitmap;
    return ConvertTo32Bits(bitmap.get());
}

// The working strip of the direction ready for the piece to be pasted: the
// strip's full size and the piece's depth where that is 32 bits.
Bitmap WorkingStrip(const Graphic& graphic, int32_t stripWidth, int32_t height, int32_t pieceBits) {
    Bitmap working = AtPasteDepth(GraphicToBitmap(graphic));
    if (!working) return BlankBitmap(stripWidth, height, pieceBits);
    // Empty stays empty: the key colour of a 24-bit strip becomes transparency.
    if (pieceBits == 32 && working.BitsPerPixel() != 32) ReplaceBitmapColor(working, ColorKey, 0);
    // The stored strip can be smaller than the pose's cells now ask for, and the paste that
    // follows addresses cells up to the last one.
    if (working.Width() != stripWidth || working.Height() != height)
        working = SetBitmapCanvas(working.get(), stripWidth, height);
    return working;
}

// The picture to paste at the working strip's depth, or blank cells for
// none; a 24-bit picture put into a 32-bit strip has its magenta made
// transparent.
Bitmap PieceFor(Bitmap piece, int32_t width, int32_t height, int32_t workingBits) {
    if (!piece) return BlankBitmap(width, height, workingBits);
    // WorkingStrip raises the strip for a 32-bit piece; this is the opposite case, a 24-bit piece
    // for a 32-bit strip. Between them both bitmaps reach PasteBitmapRect at one depth.
    if (workingBits == 32 && piece.BitsPerPixel() != 32) ReplaceBitmapColor(piece, ColorKey, 0);
    return piece;
}

// The pose must belong to the named record: the bit is set in the pose, the mirroring runs over
// the record. The bit goes first so that this pass already finds the direction marked as a mirror.
void MirrorInto(int32_t category, int32_t index, SpritePose& pose, int32_t direction) {
    pose.MirrorMask |= DirectionBit(direction);
    MirrorSpriteDirections(category, index);
}

// The target cell size and frame count are read from the pose, so they must already be the new
// ones. Graphics that are no picture or do not decode stay untouched.
void FitPosePictures(SpritePose& pose, int32_t oldWidth, int32_t oldHeight) {
    for (SpriteDirection& direction : pose.Directions)
        for (Graphic& graphic : direction.Graphics) {
            if (!IsPicture(graphic)) continue;
            const Bitmap strip = GraphicToBitmap(graphic);
            if (!strip) continue;
            graphic = EncodeGraphicPicture(
                RecutStrip(strip.get(), oldWidth, oldHeight, pose.FrameWidth, pose.FrameHeight, pose.FrameCount));
        }
}

// Null when the category has no partner or the partner lacks the sprite or pose; a negative index
// or pose becomes a huge size_t and fails the same tests.
SpritePose* PartnerPose(int32_t category, int32_t index, int32_t pose) {
    const int32_t partner = SubLayerPartner(category);
    if (partner < 0) return nullptr;
    std::vector<SpriteSet>& sets = SpriteSets[size_t(partner)];
    if (size_t(index) >= sets.size() || size_t(pose) >= sets[size_t(index)].Poses.size()) return nullptr;
    return &sets[size_t(index)].Poses[size_t(pose)];
}

SpriteDirection& BodyDirection(int32_t index, int32_t pose, const FrameRun& run) {
    if (!HasDirection(run.Direction)) Fail(QStringLiteral("No frames are selected."));
    return SpritePoseOf(SpriteRecord(PartBody, index), pose).Directions[size_t(run.Direction)];
}

// The run's cells of the strip, made transparent where magenta; mirrored
// partners' cells flipped one by one. Null without a picture.
Bitmap PointsLayer(const SpritePose& pose, int32_t layer, const FrameRun& run, bool flipped) {
    Bitmap cut = CutSelectedFrames(pose, layer, run);
    if (!cut) return cut;
    ReplaceBitmapColor(cut, ColorKey, 0);
    if (!flipped) return cut;
    const int32_t w = pose.FrameWidth, h = cut.Height();
    Bitmap mirrored = NewBitmap(cut.Width(), h, 32, 0);
    // Flipping the whole cut would also reverse the order of the frames, 0 1 2 coming out as 2 1
    // 0. So each cell is flipped alone and put back in its own place.
    for (int32_t k = 0; k < run.Count(); ++k) {
        const Bitmap frame(FreeImage_Copy(cut.get(), k * w, 0, (k + 1) * w, h));
        if (!frame) continue;
        FreeImage_FlipHorizontal(frame.get());
        PasteBitmapRect(mirrored.get(), frame.get(), k * w, 0, 0, 0, w, h);
    }
    return mirrored;
}

// The category's frames of the run, or its mirror partner's flipped when the
// direction has no picture; null when neither has one.
Bitmap PointsLayerOf(int32_t category, int32_t index, int32_t pose, int32_t layer, const FrameRun& run) {
    std::vector<SpriteSet>& sets = SpriteSets[size_t(category)];
    // A missing sprite or pose gives null instead of an error, so a body without arms at its index
    // still gets a composite.
    if (size_t(index) >= sets.size() || pose < 0 || size_t(pose) >= sets[size_t(index)].Poses.size()) return {};
    const SpritePose& shown = sets[size_t(index)].Poses[size_t(pose)];
    const size_t l = LayerIndex(layer);
    if (IsPicture(shown.Directions[size_t(run.Direction)].Graphics[l])) return PointsLayer(shown, layer, run, false);
    const int32_t m = MirrorDirection(run.Direction);
    if (!HasDirection(m) || !IsPicture(shown.Directions[size_t(m)].Graphics[l])) return {};
    return PointsLayer(shown, layer, FrameRun{m, run.First, run.Last}, true);
}

}  // namespace

QString DirectionLabel(int32_t direction) {
    static constexpr std::array<const char*, DirectionCount> Labels = {
        "&Left:", "Up-Left:", "&Up:", "Up-Right:", "&Right:", "Down-Right:", "&Down:", "Down-Left:"};
    return HasDirection(direction) ? QString::fromLatin1(Labels[size_t(direction)]) : QString();
}

// On a strip 128 wide with 4 frames a cell is 32. Clamping to one unit short of the end turns x =
// 128 into 127, and 127 / 32 rounds down to frame 3 instead of a fifth cell. Without frames or
// width the answer is 0.
int32_t FrameUnderPointer(double x, double stripWidth, int32_t frameCount) {
    if (frameCount < 1 || stripWidth <= 0) return 0;
    const double cell = stripWidth / frameCount;
    const double clamped = std::clamp(x, 0.0, cell * frameCount - 1);
    return std::clamp(int32_t(std::floor(clamped / cell)), 0, frameCount - 1);
}

FrameRun NormalizeSelection(int32_t direction, int32_t anchor, int32_t hover) {
    return FrameRun{direction, std::min(anchor, hover), std::max(anchor, hover)};
}

CellSpan SelectionSpan(const FrameRun& run, double stripWidth, int32_t frameCount) {
    const double cell = frameCount > 0 ? stripWidth / frameCount : 0;
    return CellSpan{cell * run.First, cell * run.Count()};
}

Bitmap CutSelectedFrames(const SpritePose& pose, int32_t layer, const FrameRun& run) {
    if (!HasDirection(run.Direction)) return {};
    const Bitmap strip = GraphicToBitmap(pose.Directions[size_t(run.Direction)].Graphics[LayerIndex(layer)]);
    if (!strip) return {};
    // The right edge of FreeImage_Copy is exclusive, hence Last + 1: frames 1 to 2 at width 32
    // copy x 32 up to 96. A strip too short for that gives null.
    return Bitmap(FreeImage_Copy(strip.get(), run.First * pose.FrameWidth, 0, (run.Last + 1) * pose.FrameWidth,
                                 pose.FrameHeight));
}

// The checks come before the first change, so a refusal leaves pictures and mirror bits alone. The
// picture stays the caller's; a clone of it is converted and pasted.
bool ReplaceFrames(int32_t category, int32_t index, int32_t pose, int32_t layer, const FrameRun& run,
                   FIBITMAP* picture) {
    SpritePose& edited = SpritePoseOf(SpriteRecord(category, index), pose);
    const size_t l = LayerIndex(layer);
    const int32_t w = edited.FrameWidth, h = edited.FrameHeight;
    if (!HasDirection(run.Direction) || run.First < 0 || run.Last >= edited.FrameCount || run.Count() < 1)
        return false;
    if (picture != nullptr &&
        (int32_t(FreeImage_GetWidth(picture)) != run.Count() * w || int32_t(FreeImage_GetHeight(picture)) != h))
        return false;
    const int32_t d = run.Direction, m = MirrorDirection(d);
    // Both bits go, because either direction may have been the derived one; a bit left on would
    // let the next mirroring write over the cells edited here.
    edited.MirrorMask &= ~(DirectionBit(d) | DirectionBit(m));
    Graphic& graphic = edited.Directions[size_t(d)].Graphics[l];
    const Graphic* partner = HasDirection(m) ? &edited.Directions[size_t(m)].Graphics[l] : nullptr;
    // Clearing every frame removes the graphic instead of storing a blank picture, so the
    // direction counts as empty again and can be derived from a partner that has a picture on this
    // layer.
    if (picture == nullptr && run.Count() == edited.FrameCount) {
        ClearGraphic(graphic);
        if (partner != nullptr && IsPicture(*partner)) MirrorInto(category, index, edited, d);
        return true;
    }
    Bitmap picked = picture != nullptr ? AtPasteDepth(Bitmap(FreeImage_Clone(picture))) : Bitmap();
    // A clear passes 24 as its depth, which leaves a 24-bit strip at 24 and a 32-bit strip at 32;
    // only a 32-bit piece raises the strip.
    Bitmap working = WorkingStrip(graphic, w * edited.FrameCount, h, picked ? picked.BitsPerPixel() : 24);
    const Bitmap piece = PieceFor(std::move(picked), run.Count() * w, h, working.BitsPerPixel());
    PasteBitmapRect(working.get(), piece.get(), run.First * w, 0, 0, 0, piece.Width(), piece.Height());
    graphic = EncodeGraphicPicture(working.get());
    // A partner with a graphic of its own keeps it, and the two directions then stand alone with
    // their mirror bits off.
    if (partner != nullptr && IsEmpty(*partner)) MirrorInto(category, index, edited, m);
    return true;
}

// On the bodies' tab option bit 4 decides before the pose is looked at and gives direction 4,
// Right. A pose the set does not have gives 6, Down.
int32_t DefaultDirection(const SpriteSet& set, int32_t pose, int32_t layer, bool flatBodyTab) {
    const size_t layerIndex = LayerIndex(layer);
    if (flatBodyTab && (set.Options & 4) != 0) return 4;
    if (pose < 0 || size_t(pose) >= set.Poses.size()) return 6;
    int32_t chosen = 6;
    bool found = false;
    for (int32_t d = 0; d < DirectionCount; ++d) {
        if (IsEmpty(set.Poses[size_t(pose)].Directions[size_t(d)].Graphics[layerIndex])) continue;
        if (found) return NoDirection;
        chosen = d;
        found = true;
    }
    return chosen;
}

// From 32 by 32 cells to 48 by 40 with 4 frames, the canvas is 192 by 40 and frame 2 moves from x
// 64 to x 96, still 32 by 32. The given strip is cloned, not changed.
Bitmap RecutStrip(FIBITMAP* strip, int32_t oldWidth, int32_t oldHeight, int32_t width, int32_t height,
                  int32_t count) {
    if (strip == nullptr) return {};
    Bitmap source = AtPasteDepth(Bitmap(FreeImage_Clone(strip)));
    Bitmap canvas = BlankBitmap(width * count, height, source.BitsPerPixel());
    const int32_t cellWidth = std::min(oldWidth, width), cellHeight = std::min({oldHeight, height, source.Height()});
    // Stops where the old strip ends, so frames added by a larger count stay blank; a strip ending
    // inside a cell gives only the columns it has.
    for (int32_t f = 0; f < count && f * oldWidth < source.Width(); ++f)
        PasteBitmapRect(canvas.get(), source.get(), f * width, 0, f * oldWidth, 0,
                        std::min(cellWidth, source.Width() - f * oldWidth), cellHeight);
    return canvas;
}

// The partner is fitted to its own cell size, which a size change of this record does not touch.
// Without an old size the cells keep their size too, and the strips are only cut or extended to
// FrameCount.
void ResizeFramePictures(int32_t category, int32_t index, int32_t pose,
                         std::optional<std::pair<int32_t, int32_t>> oldFrameSize) {
    SpritePose& edited = SpritePoseOf(SpriteRecord(category, index), pose);
    if (SpritePose* partner = PartnerPose(category, index, pose))
        FitPosePictures(*partner, partner->FrameWidth, partner->FrameHeight);
    const auto [oldWidth, oldHeight] = oldFrameSize.value_or(std::pair{edited.FrameWidth, edited.FrameHeight});
    FitPosePictures(edited, oldWidth, oldHeight);
}

bool FrameSizeNeedsConfirmation(int32_t category, int32_t index, int32_t pose) {
    const SpritePose& edited = SpritePoseOf(SpriteRecord(category, index), pose);
    return std::any_of(edited.Directions.begin(), edited.Directions.end(), [](const SpriteDirection& direction) {
        return IsPicture(direction.Graphics[0]) || IsPicture(direction.Graphics[1]);
    });
}

bool SetFrameSize(int32_t category, int32_t index, int32_t pose, int32_t width, int32_t height, bool confirmed) {
    SpriteSet& set = SpriteRecord(category, index);
    SpritePose& edited = SpritePoseOf(set, pose);
    width = std::clamp(width, 1, MaxFrameSide);
    height = std::clamp(height, 1, MaxFrameSide);
    if (width == edited.FrameWidth && height == edited.FrameHeight) return false;
    if (!confirmed && FrameSizeNeedsConfirmation(category, index, pose)) return false;
    // Taken before the new size goes in: the re-cut needs the old size to find the cells and the
    // pose's new size to lay them out.
    const std::pair old{edited.FrameWidth, edited.FrameHeight};
    edited.FrameWidth = width;
    if (std::exchange(edited.FrameHeight, height) != height && category == PartBody) {
        set.Collision.z2 = height;
        set.Collision.polygonHeight = height;
    }
    ResizeFramePictures(category, index, pose, old);
    return true;
}

QString PointsEditRefusal(int32_t index, int32_t pose, const FrameRun& run) {
    if (!HasDirection(run.Direction)) return QStringLiteral("Select some frames to edit these.");
    // Mirroring derives these points from the partner again and would overwrite edits made here.
    if ((SpritePoseOf(SpriteRecord(PartBody, index), pose).MirrorMask & DirectionBit(run.Direction)) != 0)
        return QStringLiteral("This direction will automatically have its points flipped.");
    return {};
}

std::vector<SpriteFrame> SelectedFramePoints(int32_t index, int32_t pose, const FrameRun& run) {
    const std::vector<SpriteFrame>& frames = BodyDirection(index, pose, run).Frames;
    std::vector<SpriteFrame> selected;
    for (int32_t f = run.First; f <= run.Last; ++f) selected.push_back(EntryOrDefault(frames, f));
    return selected;
}

// Entry k goes to frame First + k: for a run of 3 to 5, frames[0] lands in stored[3]. Frames
// beyond either list are skipped, and the stored list does not grow. Mirrored directions do not
// follow until FinishPointsEdit.
void UpdatePoints(int32_t index, int32_t pose, const FrameRun& run, const std::vector<SpriteFrame>& frames) {
    std::vector<SpriteFrame>& stored = BodyDirection(index, pose, run).Frames;
    for (int32_t f = run.First; f <= run.Last; ++f)
        if (size_t(f) < stored.size() && size_t(f - run.First) < frames.size())
            stored[size_t(f)] = frames[size_t(f - run.First)];
}

void FinishPointsEdit(int32_t index) { MirrorSpriteDirections(PartBody, index); }

Bitmap PointsComposite(int32_t index, int32_t pose, int32_t layer, const FrameRun& run) {
    const SpritePose& body = SpritePoseOf(SpriteRecord(PartBody, index), pose);
    if (!HasDirection(run.Direction)) return {};
    const int32_t width = run.Count() * body.FrameWidth, height = body.FrameHeight;
    Bitmap composite = NewBitmap(width, height, 24, ColorKey);
    for (const int32_t category : {PartBody, PartArms}) {
        Bitmap piece = PointsLayerOf(category, index, pose, layer, run);
        if (!piece) continue;
        // FreeImage_Composite wants a 24-bit background of exactly the foreground's size, and the
        // arms can have another frame size than the body.
        if (piece.Width() != width || piece.Height() != height) piece = SetBitmapCanvas(piece.get(), width, height);
        Bitmap blended(FreeImage_Composite(piece.get(), FALSE, nullptr, composite.get()));
        if (blended) composite = std::move(blended);
    }
    return composite;
}

GraphicLogisticsRequest BeginPointsEdit(int32_t index, int32_t pose, int32_t layer, const FrameRun& run) {
    SpriteSet& set = SpriteRecord(PartBody, index);
    const SpritePose& body = SpritePoseOf(set, pose);
    const int32_t w = body.FrameWidth, h = body.FrameHeight;
    const Bitmap composite = PointsComposite(index, pose, layer, run);
    // Without a selected direction this call fails before a global is written, so the null
    // composite of that case is not cut.
    LogisticsFrames = SelectedFramePoints(index, pose, run);
    LogisticsFramePictures.clear();
    // Picture k belongs to LogisticsFrames[k]. The request counts from 0, so a run of 3 to 5 gives
    // three pictures and LastFrame 2.
    for (int32_t k = 0; k < run.Count(); ++k)
        LogisticsFramePictures.emplace_back(FreeImage_Copy(composite.get(), k * w, 0, (k + 1) * w, h));
    LogisticsShape = set.Collision;
    LogisticsExtensionGraphic = set.Extension;
    GraphicLogisticsRequest request;
    request.FrameWidth = request.ReferenceWidth = w;
    request.FrameHeight = request.ReferenceHeight = h;
    // With 64 by 64 cells the origin is (32, 32) for a body with option bit 4 and (32, 48) for one
    // without.
    request.OriginX = w / 2;
    // A standing body's origin is 16 units above its frame's bottom, where its actor stands.
    request.OriginY = (set.Options & 4) != 0 ? h / 2 : h - 16;
    request.LastFrame = run.Count() - 1;
    request.ShowRotate = false;
    request.ShowPoints = true;
    return request;
}

// The points are not stored here: UpdatePoints must have put them into the record first, because
// the mirroring at the end works from the record.
void ApplyPointsEdit(int32_t index) {
    SpriteSet& set = SpriteRecord(PartBody, index);
    set.Collision = LogisticsShape;
    set.Extension = LogisticsExtensionGraphic;
    FinishPointsEdit(index);
}

}  // namespace tk
