#pragma once

// Using what a character holds: the checks, costs, clip and cool-down of a
// use, reloading, and the item reaching its target.

#include <cstdint>

namespace tk {

// The test-play engine's "Infinite Ammo" cheat: while set, uses there take
// no ammunition.
extern bool CheatInfiniteAmmo;

// The use of an equipment area by a control or by the AI.
void UseHeldItem(int32_t mapIndex, int32_t actorIndex, int32_t area, float angle, float factor, bool exactAngle,
                 bool anyActor);
// Returns whether the item was used. area -1 asks for the area holding it.
bool UseItem(int32_t mapIndex, int32_t userIndex, int32_t targetIndex, int32_t itemIndex, int32_t area, float angle,
             float factor, bool exactAngle);
// amount 0 reloads to a full clip; any other amount changes the load by that
// much without cost. x, y, z place the sounds.
void ReloadItem(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex, int32_t area, int32_t x, int32_t y,
                int32_t z, int32_t amount);
int32_t GetLoadedAmmo(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex);
void SetLoadedAmmo(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex, int32_t value);
void PlayItemSound(int32_t mapIndex, int32_t x, int32_t y, int32_t z, int32_t itemIndex, int32_t actorIndex,
                   int32_t flag);
// The item reaches its target.
void RaiseItemUseEvent(int32_t mapIndex, int32_t itemIndex, int32_t targetIndex, int32_t sourceItem,
                       int32_t attackerIndex);

}  // namespace tk
