/*
 * Turns an effect's sparse keys into a dense table, indexed by sequence frame and then by layer
 * slot, and computes the box around its graphics. BuildEffectFrames groups the keys by layer,
 * fills every frame with copies of the layers' first keys, and then overwrites position, colour,
 * scale and rotation separately through InterpolateEffectProperty and HoldEffectProperty. It has
 * to run before ResetEffectPlayback, which sizes the playback list from the table's first frame
 * and changes nothing while the table is empty.
 */
#include "engine/formats/effect_timeline.h"

#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/quaternion.h"
#include "engine/base/random.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

namespace tk {

namespace {

// Halves to the even neighbour, as the stored positions are rounded. A box
// of huge scales is held at the Long's bounds: it is only drawn.
int32_t RoundHalfEven(double value) { return ClampedRoundedLong(value); }

const EffectFrame& GraphicOf(const Effect& effect, int32_t index) {
    if (index < 0 || size_t(index) >= effect.Graphics.size())
        Fail(QStringLiteral("Effect key graphic %1 is not one of the effect's %2 graphics.")
                 .arg(index)
                 .arg(effect.Graphics.size()));
    return effect.Graphics[size_t(index)];
}

// One key of a layer, in the order the sequence is walked.
struct LayerKey {
    int32_t frame;
    // Points into the effect's Sequence, which must not change while the timeline is built.
    const EffectKey* key;
};

}  // namespace

void InterpolateEffectProperty(EffectKey& state, int32_t property, const EffectKey& from, const EffectKey& to,
                               double t) {
    // t = 0 gives from and t = 1 gives to. Only the fields of the one property are written, as the
    // others may be running between different keys.
    const double u = 1.0 - t;
    switch (property) {
        case EffectKeyPosition:
            // From 10 to 20 at t = 0.25 is 0.75 * 10 + 0.25 * 20 = 12.5, which rounds to 12; 13.5
            // would round to 14.
            state.X = RoundHalfEven(u * from.X + t * to.X);
            state.Y = RoundHalfEven(u * from.Y + t * to.Y);
            state.Z = RoundHalfEven(u * from.Z + t * to.Z);
            break;
        case EffectKeyColor: state.Color = calvix::ColorLerp(from.Color, to.Color, float(t)); break;
        case EffectKeyScale: state.Scale = float(u * from.Scale + t * to.Scale); break;
        case EffectKeyRotation:
            state.Rotation =
                ToArray(QuaternionSlerp(ToQuaternion(from.Rotation), ToQuaternion(to.Rotation), float(t)));
            break;
    }
}

void HoldEffectProperty(EffectKey& state, int32_t property, const EffectKey& key) {
    switch (property) {
        case EffectKeyPosition:
            state.X = key.X;
            state.Y = key.Y;
            state.Z = key.Z;
            break;
        case EffectKeyColor: state.Color = key.Color; break;
        case EffectKeyScale: state.Scale = key.Scale; break;
        case EffectKeyRotation: state.Rotation = key.Rotation; break;
    }
}

int64_t EffectTimelineStates(const Effect& effect) {
    // Matches the single state that BuildEffectFrames makes when there is no sequence.
    if (effect.Sequence.empty()) return 1;
    std::unordered_map<int32_t, bool> layers;
    for (const std::vector<EffectKey>& frame : effect.Sequence)
        for (const EffectKey& key : frame) layers.emplace(key.Layer, true);
    // Multiplied in 64 bits so that the product cannot overflow before it is compared with the
    // limit. Layers 0 and 5 over 3 frames make 6 states; gaps in the layer numbers cost nothing.
    return int64_t(layers.size()) * int64_t(effect.Sequence.size());
}

void BuildEffectFrames(Effect& effect) {
    std::vector<std::vector<EffectKey>>& timeline = effect.Timeline;
    // Cleared first, so a build that fails leaves an empty timeline and not one from earlier keys.
    timeline.clear();
    const int32_t last = UpperBoundOf(effect.Sequence);
    if (last < 0) {
        if (effect.Graphics.empty()) Fail(QStringLiteral("Effect has neither graphics nor a sequence."));
        const EffectFrame& graphic = effect.Graphics[0];
        // The graphic is centred on the origin: 64 by 32 spans -32 to 32 and -16 to 16.
        effect.BoxLeft = float(-double(graphic.Width) / 2);
        effect.BoxTop = float(-double(graphic.Height) / 2);
        effect.BoxRight = float(double(graphic.Width) / 2);
        effect.BoxBottom = float(double(graphic.Height) / 2);
        timeline.assign(1, {EffectKey{}});
        timeline[0][0].Layer = 0;
        timeline[0][0].GraphicIndex = 0;
    } else {
        // Repeated here for effects that did not come through the reader, and done before the
        // table is allocated.
        if (EffectTimelineStates(effect) > MaxEffectTimelineStates)
            Fail(QStringLiteral("Effect timeline of %1 layer states is too large (at most %2).")
                     .arg(EffectTimelineStates(effect))
                     .arg(MaxEffectTimelineStates));
        // Starting at 0 keeps the origin inside the box, even when every key lies to one side of
        // it.
        float left = 0, top = 0, right = 0, bottom = 0;
        // Layers in the order they first appear, and every key of each.
        std::vector<int32_t> firstFrame;
        std::vector<std::vector<LayerKey>> keys;
        std::unordered_map<int32_t, size_t> slotOf;
        for (int32_t k = 0; k <= last; ++k) {
            for (const EffectKey& key : effect.Sequence[size_t(k)]) {
                const EffectFrame& graphic = GraphicOf(effect, key.GraphicIndex);
                const double s = key.Scale;
                const double halfWidth = double(graphic.Width) / 2;
                const double halfHeight = double(graphic.Height) / 2;
                // The scale applies to the position as well as the size. A graphic 40 wide at X =
                // 100 with scale 2 spans 2 * 80 = 160 to 2 * 120 = 240, so the box runs from 0 to
                // 240. Z and rotation play no part.
                left = std::min(left, float(s * (key.X - halfWidth)));
                top = std::min(top, float(s * (key.Y - halfHeight)));
                right = std::max(right, float(s * (halfWidth + key.X)));
                bottom = std::max(bottom, float(s * (halfHeight + key.Y)));
                // A new layer gets the next free slot and a known one keeps its own: layer 7 seen
                // before layer 2 takes slot 0. The slot is the layer's index in every timeline
                // frame.
                const auto [at, added] = slotOf.emplace(key.Layer, keys.size());
                if (added) {
                    keys.emplace_back();
                    firstFrame.push_back(k);
                }
                // Frames are walked in ascending order, so each layer's keys end up sorted by
                // frame, which the search below relies on.
                keys[at->second].push_back({k, &key});
            }
        }
        effect.BoxLeft = left;
        effect.BoxTop = top;
        effect.BoxRight = right;
        effect.BoxBottom = bottom;

        // Every frame holds a copy of each layer's first key, transparent
        // before the frame of that key.
        timeline.assign(size_t(last) + 1, {});
        for (int32_t l = 0; l <= last; ++l) {
            std::vector<EffectKey>& states = timeline[size_t(l)];
            states.reserve(keys.size());
            for (size_t slot = 0; slot < keys.size(); ++slot) {
                // The passes below do not touch GraphicIndex, so a layer holds its first key's
                // graphic in all frames; the graphics of later keys count only towards the box.
                states.push_back(*keys[slot].front().key);
                if (l < firstFrame[slot]) states.back().Color = 0;
            }
        }

        // Each property of a layer runs from one key that sets it to the
        // next key in a later frame that sets it, and is held after the last:
        // in frame l it follows the last such key in a frame before l.
        for (const int32_t property : {EffectKeyPosition, EffectKeyColor, EffectKeyScale, EffectKeyRotation}) {
            for (size_t slot = 0; slot < keys.size(); ++slot) {
                std::vector<LayerKey> setting;
                for (const LayerKey& key : keys[slot])
                    if ((key.key->KeyedProperties & property) != 0) setting.push_back(key);
                size_t next = 0;  // the first key in frame l or later
                for (int32_t l = 0; l <= last; ++l) {
                    while (next < setting.size() && setting[next].frame < l) ++next;
                    // No key before frame l sets the property, so the copy of the first key
                    // stands. This also preserves the colour 0 of frames before the layer appears.
                    if (next == 0) continue;
                    const LayerKey& from = setting[next - 1];
                    EffectKey& state = timeline[size_t(l)][slot];
                    if (next < setting.size()) {
                        const LayerKey& to = setting[next];
                        // Here from.frame < l <= to.frame, so the divisor is at least 1. Between
                        // keys in frames 2 and 6, frame 3 gets t = 0.25 and frame 6 gets t = 1. If
                        // a layer has two keys in one frame, the run towards it ends at the first
                        // and the next run starts from the second.
                        InterpolateEffectProperty(state, property, *from.key, *to.key,
                                    double(l - from.frame) / double(to.frame - from.frame));
                    } else {
                        HoldEffectProperty(state, property, *from.key);
                    }
                }
            }
        }
    }
    effect.Width = RoundHalfEven(effect.BoxRight - effect.BoxLeft);
    effect.Height = RoundHalfEven(effect.BoxBottom - effect.BoxTop);
}

void BuildEffectFrames(int32_t effectIndex) {
    if (effectIndex < 0 || size_t(effectIndex) >= Effects.size())
        Fail(QStringLiteral("Effect index %1 out of range.").arg(effectIndex));
    BuildEffectFrames(Effects[size_t(effectIndex)]);
}

void ResetEffectPlayback(std::vector<EffectLayerState>& list, int32_t effectIndex,
                         const std::function<double()>& random) {
    // An unknown index is passed over quietly here, whereas BuildEffectFrames fails on one.
    if (effectIndex < 0 || size_t(effectIndex) >= Effects.size()) return;
    const Effect& effect = Effects[size_t(effectIndex)];
    if (effect.Timeline.empty() || effect.Timeline[0].empty()) return;
    const std::vector<EffectKey>& layers = effect.Timeline[0];
    list.assign(layers.size(), EffectLayerState{});
    for (size_t i = 0; i < layers.size(); ++i) {
        const int32_t graphic = layers[i].GraphicIndex;
        if (graphic < 0 || size_t(graphic) >= effect.Graphics.size()) continue;
        const int32_t minimum = effect.Graphics[size_t(graphic)].ParticleLimitMin;
        const int32_t maximum = effect.Graphics[size_t(graphic)].ParticleLimitMax;
        if (minimum > 0 || maximum > 0) {
            // Computed in doubles, since the difference of two Longs may not fit a Long. The + 1
            // makes the maximum reachable: limits 3 and 5 give a span of 3, and a random 0.99
            // gives floor(5.97) = 5.
            const double span = double(maximum) - double(minimum) + 1;
            list[i].ParticleLimit = int32_t(std::floor(random() * span + double(minimum)));
        }
    }
}

void ResetEffectPlayback(std::vector<EffectLayerState>& list, int32_t effectIndex) {
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    // One number is drawn for each layer whose graphic has a limit above 0, so other layers do not
    // advance the shared generator.
    ResetEffectPlayback(list, effectIndex, [&] { return uniform(RandomGenerator()); });
}

}  // namespace tk
