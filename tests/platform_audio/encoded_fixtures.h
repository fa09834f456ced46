#pragma once

// OGG Vorbis and FLAC files made in the test from PCM frames by the encoders
// of Debian's FFmpeg; absent when the encoder is not there.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk::testing {

// container "ogg" or "flac"; encoders tried in order.
std::optional<std::vector<uint8_t>> EncodeMono(const std::string& container, const std::vector<std::string>& encoders,
                                               const std::vector<int16_t>& samples, int frequency);

inline std::optional<std::vector<uint8_t>> OggVorbis(const std::vector<int16_t>& samples, int frequency) {
    return EncodeMono("ogg", {"libvorbis", "vorbis"}, samples, frequency);
}
inline std::optional<std::vector<uint8_t>> Flac(const std::vector<int16_t>& samples, int frequency) {
    return EncodeMono("flac", {"flac"}, samples, frequency);
}

}  // namespace tk::testing
