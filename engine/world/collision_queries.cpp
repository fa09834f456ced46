#include "engine/world/collision_queries.h"

#include "engine/formats/map_buckets.h"
#include "engine/model/collision_shapes.h"
#include "engine/world/collision_grid.h"
#include "engine/world/shape_geometry.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tk {

namespace {

constexpr int32_t DeadState = 3;
// The margin the tile lookup of a box adds to its turned half extents.
constexpr int32_t TileMargin = 3;

GameMap* MapAt(int32_t mapIndex) { return Maps.Contains(mapIndex) ? &Maps[mapIndex] : nullptr; }

const Actor* ActorIn(const GameMap& map, int32_t index) {
    return index >= 0 && size_t(index) < map.Actors.size() ? &map.Actors[size_t(index)] : nullptr;
}

// Out of every test: not there, not to be touched, riding, or dead.
bool OutOfPlay(const Actor& a) {
    return a.NonExistent != 0 || a.NoRect != 0 || a.InVehicle >= 0 || a.LifeState == DeadState;
}

bool SameTeam(const Actor* mover, const Actor& other) {
    return mover != nullptr && other.TeamIndex != -1 && other.TeamIndex == mover->TeamIndex;
}

// Whether a zone lets the mover's template pass.
bool Passes(const Zone& zone, const Actor* mover) {
    if (mover == nullptr) return false;
    const int32_t t = mover->TemplateIndex;
    return t >= 0 && size_t(t) < zone.TemplatePasses.size() && zone.TemplatePasses[size_t(t)] != 0;
}

bool HasBuckets(const GameMap& map) { return map.BucketGridMade && !map.BucketGrid.Buckets.empty(); }

const MapBucket& BucketIn(const GameMap& map, int32_t x, int32_t y, int32_t z) {
    const MapBucketGrid& g = map.BucketGrid;
    return g.Buckets[size_t(x) + size_t(g.UpperX + 1) * (size_t(y) + size_t(g.UpperY + 1) * size_t(z))];
}

template <typename Visit>
void EachBucket(const GameMap& map, const BucketSpan& span, Visit&& visit) {
    for (int32_t z = span.First[2]; z <= span.Last[2]; ++z)
        for (int32_t y = span.First[1]; y <= span.Last[1]; ++y)
            for (int32_t x = span.First[0]; x <= span.Last[0]; ++x) visit(BucketIn(map, x, y, z));
}

// The objects listed near a query in one walk over the buckets (each kind's
// answer is the same in any order): the doors of the door span, and the
// actors and zones of the reach span inside it; whether those buckets hold
// tile entries is noted. Actors and doors only when wanted. Without buckets,
// the whole lists.
template <typename OnActor, typename OnZone, typename OnDoor>
void ObjectsNear(const GameMap& map, const BucketSpan& span, const BucketSpan& doorSpan, bool actorsAndDoors,
                 OnActor&& onActor, OnZone&& onZone, OnDoor&& onDoor, bool& tilesNear) {
    const size_t actorCount = map.Actors.size(), zoneCount = map.Zones.size(), doorCount = map.Doors.size();
    tilesNear = false;
    if (!HasBuckets(map)) {
        for (size_t i = 0; actorsAndDoors && i < actorCount; ++i) onActor(int32_t(i));
        for (size_t i = 0; i < zoneCount; ++i) onZone(int32_t(i));
        for (size_t i = 0; actorsAndDoors && i < doorCount; ++i) onDoor(int32_t(i));
        return;
    }
    auto each = [](const BucketIndexList& l, size_t count, auto& visit) {
        if (l.Count < 0) return;
        const int32_t last = std::min<int32_t>(l.Count, int32_t(l.Entries.size()) - 1);
        for (int32_t k = 0; k <= last; ++k) {
            const int32_t i = l.Entries[size_t(k)];
            if (i >= 0 && size_t(i) < count) visit(i);
        }
    };
    for (int32_t z = doorSpan.First[2]; z <= doorSpan.Last[2]; ++z)
        for (int32_t y = doorSpan.First[1]; y <= doorSpan.Last[1]; ++y)
            for (int32_t x = doorSpan.First[0]; x <= doorSpan.Last[0]; ++x) {
                const MapBucket& bucket = BucketIn(map, x, y, z);
                if (actorsAndDoors) each(bucket.Doors, doorCount, onDoor);
                if (x < span.First[0] || x > span.Last[0] || y < span.First[1] || y > span.Last[1] ||
                    z < span.First[2] || z > span.Last[2])
                    continue;
                if (actorsAndDoors) each(bucket.Actors, actorCount, onActor);
                each(bucket.Zones, zoneCount, onZone);
                tilesNear = tilesNear || !bucket.Tiles.empty();
            }
}

// Each index of a kind whose objects may touch the reach box: from the
// buckets the box touches when the map has them, else the whole list. An
// index may come more than once; entries no list holds are skipped.
template <typename Visit>
void EachIndexNear(const GameMap& map, BucketIndexList MapBucket::*list, size_t count, const BucketSpan& span,
                   Visit&& visit) {
    if (!HasBuckets(map)) {
        for (size_t i = 0; i < count; ++i) visit(int32_t(i));
        return;
    }
    EachBucket(map, span, [&](const MapBucket& bucket) {
        const BucketIndexList& l = bucket.*list;
        if (l.Count < 0) return;
        const int32_t last = std::min<int32_t>(l.Count, int32_t(l.Entries.size()) - 1);
        for (int32_t k = 0; k <= last; ++k) {
            const int32_t i = l.Entries[size_t(k)];
            if (i >= 0 && size_t(i) < count) visit(i);
        }
    });
}

// The buckets where the doors that may meet a box are listed: a door is
// listed by (x, y + 32, z) of its position, and its leaf lies from 32 west to
// 64 east of that point, 6 north to 64 south, and 64 up, at every opening.
BucketSpan DoorSpan(const GameMap& map, const CollisionBox& b) {
    BucketSpan span;
    const MapBucketGrid& g = map.BucketGrid;
    if (g.Buckets.empty()) return span;
    auto axis = [&span](size_t i, int64_t low, int64_t high, int32_t upper) {
        span.First[i] = int32_t(std::clamp<int64_t>(low >> 7, 0, upper));
        span.Last[i] = int32_t(std::clamp<int64_t>(high >> 7, 0, upper));
    };
    static_assert(BucketUnits == 1 << 7);
    axis(0, int64_t(std::min(b.x1, b.x2)) - 65, int64_t(std::max(b.x1, b.x2)) + 33, g.UpperX);
    // 0 to 0 in y or z: no limit there.
    if (b.y1 == 0 && b.y2 == 0) span.First[1] = 0, span.Last[1] = g.UpperY;
    else axis(1, int64_t(std::min(b.y1, b.y2)) - 65, int64_t(std::max(b.y1, b.y2)) + 7, g.UpperY);
    if (b.z1 == 0 && b.z2 == 0) span.First[2] = 0, span.Last[2] = g.UpperZ;
    else axis(2, int64_t(std::min(b.z1, b.z2)) - 65, int64_t(std::max(b.z1, b.z2)) + 1, g.UpperZ);
    return span;
}

// The box turned by the angle about its centre, as far as buckets go: the
// centre plus or minus the turned half extents and the margin.
CollisionBox TurnedReach(const CollisionBox& box, float angle) {
    const double cx = (double(box.x1) + box.x2) / 2, cy = (double(box.y1) + box.y2) / 2;
    const double w = (double(box.x2) - box.x1) / 2, h = (double(box.y2) - box.y1) / 2;
    const double c = std::fabs(std::cos(double(angle))), s = std::fabs(std::sin(double(angle)));
    double hx = w * c + h * s + TileMargin, hy = w * s + h * c + TileMargin;
    if (!std::isfinite(hx) || !std::isfinite(hy)) hx = hy = 1e10;
    auto at = [](double v) { return int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX))); };
    return {at(std::trunc(cx) - hx), at(std::trunc(cy) - hy), at(std::trunc(cx) + hx), at(std::trunc(cy) + hy),
            box.z1, box.z2};
}

