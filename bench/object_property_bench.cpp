// An actor property read and written from a script loop,
//   SET Char("Guard").X = Char("Guard").X + 1
// against Lua 5.4 running t.x = t.x + 1 on a table in the same run ("ratio":
// ours / Lua's, at most 3). Both results are checked: X and t.x grew by the
// loop count. The parts of one statement are timed apart, to show where the
// time goes: the bare loop, resolving the scripting ID (the resolver alone
// and through the Char command), and the property layer's get and set of X
// (dispatch, handler, binding and, for the set, the actor's collision).

#include "bench/lua_chunk.h"
#include "bench/paired_timing.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/load/data_defaults.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/objects/start_engine.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/script_library.h"
#include "engine/script/trigger_runner.h"
#include "engine/session/globals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int32_t Rounds = 100000;
constexpr int32_t LoopSlot = 5;
constexpr int32_t Keep = 0;
// The guard second, so that a resolver answering the first actor or the
// default index 0 is told from one that finds the guard.
constexpr int32_t Guard = 1;
constexpr float ScoutX = 96, GuardStartX = 40;

// A script error is printed and kept, so that a failing loop says why.
class ErrorKeepingHooks : public tk::NullHost, public tk::NullSessionPort {
public:
    void ShowMessage(const QString& text, const QString&, tk::MessageIcon) override { Keep(text); }
    void ReportError(const QString& text) override { Keep(text); }
    std::string lastError;

private:
    void Keep(const QString& text) {
        lastError = text.toStdString();
        std::fprintf(stderr, "%s\n", lastError.c_str());
    }
};

ErrorKeepingHooks hooks;

// One map of 16 x 16 cells with the guard and a scout on it, the engine
// started through its composition root.
void StartWorld() {
    tk::SessionGlobals::ResetAll();
    tk::StartEngine({.host = &hooks, .session = &hooks});
    tk::CurrentHost = tk::HostProgram::Player;
    tk::PlayingFlag = true;
    tk::InitializeData(true);
    tk::GameMap map;
    map.Name = QStringLiteral("Keep");
    map.UpperX = 15, map.UpperY = 15, map.UpperZ = 0;
    for (tk::TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.assign(256, 0);
        layer.TileGrid.assign(256, 0);
    }
    for (const char* name : {"Character Scout", "Character Guard"}) {
        tk::Actor actor = tk::ActorDefaults;
        actor.Name = QString::fromUtf8(name);
        actor.X = map.Actors.empty() ? ScoutX : GuardStartX, actor.Y = 32;
        map.Actors.push_back(actor);
    }
    tk::Maps.Append(std::move(map));
    tk::SetTickCountOverride(1000);
}

void StopWorld() {
    tk::PlayingFlag = false;
    tk::InstallPorts({});
    tk::SetTickCountOverride(std::nullopt);
    tk::SessionGlobals::ResetAll();
}

float& GuardX() { return tk::Maps[Keep].Actors[Guard].X; }

// Whether a resolved value is the guard of the keep.
bool IsGuard(const tk::ScriptValue& value) {
    return value.ObjectType == tk::ObjectType::Character && value.Container == Keep &&
           value.Value == tk::Variant(Guard);
}

// The loop with the body in a global script slot.
void PrepareLoop(const char* body) {
    tk::EventScript& script = tk::GlobalScripts[LoopSlot];
    script = tk::EventScript{};
    script.Text = QStringLiteral("LOCAL i\r\n:loop\r\nSET i = i + 1\r\n%1\r\nIF i < %2\r\nGOTO loop\r\nENDIF")
                      .arg(QString::fromLatin1(body))
                      .arg(Rounds);
    tk::CompileEventScript(script);
    script.IsCompiled = !script.Statements.empty();
    tk::LinkEventScript(script, true);
}

// The guard's X after one run from 0; -1 when the script failed.
float RunLoop() {
    GuardX() = 0;
    hooks.lastError.clear();
    tk::GuardStartTick = tk::TickCount();
    tk::RunEventScript(tk::ScriptOwnerKind::System, LoopSlot, 0, -1, -1, tk::NoRelated, true, true);
    return hooks.lastError.empty() ? GuardX() : -1.0f;
}

std::string LuaLoop() {
    return "local t = {x = 0}\n"
           "local i = 0\n"
           "::loop::\n"
           "i = i + 1\n"
           "t.x = t.x + 1\n"
           "if i < " + std::to_string(Rounds) + " then goto loop end\n"
           "return t.x\n";
}

