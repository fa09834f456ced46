#pragma once

// The speech voice of the run: the installed voices, the choice of voice,
// rate and volume, and speaking. It speaks through the audio device open
// when it is created.

#include <QString>

#include <cstdint>

namespace tk {

// The user's settings.
extern bool SpeechEnabled;
extern int32_t VoiceIndex;
extern int32_t VoiceRate;    // -10 to 10
extern int32_t VoiceVolume;  // 0 to 100

// Flags of Speak.
inline constexpr int32_t SpeakAndWait = 2;  // cut off what is spoken, speak and wait
inline constexpr int32_t SpeakAtOnce = 3;   // cut off what is spoken, speak without waiting

// 0, or the number of the error met creating the voice (no speech engine).
int32_t CreateSpeechVoice();
bool SpeechVoiceExists();
void ReleaseSpeech();
// The number of installed voices (0 while there is no voice).
int32_t ListVoices();
// A voice's description, as the voice dialog lists it; empty outside the list.
QString VoiceDescription(int32_t index);
void SelectVoice(int32_t index);
void SetSpeechRate(int32_t rate);
void SetSpeechVolume(int32_t volume);
// Speaks through the voice (the editor is silent); an empty text silences it.
void Speak(const QString& text, int32_t flags);

}  // namespace tk
