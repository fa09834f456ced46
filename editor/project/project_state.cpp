/*
 * Defines the flag that asks for the state file to be rewritten, initially false.
 */
#include "editor/project/project_state.h"

#include "engine/base/globals_group.h"

namespace tk {

#define TK_PROJECT_STATE_GLOBALS(X) X(StateNeedsSaving, false)

TK_PROJECT_STATE_GLOBALS(TK_DEFINE_GLOBAL)

void ProjectStateGlobals::Reset() { TK_PROJECT_STATE_GLOBALS(TK_RESET_GLOBAL) }

}  // namespace tk
