/*
 * Hands the shell's query to the message-box system.
 */
#include "engine/session/message_box_shell.h"

#include "engine/session/message_box_system.h"

namespace tk {

// Without tk:: the method would call itself.
bool MessageBoxShell::BuiltInMessageBoxOpen() { return tk::BuiltInMessageBoxOpen(); }

}  // namespace tk
