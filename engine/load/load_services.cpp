/*
 * Holds one pointer that starts at the do-nothing services, so LoadHost works before anything is
 * installed.
 */
#include "engine/load/load_services.h"

namespace tk {

namespace {
LoadServices nullServices;
LoadServices* currentServices = &nullServices;
}  // namespace

LoadServices& LoadHost() { return *currentServices; }

void SetLoadServices(LoadServices* services) { currentServices = services ? services : &nullServices; }

}  // namespace tk
