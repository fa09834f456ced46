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

// What is painted for one object: its box (PaintArrayRect at angle 0), then
// its shape (PaintArrayCollision). Sources sort in the order of the full
// repaint: actors, doors, pick-ups, blocking boxes, zones and tiles.
enum class Source : uint8_t { Actor, Door, PickUp, BlockingBox, Zone, Tile };

struct PaintCall {
    Source source = Source::Actor;
    bool boxed = false, shaped = false;
    uint8_t value = 1;
    int32_t index = 0;  // in its list; a tile entry's running number
    CollisionBox box;
    const CollisionShape* shape = nullptr;
    float angle = 0;
    int32_t x = 0, y = 0, z = 0;
    float scaleX = 1, scaleY = 1, scaleZ = 1;
    float fx = 0, fy = 0, fz = 0;  // an actor's position before rounding

    bool SameKey(const PaintCall& o) const { return source == o.source && index == o.index; }
    bool KeyBefore(const PaintCall& o) const { return source != o.source ? source < o.source : index < o.index; }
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

CellSpan Union(const CellSpan& a, const CellSpan& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

CellSpan SpanOf(const PaintCall& c, const calvix::GridView& grid, int32_t cell) {
    CellSpan boxSpan, shapeSpan;
    if (c.boxed) {
        CellSpan& s = boxSpan;
        AxisSpan(c.box.x1, c.box.x2, cell, grid.columns, s.x1, s.x2);
        if (c.box.y1 == 0 && c.box.y2 == 0) {
            s.y1 = 0, s.y2 = grid.rows - 1;
        } else {
            AxisSpan(c.box.y1, c.box.y2, cell, grid.rows, s.y1, s.y2);
        }
    }
    if (c.shaped) {
        // Turned about the position: nothing reaches farther than the
        // farthest corner or point, scaled by the larger scale.
        CellSpan& s = shapeSpan;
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
    }
    return Union(boxSpan, shapeSpan);
}

void Paint(const PaintCall& c, const calvix::GridView& grid) {
    if (c.boxed) calvix::PaintArrayRect(grid, c.box, 0, c.value);
    if (c.shaped)
        calvix::PaintArrayCollision(grid, *c.shape, c.angle, c.x, c.y, c.z, c.scaleX, c.scaleY, c.scaleZ, c.value);
}

bool SameCall(const PaintCall& a, const PaintCall& b, const CollisionShape& keptShape) {
    if (!a.SameKey(b) || a.boxed != b.boxed || a.shaped != b.shaped || a.value != b.value) return false;
    if (a.boxed && !(a.box == b.box)) return false;
    return !a.shaped || (a.angle == b.angle && a.x == b.x && a.y == b.y && a.z == b.z && a.scaleX == b.scaleX &&
                         a.scaleY == b.scaleY && a.scaleZ == b.scaleZ && *a.shape == keptShape);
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

PaintCall ActorCall(size_t i, const Actor& a) {
    PaintCall c;
    c.source = Source::Actor, c.index = int32_t(i), c.boxed = true, c.box = a.BodyBox;
    c.shaped = true, c.shape = &a.BodyShape, c.angle = a.Direction;
    c.fx = a.X, c.fy = a.Y, c.fz = a.Z;
    c.x = NearestLong(a.X), c.y = NearestLong(a.Y), c.z = NearestLong(a.Z);
    c.scaleX = a.ScaleX, c.scaleY = a.ScaleY, c.scaleZ = a.ScaleZ;
    return c;
}

// Whether the actor would be painted as the kept call painted it.
bool ActorUnchanged(const PaintCall& kept, const Actor& a, const CollisionShape& keptShape) {
    return kept.box == a.BodyBox && kept.angle == a.Direction && kept.fx == a.X && kept.fy == a.Y &&
           kept.fz == a.Z && kept.scaleX == a.ScaleX && kept.scaleY == a.ScaleY && kept.scaleZ == a.ScaleZ &&
           a.BodyShape == keptShape;
}

// Every painting call of a full repaint for the mover, in its order: each
// actor painted goes to visitActor(index, actor), each other call to visit.
template <typename VisitActor, typename Visit>
void EachCall(const GameMap& map, int32_t mover, int32_t other, bool ignoreFriends, VisitActor&& visitActor,
              Visit&& visit) {
    const Actor* m = mover >= 0 && size_t(mover) < map.Actors.size() ? &map.Actors[size_t(mover)] : nullptr;
    const bool friendsIgnored = ignoreFriends && m != nullptr && m->TeamIndex >= 0;
    for (size_t i = 0; i < map.Actors.size(); ++i) {
        const Actor& a = map.Actors[i];
        if (int32_t(i) == mover || int32_t(i) == other || !TakesPart(a)) continue;
        if (friendsIgnored && Friendly(*m, a)) continue;
        visitActor(i, a);
    }
    PaintCall c;
    c = PaintCall{};
    c.boxed = true;
    auto boxCall = [&](Source source, size_t index, const CollisionBox& b) {
        c.source = source, c.index = int32_t(index), c.box = b;
        visit(c);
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
    c = PaintCall{};
    c.source = Source::Tile, c.shaped = true;
    int32_t entry = 0;
    for (const MapBucket& bucket : map.BucketGrid.Buckets) {
        for (const TileCollisionEntry& e : bucket.Tiles) {
            c.index = entry++, c.shape = &e.Shape;
            c.x = e.X, c.y = e.Y, c.z = e.Z;
            visit(c);
        }
    }
}

void ListCalls(const GameMap& map, int32_t mover, int32_t other, bool ignoreFriends, std::vector<PaintCall>& calls) {
    calls.clear();
    EachCall(
        map, mover, other, ignoreFriends, [&](size_t i, const Actor& a) { calls.push_back(ActorCall(i, a)); },
        [&](const PaintCall& c) { calls.push_back(c); });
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
    // The PathGrid as the last search left it: its buffer, and one painted
    // byte (witness, -1 none) that a grid cleared or replaced whole would
    // not hold.
    const uint8_t* left = nullptr;
    int64_t witness = -1;
    uint8_t witnessValue = 0;
    std::vector<CellSpan> pending;  // spans painted over after the search
    Bytes scratch;   // where spans are painted again
    std::vector<PaintCall> calls;
    std::vector<CellSpan> spans;
    std::vector<CollisionShape> shapes;  // the shape of each shaped call, as painted
    std::vector<PaintCall> fresh;        // working lists, kept for their capacity
    std::vector<CellSpan> freshSpans;
    std::vector<CollisionShape> freshShapes;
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

void Witness(PathGridCache& cache, const GameMap& map) {
    cache.left = map.PathGrid.data();
    const auto painted = std::find_if(map.PathGrid.begin(), map.PathGrid.end(), [](uint8_t b) { return b != 0; });
    cache.witness = painted == map.PathGrid.end() ? -1 : painted - map.PathGrid.begin();
    cache.witnessValue = cache.witness < 0 ? 0 : *painted;
}

// After the spans were painted again: a witness that no longer holds its
// byte is taken anew, from the spans when one holds a painted byte.
void KeepWitness(PathGridCache& cache, const GameMap& map, const std::vector<CellSpan>& spans) {
    if (cache.witness >= 0 && map.PathGrid[size_t(cache.witness)] == cache.witnessValue) return;
    const GridExtents& e = cache.extents;
    for (const CellSpan& s : spans)
        for (int32_t layer = 0; layer < e.Layers; ++layer)
            for (int32_t y = s.y1; y <= s.y2; ++y)
                for (int32_t x = s.x1; x <= s.x2; ++x) {
                    const size_t at = (size_t(layer) * size_t(e.Rows) + size_t(y)) * size_t(e.Columns) + size_t(x);
                    if (map.PathGrid[at] == 0) continue;
                    cache.witness = int64_t(at), cache.witnessValue = map.PathGrid[at];
                    return;
                }
    // The whole grid was zero before, and the spans are: it still is.
    if (cache.witness >= 0) Witness(cache, map);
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
    Witness(cache, map);
}

void PaintWhole(GameMap& map, const std::vector<PaintCall>& calls, const GridExtents& e) {
    map.PathGrid = map.CollisionGrid;
    const calvix::GridView view = ViewOf(map.PathGrid, e);
    for (const PaintCall& c : calls) Paint(c, view);
}

// The spans of the collision grid that changed since the cache's copy.
void ChangedBase(const GameMap& map, PathGridCache& cache, std::vector<CellSpan>& dirty) {
    if (std::memcmp(map.CollisionGrid.data(), cache.base.data(), cache.base.size()) == 0) return;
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

// Whether the PathGrid is still the one the last search left: the same
// buffer, not cleared whole (other code only replaces or clears it whole).
bool StillLeft(const GameMap& map, const PathGridCache& cache) {
    if (map.PathGrid.data() != cache.left) return false;
    return cache.witness < 0 || map.PathGrid[size_t(cache.witness)] == cache.witnessValue;
}

// The spans of the calls that differ between the kept list and the new one.
// The cache's fresh lists get the span and the kept shape of every new call.
void ChangedCalls(PathGridCache& cache, std::vector<CellSpan>& dirty) {
    const calvix::GridView view{nullptr, cache.extents.Columns, cache.extents.Rows, cache.extents.Layers};
    const std::vector<PaintCall>& calls = cache.fresh;
    cache.freshSpans.resize(calls.size());
    cache.freshShapes.resize(calls.size());
    auto take = [&](size_t j) {
        cache.freshSpans[j] = SpanOf(calls[j], view, cache.cell);
        if (calls[j].shaped) cache.freshShapes[j] = *calls[j].shape;
    };
    size_t i = 0, j = 0;
    while (i < cache.calls.size() || j < calls.size()) {
        const bool oldOnly = j == calls.size() || (i < cache.calls.size() && cache.calls[i].KeyBefore(calls[j]));
        const bool newOnly = !oldOnly && (i == cache.calls.size() || !cache.calls[i].SameKey(calls[j]));
        if (oldOnly) {
            dirty.push_back(cache.spans[i++]);
        } else if (newOnly) {
            take(j);
            dirty.push_back(cache.freshSpans[j++]);
        } else {
            if (SameCall(calls[j], cache.calls[i], cache.shapes[i])) {
                cache.freshSpans[j] = cache.spans[i];
                if (calls[j].shaped) std::swap(cache.freshShapes[j], cache.shapes[i]);
            } else {
                take(j);
                dirty.push_back(cache.spans[i]);
                dirty.push_back(cache.freshSpans[j]);
            }
            ++i, ++j;
        }
    }
}

// Spans that overlap are painted again as one; many small spans as the one
// span around them all.
void Gather(std::vector<CellSpan>& dirty) {
    std::erase_if(dirty, [](const CellSpan& s) { return s.Empty(); });
    constexpr size_t mostSpans = 8;
    for (size_t i = 0; dirty.size() <= 4 * mostSpans && i < dirty.size(); ++i)
        for (size_t j = i + 1; j < dirty.size();) {
            if (dirty[i].Meets(dirty[j])) {
                dirty[i] = Union(dirty[i], dirty[j]);
                dirty.erase(dirty.begin() + std::ptrdiff_t(j));
                j = i + 1;
            } else {
                ++j;
            }
        }
    if (dirty.size() <= mostSpans) return;
    CellSpan all = dirty.front();
    for (const CellSpan& s : dirty) all = Union(all, s);
    dirty.assign(1, all);
}

// Paints one span again from the collision grid and every call that may
// reach it, in the order of a full repaint.
void Repaint(GameMap& map, PathGridCache& cache, const std::vector<PaintCall>& calls,
             const std::vector<CellSpan>& spans, const CellSpan& span) {
    const GridExtents& e = cache.extents;
    if (cache.scratch.size() != e.Bytes()) cache.scratch.assign(e.Bytes(), 0);
    CopySpan(map.CollisionGrid, cache.scratch, e, span);
    const calvix::GridView view = ViewOf(cache.scratch, e);
    for (size_t i = 0; i < calls.size(); ++i)
        if (spans[i].Meets(span)) Paint(calls[i], view);
    CopySpan(cache.scratch, map.PathGrid, e, span);
}

// While the new calls are the kept ones in the same order (the common case:
// the same objects, a few of them moved), the kept lists are brought up to
// date in place. False when the lists part; the calls before that point are
// up to date and their spans noted.
bool UpdateInPlace(const GameMap& map, PathGridCache& cache, int32_t mover, int32_t other, bool ignoreFriends,
                   std::vector<CellSpan>& dirty) {
    const calvix::GridView view{nullptr, cache.extents.Columns, cache.extents.Rows, cache.extents.Layers};
    size_t k = 0;
    bool same = true;
    auto update = [&](const PaintCall& c) {
        dirty.push_back(cache.spans[k]);
        cache.calls[k] = c;
        cache.spans[k] = SpanOf(c, view, cache.cell);
        if (c.shaped) cache.shapes[k] = *c.shape;
        dirty.push_back(cache.spans[k]);
    };
    auto parts = [&](Source source, size_t index) {
        same = same && k < cache.calls.size() && cache.calls[k].source == source && cache.calls[k].index == int32_t(index);
        return same;
    };
    EachCall(
        map, mover, other, ignoreFriends,
        [&](size_t i, const Actor& a) {
            if (!parts(Source::Actor, i)) return;
            if (ActorUnchanged(cache.calls[k], a, cache.shapes[k])) {
                cache.calls[k].shape = &a.BodyShape;  // the record may have moved
            } else {
                update(ActorCall(i, a));
            }
            ++k;
        },
        [&](const PaintCall& c) {
            if (!parts(c.source, size_t(c.index))) return;
            if (SameCall(c, cache.calls[k], cache.shapes[k])) {
                cache.calls[k].shape = c.shape;
            } else {
                update(c);
            }
            ++k;
        });
    return same && k == cache.calls.size();
}

void Prepare(int32_t mapIndex, int32_t mover, int32_t other, bool ignoreFriends, bool keep) {
    if (!Maps.Contains(mapIndex)) return;
    GameMap& map = Maps[mapIndex];
    const GridExtents e = CollisionExtents(map);
    if (map.CollisionGrid.size() != e.Bytes() || e.Bytes() == 0) {
        // No cells, or not refreshed yet: nothing to paint over.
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
    const bool sameGrid = cache.cell == cell && cache.extents.Columns == e.Columns && cache.extents.Rows == e.Rows &&
                          cache.extents.Layers == e.Layers && cache.base.size() == e.Bytes() &&
                          map.PathGrid.size() == e.Bytes() && StillLeft(map, cache);
    cache.dirty.swap(cache.pending);
    cache.pending.clear();
    if (!sameGrid) {
        cache.cell = cell;
        cache.extents = e;
        ListCalls(map, mover, other, ignoreFriends, cache.fresh);
        PaintWhole(map, cache.fresh, e);
        Keep(cache, map, cache.fresh);
        return;
    }
    ChangedBase(map, cache, cache.dirty);
    if (UpdateInPlace(map, cache, mover, other, ignoreFriends, cache.dirty)) {
        Gather(cache.dirty);
        for (const CellSpan& span : cache.dirty) Repaint(map, cache, cache.calls, cache.spans, span);
    } else {
        ListCalls(map, mover, other, ignoreFriends, cache.fresh);
        ChangedCalls(cache, cache.dirty);
        Gather(cache.dirty);
        for (const CellSpan& span : cache.dirty) Repaint(map, cache, cache.fresh, cache.freshSpans, span);
        std::swap(cache.calls, cache.fresh);
        std::swap(cache.spans, cache.freshSpans);
        std::swap(cache.shapes, cache.freshShapes);
    }
    for (const CellSpan& span : cache.dirty) CopySpan(map.CollisionGrid, cache.base, e, span);
    KeepWitness(cache, map, cache.dirty);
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

namespace {

// Cells the search painted over after the grid was prepared: the kept grid
// paints them again at the next search.
void OpenedAfterSearch(const GameMap& map, const CellSpan& span) {
    for (const auto& kept : KeptPathGrids.Kept) {
        if (kept->map != &map || kept->extents.Bytes() != map.PathGrid.size()) continue;
        kept->pending.push_back(span);
        KeepWitness(*kept, map, kept->pending);
    }
}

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
        PaintCall open;
        open.shaped = true, open.shape = &t.BodyShape, open.angle = t.Direction, open.value = 0;
        open.x = NearestLong(t.X), open.y = NearestLong(t.Y), open.z = flat ? 0 : NearestLong(t.Z);
        open.scaleX = t.ScaleX, open.scaleY = t.ScaleY, open.scaleZ = t.ScaleZ;
        Paint(open, grid);
        OpenedAfterSearch(map, SpanOf(open, grid, cell));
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