// Before an exact test, a cheap one that only rules out what lies clearly
// apart: every point the geometry library places for an object lies inside
// its bound, so bounds apart by more than the margin cannot meet.
constexpr double ApartMargin = 2;

struct Reach {
    double x1 = -INFINITY, y1 = -INFINITY, x2 = INFINITY, y2 = INFINITY;
};

// The reach of a box, widened by the rounding of turned points under a scale.
Reach ReachOf(const CollisionBox& b, double scale = 1) {
    const double m = ApartMargin + std::ceil(std::fabs(scale) / 2);
    Reach r{double(std::min(b.x1, b.x2)) - m, double(std::min(b.y1, b.y2)) - m, double(std::max(b.x1, b.x2)) + m,
            double(std::max(b.y1, b.y2)) + m};
    if (!(r.x2 - r.x1 < 1e12 && r.y2 - r.y1 < 1e12)) return {};  // a scale past reason
    return r;
}

// Whether a free box may meet the reach; 0 to 0 in y has no limit there.
bool BoxNear(const Reach& r, const CollisionBox& b) {
    if (std::max(b.x1, b.x2) < r.x1 || std::min(b.x1, b.x2) > r.x2) return false;
    if (b.y1 == 0 && b.y2 == 0) return true;
    return !(std::max(b.y1, b.y2) < r.y1 || std::min(b.y1, b.y2) > r.y2);
}

