#include "engine/objects/session_commands.h"

namespace tk {

void RegisterMessageBoxCommands() {}

}  // namespace tk
