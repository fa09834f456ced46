// A built-in command found through the dispatcher's table costs about what
// the simplest expression does: a script loop calling Math.Abs on a local
// against the same loop adding 1 to it (the target: at most 1.5 times).
// The bare loop, with a plain copy as its body, shows the share of the loop
// itself in both.

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/load/data_defaults.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/global_commands.h"
#include "engine/script/script_library.h"
#include "engine/script/trigger_runner.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int LoopCount = 1000;
constexpr int ScriptSlot = 5;

// A script error is printed, so that a failing loop says why.
class PrintingHooks : public tk::HostPort, public tk::SessionPort {
public:
    void ShowMessage(const QString& text, const QString&, tk::MessageIcon) override { Print(text); }
    void ReportError(const QString& text) override { Print(text); }

private:
    static void Print(const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
};

void PrepareLoop(const char* body) {
    static tk::CommandLibrary library;
    static PrintingHooks hooks;
    tk::InitializeSymbols();
    tk::InitializeData(true);
    tk::InitializeGlobalCommands();
    tk::InstallPorts({.host = &hooks, .session = &hooks, .library = &library});
    tk::PlayingFlag = true;
    tk::EventScript& script = tk::GlobalScripts[ScriptSlot];
    script = tk::EventScript{};
    script.Text = QStringLiteral("LOCAL i\r\nLOCAL x\r\nLOCAL y\r\nSET y = -3\r\n:top\r\n%1\r\nSET i = i + 1\r\n"
                                 "IF i < %2\r\nGOTO top\r\nENDIF\r\nReturn(i)")
                      .arg(QString::fromLatin1(body))
                      .arg(LoopCount);
    tk::CompileEventScript(script);
    script.IsCompiled = true;
    tk::LinkEventScript(script, true);
}

tk::Variant RunOnce() {
    // The update starts the infinite-loop guard before the scripts of a frame.
    tk::GuardStartTick = tk::TickCount();
    return tk::RunEventScript(tk::ScriptOwnerKind::System, ScriptSlot, 0, -1, -1, tk::NoRelated, true, true);
}

void RunLoop(benchmark::State& state, const char* body) {
    PrepareLoop(body);
    // A loop that stopped early (an error) would measure nothing.
    if (!(RunOnce() == tk::Variant(int32_t(LoopCount)))) state.SkipWithError("the loop did not run to its end");
    for (auto _ : state) {
        tk::Variant result = RunOnce();
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * LoopCount);
    tk::PlayingFlag = false;
    tk::InstallPorts({});
}

void BM_LoopCopyingALocal(benchmark::State& state) { RunLoop(state, "SET x = y"); }
void BM_LoopAddingToALocal(benchmark::State& state) { RunLoop(state, "SET x = y + 1"); }
void BM_LoopCallingMathAbs(benchmark::State& state) { RunLoop(state, "SET x = Math.Abs(y)"); }

// The dispatcher alone, called as the executor calls it.
void BM_DispatchMathAbs(benchmark::State& state) {
    PrepareLoop("SET x = y");
    std::vector<tk::ScriptValue> arguments{{tk::ObjectType::Value, tk::Variant(int32_t(-3)), 0}};
    tk::ScriptValue object, result;
    const tk::Variant none;
    for (auto _ : state) {
        tk::AccessGlobalCommand(tk::BuiltInSymbols.MathAbs, object, arguments, 0, result, false, none, false);
        benchmark::DoNotOptimize(result);
    }
    tk::PlayingFlag = false;
    tk::InstallPorts({});
}

BENCHMARK(BM_DispatchMathAbs);
BENCHMARK(BM_LoopCopyingALocal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopAddingToALocal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopCallingMathAbs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
