// A built-in command found through the dispatcher's table costs, relative to
// the simplest expression, no more than Lua's call does: a script loop
// calling Math.Abs on a local against the same loop adding 1 to it, beside
// the same two loops in Lua 5.4 in the same run. "ratio" is our call/add
// ratio divided by Lua's (at most 1); "call_vs_add" and "lua_call_vs_add"
// are the two ratios themselves. Math.Abs is one of the calls the executor
// computes in its short form; Math.Int(y / 4) beside Lua's math.floor(y / 4)
// goes through the general dispatch ("int_ratio", "int_call_vs_add",
// "lua_int_call_vs_add"). The bare loop, with a plain copy as its body, shows
// the share of the loop itself.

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
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/global_commands.h"
#include "engine/script/script_library.h"
#include "engine/script/trigger_runner.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdio>
#include <string>

namespace {

constexpr int LoopCount = 1000;
constexpr int FirstSlot = 5;

// A script error is printed, so that a failing loop says why.
class PrintingHooks : public tk::NullHost, public tk::NullSessionPort {
public:
    void ShowMessage(const QString& text, const QString&, tk::MessageIcon) override { Print(text); }
    void ReportError(const QString& text) override { Print(text); }

private:
    static void Print(const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
};

void StartPlaying() {
    static tk::CommandLibrary library;
    static PrintingHooks hooks;
    tk::InitializeSymbols();
    tk::InitializeData(true);
    tk::InitializeGlobalCommands();
    tk::InstallPorts({.host = &hooks, .session = &hooks, .library = &library});
    tk::PlayingFlag = true;
}

void StopPlaying() {
    tk::PlayingFlag = false;
    tk::InstallPorts({});
}

// The loop with the body in a global script slot; x ends as the body's value.
void PrepareLoop(int slot, const char* body) {
    tk::EventScript& script = tk::GlobalScripts[slot];
    script = tk::EventScript{};
    script.Text = QStringLiteral("LOCAL i\r\nLOCAL x\r\nLOCAL y\r\nSET y = -3\r\n:top\r\n%1\r\nSET i = i + 1\r\n"
                                 "IF i < %2\r\nGOTO top\r\nENDIF\r\nReturn(i * 100 + x)")
                      .arg(QString::fromLatin1(body))
                      .arg(LoopCount);
    tk::CompileEventScript(script);
    script.IsCompiled = true;
    tk::LinkEventScript(script, true);
}

tk::Variant RunOnce(int slot) {
    // The update starts the infinite-loop guard before the scripts of a frame.
    tk::GuardStartTick = tk::TickCount();
    return tk::RunEventScript(tk::ScriptOwnerKind::System, slot, 0, -1, -1, tk::NoRelated, true, true);
}

// What a loop whose body leaves x at `x` returns.
tk::Variant Expected(int32_t x) { return tk::Variant(int32_t(LoopCount * 100 + x)); }

void RunLoop(benchmark::State& state, const char* body, int32_t x) {
    StartPlaying();
    PrepareLoop(FirstSlot, body);
    // A loop that stopped early (an error) would measure nothing.
    if (!(RunOnce(FirstSlot) == Expected(x))) state.SkipWithError("the loop did not run to its end");
    tk::Variant result;
    for (auto _ : state) {
        result = RunOnce(FirstSlot);
        benchmark::DoNotOptimize(result);
    }
    if (!(result == Expected(x))) state.SkipWithError("a timed loop did not run to its end");
    state.SetItemsProcessed(state.iterations() * LoopCount);
    StopPlaying();
}

void BM_LoopCopyingALocal(benchmark::State& state) { RunLoop(state, "SET x = y", -3); }
void BM_LoopAddingToALocal(benchmark::State& state) { RunLoop(state, "SET x = y + 1", -2); }
void BM_LoopCallingMathAbs(benchmark::State& state) { RunLoop(state, "SET x = Math.Abs(y)", 3); }

// The same loop in Lua; returns i * 100 + x as ours does.
class LuaLoop {
public:
    explicit LuaLoop(const std::string& body) : lua_(luaL_newstate()) {
        luaL_openlibs(lua_);
        const std::string text = "local i, x, y = 0, 0, -3\n::top::\n" + body +
                                 "\ni = i + 1\nif i < " + std::to_string(LoopCount) +
                                 " then goto top end\nreturn i * 100 + x\n";
        ok_ = luaL_loadstring(lua_, text.c_str()) == LUA_OK;
        if (ok_) chunk_ = luaL_ref(lua_, LUA_REGISTRYINDEX);
    }
    ~LuaLoop() { lua_close(lua_); }
    LuaLoop(const LuaLoop&) = delete;
    LuaLoop& operator=(const LuaLoop&) = delete;

