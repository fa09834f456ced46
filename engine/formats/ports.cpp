// The accessors of the ports declared in this layer: the installed
// implementation, or the port's null form.

#include "engine/formats/session_port.h"
#include "engine/hooks/ports.h"

namespace tk {

namespace {

template <class Port>
Port& InForce(Port* installed) {
    static Port nullForm;
    return installed != nullptr ? *installed : nullForm;
}

}  // namespace

SessionPort& Session() { return InForce(InstalledPorts().session); }

}  // namespace tk
