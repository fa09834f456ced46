#pragma once

// The audio device of the run, and playing channels plainly or at a place
// in the world. Channels are the handles of the audio layer, kept in Longs.

#include "platform/audio/audio.h"
#include "engine/model/music_memory.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace tk {

// The user's setting: sound plays. Each host clears it when audio cannot
// start (and the editor sets it when it can).
extern bool SoundEnabled;
// The sound font of MIDI sounds: a setting, by default Debian's General MIDI
// font.
extern QString SoundFontFile;

// Opens the audio device once per run: with 3-D sound, else once more
// without it. True when a device is open (also when it already was).
bool StartAudio();
// Installs a device opened by the caller (a loopback device in tests) as
// StartAudio would: the sound font and the 3-D factors.
void InstallAudioDevice(std::unique_ptr<audio::Device> device);
// Releases the speech voice (which speaks through the device), the sounds'
// audio objects and the device.
void ReleaseAudio();
// nullptr while no device is open.
audio::Device* AudioDevice();
// The music list's channels on the open device, the music-channels port
// StartEngine installs.
MusicChannels& DeviceMusicChannels();
// 3-D sound: the device was opened with it.
bool Sound3D();
// Delivers the audio layer's notices (the end of music); the loop calls it
// each pass, on the main thread.
void PumpAudio();

void PlayChannel(int32_t channel, bool restart);
// Plays a channel as a plain sound: with 3-D sound on, its 3-D processing is
// switched off first.
void PlayChannel2D(int32_t channel, bool restart);
// Plays a channel from its start at a point of the world with a sound cone
// (angles in radians, facing the direction in the x-y plane).
void PlayChannelAt(int32_t channel, float x, float y, float z, float minDistance, float maxDistance,
                   float innerAngle, float outerAngle, float facing);
// Stops every sound and music channel of the game; PlayingMusic stays.
void StopAllSounds();

}  // namespace tk
