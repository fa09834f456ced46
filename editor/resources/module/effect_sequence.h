#pragma once

// The effect panel's rules without widgets: the layers as they stand at one
// key frame of an effect's sequence (each property taken from the last key
// frame at or before it that sets it, or interpolated towards the next one
// that does), the number of graphics and of key frames, the effect menu's
// edits of a layer, the views' cameras and the thumbnails' animation.

#include "engine/model/resource_records.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

inline constexpr int32_t MaxEffectGraphics = 99;
inline constexpr int32_t MaxEffectKeyFrames = 9999;

// One layer as it stands at the shown key frame, and the key frames its
// position, colour, scale and rotation were last taken from.
struct EffectDisplayEntry {
    EffectKey Key;
    std::array<int32_t, 4> SourceFrames{-1, -1, -1, -1};

    bool operator==(const EffectDisplayEntry&) const = default;
};

// Every layer keyed at or before the frame, in the order the layers first
// appear, each property at its state at the frame.
std::vector<EffectDisplayEntry> BuildDisplayList(const Effect& effect, int32_t frame);

// The largest layer id of the key frames; -1 with none.
int32_t HighestLayerId(const Effect& effect);

// The graphics become upper + 1 (at least one, at most MaxEffectGraphics):
// new ones copies of fresh; layers of a removed graphic show graphic 0.
// False when the number did not change.
bool SetEffectGraphicCount(Effect& effect, int32_t upper, const EffectFrame& fresh);
// The key frames become upper + 1, kept ones unchanged and new ones empty;
// upper -1 (or below) erases the sequence.
void SetEffectKeyFrameCount(Effect& effect, int32_t upper);

// The entry of the layer in key frame k; -1 when it has none or k is no
// key frame.
int32_t FindLayerKey(const Effect& effect, int32_t k, int32_t layer);

// The effect menu on the layer shown as `shown` at key frame k. Each
// answers whether the effect changed.
// Colour: keys the colour at k (a copy of the shown layer keying nothing
// else when k has no entry for it).
bool SetLayerColor(Effect& effect, int32_t k, const EffectKey& shown, int32_t color);
// Resets one property (EffectKeyPosition ...) of the layer's entry at k:
// the value to its rest state and, after key frame 0, the key bit cleared;
// an entry left keying nothing is removed. Nothing without an entry.
bool ResetLayerProperty(Effect& effect, int32_t k, int32_t layer, int32_t property);
// Removes the layer's first entry from every key frame and from the list.
bool DeleteLayer(Effect& effect, std::vector<EffectDisplayEntry>& list, int32_t layer);

// The camera of a view tab (1 standard 45 degrees, 2 front, 3 top,
// 4 perspective), moved by the pan.
struct EffectCamera {
    std::array<float, 3> Eye{}, Target{}, Up{};
    bool Perspective = false;
    // The orthographic projection's size.
    float Width = 256, Height = 256;
};
EffectCamera EffectCameraOf(int32_t tab, int32_t panX, int32_t panY);

// The sequence slider: its maximum and whether it can be moved.
struct SequenceSliderRange {
    int32_t Maximum = 1;
    bool Enabled = false;
};
SequenceSliderRange SliderRangeOf(const Effect& effect);

// A thumbnail's next animation frame.
int32_t NextThumbnailFrame(int32_t counter, int32_t frameCount);

// The cell of the graphic's sheet a thumbnail shows, and its size fitted
// into 48 x 48; nothing drawn for cells of a pixel or less.
inline constexpr int32_t ThumbnailSide = 48;
struct ThumbnailCell {
    bool Drawn = false;
    double SourceX = 0, SourceY = 0, SourceWidth = 0, SourceHeight = 0;
    int32_t Width = 0, Height = 0;
};
ThumbnailCell ThumbnailCellOf(int32_t pictureWidth, int32_t pictureHeight, int32_t columns, int32_t rows,
                              int32_t counter);

}  // namespace tk
