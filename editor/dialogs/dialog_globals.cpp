#include "editor/dialogs/dialog_globals.h"

#include "editor/dialogs/movement_rules.h"
#include "editor/dialogs/trigger_globals.h"

namespace tk {

void EditorDialogGlobals::ResetAll() {
    MovementGlobals::Reset();
    TriggerListGlobals::Reset();
}

}  // namespace tk
