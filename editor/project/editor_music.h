#pragma once

// The editor's background music: the project's music (every sound that is
// not a sample) played while the designer works, in order, shuffled or one
// song repeatedly, as JukeMode says, starting from JukeSong.

#include <cstdint>
#include <functional>

namespace tk {

// What the player plays through; the default plays on the editor's audio
// device. Tests give their own.
struct JukeBackend {
    // The sound's channel is playing, stalled or paused (one not created yet
    // is stopped).
    std::function<bool(int32_t sound)> isActive;
    std::function<void()> stopAllSounds;
    // Creates the sound's channel as a plain sound when it has none and plays
    // it on from where it is.
    std::function<void(int32_t sound)> play;
    // A one-time notice when the sound ends; onEnd may run on any thread.
    std::function<void(int32_t sound, std::function<void()> onEnd)> notifyEnd;
    // A number in [0, 1) for the shuffled playlist.
    std::function<double()> random;
};

// The editor's audio device (the notices pumped on the main thread).
JukeBackend DeviceJukeBackend();
void SetJukeBackend(JukeBackend backend);

// The sound is on the playlist: it is not a sample.
bool IsJukeSound(int32_t sound);

// Starts the current song unless the player is off or the song still goes;
// a song that no longer exists hands over to NextJukeSong.
void PlayJukeSong();
// Chooses the next song by JukeMode and plays it. Runs on the main thread:
// the end of a song is queued there.
void NextJukeSong();

struct EditorMusicGlobals {
    // The device's back end; the notice pump stopped.
    static void Reset();
};

}  // namespace tk
