#pragma once

// The two steps of a play session around the loading of its resource sets:
// the game's definition (symbols, data defaults, fonts and effects with
// their textures, the game state of "INTRO.qst", the built-in message boxes,
// the library's settings) loaded, and a new game begun on the start map.

namespace tk {

// The name of the game-state file a game starts from.
inline constexpr char GameStateFileName[] = "INTRO.qst";

// full: the session and a loaded game (true), the game's restart (false).
// False when the game state could not be read ("State Error" shown) or the
// user closed the window while fonts or effects loaded.
bool LoadGameInformation(bool full);

// The party's start events, the party moved to the start map, system
// script 0 run. In the test-play engine TestMode may choose instead a map
// test (the party at the test position on the test map), an interface test
// (the test interface focused) or a script test, each with its own script
// file from the project folder as system script 0.
void StartNewGame();

}  // namespace tk
