#pragma once

// Rendering into an off-screen surface of the one device and reading it
// back as a bitmap: the model previews of the resource module and the map
// picture export. Captures come in pairs on the editor's thread and do not nest.

#include "editor/imaging/bitmap.h"

#include <calvix/records.h>

#include <cstdint>
#include <memory>

namespace tk {

namespace gfx {
class Surface;
}

// The side of the square a model preview is rendered into.
constexpr int32_t ModelPreviewSize = 32;

// The capture in progress forgotten, as the program starts.
struct CaptureGlobals {
    static void Reset();
};

// With a width or height: begins a capture into the surface (a new
// lockable A8R8G8B8 render target of that size when the reference is
// empty) and answers a null bitmap. With both 0: ends the capture, puts
// back the render target and depth surface in force before, and answers a
// 32-bit bitmap of what was rendered, top line first, each pixel's colour
// in FreeImage's channels (a red render reads red). The caller's surface
// reference is left as it is. Raises when a device call fails, when there
// is no device, on a second begin and on an end without a begin.
Bitmap CaptureRender(int32_t width, int32_t height, std::shared_ptr<gfx::Surface>& surface);

// A model Graphic rendered at 32 x 32 over the colour key, lit and seen
// from above at the editor's angle; null when there is no device. The
// Graphic's own run-time mesh is left alone; the device's transforms,
// states and light 0 are left as the render set them.
Bitmap RenderModelPreview(const calvix::Graphic& graphic);

}  // namespace tk
