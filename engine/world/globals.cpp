#include "engine/world/globals.h"

#include "engine/base/globals_group.h"
#include "engine/input/globals.h"
#include "engine/world/path_grid.h"

namespace tk {

// One X line per global of the world layer, grouped by the module that
// declares it.
#define TK_WORLD_GLOBALS(X) \
    /* path grids */        \
    X(KeptPathGrids, )

TK_WORLD_GLOBALS(TK_DEFINE_GLOBAL)

void WorldGlobals::Reset() { TK_WORLD_GLOBALS(TK_RESET_GLOBAL) }

void WorldGlobals::ResetAll() {
    Reset();
    InputGlobals::ResetAll();
}

}  // namespace tk
