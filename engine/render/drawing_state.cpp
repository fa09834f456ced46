#include "engine/render/drawing_state.h"

#include "engine/base/error.h"
#include "engine/render/direct3d.h"

namespace tk {

gfx::Device& DrawingDevice() {
    if (!RenderDevice) throw Error(ObjectNotSet, QStringLiteral("There is no device to draw with."));
    return *RenderDevice;
}

}  // namespace tk
