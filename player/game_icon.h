#pragma once

// The game's window icon: "icon.ico" in the GameFolder, shown by the start
// menu and the game window.

class QImage;

namespace tk {

// The icon file's largest image as ARGB32, whatever the file's letter case;
// null when there is none or it is damaged.
QImage GameIconImage();

}  // namespace tk
