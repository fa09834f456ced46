// One frame of the bullet system with 2,000 flying bullets on the large map
// (256 x 256 cells, 8 layers) with 500 characters of two teams, against the
// collision queries of the same frame alone (each bullet's character hit
// test and, when that misses, its box test), measured side by side. "ratio"
// is the frame's time over the queries' time: the share outside the queries
// stays below the queries' own when it is under 2. Before timing, the frame
// must move every bullet that flies on by its full step and end exactly the
// bullets whose queries hit.

#include "large_map_fixture.h"

#include "engine/base/settings.h"
#include "engine/world/bullet_hits.h"
#include "engine/world/bullets.h"
#include "engine/world/collision_grid.h"
#include "engine/world/collision_queries.h"
#include "engine/world/globals.h"
#include "engine/world/shape_geometry.h"

#include <calvix/calvix.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <random>

namespace tk::bench {
namespace {

constexpr int32_t BulletCount = 2000, CharacterCount = 500, Elapsed = 20;
constexpr float Speed = 0.4f;

std::vector<Bullet> MakeWorld() {
    WorldGlobals::ResetAll();
    FillGameLists();
    for (SpriteSet& set : SpriteSets[PartBody]) set.Collision = DefaultCollisionShape;
    Effects[0].Graphics.resize(1);
    Effects[0].Graphics[0].Width = 8, Effects[0].Graphics[0].Height = 4;
    GameSettings.GridCellSize = 16;
    calvix::MathInit(16, 256);
    GameMap map = LargeMap();
    // Low blocks of 24 units.
    std::mt19937 random(5);
    LayGroundAndLowBlocks(map, 24, random);
    map.Actors.resize(CharacterCount);
    for (size_t i = 0; i < map.Actors.size(); ++i) {
        Actor& a = map.Actors[i];
        a.X = float(64 + random() % 8000), a.Y = float(64 + random() % 8000);
        a.TeamIndex = int32_t(1 + i % 2);
        a.Equipment.clear();
        a.BodyBox = GetActorBounds(a);
    }
    Maps = MapList();
    Maps.Append(std::move(map));
    RefreshTileCollision(0, -1, -1, -1, -1);
    std::vector<Bullet> bullets(BulletCount);
    std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
    for (size_t k = 0; k < bullets.size(); ++k) {
        Bullet& b = bullets[k];
        b.EffectIndex = 0;
        b.Owner = int32_t(k % CharacterCount);
        b.X = float(64 + random() % 8000), b.Y = float(64 + random() % 8000), b.Z = 30;
        b.Direction = angle(random);
        b.Speed = Speed;
        b.Range = 1e6f;
    }
    return bullets;
}

// The queries the bullet system asks for one flying bullet in this frame:
// true when they stop it.
bool Queries(const Bullet& b) {
    const float step = b.Speed * float(Elapsed);
    auto round = [](float v) { return int32_t(std::nearbyint(v)); };
    const int32_t hw = round(4 + step / 2), hh = round(2.0f);
    const int32_t cx = round(b.X + std::cos(b.Direction) * step / 2), cy = round(b.Y + std::sin(b.Direction) * step / 2);
    const CollisionBox box{cx - hw, cy - hh, cx + hw, cy + hh, round(b.Z - 8), round(b.Z + 8)};
    if (HitTestBullet(0, box, b.Direction, b.Owner, b.Damage, b.ItemIndex, -1, false)) return true;
    return TestBoxCollision(0, box, b.Direction, b.Owner, -1, -1, -1, true).Hit;
}

bool Checked(benchmark::State& state, const std::vector<Bullet>& start) {
    std::vector<Bullet> flying;
    int32_t stopped = 0;
    for (const Bullet& b : start) {
        if (Queries(b)) ++stopped;
        else flying.push_back(b);
    }
    Maps[0].Bullets = start;
    FrameElapsed = Elapsed;
    RunBulletSystem(0);
    const std::vector<Bullet>& after = Maps[0].Bullets;
    if (stopped < 10 || after.size() != flying.size()) {
        state.SkipWithError("the frame ended other bullets than its queries stopped");
        return false;
    }
    for (size_t k = 0; k < after.size(); ++k) {
        const Bullet& b = flying[k];
        const float x = b.X + std::cos(b.Direction) * Speed * Elapsed, y = b.Y + std::sin(b.Direction) * Speed * Elapsed;
        if (std::fabs(after[k].X - x) > 2e-3f || std::fabs(after[k].Y - y) > 2e-3f ||
            after[k].Range != b.Range - Speed * Elapsed || after[k].Elapsed != Elapsed) {
            state.SkipWithError("a bullet did not fly its step");
            return false;
        }
    }
    return true;
}

double ThreadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

void BM_BulletSystemFrame(benchmark::State& state) {
    const std::vector<Bullet> start = MakeWorld();
    if (!Checked(state, start)) return;
    double frames = 0, queries = 0;
    int64_t stopped = 0;
    auto frame = [&] {
        Maps[0].Bullets = start;
        const double t0 = ThreadNanoseconds();
        RunBulletSystem(0);
        frames += ThreadNanoseconds() - t0;
    };
    auto alone = [&] {
        const double t0 = ThreadNanoseconds();
        for (const Bullet& b : start) stopped += Queries(b);
        queries += ThreadNanoseconds() - t0;
    };
    // Whichever runs second finds the map in the cache: they take turns.
    bool frameFirst = true;
    for (auto _ : state) {
        if (frameFirst) frame(), alone();
        else alone(), frame();
        frameFirst = !frameFirst;
    }
    benchmark::DoNotOptimize(stopped);
    const double n = double(state.iterations());
    state.counters["ratio"] = frames / queries;
    state.counters["frame_us"] = frames / n / 1e3;
    state.counters["queries_us"] = queries / n / 1e3;
    WorldGlobals::ResetAll();
    calvix::MathInit(32, 256);
}

BENCHMARK(BM_BulletSystemFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tk::bench

BENCHMARK_MAIN();
