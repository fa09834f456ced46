#pragma once

// A render port that lays every text out as two lines of one glyph of its
// font, each line 10 pixels plus the font's index high, and keeps the fonts
// it was asked for.

#include "engine/formats/render_port.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk::testing {

class FontLines final : public NullRenderPort {
public:
    std::vector<int16_t> WrapText(int32_t font, const QString&, int32_t, int32_t& lineCount) override {
        asked.push_back(font);
        lineCount = 2;
        return {int16_t(40 + font), 234, int16_t(40 + font)};
    }
    int32_t LineHeight(int32_t font) override { return 10 + font; }
    std::vector<int32_t> asked;
};

}  // namespace tk::testing
