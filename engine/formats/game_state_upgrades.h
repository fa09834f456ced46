#pragma once

// What the game-state reader needs beyond its stream to upgrade an old
// state: the files beside the editor it takes replaced data from and the
// game's own files (the host's upgrade of a project's other files is the
// hook UpgradeProjectFromTemplate).

#include "engine/base/types.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tk {

// The oldest game state the reader reads.
inline constexpr int32_t OldestGameStateVersion = 100300;

// A play session meets an old state that only the editor can upgrade.
inline const QString StateTooNewText =
    QStringLiteral("Data file is too new for this version of Drovane. Re-build with Tessark.");

// Set whenever the editor replaced part of an old state from an update file
// or a retired default; the reader never clears it.
extern bool StateUpgraded;

// The folder the editor's update files and templates lie in (the editor's
// program folder). Empty outside the editor: nothing is copied from it and
// an update file cannot be found.
extern QString EditorProgramFolder;

// One of the game's files, whole, from the source in force (GameFiles():
// the data package's entry or the file of the game's folder). Empty when
// there is none.
std::optional<Bytes> FindGameFile(const QString& name);
// The same, raising a clear error when the file is missing.
Bytes ReadGameFile(const QString& name);

// A file of the editor's program folder, named relative to it; raises when
// it is missing or unreadable.
Bytes ReadEditorFile(const QString& name);

// Copies a template of the editor's program folder into GameFolder under
// the given name, replacing a file of that name through a temporary file.
// A failure changes nothing and is not reported: the copies only help.
void CopyEditorTemplate(const QString& source, const QString& target);

}  // namespace tk
