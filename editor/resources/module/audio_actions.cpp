#include "editor/resources/module/audio_actions.h"

#include "engine/session/audio_backend.h"

namespace tk {

std::unique_ptr<audio::Decoder> OpenAudioBytes(const Bytes& bytes, bool mono, int frequency) {
    if (bytes.empty()) return nullptr;
    const auto shared = std::make_shared<const Bytes>(bytes);
    // FFmpeg reads modules too: the tracker decoder keeps them, as the
    // stream loader would not take them.
    if (auto music = audio::OpenTrackerDecoder(shared, mono, frequency)) return music;
    if (auto stream = audio::OpenMediaDecoder(shared, mono)) return stream;
    return audio::OpenMidiDecoder(shared, mono, frequency, SoundFontFile.toStdString());
}

}  // namespace tk
