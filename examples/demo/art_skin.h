#pragma once

// The demo's system pictures and title: the message boxes' window skin
// (s0.bmp), the shadows and reward icons the map passes cut from s1.bmp, the
// title picture and the window icon.

#include "examples/demo/art_canvas.h"

namespace tk::demo {

// 256 x 256, pieces of 32: the background's 3 x 3 pieces at columns 0-2,
// the border's at columns 3-5 of rows 0-2, the entry field's left end,
// middle and right end at columns 3-5 of row 3.
Canvas DrawWindowSkin();
// 256 x 256 in a 4 x 4 grid of 64: the jump picture over the top-left
// 2 x 2 cells; money at column 2 and experience at column 3 of row 0,
// points at column 2 of row 1.
Canvas DrawWindowIcons();
// 512 x 256: a landscape with a house and its door.
Canvas DrawLogo();

}  // namespace tk::demo
