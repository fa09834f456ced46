#pragma once

// The renderer's globals: the device and its settings (direct3d.h), the shaders
// and logo (device_setup.h), the quads (primitives.h) and the frame drawer's map
// passes (map_drawing.h). Reset releases what is live and puts them back as the
// program starts. The media platform and the library's graphics are ports and
// are not part of it.

namespace tk {

struct RenderGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
