#pragma once

// The node dialog's openers outside the value picker: a node of the script
// canvas and an event trigger's arguments, and their installation in the
// program.

#include <cstdint>

class QWidget;

namespace tk {

class EditorMedia;
struct EventScript;
struct IconLists;

// Opens node `node` of the script's cluster in the node dialog; when it is
// accepted the edited node goes back into the script with the exits its
// type asks for after the edit (new ones unconnected) and the answer is
// true. False, changing nothing, for a node that is not there.
bool EditCanvasNode(EventScript& script, int32_t cluster, int32_t node, QWidget* owner, int32_t editorKind = 0,
                    int32_t eventIndex = -1);

// The dialog's pictures and media, the trigger list's argument editor and
// the variables editors of its Edit buttons.
void InstallNodeEditor(const IconLists* icons, EditorMedia* media);

}  // namespace tk
