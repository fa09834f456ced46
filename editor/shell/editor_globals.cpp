#include "editor/shell/editor_globals.h"

namespace tk {

int32_t ImportChoice = -1;
int32_t InterfaceActionChoice = -1;

}  // namespace tk
