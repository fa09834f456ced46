#pragma once

// An AI actor's target, the alert of hostile actors nearby, and the small
// tests the AI and the geometry commands share.

#include <cstdint>

namespace tk {

void SetActorTarget(int32_t mapIndex, int32_t actorIndex, int32_t targetIndex);
// Every idle or homing AI actor within radius of (x, y) whose team is hostile
// to the attacker's turns against the attacker.
void AlertTeam(int32_t mapIndex, int32_t attackerIndex, float x, float y, float radius);
// Whether angle lies within halfWidth of centre, across the +-pi seam.
bool IsAngleWithin(float angle, float centre, float halfWidth);
bool IsBetween(float value, float bound1, float bound2);
// Whether the template is the ancestor or inherits from it; every template
// inherits from -1.
bool InheritsTemplate(int32_t templateIndex, int32_t ancestorIndex);

}  // namespace tk
