#pragma once

// OGG Vorbis, MP3, WMA, FLAC and WavPack files made in the test from PCM frames by the encoders
// of Debian's FFmpeg; absent when the encoder is not there.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk::testing {

// A container FFmpeg writes ("ogg", "flac", ...); encoders tried in order.
std::optional<std::vector<uint8_t>> EncodeMono(const std::string& container, const std::vector<std::string>& encoders,
                                               const std::vector<int16_t>& samples, int frequency);

inline std::optional<std::vector<uint8_t>> OggVorbis(const std::vector<int16_t>& samples, int frequency) {
    return EncodeMono("ogg", {"libvorbis", "vorbis"}, samples, frequency);
}
inline std::optional<std::vector<uint8_t>> Mp3(const std::vector<int16_t>& samples, int frequency) {
    return EncodeMono("mp3", {"libmp3lame"}, samples, frequency);
}
inline std::optional<std::vector<uint8_t>> Wma(const std::vector<int16_t>& samples, int frequency) {
    return EncodeMono("asf", {"wmav2"}, samples, frequency);
}
inline std::optional<std::vector<uint8_t>> WavPack(const std::vector<int16_t>& samples, int frequency) {
    return EncodeMono("wv", {"wavpack"}, samples, frequency);
}
inline std::optional<std::vector<uint8_t>> Flac(const std::vector<int16_t>& samples, int frequency) {
    return EncodeMono("flac", {"flac"}, samples, frequency);
}

}  // namespace tk::testing
