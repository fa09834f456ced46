#include "testplay/testplay_host.h"

namespace tk {

bool TestPlayHost::IsLightingShown(int32_t) { return false; }

bool TestPlayHost::IsWeatherShown(int32_t) { return false; }

TestPlayHost& TheTestPlayHost() {
    static TestPlayHost host;
    return host;
}

}  // namespace tk
