/*
 * Sends the effect graphic, movement and trigger list dialogs' shared state through each group's
 * own Reset.
 */
#include "editor/dialogs/dialog_globals.h"

#include "editor/dialogs/effect_graphic_rules.h"
#include "editor/dialogs/movement_rules.h"
#include "editor/dialogs/trigger_globals.h"

namespace tk {

void EditorDialogGlobals::ResetAll() {
    EffectGraphicGlobals::Reset();
    MovementGlobals::Reset();
    TriggerListGlobals::Reset();
}

}  // namespace tk
