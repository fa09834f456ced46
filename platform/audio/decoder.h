#pragma once

// The decoders behind streams: each turns a file held in memory into 16-bit
// interleaved frames, one call at a time, on the device's thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tk::audio {

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual int Channels() const = 0;
    // The channels the file itself holds, before any down-mix.
    virtual int SourceChannels() const { return Channels(); }
    virtual int Frequency() const = 0;
    // Frames in the whole file; -1 when unknown.
    virtual int64_t LengthFrames() = 0;
    // Up to `frames` frames into out; 0 at the end.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    // The next Read starts at this frame. False when it cannot get there.
    virtual bool Seek(int64_t frame) = 0;
};

// The file's bytes, shared by a decoder and the reopenings it makes.
using FileBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Files FFmpeg reads (WAV, OGG, MP3, FLAC, WMA, WavPack, ...). Down-mixed to
// one channel when mono is set; more than two channels become two.
std::unique_ptr<Decoder> OpenMediaDecoder(FileBytes bytes, bool mono);
// Tracker modules (MOD, XM, S3M, IT, ...).
std::unique_ptr<Decoder> OpenTrackerDecoder(FileBytes bytes, bool mono, int frequency);
// Standard MIDI files, played with a sound font (empty: silent).
std::unique_ptr<Decoder> OpenMidiDecoder(FileBytes bytes, bool mono, int frequency, const std::string& soundFont);
// Whether a file is a sound font FluidSynth can load.
bool IsSoundFont(const std::string& path);

}  // namespace tk::audio
