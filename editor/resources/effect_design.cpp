#include "editor/resources/effect_design.h"

namespace tk {

EffectDesignOutcome EffectDesignCanvas::MouseDown(int32_t, int32_t, int32_t, float, float, int32_t, int32_t) {
    return {};
}

EffectDesignOutcome EffectDesignCanvas::MouseMove(int32_t, int32_t, int32_t, float, float, int32_t, int32_t) {
    return {};
}

void EffectDesignCanvas::DrawDesignView(bool, int32_t) {}

}  // namespace tk
