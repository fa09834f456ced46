#include "engine/objects/session_commands.h"

namespace tk {

void RegisterMusicSoundCommands() {}

}  // namespace tk