// The farthest any point of a shape lies from its origin, turned any way.
double ShapeRadius(const CollisionShape& shape) {
    double r2 = 0;
    for (const int32_t x : {shape.x1, shape.x2})
        for (const int32_t y : {shape.y1, shape.y2}) r2 = std::max(r2, double(x) * x + double(y) * y);
    for (const ShapePoint& p : shape.points) r2 = std::max(r2, double(p.x) * p.x + double(p.y) * p.y);
    return std::sqrt(r2);
}

// Whether a shape placed at (x, y) with its scales may meet the reach.
bool ShapeNear(const Reach& r, const CollisionShape& shape, float x, float y, float scaleX, float scaleY) {
    const double e = ShapeRadius(shape) * std::max(std::fabs(double(scaleX)), std::fabs(double(scaleY))) + 1;
    // Not a number compares false: such an object is left to the exact test.
    return !(double(x) + e < r.x1 || double(x) - e > r.x2 || double(y) + e < r.y1 || double(y) - e > r.y2);
}

// A box that holds the shape placed at (x, y, z) at any turn: the buckets it
// touches hold every entry the shape can meet.
CollisionBox ShapeReach(const CollisionShape& shape, float x, float y, float z, float scaleX, float scaleY,
                        float scaleZ) {
    const double e = ShapeRadius(shape) * std::max(std::fabs(double(scaleX)), std::fabs(double(scaleY))) + 1;
    const double low = std::min({0.0, double(shape.z1) * scaleZ, double(shape.polygonHeight) * scaleZ});
    const double high = std::max({0.0, double(shape.z2) * scaleZ, double(shape.polygonHeight) * scaleZ});
    auto at = [](double v) {
        if (!(v > -2e9 && v < 2e9)) return std::isnan(v) ? 0 : v < 0 ? INT32_MIN : INT32_MAX;
        const auto whole = int32_t(v);
        return double(whole) > v ? whole - 1 : whole;
    };
    CollisionBox box{at(double(x) - e), at(double(y) - e), at(double(x) + e + 1), at(double(y) + e + 1),
                     at(double(z) + low), at(double(z) + high + 1)};
    // Without a height limit the shape meets what lies at any height.
    if (shape.z1 == 0 && shape.z2 == 0) box.z1 = box.z2 = 0;
    if (!std::isfinite(double(x) * e) || !std::isfinite(double(y) * e)) box.x1 = box.y1 = INT32_MIN, box.x2 = box.y2 = INT32_MAX;
    return box;
}

// The tile entries of the buckets the reach box touches.
template <typename Test>
bool AnyTileEntry(const GameMap& map, const BucketSpan& span, Test&& test) {
    if (!HasBuckets(map)) return false;
    bool hit = false;
    EachBucket(map, span, [&](const MapBucket& bucket) {
        for (const TileCollisionEntry& e : bucket.Tiles)
            if (!hit && test(e)) hit = true;
    });
    return hit;
}

