#include "engine/world/placement.h"

#include "engine/base/settings.h"
#include "engine/model/collision_shapes.h"
#include "engine/model/game_state.h"
#include "engine/world/collision_grid.h"
#include "engine/world/collision_queries.h"
#include "engine/world/terraformation.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <array>

namespace tk {

namespace {

// TerrainHeightAt with the grid's size checked once for all the reads of
// one box.
class HeightReader {
public:
    explicit HeightReader(const GameMap& map)
        : map_(map), sized_(map.HeightGrid.size() == (size_t(map.UpperX) + 2) * (size_t(map.UpperY) + 2)) {}
    float At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x > map_.UpperX + 1 || y > map_.UpperY + 1) return NoFloorHeight;
        if (!sized_) return 0;
        return map_.HeightGrid[size_t(y) * (size_t(map_.UpperX) + 2) + size_t(x)];
    }

private:
    const GameMap& map_;
    bool sized_;
};

// The terrain heights at the corners of cell (cx, cy).
std::array<float, 4> CellCorners(const HeightReader& terrain, int32_t cx, int32_t cy) {
    return {terrain.At(cx, cy), terrain.At(cx + 1, cy), terrain.At(cx, cy + 1), terrain.At(cx + 1, cy + 1)};
}

// The terrain at (px, py), blended from the corners of its cell; a corner
// that carries weight but has no ground gives no ground.
float BlendedHeight(const std::array<float, 4>& heights, int32_t px, int32_t py) {
    const float t = float(px % CellUnits) / float(CellUnits);
    const float u = float(py % CellUnits) / float(CellUnits);
    const std::array<float, 4> weights = {(1 - t) * (1 - u), t * (1 - u), (1 - t) * u, t * u};
    float sum = 0;
    for (size_t k = 0; k < 4; ++k) {
        if (weights[k] == 0) continue;
        if (!HasFloor(heights[k])) return NoFloorHeight;
        sum += heights[k] * weights[k];
    }
    return sum;
}

bool SpanHolds(const BucketSpan& outer, const BucketSpan& inner) {
    for (size_t i = 0; i < 3; ++i)
        if (inner.First[i] < outer.First[i] || inner.Last[i] > outer.Last[i]) return false;
    return true;
}

// The queries find an actor only through the buckets of its BodyBox. A box
// that no longer is the placed one (a step's, or one a resize left) stays
// while its buckets hold the placed box; past them the placed box takes its
// place, so that no query misses the actor.
void KeepBucketsOver(GameMap& map, int32_t actorIndex, Actor& actor, const calvix::CollisionBox& placed) {
    if (SpanHolds(BucketsOf(map, actor.BodyBox), BucketsOf(map, placed))) return;
    MoveActorBuckets(map, actorIndex, actor.BodyBox, placed);
    actor.BodyBox = placed;
}

calvix::CollisionBox PlacedBox(const Actor& actor) {
    return TransformCollisionShape(actor.BodyShape, actor.X, actor.Y, actor.Z, actor.Direction, actor.ScaleX,
                                   actor.ScaleY, actor.ScaleZ);
}

// The placed box becomes the actor's, with its buckets, through which the
// queries find it; mid-step the step's box stays while its buckets hold it.
void TakePlacedBox(GameMap& map, int32_t actorIndex, Actor& actor, const calvix::CollisionBox& placed) {
    if (actor.StepRemaining > 0) {
        KeepBucketsOver(map, actorIndex, actor, placed);
        return;
    }
    MoveActorBuckets(map, actorIndex, actor.BodyBox, placed);
    actor.BodyBox = placed;
}

// The floor RegisterActorCollision found last while a FloorKeeping lives.
struct KeptFloor {
    bool keeping = false, held = false;
    const GameMap* map = nullptr;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float floor = 0;
};
KeptFloor Kept;

float KeptFloorUnder(const GameMap& map, const calvix::CollisionBox& box);

}  // namespace

FloorKeeping::FloorKeeping() { Kept = KeptFloor{true}; }
FloorKeeping::~FloorKeeping() { Kept = KeptFloor{}; }

namespace {

float KeptFloorUnder(const GameMap& map, const calvix::CollisionBox& box) {
    if (Kept.held && Kept.map == &map && Kept.x1 == box.x1 && Kept.y1 == box.y1 && Kept.x2 == box.x2 &&
        Kept.y2 == box.y2)
        return Kept.floor;
    const float floor = FloorUnder(map, box);
    if (Kept.keeping) Kept = KeptFloor{true, true, &map, box.x1, box.y1, box.x2, box.y2, floor};
    return floor;
}

}  // namespace

