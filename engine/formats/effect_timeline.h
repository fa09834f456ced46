#pragma once

// The timeline of an effect: its sparse sequence of keys made dense, one
// state per layer in every sequence frame, with the effect's bounding box
// and size; and the per-layer playback state of anything that plays one.

#include "engine/model/resources.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

// The most layer states a timeline may hold (layers x sequence frames).
inline constexpr int64_t MaxEffectTimelineStates = int64_t(1) << 20;

// The number of states the timeline of the effect will hold: its distinct
// layers times its sequence frames (1 without a sequence).
int64_t EffectTimelineStates(const Effect& effect);

// A property of a layer's state (EffectKeyPosition ...) taken from a key,
// or a fraction t of the way from one key to the next: positions rounded
// halves to even, colours blended, rotations turned along the sphere.
void HoldEffectProperty(EffectKey& state, int32_t property, const EffectKey& key);
void InterpolateEffectProperty(EffectKey& state, int32_t property, const EffectKey& from, const EffectKey& to,
                               double t);

// Builds Timeline, the box and Width and Height from the graphics and the
// sequence. Every key must name one of the graphics and an effect without
// a sequence needs graphic 0; a timeline over MaxEffectTimelineStates
// fails (the reader refuses such files before it gets here).
void BuildEffectFrames(Effect& effect);
void BuildEffectFrames(int32_t effectIndex);

// Makes the list anew with one state per layer of the effect's first
// timeline frame: no particles, nothing emitted, and a particle limit drawn
// between the layer graphic's limits (-1 when neither is above 0). Leaves
// the list as it was for an effect index outside Effects or an effect whose
// first timeline frame holds no state. random gives numbers in [0, 1).
void ResetEffectPlayback(std::vector<EffectLayerState>& list, int32_t effectIndex);
void ResetEffectPlayback(std::vector<EffectLayerState>& list, int32_t effectIndex,
                         const std::function<double()>& random);

}  // namespace tk
