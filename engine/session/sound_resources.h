#pragma once

// Sounds of the game as objects of the audio layer.

#include <cstdint>

namespace tk {

// Creates the audio object of Sounds[soundIndex] from its bytes, by its kind;
// plain (the editor's previews) makes a plain two-dimensional sample. A sound
// already created, empty or refused by the audio layer is left as it is.
void LoadSoundResource(int32_t soundIndex, bool plain);
// Frees the audio objects of every sound.
void ReleaseSoundResources();

}  // namespace tk
