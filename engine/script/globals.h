#pragma once

// The running scripts' own counters: the guard's statement countdown and the
// resume under way. Reset puts them, and the groups of the layers below,
// back as the program starts. The dispatcher's table of commands is built
// once from what the libraries register and is not part of it.

namespace tk {

struct ScriptRunGlobals {
    static void Reset();
};

}  // namespace tk
