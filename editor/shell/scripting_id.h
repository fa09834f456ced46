#pragma once

// The caution before a scripting ID is edited: scripts that refer to the old
// ID break. A dialog asks once while it stays open.

class QWidget;

namespace tk {

// True when editing may go on: at once when the dialog's agreed flag is set,
// else after the warning's "Continue" (or its suppression), which sets it.
bool ConfirmScriptingIdEdit(bool& agreed, QWidget* owner = nullptr);

}  // namespace tk
