#pragma once

// The values an argument of a script node may take, by the argument's type
// keyword: fixed enumerations, the project's resources and game data, the
// maps and the objects on them, the labels of the script text and the
// global variables. The node editor's value list and the text view's
// parameter tip both fill themselves through BuildVariables.

#include "editor/project/script_editor_kinds.h"
#include "editor/script_editor/value_list_sink.h"

#include <QString>

#include <cstdint>

namespace tk {

// The script editor window's values that the lists read.
struct ScriptListContext {
    // ScriptEditorKind and ScriptEventIndex (for a system script its number).
    int32_t editorKind = 0;
    int32_t eventIndex = -1;
    // The text view's text, for the labels a GOTO can name.
    QString scriptText;
    // The text of the project-tree node whose panel the main window shows:
    // a test script's map list offers "test~" followed by it.
    QString selectedTreeNodeText;
};

// Appends to items the entries of the keyword (compared exactly), then, for
// the numeric, text and variant kinds, the global variables. Never removes
// an entry. selector filters by the keyword (tile-set type, sprite
// category, equipment area, map slot; negative for all); mapIndex is the
// slot of Maps whose objects are listed; with showIds map objects show
// their quoted Scripting ID instead of their caption; actorIndex is the
// actor whose variables are listed. The main window's PanelKind decides the
// "(This)" entries of the map and interface lists.
void BuildVariables(const QString& keyword, ValueListSink& items, int32_t selector, int32_t mapIndex,
                    bool& showIds, int32_t actorIndex, const ScriptListContext& context);

}  // namespace tk
