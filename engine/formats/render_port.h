#pragma once

// What the layers below ask of the renderer (render/): laying out text in
// the game's fonts. The null form wraps nothing and has no line height. The
// readers get it with their ReadContext, which the loader fills from the
// installed port.

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

class RenderPort {
public:
    virtual ~RenderPort() = default;

    // The glyph lines of the text in the font at the width (234 breaks a
    // line), with the number of lines.
    virtual std::vector<int16_t> WrapText(int32_t /*fontIndex*/, const QString& /*text*/, int32_t /*width*/,
                                          int32_t& lineCount) {
        lineCount = 0;
        return {};
    }
    virtual int32_t LineHeight(int32_t /*fontIndex*/) { return 0; }
};

}  // namespace tk
