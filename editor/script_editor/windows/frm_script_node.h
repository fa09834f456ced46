#pragma once

// frmScriptNode ("Node"): the modal dialog in which one script node's
// arguments are edited, one row of widgets per argument, over the node
// editor's logic (NodeEditorModel). Three openers use it: the script
// editor on a node of its canvas, the value picker for the arguments of a
// chosen member, and the trigger list for a trigger's arguments.

#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

namespace tk {

class ImageList;
struct ScriptNode;

// The main window's node pictures (imagesNodes), keyed by the command path
// without "SYSTEM.": the dialog's icon and the value picker's tree images.
// None until the program installs them.
void UseNodeImages(const ImageList* images);
const ImageList* NodeImages();

enum class NodeEditorOpening {
    Node,              // a node of a graphical script
    MemberArguments,   // the arguments of a member the value picker chose
    TriggerArguments,  // an event trigger's arguments; each may be left out
};

// Shows a new node dialog over CurrentNode in the mode, owned by the
// owner; answers DialogAccepted (CurrentNode then holds the edited node).
bool ShowNodeEditor(NodeEditorOpening mode, QWidget* owner);

}  // namespace tk
