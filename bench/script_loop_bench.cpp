// A numeric loop in the script language (a counter, arithmetic, a
// comparison and a GOTO) run through the trigger runner, against the same
// loop in Lua 5.4 in the same run ("ratio": ours / Lua's, at most 1.5). Both
// results are checked against the total worked out in C++.

#include "bench/lua_chunk.h"
#include "bench/paired_timing.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int32_t Rounds = 100000;
constexpr int32_t Modulus = 1000003;

// The expected total, worked out in plain C++.
int64_t ExpectedTotal() {
    int64_t total = 0;
    for (int64_t i = 1; i <= Rounds; ++i) total = (total + i * 3) % Modulus;
    return total;
}

// total is STATIC so that its last value is copied back to the script.
QString ScriptLoop() {
    return QStringLiteral(
               "LOCAL i\r\n"
               "STATIC total\r\n"
               ":loop\r\n"
               "SET i = i + 1\r\n"
               "SET total = (total + i * 3) Mod %2\r\n"
               "IF i < %1\r\n"
               "GOTO loop\r\n"
               "ENDIF")
        .arg(Rounds)
        .arg(Modulus);
}

std::string LuaLoop() {
    return "local i, total = 0, 0\n"
           "::loop::\n"
           "i = i + 1\n"
           "total = (total + i * 3) % " + std::to_string(Modulus) + "\n"
           "if i < " + std::to_string(Rounds) + " then goto loop end\n"
           "return total\n";
}

constexpr int32_t LoopSlot = 0;

// Keeps the report of a failed run for the benchmark's error.
class ErrorKeepingHooks : public tk::NullSessionPort {
public:
    void ReportError(const QString& text) override { lastError = text.toStdString(); }
    std::string lastError;
};

// The script in its global slot, compiled and linked.
tk::EventScript& PrepareScript() {
    tk::PlayingFlag = true;
    tk::ResetScriptState();
    tk::EventScript& script = tk::GlobalScripts[LoopSlot];
    script = tk::EventScript();
    script.Text = ScriptLoop();
    tk::CompileEventScript(script);
    tk::LinkEventScript(script, true);
    script.IsCompiled = !script.Statements.empty();
    return script;
}

// The total the script left in its STATIC, -1 when it failed.
int64_t RunScript(tk::EventScript& script) {
    script.StaticVariables.at(0).Value = tk::Variant(int32_t{0});
    // The loop guard measures from the start of the frame.
    tk::GuardStartTick = tk::TickCount();
    const tk::Variant result =
        tk::RunEventScript(tk::ScriptOwnerKind::System, LoopSlot, 0, -1, -1, tk::NoRelated, true, true);
    const tk::Variant& total = script.StaticVariables.at(0).Value;
    if (!result.isEmpty() || total.type() != tk::Variant::Long) return -1;
    return total.asLong();
}

void BM_ScriptLoopBesideLua(benchmark::State& state) {
    tk::InitializeSymbols();
    ErrorKeepingHooks hooks;
    tk::InstallPorts({.session = &hooks});
    tk::EventScript& script = PrepareScript();
    bench::LuaChunk lua(LuaLoop());
    const int64_t expected = ExpectedTotal();
    bench::PairedTiming timing;
    int64_t ours = RunScript(script), theirs = lua.Run();
    for (auto _ : state) {
        if (ours != expected || theirs != expected) {
            hooks.lastError = "a loop did not run to its total (ours " + std::to_string(ours) + ", Lua's " +
                              std::to_string(theirs) + "). " + hooks.lastError;
            state.SkipWithError(hooks.lastError.c_str());
            break;
        }
        timing.Iterate(
            state, [&] { ours = RunScript(script); }, [&] { theirs = lua.Run(); });
    }
    state.counters["rounds/s"] = double(Rounds) * double(state.iterations()) / timing.Ours();
    timing.Report(state);
    tk::PlayingFlag = false;
    tk::InstallPorts({});
}
BENCHMARK(BM_ScriptLoopBesideLua)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
