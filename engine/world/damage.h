#pragma once

// Hit points changed through combat, and the death that follows.

#include <cstdint>

namespace tk {

// An amount that kills whatever the target's hit points.
inline constexpr int32_t KillAmount = 0x7FFFFDFF;
// The system script run when the last living member of a party dies.
inline constexpr int32_t PartyDeathSystemScript = 8;
// The spawn point's script run when the last of its copies is killed.
inline constexpr int32_t SpawnKilledAllScript = 3;

// The test-play engine's "No Damage" cheat: while set, players' characters
// take no damage there (heals still apply).
extern bool CheatNoDamage;

// The one way combat changes hit points: a positive amount damages, a
// negative one heals, KillAmount kills. attacker and item (-1 none) are the
// related objects of the events it fires. An actor without hit points
// (MaxHP 0) takes only KillAmount. At 0 hit points the actor dies: it drops
// its own items by their chances, its delayed charges go off, the killer's
// player is rewarded, it leaves its party (the party-death script runs when
// no living member is left) and counts for its spawn point.
void DamageActor(int32_t mapIndex, int32_t targetIndex, int32_t amount, int32_t attackerIndex, int32_t itemIndex);

}  // namespace tk
