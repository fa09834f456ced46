#pragma once

// The effect graphic dialog's working record: the panel copies one graphic
// of an effect here, the dialog edits it in place, and the panel copies it
// back when the dialog was accepted.

#include "engine/model/resource_records.h"

namespace tk {

extern EffectFrame EditedEffectFrame;

struct EffectGraphicGlobals {
    static void Reset();
};

}  // namespace tk
