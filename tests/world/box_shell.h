#pragma once

// A shell whose built-in message box is open or closed as a test sets it.

#include "engine/world/shell_port.h"

namespace tk::testing {

class BoxShell : public NullShellPort {
public:
    bool BuiltInMessageBoxOpen() override { return open; }
    bool open = false;
};

}  // namespace tk::testing
