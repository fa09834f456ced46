#pragma once

// The two user folders every program shares: the user's own folder (the
// editor's settings) and a game's user folder (the player's settings, saved
// games and logs).

#include <QString>

namespace tk {

// The user's documents folder; empty when the system has none.
QString DocumentsFolder();

// "Qel" in the user's documents folder, created when missing; the program's
// folder when there is no documents folder.
QString GetUserFolder();

// "Qel/Games/<name>" in the user's data folder, each level created when
// missing (failures ignored), where name is the last component of the folder
// (GameFolder when empty) made a plain folder name; the folder itself when
// there is no data folder.
QString GetGameUserFolder(const QString& folder = {});

// The text as one plain folder name: no separators, no "." or ".." and no
// control characters; "Game" when nothing is left.
QString PlainFolderName(const QString& name);

}  // namespace tk
