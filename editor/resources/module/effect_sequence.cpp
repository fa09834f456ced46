/*
 * Works out what an effect shows at a key frame and edits the keys behind it. A sequence is a list
 * of key frames, each holding sparse layer keys whose flags say which properties they set.
 * Building the display list walks the frames in order, holding values up to the wanted frame and
 * blending toward the next key after it. The editing functions find a layer's key by its id and
 * keep the sequence consistent when keys, graphics or frames go. The rest supplies cameras, slider
 * limits and thumbnail cells.
 */
#include "editor/resources/module/effect_sequence.h"

#include "engine/formats/effect_timeline.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/quaternion.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>

namespace tk {
namespace {

// The position in this array is also the index into an entry's SourceFrames, so both must keep the
// same order.
constexpr std::array<int32_t, 4> Properties{EffectKeyPosition, EffectKeyColor, EffectKeyScale, EffectKeyRotation};

// Takes one property flag at a time; whatever is not position, colour or scale is treated as
// rotation.
void Rest(EffectKey& key, int32_t property) {
    switch (property) {
        case EffectKeyPosition: key.X = key.Y = key.Z = 0; break;
        case EffectKeyColor: key.Color = -1; break;
        case EffectKeyScale: key.Scale = 1.0f; break;
        default: key.Rotation = ToArray(QuaternionIdentity); break;
    }
}

bool IsKeyFrame(const Effect& effect, int32_t k) { return k >= 0 && size_t(k) < effect.Sequence.size(); }

}  // namespace

// SourceFrames holds, for each property, the key frame its value last came from. Frames must be
// visited in ascending order, as both the holding and the blending rely on it.
std::vector<EffectDisplayEntry> BuildDisplayList(const Effect& effect, int32_t frame) {
    std::vector<EffectDisplayEntry> list;
    for (int32_t k = 0; k < int32_t(effect.Sequence.size()); ++k) {
        for (const EffectKey& key : effect.Sequence[size_t(k)]) {
            auto shown = std::find_if(list.begin(), list.end(),
                                      [&](const EffectDisplayEntry& entry) { return entry.Key.Layer == key.Layer; });
            if (shown == list.end()) {
                // A layer first keyed after the frame is not there yet.
                if (k <= frame) list.push_back({key, {k, k, k, k}});
                continue;
            }
            for (size_t p = 0; p < Properties.size(); ++p) {
                if ((key.KeyedProperties & Properties[p]) == 0) continue;
                int32_t& source = shown->SourceFrames[p];
                if (k <= frame) {
                    HoldEffectProperty(shown->Key, Properties[p], key);
                } else if (source <= frame) {
                    // Only the first key after the frame moves the property.
                    const float t = float(frame - source) / float(k - source);
                    // The start value is passed as a copy because the same key is being written.
                    InterpolateEffectProperty(shown->Key, Properties[p], EffectKey(shown->Key), key, t);
                } else {
                    continue;
                }
                // Once this passes the wanted frame, later keys of the property are ignored.
                source = k;
            }
        }
    }
    return list;
}

// Gives -1 when there are no keys, so one more than the answer is a fresh id, starting at 0.
int32_t HighestLayerId(const Effect& effect) {
    int32_t highest = -1;
    for (const std::vector<EffectKey>& frame : effect.Sequence)
        for (const EffectKey& key : frame) highest = std::max(highest, key.Layer);
    return highest;
}

// Takes the highest index, not the count, and keeps at least one graphic: -1 still leaves one. On
// shrinking, keys that pointed past the end fall back to graphic 0; with upper 2, index 3 becomes
// 0.
bool SetEffectGraphicCount(Effect& effect, int32_t upper, const EffectFrame& fresh) {
    const size_t count = size_t(std::clamp(upper, 0, MaxEffectGraphics - 1)) + 1;
    const size_t old = effect.Graphics.size();
    if (count == old) return false;
    effect.Graphics.resize(count, fresh);
    if (count < old)
        for (std::vector<EffectKey>& frame : effect.Sequence)
            for (EffectKey& key : frame)
                if (key.GraphicIndex >= int32_t(count)) key.GraphicIndex = 0;
    return true;
}

void SetEffectKeyFrameCount(Effect& effect, int32_t upper) {
    if (upper < 0) {
        effect.Sequence.clear();
        return;
    }
    // Added key frames are empty, so layers simply hold their earlier state through them.
    effect.Sequence.resize(size_t(std::min(upper, MaxEffectKeyFrames - 1)) + 1);
}

int32_t FindLayerKey(const Effect& effect, int32_t k, int32_t layer) {
    if (!IsKeyFrame(effect, k)) return -1;
    const std::vector<EffectKey>& keys = effect.Sequence[size_t(k)];
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].Layer == layer) return int32_t(i);
    return -1;
}

