#pragma once

// The tip the script canvas shows below the pointer while it rests on an
// exit connector: in words, when the flow leaves the node through that exit
// ("Score is greater than 10", "picked Yes"). The text is a rich-text
// fragment: "\b " ... "\b0 " around an argument's value, whose backslashes
// and braces are escaped; the object model's branch captions come as they
// stand and may carry codes of their own.

#include "editor/script/object_model.h"
#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>

namespace tk {

// "\b " + the text with "\", "{" and "}" escaped + "\b0 ".
QString BoldFragment(const QString& text);

// The description of the node's exit; empty when there is none (no tip).
// Without a model only the built-in types are described.
QString ExitDescription(const ScriptNode& node, int32_t exit, const colObjectModel* model);

// The fragment as HTML for a rich-text widget: bold, italic and underline
// codes become tags, escaped characters plain text, \par a line break; any
// other code and the group braces are dropped.
QString RichFragmentHtml(const QString& fragment);

// What a pointer move over the canvas does to the tip.
enum class ExitTipAction { None, Hide, Move, Rebuild };

// The pointer and the exit of the last move.
struct ExitTipState {
    float X = 0.0f;
    float Y = 0.0f;
    float Output = 0.0f;
};

// Nothing while the pointer and the exit are unchanged; Hide off an exit;
// Move while a mouse button is down; else Rebuild. Remembers the move.
ExitTipAction ExitTipMouseMove(ExitTipState& state, int32_t hoverOutput, float x, float y, bool buttonDown);

// The tip's place for the pointer at (px, py) in canvas pixels: centred
// below it for a text of the given width, or moved along at its width.
struct ExitTipPlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    bool operator==(const ExitTipPlacement&) const = default;
};
ExitTipPlacement ExitTipPlace(int32_t px, int32_t py, int32_t textWidth);
int32_t ExitTipMovedLeft(int32_t px, int32_t tipWidth);

}  // namespace tk
