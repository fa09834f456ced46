#pragma once

// Which kind of sound an audio file makes, decided by the decoders of the
// audio layer in a fixed order: a decodable stream of at most ten seconds
// is a sample and a longer one a stream, then tracker music, then MIDI,
// then a WMA (ASF) file. The first that accepts the file gives the kind; a
// module or an ASF file is never taken for a plain stream.

#include "engine/base/types.h"

#include <QString>

#include <cstdint>

namespace tk {

// True and the SoundKind when a decoder accepts the bytes; false with the
// kind untouched otherwise.
bool ClassifyAudioBytes(const Bytes& bytes, uint8_t& kind);

// The same for the whole file at the path; false for a file that cannot be
// read.
bool ClassifyAudioFile(const QString& path, uint8_t& kind);

}  // namespace tk
