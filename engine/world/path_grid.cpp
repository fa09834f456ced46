#include "engine/world/path_grid.h"

#include "engine/base/error.h"
#include "engine/base/variant.h"
#include "engine/model/collision_shapes.h"
#include "engine/model/game_state.h"
#include "engine/script/value_ops.h"
#include "engine/world/collision_grid.h"
#include "engine/world/placement.h"
#include "engine/world/shape_geometry.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tk {

namespace {

constexpr int32_t DeadState = 3;
// The first four blocking boxes are the boundary boxes of a map in play,
// which the grid's own edges replace.
constexpr size_t BoundaryBoxes = 4;
// How many maps keep their painted grid.
constexpr size_t KeptMaps = 4;

int32_t NearestLong(double v) {
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp(std::nearbyint(v), double(INT32_MIN), double(INT32_MAX)));
}

int32_t TruncLong(double v) {
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

// What one painting call paints. Kinds sort in the order of the full
// repaint: actor boxes and shapes by actor, then doors, pick-ups, blocking
// boxes, zones and tiles.
enum class Source : uint8_t { Actor, Door, PickUp, BlockingBox, Zone, Tile };

struct PaintCall {
    Source source = Source::Actor;
    int32_t index = 0;  // in its list; a tile entry's running number
    uint8_t part = 0;   // an actor's box 0, shape 1
    bool shaped = false;
    uint8_t value = 1;
    CollisionBox box;                       // unshaped: PaintArrayRect at angle 0
    const CollisionShape* shape = nullptr;  // shaped: PaintArrayCollision
    float angle = 0;
    int32_t x = 0, y = 0, z = 0;
    float scaleX = 1, scaleY = 1, scaleZ = 1;

    bool SameKey(const PaintCall& o) const { return source == o.source && index == o.index && part == o.part; }
    bool KeyBefore(const PaintCall& o) const {
        if (source != o.source) return source < o.source;
        if (index != o.index) return index < o.index;
        return part < o.part;
    }
};

// Columns and rows (inclusive) a call may paint; empty when First > Last.
struct CellSpan {
    int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool Empty() const { return x1 > x2 || y1 > y2; }
    bool Meets(const CellSpan& o) const { return !Empty() && !o.Empty() && x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};

// The columns (or rows) from world v1 to v2, widened by a cell each way for
// the painters' rounding, held inside 0..count - 1.
void AxisSpan(double v1, double v2, int32_t cell, int32_t count, int32_t& first, int32_t& last) {
    if (!std::isfinite(v1) || !std::isfinite(v2)) {
        first = 0, last = count - 1;
        return;
    }
    const double lo = std::floor(std::min(v1, v2) / cell) - 1, hi = std::floor(std::max(v1, v2) / cell) + 1;
    first = int32_t(std::clamp(lo, 0.0, double(count)));
    last = int32_t(std::clamp(hi, -1.0, double(count - 1)));
}

CellSpan SpanOf(const PaintCall& c, const calvix::GridView& grid, int32_t cell) {
    CellSpan s;
    if (!c.shaped) {
        AxisSpan(c.box.x1, c.box.x2, cell, grid.columns, s.x1, s.x2);
        if (c.box.y1 == 0 && c.box.y2 == 0) {
            s.y1 = 0, s.y2 = grid.rows - 1;
        } else {
            AxisSpan(c.box.y1, c.box.y2, cell, grid.rows, s.y1, s.y2);
        }
        return s;
    }
    // Turned about the position: nothing reaches farther than the farthest
    // corner or point, scaled by the larger scale.
    const CollisionShape& shape = *c.shape;
    double reach = 0;
    auto take = [&](double px, double py) { reach = std::max(reach, std::hypot(px, py)); };
    take(shape.x1, shape.y1), take(shape.x2, shape.y1), take(shape.x1, shape.y2), take(shape.x2, shape.y2);
    for (const calvix::ShapePoint& p : shape.points) take(p.x, p.y);
    reach *= std::max(std::fabs(double(c.scaleX)), std::fabs(double(c.scaleY)));
    AxisSpan(double(c.x) - reach, double(c.x) + reach, cell, grid.columns, s.x1, s.x2);
    if (shape.y1 == 0 && shape.y2 == 0) {
        s.y1 = 0, s.y2 = grid.rows - 1;
    } else {
        AxisSpan(double(c.y) - reach, double(c.y) + reach, cell, grid.rows, s.y1, s.y2);
    }
    return s;
}

void Paint(const PaintCall& c, const calvix::GridView& grid) {
    if (c.shaped) {
        calvix::PaintArrayCollision(grid, *c.shape, c.angle, c.x, c.y, c.z, c.scaleX, c.scaleY, c.scaleZ, c.value);
    } else {
        calvix::PaintArrayRect(grid, c.box, 0, c.value);
    }
}

bool SameCall(const PaintCall& a, const PaintCall& b, const CollisionShape* keptShape) {
    if (!a.SameKey(b) || a.shaped != b.shaped || a.value != b.value) return false;
    if (!a.shaped) return a.box == b.box;
    return a.angle == b.angle && a.x == b.x && a.y == b.y && a.z == b.z && a.scaleX == b.scaleX &&
           a.scaleY == b.scaleY && a.scaleZ == b.scaleZ && *a.shape == *keptShape;
}

bool TakesPart(const Actor& a) {
    return a.NoRect == 0 && a.Block != 0 && a.InVehicle < 0 && a.LifeState != DeadState && a.NonExistent == 0;
}

bool Friendly(const Actor& mover, const Actor& other) {
    if (mover.TeamIndex < 0 || size_t(mover.TeamIndex) >= Teams.size() || other.TeamIndex < 0) return false;
    const std::vector<int32_t>& relations = Teams[size_t(mover.TeamIndex)].Relations;
    return size_t(other.TeamIndex) < relations.size() && relations[size_t(other.TeamIndex)] > 0;
}

bool MayPass(const Zone& zone, const Actor* mover) {
    if (mover == nullptr || mover->TemplateIndex < 0) return false;
    const size_t t = size_t(mover->TemplateIndex);
    return t < zone.TemplatePasses.size() && zone.TemplatePasses[t] != 0;
}

// Every painting call of a full repaint for the mover, in its order.
void ListCalls(const GameMap& map, int32_t mover, int32_t other, bool ignoreFriends, std::vector<PaintCall>& calls) {
    calls.clear();
    const Actor* m = mover >= 0 && size_t(mover) < map.Actors.size() ? &map.Actors[size_t(mover)] : nullptr;
    const bool friendsIgnored = ignoreFriends && m != nullptr && m->TeamIndex >= 0;
    for (size_t i = 0; i < map.Actors.size(); ++i) {
        const Actor& a = map.Actors[i];
        if (int32_t(i) == mover || int32_t(i) == other || !TakesPart(a)) continue;
        if (friendsIgnored && Friendly(*m, a)) continue;
        PaintCall box;
        box.source = Source::Actor, box.index = int32_t(i), box.box = a.BodyBox;
        calls.push_back(box);
        PaintCall shape = box;
        shape.part = 1, shape.shaped = true, shape.shape = &a.BodyShape, shape.angle = a.Direction;
        shape.x = NearestLong(a.X), shape.y = NearestLong(a.Y), shape.z = NearestLong(a.Z);
        shape.scaleX = a.ScaleX, shape.scaleY = a.ScaleY, shape.scaleZ = a.ScaleZ;
        calls.push_back(shape);
    }
    auto boxCall = [&](Source source, size_t index, const CollisionBox& b) {
        PaintCall c;
        c.source = source, c.index = int32_t(index), c.box = b;
        calls.push_back(c);
    };
    for (size_t i = 0; i < map.Doors.size(); ++i)
        if (map.Doors[i].OpenStyle == 0) boxCall(Source::Door, i, map.Doors[i].Box);
    for (size_t i = 0; i < map.PickUps.size(); ++i)
        if (map.PickUps[i].Flag == 0 && map.PickUps[i].EffectIndex >= 0) boxCall(Source::PickUp, i, map.PickUps[i].Box);
    for (size_t i = BoundaryBoxes; i < map.BlockingBoxes.size(); ++i) boxCall(Source::BlockingBox, i, map.BlockingBoxes[i]);
    for (size_t i = 0; i < map.Zones.size(); ++i) {
        const Zone& zone = map.Zones[i];
        if (zone.Block != 0 && zone.NoRect == 0 && !MayPass(zone, m)) boxCall(Source::Zone, i, ZoneBox(zone));
    }
    int32_t entry = 0;
    for (const MapBucket& bucket : map.BucketGrid.Buckets) {
        for (const TileCollisionEntry& e : bucket.Tiles) {
            PaintCall c;
            c.source = Source::Tile, c.index = entry++, c.shaped = true, c.shape = &e.Shape;
            c.x = e.X, c.y = e.Y, c.z = e.Z;
            calls.push_back(c);
        }
    }
}

calvix::GridView ViewOf(Bytes& bytes, const GridExtents& e) { return {bytes.data(), e.Columns, e.Rows, e.Layers}; }

void CopySpan(const Bytes& from, Bytes& to, const GridExtents& e, const CellSpan& s) {
    const size_t width = size_t(s.x2 - s.x1 + 1);
    for (int32_t layer = 0; layer < e.Layers; ++layer)
        for (int32_t y = s.y1; y <= s.y2; ++y) {
            const size_t at = (size_t(layer) * size_t(e.Rows) + size_t(y)) * size_t(e.Columns) + size_t(s.x1);
            std::memcpy(to.data() + at, from.data() + at, width);
        }
}

}  // namespace

// A map's painted grid as the last search left it, and what it was made of.
struct PathGridCache {
    const GameMap* map = nullptr;
    uint64_t lastUse = 0;
    int32_t cell = 0;
    GridExtents extents;
    Bytes base;      // the CollisionGrid painted over
    Bytes prepared;  // the PathGrid left behind
    Bytes scratch;   // where spans are painted again
    std::vector<PaintCall> calls;
    std::vector<CellSpan> spans;
    std::vector<CollisionShape> shapes;  // the shape of each shaped call, as painted
    std::vector<PaintCall> fresh;        // working lists, kept for their capacity
    std::vector<CellSpan> freshSpans;
    std::vector<CellSpan> dirty;
};

namespace {

PathGridCache& CacheFor(const GameMap& map) {
    std::vector<std::shared_ptr<PathGridCache>>& kept = KeptPathGrids.Kept;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& c) { return c->map == &map; });
    if (found == kept.end()) {
        if (kept.size() < KeptMaps) {
            kept.push_back(std::make_shared<PathGridCache>());
            found = kept.end() - 1;
        } else {
            found = std::min_element(kept.begin(), kept.end(),
                                     [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
            **found = PathGridCache{};
        }
        (*found)->map = &map;
    }
    (*found)->lastUse = ++KeptPathGrids.Uses;
    return **found;
}

void Keep(PathGridCache& cache, const GameMap& map, const std::vector<PaintCall>& calls) {
    cache.calls = calls;
    cache.spans.resize(calls.size());
    cache.shapes.resize(calls.size());
    const calvix::GridView view{nullptr, cache.extents.Columns, cache.extents.Rows, cache.extents.Layers};
    for (size_t i = 0; i < calls.size(); ++i) {
        cache.spans[i] = SpanOf(calls[i], view, cache.cell);
        if (calls[i].shaped && !(cache.shapes[i] == *calls[i].shape)) cache.shapes[i] = *calls[i].shape;
    }
    cache.base = map.CollisionGrid;
    cache.prepared = map.PathGrid;
}

void PaintWhole(GameMap& map, const std::vector<PaintCall>& calls, const GridExtents& e) {
    map.PathGrid = map.CollisionGrid;
    const calvix::GridView view = ViewOf(map.PathGrid, e);
    for (const PaintCall& c : calls) Paint(c, view);
}

// The spans of the collision grid that changed since the cache's copy.
void ChangedBase(const GameMap& map, PathGridCache& cache, std::vector<CellSpan>& dirty) {
    const GridExtents& e = cache.extents;
    const size_t width = size_t(e.Columns);
    for (int32_t layer = 0; layer < e.Layers; ++layer)
        for (int32_t y = 0; y < e.Rows; ++y) {
            const size_t at = (size_t(layer) * size_t(e.Rows) + size_t(y)) * width;
            const uint8_t* now = map.CollisionGrid.data() + at;
            const uint8_t* was = cache.base.data() + at;
            if (std::memcmp(now, was, width) == 0) continue;
            const auto first = std::mismatch(now, now + width, was).first - now;
            size_t last = width - 1;
            while (now[last] == was[last]) --last;
            dirty.push_back({int32_t(first), y, int32_t(last), y});
        }
}

// Rows of the PathGrid that no longer hold what the last search left.
void ChangedPrepared(const GameMap& map, PathGridCache& cache, std::vector<CellSpan>& dirty) {
    const GridExtents& e = cache.extents;
    const size_t row = size_t(e.Columns);
    for (int32_t layer = 0; layer < e.Layers; ++layer)
        for (int32_t y = 0; y < e.Rows; ++y) {
            const size_t at = (size_t(layer) * size_t(e.Rows) + size_t(y)) * row;
            if (std::memcmp(map.PathGrid.data() + at, cache.prepared.data() + at, row) != 0)
                dirty.push_back({0, y, e.Columns - 1, y});
        }
}

// The spans of the calls that differ between the kept list and the new one;
// freshSpans gets the span of every new call.
void ChangedCalls(PathGridCache& cache, const std::vector<PaintCall>& calls, std::vector<CellSpan>& freshSpans,
                  std::vector<CellSpan>& dirty) {
    const calvix::GridView view{nullptr, cache.extents.Columns, cache.extents.Rows, cache.extents.Layers};
    freshSpans.resize(calls.size());
    size_t i = 0, j = 0;
    while (i < cache.calls.size() || j < calls.size()) {
        const bool oldOnly = j == calls.size() || (i < cache.calls.size() && cache.calls[i].KeyBefore(calls[j]));
        const bool newOnly = !oldOnly && (i == cache.calls.size() || !cache.calls[i].SameKey(calls[j]));
        if (oldOnly) {
            dirty.push_back(cache.spans[i++]);
        } else if (newOnly) {
            freshSpans[j] = SpanOf(calls[j], view, cache.cell);
            dirty.push_back(freshSpans[j++]);
        } else {
            if (SameCall(calls[j], cache.calls[i], &cache.shapes[i])) {
                freshSpans[j] = cache.spans[i];
            } else {
                freshSpans[j] = SpanOf(calls[j], view, cache.cell);
                dirty.push_back(cache.spans[i]);
                dirty.push_back(freshSpans[j]);
            }
            ++i, ++j;
        }
    }
}

// Many small spans are painted again as the one span around them all.
void Gather(std::vector<CellSpan>& dirty) {
    std::erase_if(dirty, [](const CellSpan& s) { return s.Empty(); });
    constexpr size_t mostSpans = 8;
    if (dirty.size() <= mostSpans) return;
    CellSpan all = dirty.front();
    for (const CellSpan& s : dirty) {
        all.x1 = std::min(all.x1, s.x1), all.y1 = std::min(all.y1, s.y1);
        all.x2 = std::max(all.x2, s.x2), all.y2 = std::max(all.y2, s.y2);
    }
    dirty.assign(1, all);
}

// Paints one span again from the collision grid and every call that may
// reach it, in the order of a full repaint.
void Repaint(GameMap& map, PathGridCache& cache, const CellSpan& span) {
    const GridExtents& e = cache.extents;
    if (cache.scratch.size() != e.Bytes()) cache.scratch.assign(e.Bytes(), 0);
    CopySpan(map.CollisionGrid, cache.scratch, e, span);
    const calvix::GridView view = ViewOf(cache.scratch, e);
    for (size_t i = 0; i < cache.fresh.size(); ++i)
        if (cache.freshSpans[i].Meets(span)) Paint(cache.fresh[i], view);
    CopySpan(cache.scratch, map.PathGrid, e, span);
}

void Prepare(int32_t mapIndex, int32_t mover, int32_t other, bool ignoreFriends, bool keep) {
    if (!Maps.Contains(mapIndex)) return;
    GameMap& map = Maps[mapIndex];
    const GridExtents e = CollisionExtents(map);
    if (map.CollisionGrid.size() != e.Bytes()) {
        // Not refreshed yet: nothing to paint over.
        map.PathGrid = map.CollisionGrid;
        return;
    }
    const int32_t cell = CellUnits / GridSubCells();
    if (!keep) {
        std::vector<PaintCall> calls;
        ListCalls(map, mover, other, ignoreFriends, calls);
        PaintWhole(map, calls, e);
        return;
    }
    PathGridCache& cache = CacheFor(map);
    ListCalls(map, mover, other, ignoreFriends, cache.fresh);
    const bool sameGrid = cache.cell == cell && cache.extents.Columns == e.Columns && cache.extents.Rows == e.Rows &&
                          cache.extents.Layers == e.Layers && cache.base.size() == e.Bytes() &&
                          map.PathGrid.size() == e.Bytes();
    if (!sameGrid) {
        cache.cell = cell;
        cache.extents = e;
        PaintWhole(map, cache.fresh, e);
        Keep(cache, map, cache.fresh);
        return;
    }
    cache.dirty.clear();
    ChangedBase(map, cache, cache.dirty);
    ChangedPrepared(map, cache, cache.dirty);
    ChangedCalls(cache, cache.fresh, cache.freshSpans, cache.dirty);
    Gather(cache.dirty);
    for (const CellSpan& span : cache.dirty) Repaint(map, cache, span);
    // The kept copies of the shapes change only where their calls did.
    cache.shapes.resize(cache.fresh.size());
    for (size_t i = 0; i < cache.fresh.size(); ++i) {
        const PaintCall& c = cache.fresh[i];
        if (c.shaped && !(cache.shapes[i] == *c.shape)) cache.shapes[i] = *c.shape;
    }
    std::swap(cache.calls, cache.fresh);
    std::swap(cache.spans, cache.freshSpans);
    for (const CellSpan& span : cache.dirty) {
        CopySpan(map.CollisionGrid, cache.base, e, span);
        CopySpan(map.PathGrid, cache.prepared, e, span);
    }
}

bool FlatSearch() { return GameSettings.LegacyPathIgnoresZ != 0; }

const Actor* ActorOf(int32_t mapIndex, int32_t index) {
    if (!Maps.Contains(mapIndex)) return nullptr;
    const GameMap& map = Maps[mapIndex];
    return index >= 0 && size_t(index) < map.Actors.size() ? &map.Actors[size_t(index)] : nullptr;
}

// The mover's box for the search, at height 0 when searches are flat.
CollisionBox SearchBox(const Actor& a) {
    return TransformCollisionShape(a.BodyShape, a.X, a.Y, FlatSearch() ? 0 : a.Z, a.Direction, a.ScaleX, a.ScaleY,
                                   a.ScaleZ);
}

calvix::ConstGridView PathView(const GameMap& map) {
    const GridExtents e = CollisionExtents(map);
    if (map.PathGrid.size() != e.Bytes()) return {};
    return {map.PathGrid.data(), e.Columns, e.Rows, e.Layers};
}

uint8_t FlyingFlag(const Actor& a) { return uint8_t(a.VehicleType & 0x20); }

}  // namespace

void PreparePathGrid(int32_t mapIndex, int32_t mover, int32_t otherActor, bool ignoreFriends) {
    Prepare(mapIndex, mover, otherActor, ignoreFriends, true);
}

void RepaintPathGrid(int32_t mapIndex, int32_t mover, int32_t otherActor, bool ignoreFriends) {
    Prepare(mapIndex, mover, otherActor, ignoreFriends, false);
}

int32_t FindPathToActor(int32_t mapIndex, int32_t mover, int32_t target, bool ignoreFriends) {
    if (ActorOf(mapIndex, mover) == nullptr || ActorOf(mapIndex, target) == nullptr) return int32_t(calvix::DirectionNone);
    if (!SnapActorToGrid(mapIndex, mover, -1)) return int32_t(calvix::DirectionNone);
    PreparePathGrid(mapIndex, mover, target, ignoreFriends);
    GameMap& map = Maps[mapIndex];
    const Actor& a = map.Actors[size_t(mover)];
    const Actor& t = map.Actors[size_t(target)];
    const bool flat = FlatSearch();
    const int32_t cell = CellUnits / GridSubCells();
    const double reach = double(GetShapeRadius(t.SpritePartIndex[PartBody])) + 2.0 * cell +
                         double(GetShapeRadius(a.SpritePartIndex[PartBody]));
    if (std::hypot(double(a.X) - t.X, double(a.Y) - t.Y) >= reach) {
        const GridExtents e = CollisionExtents(map);
        const calvix::GridView grid{map.PathGrid.data(), e.Columns, e.Rows, e.Layers};
        // The cells under the target are open to the search; the kept grid
        // finds them changed at the next search.
        calvix::PaintArrayCollision(grid, t.BodyShape, t.Direction, NearestLong(t.X), NearestLong(t.Y),
                                    flat ? 0 : NearestLong(t.Z), t.ScaleX, t.ScaleY, t.ScaleZ, 0);
    }
    return calvix::AIFindNext(PathView(map), NearestLong(a.X), NearestLong(a.Y), flat ? 0 : NearestLong(a.Z),
                              NearestLong(t.X), NearestLong(t.Y), flat ? 0 : NearestLong(t.Z), SearchBox(a),
                              FlyingFlag(a));
}

namespace {

[[noreturn]] void CannotWalk(const Actor& a, int32_t x, int32_t y) {
    throw Error(-1, QStringLiteral("\"%1\" cannot walk from (%2, %3) to (%4, %5).")
                        .arg(a.Name, ValueText(Variant(a.X)), ValueText(Variant(a.Y)), QString::number(x),
                             QString::number(y)));
}

}  // namespace

int32_t FindActorPath(int32_t mapIndex, int32_t actor, bool nextStepOnly, int32_t targetX, int32_t targetY,
                      int32_t targetZ, int32_t finalDirection, bool ignoreFriends, bool closest, bool raiseError) {
    if (ActorOf(mapIndex, actor) == nullptr) return nextStepOnly ? int32_t(calvix::DirectionNone) : 0;
    bool stored = false;
    if (nextStepOnly || SnapActorToGrid(mapIndex, actor, -1)) {
        PreparePathGrid(mapIndex, actor, -1, ignoreFriends);
        GameMap& map = Maps[mapIndex];
        Actor& a = map.Actors[size_t(actor)];
        const bool flat = FlatSearch();
        const int32_t z = flat ? 0 : NearestLong(a.Z), tz = flat ? 0 : targetZ;
        const int32_t x = NearestLong(a.X), y = NearestLong(a.Y);
        if (nextStepOnly)
            return calvix::AIFindNext(PathView(map), x, y, z, targetX, targetY, tz, SearchBox(a), FlyingFlag(a));
        const int32_t cell = CellUnits / GridSubCells();
        if (TruncLong(double(a.X) / cell) == targetX / cell && TruncLong(double(a.Y) / cell) == targetY / cell) {
            a.Path.clear();
            return 0;
        }
        const std::vector<uint8_t> steps =
            calvix::AIFindPath(PathView(map), x, y, z, targetX, targetY, tz, SearchBox(a), FlyingFlag(a), closest);
        if (!steps.empty()) {
            const bool turns = finalDirection >= 0 && finalDirection < int32_t(calvix::DirectionNone);
            a.Path.clear();
            if (turns) a.Path.push_back(PathFaceCode(finalDirection));
            for (auto step = steps.rbegin(); step != steps.rend(); ++step) a.Path.push_back(PathStepCode(*step & 7));
            stored = true;
        }
    }
    if (stored) return int32_t(calvix::DirectionNone);
    if (raiseError) CannotWalk(Maps[mapIndex].Actors[size_t(actor)], targetX, targetY);
    return 0;
}

}  // namespace tk
