/*
 * Asks before a scripting ID is edited until the user agrees; the caller's flag remembers a yes,
 * while a no leads to asking again.
 */
#include "editor/shell/scripting_id.h"

#include "editor/shell/warning_dialog.h"

namespace tk {

bool ConfirmScriptingIdEdit(bool& agreed, QWidget* owner) {
    if (agreed) return true;
    agreed = frmWarning::Display(QStringLiteral("Are you sure you want to edit the scripting ID? If any scripts refer to "
                                                "this, game errors might occur unless resolved."),
                                 QString(), owner);
    return agreed;
}

}  // namespace tk
