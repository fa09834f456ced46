#pragma once

// Running the edited script on its own in the test-play engine. The
// designer gives test values to the identifiers the script reads (its
// statics, parameters, the game's variables and switches); the values are
// prepended to a copy of the script as SET lines, the parameters become
// LOCAL lines, and the copy is compiled and written as "SCRIPTTEST.qsc" in
// the project folder, which the engine started with "/scripttest /test"
// plays. The edited script itself is never changed.

#include "engine/base/variant.h"
#include "engine/language/script_records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tk {

inline constexpr const char* ScriptTestFileName = "SCRIPTTEST.qsc";

// One identifier of the test and the value text its SET line assigns.
struct ScriptTestRow {
    QString identifier;
    QString value;
};

// The value text of a test value: Empty two double quotes, Null nothing, a
// number (or a text that is strictly one) its decimal form, -1 for True,
// any other text quoted with its double quotes escaped.
QString FormatTestValue(const Variant& value);

// Compiles and links the script, its identifiers bound to the variable
// lists. On a compile error the script has no statements and the error's
// text is returned; empty on success.
QString CompileTestScript(EventScript& script);

// The rows of the identifiers the script reads, each once, in the order of
// their first use, with their current values. Locals, collections and
// tables get none; a script that does not compile lists nothing.
std::vector<ScriptTestRow> ScriptTestIdentifiers(const EventScript& script);

// The text a value is edited as: a quoted text without its quotes and
// escapes.
QString EditableTestValue(const QString& value);

// The script's text with the test's lines in front: a SET line per row,
// the last row's first, then a LOCAL line per parameter, the last one's
// first; each line ends with CR LF.
QString ScriptTestText(const EventScript& script, const std::vector<ScriptTestRow>& rows);

// Why a test does not run: a box's title and text.
struct ScriptTestRefusal {
    QString title;
    QString text;
};

// Writes the test copy of the script to the project folder. Refused, with
// nothing written, when the copy does not compile or cannot be written.
std::optional<ScriptTestRefusal> WriteScriptTestFile(const EventScript& script,
                                                     const std::vector<ScriptTestRow>& rows);

// The engine's arguments, each its own: "/scripttest", "/test" and the
// folder with one trailing "/".
QStringList ScriptTestArguments(const QString& folder);

// Plays the written test in the engine and returns once it has ended: the
// editor's resources are released meanwhile, the settings record the test
// command, and setEnabled(false) and (true) bracket the run. False when the
// engine could not be started or a test already runs.
bool PlayScriptTest(const std::function<void(bool enabled)>& setEnabled);

}  // namespace tk
