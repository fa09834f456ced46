#pragma once

// The script language's globals: the operators' precedence
// (operator_precedence.h), which the data defaults fill again. Reset puts it
// back as the program starts. The symbol table and the built-in symbols are not
// part of it: an index, once handed out, names the same text for the rest of
// the process (symbol_table.h).

namespace tk {

struct LanguageGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
