#pragma once

// What loading and linking ask of engine parts built above them (the world,
// the script runner, the session's loading screen). Each part installs its
// implementation once at start-up; until then the null forms do nothing.

#include "engine/model/game_state.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

class LoadServices {
public:
    virtual ~LoadServices() = default;

    // One step of the loading screen: its text and how far the bar moves
    // (0: the text only).
    virtual void ShowLoadingProgress(const QString& /*text*/, double /*step*/) {}
    // Runs one event script of a map or interface (script 0: its entering
    // script).
    virtual void RunMapScript(int32_t /*mapIndex*/, int32_t /*scriptIndex*/) {}
    // Turns one input set on or off for one player.
    virtual void EnableInputSet(int32_t /*player*/, int32_t /*inputSet*/, bool /*enabled*/) {}
    // Enters an actor's collision on its map again after it changed.
    virtual void RegisterActorCollision(int32_t /*mapIndex*/, int32_t /*actorIndex*/) {}
    // Empties what the script runner, the world and the session accumulate
    // while a game runs (call stacks, timed changes, menus, the message
    // log); part of every reset of the data. Also restarts their clocks and
    // clears their indices: the game loop's last frame tick becomes the
    // current tick, no menu is open, no character is attached to a script
    // message box.
    virtual void ResetRunState() {}
    // Puts every built-in message box back to an empty record; part of a
    // full reset of the data only (the boxes are built again once the game
    // state is read).
    virtual void ClearMessageBoxes() {}

    // What loading and saving a game ask of the session and the audio layer.
    // Puts the loading bar back to its start.
    virtual void ResetLoadingProgress() {}
    // Stops every sound and music channel.
    virtual void StopAllSounds() {}
    // Lets the audio library run one update while the game loop stands still.
    virtual void UpdateAudio() {}
    // The audio library's own update threads (1 while a save is written,
    // 0 after).
    virtual void SetAudioUpdateThreads(int32_t /*count*/) {}
    // Loads the game definition of the session again: the symbols, the data
    // defaults (InitializeData with the flag), fonts, sounds, effects, the
    // game-state file and the built-in message boxes.
    virtual void LoadGameInformation(bool /*reload*/) {}
    // Loads the resources of the kinds in the mask that are not loaded yet.
    virtual void InitResources(int32_t /*kinds*/) {}
    // Plays the music a loaded game's state held as playing.
    virtual void RestoreMusic(const std::vector<MusicMemoryEntry>& /*music*/) {}
};

// The services in force; never null (the null forms until a part sets its own).
LoadServices& LoadHost();
// Installs an implementation; nullptr restores the null forms. The caller
// keeps ownership and keeps the object alive while it is installed.
void SetLoadServices(LoadServices* services);

}  // namespace tk
