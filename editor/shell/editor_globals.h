#pragma once

// Editor-wide state that windows exchange: the choices of the main window's
// pop-up menus. A modal dialog's answer is its own result (what exec()
// returns), never a global: dialogs nest.

#include <cstdint>

namespace tk {

// The item last clicked in the "Resource Import" and "Interface" pop-up
// menus; the opener sets -1 before it opens the menu, and -1 afterwards
// means the menu was dismissed.
extern int32_t ImportChoice;
extern int32_t InterfaceActionChoice;

}  // namespace tk
