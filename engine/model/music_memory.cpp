#include "engine/model/music_memory.h"

namespace tk {

namespace {

class SilentMusicChannels : public MusicChannels {
public:
    MusicChannelState ChannelState(int32_t) override { return {}; }
};

SilentMusicChannels silentChannels;
MusicChannels* currentChannels = &silentChannels;

}  // namespace

MusicChannels& CurrentMusicChannels() { return *currentChannels; }

void SetMusicChannels(MusicChannels* channels) { currentChannels = channels ? channels : &silentChannels; }

void MemorizeMusic(std::vector<MusicMemoryEntry>& destination) {
    destination.clear();
    destination.reserve(PlayingMusic.size());
    for (int32_t soundIndex : PlayingMusic) {
        const MusicChannelState state = currentChannels->ChannelState(soundIndex);
        MusicMemoryEntry entry;
        entry.SoundIndex = soundIndex;
        entry.Volume = state.Volume;
        entry.Frequency = state.Frequency;
        entry.Position = state.Position;
        entry.Loop = state.Loop ? 1 : 0;
        destination.push_back(entry);
    }
}

}  // namespace tk
