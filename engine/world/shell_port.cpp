/*
 * Hands out the installed player shell, or one shared null form without one.
 */
#include "engine/world/shell_port.h"

#include "engine/hooks/ports.h"

namespace tk {

ShellPort& Shell() {
    static NullShellPort nullForm;
    ShellPort* installed = InstalledPorts().shell;
    return installed != nullptr ? *installed : nullForm;
}

}  // namespace tk
