/*
 * Snapshots the channel state of the playing music into a caller's list, reading the installed
 * audio back-end or, without one, a silent fallback.
 */
#include "engine/model/music_memory.h"
#include "engine/hooks/ports.h"

namespace tk {

namespace {

NullMusicChannels silentChannels;

}  // namespace

MusicChannels& CurrentMusicChannels() {
    MusicChannels* installed = InstalledPorts().musicChannels;
    // Looked up anew on each call, so channels installed later take effect at once.
    return installed != nullptr ? *installed : silentChannels;
}

void MemorizeMusic(std::vector<MusicMemoryEntry>& destination) {
    destination.clear();
    destination.reserve(PlayingMusic.size());
    for (int32_t soundIndex : PlayingMusic) {
        // Without a back-end the sound still gets its entry, with volume, frequency, position and
        // loop all 0.
        const MusicChannelState state = CurrentMusicChannels().ChannelState(soundIndex);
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
