#include "engine/objects/session_commands.h"

namespace tk {

void RegisterTriggerScreenCommands() {}

}  // namespace tk
