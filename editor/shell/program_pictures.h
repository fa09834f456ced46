#pragma once

// The editor program's own pictures, compiled into it: the script canvas's
// "NODE", "SCRIPTBG" and "SCRIPTBORDER" and the project list's "FOLDER"
// (kept as the type "CUSTOM"), the
// bitmaps "TICK" and "ROTATION", and the pictures of the genres of new
// projects under their keys "RPG Pro", "RPG Indie", "Platformer" and "Blank"
// (the type "GENRE"). The four the canvas decodes at every start are 32-bit
// bitmap files, the others PNG files.

#include "engine/base/types.h"

#include <QString>

namespace tk {

// The type of the pictures looked up as bitmaps.
inline const QString BitmapPictureType = QStringLiteral("BITMAP");

// The picture file's bytes; none for a name the program holds no picture of.
// Names are matched as they are written.
Bytes ProgramPicture(const QString& name);

// The type the picture is kept as; empty for a name the program holds no
// picture of.
QString ProgramPictureType(const QString& name);

}  // namespace tk
