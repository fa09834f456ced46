/*
 * Defines the loading globals from one list that also drives their reset, so an entry added there
 * is covered by both; the map heads are forgotten separately.
 */
#include "engine/load/globals.h"

#include "engine/base/globals_group.h"
#include "engine/formats/globals.h"
#include "engine/load/map_references.h"
#include "engine/load/resource_release.h"

namespace tk {

#define TK_LOAD_GLOBALS(X)   \
    X(MapEntries, )          \
    X(InterfaceEntries, )    \
    X(LoadedResourceKinds, 0)

TK_LOAD_GLOBALS(TK_DEFINE_GLOBAL)

void LoadGlobals::Reset() {
    TK_LOAD_GLOBALS(TK_RESET_GLOBAL)
    ForgetMapHeads();
}

void LoadGlobals::ResetAll() {
    Reset();
    FormatGlobals::ResetAll();
}

}  // namespace tk
