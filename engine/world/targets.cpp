/*
 * Chooses and changes the targets of AI actors and answers small angle and template questions.
 * AlertTeam filters the actors of a map and hands each match to SetActorTarget, which fires script
 * events and then sets the AI state and focus. Those events can change the actor list or remove
 * the map, so pointers and bounds taken before them are looked up again afterwards.
 */
#include "engine/world/targets.h"

#include "engine/base/conversions.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/trigger_runner.h"

namespace tk {
namespace {

void FireWithRelated(int32_t mapIndex, int32_t actorIndex, int32_t event, int32_t related) {
    RelatedValues values = NoRelated;
    values[RelatedActor] = related;
    FireEntityEvent(ScriptOwnerKind::Actor, actorIndex, event, mapIndex, values);
}

// Reads only the first team's own relation toward the other, so hostility may run one way. Zero is
// not hostile, and a team or relation outside the lists counts as none.
bool Hostile(int32_t team, int32_t towardTeam) {
    if (team < 0 || size_t(team) >= Teams.size() || towardTeam < 0) return false;
    const std::vector<int32_t>& relations = Teams[size_t(team)].Relations;
    return size_t(towardTeam) < relations.size() && relations[size_t(towardTeam)] < 0;
}

// Actors already pursuing or attacking are left out and keep their target. The edge of the radius
// counts: offsets 3 and 4 with radius 5 compare 25 <= 25.
bool Alertable(const Actor& a, int32_t attackerTeam, float x, float y, float radius) {
    if (!Hostile(a.TeamIndex, attackerTeam) || a.NonExistent != 0 || a.InVehicle != -1 || a.InTurret != -1)
        return false;
    if (a.LifeState == 3 || (a.AIFlags & 1) == 0 || (a.AIState != AIIdle && a.AIState != AIReturnHome)) return false;
    const float dx = a.X - x, dy = a.Y - y;
    const float d2 = dx * dx + dy * dy;
    return d2 <= radius * radius;
}

}  // namespace

int32_t LocalControlledActor(int32_t mapIndex) {
    if (LocalPlayer < 0 || size_t(LocalPlayer) >= Players.size()) return -1;
    const Player& p = Players[size_t(LocalPlayer)];
    if (p.MapIndex != mapIndex || p.ControlledMember < 0 || size_t(p.ControlledMember) >= p.Party.size()) return -1;
    const int32_t actor = p.Party[size_t(p.ControlledMember)].ActorIndex;
    return MapActor(mapIndex, actor) != nullptr ? actor : -1;
}

void SetActorTarget(int32_t mapIndex, int32_t actorIndex, int32_t targetIndex) {
    Actor* actor = MapActor(mapIndex, actorIndex);
    if (actor == nullptr) return;
    if (targetIndex == actor->AIFocusActor) {
        if (targetIndex >= 0) actor->AIState = AIPursue, actor->AISub = MoveTowardTarget;
        return;
    }
    // AIFocusActor is written only after both events, so handlers still see the old target, and a
    // target they set themselves is overwritten at the end.
    const int32_t old = actor->AIFocusActor;
    if (old >= 0) FireWithRelated(mapIndex, actorIndex, BuiltInSymbols.TriggerActorLostEnemy, old);
    if (targetIndex >= 0) FireWithRelated(mapIndex, actorIndex, BuiltInSymbols.TriggerActorSawEnemy, targetIndex);
    // The events may have grown the list or removed the map.
    actor = MapActor(mapIndex, actorIndex);
    if (actor == nullptr) return;
    // Without a target, an actor with a leader idles and moves toward the leader; one without goes
    // home to its post.
    if (targetIndex >= 0) {
        actor->AIState = AIPursue, actor->AISub = MoveTowardTarget;
    } else if (actor->FollowActor >= 0) {
        actor->AIState = AIIdle, actor->AISub = MoveTowardTarget;
    } else {
        actor->AIState = AIReturnHome, actor->AISub = MoveBackToPost;
    }
    actor->AIFocusActor = targetIndex;
}

void AlertTeam(int32_t mapIndex, int32_t attackerIndex, float x, float y, float radius) {
    const Actor* attacker = MapActor(mapIndex, attackerIndex);
    if (attacker == nullptr || attacker->TeamIndex < 0) return;
    // The team is copied because the attacker pointer may dangle once an event has grown the list.
    const int32_t team = attacker->TeamIndex;
    // The events of each new target may grow the list: read its bound again.
    for (size_t i = 0; i < Maps[mapIndex].Actors.size(); ++i) {
        if (Alertable(Maps[mapIndex].Actors[i], team, x, y, radius))
            SetActorTarget(mapIndex, int32_t(i), attackerIndex);
        // Must come before the loop reads the bound again, since an event may have removed the
        // map.
        if (!Maps.Contains(mapIndex)) return;
    }
}

bool IsAngleWithin(float angle, float centre, float halfWidth) {
    const float low = centre - halfWidth, high = centre + halfWidth;
    if (low <= angle && angle <= high) return true;
    // A range that crosses the seam is tried again one full turn away. Centre 3.0 with half width
    // 0.5 ends at 3.5; shifted down it is about -3.78 to -2.78 and holds -3.0.
    if (low < -Pi) {
        const float l = low + TwoPi, h = high + TwoPi;
        if (l <= angle && angle <= h) return true;
    }
    if (high > Pi) {
        const float l = low - TwoPi, h = high - TwoPi;
        if (l <= angle && angle <= h) return true;
    }
    return false;
}

bool IsBetween(float value, float bound1, float bound2) {
    if (bound1 <= bound2) return bound1 <= value && value <= bound2;
    // From 3 to -3 the range holds 3.1 and -3.1 but not 0.
    return value >= bound1 || value <= bound2;
}

bool InheritsTemplate(int32_t templateIndex, int32_t ancestorIndex) {
    // The load order breaks cycles; a chain built otherwise still ends after
    // it has visited every template once.
    size_t steps = 0;
    while (templateIndex != ancestorIndex && templateIndex >= 0) {
        if (steps++ > ActorTemplates.size()) return false;
        const size_t t = size_t(templateIndex);
        // A parent outside the list ends the chain as -1, which matches only when -1 was asked
        // for.
        templateIndex = t < ActorTemplates.size() ? ActorTemplates[t].Parent() : -1;
    }
    return templateIndex == ancestorIndex;
}

}  // namespace tk
