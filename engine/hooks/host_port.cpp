/*
 * Looks up the installed host on every call, substituting a NullHost when absent.
 */
#include "engine/hooks/host_port.h"

#include "engine/hooks/ports.h"

namespace tk {

HostPort& Host() {
    static NullHost nullHost;
    HostPort* host = InstalledPorts().host;
    return host != nullptr ? *host : nullHost;
}

}  // namespace tk
