#include "engine/world/bullet_hits.h"

#include "engine/base/conversions.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/collision_grid.h"
#include "engine/world/damage.h"
#include "engine/world/item_use.h"
#include "engine/world/shape_geometry.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tk {
namespace {

constexpr int32_t DeadState = 3;
// The system script that computes the damage of an owned bullet.
constexpr int32_t BulletDamageScript = 2;

// Where the box may reach, turned any way about its centre, with a margin
// for the rounding of turned points: an object wholly outside it cannot be
// hit, so the exact test is spared.
struct Reach {
    double x1 = -INFINITY, y1 = -INFINITY, x2 = INFINITY, y2 = INFINITY;
};

Reach ReachOf(const CollisionBox& b) {
    const double cx = (double(b.x1) + b.x2) / 2, cy = (double(b.y1) + b.y2) / 2;
    const double hw = std::fabs(double(b.x2) - b.x1) / 2, hh = std::fabs(double(b.y2) - b.y1) / 2;
    const double r = std::hypot(hw, hh) + 3;
    return {cx - r, cy - r, cx + r, cy + r};
}

// A bound of how far any point of the shape lies from its origin, turned
// any way: the larger x plus the larger y (no root per actor and bullet).
double ShapeReach(const CollisionShape& shape) {
    int64_t x = std::max(std::llabs(shape.x1), std::llabs(shape.x2));
    int64_t y = std::max(std::llabs(shape.y1), std::llabs(shape.y2));
    for (const ShapePoint& p : shape.points) x = std::max<int64_t>(x, std::llabs(p.x)), y = std::max<int64_t>(y, std::llabs(p.y));
    return double(x + y);
}

bool MayMeet(const Reach& r, const Actor& a, const CollisionShape& shape) {
    const double e = ShapeReach(shape) * std::max(std::fabs(double(a.ScaleX)), std::fabs(double(a.ScaleY))) + 2;
    // Not a number compares false: such an actor goes to the exact test.
    return !(double(a.X) + e < r.x1 || double(a.X) - e > r.x2 || double(a.Y) + e < r.y1 || double(a.Y) - e > r.y2);
}

// The indices the actor buckets list anywhere the reach touches, at every
// height, each once and in order. An actor is listed wherever its BodyBox
// lies, and its shape lies inside that box.
std::vector<int32_t> ActorsNear(const GameMap& map, const Reach& r) {
    auto at = [](double v) { return int32_t(std::clamp(std::floor(v), -2147483648.0, 2147483647.0)); };
    // 0 to 0 in z: every height.
    const CollisionBox reach{at(r.x1), at(r.y1), at(std::ceil(r.x2)), at(std::ceil(r.y2)), 0, 0};
    const BucketSpan span = BucketsOf(map, reach);
    const MapBucketGrid& g = map.BucketGrid;
    std::vector<int32_t> near;
    for (int32_t z = span.First[2]; z <= span.Last[2]; ++z)
        for (int32_t y = span.First[1]; y <= span.Last[1]; ++y)
            for (int32_t x = span.First[0]; x <= span.Last[0]; ++x) {
                const BucketIndexList& list =
                    g.Buckets[size_t(x) + size_t(g.UpperX + 1) * (size_t(y) + size_t(g.UpperY + 1) * size_t(z))].Actors;
                const int32_t last = std::min<int32_t>(list.Count, int32_t(list.Entries.size()) - 1);
                for (int32_t k = 0; k <= last; ++k)
                    if (const int32_t i = list.Entries[size_t(k)]; i >= 0 && size_t(i) < map.Actors.size()) near.push_back(i);
            }
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    return near;
}

bool OutOfPlay(const Actor& a) {
    return a.NonExistent != 0 || a.NoRect != 0 || a.InVehicle >= 0 || a.LifeState == DeadState;
}

const Actor* ActorAt(int32_t mapIndex, int32_t index) {
    if (!Maps.Contains(mapIndex)) return nullptr;
    const std::vector<Actor>& actors = Maps[mapIndex].Actors;
    return index >= 0 && size_t(index) < actors.size() ? &actors[size_t(index)] : nullptr;
}

Bullet* BulletAt(int32_t mapIndex, int32_t index) {
    if (!Maps.Contains(mapIndex)) return nullptr;
    std::vector<Bullet>& bullets = Maps[mapIndex].Bullets;
    return index >= 0 && size_t(index) < bullets.size() ? &bullets[size_t(index)] : nullptr;
}

bool Touches(const Actor& a, const CollisionBox& box, float angle) {
    return calvix::IntersectCollisionRect(CharacterShape(a.SpritePartIndex[PartBody]), a.X, a.Y, a.Z, a.Direction,
                                          a.ScaleX, a.ScaleY, a.ScaleZ, box, angle) != 0;
}

// What a hit on the actor does; scripts may run.
void Strike(int32_t mapIndex, int32_t target, int32_t owner, int32_t damage, int32_t item) {
    RelatedValues related = NoRelated;
    if (owner < 0) {
        DamageActor(mapIndex, target, damage, -1, item);
    } else if (GameSettings.LegacyWeaponDamageScript != 0) {
        related[RelatedActor] = target;
        related[RelatedExtra] = owner;
        related[RelatedItem] = item;
        const Variant result =
            RunEventScript(ScriptOwnerKind::System, BulletDamageScript, 0, -1, mapIndex, related, true, false);
        if (IsStrictNumber(result)) {
            const double amount = ToNumber(result);
            if (std::isfinite(amount))
                DamageActor(mapIndex, target, int32_t(std::clamp(std::nearbyint(amount), -2147483648.0, 2147483647.0)),
                            owner, item);
        }
    } else {
        related[RelatedActor] = owner;
        related[RelatedItem] = item;
        FireEntityEvent(ScriptOwnerKind::Actor, target, BuiltInSymbols.TriggerActorAttacked, mapIndex, related);
    }
    if (item >= 0) RaiseItemUseEvent(mapIndex, item, target, -1, owner);
}

void ReportZones(int32_t mapIndex, const CollisionBox& box, float angle, int32_t owner, int32_t item,
                 int32_t bulletIndex) {
    const Bullet* bullet = BulletAt(mapIndex, bulletIndex);
    const int32_t recorded = bullet != nullptr ? bullet->LastHitActor : -1;
    bool recordedTouched = false;
    for (int32_t z = 0; Maps.Contains(mapIndex) && size_t(z) < Maps[mapIndex].Zones.size(); ++z) {
        const Zone& zone = Maps[mapIndex].Zones[size_t(z)];
        if (zone.NoRect != 0 || calvix::IntersectRectRect(ZoneBox(zone), 0, box, angle) == 0) continue;
        if (z == recorded) {
            recordedTouched = true;
            continue;
        }
        if (Bullet* b = BulletAt(mapIndex, bulletIndex)) b->LastHitActor = z;
        RelatedValues related = NoRelated;
        related[RelatedActor] = owner;
        related[RelatedItem] = item;
        FireEntityEvent(ScriptOwnerKind::Zone, z, BuiltInSymbols.TriggerZoneDamagedActor, mapIndex, related);
    }
    Bullet* b = BulletAt(mapIndex, bulletIndex);
    if (b != nullptr && recorded >= 0 && !recordedTouched && b->LastHitActor == recorded) b->LastHitActor = -1;
}

}  // namespace

