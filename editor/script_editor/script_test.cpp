/*
 * Runs a script by itself in the test engine. ScriptTestIdentifiers compiles a copy to find what
 * the script reads, WriteScriptTestFile puts the chosen values in front of another copy and saves
 * it compiled, and PlayScriptTest starts the engine on the project folder. The file has to be
 * written before the play, which does not write it itself. The project's global variables,
 * switches and folder are read from shared state.
 */
#include "editor/script_editor/script_test.h"

#include "editor/map/map_test_run.h"
#include "editor/project/editor_paths.h"
#include "editor/project/text_procedures.h"
#include "editor/script/script_text_helpers.h"
#include "editor/script_editor/node_argument_values.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/io/byte_stream.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/load/resource_release.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"

#include <algorithm>

namespace tk {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString NumberForm(const Variant& value) { return FormatNumberText(ToNumber(value)); }

// The variable a bound token reads, or null for a token that names none the
// test gives a value to.
const ScriptVariable* Entry(const std::vector<ScriptVariable>& list, int32_t index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. The pointer refers into the list and lasts only while the list is unchanged.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

std::optional<ScriptTestRow> RowOf(const ScriptToken& token, const EventScript& script,
                                   const EventScript& compiled) {
    const int32_t index = token.Value.asLong();
    const ScriptVariable* entry = nullptr;
    switch (token.Kind) {
        case TokenKind::StaticVariable:
            // The script's own list comes first because it holds the current value; the compiled
            // copy's list serves an index the script's list does not reach.
            entry = Entry(script.StaticVariables, index);
            if (!entry) entry = Entry(compiled.StaticVariables, index);
            break;
        case TokenKind::Parameter: entry = Entry(script.Parameters, index); break;
        case TokenKind::GlobalVariable: entry = Entry(GlobalVariables, index); break;
        case TokenKind::Switch:
            if (index < 0 || static_cast<size_t>(index) >= Switches.size()) return std::nullopt;
            // The comparison makes the value a Boolean, so a set switch is listed as -1 whatever
            // non-zero value it stores.
            return ScriptTestRow{KnownSymbolName(Switches[static_cast<size_t>(index)].Symbol),
                                 FormatTestValue(Variant(Switches[static_cast<size_t>(index)].Value != 0))};
        default: return std::nullopt;
    }
    if (!entry) return std::nullopt;
    return ScriptTestRow{KnownSymbolName(entry->Symbol), FormatTestValue(entry->Value)};
}

}  // namespace

QString FormatTestValue(const Variant& value) {
    if (value.isEmpty()) return QStringLiteral("\"\"");
    if (value.type() == Variant::Null) return {};
    if (value.isNumber()) return NumberForm(value);
    // The text 12 is written bare as a number, while 12a is written as a quoted literal.
    if (value.isText()) return IsStrictNumber(value) ? NumberForm(value) : QuotedLiteral(value.asText());
    return {};
}

QString CompileTestScript(EventScript& script) {
    QString error;
    try {
        CompileEventScript(script);
    } catch (const Error& failure) {
        script.Statements.clear();
        error = failure.text;
    }
    // Linking also runs after a failed compile, then on a script without statements. An empty
    // script likewise ends with IsCompiled False but returns no error, so callers judge success by
    // the returned text.
    LinkEventScript(script, true);
    script.NeedsCompile = false;
    script.IsCompiled = !script.Statements.empty();
    return error;
}

std::vector<ScriptTestRow> ScriptTestIdentifiers(const EventScript& script) {
    EventScript compiled = script;
    CompileTestScript(compiled);
    std::vector<ScriptTestRow> rows;
    for (const ScriptStatement& statement : compiled.Statements) {
        for (const ScriptToken& token : statement.Tokens) {
            std::optional<ScriptTestRow> row = RowOf(token, script, compiled);
            if (!row || row->identifier.isEmpty()) continue;
            const bool listed = std::any_of(rows.begin(), rows.end(), [&](const ScriptTestRow& other) {
                // Rows are told apart by name alone, so a static and a switch of the same name
                // share the row of whichever is read first.
                return other.identifier == row->identifier;
            });
            if (!listed) rows.push_back(std::move(*row));
        }
    }
    return rows;
}

QString EditableTestValue(const QString& value) {
    if (!IsQuotedLiteral(value)) return value;
    // The outer quotes go first, then the escapes are undone: "say ''hi''" becomes say "hi", and a
    // pilcrow becomes a line break.
    QString text = value.mid(1, value.size() - 2);
    text.replace(QStringLiteral("''"), QStringLiteral("\""));
    text.replace(QStringLiteral("\u00B6"), CrLf);
    return text;
}

QString ScriptTestText(const EventScript& script, const std::vector<ScriptTestRow>& rows) {
    // Each line is put in front of the text so far, which reverses the order. Parameters P, Q and
    // rows A, B give SET B, SET A, LOCAL Q, LOCAL P, then the script.
    QString text = script.Text;
    for (const ScriptVariable& parameter : script.Parameters)
        text = QStringLiteral("LOCAL ") + KnownSymbolName(parameter.Symbol) + CrLf + text;
    for (const ScriptTestRow& row : rows)
        text = QStringLiteral("SET ") + row.identifier + QStringLiteral(" = ") + row.value + CrLf + text;
    return text;
}

std::optional<ScriptTestRefusal> WriteScriptTestFile(const EventScript& script,
                                                     const std::vector<ScriptTestRow>& rows) {
    const QString title = QStringLiteral("Test Error");
    if (GameFolder.isEmpty()) return ScriptTestRefusal{title, QStringLiteral("No project is open.")};
    EventScript test = script;
    test.Text = ScriptTestText(script, rows);
    // A test that cannot compile would only start an engine that does nothing.
    const QString error = CompileTestScript(test);
    if (!error.isEmpty()) return ScriptTestRefusal{QStringLiteral("Compile Error"), error};
    // An Error from building the stream or from saving it becomes a refusal here, so the caller
    // needs no handler for it.
    try {
        ByteStream stream;
        WriteEventScript(stream, test, false, false);
        stream.Trim();
        SaveFileAtomic(ProjectFilePath(GameFolder, QString::fromLatin1(ScriptTestFileName)), stream.buffer);
    } catch (const Error& failure) {
        return ScriptTestRefusal{title, failure.text};
    }
    return std::nullopt;
}

QStringList ScriptTestArguments(const QString& folder) {
    const QString trailing = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return {QStringLiteral("/scripttest"), QStringLiteral("/test"), folder + trailing};
}

bool PlayScriptTest(const std::function<void(bool enabled)>& setEnabled) {
    // Tested before anything is released, so a second call leaves the running test and the
    // editor's resources alone.
    if (RunningTestEngine) return false;
    TerminateResources(AllResourceKinds);
    if (setEnabled) setEnabled(false);
    WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Test"),
                   QStringLiteral("/scripttest /test"));
    const bool started = PlayInTestEngine(TestEngineProgramPath(), ScriptTestArguments(GameFolder));
    if (setEnabled) setEnabled(true);
    // Runs whether or not the engine started, because the resources were released before the
    // attempt.
    Session().InitResources(AllResourceKinds);
    return started;
}

}  // namespace tk
