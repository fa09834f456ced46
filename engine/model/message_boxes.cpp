#include "engine/model/message_boxes.h"

#include "engine/base/long_arithmetic.h"

#include <algorithm>

namespace tk {

namespace {

inline constexpr int16_t LineBreakGlyph = 234;

// The index of the line break that ends the page, or -1 when the page ends
// beyond glyph `last`.
int32_t PageEnd(const BuiltInMessageBox& box, int32_t last) {
    int32_t breaks = 0;
    for (int32_t i = 0; i <= last; ++i) {
        if (box.TextGlyphs[size_t(i)] != LineBreakGlyph) continue;
        if (breaks - box.FirstLine + 1 >= box.HeightSetting) return i;
        ++breaks;
    }
    return -1;
}

}  // namespace

WindowCorner MessageBoxWindowCorner(const BuiltInMessageBox& box, int32_t screenWidth, int32_t screenHeight) {
    if (box.PositionMode == 1) return {ClampedRoundedLong(box.HorizontalPosition), ClampedRoundedLong(box.VerticalPosition)};
    const double windowWidth = double(box.Width) * 32.0 + 32.0;
    const double windowHeight = double(box.Height) * 32.0 + 32.0;
    return {ClampedRoundedLong((screenWidth / 2.0 - windowWidth / 2.0) * box.HorizontalPosition),
            ClampedRoundedLong((screenHeight / 2.0 - windowHeight / 2.0) * box.VerticalPosition)};
}

int32_t RevealMessageBoxText(BuiltInMessageBox& box, int32_t elapsed, int32_t textInterval) {
    const int32_t last = int32_t(box.TextGlyphs.size()) - 1;
    const double glyphTime = double(box.TextSpeed) * double(textInterval);
    box.RevealTime = ClampedLong(int64_t(box.RevealTime) + elapsed);
    int32_t shown = last;
    if (glyphTime > 0.0) shown = int32_t(std::min<double>(last, std::nearbyint(box.RevealTime / glyphTime)));
    box.PageFull = false;
    if (box.HeightSetting > 0) {
        const int32_t end = PageEnd(box, shown);
        if (end >= 0) {
            shown = end;
            box.PageFull = true;
        }
    }
    box.TextRevealed = shown == last;
    // Only a stopped reveal goes back to the time of what it shows: a
    // running one keeps the part of a glyph's time already passed.
    if ((box.PageFull || box.TextRevealed) && glyphTime > 0.0) box.RevealTime = ClampedRoundedLong(glyphTime * shown);
    return shown;
}

}  // namespace tk
