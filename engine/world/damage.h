#pragma once

// Hit points changed through combat, and the death that follows.

#include <cstdint>

namespace tk {

// An amount that kills whatever the target's hit points.
inline constexpr int32_t KillAmount = 0x7FFFFDFF;

// The one way combat changes hit points: a positive amount damages, a
// negative one heals, KillAmount kills. attacker and item (-1 none) are the
// related objects of the events it fires.
void DamageActor(int32_t mapIndex, int32_t targetIndex, int32_t amount, int32_t attackerIndex, int32_t itemIndex);

}  // namespace tk
