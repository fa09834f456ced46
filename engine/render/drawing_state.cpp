/*
 * Looks up RenderDevice anew at each call and tints one colour by another; two whites give white
 * from the first test.
 */
#include "engine/render/drawing_state.h"

#include "engine/base/error.h"
#include "engine/render/direct3d.h"

#include <calvix/calvix.h>

namespace tk {

gfx::Device& DrawingDevice() {
    if (!RenderDevice) throw Error(ObjectNotSet, QStringLiteral("There is no device to draw with."));
    return *RenderDevice;
}

int32_t TintColor(int32_t a, int32_t b) {
    if (a == -1) return b;
    if (b == -1) return a;
    return calvix::ColorModulate(a, b);
}

}  // namespace tk