// What a mover's own flags allow.
struct MoverRules {
    const Actor* Mover = nullptr;
    bool MayBeBlocked = true;  // actors and doors are tested
    bool Counts = true;        // their hits set the flag
};

MoverRules RulesFor(const GameMap& map, int32_t mover) {
    MoverRules rules;
    rules.Mover = ActorIn(map, mover);
    if (rules.Mover == nullptr) return rules;
    rules.MayBeBlocked = !OutOfPlay(*rules.Mover);
    rules.Counts = rules.MayBeBlocked && rules.Mover->Block != 0;
    return rules;
}

const CollisionShape& ShapeOf(const Actor& a) { return CharacterShape(a.SpritePartIndex[PartBody]); }

}  // namespace

BoxCollision TestBoxCollision(int32_t mapIndex, const CollisionBox& box, float angle, int32_t mover,
                              int32_t otherActor, int32_t excludedDoor, int32_t excludedPickUp,
                              bool skipActorsAndDoors) {
    BoxCollision r;
    GameMap* found = MapAt(mapIndex);
    if (found == nullptr) return r;
    const GameMap& map = *found;
    const MoverRules rules = RulesFor(map, mover);
    const bool blocking = rules.Counts;
    const CollisionBox reach = TurnedReach(box, angle);
    const Reach near = ReachOf(reach);
    const BucketSpan span = BucketsOf(map, reach);
    if (blocking && !skipActorsAndDoors) {
        const bool byStoredBox = rules.Mover != nullptr && (rules.Mover->AIFlags & 1) != 0;
        EachIndexNear(map, &MapBucket::Actors, map.Actors.size(), span, [&](int32_t i) {
            if (i == mover || i == otherActor || i <= r.Actor) return;
            const Actor& a = map.Actors[size_t(i)];
            if (SameTeam(rules.Mover, a) || a.SpritePartIndex[PartBody] < 0 || OutOfPlay(a) || a.Block == 0) return;
            if (!ShapeNear(near, ShapeOf(a), a.X, a.Y, a.ScaleX, a.ScaleY) && !(byStoredBox && BoxNear(near, a.BodyBox)))
                return;
            const bool hit = (byStoredBox && calvix::IntersectRectRect(a.BodyBox, 0, box, angle) != 0) ||
                             calvix::IntersectCollisionRect(ShapeOf(a), a.X, a.Y, a.Z, a.Direction, a.ScaleX,
                                                            a.ScaleY, a.ScaleZ, box, angle) != 0;
            if (hit) r.Hit = true, r.Actor = i;
        });
        EachIndexNear(map, &MapBucket::Doors, map.Doors.size(), DoorSpan(map, reach), [&](int32_t i) {
            const Door& d = map.Doors[size_t(i)];
            if (i == excludedDoor || i <= r.Door || d.NoRect != 0 || d.DoorSetIndex < 0 || !BoxNear(near, d.Box)) return;
            if (calvix::IntersectRectRect(d.Box, 0, box, angle) != 0) r.Hit = true, r.Door = i;
        });
    }
    for (size_t i = 0; i < map.PickUps.size(); ++i) {
        const PickUp& p = map.PickUps[i];
        if (int32_t(i) == excludedPickUp || p.Flag != 0 || p.EffectIndex < 0 || !BoxNear(near, p.Box)) continue;
        if (calvix::IntersectRectRect(p.Box, 0, box, angle) != 0) r.Hit = true, r.PickUp = int32_t(i);
    }
    for (const BlockingBox& b : map.BlockingBoxes)
        if (!r.Hit && BoxNear(near, b) && calvix::IntersectRectRect(b, 0, box, angle) != 0) r.Hit = true;
    EachIndexNear(map, &MapBucket::Zones, map.Zones.size(), span, [&](int32_t i) {
        const Zone& z = map.Zones[size_t(i)];
        if (z.NoRect != 0 || !BoxNear(near, ZoneBox(z)) || calvix::IntersectRectRect(ZoneBox(z), 0, box, angle) == 0)
            return;
        r.Zone = std::max(r.Zone, i);
        if (z.Block != 0 && !Passes(z, rules.Mover)) r.Hit = true;
    });
    if (r.Hit) return r;
    if (mapIndex >= 0 && calvix::IntersectArrayRect(CollisionHead(map), box, angle) != 0) {
        r.Hit = true;
        return r;
    }
    r.Hit = AnyTileEntry(map, span, [&](const TileCollisionEntry& e) {
        return ShapeNear(near, e.Shape, float(e.X), float(e.Y), 1, 1) && calvix::IntersectCollisionRect(e.Shape, float(e.X), float(e.Y), float(e.Z), 0, 1, 1, 1, box, angle) != 0;
    });
    return r;
}

