#include "engine/world/character_ai.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/character_system.h"
#include "engine/world/collision_grid.h"
#include "engine/world/collision_queries.h"
#include "engine/world/item_use.h"
#include "engine/world/placement.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/targets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace tk {
namespace {

struct Point {
    int32_t x = 0, y = 0;
};

bool Living(const Actor& a) { return a.LifeState == 0 || a.LifeState == 1; }

int32_t MaxHp(const Actor& a) { return a.StatisticValues.empty() ? 0 : a.StatisticValues[0].Maximum; }

const Item* ItemAt(int32_t index) {
    return index >= 0 && size_t(index) < Items.size() ? &Items[size_t(index)] : nullptr;
}

// The item of equipment area 0, the AI's weapon.
const Item* WeaponOf(const Actor& a) { return a.Equipment.empty() ? nullptr : ItemAt(a.Equipment[0].ItemIndex); }

bool IsMelee(const Item& item) { return item.SlashDistance > 0; }
bool Fires(const Item& item) { return item.ProjectileCount > 0; }
constexpr uint8_t ProximityDelay = 1;

// Where the actor is measured from: its vehicle's place while it rides one.
Point PositionOf(int32_t map, const Actor& a) {
    const Actor* vehicle = a.InVehicle >= 0 ? MapActor(map, a.InVehicle) : nullptr;
    const Actor& at = vehicle != nullptr ? *vehicle : a;
    return {ClampedRoundedLong(at.X), ClampedRoundedLong(at.Y)};
}

double SquaredDistance(Point a, Point b) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    return dx * dx + dy * dy;
}

// How far the other actor of the map stands from the actor.
float DistanceTo(int32_t map, const Actor& a, int32_t other) {
    return float(std::sqrt(SquaredDistance(PositionOf(map, a), PositionOf(map, Maps[map].Actors[size_t(other)]))));
}

float EyeHeight(const Actor& a) { return a.Z + 0.6f * float(GetShapeHeight(a.SpritePartIndex[PartBody])); }

float Reach(const Actor& a, const Item& weapon) {
    return float(weapon.SlashDistance) + float(GetShapeRadius(a.SpritePartIndex[PartBody]));
}

// A line of sight over the map: the grid, blocking boxes, actors, doors,
// pick-ups and tiles, but not zones.
bool SightClear(int32_t map, Point from, Point to, float height, const std::array<int32_t, 3>& excluded,
                const std::array<int32_t, 2>& teams) {
    LineCollision line;
    line.Zones = -2;
    TestLineCollision(map, CollisionRect{from.x, from.y, to.x, to.y}, height, excluded, teams, -1, -1, line);
    return !line.Hit;
}

// The sight line of an engaging AI to its target: the actor, the target,
// its vehicle and its team left out.
bool TargetInSight(int32_t map, int32_t self, int32_t target) {
    const Actor& a = Maps[map].Actors[size_t(self)];
    const Actor& t = Maps[map].Actors[size_t(target)];
    return SightClear(map, PositionOf(map, a), PositionOf(map, t), EyeHeight(t), {self, target, t.InVehicle},
                      {t.TeamIndex, -1});
}

// The member the map's alarm turns the actor against, -1 none. fit asks
// for a fit target; without it the member need only be hostile, existing
// and living.
int32_t AlarmTarget(int32_t map, const Actor& a, bool fit) {
    if (Maps[map].Alarm == 0) return -1;
    const int32_t member = LocalControlledActor(map);
    if (member < 0) return -1;
    const Actor& m = Maps[map].Actors[size_t(member)];
    const bool takes = fit ? IsFitTarget(a, m) : IsHostile(a, m) && m.NonExistent == 0 && Living(m);
    return takes ? member : -1;
}

