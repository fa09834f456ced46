#pragma once

// Which direction, pose and frame a character's sprite parts show. These
// read the world and change nothing; the drawers and the muzzle point of a
// projectile use them.

#include <cstdint>

namespace tk {

// The drawing direction 0 to 7.
int32_t ChooseSpriteDirection(int32_t mapIndex, int32_t actorIndex);
// Sets pose and returns true when the pose has a texture for the part (or
// its paired category, when that is 0 or more) in the direction.
bool TrySpritePose(int32_t pose, int32_t category, int32_t pairedCategory, int32_t spriteSet, int32_t direction,
                   int32_t& poseOut);
// pairedCategory is -1 for an unpaired part.
void ChooseSpritePose(int32_t mapIndex, int32_t actorIndex, int32_t category, int32_t spriteSet, int32_t direction,
                      int32_t& pose, int32_t& frame, int32_t pairedCategory);

}  // namespace tk
