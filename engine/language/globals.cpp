/*
 * Expands one list of globals twice, to define and to reset them, so an entry added to the list
 * gets both.
 */
#include "engine/language/globals.h"

#include "engine/base/globals_group.h"
#include "engine/io/data_package.h"
#include "engine/language/operator_precedence.h"

namespace tk {

#define TK_LANGUAGE_GLOBALS(X) \
    X(OperatorPrecedence, MakeOperatorPrecedence())

TK_LANGUAGE_GLOBALS(TK_DEFINE_GLOBAL)

void LanguageGlobals::Reset() {
    TK_LANGUAGE_GLOBALS(TK_RESET_GLOBAL)
}

void LanguageGlobals::ResetAll() {
    Reset();
    PackageGlobals::ResetAll();
}

}  // namespace tk
