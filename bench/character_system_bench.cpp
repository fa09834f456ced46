// The character system on the large map (256 x 256 cells): one frame of
// 1,000 characters walking their routes, a quarter of them with the AI
// looking out, each with a touch trigger script, timed beside the collision
// queries of the same frame alone (each actor's step test and its shape test
// where it stands); "ratio" is the frame's time over the queries'. And
// 10,000 starts of short trigger scripts, timed beside the same starts with
// the statement copy every start used to make; "ratio" is the shared starts'
// time over the copying ones' (below 1 is the gain). Before timing, the
// frame must move the walkers and the starts must run their scripts.

#include "large_map_fixture.h"
#include "paired_timing.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/script/executor.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/script/trigger_runner.h"
#include "engine/base/conversions.h"
#include "engine/world/character_ai.h"
#include "engine/world/character_system.h"
#include "engine/world/collision_grid.h"
#include "engine/world/collision_queries.h"
#include "engine/world/game_loop.h"
#include "engine/world/globals.h"
#include "engine/world/placement.h"
#include "engine/world/shape_geometry.h"

#include <calvix/calvix.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace tk::bench {
namespace {

constexpr int32_t Walkers = 1000;
constexpr int32_t FrameMs = 16;
constexpr int32_t ScriptStarts = 10000;
// Movement codes: one step east, one step west.
constexpr int32_t StepEast = 0x41, StepWest = 0x05;

EventScript Compiled(const char* text) {
    EventScript script;
    script.Text = QString::fromUtf8(text).replace(u'|', QStringLiteral("\r\n"));
    CompileEventScript(script);
    script.IsCompiled = !script.Statements.empty();
    LinkEventScript(script, true);
    return script;
}

// Walkers 3 cells apart in rows 6 cells apart, each pacing one cell east
// and back; every fourth has the AI on, hostile to the walkers but seeing
// only 64 units.
void MakeWorld(int32_t sight = 64) {
    WorldGlobals::ResetAll();
    InitializeSymbols();
    PlayingFlag = true;
    CurrentHost = HostProgram::Player;
    // The scripts' guard measures from a pinned clock, as in play.
    SetTickCountOverride(1000);
    ResetStatementGuard();
    FillGameLists();
    for (SpriteSet& set : SpriteSets[PartBody]) set.Collision = DefaultCollisionShape;
    Teams[1].Relations.assign(Teams.size(), 1);
    Teams[2].Relations.assign(Teams.size(), 1);
    Teams[2].Relations[1] = -1;
    GameSettings.GridCellSize = 16;
    calvix::MathInit(16, 256);
    GameMap map = LargeMap();
    map.Actors.resize(Walkers);
    std::mt19937 walls(7);
    LayGroundAndLowBlocks(map, 8, walls);
    std::fill(map.TileLayers[LowerObjects].TileGrid.begin(), map.TileLayers[LowerObjects].TileGrid.end(), 0);
    EventTrigger touch;
    touch.Event = BuiltInSymbols.TriggerActorTouchedActor;
    touch.Script = Compiled("STATIC n|SET n = n + 1");
    // Beside the timed world, the AI counts the targets it takes.
    EventTrigger saw;
    saw.Event = BuiltInSymbols.TriggerActorSawEnemy;
    saw.Script = Compiled("STATIC n|SET n = n + 1");
    for (int32_t i = 0; i < Walkers; ++i) {
        Actor& a = map.Actors[size_t(i)];
        a.X = float((i % 80) * 96 + 48), a.Y = float((i / 80) * 192 + 48);
        a.Route = {StepEast, StepWest};
        a.Triggers = {touch};
        a.BodyShape = DefaultCollisionShape;
        if (i % 4 == 0) a.AIFlags = 1, a.TeamIndex = 2, a.VisualDistance = sight;
        // Facing west it meets the farther walkers of the row before first.
        if (i % 4 == 0 && sight != 64) a.Triggers.push_back(saw), a.Direction = Pi;
    }
    Maps = MapList();
    Maps.Append(std::move(map));
    RefreshTileCollision(0, -1, -1, -1, -1);
    for (int32_t i = 0; i < Walkers; ++i) RegisterActorCollision(0, i);
}

void Frame() {
    FrameElapsed = FrameMs;
    StepElapsed = FrameMs;
    CharacterSystem(0);
}

// The collision queries the frame asks for each actor.
int32_t Queries() {
    int32_t hits = 0;
    for (int32_t i = 0; i < Walkers; ++i) {
        const Actor& a = Maps[0].Actors[size_t(i)];
        hits += MoveActorStep(0, i, a.StepDirection, a.Speed * FrameMs, 0, false, false, -1).Hit;
        hits += TestShapeCollision(0, a.BodyShape, a.X, a.Y, a.Z, a.Direction, a.ScaleX, a.ScaleY, a.ScaleZ, i, -1, -1)
                    .Hit;
    }
    return hits;
}

// Each actor's place, target and targets taken after five frames from a
// fresh world whose AI sees that far.
std::vector<std::array<float, 4>> FiveFrames(int32_t sight) {
    MakeWorld(sight);
    for (int k = 0; k < 5; ++k) Frame();
    std::vector<std::array<float, 4>> out;
    for (const Actor& a : Maps[0].Actors) {
        const std::vector<ScriptVariable>* seen = a.Triggers.size() > 1 ? &a.Triggers[1].Script.StaticVariables : nullptr;
        const float taken = seen != nullptr && !seen->empty() ? float(ToNumber((*seen)[0].Value)) : 0;
        out.push_back({a.X, a.Y, float(a.AIFocusActor), taken});
    }
    return out;
}

void BM_CharacterFrame(benchmark::State& state) {
    // As timed, and with the AI seeing its neighbours, so that targets are
    // taken.
    for (const int32_t sight : {64, 400}) {
        LookOutPlainWalk = true;
        const std::vector<std::array<float, 4>> plain = FiveFrames(sight);
        LookOutPlainWalk = false;
        const std::vector<std::array<float, 4>> walked = FiveFrames(sight);
        const bool targets = std::any_of(plain.begin(), plain.end(), [](const auto& a) { return a[2] >= 0; });
        if (walked != plain || (sight > 64 && !targets)) {
            state.SkipWithError("the look-out over the buckets left other places or targets than the plain walk");
            return;
        }
    }
    MakeWorld();
    std::vector<float> startX;
    for (const Actor& a : Maps[0].Actors) startX.push_back(a.X);
    for (int k = 0; k < 5; ++k) Frame();
    int32_t moved = 0;
    for (size_t i = 0; i < startX.size(); ++i) moved += Maps[0].Actors[i].X != startX[i];
    if (moved < Walkers * 9 / 10 || !BeginLookOutWalk(0)) {
        state.SkipWithError("the walkers did not walk, or the look-out would not walk the buckets");
        return;
    }
    EndLookOutWalk();
    ::bench::PairedTiming timing;
    int32_t hits = 0;
    for (auto _ : state) timing.Iterate(state, Frame, [&] { hits += Queries(); });
    benchmark::DoNotOptimize(hits);
    timing.Report(state);
    state.counters["frame_ms"] = timing.Ours() * 1000 / double(state.iterations());
    state.counters["queries_ms"] = timing.Reference() * 1000 / double(state.iterations());
    WorldGlobals::ResetAll();
    calvix::MathInit(32, 256);
}
BENCHMARK(BM_CharacterFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void StartScripts(bool copying) {
    for (int32_t k = 0; k < ScriptStarts; ++k) {
        const int32_t owner = k % Walkers;
        if (copying) {
            // What every start did before the list was shared.
            std::vector<ScriptStatement> copy = Maps[0].Actors[size_t(owner)].Triggers[0].Script.Statements.Get();
            benchmark::DoNotOptimize(copy.data());
        }
        RunEventScript(ScriptOwnerKind::Actor, owner, 0, -1, 0, NoRelated, true, true);
    }
}

void BM_TriggerScriptStarts(benchmark::State& state) {
    MakeWorld();
    StartScripts(false);
    const std::vector<ScriptVariable>& counted = Maps[0].Actors[0].Triggers[0].Script.StaticVariables;
    if (counted.empty() || ToNumber(counted[0].Value) != ScriptStarts / Walkers) {
        state.SkipWithError("the trigger scripts did not run");
        return;
    }
    ::bench::PairedTiming timing;
    for (auto _ : state) timing.Iterate(state, [] { StartScripts(false); }, [] { StartScripts(true); });
    timing.Report(state);
    state.counters["shared_ms"] = timing.Ours() * 1000 / double(state.iterations());
    state.counters["copying_ms"] = timing.Reference() * 1000 / double(state.iterations());
    WorldGlobals::ResetAll();
    calvix::MathInit(32, 256);
}
BENCHMARK(BM_TriggerScriptStarts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tk::bench

BENCHMARK_MAIN();
