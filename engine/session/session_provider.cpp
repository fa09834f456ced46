/*
 * Carries the calls of the session port to the session's free functions, the globals of the game
 * state and the open audio device, keeping no state of its own. StartLoopingChannel and
 * NewSoundChannel turn an index into Sounds into a channel number, which the caller keeps and
 * hands back to the volume, move and stop calls. Zero stands for no channel; those three calls do
 * nothing for it, or while no device is open.
 */
#include "engine/session/session_provider.h"

#include "engine/base/error.h"
#include "engine/session/audio_backend.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/game_information.h"
#include "engine/session/loading_screen.h"
#include "engine/session/logs.h"
#include "engine/session/music.h"
#include "engine/session/resource_loading.h"
#include "engine/session/speech.h"
#include "engine/session/user_settings.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/message_log.h"
#include "engine/model/resources.h"
#include "engine/world/frame_update.h"

namespace tk {

// The tk:: prefix is needed: inside the class the bare name finds the member first, so this method
// would call itself without end. The same holds for the other forwards of equal name.
void SessionProvider::WriteLog(const QString& text) { tk::WriteLog(text); }

void SessionProvider::ReportError(const QString& text) {
    try {
        tk::ReportError(text);
    } catch (const Error& error) {
        tk::WriteLog(error.text);
    }
}

void SessionProvider::StopAllSounds() { tk::StopAllSounds(); }

// The audio layer mixes on its own thread; what waits for the main thread
// is its notices.
void SessionProvider::UpdateAudio() { PumpAudio(); }

// The device's own thread refills the streams every few milliseconds and
// OpenAL Soft mixes on its thread, whether the game loop runs or stands
// still (a save written, a map prepared): music keeps playing without a
// thread asked for. Only the notices wait for the main thread's pump.
void SessionProvider::SetAudioUpdateThreads(int32_t /*count*/) {}

void SessionProvider::RestoreMusic(const std::vector<MusicMemoryEntry>& music) { tk::RestoreMusic(music, 0); }

namespace {

// Components go over in the same order, with no scaling and no change of axes.
audio::Vector3 AudioVector(const Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

void SessionProvider::SetChannelVolume(uint32_t channel, float volume) {
    if (audio::Device* device = AudioDevice(); device != nullptr && channel != 0)
        device->SetAttribute(channel, audio::Attribute::Volume, volume);
}

uint32_t SessionProvider::StartLoopingChannel(int32_t sound, float volume) {
    audio::Device* device = AudioDevice();
    // Handle stays 0 until LoadSoundResource has created the audio object, so a valid index alone
    // is not enough. With 10 sounds, index 10 gives 0, and index 9 gives a channel only if its
    // Handle is above 0.
    if (device == nullptr || sound < 0 || size_t(sound) >= Sounds.size() || Sounds[size_t(sound)].Handle <= 0)
        return 0;
    const audio::Handle channel = device->SampleGetChannel(audio::Handle(Sounds[size_t(sound)].Handle));
    if (channel == 0) return 0;
    // Loop and volume are set on this channel alone; the record in Sounds keeps its own values.
    device->SetLoop(channel, true);
    device->SetAttribute(channel, audio::Attribute::Volume, volume);
    return uint32_t(channel);
}

// Makes the same checks as StartLoopingChannel, but leaves loop and volume of the new channel
// untouched; the caller sets the volume through SetChannelVolume.
uint32_t SessionProvider::NewSoundChannel(int32_t sound) {
    audio::Device* device = AudioDevice();
    if (device == nullptr || sound < 0 || size_t(sound) >= Sounds.size() || Sounds[size_t(sound)].Handle <= 0)
        return 0;
    return uint32_t(device->SampleGetChannel(audio::Handle(Sounds[size_t(sound)].Handle)));
}

void SessionProvider::StopChannel(uint32_t channel) {
    if (audio::Device* device = AudioDevice(); device != nullptr && channel != 0) device->Stop(channel);
}

void SessionProvider::PlayChannelAt(uint32_t channel, const Vector3& at, float nearest, float farthest,
                                    float innerCone, float outerCone, float direction) {
    tk::PlayChannelAt(int32_t(channel), at.x, at.y, at.z, nearest, farthest, innerCone, outerCone, direction);
}

void SessionProvider::MoveChannel(uint32_t channel, const Vector3& at) {
    const audio::Vector3 position = AudioVector(at);
    if (audio::Device* device = AudioDevice(); device != nullptr && channel != 0)
        device->Set3DPosition(channel, &position, nullptr, nullptr);
}

void SessionProvider::SetListener(const Vector3& at, const Vector3& front, const Vector3& top) {
    if (audio::Device* device = AudioDevice(); device != nullptr)
        device->SetListener(AudioVector(at), {0, 0, 0}, AudioVector(front), AudioVector(top));
}

bool SessionProvider::SoundEnabled() { return tk::SoundEnabled; }

void SessionProvider::PlayMapMusic(const std::vector<int32_t>& sounds) { PlayMusic(sounds, 0, 1, 1, true, true, true); }

// Stops what PlayingMusic holds at the time of the call; the list given to PlayMapMusic is not
// remembered here.
void SessionProvider::StopMapMusic() { StopMusic(PlayingMusic, 0); }

bool SessionProvider::SpeechEnabled() { return tk::SpeechEnabled; }

void SessionProvider::Speak(const QString& text, int32_t flags) { tk::Speak(text, flags); }

// The face's map and actor are reset together, -1 meaning none. The boxes themselves are emptied
// by ClearMessageBoxes, a separate call.
void SessionProvider::ResetSessionState() {
    MenuState = 0;
    MessageBoxFaceMap = -1;
    MessageBoxFaceActor = -1;
    MessageLog.clear();
}

void SessionProvider::ClearMessageBoxes() { tk::ClearMessageBoxes(); }

void SessionProvider::ForgetMessageBoxFaceOn(int32_t mapIndex) {
    // A face on another map stays: with the face on map 3, a call for 5 changes nothing, while a
    // call for 3 clears both map and actor.
    if (MessageBoxFaceMap != mapIndex) return;
    MessageBoxFaceMap = -1;
    MessageBoxFaceActor = -1;
}

// The result is dropped, so a caller through the port cannot tell a finished load from a closed
// window or an error. Kinds already in LoadedResourceKinds are skipped: with 1 loaded, asking for
// 3 loads only 2.
void SessionProvider::InitResources(int32_t kinds) { tk::InitResources(kinds); }

void SessionProvider::ShowLoadingProgress(const QString& text, double step) { tk::ShowLoadingProgress(text, step); }

void SessionProvider::ResetLoadingProgress() { tk::ResetLoadingProgress(); }

std::pair<int32_t, int32_t> SessionProvider::DesignScreenSize() { return {DesignWidth, DesignHeight}; }

void SessionProvider::LoadGameInformation(bool full) { tk::LoadGameInformation(full); }

}  // namespace tk