// Passes over, from their raw places alone, the actors that lie farther
// than the reach along x or y. A candidate is nearer than the best only
// when its rounded place lies less than the reach away on each axis, and a
// place rounded to whole units (held in the Long range) lies within half a
// unit of the raw one, so a raw place outside the reach and a unit more on
// some axis is passed over. Near the Long range's ends nothing is passed
// over on that side; not a number never is (it rounds to 0).
class NearerFilter {
public:
    NearerFilter(Point from, float best) { Aim(from, best); }
    void Aim(Point from, float best) {
        const double reach = std::sqrt(double(best)) + 1;
        auto low = [reach](int32_t at) {
            const double v = double(at) - reach;
            return v <= -2147483648.0 ? -INFINITY : std::nextafter(float(v), -INFINITY);
        };
        auto high = [reach](int32_t at) {
            const double v = double(at) + reach;
            return v >= 2147483647.0 ? INFINITY : std::nextafter(float(v), INFINITY);
        };
        x1_ = low(from.x), x2_ = high(from.x), y1_ = low(from.y), y2_ = high(from.y);
    }
    bool MayBeNearer(const std::vector<Actor>& actors, const Actor& c) const {
        // Measured from its vehicle's place while it rides one, as PositionOf.
        const Actor& at =
            c.InVehicle >= 0 && size_t(c.InVehicle) < actors.size() ? actors[size_t(c.InVehicle)] : c;
        return !(at.X < x1_ || at.X > x2_ || at.Y < y1_ || at.Y > y2_);
    }

private:
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The bucket walk begun for one map: the list it was begun over and the
// riders, found through their vehicles' places.
struct BucketWalk {
    int32_t Map = -1;
    bool Holds = false;
    const Actor* Data = nullptr;
    size_t Count = 0;
    std::vector<int32_t> Riders;
    // The candidates of the look-out under way; one begun by its scripts
    // gathers into its own list.
    std::vector<int32_t> Near;
    bool NearInUse = false;
};
BucketWalk Walk;

bool WalkHolds(int32_t map) {
    if (!Walk.Holds || Walk.Map != map || !Maps.Contains(map)) return false;
    const std::vector<Actor>& actors = Maps[map].Actors;
    return actors.data() == Walk.Data && actors.size() == Walk.Count;
}

bool BucketGridWhole(const GameMap& m) {
    const MapBucketGrid& g = m.BucketGrid;
    if (!m.BucketGridMade || g.Buckets.empty() || g.UpperX < 0 || g.UpperY < 0 || g.UpperZ < 0) return false;
    return g.Buckets.size() == size_t(g.UpperX + 1) * size_t(g.UpperY + 1) * size_t(g.UpperZ + 1);
}

// Whether the place the actor is measured from lies in the buckets that
// hold the actor (its vehicle while it rides one).
bool PlaceInItsBuckets(const GameMap& m, const Actor& a) {
    const std::vector<Actor>& actors = m.Actors;
    const Actor& at = a.InVehicle >= 0 && size_t(a.InVehicle) < actors.size() ? actors[size_t(a.InVehicle)] : a;
    const BucketSpan span = BucketsOf(m, at.BodyBox);
    const int32_t px = ClampedRoundedLong(at.X), py = ClampedRoundedLong(at.Y);
    const int32_t bx = AxisBuckets(px, px, m.BucketGrid.UpperX)[0], by = AxisBuckets(py, py, m.BucketGrid.UpperY)[0];
    return bx >= span.First[0] && bx <= span.Last[0] && by >= span.First[1] && by <= span.Last[1];
}

// The buckets of one axis that hold every place less than reach away from
// at.
std::array<int32_t, 2> AxisNear(int32_t at, double reach, int32_t upper) {
    auto held = [](double v) {
        return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                                  double(std::numeric_limits<int32_t>::max())));
    };
    const int32_t low = held(double(at) - reach), high = held(double(at) + reach);
    return AxisBuckets(low, high, upper);
}