void BM_PropertyLoopBesideLua(benchmark::State& state) {
    StartWorld();
    PrepareLoop("SET Char(\"Guard\").X = Char(\"Guard\").X + 1");
    bench::LuaChunk lua(LuaLoop());
    bench::PairedTiming timing;
    float ours = RunLoop();
    int64_t theirs = lua.Run();
    for (auto _ : state) {
        if (ours != float(Rounds) || theirs != Rounds) {
            const std::string why = "X did not grow by the loop count (ours " + std::to_string(ours) + ", Lua's " +
                                    std::to_string(theirs) + "). " + hooks.lastError;
            state.SkipWithError(why.c_str());
            break;
        }
        timing.Iterate(
            state, [&] { ours = RunLoop(); }, [&] { theirs = lua.Run(); });
    }
    state.counters["ns/statement"] = timing.Ours() * 1e9 / (double(Rounds) * double(state.iterations()));
    state.counters["lua_ns/statement"] = timing.Reference() * 1e9 / (double(Rounds) * double(state.iterations()));
    timing.Report(state);
    StopWorld();
}
BENCHMARK(BM_PropertyLoopBesideLua)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same loop without the property statement: the loop's own share.
void BM_BareLoop(benchmark::State& state) {
    StartWorld();
    PrepareLoop("");
    for (auto _ : state) {
        if (RunLoop() != 0) {
            state.SkipWithError(hooks.lastError.c_str());
            break;
        }
    }
    state.counters["ns/round"] =
        benchmark::Counter(double(Rounds), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    StopWorld();
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);

// Resolving the scripting ID alone.
void BM_ResolveCharacterId(benchmark::State& state) {
    StartWorld();
    const QString guard = QStringLiteral("Guard");
    if (!IsGuard(tk::ResolveCharacterId(guard, -1, true, false))) {
        state.SkipWithError("\"Guard\" did not resolve to the guard");
        StopWorld();
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(tk::ResolveCharacterId(guard, -1, true, false));
    StopWorld();
}
BENCHMARK(BM_ResolveCharacterId);

// Char("Guard") through the global command dispatcher.
void BM_CharCommand(benchmark::State& state) {
    StartWorld();
    const int32_t symbol = tk::InternSymbol(u"Char");
    tk::ScriptValue none;
    std::vector<tk::ScriptValue> arguments = {{tk::ObjectType::Value, tk::Variant(QStringLiteral("Guard")), 0}};
    tk::ScriptValue result;
    auto call = [&] {
        result = tk::ScriptValue{};
        tk::Library().AccessGlobalCommand(symbol, none, arguments, 0, result, false, tk::Variant(), false);
    };
    call();
    if (!IsGuard(result)) {
        state.SkipWithError(("Char(\"Guard\") did not give the guard. " + hooks.lastError).c_str());
        StopWorld();
        return;
    }
    for (auto _ : state) {
        call();
        benchmark::DoNotOptimize(result);
    }
    StopWorld();
}
BENCHMARK(BM_CharCommand);

// The property layer: dispatch, the X handler, the binding's read and the merge.
void BM_AccessGetX(benchmark::State& state) {
    StartWorld();
    const int32_t symbol = tk::InternSymbol(u"X");
    tk::ScriptValue guard{tk::ObjectType::Character, tk::Variant(Guard), Keep};
    std::vector<tk::ScriptValue> arguments;
    tk::ScriptValue result;
    auto get = [&] {
        result = tk::ScriptValue{};
        tk::AccessObjectProperty(symbol, guard, arguments, -1, result, false, tk::Variant());
    };
    get();
    if (result.Value.type() != tk::Variant::Single || result.Value.asSingle() != GuardStartX) {
        state.SkipWithError(("X did not read the guard's X. " + hooks.lastError).c_str());
        StopWorld();
        return;
    }
    for (auto _ : state) {
        get();
        benchmark::DoNotOptimize(result);
    }
    StopWorld();
}
BENCHMARK(BM_AccessGetX);

// The set: dispatch, the conversion and the actor's collision registered again.
void BM_AccessSetX(benchmark::State& state) {
    StartWorld();
    const int32_t symbol = tk::InternSymbol(u"X");
    tk::ScriptValue guard{tk::ObjectType::Character, tk::Variant(Guard), Keep};
    std::vector<tk::ScriptValue> arguments;
    const tk::Variant value(48.0);
    for (auto _ : state) {
        tk::ScriptValue result;
        tk::AccessObjectProperty(symbol, guard, arguments, -1, result, true, value);
        benchmark::DoNotOptimize(result);
    }
    if (GuardX() != 48.0f) state.SkipWithError("X was not set");
    StopWorld();
}
BENCHMARK(BM_AccessSetX);

}  // namespace

BENCHMARK_MAIN();
