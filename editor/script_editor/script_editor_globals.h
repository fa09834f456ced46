#pragma once

// Every globals group of the script editor's logic, back at the program's start.

namespace tk {

struct ScriptEditorGlobals {
    static void ResetAll();
};

}  // namespace tk
