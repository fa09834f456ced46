#pragma once

// The line compiler: each line of a script's text, wrapped in its condition
// lines, is one statement recognised by its first word; the expressions in it
// become postfix tokens.

#include "engine/language/script_records.h"

namespace tk {

// Replaces the script's Statements, LocalVariables and StaticVariables with
// those compiled from its text and condition lines; touches nothing else.
// Malformed text raises a tk::Error naming the line, and the script is left
// unchanged: a GOTO to a missing label, an IF, ELSEIF or ELSE without its
// successor, a SET without "=" or without a target, an unclosed text,
// unbalanced brackets.
void CompileEventScript(EventScript& script);

}  // namespace tk
