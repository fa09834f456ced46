#pragma once

// The statement executor: runs the compiled statements of one EventScript on
// the top CallFrame, evaluating each statement's postfix tokens on the
// frame's value stack, acting on the signals commands return, turning a wait
// into a CallBack, and reporting every error with the script's location.

#include "engine/base/variant.h"
#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>

namespace tk {

// The Null value a waiting script returns.
Variant WaitMarker();
bool IsWaitMarker(const Variant& value);

// Runs the script from the start statement on the top frame. result is Empty
// unless a RETURN, a wait (the wait marker) or an error (an error value, the
// error reported) set it. Raises nothing: every error is caught and reported.
void ExecuteStatements(const EventScript& script, Variant& result, int32_t startStatement, bool resultIgnored);

// The source line a report quotes: the statement's line of the script's text,
// trimmed; empty for the condition lines.
QString StatementSourceLine(const EventScript& script, int32_t statementIndex);

// Compiles the text into a temporary script and runs it on the current top
// frame (the compile-and-run command). The calling statement's place and
// evaluation stack are kept and put back afterwards, whatever happens.
// A compile error raises; the run's own errors are reported as usual and its
// result (possibly an error value) is returned. A wait inside the text would
// leave a CallBack pointing at the temporary script: it is refused with a
// script error when allowWait is false; with allowWait the CallBack holds
// the calling statement in the text's place, and the caller goes on after
// that statement when it resumes.
Variant RunTextOnCurrentFrame(const QString& text, bool allowWait);

// How deep scripts may run inside one another: scripts run from text,
// custom events and scripts that commands start each count one level. Far
// beyond what games nest, and far within the thread's stack even in a
// sanitizer build, so a script that runs itself without end fails as a
// script error instead of overflowing the stack.
inline constexpr int32_t MaxScriptNesting = 200;

// The levels running now (0 while no script runs).
int32_t ScriptNestingDepth();

// Counts one level for its lifetime. Raises, counting nothing, when
// MaxScriptNesting levels run already.
class ScriptNestingLevel {
public:
    ScriptNestingLevel();
    ~ScriptNestingLevel();
    ScriptNestingLevel(const ScriptNestingLevel&) = delete;
    ScriptNestingLevel& operator=(const ScriptNestingLevel&) = delete;
};

// Starts the guard's count of statements between clock readings afresh, as
// at the program's start (ScriptRunGlobals::Reset).
void ResetStatementGuard();

}  // namespace tk
