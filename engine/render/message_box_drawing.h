#pragma once

// The built-in message boxes drawn over the frame: each visible box's
// window from the window skin's 32-pixel cells, its text revealed glyph by
// glyph, its entry field, its option grid with the selector and box 0's
// face.

#include "engine/render/primitives.h"

#include <cstdint>

namespace tk {

// A frame of 3 x 3 pieces from the bound texture, covering (piecesWide + 1)
// x (piecesHigh + 1) pieces of pieceSize pixels: corners, edges repeated
// between them, and the centre filling the inside. The pieces' texture
// squares are step units wide from (texLeft, texTop).
void DrawWindowFrame(float x, float y, float piecesWide, float piecesHigh, float pieceSize, float texLeft,
                     float texTop, float step, int32_t color);

// Boxes 0 to 49 in order, the visible ones, on the screen of ScreenWidth x
// ScreenHeight; the reveal advances by FrameElapsed at TextInterval. skin is
// the window skin's texture.
void DrawMessageBoxes(const TextureRef& skin);

}  // namespace tk
