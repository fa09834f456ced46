#pragma once

// The script canvas drawn with the editor's own art: the textures made from
// the program's pictures at start-up, the node image list's icon textures
// and the editor's duration text. The canvas calls it before it paints, so
// that art made again after a device reset is the art it draws with.

namespace tk {

void UseEditorCanvasArt();

}  // namespace tk
