#pragma once

// The running scripts' own counters: the guard's statement countdown and the
// resume under way. Reset puts them back as the program starts. The
// dispatcher's table of commands is built once from what the libraries register
// and is not part of it.

namespace tk {

struct ScriptRunGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
