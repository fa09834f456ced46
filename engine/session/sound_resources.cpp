#include "engine/session/sound_resources.h"

#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"

namespace tk {

namespace {

// The rate tracker music and MIDI are rendered at.
constexpr int MusicFrequency = 44100;

}  // namespace

void LoadSoundResource(int32_t soundIndex, bool plain) {
    if (soundIndex < 0 || size_t(soundIndex) >= Sounds.size()) return;
    Sound& sound = Sounds[size_t(soundIndex)];
    audio::Device* device = AudioDevice();
    if (sound.Handle != 0 || sound.NoData || sound.Data.empty() || !device) return;

    uint32_t flags = 0;
    if (sound.Loop) flags |= audio::FlagLoop;
    if (!plain && device->Is3D() && sound.Positional) flags |= audio::FlagMono | audio::Flag3D | audio::FlagMuteAtMax;
    // When every playback of a sample is in use, a new one takes over the
    // farthest (3-D) or the quietest. Streams need no pre-scan: their
    // decoders find every position exactly.
    if (sound.Kind == SoundSample)
        flags |= (flags & audio::Flag3D) ? audio::FlagOverrideDistant : audio::FlagOverrideQuietest;

    const uint8_t* data = sound.Data.data();
    const size_t size = sound.Data.size();
    audio::Handle handle = 0;
    switch (sound.Kind) {
        case SoundStream:
        case SoundWma:
            handle = device->CreateStream(data, size, flags);
            break;
        case SoundTracker:
            handle = device->LoadMusic(data, size, flags, MusicFrequency);
            break;
        case SoundMidi:
            handle = device->CreateMidiStream(data, size, flags, MusicFrequency);
            break;
        case SoundSample:
            handle = device->LoadSample(data, size, sound.MaxOverlap, flags);
            // A 3-D sample must be one channel: a file of more is mixed down.
            if (!handle && device->Is3D() && sound.Positional == 1) {
                audio::Pcm pcm;
                if (audio::DecodeFile(data, size, true, pcm) && pcm.sourceChannels > 1)
                    handle = device->CreateSample(pcm, sound.MaxOverlap, flags);
            }
            break;
        default:
            return;
    }
    if (!handle) return;
    sound.DefaultFrequency = device->DefaultFrequency(handle);
    sound.Handle = int32_t(handle);
}

void ReleaseSoundResources() {
    audio::Device* device = AudioDevice();
    for (Sound& sound : Sounds) {
        if (device && sound.Handle > 0) device->Free(audio::Handle(sound.Handle));
        sound.Handle = 0;
        sound.EndSync = 0;
    }
}

}  // namespace tk
