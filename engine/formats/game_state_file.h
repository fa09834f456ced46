#pragma once

// The stored form of the game state. The project form (the game-state file
// of a project) carries the settings and the party members' actors; the
// saved-game form carries the session values instead, leaves the actors to
// the global map's objects and adds the input sets' enabled flags. Its
// fields are described once (DescribeGameState), walked by the writer, the
// reader and the printer.

#include "engine/formats/fields.h"
#include "engine/io/byte_stream.h"
#include "engine/model/game_state.h"

#include <QString>

#include <vector>

namespace tk {

// The name of a project's game-state file.
inline const QString GameStateFile = QStringLiteral("INTRO.qst");

// The whole state in stored order, over the globals, in the walker's form.
// Compiled for FieldWriter, FieldReader and FieldPrinter. skipUpgrades: see
// ReadGameState.
template <FieldWalker Io>
void DescribeGameState(Io& io, bool skipUpgrades = false);

// Writes the whole state at the cursor. The saved-game form stores
// SaveCount + 1, the count that includes this save; the saving operation
// calls CountCommittedSave once its file is committed. Only the editor
// writes the project form: asking for it in a playing context raises an
// internal error and writes nothing.
void WriteGameState(ByteStream& stream, bool savedGame, const ReadContext& context = {});

// One music list: its upper bound, then per entry the sound's identifier,
// Volume, Frequency, Position and Loop.
void WriteMusicMemoryList(ByteStream& stream, const std::vector<MusicMemoryEntry>& list);

// What the editor does to the state before it saves the project form: the
// system scripts, and the scripts and triggers of the actors the party
// members store, are compiled where their text changed.
void PrepareGameStateForSave(const ReadContext& context = {});

// Prepares the state and writes the project form as the file at path. The
// bytes go to a temporary file in the same folder that replaces the old
// file only once it is complete, so a failed write leaves the old file as it
// was.
void WriteGameStateFile(const QString& path, const ReadContext& context = {});

// The music a saved game's state held as playing, as ReadGameState read it
// (sounds found by identifier, -1 for none): the loader restarts it, which
// puts its sounds back into PlayingMusic.
extern std::vector<MusicMemoryEntry> SavedPlayingMusic;

// Reads a state of any version from OldestGameStateVersion to the current
// one at the cursor into the globals, replacing every list it holds; the
// saved-game form leaves GameSettings as they are. In the project form the
// party members' actors become the actors of the global map. References by
// identifier come back unresolved for the linkers. Older states are upgraded
// as they are read; what only the editor can upgrade (from the files beside
// it, game_state_upgrades.h) stops a play session with StateTooNewText.
// The context says who reads (a play session, the editor). After the
// settings of the project form the context's UpgradeProject runs unless
// skipUpgrades (the editor's project loader), which also keeps templates
// from being copied. Another version, a truncated or corrupt state fails with tk::Error
// naming the file, the record and the field.
void ReadGameState(ByteStream& stream, bool savedGame, const QString& fileName = {}, bool skipUpgrades = false,
                   const ReadContext& context = {});

// Reads a project-form game-state file (into the globals, as ReadGameState)
// and returns every stored field as JSON under its canonical name, in stored
// order. A bad file fails with the reader's error.
QString PrintGameStateFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
