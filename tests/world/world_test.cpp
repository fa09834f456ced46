/*
 * Supplies the script library, the script builder and the set-up that the world tests share.
 * Script turns a short text into a linked EventScript; when it runs, its calls to Log and Give
 * arrive in LoggingLibrary, where a test reads the results with Take. SetUp must run before
 * scripts are built, because it resets the globals and then initializes the symbols.
 */
#include "world/world_test.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/model/script_state.h"
#include "engine/script/value_ops.h"
#include "engine/world/globals.h"
#include "engine/world/shell_port.h"

namespace tk::testing {

void LoggingLibrary::AccessGlobalCommand(int32_t symbol, ScriptValue&, std::vector<ScriptValue>& arguments,
                                         int32_t lastArgument, ScriptValue& result, bool, const Variant&, bool) {
    // lastArgument is an index: -1 gives an empty value, 0 the single argument itself, and 2 a
    // list of three.
    Variant value = lastArgument >= 0 ? arguments[0].Value : Variant();
    if (lastArgument > 0) {
        std::vector<Variant> list;
        for (int32_t n = 0; n <= lastArgument; ++n) list.push_back(arguments[size_t(n)].Value);
        value = Variant(std::move(list));
    }
    if (symbol == InternSymbol(u"Log")) {
        const CallFrame& frame = TopFrame();
        log.push_back({ValueText(value), frame.MapIndex, frame.Related[RelatedActor]});
    } else if (symbol == InternSymbol(u"Give")) {
        // A return is passed on as a signal: a list of the signal's kind and the returned value.
        result = {ObjectType::Signal, Variant(std::vector<Variant>{Variant(int32_t(SignalReturn)), value}), 0};
    } else {
        RaiseUnknownIdentifier(symbol);
    }
}

std::vector<QString> LoggingLibrary::Take() {
    std::vector<QString> texts;
    for (const LogEntry& entry : log) texts.push_back(entry.text);
    // The map index and actor of each entry are lost here, so a test that needs them reads log
    // before calling Take.
    log.clear();
    return texts;
}

EventScript Script(const char* text) {
    EventScript script;
    script.Text = QString::fromUtf8(text).replace(u'|', QStringLiteral("\r\n"));
    CompileEventScript(script);
    script.IsCompiled = !script.Statements.empty();
    LinkEventScript(script, true);
    return script;
}

void WorldTest::SetUp() {
    WorldGlobals::ResetAll();
    InitializeSymbols();
    CurrentHost = HostProgram::Player;
    PlayingFlag = true;
    SetTickCountOverride(1000);
    EnginePorts ports;
    ports.library = &library;
    InstallPorts(ports);
}

void WorldTest::TearDown() {
    // Removes the engine's pointer to library before the fixture is destroyed.
    InstallPorts({});
    SetTickCountOverride(std::nullopt);
    WorldGlobals::ResetAll();
}

}  // namespace tk::testing