ShapeCollision TestShapeCollision(int32_t mapIndex, const CollisionShape& shape, float x, float y, float z,
                                  float angle, float scaleX, float scaleY, float scaleZ, int32_t mover,
                                  int32_t otherActor, int32_t excludedDoor) {
    ShapeCollision r;
    GameMap* found = MapAt(mapIndex);
    if (found == nullptr) return r;
    const GameMap& map = *found;
    const MoverRules rules = RulesFor(map, mover);
    const CollisionBox reach = ShapeReach(shape, x, y, z, scaleX, scaleY, scaleZ);
    const Reach near = ReachOf(reach);
    const BucketSpan span = BucketsOf(map, reach);
    auto touches = [&](const CollisionBox& b) {
        return BoxNear(near, b) && calvix::IntersectCollisionRect(shape, x, y, z, angle, scaleX, scaleY, scaleZ, b, 0) != 0;
    };
    auto onActor = [&](int32_t i) {
        if (i == mover || i == otherActor) return;
        const Actor& a = map.Actors[size_t(i)];
        if (OutOfPlay(a) || SameTeam(rules.Mover, a) || !ShapeNear(near, ShapeOf(a), a.X, a.Y, a.ScaleX, a.ScaleY))
            return;
        if (calvix::IntersectCollisionCollision(shape, x, y, z, angle, scaleX, scaleY, scaleZ, ShapeOf(a), a.X, a.Y,
                                                a.Z, a.Direction, a.ScaleX, a.ScaleY, a.ScaleZ) == 0)
            return;
        r.Actor = std::max(r.Actor, i);
        if (a.Block != 0 && rules.Counts) r.Hit = true;
    };
    auto onZone = [&](int32_t i) {
        const Zone& zone = map.Zones[size_t(i)];
        if (zone.Block == 0 || zone.NoRect != 0 || !touches(ZoneBox(zone))) return;
        r.Zone = std::max(r.Zone, i);
        if (!Passes(zone, rules.Mover)) r.Hit = true;
    };
    auto onDoor = [&](int32_t i) {
        const Door& d = map.Doors[size_t(i)];
        if (i == excludedDoor || i <= r.Door || d.NoRect != 0 || d.DoorSetIndex < 0 || !BoxNear(near, d.Box)) return;
        if (calvix::IntersectCollisionRect(shape, x, y, z, angle, scaleX, scaleY, scaleZ, d.Box, 0) == 0) return;
        r.Door = i;
        if (rules.Counts) r.Hit = true;
    };
    bool tilesNear = false;
    ObjectsNear(map, span, DoorSpan(map, reach), rules.MayBeBlocked, onActor, onZone, onDoor, tilesNear);
    for (const PickUp& p : map.PickUps)
        if (!r.Hit && p.Flag == 0 && p.EffectIndex >= 0 && touches(p.Box)) r.Hit = true;
    for (const BlockingBox& b : map.BlockingBoxes)
        if (!r.Hit && touches(b)) r.Hit = true;
    if (r.Hit) return r;
    if (mapIndex >= 0) {
        const calvix::MapHead head = CollisionHead(map);
        if (calvix::IntersectArrayCollision(head, shape, angle, z, x, y, scaleX, scaleY, scaleZ) != 0) {
            r.Hit = true;
            return r;
        }
        // A walker standing at height 0 needs ground under it.
        if (z == 0 && rules.Mover != nullptr && (rules.Mover->VehicleType & 3) == 1 &&
            calvix::IntersectArrayCollision(head, shape, angle, -1, x, y, scaleX, scaleY, scaleZ) == 0) {
            r.Hit = true;
            return r;
        }
    }
    r.Hit = tilesNear && AnyTileEntry(map, span, [&](const TileCollisionEntry& e) {
        return ShapeNear(near, e.Shape, float(e.X), float(e.Y), 1, 1) && calvix::IntersectCollisionCollision(shape, x, y, z, angle, scaleX, scaleY, scaleZ, e.Shape,
                                                   float(e.X), float(e.Y), float(e.Z), 0, 1, 1, 1) != 0;
    });
    return r;
}

