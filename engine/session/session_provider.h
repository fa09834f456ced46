#pragma once

// The session's half of the ports: the run log and the error log, the
// audio back-end and the music list for saving and loading a game.

#include "engine/load/session_port.h"

namespace tk {

class SessionProvider final : public SessionPort {
public:
    void WriteLog(const QString& text) override;
    // A failure to write ERROR.LOG goes to the run log instead: reporting an
    // error never raises one.
    void ReportError(const QString& text) override;
    void StopAllSounds() override;
    void UpdateAudio() override;
    // Nothing to set: the audio device always has its own update thread.
    void SetAudioUpdateThreads(int32_t count) override;
    void RestoreMusic(const std::vector<MusicMemoryEntry>& music) override;
    // The map speakers and the shown maps' music on the open device.
    void SetChannelVolume(uint32_t channel, float volume) override;
    uint32_t StartLoopingChannel(int32_t sound, float volume) override;
    void StopChannel(uint32_t channel) override;
    void PlayChannelAt(uint32_t channel, const Vector3& at, float nearest, float farthest, float innerCone,
                       float outerCone, float direction) override;
    void MoveChannel(uint32_t channel, const Vector3& at) override;
    uint32_t NewSoundChannel(int32_t sound) override;
    void SetListener(const Vector3& at, const Vector3& front, const Vector3& top) override;
    bool SoundEnabled() override;
    void PlayMapMusic(const std::vector<int32_t>& sounds) override;
    void StopMapMusic() override;
    bool SpeechEnabled() override;
    // The built-in message boxes: no menu open and no face in box 0; every
    // box emptied.
    void ResetSessionState() override;
    void ClearMessageBoxes() override;
    void ForgetMessageBoxFaceOn(int32_t mapIndex) override;
    void Speak(const QString& text, int32_t flags) override;
    // The resource loader; its answer is for the session's own start.
    void InitResources(int32_t kinds) override;
    // The loading screen, and the project's design size of the start-menu
    // settings.
    void ShowLoadingProgress(const QString& text, double step) override;
    void ResetLoadingProgress() override;
    std::pair<int32_t, int32_t> DesignScreenSize() override;
    // The game's definition and INTRO.qst (session/game_information.h); a
    // failure has shown its box.
    void LoadGameInformation(bool full) override;
};

}  // namespace tk
