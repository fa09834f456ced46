#include "engine/objects/session_commands.h"

namespace tk {

void RegisterInnLoadingDoorCommands() {}

}  // namespace tk