float FloorUnder(const GameMap& map, const calvix::CollisionBox& box) {
    if (int64_t(box.x2) - box.x1 < 2 || int64_t(box.y2) - box.y1 < 2) return 0;
    const HeightReader terrain(map);
    float floor = NoFloorHeight;
    bool onMap = false;
    const std::array<std::array<int32_t, 2>, 4> points = {
        {{box.x1, box.y1}, {box.x2 - 1, box.y1}, {box.x1, box.y2 - 1}, {box.x2 - 1, box.y2 - 1}}};
    // A box inside one cell reads its corners once.
    std::array<float, 4> corners{};
    int32_t cornersX = -1, cornersY = -1;
    for (const auto& [px, py] : points) {
        const int32_t cx = px / CellUnits, cy = py / CellUnits;
        if (cx < 0 || cy < 0 || cx > map.UpperX || cy > map.UpperY) continue;
        onMap = true;
        if (cx != cornersX || cy != cornersY) corners = CellCorners(terrain, cx, cy), cornersX = cx, cornersY = cy;
        floor = std::max(floor, BlendedHeight(corners, px, py));
    }
    if (!onMap && map.Boundaries[SideFloor] != 0) return 0;
    return floor;
}

void RegisterActorCollision(int32_t mapIndex, int32_t actorIndex) {
    if (!Maps.Contains(mapIndex)) return;
    GameMap& map = Maps[mapIndex];
    if (actorIndex < 0 || actorIndex >= int32_t(map.Actors.size())) return;
    Actor& actor = map.Actors[size_t(actorIndex)];
    if (mapIndex == -1) {
        actor.Floor = 0;
        if (actor.StepRemaining <= 0) actor.BodyBox = {};
        return;
    }
    const calvix::CollisionBox box = PlacedBox(actor);
    actor.Floor = KeptFloorUnder(map, box);
    actor.RunFlags |= ActorMoved;
    TakePlacedBox(map, actorIndex, actor, box);
}

void RenewActorBuckets(int32_t mapIndex, int32_t actorIndex) {
    if (mapIndex < 0 || !Maps.Contains(mapIndex)) return;
    GameMap& map = Maps[mapIndex];
    if (actorIndex < 0 || actorIndex >= int32_t(map.Actors.size())) return;
    Actor& actor = map.Actors[size_t(actorIndex)];
    TakePlacedBox(map, actorIndex, actor, PlacedBox(actor));
}

float SnapToGrid(float v) {
    const float size = float(CellUnits / GridSubCells()), offset = float(GameSettings.GridOffset);
    return std::nearbyint((v - offset) / size) * size + offset;
}

bool SnapActorToGrid(int32_t mapIndex, int32_t actorIndex, int32_t otherActor) {
    if (!Maps.Contains(mapIndex) || actorIndex < 0 || actorIndex >= int32_t(Maps[mapIndex].Actors.size())) return false;
    const int32_t c = CellUnits / GridSubCells();
    auto tryPoint = [&](int32_t dx, int32_t dy) {
        // The list may have grown meanwhile: look the actor up each time.
        Actor& actor = Maps[mapIndex].Actors[size_t(actorIndex)];
        const float x = SnapToGrid(actor.X + float(dx)), y = SnapToGrid(actor.Y + float(dy));
        if (TestShapeCollision(mapIndex, actor.BodyShape, x, y, actor.Z, actor.Direction, actor.ScaleX, actor.ScaleY,
                               actor.ScaleZ, actorIndex, otherActor, -1)
                .Hit)
            return false;
        actor.X = x, actor.Y = y;
        RegisterActorCollision(mapIndex, actorIndex);
        return true;
    };
    if (tryPoint(0, 0)) return true;
    for (int32_t dx = -c; dx <= c; dx += c)
        for (int32_t dy = -c; dy <= c; dy += c)
            if ((dx != 0 || dy != 0) && tryPoint(dx, dy)) return true;
    const int32_t reach = c * (CellUnits / c);
    for (int32_t dx = -reach; dx <= reach; dx += c)
        for (int32_t dy = -reach; dy <= reach; dy += c)
            if ((dx != 0 || dy != 0) && tryPoint(dx, dy)) return true;
    return false;
}

void LinkGridSettings() {
    assert(GameSettings.GridCellSize == 16 && "the game-state reader fixes the cell size");
    calvix::MathInit(CellUnits / GridSubCells(), GameSettings.MinimumCeiling);
}

void StepToward(int32_t input, float& value, float upper, float lower, float rateUp, float rateDown,
                float decayAbove, float decayBelow) {
    const float t = float(FrameElapsed);
    switch (input) {
        case 1:
            value = rateUp == 0 ? upper : std::min(value + rateUp * t, upper);
            break;
        case -1:
            value = rateUp == 0 ? lower : std::max(value + rateDown * t, lower);
            break;
        case 0:
            if (rateUp == 0) {
                value = 0;
            } else if (value > 0) {
                value = std::max(value + decayAbove * t, 0.0f);
            } else if (value < 0) {
                value = std::min(value + decayBelow * t, 0.0f);
            }
            break;
        default: break;
    }
}

}  // namespace tk
