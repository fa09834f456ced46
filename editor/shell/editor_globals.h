#pragma once

// Editor-wide state that windows exchange: the choices of the main window's
// pop-up menus. A modal dialog's answer is its own result (what exec()
// returns), never a global: dialogs nest.

#include <QString>

#include <cstdint>

namespace tk {

// The item last clicked in the "Resource Import" and "Interface" pop-up
// menus; the opener sets -1 before it opens the menu, and -1 afterwards
// means the menu was dismissed.
extern int32_t ImportChoice;
extern int32_t InterfaceActionChoice;
// The Tag of the actor-template item chosen; "" when dismissed.
extern QString ActorTemplateChoice;
// The variables pop-up: 1 local, 2 global; 0 when dismissed.
extern int32_t VariableScopeChoice;
// The folder pop-up: 0 the default folder, 1 browse; -1 when dismissed.
extern int32_t FolderChoice;
// The spelling pop-up's word: the misspelled word its opener puts in, or
// the suggestion chosen in its place.
extern QString SpellingWord;

struct PopupChoiceGlobals {
    static void Reset();
};

}  // namespace tk
