// FindActorPath on a 256 x 256 map with 1,000 actors, one of which moves
// before every search, against AIFindPath alone on the grid that search
// painted, timed side by side in one loop. The painted grid is kept between
// searches, so the search should cost at most 1.5 times the bare
// path-finding ("ratio") corner to corner (0); the shorter search (1) shows
// the same cost beside a path half as long. Before timing, the stored path
// is checked against AIFindPath on a grid painted from scratch.

#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/collision_grid.h"
#include "engine/world/globals.h"
#include "engine/world/path_grid.h"
#include "engine/world/placement.h"

#include <calvix/calvix.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using namespace tk;

constexpr int32_t Cells = 256;
constexpr int32_t ActorCount = 1000;
constexpr int32_t Mover = 0;
constexpr int32_t StartCell = 8;
// Corner to corner, and a shorter way.
constexpr int32_t GoalX[] = {247, 150}, GoalY[] = {247, 120};

int32_t Centre(int32_t cell) { return cell * 32 + 16; }

int32_t MakeMap() {
    WorldGlobals::ResetAll();
    GameSettings.GridCellSize = 16;
    calvix::MathInit(16, 256);
    GameMap map;
    map.UpperX = Cells - 1, map.UpperY = Cells - 1, map.UpperZ = 0;
    RefreshTileCollision(map, -1, -1, -1, -1);
    const int32_t m = Maps.Append(map);
    Actor mover;
    mover.Name = QStringLiteral("Character Walker");
    mover.X = float(Centre(StartCell)), mover.Y = float(Centre(StartCell));
    mover.VehicleType = 4;
    mover.TeamIndex = -1;
    mover.BodyShape = DefaultCollisionShape;
    Maps[m].Actors.push_back(mover);
    std::mt19937 random(7);
    while (int32_t(Maps[m].Actors.size()) < ActorCount) {
        const int32_t x = int32_t(random() % Cells), y = int32_t(random() % Cells);
        auto near = [&](int32_t cx, int32_t cy) { return std::abs(x - cx) < 3 && std::abs(y - cy) < 3; };
        if (near(StartCell, StartCell) || near(GoalX[0], GoalY[0]) || near(GoalX[1], GoalY[1])) continue;
        Actor a;
        a.X = float(Centre(x)), a.Y = float(Centre(y));
        a.TeamIndex = 2;
        a.Direction = float(random() % 628) / 100.0f;
        a.BodyShape = DefaultCollisionShape;
        Maps[m].Actors.push_back(a);
    }
    for (int32_t i = 0; i < ActorCount; ++i) RegisterActorCollision(m, i);
    return m;
}

std::vector<int32_t> CodesOf(const std::vector<uint8_t>& steps) {
    std::vector<int32_t> codes;
    for (auto s = steps.rbegin(); s != steps.rend(); ++s) codes.push_back(PathStepCode(*s));
    return codes;
}

std::vector<uint8_t> Alone(int32_t m, int64_t goal) {
    const GameMap& map = Maps[m];
    const Actor& a = map.Actors[Mover];
    const GridExtents e = CollisionExtents(map);
    return calvix::AIFindPath({map.PathGrid.data(), e.Columns, e.Rows, e.Layers}, int32_t(a.X), int32_t(a.Y), 0,
                              Centre(GoalX[goal]), Centre(GoalY[goal]), 0, a.BodyBox, 0, false);
}

bool Find(int32_t m, int64_t goal) {
    return FindActorPath(m, Mover, false, Centre(GoalX[goal]), Centre(GoalY[goal]), 0, 8, false, false, false) == 8;
}

void BM_FindActorPathAfterAMove(benchmark::State& state) {
    const int32_t m = MakeMap();
    const int64_t goal = state.range(0);
    const int32_t moved = ActorCount / 2;
    auto move = [&](int64_t turn) {
        Actor& a = Maps[m].Actors[moved];
        a.X += turn % 2 == 0 ? 40.0f : -40.0f;
        RegisterActorCollision(m, moved);
    };
    // The kept grid gives the path a full repaint gives.
    Find(m, goal);
    move(0);
    if (!Find(m, goal)) return state.SkipWithError("no path");
    const std::vector<int32_t> kept = Maps[m].Actors[Mover].Path;
    RepaintPathGrid(m, Mover, -1, false);
    if (kept != CodesOf(Alone(m, goal)) || kept.empty()) return state.SkipWithError("the kept grid gives another path");

    using Clock = std::chrono::steady_clock;
    Clock::duration finding{}, alone{};
    int64_t turn = 1;
    size_t steps = 0;
    for (auto _ : state) {
        move(turn++);
        const auto t0 = Clock::now();
        const bool found = Find(m, goal);
        const auto t1 = Clock::now();
        const std::vector<uint8_t> path = Alone(m, goal);
        const auto t2 = Clock::now();
        finding += t1 - t0, alone += t2 - t1;
        steps = path.size();
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(path.data());
    }
    if (Maps[m].Actors[Mover].Path != CodesOf(Alone(m, goal))) return state.SkipWithError("the paths differ");
    const double n = double(state.iterations());
    state.counters["find_us"] = std::chrono::duration<double, std::micro>(finding).count() / n;
    state.counters["alone_us"] = std::chrono::duration<double, std::micro>(alone).count() / n;
    state.counters["ratio"] = double(finding.count()) / double(alone.count());
    state.counters["steps"] = double(steps);
    calvix::MathInit(32, 256);
    WorldGlobals::ResetAll();
}

BENCHMARK(BM_FindActorPathAfterAMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
