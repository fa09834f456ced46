// A numeric loop in the script language (a counter, arithmetic, a
// comparison and a GOTO) run through the trigger runner, against the same
// loop in Lua 5.4. The script's time per run is to stay within twice Lua's.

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

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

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
class ErrorKeepingHooks : public tk::SessionPort {
public:
    void ReportError(const QString& text) override { lastError = text.toStdString(); }
    std::string lastError;
};

void BM_ScriptLoop(benchmark::State& state) {
    tk::InitializeSymbols();
    ErrorKeepingHooks hooks;
    tk::InstallPorts({.session = &hooks});
    tk::PlayingFlag = true;
    tk::ResetScriptState();
    tk::EventScript& script = tk::GlobalScripts[LoopSlot];
    script = tk::EventScript();
    script.Text = ScriptLoop();
    tk::CompileEventScript(script);
    tk::LinkEventScript(script, true);
    script.IsCompiled = !script.Statements.empty();
    const int64_t expected = ExpectedTotal();
    for (auto _ : state) {
        state.PauseTiming();
        script.StaticVariables.at(0).Value = tk::Variant(int32_t{0});
        // The loop guard measures from the start of the frame.
        tk::GuardStartTick = tk::TickCount();
        state.ResumeTiming();
        const tk::Variant result = tk::RunEventScript(tk::ScriptOwnerKind::System, LoopSlot, 0, -1, -1,
                                                      tk::NoRelated, true, true);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        const tk::Variant& total = script.StaticVariables.at(0).Value;
        if (!result.isEmpty() || total.type() != tk::Variant::Long || total.asLong() != expected) {
            hooks.lastError = "the script loop did not run to its total. " + hooks.lastError;
            state.SkipWithError(hooks.lastError.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["rounds/s"] =
        benchmark::Counter(double(Rounds) * double(state.iterations()), benchmark::Counter::kIsRate);
    tk::PlayingFlag = false;
    tk::InstallPorts({});
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);

void BM_LuaLoop(benchmark::State& state) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    if (luaL_loadstring(lua, LuaLoop().c_str()) != LUA_OK) {
        state.SkipWithError(lua_tostring(lua, -1));
        lua_close(lua);
        return;
    }
    const int chunk = luaL_ref(lua, LUA_REGISTRYINDEX);
    const int64_t expected = ExpectedTotal();
    for (auto _ : state) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(lua, 0, 1, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(lua, -1));
            break;
        }
        const lua_Integer total = lua_tointeger(lua, -1);
        lua_pop(lua, 1);
        if (total != expected) state.SkipWithError("the Lua loop did not run to its total");
    }
    state.counters["rounds/s"] =
        benchmark::Counter(double(Rounds) * double(state.iterations()), benchmark::Counter::kIsRate);
    luaL_unref(lua, LUA_REGISTRYINDEX, chunk);
    lua_close(lua);
}
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
