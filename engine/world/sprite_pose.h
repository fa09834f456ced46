#pragma once

// Which direction, pose and frame a character's sprite parts show. These
// read the world and change nothing; the drawers and the muzzle point of a
// projectile use them.

#include <cstdint>
#include <vector>

namespace tk {

struct SpriteSet;
struct SpritePose;

// The sprite set index of a category, or nullptr when either is out of range.
const SpriteSet* SpriteSetAt(int32_t category, int32_t index);
// The set's pose, or nullptr without a set or when pose is out of range.
const SpritePose* SpritePoseAt(const SpriteSet* set, int32_t pose);

// The drawing direction 0 to 7.
int32_t ChooseSpriteDirection(int32_t mapIndex, int32_t actorIndex);
// Sets pose and returns true when the pose has a texture for the part (or
// its paired category, when that is 0 or more) in the direction.
bool TrySpritePose(int32_t pose, int32_t category, int32_t pairedCategory, int32_t spriteSet, int32_t direction,
                   int32_t& poseOut);
// pairedCategory is -1 for an unpaired part.
void ChooseSpritePose(int32_t mapIndex, int32_t actorIndex, int32_t category, int32_t spriteSet, int32_t direction,
                      int32_t& pose, int32_t& frame, int32_t pairedCategory);

// One layer of a character's portrait: a sprite set of a category with its
// tint and specular colour (ARGB).
struct CharacterLayer {
    int32_t Category = 0;
    int32_t SpriteSet = -1;
    int32_t Color = -1;
    int32_t Specular = 0;

    bool operator==(const CharacterLayer&) const = default;
};

// The layers of a character's portrait in drawing order: per category from
// the body up, the character's own part and then what each equipped item
// puts on that body. A hat, own or from an item, hides the own hair.
std::vector<CharacterLayer> ChooseCharacterLayers(int32_t mapIndex, int32_t actorIndex);

}  // namespace tk
