#include "editor/dialogs/effect_graphic_rules.h"

namespace tk {

EffectFrame EditedEffectFrame;

void EffectGraphicGlobals::Reset() { EditedEffectFrame = {}; }

}  // namespace tk
