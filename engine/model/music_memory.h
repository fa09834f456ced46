#pragma once

// Remembering the music that plays, for saved games and "Music.Memorize":
// what the game state needs of the audio back-end, behind one small
// interface that the back-end implements.

#include "engine/model/game_state.h"

#include <cstdint>
#include <vector>

namespace tk {

// The state of the channel that plays one music sound.
struct MusicChannelState {
    float Volume = 0.0f;
    float Frequency = 0.0f;
    int32_t Position = 0;  // bytes into the stream
    bool Loop = false;
};

class MusicChannels {
public:
    virtual ~MusicChannels() = default;
    // The channel of a sound listed in PlayingMusic.
    virtual MusicChannelState ChannelState(int32_t soundIndex) = 0;
};

// The null form: silent channels, all values 0.
class NullMusicChannels : public MusicChannels {
public:
    MusicChannelState ChannelState(int32_t) override { return {}; }
};

// The channels in force; never null (NullMusicChannels until StartEngine
// installs the audio back-end's).
MusicChannels& CurrentMusicChannels();

// Replaces the list with one entry per sound of PlayingMusic, in order:
// its index and its channel's volume, frequency, loop flag and position.
// No music playing leaves the list empty.
void MemorizeMusic(std::vector<MusicMemoryEntry>& destination);

}  // namespace tk
