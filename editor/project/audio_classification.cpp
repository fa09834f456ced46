#include "editor/project/audio_classification.h"

#include "engine/model/resource_records.h"
#include "platform/audio/decoder.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace tk {

namespace {

constexpr int MusicFrequency = 44100;
constexpr float LongestSampleSeconds = 10.0f;

// The header object of an ASF file (WMA), which the stream step leaves to
// the WMA step.
constexpr std::array<uint8_t, 16> AsfHeader{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

bool IsAsf(const Bytes& bytes) {
    return bytes.size() >= AsfHeader.size() && std::memcmp(bytes.data(), AsfHeader.data(), AsfHeader.size()) == 0;
}

// The stream's length in seconds, counted by decoding when the file does
// not tell it; counting stops once it is past a sample's longest.
float StreamSeconds(audio::Decoder& decoder) {
    const int frequency = decoder.Frequency();
    if (frequency <= 0) return 0.0f;
    int64_t frames = decoder.LengthFrames();
    if (frames < 0) {
        const int64_t limit = int64_t(LongestSampleSeconds) * frequency + 1;
        std::vector<int16_t> buffer(size_t(4096) * size_t(std::max(1, decoder.Channels())));
        frames = 0;
        while (frames <= limit) {
            const size_t read = decoder.Read(buffer.data(), 4096);
            if (read == 0) break;
            frames += int64_t(read);
        }
    }
    return float(double(frames) / double(frequency));
}

}  // namespace

bool ClassifyAudioBytes(const Bytes& bytes, uint8_t& kind) {
    if (bytes.empty()) return false;
    const auto shared = std::make_shared<const Bytes>(bytes);
    // FFmpeg reads modules too (through libopenmpt) and WMA: those are left
    // to their own steps, as a stream of its own would not take them.
    const bool module = audio::OpenTrackerDecoder(shared, false, MusicFrequency) != nullptr;
    const bool asf = IsAsf(bytes);
    if (!module && !asf) {
        if (const auto stream = audio::OpenMediaDecoder(shared, false)) {
            kind = StreamSeconds(*stream) <= LongestSampleSeconds ? SoundSample : SoundStream;
            return true;
        }
    }
    if (module) {
        kind = SoundTracker;
        return true;
    }
    if (audio::OpenMidiDecoder(shared, false, MusicFrequency, {})) {
        kind = SoundMidi;
        return true;
    }
    if (asf && audio::OpenMediaDecoder(shared, false)) {
        kind = SoundWma;
        return true;
    }
    return false;
}

bool ClassifyAudioFile(const QString& path, uint8_t& kind) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    const Bytes bytes(data.begin(), data.end());
    return ClassifyAudioBytes(bytes, kind);
}

}  // namespace tk
