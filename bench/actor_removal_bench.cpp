// Removing 500 marked actors from the large map (5,000 actors) with every
// reference to them fixed, against one copy of the same actor list,
// measured side by side. "ratio" is the removal's time over the copy's: at
// most 5. Before timing, the removal must give what a shifting fix-up per
// removed actor, from the last down, gives.

#include "large_map_fixture.h"

#include "engine/model/script_state.h"
#include "engine/world/actor_indices.h"
#include "engine/world/actor_removal.h"
#include "engine/world/globals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace tk::bench {
namespace {

constexpr int32_t RemovedCount = 500;

// The large map with every tenth actor marked, each actor referring to
// others, a party on it and waiting scripts about its actors.
void MakeMap() {
    WorldGlobals::ResetAll();
    FillGameLists();
    GameMap map = LargeMap();
    std::mt19937 random(3);
    const auto count = int32_t(map.Actors.size());
    for (int32_t i = 0; i < count; ++i) {
        Actor& actor = map.Actors[size_t(i)];
        actor.RemovalRequest = i % (count / RemovedCount) == 3 ? RemovedByScript : -1;
        actor.AIFocusActor = int32_t(random() % uint32_t(count));
        actor.FollowActor = int32_t(random() % uint32_t(count));
        actor.LastTouchedActor = int32_t(random() % uint32_t(count));
        actor.InVehicle = i % 7 == 0 ? int32_t(random() % uint32_t(count)) : -1;
    }
    map.Doors.resize(200);
    for (Door& door : map.Doors) door.OpenedBy = int32_t(random() % uint32_t(count));
    Maps = MapList();
    Maps.Append(std::move(map));
    Players.resize(1);
    Players[0].MapIndex = 0;
    for (int32_t k = 0; k < 4; ++k) Players[0].Party.emplace_back().ActorIndex = 4000 + k;
    for (int32_t k = 0; k < 50; ++k) {
        CallBack& callBack = CallBacks.emplace_back();
        callBack.WaitMap = 0;
        callBack.WaitActor = int32_t(random() % uint32_t(count));
        callBack.SavedFrames.emplace_back().MapIndex = 0;
        callBack.SavedFrames[0].ThisActor = int32_t(random() % uint32_t(count));
    }
}

bool SameReferences(const std::vector<Actor>& a, const std::vector<Actor>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || a[i].AIFocusActor != b[i].AIFocusActor ||
            a[i].FollowActor != b[i].FollowActor || a[i].LastTouchedActor != b[i].LastTouchedActor ||
            a[i].InVehicle != b[i].InVehicle)
            return false;
    return true;
}

bool Checked(benchmark::State& state) {
    const MapList start = Maps;
    const std::vector<CallBack> callBacks = CallBacks;
    const std::vector<Player> players = Players;
    for (int32_t i = int32_t(Maps[0].Actors.size()) - 1; i >= 0; --i)
        if (Maps[0].Actors[size_t(i)].RemovalRequest >= 0) {
            FixActorIndices(0, i, true);
            Maps[0].Actors.erase(Maps[0].Actors.begin() + i);
        }
    const MapList expected = Maps;
    const std::vector<CallBack> expectedCallBacks = CallBacks;
    Maps = start, CallBacks = callBacks, Players = players;
    RemoveMarkedActors(0);
    bool same = Maps[0].Actors.size() == start[0].Actors.size() - RemovedCount &&
                SameReferences(Maps[0].Actors, expected[0].Actors);
    for (size_t d = 0; d < Maps[0].Doors.size(); ++d)
        same = same && Maps[0].Doors[d].OpenedBy == expected[0].Doors[d].OpenedBy;
    for (size_t c = 0; c < CallBacks.size(); ++c)
        same = same && CallBacks[c].WaitActor == expectedCallBacks[c].WaitActor &&
               CallBacks[c].SavedFrames[0].ThisActor == expectedCallBacks[c].SavedFrames[0].ThisActor;
    Maps = start, CallBacks = callBacks, Players = players;
    if (!same) state.SkipWithError("the removal differs from one fix-up per removed actor");
    return same;
}

// Each iteration removes the marked actors from a fresh copy of the map
// (made untimed) and copies the full actor list once, in turn.
void BM_RemoveMarkedActors(benchmark::State& state) {
    MakeMap();
    if (!Checked(state)) return;
    using Clock = std::chrono::steady_clock;
    const std::vector<Actor> actors = Maps[0].Actors;
    const std::vector<CallBack> callBacks = CallBacks;
    const std::vector<Player> players = Players;
    double removal = 0, copying = 0;
    bool removalFirst = true;
    auto remove = [&] {
        Maps[0].Actors = actors, CallBacks = callBacks, Players = players;
        const auto t0 = Clock::now();
        RemoveMarkedActors(0);
        removal += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(Maps[0].Actors.data());
    };
    auto copy = [&] {
        const auto t0 = Clock::now();
        std::vector<Actor> copied = actors;
        benchmark::DoNotOptimize(copied.data());
        copying += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        if (removalFirst) remove(), copy();
        else copy(), remove();
        removalFirst = !removalFirst;
    }
    const double n = double(state.iterations());
    state.counters["ratio"] = removal / copying;
    state.counters["removal_us"] = removal / n / 1000;
    state.counters["copy_us"] = copying / n / 1000;
    WorldGlobals::ResetAll();
}

BENCHMARK(BM_RemoveMarkedActors)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tk::bench

BENCHMARK_MAIN();
