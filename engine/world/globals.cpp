/*
 * Defines the world layer's global variables from a single macro list and resets them from the
 * same list, so that a variable's definition and its reset value cannot drift apart. Each X line
 * gives a name and its starting value; the second argument is left empty where the type's default
 * serves. Reset expands the list for this layer, and ResetAll goes on to the input layer below.
 * The install points are in the list too, so after a reset the systems have to be installed again
 * before a frame can run them.
 */
#include "engine/world/globals.h"

#include "engine/base/globals_group.h"
#include "engine/input/globals.h"
#include "engine/world/actor_indices.h"
#include "engine/world/character_ai.h"
#include "engine/world/damage.h"
#include "engine/world/editor_views.h"
#include "engine/world/frame_stamp.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/input_system.h"
#include "engine/world/item_use.h"
#include "engine/world/lighting.h"
#include "engine/world/map_systems.h"
#include "engine/world/path_grid.h"
#include "engine/world/update_systems.h"
#include "engine/world/view_clamp.h"
#include "engine/world/weather.h"

namespace tk {

// One X line per global of the world layer, grouped by the module that
// declares it.
#define TK_WORLD_GLOBALS(X)                                   \
    /* game_loop.h */                                         \
    X(LoopStep, 0)                                            \
    X(StepElapsed, 0)                                         \
    X(LastFrameTick, 0)                                       \
    X(LoopFailed, false)                                      \
    X(MakerWebAddress, )                                      \
    /* frame_stamp.h */                                       \
    X(FrameStamp, 0u)                                         \
    /* frame_update.h */                                      \
    X(PreviousKeyStates, )                                    \
    X(PreviousMouseState, )                                   \
    X(PreviousJoystickState, )                                \
    X(MenuState, 0)                                           \
    X(ShopDone, 0)                                            \
    X(InnDone, 0)                                             \
    X(TextInterval, 15)                                       \
    X(Viewers, )                                              \
    /* input_system.h */                                      \
    X(GameCursor, )                                           \
    X(InputSetsChecked, )                                     \
    /* path grids */                                          \
    X(KeptPathGrids, )                                        \
    /* lighting.h */                                          \
    X(LightingShown, true)                                    \
    /* globals.h */                                           \
    X(CheatNoLighting, false)                                 \
    /* damage.h */                                            \
    X(CheatNoDamage, false)                                   \
    /* character_ai.h */                                      \
    X(LookOutPlainWalk, false)                                \
    /* item_use.h */                                          \
    X(CheatInfiniteAmmo, false)                               \
    /* editor_views.h */                                      \
    X(ViewTarget, 0)                                          \
    /* view_clamp.h */                                        \
    X(ViewOrigin, )                                           \
    X(ViewOriginRounded, )                                    \
    /* weather.h */                                           \
    X(WeatherReportedMaps, )                                  \
    /* actor_indices.h */                                     \
    X(MessageBoxReference, )                                  \
    /* install points: update_systems.h, map_systems.h */     \
    X(InstalledSystems, )                                     \
    X(InstalledControlTest, )                                 \
    X(InstalledDoorArrival, )

// Expands at namespace scope into the definitions behind the extern declarations in the headers
// named in the list. A new global needs its extern there and an X line here: without the line it
// has no definition and Reset passes it by. The types come from the headers included above, so a
// new module's header has to join them.
TK_WORLD_GLOBALS(TK_DEFINE_GLOBAL)

void WorldGlobals::Reset() { TK_WORLD_GLOBALS(TK_RESET_GLOBAL) }

// A reset leaves LastFrameTick at 0, not at the current tick. RunGameLoop sets it before its first
// pass, and ResetLoopRunState can set it separately; without either, the next measurement would
// count from tick 0.
void WorldGlobals::ResetAll() {
    Reset();
    InputGlobals::ResetAll();
}

}  // namespace tk
