/*
 * Keeps the pop-up globals in one macro list that feeds both their definitions and Reset, so a new
 * entry gets both.
 */
#include "editor/shell/editor_globals.h"

#include "engine/base/globals_group.h"

namespace tk {

#define TK_POPUP_CHOICES(X)       \
    X(ImportChoice, -1)           \
    X(InterfaceActionChoice, -1)  \
    X(ActorTemplateChoice, )      \
    X(VariableScopeChoice, 0)     \
    X(FolderChoice, -1)           \
    X(SpellingWord, )

TK_POPUP_CHOICES(TK_DEFINE_GLOBAL)

void PopupChoiceGlobals::Reset() { TK_POPUP_CHOICES(TK_RESET_GLOBAL) }

}  // namespace tk
