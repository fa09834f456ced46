/*
 * Keeps the program's single speech voice and passes speech calls on to it. CreateSpeechVoice
 * comes first; until then, and after ReleaseSpeech, the other calls do nothing or answer empty.
 */
#include "engine/session/speech.h"

#include "engine/base/settings.h"
#include "engine/session/audio_backend.h"

#include "platform/speech/speech.h"

#include <memory>

namespace tk {

namespace {

std::unique_ptr<speech::Voice> voice;
// The voices as listed, held until the voice is released.
int32_t listedVoices = 0;

}  // namespace

int32_t CreateSpeechVoice() {
    if (voice) return 0;
    int error = 0;
    voice = speech::Voice::Create(AudioDevice(), &error);
    // A failure that left no error number becomes NoEngineError, so that 0 is returned only when a
    // voice exists.
    return voice ? 0 : int32_t(error ? error : speech::Voice::NoEngineError);
}

bool SpeechVoiceExists() { return voice != nullptr; }

void ReleaseSpeech() {
    listedVoices = 0;
    voice.reset();
}

int32_t ListVoices() {
    listedVoices = voice ? int32_t(voice->Voices().size()) : 0;
    return listedVoices;
}

QString VoiceDescription(int32_t index) {
    // The bound is the count from the last ListVoices, so before a listing every index gives an
    // empty text.
    if (!voice || index < 0 || index >= listedVoices) return {};
    return QString::fromStdString(voice->Voices()[size_t(index)].description);
}

void SelectVoice(int32_t index) {
    if (voice && index >= 0) voice->SelectVoice(size_t(index));
}

void SetSpeechRate(int32_t rate) {
    if (voice) voice->SetRate(rate);
}

void SetSpeechVolume(int32_t volume) {
    if (voice) voice->SetVolume(volume);
}

void Speak(const QString& text, int32_t flags) {
    if (!voice || CurrentHost == HostProgram::Editor) return;
    // Flags other than these two are masked off before they reach the voice.
    voice->Speak(text.toStdString(), uint32_t(flags) & (speech::SpeakAsync | speech::SpeakPurge));
}

}  // namespace tk
