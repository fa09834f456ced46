#pragma once

// The game's icon file in the project folder, written from the game
// settings' icon when the settings are saved.

#include <calvix/records.h>

#include <QString>

namespace tk {

inline const QString GameIconFile = QStringLiteral("icon.ico");

// A picture is written as a 32-bit ICO of its own size, its exactly opaque
// magenta pixels made fully transparent; anything else (no icon, a model)
// deletes the file, ignoring any error. Raises when the picture cannot be
// decoded or the file cannot be written; the old file stays then.
void WriteGameIconFile(const calvix::Graphic& icon, const QString& folder);

}  // namespace tk
