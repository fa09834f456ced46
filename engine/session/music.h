#pragma once

// The music list: the sounds playing as music (PlayingMusic), remembering
// and restoring it, and the end notice that scripts wait for.

#include "engine/model/game_state.h"
#include "platform/audio/audio.h"

#include <cstdint>
#include <vector>

namespace tk {

// The channel of a sound (its audio object's handle); 0 for an entry
// without one (-1, past the list, or not loaded).
audio::Handle ChannelOf(int32_t sound);

// Set by the end notice of the first music sound.
extern bool MusicEnded;

// Plays a list of sounds (indices into Sounds, -1 for none) as music. The
// list already playing, in the same order, changes nothing. With replace the
// music playing stops first; otherwise the list follows it. A sound of the
// sample kind fails the command (the sounds before it play).
void PlayMusic(const std::vector<int32_t>& sounds, int32_t fadeIn, float volume, float speed, bool replace, bool loop,
               bool restart);
// Stops the listed sounds (at once for a fade of 0 or less, else fading out)
// and removes them from PlayingMusic; the list may be PlayingMusic itself.
void StopMusic(std::vector<int32_t> sounds, int32_t fadeOut);
// Stops the music and plays the remembered channels again as they were.
void RestoreMusic(const std::vector<MusicMemoryEntry>& entries, int32_t fadeIn);
// The end-notice procedure.
void MusicEndSync(int32_t channel);
// What "Music.WaitPlay" asks of the back-end: a one-time end notice on the
// first music sound, and MusicEnded cleared.
void WaitForMusicEnd();
// A script waiting for the music resumes once this is true.
bool MusicWaitOver();

}  // namespace tk
