/*
 * Keeps the run's single audio device in a file-local pointer and sends playback, the music list's
 * channel readings and the notices through it. StartAudio opens a device and hands it to
 * InstallAudioDevice, which releases the previous one before it takes over. Releasing also zeroes
 * the handles in Sounds, because the other functions find their channels there or are given them
 * as plain numbers. While no device is open, the playing and stopping functions do nothing.
 */
#include "engine/session/audio_backend.h"

#include "engine/model/music_memory.h"
#include "engine/model/resources.h"
#include "engine/session/speech.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

std::unique_ptr<audio::Device> device;

// The 3-D factors the game runs with: a unit is a metre for Doppler, and
// sound fades slowly with distance (silent past a channel's maximum).
constexpr float DistanceFactor = 1.0f;
constexpr float RolloffFactor = 0.03125f;
constexpr float DopplerFactor = 1.0f;

// Zero and negative numbers both become 0, which the callers in this namespace treat as no
// channel: -1 gives 0, 7 gives 7.
audio::Handle AsHandle(int32_t channel) { return channel > 0 ? audio::Handle(channel) : 0; }

// The channels of the music list, as the saved game and "Music.Memorize"
// read them; all values 0 while no device is open.
class ChannelsOfDevice : public MusicChannels {
public:
    MusicChannelState ChannelState(int32_t soundIndex) override {
        MusicChannelState state;
        // An index outside Sounds is answered like a closed device, with the untouched default
        // state.
        if (!device || soundIndex < 0 || size_t(soundIndex) >= Sounds.size()) return state;
        const audio::Handle channel = AsHandle(Sounds[size_t(soundIndex)].Handle);
        if (!channel) return state;
        state.Volume = std::max(0.0f, device->GetAttribute(channel, audio::Attribute::Volume));
        state.Frequency = std::max(0.0f, device->GetAttribute(channel, audio::Attribute::Frequency));
        state.Loop = device->IsLooping(channel);
        const int64_t position = device->Position(channel);
        // The 64-bit position is clamped to what an int32_t holds: 3,000,000,000 is stored as
        // 2,147,483,647, and a negative one as 0.
        state.Position = position > 0 ? int32_t(std::min<int64_t>(position, 0x7FFFFFFF)) : 0;
        return state;
    }
};

ChannelsOfDevice musicChannels;

// Handles belong to one device: none may outlive it.
void ForgetSoundHandles() {
    for (Sound& sound : Sounds) {
        sound.Handle = 0;
        sound.EndSync = 0;
    }
}

}  // namespace

bool StartAudio() {
    if (device) return true;
    audio::DeviceOptions options;
    options.want3D = true;
    auto opened = audio::Device::Open(options);
    if (!opened) {
        options.want3D = false;
        opened = audio::Device::Open(options);
    }
    if (!opened) return false;
    InstallAudioDevice(std::move(opened));
    return true;
}

void InstallAudioDevice(std::unique_ptr<audio::Device> opened) {
    // Comes before the null check, so installing a null device simply closes the current one.
    ReleaseAudio();
    if (!opened) return;
    device = std::move(opened);
    // A font that cannot be read leaves MIDI sounds silent, nothing more.
    if (!SoundFontFile.isEmpty()) device->SetSoundFont(QFile::encodeName(SoundFontFile).toStdString());
    if (device->Is3D()) device->Set3DFactors(DistanceFactor, RolloffFactor, DopplerFactor);
}

void ReleaseAudio() {
    // Runs even with no device open, and ahead of device.reset() because the voice speaks through
    // the device.
    ReleaseSpeech();
    if (!device) return;
    ForgetSoundHandles();
    device.reset();
}

audio::Device* AudioDevice() { return device.get(); }

MusicChannels& DeviceMusicChannels() { return musicChannels; }

bool Sound3D() { return device && device->Is3D(); }

void PumpAudio() {
    if (device) device->Pump();
}

void PlayChannel(int32_t channel, bool restart) {
    if (device) device->Play(AsHandle(channel), restart);
}

void PlayChannel2D(int32_t channel, bool restart) {
    if (Sound3D()) device->Set3DAttributes(AsHandle(channel), audio::Mode3D::Off, 32.0f, 1048.0f, 0, 0, 1.0f);
    PlayChannel(channel, restart);
}

void PlayChannelAt(int32_t channel, float x, float y, float z, float minDistance, float maxDistance,
                   float innerAngle, float outerAngle, float facing) {
    // Without 3-D sound the place is ignored, but the channel still plays from its start.
    if (Sound3D()) {
        // Whole degrees, rounded half to even.
        const auto degrees = [](float radians) { return int(std::nearbyint(double(radians) * 180.0 / 3.1415927)); };
        const audio::Handle handle = AsHandle(channel);
        device->Set3DAttributes(handle, audio::Mode3D::Normal, minDistance, maxDistance, degrees(innerAngle),
                                degrees(outerAngle), 0.0f);
        const audio::Vector3 position{x, y, z};
        // A facing of 0 points along +x and a quarter turn along +y; z stays 0, so the cone lies
        // level.
        const audio::Vector3 orientation{std::cos(facing), std::sin(facing), 0.0f};
        const audio::Vector3 velocity{};
        device->Set3DPosition(handle, &position, &orientation, &velocity);
    }
    PlayChannel(channel, true);
}

void StopAllSounds() {
    if (!device) return;
    for (Sound& sound : Sounds) {
        const audio::Handle handle = AsHandle(sound.Handle);
        if (!handle) continue;
        if (sound.Kind == SoundSample) {
            device->SampleStop(handle);
        } else {
            // The end notice is removed before the stop, so that stopping cannot be reported as
            // the music's end. Clearing EndSync keeps the removed number from being used again.
            device->RemoveNotice(handle, uint32_t(sound.EndSync));
            sound.EndSync = 0;
            device->Stop(handle);
        }
    }
}

}  // namespace tk
