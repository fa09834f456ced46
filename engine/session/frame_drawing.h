#pragma once

// One whole frame into the back buffer: the clear, the interfaces that are
// turned on in their drawing order with the maps their camera fields show
// (the editor's preview map instead while not playing), the loading frame's
// logo, the message log, the built-in message boxes and the game's cursor,
// then the present.

namespace tk {

void DrawFrame();

// Installs the map drawer's fields, picking-zone and overlay passes.
void InstallFrameDrawing();

}  // namespace tk