bool HitTestBullet(int32_t mapIndex, const CollisionBox& box, float angle, int32_t owner, int32_t damage, int32_t item,
                   int32_t bulletIndex, bool hitsOwner) {
    if (!Maps.Contains(mapIndex)) return false;
    int32_t ownerTeam = -1;
    if (const Actor* o = ActorAt(mapIndex, owner)) {
        ownerTeam = o->TeamIndex;
        if (item < 0) item = o->Equipment.empty() ? -1 : o->Equipment.front().ItemIndex;
    } else {
        owner = -1;
    }
    const Reach reach = ReachOf(box);
    bool stopped = false;
    auto tryActor = [&](int32_t i) {
        if (!Maps.Contains(mapIndex) || size_t(i) >= Maps[mapIndex].Actors.size()) return;
        const Actor& a = Maps[mapIndex].Actors[size_t(i)];
        if (OutOfPlay(a)) return;
        if (!hitsOwner && (i == owner || (owner >= 0 && a.TeamIndex != -1 && a.TeamIndex == ownerTeam))) return;
        if (!MayMeet(reach, a, CharacterShape(a.SpritePartIndex[PartBody])) || !Touches(a, box, angle)) return;
        const bool blocks = a.Block != 0;
        Strike(mapIndex, i, owner, damage, item);
        if (blocks) stopped = true;
    };
    const GameMap& map = Maps[mapIndex];
    const size_t known = map.Actors.size();
    int32_t next = 0;
    if (map.BucketGridMade && !map.BucketGrid.Buckets.empty()) {
        // The actors the buckets list near the box, in list order...
        for (const int32_t i : ActorsNear(map, reach)) tryActor(i);
        next = int32_t(known);
    }
    // ... and those the scripts of the hits added meanwhile, the bound read
    // again after each (without buckets: every actor).
    for (int32_t i = next; Maps.Contains(mapIndex) && size_t(i) < Maps[mapIndex].Actors.size(); ++i) tryActor(i);
    if (owner >= 0) ReportZones(mapIndex, box, angle, owner, item, bulletIndex);
    return stopped;
}

}  // namespace tk
