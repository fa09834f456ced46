#pragma once

// The player shell the world asks (world/shell_port.h): the interface run
// time's scrolling, and whether a built-in message box holds the player's
// controls.

#include "engine/session/interface_runtime.h"

namespace tk {

class MessageBoxShell final : public InterfaceShell {
public:
    bool BuiltInMessageBoxOpen() override;
};

}  // namespace tk
