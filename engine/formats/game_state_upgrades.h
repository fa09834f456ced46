#pragma once

// What the game-state reader needs beyond its stream to upgrade an old
// state: the files beside the editor it takes replaced data from, the game's
// own files, and the host's upgrade of a project's other files.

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

// What a host does once a state's settings are read.
class GameStateHost {
public:
    virtual ~GameStateHost() = default;
    // The editor upgrades the project's other files for older versions; the
    // player does nothing.
    virtual void PlayerNotifyHost(int32_t version) = 0;
};

class NullGameStateHost : public GameStateHost {
public:
    void PlayerNotifyHost(int32_t) override {}
};

// The host in force; never null.
GameStateHost& StateHost();
// nullptr restores the null host. The caller keeps the object alive while it
// is installed.
void SetGameStateHost(GameStateHost* host);

// One of the game's files: the data package's entry when a package is
// loaded, else the file of GameFolder. Empty when there is none.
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
