#pragma once

// An AI actor's target, the alert of hostile actors nearby, and the small
// tests the AI and the geometry commands share.

#include "engine/model/game_map.h"

#include <cstdint>
#include <vector>

namespace tk {

// The actor at the index on the map, nullptr when either is not there.
// Scripts can grow the lists, so callers look actors up again after each.
// Inline: every step of every actor asks it.
inline Actor* MapActor(int32_t mapIndex, int32_t actorIndex) {
    if (!Maps.Contains(mapIndex)) return nullptr;
    std::vector<Actor>& actors = Maps[mapIndex].Actors;
    return actorIndex >= 0 && size_t(actorIndex) < actors.size() ? &actors[size_t(actorIndex)] : nullptr;
}
// The actor of the local player's controlled member when that player is on
// the map and the actor is there; -1 otherwise.
int32_t LocalControlledActor(int32_t mapIndex);

// An actor's AIState.
enum AIStateKind : int32_t {
    AIIdle = 0,
    AIPursue = 1,
    AIAttack = 2,
    AIHold = 3,
    AIReturnHome = 4,
    AISuspended = 5,
};

// The movement codes the target choice gives an actor's AISub: toward the
// target (or the leader when there is none), and back to the post.
inline constexpr int32_t MoveTowardTarget = 0x10003;
inline constexpr int32_t MoveBackToPost = 0x40003;

// A new target (or -1) fires the lost and seen events and sets the AI state;
// the same target again only puts the actor back into pursuit.
void SetActorTarget(int32_t mapIndex, int32_t actorIndex, int32_t targetIndex);
// Every idle or homing AI actor within radius of (x, y) whose team is hostile
// to the attacker's turns against the attacker.
void AlertTeam(int32_t mapIndex, int32_t attackerIndex, float x, float y, float radius);
// Whether angle lies within halfWidth of centre, across the +-pi seam.
bool IsAngleWithin(float angle, float centre, float halfWidth);
// Whether value lies in the closed range from bound1 to bound2; for angles
// with bound1 above bound2 the range runs from bound1 across the +-pi seam
// to bound2 (both ends included).
bool IsBetween(float value, float bound1, float bound2);
// Whether the template is the ancestor or inherits from it; every template
// inherits from -1. A chain that loops back on itself ends without a match.
bool InheritsTemplate(int32_t templateIndex, int32_t ancestorIndex);

}  // namespace tk
