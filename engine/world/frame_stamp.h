#pragma once

// The number of the frame being drawn. The game loop counts it on before it
// draws each frame, so that everything drawn more than once in a frame (a
// second view of a map, a preview, a mini map) can tell that it has already
// moved on in this frame.

#include <cstdint>

namespace tk {

// 0 while no loop draws: every drawing is then a frame of its own.
extern uint32_t FrameStamp;

// The next frame's number; never 0.
void NextFrameStamp();

}  // namespace tk
