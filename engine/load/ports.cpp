// The accessors of the ports declared in this layer: the installed
// implementation, or the port's null form.

#include "engine/hooks/ports.h"
#include "engine/load/map_linking.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"

namespace tk {

namespace {

template <class Null, class Port>
Port& InForce(Port* installed) {
    static Null nullForm;
    return installed != nullptr ? *installed : nullForm;
}

}  // namespace

ScriptPort& Scripts() { return InForce<NullScriptPort>(InstalledPorts().script); }
WorldPort& World() { return InForce<NullWorldPort>(InstalledPorts().world); }
MapLinker& Linker() { return InForce<NullMapLinker>(InstalledPorts().mapLinker); }
SessionPort& Session() { return InForce<NullSessionPort>(InstalledPorts().session); }

}  // namespace tk
