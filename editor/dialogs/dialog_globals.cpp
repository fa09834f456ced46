#include "editor/dialogs/dialog_globals.h"

#include "editor/dialogs/movement_rules.h"

namespace tk {

void EditorDialogGlobals::ResetAll() { MovementGlobals::Reset(); }

}  // namespace tk
