#include "engine/world/globals.h"

#include "engine/base/globals_group.h"
#include "engine/input/globals.h"
#include "engine/world/frame_update.h"
#include "engine/world/input_system.h"

namespace tk {

// One X line per global of the world layer, grouped by the module that
// declares it.
#define TK_WORLD_GLOBALS(X)          \
    /* frame_update */              \
    X(PreviousKeyStates, )          \
    X(PreviousMouseState, )         \
    X(PreviousJoystickState, )      \
    /* input_system */              \
    X(InputSetsChecked, )

TK_WORLD_GLOBALS(TK_DEFINE_GLOBAL)

void WorldGlobals::Reset() { TK_WORLD_GLOBALS(TK_RESET_GLOBAL) }

void WorldGlobals::ResetAll() {
    Reset();
    InputGlobals::ResetAll();
}

}  // namespace tk
