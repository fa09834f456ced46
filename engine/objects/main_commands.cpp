#include "engine/objects/session_commands.h"

namespace tk {

void RegisterMainCommands() {}

}  // namespace tk
