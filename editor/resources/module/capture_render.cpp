#include "editor/resources/module/capture_render.h"

namespace tk {

// Replaced by the device's off-screen capture; until then no model renders.
Bitmap RenderModelPreview(const calvix::Graphic&) { return {}; }

}  // namespace tk
