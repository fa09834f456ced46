#pragma once

// The stored form of the game state. The project form (the game-state file
// of a project) carries the settings and the party members' actors; the
// saved-game form carries the session values instead, leaves the actors to
// the global map's objects and adds the input sets' enabled flags.

#include "engine/io/byte_stream.h"
#include "engine/model/game_state.h"

#include <QString>

#include <vector>

namespace tk {

// The name of a project's game-state file.
inline const QString GameStateFile = QStringLiteral("INTRO.qst");

// Writes the whole state at the cursor. The saved-game form counts the save
// (SaveCount grows by one before it is written). Only the editor writes the
// project form: asking for it while a game is playing raises an internal
// error and writes nothing.
void WriteGameState(ByteStream& stream, bool savedGame);

// One music list: its upper bound, then per entry the sound's identifier,
// Volume, Frequency, Position and Loop.
void WriteMusicMemoryList(ByteStream& stream, const std::vector<MusicMemoryEntry>& list);

// Writes the project form as the file at path. The bytes go to a temporary
// file in the same folder that replaces the old file only once it is
// complete, so a failed write leaves the old file as it was.
void WriteGameStateFile(const QString& path);

}  // namespace tk