    // The loop's result, or -1 when it failed.
    lua_Integer Run() {
        if (!ok_) return -1;
        lua_rawgeti(lua_, LUA_REGISTRYINDEX, chunk_);
        if (lua_pcall(lua_, 0, 1, 0) != LUA_OK) {
            lua_settop(lua_, 0);
            return -1;
        }
        const lua_Integer result = lua_tointeger(lua_, -1);
        lua_settop(lua_, 0);
        return result;
    }

private:
    lua_State* lua_;
    bool ok_ = false;
    int chunk_ = LUA_NOREF;
};

// The six loops side by side in every iteration.
void BM_CallAgainstAddBesideLua(benchmark::State& state) {
    constexpr int CallSlot = FirstSlot, AddSlot = FirstSlot + 1, IntSlot = FirstSlot + 2;
    StartPlaying();
    PrepareLoop(CallSlot, "SET x = Math.Abs(y)");
    PrepareLoop(AddSlot, "SET x = y + 1");
    PrepareLoop(IntSlot, "SET x = Math.Int(y / 4)");
    LuaLoop luaCall("x = math.abs(y)"), luaAdd("x = y + 1"), luaInt("x = math.floor(y / 4)");
    const lua_Integer luaCallExpected = LoopCount * 100 + 3, luaAddExpected = LoopCount * 100 - 2;
    // Int(-0.75) is -1, rounded down; of a Double, a Double.
    const lua_Integer luaIntExpected = LoopCount * 100 - 1;
    const tk::Variant intExpected{double(luaIntExpected)};
    bench::PairedTiming call, add, intCall;
    bool right = RunOnce(CallSlot) == Expected(3) && RunOnce(AddSlot) == Expected(-2) &&
                 RunOnce(IntSlot) == intExpected && luaCall.Run() == luaCallExpected &&
                 luaAdd.Run() == luaAddExpected && luaInt.Run() == luaIntExpected;
    if (!right) {
        state.SkipWithError("a loop did not run to its result");
        StopPlaying();
        return;
    }
    tk::Variant ours, oursAdd, oursInt;
    lua_Integer theirs = 0, theirsAdd = 0, theirsInt = 0;
    for (auto _ : state) {
        call.Iterate(
            state, [&] { ours = RunOnce(CallSlot); }, [&] { theirs = luaCall.Run(); });
        intCall.Iterate(
            state, [&] { oursInt = RunOnce(IntSlot); }, [&] { theirsInt = luaInt.Run(); });
        // Last, so that the iteration's time stays the add loop's.
        add.Iterate(
            state, [&] { oursAdd = RunOnce(AddSlot); }, [&] { theirsAdd = luaAdd.Run(); });
        right &= ours == Expected(3) && oursAdd == Expected(-2) && oursInt == intExpected &&
                 theirs == luaCallExpected && theirsAdd == luaAddExpected && theirsInt == luaIntExpected;
    }
    if (!right) state.SkipWithError("a timed loop did not run to its result");
    const double ourRatio = call.Ours() / add.Ours(), luaRatio = call.Reference() / add.Reference();
    state.counters["call_vs_add"] = ourRatio;
    state.counters["lua_call_vs_add"] = luaRatio;
    state.counters["ratio"] = ourRatio / luaRatio;
    const double ourIntRatio = intCall.Ours() / add.Ours(), luaIntRatio = intCall.Reference() / add.Reference();
    state.counters["int_call_vs_add"] = ourIntRatio;
    state.counters["lua_int_call_vs_add"] = luaIntRatio;
    state.counters["int_ratio"] = ourIntRatio / luaIntRatio;
    StopPlaying();
}

// The dispatcher alone, called as the executor calls it.
void BM_DispatchMathAbs(benchmark::State& state) {
    StartPlaying();
    std::vector<tk::ScriptValue> arguments{{tk::ObjectType::Value, tk::Variant(int32_t(-3)), 0}};
    tk::ScriptValue object, result;
    const tk::Variant none;
    for (auto _ : state) {
        tk::AccessGlobalCommand(tk::BuiltInSymbols.MathAbs, object, arguments, 0, result, false, none, false);
        benchmark::DoNotOptimize(result);
    }
    if (!(result.Value == tk::Variant(int32_t(3)))) state.SkipWithError("Math.Abs(-3) did not give 3");
    StopPlaying();
}

BENCHMARK(BM_CallAgainstAddBesideLua)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DispatchMathAbs);
BENCHMARK(BM_LoopCopyingALocal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopAddingToALocal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopCallingMathAbs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
