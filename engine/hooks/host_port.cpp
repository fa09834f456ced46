#include "engine/hooks/host_port.h"

#include "engine/hooks/ports.h"

namespace tk {

HostPort& Host() {
    static HostPort nullHost;
    HostPort* host = InstalledPorts().host;
    return host != nullptr ? *host : nullHost;
}

}  // namespace tk
