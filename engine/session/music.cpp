#include "engine/session/music.h"

#include "engine/base/error.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"
#include "engine/session/loading_progress.h"
#include "engine/session/sound_resources.h"

#include <algorithm>

namespace tk {

namespace {

bool IsSound(int32_t index) { return index >= 0 && size_t(index) < Sounds.size(); }

// Sets a channel's volume, at once or rising from 0 over the fade.
void StartVolume(audio::Device& device, audio::Handle channel, float volume, int32_t fade, bool fading) {
    if (!fading) {
        device.SetAttribute(channel, audio::Attribute::Volume, volume);
        return;
    }
    device.SetAttribute(channel, audio::Attribute::Volume, 0.0f);
    device.SlideAttribute(channel, audio::Attribute::Volume, volume, fade);
}

}  // namespace

audio::Handle ChannelOf(int32_t sound) {
    if (!IsSound(sound) || Sounds[size_t(sound)].Handle <= 0) return 0;
    return audio::Handle(Sounds[size_t(sound)].Handle);
}

void PlayMusic(const std::vector<int32_t>& sounds, int32_t fadeIn, float volume, float speed, bool replace, bool loop,
               bool restart) {
    // The same music keeps playing (also: nothing asked while nothing plays).
    if (sounds == PlayingMusic) return;
    if (replace && !PlayingMusic.empty()) StopMusic(PlayingMusic, 0);
    const size_t first = PlayingMusic.size();
    // Entries are -1 until their sound starts, so a failure part-way leaves
    // no entry that names a sound not playing.
    PlayingMusic.resize(first + sounds.size(), -1);
    for (size_t i = 0; i < sounds.size(); ++i) {
        const int32_t index = sounds[i];
        if (index < 0) continue;
        if (!IsSound(index)) throw Error(9, QStringLiteral("Subscript out of range"));
        const Sound& sound = Sounds[size_t(index)];
        if (sound.Kind == SoundSample)
            Fail(QStringLiteral("Cannot play \"%1\" as it is set to be played as a sound and not music.")
                     .arg(sound.Name));
        // The loading screen's frame may come before the sounds are loaded.
        if (IsLoadingFrame) LoadSoundResource(index, false);
        audio::Device* device = AudioDevice();
        if (const audio::Handle channel = ChannelOf(index); device && channel) {
            device->SetLoop(channel, loop);
            StartVolume(*device, channel, volume, fadeIn, fadeIn >= 1);
            device->SetAttribute(channel, audio::Attribute::Frequency, speed * Sounds[size_t(index)].DefaultFrequency);
            device->Play(channel, restart);
        }
        PlayingMusic[first + i] = index;
    }
}

void StopMusic(std::vector<int32_t> sounds, int32_t fadeOut) {
    audio::Device* device = AudioDevice();
    for (;;) {
        // A -1 entry goes too when the list has one (stopping PlayingMusic
        // itself), so no song that could not play stays the primary one.
        const auto entry = std::find_if(PlayingMusic.begin(), PlayingMusic.end(), [&](int32_t index) {
            return std::find(sounds.begin(), sounds.end(), index) != sounds.end();
        });
        if (entry == PlayingMusic.end()) break;
        if (const audio::Handle channel = ChannelOf(*entry); device && channel) {
            if (fadeOut <= 0)
                device->Stop(channel);
            else
                device->SlideAttribute(channel, audio::Attribute::Volume, -1.0f, fadeOut);
        }
        PlayingMusic.erase(entry);
    }
}

void RestoreMusic(const std::vector<MusicMemoryEntry>& entries, int32_t fadeIn) {
    if (!PlayingMusic.empty()) StopMusic(PlayingMusic, 0);
    PlayingMusic.clear();
    audio::Device* device = AudioDevice();
    for (const MusicMemoryEntry& entry : entries) {
        if (!IsSound(entry.SoundIndex)) continue;
        if (const audio::Handle channel = ChannelOf(entry.SoundIndex); device && channel) {
            device->SetLoop(channel, entry.Loop != 0);
            StartVolume(*device, channel, entry.Volume, fadeIn, fadeIn > 0);
            device->SetAttribute(channel, audio::Attribute::Frequency, entry.Frequency);
            device->SetPosition(channel, entry.Position);
            device->Play(channel, false);
        }
        PlayingMusic.push_back(entry.SoundIndex);
    }
}

void MusicEndSync(int32_t) { MusicEnded = true; }

void WaitForMusicEnd() {
    MusicEnded = false;
    if (PlayingMusic.empty() || !IsSound(PlayingMusic.front())) return;
    Sound& sound = Sounds[size_t(PlayingMusic.front())];
    audio::Device* device = AudioDevice();
    const audio::Handle channel = ChannelOf(PlayingMusic.front());
    if (!device || !channel) return;
    // One notice per sound: a notice still pending would be lost to StopAllSounds.
    if (sound.EndSync) device->RemoveNotice(channel, uint32_t(sound.EndSync));
    sound.EndSync = 0;
    // A looping song never ends (a stream's notice would come at the loop
    // point): the wait lasts until the music stops.
    if (device->IsLooping(channel)) return;
    sound.EndSync = int32_t(device->SetEndNotice(channel, [](audio::Handle ended) { MusicEndSync(int32_t(ended)); }));
}

bool MusicWaitOver() {
    return !SoundEnabled || PlayingMusic.empty() || PlayingMusic.front() < 0 || MusicEnded;
}

}  // namespace tk
