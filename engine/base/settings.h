#pragma once

// Session globals of a play session, shared by every part of the engine core.

#include <QString>

#include <cstdint>

namespace tk {

// Which program the engine core runs in; set once at start-up by the host.
enum class HostProgram { Player, TestPlay, Editor };
extern HostProgram CurrentHost;

// True while a play session runs (player and test-play engine); clear in the
// editor's own previews.
extern bool PlayingFlag;
// While set no game state is read and the world is not simulated.
extern bool WorldFrozen;
extern bool QuitRequest;

extern QString GameFolder;
extern QString GameName;
extern QString UserFolder;
extern QString GameUserFolder;

// What the program is doing (the file being loaded, "Linking", a step of
// the game loop), so that an error report can name it.
extern QString LoopPhase;

// The test-play engine's test, from its command line: 0 none, 1 the whole
// game, 2 a map test, 3 an interface test, 4 a script test; always 0 in the
// editor and the player. TestName names the map or interface under test
// (the editor's copy, "test~" followed by its name).
extern int32_t TestMode;
extern QString TestName;
// Where a map test places the party, in map units.
extern int32_t TestPositionX;
extern int32_t TestPositionY;
extern int32_t TestPositionZ;
// The editor's test options: the session lists the controls and their keys
// in the message log; with sound off no audio device is started and no sound
// sets or sounds are loaded. Both on unless the editor turns them off.
extern bool TestShowControls;
extern bool TestSoundEnabled;

// Milliseconds of the current frame that every timer reads.
extern int32_t FrameElapsed;

// -1 while a frame is being drawn; the loading screen draws nothing then.
extern int16_t FrameInProgress;

// The settings above, the tick counter's override and the random generator:
// Reset puts them back as the program starts (tests call it between cases).
struct SettingsGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