// When the layer has no key here, its shown state is stored with no flags and only the colour is
// then marked. The other properties so keep following their own keys.
bool SetLayerColor(Effect& effect, int32_t k, const EffectKey& shown, int32_t color) {
    if (!IsKeyFrame(effect, k)) return false;
    std::vector<EffectKey>& keys = effect.Sequence[size_t(k)];
    int32_t entry = FindLayerKey(effect, k, shown.Layer);
    if (entry < 0) {
        keys.push_back(shown);
        keys.back().KeyedProperties = 0;
        entry = int32_t(keys.size()) - 1;
    }
    EffectKey& key = keys[size_t(entry)];
    key.KeyedProperties |= EffectKeyColor;
    key.Color = color;
    return true;
}

// The value is put to rest even when its flag is cleared, because BuildDisplayList copies all
// values of a layer's first key. A key left with no flags is removed.
bool ResetLayerProperty(Effect& effect, int32_t k, int32_t layer, int32_t property) {
    const int32_t entry = FindLayerKey(effect, k, layer);
    if (entry < 0) return false;
    std::vector<EffectKey>& keys = effect.Sequence[size_t(k)];
    EffectKey& key = keys[size_t(entry)];
    // The first key frame holds every layer's starting state.
    if (k != 0) key.KeyedProperties &= ~property;
    Rest(key, property);
    if (key.KeyedProperties == 0) keys.erase(keys.begin() + entry);
    return true;
}

// Removes at most one key per key frame and also drops the layer from the display list. The result
// reports changes to the sequence only, not to the list.
bool DeleteLayer(Effect& effect, std::vector<EffectDisplayEntry>& list, int32_t layer) {
    bool changed = false;
    for (int32_t k = 0; k < int32_t(effect.Sequence.size()); ++k) {
        const int32_t entry = FindLayerKey(effect, k, layer);
        if (entry < 0) continue;
        std::vector<EffectKey>& keys = effect.Sequence[size_t(k)];
        keys.erase(keys.begin() + entry);
        changed = true;
    }
    const auto shown = std::find_if(list.begin(), list.end(),
                                    [&](const EffectDisplayEntry& entry) { return entry.Key.Layer == layer; });
    if (shown != list.end()) list.erase(shown);
    return changed;
}

EffectCamera EffectCameraOf(int32_t tab, int32_t panX, int32_t panY) {
    const float x = float(panX), y = float(panY);
    EffectCamera camera;
    switch (tab) {
        case 2:
            // The pan's vertical part moves the view along Z here, negated because panning down
            // the screen lowers Z.
            camera.Eye = {x, 256, -y};
            camera.Target = {x, 0, -y};
            camera.Up = {0, -1, 1};
            break;
        case 3:
            camera.Eye = {x, y, 256};
            camera.Target = {x, y, 0};
            camera.Up = {0, -1, 0};
            break;
        default:
            camera.Eye = {x, y + 182, 182};
            camera.Target = {x, y, 0};
            camera.Up = {0, -0.5f, 0.5f};
            camera.Perspective = tab == 4;
            // Seen from 45 degrees, 256 units along the ground's y look 256 / sqrt(2), about 181,
            // units tall.
            if (!camera.Perspective) camera.Height = float(256.0 / std::sqrt(2.0));
            break;
    }
    return camera;
}

// With fewer than two key frames there is nothing to slide over, yet the upper limit stays 1. Five
// key frames give {4, true}.
SequenceSliderRange SliderRangeOf(const Effect& effect) {
    const int32_t upper = int32_t(effect.Sequence.size()) - 1;
    if (upper < 1) return {1, false};
    return {upper, true};
}

int32_t NextThumbnailFrame(int32_t counter, int32_t frameCount) {
    if (frameCount <= 0) return 0;
    // Widened first, so the largest counter does not overflow when 1 is added; with 4 frames, 3
    // wraps to 0.
    return int32_t((int64_t(counter) + 1) % frameCount);
}

// A 256 x 128 picture of 4 columns and 4 rows has cells of 64 x 32; counter 5 reads from (64, 32).
// The longer side fills ThumbnailSide and the other shrinks in proportion, here to half. The row
// is not wrapped, so the counter must stay below columns * rows.
ThumbnailCell ThumbnailCellOf(int32_t pictureWidth, int32_t pictureHeight, int32_t columns, int32_t rows,
                              int32_t counter) {
    ThumbnailCell cell;
    if (columns <= 0 || rows <= 0) return cell;
    const double width = double(pictureWidth) / columns;
    const double height = double(pictureHeight) / rows;
    // An empty picture also ends here, leaving the cell as it was constructed.
    if (width <= 1 || height <= 1) return cell;
    cell.Drawn = true;
    cell.SourceWidth = width;
    cell.SourceHeight = height;
    cell.SourceX = double(counter % columns) * width;
    cell.SourceY = double(counter / columns) * height;
    cell.Width = ThumbnailSide;
    cell.Height = ThumbnailSide;
    if (width > height) cell.Height = int32_t(ThumbnailSide * height / width);
    if (height > width) cell.Width = int32_t(ThumbnailSide * width / height);
    return cell;
}

}  // namespace tk
