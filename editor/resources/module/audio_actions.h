#pragma once

// The audio half of the resource module: opening a sound's bytes for
// decoding with the loaders in their fixed order.

#include "engine/base/types.h"
#include "platform/audio/decoder.h"

#include <memory>

namespace tk {

// A decoder of the bytes, tried as a stream, then tracker music, then MIDI
// (with the run's sound font); null for empty bytes or when none accepts
// them. Mono down-mixes; frequency is what music and MIDI render at.
std::unique_ptr<audio::Decoder> OpenAudioBytes(const Bytes& bytes, bool mono, int frequency);

}  // namespace tk
