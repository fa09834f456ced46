/*
 * Changes an actor's hit points by a signed amount, positive to hurt and negative to heal, and
 * carries out the death when they reach zero. DamageActor alerts the attacker's team, clamps the
 * new value, fires the damage events and then either revives, hurts or kills the target. A death
 * goes through Die, which stops the actor, drops its items, pays the killer's party, and updates
 * the target's party and spawn point. The steps share a Blow of indices instead of pointers, since
 * event scripts may move or remove actors between them.
 */
#include "engine/world/damage.h"

#include "engine/base/conversions.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/inventory.h"
#include "engine/world/pickups_doors.h"
#include "engine/world/targets.h"

#include <algorithm>
#include <cmath>

namespace tk {
namespace {

constexpr int32_t HurtPose = 12;
constexpr int32_t PopupLimit = 999999999;
constexpr float AlertRadius = 96;

// Scripts run on the way can grow any list: every step looks its objects up
// again by index.
struct Blow {
    int32_t map, target, amount, attacker, item;

    Actor* Target() const { return MapActor(map, target); }
    RelatedValues Related() const {
        RelatedValues related = NoRelated;
        related[RelatedActor] = attacker;
        related[RelatedItem] = item;
        return related;
    }
};

// Statistic 0 holds the hit points; an actor without statistics counts as having a maximum of 0.
int32_t MaxHP(const Actor& a) { return a.StatisticValues.empty() ? 0 : a.StatisticValues[0].Maximum; }

bool Living(const Actor& a) { return !a.StatisticValues.empty() && a.StatisticValues[0].Current > 0; }

// Only a kill reaches an actor without statistics: it gets its hit points.
StatisticValue& HitPoints(Actor& a) {
    if (a.StatisticValues.empty()) a.StatisticValues.resize(1);
    return a.StatisticValues[0];
}

// Frame count times frame duration, so 4 frames of 50 give 200. A body with fewer than 13 poses
// has no hurt pose and gives 0.
int32_t HurtPoseLength(const Actor& a) {
    const int32_t body = a.SpritePartIndex[PartBody];
    const std::vector<SpriteSet>& bodies = SpriteSets[PartBody];
    if (body < 0 || size_t(body) >= bodies.size() || bodies[size_t(body)].Poses.size() <= size_t(HurtPose)) return 0;
    const SpritePose& pose = bodies[size_t(body)].Poses[HurtPose];
    return pose.FrameCount * pose.FrameDuration;
}

// Says nothing about life: a dead member that still exists counts as present.
bool Present(const Player& p, size_t member) {
    const Actor* a = MapActor(p.MapIndex, p.Party[member].ActorIndex);
    return a != nullptr && a->NonExistent == 0;
}

void StopMoving(Actor& a) {
    // Set before any script runs, so that damage dealt by a death script finds state 2 and does
    // not start a second death. OutOfPlay in the collision queries drops only state 3, so the body
    // still takes part there.
    a.LifeState = 2;
    // Should a heal bring it back, its AI goes home first.
    a.AIState = AIReturnHome;
    a.MovementX = a.MovementY = a.MovementZ = 0;
    a.Accelerating = a.Strafing = 0;
    for (EquipmentSlot& slot : a.Equipment) slot.TriggerHeld = slot.Latched = 0;
    a.PosePlaying = false;
}

void DropItems(const Blow& blow) {
    const Actor& t = *blow.Target();
    const float x = t.X, y = t.Y, z = t.Z;
    // A copy, so the loop does not depend on the actor's own list while pickups are added.
    const std::vector<InventoryEntry> own = t.Inventory;
    std::vector<PickUp>& pickUps = Maps[blow.map].PickUps;
    for (size_t k = 0; k < own.size(); ++k) {
        // The items spiral outwards by 22.5 degrees and 2 units each: the first lies on the spot,
        // the fifth (k = 4) at 90 degrees and 8 units away.
        const float angle = float(k) * Pi / 8, reach = 2 * float(k);
        const int32_t added = AddPickUp(blow.map, x + reach * std::cos(angle), y + reach * std::sin(angle), z,
                                        own[k].ItemIndex, 0, 0, 0, 0, 0, -1);
        int32_t& count = pickUps[size_t(added)].Rewards[0].Count;
        // Each unit rolls by itself, so a stack of 3 may drop anything from 0 to 3. The test above
        // 0 matters because a roll of exactly 0 would pass the comparison for a chance of 0.
        for (int32_t unit = 0; unit < own[k].Count; ++unit)
            if (own[k].DropChance > 0 && RandomFraction() * 100 <= double(own[k].DropChance)) ++count;
        if (count == 0) pickUps.pop_back();
    }
}

void StopCharges(const Blow& blow) {
    std::vector<Bullet>& bullets = Maps[blow.map].Bullets;
    for (size_t b = bullets.size(); b-- > 0;)
        if (bullets[b].Owner == blow.target && bullets[b].Mode == 4 && bullets[b].ItemByte == 2) bullets[b].Range = 0;
}

void Reward(const Blow& blow) {
    const Actor* killer = MapActor(blow.map, blow.attacker);
    const Actor& t = *blow.Target();
    if (killer == nullptr || killer->PlayerIndex < 0 || size_t(killer->PlayerIndex) >= Players.size() ||
        killer->PlayerIndex == t.PlayerIndex)
        return;
    const int32_t player = killer->PlayerIndex;
    // Read before the loop, as a level script may remove the target and leave t dangling. The
    // experience is not split: each present member gets the full amount.
    const int32_t experience = t.Experience;
    Players[size_t(player)].Money += t.Money;
    Players[size_t(player)].Points += t.Points;
    // The level scripts can change the party: its size is read each time.
    for (size_t j = 0; j < Players[size_t(player)].Party.size(); ++j) {
        const Actor* member = MapActor(blow.map, Players[size_t(player)].Party[j].ActorIndex);
        if (member != nullptr && member->NonExistent == 0) AddExperience(player, int32_t(j), experience);
    }
}

// The dead member leaves its party; control passes on, and the party's end
// runs its script.
void LeaveDeadParty(const Blow& blow) {
    const Actor& t = *blow.Target();
    const int32_t player = t.PlayerIndex, slot = t.PartySlot;
    if (player < 0 || size_t(player) >= Players.size()) return;
    LeaveParty(player, slot);
    Player& p = Players[size_t(player)];
    // Only the slot: the member keeps its codes (the dying one its dying AI).
    if (p.ControlledMember < 0) {
        for (size_t j = 0; j < p.Party.size(); ++j) {
            if (!Present(p, j)) continue;
            p.ControlledMember = int32_t(j);
            break;
        }
    }
    // One other living member is enough to keep the party going and skip the script.
    for (size_t j = 0; j < p.Party.size(); ++j) {
        if (int32_t(j) == slot || !Present(p, j)) continue;
        if (Living(*MapActor(p.MapIndex, p.Party[j].ActorIndex))) return;
    }
    RunEventScript(ScriptOwnerKind::System, PartyDeathSystemScript, 0, -1, blow.map, blow.Related(), true, true);
}

void CountForSpawnPoint(const Blow& blow) {
    const int32_t s = blow.Target()->SpawnPointIndex;
    std::vector<SpawnPoint>& points = Maps[blow.map].SpawnPoints;
    if (s < 0 || size_t(s) >= points.size()) return;
    SpawnPoint& point = points[size_t(s)];
    // Equality makes the script run once: with a limit of 5 the fifth kill runs it and the sixth
    // does not.
    if (++point.KilledCount != point.TickLimit) return;
    RunEventScript(ScriptOwnerKind::Spawn, s, SpawnKilledAllScript, -1, blow.map, blow.Related(), true, true);
}

// Each step ends the death when a script has taken the target away.
void Die(const Blow& blow) {
    // Must come first, while the target is known to exist. Reward is the first step here that can
    // run scripts, hence the checks from there on.
    StopMoving(*blow.Target());
    DropItems(blow);
    StopCharges(blow);
    Reward(blow);
    if (blow.Target() == nullptr) return;
    FireEntityEvent(ScriptOwnerKind::Actor, blow.target, BuiltInSymbols.TriggerActorKilled, blow.map, blow.Related());
    if (blow.Target() == nullptr) return;
    LeaveDeadParty(blow);
    if (blow.Target() == nullptr) return;
    CountForSpawnPoint(blow);
}

}  // namespace

void DamageActor(int32_t mapIndex, int32_t targetIndex, int32_t amount, int32_t attackerIndex, int32_t itemIndex) {
    const Blow blow{mapIndex, targetIndex, amount, attackerIndex, itemIndex};
    Actor* t = blow.Target();
    // An actor without a positive maximum ignores damage and healing alike, and only KillAmount
    // gets through.
    if (t == nullptr || (MaxHP(*t) <= 0 && amount != KillAmount)) return;
    if (attackerIndex >= 0) {
        AlertTeam(mapIndex, attackerIndex, t->X, t->Y, AlertRadius);
        if ((t = blow.Target()) == nullptr) return;
    }
    // The team has already been alerted here; healing and zero amounts still go on.
    if (CurrentHost == HostProgram::TestPlay && CheatNoDamage && amount > 0 && t->PlayerIndex >= 0) return;

    StatisticValue& hp = HitPoints(*t);
    // 64 bits keep the subtraction from overflowing. With 30 of 100 left, damage of 45 gives -15
    // and is held at 0, while an amount of -90 gives 120 and is held at 100.
    int64_t left = int64_t(hp.Current) - amount;
    if (left < 0) left = 0;
    if (left > hp.Maximum) left = hp.Maximum;
    hp.Current = int32_t(left);

    if (amount >= 0) {
        FireEntityEvent(ScriptOwnerKind::Actor, targetIndex, BuiltInSymbols.TriggerActorDamaged, mapIndex, NoRelated);
        if (attackerIndex >= 0)
            FireEntityEvent(ScriptOwnerKind::Actor, targetIndex, BuiltInSymbols.TriggerActorDamagedActor, mapIndex,
                            blow.Related());
        if ((t = blow.Target()) == nullptr) return;
    }
    // The hit points are read afresh, so a damage script that restores them prevents the death.
    if (Living(*t)) {
        // Healing a dying or dead actor above 0 brings it back.
        if (t->LifeState == 2 || t->LifeState == 3) t->LifeState = 0;
        if (amount > 0 && t->SpritePartIndex[PartBody] >= 0) t->HurtPoseTime = HurtPoseLength(*t);
    } else if (t->LifeState != 2 && t->LifeState != 3) {
        Die(blow);
        if ((t = blow.Target()) == nullptr) return;
    }
    // A zero amount waits until the running hop is over, so it does not wipe out a number still
    // showing; other amounts restart the hop at once. KillAmount shows no number.
    if ((amount == 0 && t->HopTime < 1) || (amount != 0 && amount != KillAmount)) {
        t->HopTime = 1500;
        t->HopVelocity = 0.28f;
        t->HopHeight = 0;
        t->PopupValue = std::clamp(amount, -PopupLimit, PopupLimit);
    }
    if (amount > 0) t->TimeSinceHurt = 0;
}

}  // namespace tk
