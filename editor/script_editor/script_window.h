#pragma once

// What the script editor window decides without its widgets: its caption,
// how a script is made ready for it and in which view it opens, the text the
// text view shows, the keys the window takes before its controls, its
// layout, and the handling of a node the canvas asks to edit: where the
// request goes and how many exits the node keeps afterwards.

#include "editor/script/object_model.h"
#include "editor/script_editor/script_saving.h"
#include "engine/language/script_records.h"
#include "engine/model/resource_records.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

// The caption of a window on a cluster other than 0, whatever the kind.
inline constexpr const char* SubScriptCaption = "Sub Script";
// The caption the window starts with; kinds past the table keep it.
inline constexpr const char* InitialScriptCaption = "Command";
// The caption of a script kind (ScriptEditorKind) on cluster 0; empty for a
// kind outside the table.
QString ScriptKindCaption(int32_t kind);
// The caption the window shows on the cluster, keeping current when the
// kind has none.
QString ScriptEditorCaption(int32_t kind, int32_t cluster, const QString& current);

// Makes the script ready for a window on its cluster and says in which view
// it opens. A cluster the script does not hold turns the cluster list into
// one empty cluster. A cluster marked as text opens in the text view. On
// cluster 0, a script of at most one node opens as the template's "_Start"
// node with its own parameters kept, unless it holds text: a script stored
// as text alone (with no graph, or with the one node a graph of its own
// would keep) opens in the text view, marked so, and keeps its text.
ScriptView PrepareScriptForOpening(EventScript& script, int32_t cluster, const EventScript& templ);

// The stored text as the text view shows it: lines ended by "\n", without
// the one final line break that Save adds back (so saving unchanged text
// stores it unchanged).
QString TextViewText(const QString& stored);
// The text view's text as it is stored before Save adds its line break.
QString StoredText(const QString& shown);

// The question before closing a window whose script changed.
inline constexpr const char* SaveBeforeClosingText = "Would you like to save the script before closing?";
inline constexpr const char* SaveBeforeClosingTitle = "Warning";

// A key the window sees before its controls, and what it does with it.
struct ScriptWindowKey {
    int key = 0;             // Qt::Key
    QString text;            // the character typed, if any
    bool ctrl = false;
    bool alt = false;
};
enum class ScriptKeyAction {
    Pass,              // the focused control has the key
    ZoomIn,            // Page Up: the canvas's wheel, +600
    ZoomOut,           // Page Down: the canvas's wheel, -600
    ExpandAndSearch,   // opens the expanded insert list, then the key searches
    ToExpandedList,    // the expanded list handles the key (Esc, Enter, Space, search)
};
// Nothing is taken while the text view is shown.
ScriptKeyAction DecideScriptWindowKey(const ScriptWindowKey& key, bool textShown, bool expanded);
// The canvas's wheel rotation for Page Up and Page Down.
inline constexpr int32_t PageZoomRotation = 600;

// The places of the window's controls in its inside size; the buttons and
// the check box keep their own heights (and the buttons their widths).
struct ScriptWindowLayout {
    QRect canvas;
    QRect insertList;  // the side list, or the expanded list with its category column
    QRect text;
    QRect cancel;
    QRect ok;
    QRect local;
    QRect checkInsert;
};
ScriptWindowLayout LayOutScriptWindow(QSize inside, QSize okButton, QSize cancelButton, QSize localButton,
                                      int32_t checkHeight, bool expanded);

// Where the canvas's request to edit a node goes.
enum class NodeEditRoute {
    SubWindow,   // a double-clicked container: a window on its cluster
    Refused,     // the node's command is unknown: NodeEditRefusal's box
    Nothing,     // a double-click on a node without arguments
    NodeEditor,  // the node dialog on a copy of the node
};
NodeEditRoute RouteNodeEdit(const ScriptNode& node, bool fromDoubleClick, bool fromEditMenu,
                            const colObjectModel* model);
// The box of a refused node: "Depricated Feature" while the model holds
// nodes, "Missing Object Model" while it holds none.
ScriptRefusal NodeEditRefusal(const colObjectModel* model);

// The number of exits a node has after its edit: by its type for the
// message boxes, gates, "_IfCase" and the multi-way tests; a custom event's
// fixed number, or its "GATES:" argument (1 to 25); otherwise the edited
// count. command is the node's catalogue entry, null when it has none.
inline constexpr int32_t CustomEventMostExits = 25;
int32_t EditedSuccessorCount(const ScriptNode& node, const clsObjectModelNode* command,
                             const std::vector<CustomEvent>& customEvents);
// Gives the node that many exits: those that remain keep their links, new
// ones lead nowhere.
void SetSuccessorCount(ScriptNode& node, int32_t count);

}  // namespace tk
