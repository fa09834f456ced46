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

double ShapeRadius(const CollisionShape& shape) {
    double r2 = 0;
    for (const int32_t x : {shape.x1, shape.x2})
        for (const int32_t y : {shape.y1, shape.y2}) r2 = std::max(r2, double(x) * x + double(y) * y);
    for (const ShapePoint& p : shape.points) r2 = std::max(r2, double(p.x) * p.x + double(p.y) * p.y);
    return std::sqrt(r2);
}

bool MayMeet(const Reach& r, const Actor& a, const CollisionShape& shape) {
    const double e = ShapeRadius(shape) * std::max(std::fabs(double(a.ScaleX)), std::fabs(double(a.ScaleY))) + 2;
    // Not a number compares false: such an actor goes to the exact test.
    return !(double(a.X) + e < r.x1 || double(a.X) - e > r.x2 || double(a.Y) + e < r.y1 || double(a.Y) - e > r.y2);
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
    // By index, the bound read again each time: the scripts of a hit may
    // add actors.
    for (int32_t i = 0; Maps.Contains(mapIndex) && size_t(i) < Maps[mapIndex].Actors.size(); ++i) {
        const Actor& a = Maps[mapIndex].Actors[size_t(i)];
        if (OutOfPlay(a)) continue;
        if (!hitsOwner && (i == owner || (owner >= 0 && a.TeamIndex != -1 && a.TeamIndex == ownerTeam))) continue;
        if (!MayMeet(reach, a, CharacterShape(a.SpritePartIndex[PartBody])) || !Touches(a, box, angle)) continue;
        const bool blocks = a.Block != 0;
        Strike(mapIndex, i, owner, damage, item);
        if (blocks) stopped = true;
    }
    if (owner >= 0) ReportZones(mapIndex, box, angle, owner, item, bulletIndex);
    return stopped;
}

}  // namespace tk
