#pragma once

// A character's portrait: the icon pictures of its sprite parts, and of what
// its equipment puts on it, drawn in layer order over one screen rectangle.
// The message boxes show the speaker's face with it, and interface fields a
// character.

#include <cstdint>

namespace tk {

// Draws the portrait of the actor into the rectangle (pixels); colour
// modulates every layer (-1 white: none). An actor the map does not hold
// draws nothing.
void DrawCharacterLayers(int32_t mapIndex, int32_t actorIndex, float x, float y, float width, float height,
                         int32_t colour);

}  // namespace tk
