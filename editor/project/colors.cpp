/*
 * Converts colours between the editor's and the renderer's byte order with shifts and masks, done
 * on unsigned copies so that a set top byte brings no sign bits into the result; no state is kept
 * between calls.
 */
#include "editor/project/colors.h"

namespace tk {

int32_t ColorToArgb(int32_t color, uint8_t opacity) {
    const uint32_t c = static_cast<uint32_t>(color);
    const uint32_t red = c & 0xFFu;
    const uint32_t green = (c >> 8) & 0xFFu;
    const uint32_t blue = (c >> 16) & 0xFFu;
    // Color 0x00332211 with opacity 0x80 gives red 0x11, green 0x22 and blue 0x33, so the result
    // is 0x80112233.
    return static_cast<int32_t>((uint32_t{opacity} << 24) | (red << 16) | (green << 8) | blue);
}

void ArgbToColor(int32_t argb, int32_t& color, uint8_t& opacity) {
    const uint32_t a = static_cast<uint32_t>(argb);
    opacity = static_cast<uint8_t>(a >> 24);
    const uint32_t low = ((a >> 16) & 0xFFu) | (a & 0xFF00u) | ((a & 0xFFu) << 16);
    color = static_cast<int32_t>((static_cast<uint32_t>(color) & 0xFF000000u) | low);
}

int32_t SwapRedBlue(int32_t color) {
    const uint32_t c = static_cast<uint32_t>(color);
    return static_cast<int32_t>(((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16));
}

void ColorToRgbBytes(int32_t color, uint8_t& red, uint8_t& green, uint8_t& blue) {
    const uint32_t c = static_cast<uint32_t>(color);
    red = static_cast<uint8_t>(c & 0xFFu);
    green = static_cast<uint8_t>((c >> 8) & 0xFFu);
    blue = static_cast<uint8_t>((c >> 16) & 0xFFu);
}

}  // namespace tk
