#pragma once

// Every globals group of the object dialogs' rules, back at the program's start.

namespace tk {

struct EditorDialogGlobals {
    static void ResetAll();
};

}  // namespace tk
