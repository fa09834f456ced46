#pragma once

// Sound files built in the tests from their documented layouts: PCM WAV,
// a four-channel ProTracker module and a standard MIDI file. Also helpers to
// render a loopback device and measure what it gave.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tk::testing {

using SoundBytes = std::vector<uint8_t>;

inline void PutLe(SoundBytes& b, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutBe(SoundBytes& b, uint32_t v, int width) {
    for (int i = width - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutText(SoundBytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }

// A 16-bit PCM WAV file of interleaved samples.
inline SoundBytes Wav(const std::vector<int16_t>& samples, int channels, int frequency) {
    SoundBytes b;
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    PutText(b, "RIFF");
    PutLe(b, 36 + dataSize, 4);
    PutText(b, "WAVEfmt ");
    PutLe(b, 16, 4);
    PutLe(b, 1, 2);  // PCM
    PutLe(b, uint32_t(channels), 2);
    PutLe(b, uint32_t(frequency), 4);
    PutLe(b, uint32_t(frequency * channels * 2), 4);
    PutLe(b, uint32_t(channels * 2), 2);
    PutLe(b, 16, 2);
    PutText(b, "data");
    PutLe(b, dataSize, 4);
    for (int16_t s : samples) PutLe(b, uint16_t(s), 2);
    return b;
}

// Interleaved sine frames; amplitudes per channel (0 silent), 0 to 1.
inline std::vector<int16_t> Sine(int frames, int frequency, double hz, const std::vector<double>& amplitudes) {
    std::vector<int16_t> out;
    out.reserve(size_t(frames) * amplitudes.size());
    for (int i = 0; i < frames; ++i) {
        const double v = std::sin(2.0 * M_PI * hz * i / frequency);
        for (double a : amplitudes) out.push_back(int16_t(std::lround(v * a * 32767.0)));
    }
    return out;
}

inline SoundBytes SineWav(int frames, int frequency, const std::vector<double>& amplitudes, double hz = 440.0) {
    return Wav(Sine(frames, frequency, hz, amplitudes), int(amplitudes.size()), frequency);
}

// A four-channel ProTracker module ("M.K."): one looping square-wave sample,
// one pattern whose first row plays it and whose fourth row breaks to the
// start, so the song is four rows long (0.48 s at speed 6 and 125 BPM). Another
// tempo is set on the first row of the second channel.
inline SoundBytes TrackerModule(int bpm = 125) {
    SoundBytes b;
    std::string title = "tk test";
    title.resize(20, '\0');
    PutText(b, title);
    for (int i = 0; i < 31; ++i) {
        std::string name = i == 0 ? "square" : "";
        name.resize(22, '\0');
        PutText(b, name);
        PutBe(b, i == 0 ? 16 : 0, 2);  // length in words
        b.push_back(0);                 // finetune
        b.push_back(i == 0 ? 64 : 0);   // volume
        PutBe(b, 0, 2);                 // repeat start
        PutBe(b, i == 0 ? 16 : 1, 2);   // repeat length
    }
    b.push_back(1);    // song length
    b.push_back(127);  // restart
    for (int i = 0; i < 128; ++i) b.push_back(0);
    PutText(b, "M.K.");
    for (int row = 0; row < 64; ++row) {
        for (int channel = 0; channel < 4; ++channel) {
            if (row == 0 && channel == 0) {
                // Sample 1, period 428 (C-2), no effect.
                b.insert(b.end(), {0x01, 0xAC, 0x10, 0x00});
            } else if (row == 0 && channel == 1 && bpm != 125) {
                b.insert(b.end(), {0x00, 0x00, 0x0F, uint8_t(bpm)});
            } else if (row == 3 && channel == 0) {
                b.insert(b.end(), {0x00, 0x00, 0x0D, 0x00});  // pattern break
            } else {
                b.insert(b.end(), {0, 0, 0, 0});
            }
        }
    }
    for (int i = 0; i < 32; ++i) b.push_back(i < 16 ? 0x40 : 0xC0);
    return b;
}

// A format-0 standard MIDI file at 96 ticks per quarter note and the default
// 120 BPM: a piano middle C held for half a second, then the end of track.
inline SoundBytes MidiFile() {
    const SoundBytes track = {0x00, 0xC0, 0x00,        // program 0
                              0x00, 0x90, 0x3C, 0x64,  // note on
                              0x60, 0x80, 0x3C, 0x40,  // 96 ticks later, note off
                              0x00, 0xFF, 0x2F, 0x00};
    SoundBytes b;
    PutText(b, "MThd");
    PutBe(b, 6, 4);
    PutBe(b, 0, 2);
    PutBe(b, 1, 2);
    PutBe(b, 96, 2);
    PutText(b, "MTrk");
    PutBe(b, uint32_t(track.size()), 4);
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

// Root mean square of one channel of interleaved stereo floats, over frames
// [first, first + count).
inline double Rms(const std::vector<float>& stereo, int channel, size_t first, size_t count) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = first; i < first + count && 2 * i + 1 < stereo.size(); ++i, ++n) {
        const double v = stereo[2 * i + size_t(channel)];
        sum += v * v;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

inline double Rms(const std::vector<float>& stereo) {
    const size_t frames = stereo.size() / 2;
    return std::sqrt((std::pow(Rms(stereo, 0, 0, frames), 2) + std::pow(Rms(stereo, 1, 0, frames), 2)) / 2);
}

}  // namespace tk::testing
