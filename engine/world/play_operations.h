#pragma once

// World-state operations around pausing, restarting and input that
// scripts and the built-in menus share: the pause flag, a restart from the
// game's beginning, a player's input sets, the control acting as "Action",
// the facing of the movement keys and the body colour of a character.

#include <cstdint>

namespace tk {

// When the flag differs from GamePaused it takes it, and so does the paused
// byte of every timed change, waiting script and interface.
void SetPaused(bool paused);

// Stops every sound, reloads the game information, the actor templates and
// the interfaces, links everything again and begins a new game.
void RestartGame();

// Nothing when the player's enabled byte already is the flag. Disabling
// completes the release steps pending for the player: a trigger whose last
// step so completes runs its script.
void EnableInputSet(int32_t player, int32_t inputSet, bool enabled);

// The control named exactly "Action", else the first with a key binding of
// the player for ENTER, else for SPACE; raises when there is none.
int32_t FindActionControl(int32_t player);

// The facing angle (radians) the actor's movement inputs give.
float GetMovementAngle(int32_t mapIndex, int32_t actorIndex);

// Every sprite part that follows the body takes the body's colour.
void ApplyBodyColor(int32_t mapIndex, int32_t actorIndex);

}  // namespace tk
