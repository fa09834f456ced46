/*
 * Puts the script editor's global state back to its start by calling the Reset of six globals
 * groups in turn; a group not listed in ResetAll keeps its values when it runs.
 */
#include "editor/script_editor/script_editor_globals.h"

#include "editor/script_editor/node_editor_model.h"
#include "editor/script_editor/script_canvas_commands.h"
#include "editor/script_editor/script_canvas_paint.h"
#include "editor/script_editor/script_node_captions.h"
#include "editor/script_editor/text_color_scheme.h"
#include "editor/script_editor/variables_dialog.h"

namespace tk {

void ScriptEditorGlobals::ResetAll() {
    TextColorSchemeGlobals::Reset();
    ScriptNodeCaptionGlobals::Reset();
    ScriptCanvasPaintGlobals::Reset();
    ScriptClipboardGlobals::Reset();
    NodeEditorGlobals::Reset();
    VariablesDialogGlobals::Reset();
}

}  // namespace tk
