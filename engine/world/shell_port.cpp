#include "engine/world/shell_port.h"

namespace tk {

namespace {

ShellPort* installed = nullptr;

}  // namespace

ShellPort& Shell() {
    static ShellPort nullForm;
    return installed != nullptr ? *installed : nullForm;
}

void InstallShellPort(ShellPort* port) { installed = port; }

}  // namespace tk