namespace {

bool On(int32_t sw) { return sw >= -1; }

// The buckets of a segment: its bounding rectangle held inside the map, in
// the bucket layer of its height; none when the rectangle misses the map.
bool SegmentBuckets(const GameMap& map, const CollisionRect& s, float height, BucketSpan& span) {
    if (!HasBuckets(map)) return false;
    const int64_t xMax = (int64_t(map.UpperX) + 1) * CellUnits - 1, yMax = (int64_t(map.UpperY) + 1) * CellUnits - 1;
    const int64_t x1 = std::max<int64_t>(std::min(s.x1, s.x2), 0), x2 = std::min<int64_t>(std::max(s.x1, s.x2), xMax);
    const int64_t y1 = std::max<int64_t>(std::min(s.y1, s.y2), 0), y2 = std::min<int64_t>(std::max(s.y1, s.y2), yMax);
    if (x1 > x2 || y1 > y2) return false;
    const MapBucketGrid& g = map.BucketGrid;
    const double layer = std::isnan(height) ? 0.0 : std::trunc(double(height) / BucketUnits);
    const int32_t z = int32_t(std::clamp(layer, 0.0, double(g.UpperZ)));
    span.First = {int32_t(std::min<int64_t>(x1 / BucketUnits, g.UpperX)),
                  int32_t(std::min<int64_t>(y1 / BucketUnits, g.UpperY)), z};
    span.Last = {int32_t(std::min<int64_t>(x2 / BucketUnits, g.UpperX)),
                 int32_t(std::min<int64_t>(y2 / BucketUnits, g.UpperY)), z};
    return true;
}

}  // namespace

