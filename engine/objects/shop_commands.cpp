#include "engine/objects/session_commands.h"

namespace tk {

void RegisterShopCommands() {}

}  // namespace tk
