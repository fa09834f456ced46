#pragma once

// The pictures and points of a pose as the sprite panel's frame sheet edits
// them: a direction's picture is a strip of frame-count cells of frame width
// by frame height, side by side. The cells under the pointer, a run of
// selected frames, replacing or clearing it from a picture (keeping the
// left/right mirror partners in step), fitting the strips to a new frame
// size, and the holding points handed to the points dialog. Records are
// SpriteSets(category)(index); a missing one raises the subscript error.

#include "editor/imaging/bitmap.h"
#include "editor/resources/module/graphic_logistics.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tk {

// Direction 8: no selection.
inline constexpr int32_t NoDirection = 8;

// The sheet's caption of a direction ("&Left:" ... "Down-Left:"); empty
// for any other number.
QString DirectionLabel(int32_t direction);

// A run of consecutive frames of one direction (NoDirection: none).
struct FrameRun {
    int32_t Direction = NoDirection;
    int32_t First = 0;
    int32_t Last = 0;

    int32_t Count() const { return Last - First + 1; }
};

// The frame under x on a strip of the width divided into frame-count equal
// cells; x is clamped to the strip.
int32_t FrameUnderPointer(double x, double stripWidth, int32_t frameCount);
// The run from the anchor to the hover frame, whichever comes first.
FrameRun NormalizeSelection(int32_t direction, int32_t anchor, int32_t hover);
// Where the selection rectangle stands on the strip: left and width.
struct CellSpan {
    double Left = 0;
    double Width = 0;
};
CellSpan SelectionSpan(const FrameRun& run, double stripWidth, int32_t frameCount);

// The selected frames cut out of the direction's picture of the layer;
// null without a selection or a picture.
Bitmap CutSelectedFrames(const SpritePose& pose, int32_t layer, const FrameRun& run);

// Puts the picture (Count() x frame width by frame height) over the run's
// cells of the direction's strip on the layer, creating the strip when
// there is none (transparent for a 32-bit picture, magenta otherwise). A
// null picture clears the cells; clearing every cell empties the strip.
// The direction and its mirror partner stop being mirrors; then an empty
// partner becomes the mirror of the patched direction, or the emptied
// direction the mirror of a partner with a picture (a body's mirrored
// points derived again). False, changing nothing, for a picture of another
// size or no selection.
bool ReplaceFrames(int32_t category, int32_t index, int32_t pose, int32_t layer, const FrameRun& run,
                   FIBITMAP* picture);

// The direction a freshly shown pose starts with: Right for a flat body
// shown on the bodies' tab, else the one direction with a picture, Down
// when none has one, NoDirection (all) when several have.
int32_t DefaultDirection(const SpriteSet& set, int32_t pose, int32_t layer, bool flatBodyTab);

// Whether a change of the frame size re-cuts pictures of the pose, and so
// needs the designer's confirmation first.
bool FrameSizeNeedsConfirmation(int32_t category, int32_t index, int32_t pose);
// The frame width and height clamped to 1 .. 2048 in this record's pose
// alone (a body's height is also its shape's top); each existing frame stays
// in its own cell, cropped or padded at its right and bottom. Declined (not
// confirmed while there are pictures) or unchanged: false, nothing changes.
bool SetFrameSize(int32_t category, int32_t index, int32_t pose, int32_t width, int32_t height, bool confirmed);
// Fits every picture of the pose, in the record and its sub-layer partner,
// to its frame count and size; oldFrameSize (width, height) is the cell
// size the record's pictures were drawn at, when it changed.
void ResizeFramePictures(int32_t category, int32_t index, int32_t pose,
                         std::optional<std::pair<int32_t, int32_t>> oldFrameSize);
// The strip re-cut from old cells to new ones, frame by frame: count cells
// of the new size, each holding its old frame from the top-left, grown
// transparent (32-bit) or magenta.
Bitmap RecutStrip(FIBITMAP* strip, int32_t oldWidth, int32_t oldHeight, int32_t width, int32_t height,
                  int32_t count);

// Why the body's points of the run cannot be edited, empty when they can:
// no selection, or a direction mirrored from its partner.
QString PointsEditRefusal(int32_t index, int32_t pose, const FrameRun& run);
// The holding and extension points of the run's frames of the body.
std::vector<SpriteFrame> SelectedFramePoints(int32_t index, int32_t pose, const FrameRun& run);
// The run's frames of the body take the edited points, in frame order.
void UpdatePoints(int32_t index, int32_t pose, const FrameRun& run, const std::vector<SpriteFrame>& frames);
// After the points dialog changed anything: mirrored directions follow.
void FinishPointsEdit(int32_t index);

// The run's frames as the points dialog shows them, the pose's frame width
// apart: the body's, then the arms' of the same index over them, on the
// layer. A category without pictures in the direction shows its mirror
// partner's frames, each flipped in its own cell. Empty pixels are magenta.
Bitmap PointsComposite(int32_t index, int32_t pose, int32_t layer, const FrameRun& run);
// Fills the Logistics globals with the run's frames of the body (pictures,
// points, shape, extension graphic) and answers the dialog's values.
GraphicLogisticsRequest BeginPointsEdit(int32_t index, int32_t pose, int32_t layer, const FrameRun& run);
// The dialog changed something: the body takes the shape and the extension
// graphic back and its mirrored directions follow the edited points.
void ApplyPointsEdit(int32_t index);

}  // namespace tk
