#pragma once

// The tip below the pointer that says, in words, when the flow leaves the
// hovered node through the exit under the pointer; the script window's
// handling of its canvas's pointer moves.

#include "editor/script_editor/exit_descriptions.h"

#include <QPoint>

class QTextEdit;
class QWidget;

namespace tk {

// The hidden tip ("tip": Lucida Console 8.25 points, no frame, no bars).
QTextEdit* NewExitTip(QWidget* parent);

// One pointer move over the canvas: pointer is in the tip's parent's pixels,
// hovered the node whose exit hoverOutput is under the pointer (null when
// none). Rebuilds, moves or hides the tip as the move asks.
void ExitTipMouseMoved(QTextEdit* tip, ExitTipState& state, const ScriptNode* hovered, int32_t hoverOutput, float x,
                       float y, QPoint pointer, bool buttonDown, const colObjectModel* model);

}  // namespace tk
