#pragma once

// The editor's colour value (red in the lowest byte, then green and blue) and
// the renderer's packed ARGB colour (alpha in the top byte, blue lowest).

#include <cstdint>

namespace tk {

// The renderer colour of an editor colour with that opacity; the editor
// colour's top byte is ignored.
int32_t ColorToArgb(int32_t color, uint8_t opacity);

// Splits a renderer colour: the colour's three low bytes receive red, green
// and blue (its top byte is left as it was), the opacity its alpha.
void ArgbToColor(int32_t argb, int32_t& color, uint8_t& opacity);

// The colour with its lowest and third bytes exchanged and no top byte.
int32_t SwapRedBlue(int32_t color);

// The editor colour's red (lowest byte), green and blue.
void ColorToRgbBytes(int32_t color, uint8_t& red, uint8_t& green, uint8_t& blue);

}  // namespace tk
