#pragma once

// Our speech layer: espeak-ng synthesises a text into one-channel frames,
// which play through the audio layer. Knows nothing of the engine.

#include "platform/audio/audio.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tk::speech {

// Flags of Speak, with the values the engine's callers pass.
enum SpeakFlag : uint32_t {
    // Return at once; without it Speak returns once the text has been heard.
    SpeakAsync = 0x1,
    // Cut off whatever is being spoken or waiting to be.
    SpeakPurge = 0x2,
};

struct VoiceInfo {
    // What a list of voices shows, such as "English (Great Britain)".
    std::string description;
    std::string identifier;
    std::string language;
};

class Voice {
public:
    // The number Create reports when no speech engine can be started.
    static constexpr int NoEngineError = 429;

    // A voice that speaks through output (nullptr: synthesised, never heard).
    // nullptr when the speech engine cannot be started; error then holds
    // NoEngineError. The output must outlive the voice.
    static std::unique_ptr<Voice> Create(audio::Device* output, int* error = nullptr);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // The installed voices; the synthesiser's default voice is first.
    const std::vector<VoiceInfo>& Voices() const;
    // False for an index outside the list (the voice stays).
    bool SelectVoice(size_t index);
    // -10 (slowest) to 10 (fastest), 0 the voice's normal pace.
    void SetRate(int rate);
    // 0 to 100.
    void SetVolume(int volume);

    // Frames per second of what the synthesiser makes.
    int SampleRate() const;
    // The text (UTF-8) spoken into frames, with the voice and rate in force;
    // nothing is heard.
    std::vector<int16_t> Synthesize(const std::string& text);

    // Speaks a text (UTF-8) with SpeakFlag flags. An empty text only purges
    // (when asked to).
    void Speak(const std::string& text, uint32_t flags);
    // Something is being synthesised, played or waits to be.
    bool IsSpeaking() const;

    struct State;

private:
    explicit Voice(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace tk::speech
