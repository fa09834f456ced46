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

// With a width or height: begins a capture into the surface (a new
// lockable A8R8G8B8 render target of that size when the reference is
// empty) and answers a null bitmap. With both 0: ends the capture, puts
// back the render target and depth surface in force before, and answers a
// 32-bit bitmap of what was rendered, top line first. Raises when a device
// call fails or there is no device.
Bitmap CaptureRender(int32_t width, int32_t height, std::shared_ptr<gfx::Surface>& surface);

// A model Graphic rendered at 32 x 32 over the colour key, lit and seen
// from above at the editor's angle; null when there is no device.
Bitmap RenderModelPreview(const calvix::Graphic& graphic);

}  // namespace tk
