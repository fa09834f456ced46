#pragma once

// Small audio files built byte by byte from their documented layouts: a
// PCM WAV of a given length, a four-channel tracker module and a MIDI file
// of one empty track.

#include "support/byte_builder.h"

#include "engine/base/types.h"

#include <cstdint>
#include <string>

namespace tk::testing {

// 16-bit mono PCM at the rate, frames frames of a quiet saw.
inline Bytes WavFile(int32_t frames, int32_t rate = 8000) {
    const int32_t dataBytes = frames * 2;
    ByteBuilder b;
    b.Raw({'R', 'I', 'F', 'F'}).Long(36 + dataBytes).Raw({'W', 'A', 'V', 'E'});
    b.Raw({'f', 'm', 't', ' '}).Long(16).Integer(1).Integer(1).Long(rate).Long(rate * 2).Integer(2).Integer(16);
    b.Raw({'d', 'a', 't', 'a'}).Long(dataBytes);
    for (int32_t i = 0; i < frames; ++i) b.Integer(int16_t((i % 64) * 16 - 512));
    return b.bytes();
}

// A ProTracker module ("M.K."): 31 empty samples, one order, one pattern of
// 64 empty rows of four channels.
inline Bytes TrackerModule() {
    ByteBuilder b;
    std::string title = "upgrade test";
    title.resize(20, '\0');
    b.Raw(Bytes(title.begin(), title.end()));
    for (int i = 0; i < 31; ++i) b.Fill(0, 22).Byte(0).Byte(0).Byte(0).Byte(64).Byte(0).Byte(0).Byte(0).Byte(1);
    b.Byte(1).Byte(127).Fill(0, 128).Raw({'M', '.', 'K', '.'}).Fill(0, 64 * 4 * 4);
    return b.bytes();
}

// A format-0 MIDI file whose one track holds only its end.
inline Bytes MidiFile() {
    ByteBuilder b;
    // Lengths and numbers in a MIDI file are big-endian.
    b.Raw({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
    b.Raw({'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00});
    return b.bytes();
}

}  // namespace tk::testing
