/*
 * Expands one table of names and start values twice, for the definitions and for the reset.
 */
#include "editor/project/editor_state.h"

#include "engine/base/globals_group.h"

namespace tk {

#define TK_EDITOR_STATE(X) \
    X(PanelKind, 0)        \
    X(JukeMode, 0)         \
    X(JukeSong, -1)

TK_EDITOR_STATE(TK_DEFINE_GLOBAL)

void EditorStateGlobals::Reset() { TK_EDITOR_STATE(TK_RESET_GLOBAL) }

}  // namespace tk
