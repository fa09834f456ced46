#pragma once

// The executor's short way for the statements of counting loops: a SET or a
// condition made only of whole numbers, numeric variables and switches and
// the whole-number operators is evaluated on plain integers, without the
// value stack. Anything else (a text, a fraction, an empty value, an
// overflow, a call, a pending timed change) is left to the general
// evaluation, which then starts the statement afresh: the short way changes
// nothing before its final assignment.

#include "engine/language/script_records.h"
#include "engine/model/script_state.h"

namespace tk {

// True when the statement was done: a SET's assignment made, or a
// condition's truth in condition.
bool TryWholeNumberStatement(const ScriptStatement& statement, CallFrame& frame, bool& condition);

}  // namespace tk
