// A moving actor's shape query on the large map (256 x 256 cells, 8
// layers, 5,000 actors), with 1,000 doors and 1,000 zones in their buckets,
// against the bare grid test of the same shape at the same places, measured
// side by side. "ratio" is the query's time over the grid test's: at most 2.
// Before timing, the query must find a door, a zone and an actor placed in
// its way, and along the walk it must hit wherever the grid test does.

#include "large_map_fixture.h"

#include "engine/formats/map_buckets.h"
#include "engine/world/collision_grid.h"
#include "engine/world/collision_queries.h"
#include "engine/world/globals.h"
#include "engine/world/shape_geometry.h"

#include <calvix/calvix.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>

namespace tk::bench {
namespace {

constexpr int32_t DoorCount = 1000, ZoneCount = 1000;

void MakeMap() {
    WorldGlobals::ResetAll();
    FillGameLists();
    for (SpriteSet& set : SpriteSets[PartBody]) set.Collision = DefaultCollisionShape;
    GameSettings.GridCellSize = 16;
    calvix::MathInit(16, 256);
    GameMap map = LargeMap();
    // Low blocks of 8 units: the walking shape at height 8 stands clear of all.
    std::mt19937 walls(7);
    LayGroundAndLowBlocks(map, 8, walls);
    for (Actor& actor : map.Actors) actor.BodyBox = GetActorBounds(actor);
    std::mt19937 random(11);
    for (int32_t i = 0; i < DoorCount; ++i) {
        Door& door = map.Doors.emplace_back();
        door.X = float(random() % 255) * 32, door.Y = float(random() % 255) * 32;
        door.DoorSetIndex = 0;
        door.OpenStyle = 1;
        door.Box = GetDoorBox(door, 0);
    }
    for (int32_t i = 0; i < ZoneCount; ++i) {
        Zone& zone = map.Zones.emplace_back();
        zone.Left = int32_t(random() % 8000), zone.Top = int32_t(random() % 8000);
        zone.Right = zone.Left + 48, zone.Bottom = zone.Top + 48, zone.Ceiling = 256;
        zone.Block = 1;
    }
    Maps = MapList();
    Maps.Append(std::move(map));
    RefreshTileCollision(0, -1, -1, -1, -1);
    for (int32_t i = 0; i < DoorCount; ++i) BucketDoor(0, i, false);
}

// The walking actor: a turning 32 x 32 shape, of the team of the map's
// actors, on a zig-zag over the whole map.
struct Walk {
    calvix::CollisionShape shape{-16, -16, 16, 16, 0, 64, {}, 0, 1};
    float x = 300, y = 20, dx = 1.5f, dy = 0.7f, angle = 0;
    void Step() {
        x += dx, y += dy, angle += 0.01f;
        if (x < 100 || x > 256 * 32 - 100) dx = -dx;
        if (y < 10 || y > 256 * 32 - 100) dy = -dy;
    }
};

bool Checked(benchmark::State& state) {
    const Door& door = Maps[0].Doors[0];
    const Zone& zone = Maps[0].Zones[0];
    const calvix::CollisionShape& body = DefaultCollisionShape;
    const ShapeCollision atDoor = TestShapeCollision(0, body, door.X + 16, door.Y + 50, 0, 0, 1, 1, 1, -1, -1, -1);
    const ShapeCollision atZone =
        TestShapeCollision(0, body, float(zone.Left + 24), float(zone.Top + 24), 0, 0, 1, 1, 1, -1, -1, -1);
    const ShapeCollision atActor = TestShapeCollision(0, body, 32 * 7, 0, 0, 0, 1, 1, 1, -1, -1, -1);
    if (!atDoor.Hit || atDoor.Door < 0 || !atZone.Hit || atZone.Zone < 0 || atActor.Actor != 7) {
        state.SkipWithError("the query missed an object in its way");
        return false;
    }
    Walk walk;
    const calvix::MapHead head = CollisionHead(Maps[0]);
    for (int i = 0; i < 20000; ++i, walk.Step()) {
        const bool grid = calvix::IntersectArrayCollision(head, walk.shape, walk.angle, 8, walk.x, walk.y, 1, 1, 1);
        const bool query =
            TestShapeCollision(0, walk.shape, walk.x, walk.y, 8, walk.angle, 1, 1, 1, 0, -1, -1).Hit;
        if (grid && !query) {
            state.SkipWithError("the query missed the grid");
            return false;
        }
    }
    return true;
}

// Each iteration is a chunk of 64 steps of the walk, timed once for the
// query and once for the bare grid test, in turn, so that both see the same
// load of the machine; the time reported is the query's per step.
void BM_MovingActorShapeQuery(benchmark::State& state) {
    MakeMap();
    if (!Checked(state)) return;
    // The thread's own time: the time it waits while other work runs on the
    // machine is no part of either side.
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
    };
    constexpr int Chunk = 64;
    Walk walk, bare;
    const calvix::MapHead head = CollisionHead(Maps[0]);
    long hits = 0, gridHits = 0;
    double ours = 0, grid = 0;
    auto queries = [&] {
        const double t0 = now();
        for (int k = 0; k < Chunk; ++k, walk.Step())
            hits += TestShapeCollision(0, walk.shape, walk.x, walk.y, 8, walk.angle, 1, 1, 1, 0, -1, -1).Hit;
        ours += now() - t0;
    };
    auto gridTests = [&] {
        const double t0 = now();
        for (int k = 0; k < Chunk; ++k, bare.Step())
            gridHits -= calvix::IntersectArrayCollision(head, bare.shape, bare.angle, 8, bare.x, bare.y, 1, 1, 1);
        grid += now() - t0;
    };
    // Whichever runs second finds the grid around the walk in the cache: they
    // take turns.
    bool queryFirst = true;
    for (auto _ : state) {
        if (queryFirst) queries(), gridTests();
        else gridTests(), queries();
        queryFirst = !queryFirst;
    }
    benchmark::DoNotOptimize(gridHits);
    const double steps = double(state.iterations()) * Chunk;
    state.counters["ratio"] = ours / grid;
    state.counters["query_ns"] = ours / steps;
    state.counters["grid_ns"] = grid / steps;
    state.counters["hits"] = double(hits) / steps;
    WorldGlobals::ResetAll();
    calvix::MathInit(32, 256);
}

BENCHMARK(BM_MovingActorShapeQuery);

}  // namespace
}  // namespace tk::bench

BENCHMARK_MAIN();
