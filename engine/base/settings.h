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

// Milliseconds of the current frame that every timer reads.
extern int32_t FrameElapsed;

}  // namespace tk
