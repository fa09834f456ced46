/*
 * Keeps one pointer to the port in force and answers through a function-local default object while
 * it is null.
 */
#include "engine/world/interface_run_port.h"

namespace tk {

namespace {

InterfaceRunPort* installed = nullptr;

}  // namespace

InterfaceRunPort& InterfaceRun() {
    static InterfaceRunPort nullForm;
    return installed != nullptr ? *installed : nullForm;
}

void InstallInterfaceRunPort(InterfaceRunPort* port) { installed = port; }

}  // namespace tk
