#pragma once

// What the layers below ask of the play session (session/): the one run log
// and the one error report, the loading screen, the message boxes, the
// audio back-end and the music list, and loading the game's definition and
// resources. The null form (NullSessionPort) does nothing.

#include "engine/base/conversions.h"
#include "engine/model/game_state.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace tk {

class SessionPort {
public:
    virtual ~SessionPort() = default;

    // One line of the run log ("log.txt").
    virtual void WriteLog(const QString& text) = 0;
    // One entry of the error log (and, while playing, of the on-screen
    // message log). Raises nothing.
    virtual void ReportError(const QString& text) = 0;
    // The game's design screen width and height ("Video Width" and "Video
    // Height" of the start-menu settings).
    virtual std::pair<int32_t, int32_t> DesignScreenSize() = 0;

    // One step of the loading screen: its text and how far the bar moves
    // (0: the text only).
    virtual void ShowLoadingProgress(const QString& text, double step) = 0;
    // Puts the loading bar back to its start.
    virtual void ResetLoadingProgress() = 0;

    // Part of every reset of the data: no menu is open, the message log is
    // empty, no character is attached to a script message box.
    virtual void ResetSessionState() = 0;
    // Puts every built-in message box back to an empty record; part of a
    // full reset of the data only (the boxes are built again once the game
    // state is read).
    virtual void ClearMessageBoxes() = 0;
    // A map is read again: the message box's face, when it is an actor of
    // that map, is cleared.
    virtual void ForgetMessageBoxFaceOn(int32_t mapIndex) = 0;

    // Stops every sound and music channel.
    virtual void StopAllSounds() = 0;
    // Lets the audio layer deliver what it has pending while the game loop
    // stands still.
    virtual void UpdateAudio() = 0;
    // The audio library's own update threads (1 while a save is written,
    // 0 after).
    virtual void SetAudioUpdateThreads(int32_t count) = 0;
    // A playing channel's volume (0 to 1); nothing for channel 0.
    virtual void SetChannelVolume(uint32_t channel, float volume) = 0;
    // Map speakers: a new looping channel of a sound at a volume (0 none
    // made), stopping one, playing one as 3-D sound at a point with its
    // distances and cone (radians), moving one.
    virtual uint32_t StartLoopingChannel(int32_t sound, float volume) = 0;
    virtual void StopChannel(uint32_t channel) = 0;
    virtual void PlayChannelAt(uint32_t channel, const Vector3& at, float nearest, float farthest, float innerCone,
                               float outerCone, float direction) = 0;
    virtual void MoveChannel(uint32_t channel, const Vector3& at) = 0;
    // A new playback of a sound's sample, played once (0 none made): the
    // sounds of items and projectiles, placed with PlayChannelAt.
    virtual uint32_t NewSoundChannel(int32_t sound) = 0;
    // The user's sound option is on and the audio started.
    virtual bool SoundEnabled() = 0;
    // The shown maps' music: the list played at once, looping, in place of
    // the music playing; or every music sound stopped at once.
    virtual void PlayMapMusic(const std::vector<int32_t>& sounds) = 0;
    virtual void StopMapMusic() = 0;
    // The 3-D listener: position, front and top.
    virtual void SetListener(const Vector3& at, const Vector3& front, const Vector3& top) = 0;
    // Plays the music a loaded game's state held as playing.
    virtual void RestoreMusic(const std::vector<MusicMemoryEntry>& music) = 0;

    // Loads the game definition of the session again: the symbols, the data
    // defaults (InitializeData with the flag: full for a session and a loaded
    // game, partial for a restart), fonts, sounds, effects, the game-state
    // file and the built-in message boxes.
    virtual void LoadGameInformation(bool full) = 0;
    // Loads the resources of the kinds in the mask that are not loaded yet.
    virtual void InitResources(int32_t kinds) = 0;

    // The user's speech option (VoiceEnabled), and speaking a text with the
    // voice's flags (3: cut off what is spoken and speak without waiting).
    virtual bool SpeechEnabled() = 0;
    virtual void Speak(const QString& text, int32_t flags) = 0;
};

// The null form: no log, no report, the design size 800 x 600, no sound
// and no voice; nothing loaded and nothing made (a channel asked for is 0).
class NullSessionPort : public SessionPort {
public:
    void WriteLog(const QString&) override {}
    void ReportError(const QString&) override {}
    std::pair<int32_t, int32_t> DesignScreenSize() override { return {800, 600}; }
    void ShowLoadingProgress(const QString&, double) override {}
    void ResetLoadingProgress() override {}
    void ResetSessionState() override {}
    void ClearMessageBoxes() override {}
    void ForgetMessageBoxFaceOn(int32_t) override {}
    void StopAllSounds() override {}
    void UpdateAudio() override {}
    void SetAudioUpdateThreads(int32_t) override {}
    void SetChannelVolume(uint32_t, float) override {}
    uint32_t StartLoopingChannel(int32_t, float) override { return 0; }
    void StopChannel(uint32_t) override {}
    void PlayChannelAt(uint32_t, const Vector3&, float, float, float, float, float) override {}
    void MoveChannel(uint32_t, const Vector3&) override {}
    uint32_t NewSoundChannel(int32_t) override { return 0; }
    bool SoundEnabled() override { return false; }
    void PlayMapMusic(const std::vector<int32_t>&) override {}
    void StopMapMusic() override {}
    void SetListener(const Vector3&, const Vector3&, const Vector3&) override {}
    void RestoreMusic(const std::vector<MusicMemoryEntry>&) override {}
    void LoadGameInformation(bool) override {}
    void InitResources(int32_t) override {}
    bool SpeechEnabled() override { return false; }
    void Speak(const QString&, int32_t) override {}
};

// The session port in force; never null.
SessionPort& Session();

}  // namespace tk
