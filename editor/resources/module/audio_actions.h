#pragma once

// The audio half of the resource module: opening a sound's bytes for
// decoding, the file extension that fits them, and the actions of the
// resource pop-up on a sound's data and kind (replace or insert from a
// file, edit in an outside program, preview, export, cut, copy, paste and
// clear). The sound box passes 12 (the default action) when the left
// button is released over it and 11 (the pop-up) for any other.

#include "editor/resources/module/resource_action_windows.h"
#include "engine/base/types.h"
#include "platform/audio/decoder.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace tk {

// A decoder of the bytes, tried as tracker music, then a stream, then MIDI
// (with the run's sound font); null for empty bytes or when none accepts
// them. Mono down-mixes; frequency is what music and MIDI render at.
std::unique_ptr<audio::Decoder> OpenAudioBytes(const Bytes& bytes, bool mono, int frequency);

// The lower-case extension (no dot) of the file the bytes are, told by a
// decoder that accepts them and the file's own header; "dat" otherwise.
QString GetAudioExtension(const Bytes& bytes);

// Copy reports success (set by Cut).
inline constexpr int32_t AudioCopyForCut = 0x100;

// The editor's own audio clipboard: filled by Copy and Cut, kept until the
// editor ends. The desktop clipboard is not used for sounds.
extern Bytes AudioClipboard;
extern bool AudioClipboardFull;

struct AudioActionGlobals {
    static void Reset();
};

// Performs the action on the sound's data and kind; true when either changed.
bool DoAudioAction(ResourceActionWindows& windows, int32_t action, Bytes& data, uint8_t& kind, int32_t flags);

}  // namespace tk
