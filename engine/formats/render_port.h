#pragma once

// What the layers below ask of the renderer (render/): laying out text in
// the game's fonts. The null form (NullRenderPort) wraps nothing and has no
// line height. The readers get it with their ReadContext, which the loader
// fills from the installed port.

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

class RenderPort {
public:
    virtual ~RenderPort() = default;

    // The glyph lines of the text in the font at the width (234 breaks a
    // line), with the number of lines.
    virtual std::vector<int16_t> WrapText(int32_t fontIndex, const QString& text, int32_t width,
                                          int32_t& lineCount) = 0;
    virtual int32_t LineHeight(int32_t fontIndex) = 0;
};

// The null form: no lines and no line height.
class NullRenderPort : public RenderPort {
public:
    std::vector<int16_t> WrapText(int32_t, const QString&, int32_t, int32_t& lineCount) override {
        lineCount = 0;
        return {};
    }
    int32_t LineHeight(int32_t) override { return 0; }
};

}  // namespace tk
