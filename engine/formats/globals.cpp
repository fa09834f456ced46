/*
 * Defines the globals of the stored formats from a single list, expanded once to define them and
 * once to reset them, so a new entry in the list gets both.
 */
#include "engine/formats/globals.h"

#include "engine/base/globals_group.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/formats/map_reader.h"
#include "engine/model/globals.h"

namespace tk {

#define TK_FORMAT_GLOBALS(X)  \
    X(LoadingMapName, )       \
    X(StateUpgraded, false)   \
    X(EditorProgramFolder, )  \
    X(SavedPlayingMusic, )

TK_FORMAT_GLOBALS(TK_DEFINE_GLOBAL)

void FormatGlobals::Reset() { TK_FORMAT_GLOBALS(TK_RESET_GLOBAL) }

void FormatGlobals::ResetAll() {
    Reset();
    ScriptStateGlobals::Reset();
    GameDataGlobals::ResetAll();
}

}  // namespace tk