// The actors after index `after` that may lie nearer than the root of best
// to from, in index order, once each: those listed in the buckets around
// from, and the riders.
void GatherNear(const GameMap& m, Point from, float best, int32_t after, std::vector<int32_t>& out) {
    out.clear();
    const MapBucketGrid& g = m.BucketGrid;
    // A place nearer than the best lies less than its root away on each axis;
    // a unit is spared for the rounding.
    const double reach = std::floor(std::sqrt(double(best))) + 2;
    const std::array<int32_t, 2> xs = AxisNear(from.x, reach, g.UpperX), ys = AxisNear(from.y, reach, g.UpperY);
    for (int32_t z = 0; z <= g.UpperZ; ++z)
        for (int32_t y = ys[0]; y <= ys[1]; ++y)
            for (int32_t x = xs[0]; x <= xs[1]; ++x) {
                const BucketIndexList& l =
                    g.Buckets[size_t(x) + size_t(g.UpperX + 1) * (size_t(y) + size_t(g.UpperY + 1) * size_t(z))]
                        .Actors;
                const int32_t last = std::min<int32_t>(l.Count, int32_t(l.Entries.size()) - 1);
                for (int32_t k = 0; k <= last; ++k)
                    if (l.Entries[size_t(k)] > after) out.push_back(l.Entries[size_t(k)]);
            }
    for (const int32_t rider : Walk.Riders)
        if (rider > after) out.push_back(rider);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Every fit target nearer than the best so far, inside the cone and in
// sight, becomes the target in turn, in index order. Only a new target runs
// scripts: the actor and the list are looked up again after each. The
// bucket walk offers the same actors less those too far to be nearer.
void LookOut(int32_t map, int32_t self, bool homing) {
    const Actor* a = MapActor(map, self);
    float best = float(a->VisualDistance) * float(a->VisualDistance);
    Point from = PositionOf(map, *a);
    NearerFilter nearer(from, best);
    bool buckets = WalkHolds(map);
    std::vector<int32_t> own;
    const bool nested = Walk.NearInUse;
    std::vector<int32_t>& near = nested ? own : Walk.Near;
    Walk.NearInUse = true;
    struct Release {
        bool nested;
        ~Release() {
            if (!nested) Walk.NearInUse = false;
        }
    } release{nested};
    if (buckets) GatherNear(Maps[map], from, best, -1, near);
    size_t next = 0;
    int64_t c = -1;
    for (;;) {
        if (buckets) {
            if (next >= near.size()) return;
            c = near[next++];
        } else {
            ++c;
        }
        const std::vector<Actor>& actors = Maps[map].Actors;
        if (size_t(c) >= actors.size()) {
            if (buckets) continue;
            return;
        }
        if (c == self) continue;
        const Actor& candidate = actors[size_t(c)];
        if (!buckets && !nearer.MayBeNearer(actors, candidate)) continue;
        const Point to = PositionOf(map, candidate);
        const float d2 = float(SquaredDistance(from, to));
        if (!(d2 < best) || !IsFitTarget(*a, candidate)) continue;
        const float halfCone = homing ? a->FieldOfView / 2 / 0.75f : a->FieldOfView / 2;
        if (!IsAngleWithin(AngleToPoint(from.x, from.y, to.x, to.y), WrapAngle(a->Direction), halfCone)) continue;
        const std::array<int32_t, 3> excluded =
            homing ? std::array<int32_t, 3>{self, int32_t(c), candidate.InVehicle}
                   : std::array<int32_t, 3>{int32_t(c), candidate.InVehicle, -1};
        const std::array<int32_t, 2> teams =
            homing ? std::array<int32_t, 2>{-1, -1} : std::array<int32_t, 2>{a->TeamIndex, candidate.TeamIndex};
        if (!SightClear(map, from, to, EyeHeight(candidate), excluded, teams)) continue;
        best = d2;
        SetActorTarget(map, self, int32_t(c));
        a = MapActor(map, self);
        if (a == nullptr) return;
        from = PositionOf(map, *a);
        nearer.Aim(from, best);
        buckets = WalkHolds(map);
        if (buckets) GatherNear(Maps[map], from, best, int32_t(c), near), next = 0;
    }
}

void FireRelated(int32_t map, int32_t actor, int32_t event, int32_t related, int32_t turret) {
    RelatedValues values = NoRelated;
    values[RelatedActor] = related;
    values[RelatedTurret] = turret;
    FireEntityEvent(ScriptOwnerKind::Actor, actor, event, map, values);
}

void GiveUp(int32_t map, int32_t self) {
    Actor* a = MapActor(map, self);
    if (a->AIFocusActor != -1) {
        const int32_t old = a->AIFocusActor;
        if (old >= 0) FireRelated(map, self, BuiltInSymbols.TriggerActorLostEnemy, old, -1);
        a = MapActor(map, self);
        if (a == nullptr) return;
        a->AIFocusActor = -1;
    }
    if (a->FollowActor < 0) {
        a->AIState = AIReturnHome, a->AISub = MoveBackToPost;
    } else {
        a->AIState = AIIdle, a->AISub = MoveTowardTarget;
    }
}

void StartHold(Actor& a) { a.AIState = AIHold, a.AISub = FaceTarget, a.WalkTime = 0; }

// The target of an attacking or holding AI, -1 when it must give up.
int32_t EngagedTarget(int32_t map, const Actor& a) {
    const Actor* t = a.AIFocusActor >= 0 ? MapActor(map, a.AIFocusActor) : nullptr;
    if (t == nullptr || WeaponOf(a) == nullptr || !IsFitTarget(a, *t)) return -1;
    return a.AIFocusActor;
}

void FireAt(int32_t map, int32_t self, int32_t target) {
    const Actor& a = Maps[map].Actors[size_t(self)];
    const Point from = PositionOf(map, a), to = PositionOf(map, Maps[map].Actors[size_t(target)]);
    UseHeldItem(map, self, 0, AngleToPoint(from.x, from.y, to.x, to.y), a.WeaponInterval, false, true);
}

void RunAttack(int32_t map, int32_t self) {
    Actor& a = Maps[map].Actors[size_t(self)];
    const int32_t target = EngagedTarget(map, a);
    if (target < 0) return GiveUp(map, self);
    const Item& weapon = *WeaponOf(a);
    const float d = DistanceTo(map, a, target);
    const float range = float(weapon.ProjectileRange);
    if ((IsMelee(weapon) && d >= Reach(a, weapon)) || (Fires(weapon) && d > range)) {
        a.AIState = AIPursue;
        return;
    }
    if ((Fires(weapon) && (d <= range / 2 || weapon.ImpactDelay == ProximityDelay)) || IsMelee(weapon)) {
        StartHold(a);
        return;
    }
    if (TargetInSight(map, self, target))
        FireAt(map, self, target);
    else
        a.AIState = AIPursue;
}

void RunHold(int32_t map, int32_t self) {
    Actor& a = Maps[map].Actors[size_t(self)];
    const int32_t target = EngagedTarget(map, a);
    if (target < 0) return GiveUp(map, self);
    const Item& weapon = *WeaponOf(a);
    const float d = DistanceTo(map, a, target);
    const float range = float(weapon.ProjectileRange);
    const bool proximity = weapon.ImpactDelay == ProximityDelay;
    if ((IsMelee(weapon) && d >= Reach(a, weapon)) || (Fires(weapon) && proximity && d > range) ||
        (Fires(weapon) && !proximity && d > range / 2)) {
        a.AIState = AIAttack, a.AISub = MoveTowardTarget;
        return;
    }
    if (TargetInSight(map, self, target))
        FireAt(map, self, target);
    else
        a.AIState = AIPursue, a.AISub = MoveTowardTarget;
}

void Engage(int32_t map, int32_t self, int32_t target, float d) {
    Actor& a = Maps[map].Actors[size_t(self)];
    const Item* weapon = WeaponOf(a);
    if (weapon == nullptr) return;
    const bool inRange = (Fires(*weapon) && d <= float(weapon->ProjectileRange)) || d < Reach(a, *weapon);
    if (!inRange || !TargetInSight(map, self, target)) return;
    if (Fires(*weapon) && weapon->ImpactDelay == ProximityDelay) {
        StartHold(a);
        return;
    }
    a.AIState = AIAttack;
    RunAttack(map, self);
}

void RunPursue(int32_t map, int32_t self) {
    const Actor* a = &Maps[map].Actors[size_t(self)];
    if (const int32_t member = AlarmTarget(map, *a, true); member >= 0) {
        SetActorTarget(map, self, member);
        a = MapActor(map, self);
        if (a == nullptr || MapActor(map, member) == nullptr) return;
        const float d = DistanceTo(map, *a, member);
        return Engage(map, self, member, d);
    }
    const int32_t target = a->AIFocusActor;
    const Actor* t = target >= 0 ? MapActor(map, target) : nullptr;
    if (t == nullptr || !IsFitTarget(*a, *t)) return GiveUp(map, self);
    const Point at = PositionOf(map, *t);
    const double d2 = SquaredDistance(PositionOf(map, *a), at);
    if ((a->AIFlags & KeepNearPost) != 0) {
        const double leash = 1.5 * double(a->VisualDistance);
        const double fromPost = SquaredDistance({a->NavCellX, a->NavCellY}, at);
        if (d2 > leash * leash || fromPost > leash * leash) return GiveUp(map, self);
    }
    Engage(map, self, target, float(std::sqrt(d2)));
}

void RunReturnHome(int32_t map, int32_t self) {
    const Actor* a = &Maps[map].Actors[size_t(self)];
    if (const int32_t member = AlarmTarget(map, *a, true); member >= 0) return SetActorTarget(map, self, member);
    LookOut(map, self, true);
    Actor* home = MapActor(map, self);
    if (home == nullptr || home->AIState != AIReturnHome) return;
    if (ClampedRoundedLong(home->X) != home->NavCellX || ClampedRoundedLong(home->Y) != home->NavCellY) return;
    home->AISub = 0, home->AIState = AIIdle, home->Direction = home->NavDirection, home->WalkTime = 0;
    home->X = float(home->NavCellX), home->Y = float(home->NavCellY);
    SnapActorToGrid(map, self, -1);
}

void RunIdle(int32_t map, int32_t self) {
    const Actor& a = Maps[map].Actors[size_t(self)];
    if (const int32_t member = AlarmTarget(map, a, false); member >= 0) return SetActorTarget(map, self, member);
    LookOut(map, self, false);
}

// The actor hit by the turret's sight ray, -1 none.
int32_t RayHit(int32_t map, int32_t self) {
    const Actor& a = Maps[map].Actors[size_t(self)];
    const Point from{ClampedRoundedLong(a.X), ClampedRoundedLong(a.Y)};
    const double reach = double(a.VisualDistance);
    auto end = [](int32_t start, double extent) {
        return int32_t(std::clamp<int64_t>(int64_t{start} + ClampedRoundedLong(extent), std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
    };
    LineCollision line;
    line.Door = line.PickUp = line.Zones = line.Tiles = -2;
    TestLineCollision(map,
                      CollisionRect{from.x, from.y, end(from.x, reach * std::cos(a.Direction)),
                                    end(from.y, reach * std::sin(a.Direction))},
                      EyeHeight(a), {self, -1, -1}, {-1, -1}, -1, -1, line);
    return line.Hit ? line.Actor : -1;
}

// The turret sees the actor it hit: the target drops when it is blocked,
// a hostile living one is taken and fired at.
void SeeRayHit(int32_t map, int32_t self, int32_t hit) {
    const Actor& a = Maps[map].Actors[size_t(self)];
    const Actor& h = Maps[map].Actors[size_t(hit)];
    const Point from{ClampedRoundedLong(a.X), ClampedRoundedLong(a.Y)};
    const bool clear = SightClear(map, from, PositionOf(map, h), EyeHeight(a), {self, hit, -1}, {-1, -1});
    if (!clear) {
        if (hit == a.AIFocusActor) {
            Actor& t = Maps[map].Actors[size_t(self)];
            if (t.Turning == 0) t.Turning = 1;
            FireRelated(map, self, BuiltInSymbols.TriggerActorLostEnemy, hit, self);
            if (Actor* again = MapActor(map, self)) again->AIFocusActor = -1;
        }
        return;
    }
    if (!IsHostile(a, h) || !Living(h)) return;
    if (hit != a.AIFocusActor) {
        const int32_t old = a.AIFocusActor;
        if (old >= 0) FireRelated(map, self, BuiltInSymbols.TriggerActorLostEnemy, old, self);
        FireRelated(map, self, BuiltInSymbols.TriggerActorSawEnemy, hit, self);
        Actor* again = MapActor(map, self);
        if (again == nullptr) return;
        again->AIFocusActor = hit;
    }
    const Actor* turret = MapActor(map, self);
    if (turret != nullptr) UseHeldItem(map, self, 0, turret->Direction, turret->WeaponInterval, false, true);
}

}  // namespace

bool BeginLookOutWalk(int32_t map) {
    Walk.Holds = false;
    Walk.Riders.clear();
    if (LookOutPlainWalk || !Maps.Contains(map) || map < 0 || !BucketGridWhole(Maps[map])) return false;
    const GameMap& m = Maps[map];
    for (size_t i = 0; i < m.Actors.size(); ++i) {
        const Actor& a = m.Actors[i];
        if (!PlaceInItsBuckets(m, a)) return false;
        if (a.InVehicle >= 0) Walk.Riders.push_back(int32_t(i));
    }
    Walk.Map = map, Walk.Data = m.Actors.data(), Walk.Count = m.Actors.size(), Walk.Holds = true;
    return true;
}

void EndLookOutWalk() {
    Walk.Holds = false;
    Walk.Riders.clear();
}

void ForgetLookOutRiders() { Walk.Holds = false; }

bool IsHostile(const Actor& a, const Actor& b) {
    if (a.TeamIndex < 0 || b.TeamIndex < 0 || size_t(a.TeamIndex) >= Teams.size()) return false;
    const std::vector<int32_t>& relations = Teams[size_t(a.TeamIndex)].Relations;
    return size_t(b.TeamIndex) < relations.size() && relations[size_t(b.TeamIndex)] < 0;
}

bool IsFitTarget(const Actor& a, const Actor& b) {
    return IsHostile(a, b) && b.NonExistent == 0 && Living(b) &&
           (GameSettings.LegacyAttackInfiniteHealth != 0 || MaxHp(b) > 0);
}

void RunCharacterAI(int32_t map, int32_t actorIndex, CharacterFrame& /*frame*/) {
    const Actor* a = MapActor(map, actorIndex);
    if (a == nullptr) return;
    switch (a->AIState) {
        case AIIdle: return RunIdle(map, actorIndex);
        case AIPursue: return RunPursue(map, actorIndex);
        case AIAttack: return RunAttack(map, actorIndex);
        case AIHold: return RunHold(map, actorIndex);
        case AIReturnHome: return RunReturnHome(map, actorIndex);
        default: return;
    }
}

void RunAutoTurret(int32_t map, int32_t actorIndex, CharacterFrame& /*frame*/) {
    if (MapActor(map, actorIndex) == nullptr) return;
    if (const int32_t hit = RayHit(map, actorIndex); hit >= 0) SeeRayHit(map, actorIndex, hit);
    Actor* a = MapActor(map, actorIndex);
    if (a == nullptr || a->AIFocusActor < 0) return;
    const Actor* t = MapActor(map, a->AIFocusActor);
    const Point from{ClampedRoundedLong(a->X), ClampedRoundedLong(a->Y)};
    float diff = 0;
    if (t != nullptr) {
        const Point to = PositionOf(map, *t);
        diff = ModuloTwoPi(AngleToPoint(from.x, from.y, to.x, to.y)) - ModuloTwoPi(a->Direction);
    }
    if (t == nullptr || !IsHostile(*a, *t) || !Living(*t) || std::fabs(diff) > a->FieldOfView / 2) {
        const int32_t lost = a->AIFocusActor;
        if (a->Turning == 0) a->Turning = 1;
        FireRelated(map, actorIndex, BuiltInSymbols.TriggerActorLostEnemy, lost, actorIndex);
        if (Actor* again = MapActor(map, actorIndex)) again->AIFocusActor = -1;
        return;
    }
    a->Turning = diff > 0.05f ? 1 : diff < -0.05f ? -1 : 0;
}

}  // namespace tk
