/*
 * Keeps the services in force behind one global pointer, which falls back to a do-nothing object
 * for nullptr.
 */
#include "engine/hooks/engine_services.h"

namespace tk {

namespace {
EngineServices nullServices;
EngineServices* currentServices = &nullServices;
}  // namespace

EngineServices& Services() { return *currentServices; }

void SetEngineServices(EngineServices* services) { currentServices = services ? services : &nullServices; }

}  // namespace tk
