#pragma once

// What the layers below ask of the play session (session/): the one run log
// and the one error report, the loading screen, the message boxes, the
// audio back-end and the music list, and loading the game's definition and
// resources. The null form does nothing.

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
    virtual void WriteLog(const QString& /*text*/) {}
    // One entry of the error log (and, while playing, of the on-screen
    // message log). Raises nothing.
    virtual void ReportError(const QString& /*text*/) {}
    // The game's design screen width and height ("Video Width" and "Video
    // Height" of the start-menu settings).
    virtual std::pair<int32_t, int32_t> DesignScreenSize() { return {800, 600}; }

    // One step of the loading screen: its text and how far the bar moves
    // (0: the text only).
    virtual void ShowLoadingProgress(const QString& /*text*/, double /*step*/) {}
    // Puts the loading bar back to its start.
    virtual void ResetLoadingProgress() {}

    // Part of every reset of the data: no menu is open, the message log is
    // empty, no character is attached to a script message box.
    virtual void ResetSessionState() {}
    // Puts every built-in message box back to an empty record; part of a
    // full reset of the data only (the boxes are built again once the game
    // state is read).
    virtual void ClearMessageBoxes() {}
    // A map is read again: the message box's face, when it is an actor of
    // that map, is cleared.
    virtual void ForgetMessageBoxFaceOn(int32_t /*mapIndex*/) {}

    // Stops every sound and music channel.
    virtual void StopAllSounds() {}
    // Lets the audio layer deliver what it has pending while the game loop
    // stands still.
    virtual void UpdateAudio() {}
    // The audio library's own update threads (1 while a save is written,
    // 0 after).
    virtual void SetAudioUpdateThreads(int32_t /*count*/) {}
    // A playing channel's volume (0 to 1); nothing for channel 0.
    virtual void SetChannelVolume(uint32_t /*channel*/, float /*volume*/) {}
    // Map speakers: a new looping channel of a sound at a volume (0 none
    // made), stopping one, playing one as 3-D sound at a point with its
    // distances and cone (radians), moving one.
    virtual uint32_t StartLoopingChannel(int32_t /*sound*/, float /*volume*/) { return 0; }
    virtual void StopChannel(uint32_t /*channel*/) {}
    virtual void PlayChannelAt(uint32_t /*channel*/, const Vector3& /*at*/, float /*nearest*/, float /*farthest*/,
                               float /*innerCone*/, float /*outerCone*/, float /*direction*/) {}
    virtual void MoveChannel(uint32_t /*channel*/, const Vector3& /*at*/) {}
    // A new playback of a sound's sample, played once (0 none made): the
    // sounds of items and projectiles, placed with PlayChannelAt.
    virtual uint32_t NewSoundChannel(int32_t /*sound*/) { return 0; }
    // The user's sound option is on and the audio started.
    virtual bool SoundEnabled() { return false; }
    // The shown maps' music: the list played at once, looping, in place of
    // the music playing; or every music sound stopped at once.
    virtual void PlayMapMusic(const std::vector<int32_t>& /*sounds*/) {}
    virtual void StopMapMusic() {}
    // The 3-D listener: position, front and top.
    virtual void SetListener(const Vector3& /*at*/, const Vector3& /*front*/, const Vector3& /*top*/) {}
    // Plays the music a loaded game's state held as playing.
    virtual void RestoreMusic(const std::vector<MusicMemoryEntry>& /*music*/) {}

    // Loads the game definition of the session again: the symbols, the data
    // defaults (InitializeData with the flag: full for a session and a loaded
    // game, partial for a restart), fonts, sounds, effects, the game-state
    // file and the built-in message boxes.
    virtual void LoadGameInformation(bool /*full*/) {}
    // Loads the resources of the kinds in the mask that are not loaded yet.
    virtual void InitResources(int32_t /*kinds*/) {}

    // The user's speech option (VoiceEnabled), and speaking a text with the
    // voice's flags (3: cut off what is spoken and speak without waiting).
    virtual bool SpeechEnabled() { return false; }
    virtual void Speak(const QString& /*text*/, int32_t /*flags*/) {}
};

// The session port in force; never null.
SessionPort& Session();

}  // namespace tk