void TestLineCollision(int32_t mapIndex, const CollisionRect& segment, float height,
                       const std::array<int32_t, 3>& excludedActors, const std::array<int32_t, 2>& excludedTeams,
                       int32_t excludedDoor, int32_t excludedPickUp, LineCollision& r) {
    r.Hit = false;
    for (int32_t* index : {&r.Actor, &r.Door, &r.PickUp, &r.BlockingBox})
        if (On(*index)) *index = -1;
    GameMap* found = MapAt(mapIndex);
    if (found == nullptr || (segment.x1 == segment.x2 && segment.y1 == segment.y2)) return;
    const GameMap& map = *found;
    const Reach near = ReachOf({segment.x1, segment.y1, segment.x2, segment.y2, 0, 0});
    BucketSpan span;
    if (SegmentBuckets(map, segment, height, span)) {
        // The kinds kept in the map's own lists give the same answer in
        // every bucket, so they are tested once.
        if (On(r.Actor)) {
            for (size_t i = 0; i < map.Actors.size(); ++i) {
                const Actor& a = map.Actors[i];
                const bool excluded = std::find(excludedActors.begin(), excludedActors.end(), int32_t(i)) !=
                                      excludedActors.end();
                const bool teamOut = (excludedTeams[0] >= 0 && a.TeamIndex == excludedTeams[0]) ||
                                     (excludedTeams[1] >= 0 && a.TeamIndex == excludedTeams[1]);
                if (excluded || teamOut || OutOfPlay(a) || !ShapeNear(near, ShapeOf(a), a.X, a.Y, a.ScaleX, a.ScaleY))
                    continue;
                if (calvix::IntersectCollisionLine(ShapeOf(a), a.Direction, a.X, a.Y, a.Z, a.ScaleX, a.ScaleY,
                                                   a.ScaleZ, segment, height) != 0)
                    r.Hit = true, r.Actor = int32_t(i);
            }
        }
        if (On(r.PickUp))
            for (size_t i = 0; i < map.PickUps.size(); ++i) {
                const PickUp& p = map.PickUps[i];
                if (int32_t(i) == excludedPickUp || p.Flag != 0 || p.EffectIndex < 0) continue;
                if (calvix::IntersectRectLine(p.Box, 0, segment, height) != 0) r.Hit = true, r.PickUp = int32_t(i);
            }
        if (On(r.Zones))
            for (const Zone& z : map.Zones)
                if (z.NoRect == 0 && z.Block != 0 && calvix::IntersectRectLine(ZoneBox(z), 0, segment, height) != 0)
                    r.Hit = true;
        if (On(r.BlockingBox))
            for (size_t i = 0; i < map.BlockingBoxes.size(); ++i)
                if (calvix::IntersectRectLine(map.BlockingBoxes[i], 0, segment, height) != 0)
                    r.Hit = true, r.BlockingBox = int32_t(i);
        EachBucket(map, span, [&](const MapBucket& bucket) {
            if (On(r.Door)) {
                const int32_t last = std::min<int32_t>(bucket.Doors.Count, int32_t(bucket.Doors.Entries.size()) - 1);
                for (int32_t k = 0; k <= last; ++k) {
                    const int32_t i = bucket.Doors.Entries[size_t(k)];
                    if (i < 0 || size_t(i) >= map.Doors.size() || i == excludedDoor) continue;
                    const Door& d = map.Doors[size_t(i)];
                    if (d.NoRect != 0 || d.DoorSetIndex < 0) continue;
                    if (calvix::IntersectRectLine(d.Box, 0, segment, height) != 0) r.Hit = true, r.Door = i;
                }
            }
            if (On(r.Tiles))
                for (const TileCollisionEntry& e : bucket.Tiles)
                    if (calvix::IntersectCollisionLine(e.Shape, 0, float(e.X), float(e.Y), float(e.Z), 1, 1, 1,
                                                       segment, height) != 0)
                        r.Hit = true;
        });
    }
    if (!r.Hit && On(r.Grid) && mapIndex >= 0)
        r.Hit = calvix::IntersectArrayLine(CollisionHead(map), segment, height, 1) != 0;
}

ActorStep MoveActorStep(int32_t mapIndex, int32_t actor, int32_t direction, float distance, float heightOffset,
                        bool faceDirection, bool keepInBounds, int32_t otherActor) {
    ActorStep step;
    GameMap* found = MapAt(mapIndex);
    const Actor* a = found != nullptr ? ActorIn(*found, actor) : nullptr;
    if (a == nullptr) return step;
    const float turn =
        faceDirection ? float(direction * std::numbers::pi / 4 - std::numbers::pi) : a->Direction;
    const int32_t sprite = a->SpritePartIndex[PartBody];
    const float z = a->Z + heightOffset;
    const CollisionBox before = GetShapeBounds(sprite, a->X, a->Y, z, turn, a->ScaleX, a->ScaleY, a->ScaleZ);
    static constexpr int8_t dx[8] = {-1, -1, 0, 1, 1, 1, 0, -1}, dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    float x = a->X, y = a->Y;
    if (direction >= 0 && direction < 8) x += dx[direction] * distance, y += dy[direction] * distance;
    const CollisionBox after = GetShapeBounds(sprite, x, y, z, turn, a->ScaleX, a->ScaleY, a->ScaleZ);
    step.Swept = {std::min(before.x1, after.x1), std::min(before.y1, after.y1), std::max(before.x2, after.x2),
                  std::max(before.y2, after.y2), std::min(before.z1, after.z1), std::max(before.z2, after.z2)};
    if (keepInBounds && calvix::IntersectRectRect(step.Swept, 0, a->RegionBox, 0) == 0) {
        step.Hit = true;
        return step;
    }
    const BoxCollision hit = TestBoxCollision(mapIndex, step.Swept, 0, actor, otherActor, -1, -1, false);
    step.Hit = hit.Hit;
    step.Door = hit.Door;
    return step;
}

}  // namespace tk
