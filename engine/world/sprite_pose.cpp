/*
 * Picks what a character's sprite parts draw: the layers of its portrait, then a direction, then a
 * pose and frame for each part. Every pose choice goes through a texture test, so a pose without a
 * picture in the wanted direction leaves the earlier choice standing. Later tests therefore
 * outrank earlier ones. The direction is chosen from the body alone and passed in by the caller
 * when it asks for a part's pose. All of it reads the shared actor, item and sprite lists and
 * writes to none of them.
 */
#include "engine/world/sprite_pose.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <cmath>

namespace tk {

// The pointer leads into the loaded list, so it holds only until that list is resized or reloaded.
const SpriteSet* SpriteSetAt(int32_t category, int32_t index) {
    if (category < 0 || category >= SpriteCategoryCount || index < 0) return nullptr;
    const std::vector<SpriteSet>& sets = SpriteSets[size_t(category)];
    return size_t(index) < sets.size() ? &sets[size_t(index)] : nullptr;
}

const SpritePose* SpritePoseAt(const SpriteSet* set, int32_t pose) {
    if (set == nullptr || pose < 0 || size_t(pose) >= set->Poses.size()) return nullptr;
    return &set->Poses[size_t(pose)];
}

namespace {

// The values index a sprite set's Poses directly. Custom poses start at StandardPoseCount and are
// found by name instead.
enum Pose : int32_t {
    Walking = 0,
    Slashing = 2,
    Shooting = 3,
    Throwing = 4,
    Casting = 5,
    WieldingFirearm = 6,
    WieldingMelee = 7,
    WieldingOther = 8,
    Idle = 9,
    Jumping = 10,
    Falling = 11,
    Hurting = 12,
    Dying = 13,
};

constexpr int32_t LeavingVehicle = 1;
constexpr int32_t Dead = 3;
constexpr int32_t SouthDirection = 6;
constexpr int32_t EastDirection = 4;

// Either picture layer of the direction has a texture.
bool HasTextures(int32_t category, int32_t setIndex, int32_t pose, int32_t direction) {
    const SpritePose* p = SpritePoseAt(SpriteSetAt(category, setIndex), pose);
    if (p == nullptr || direction < 0 || direction >= DirectionCount) return false;
    const SpriteDirection& d = p->Directions[size_t(direction)];
    return d.Graphics[0].tgTexture != 0 || d.Graphics[1].tgTexture != 0;
}

// The mask 20 covers bits 4 and 16, and the test wants the first set and the second clear: Options
// 4 passes, 20 and 0 do not.
bool SingleDirection(const SpriteSet* set) { return set != nullptr && (set->Options & 20) == 4; }

// A bad actor index is reported through Fail rather than returned as null, so callers use the
// reference unchecked.
const Actor& ActorAt(int32_t mapIndex, int32_t actorIndex) {
    const std::vector<Actor>& actors = Maps[mapIndex].Actors;
    if (actorIndex < 0 || size_t(actorIndex) >= actors.size())
        Fail(QStringLiteral("Actor %1 of map %2 does not exist.").arg(actorIndex).arg(mapIndex));
    return actors[size_t(actorIndex)];
}

const Item* ItemAt(int32_t index) {
    return index >= 0 && size_t(index) < Items.size() ? &Items[size_t(index)] : nullptr;
}

// The body or its arms of the same index show the pose in the direction.
bool BodyShows(int32_t body, int32_t pose, int32_t direction) {
    return HasTextures(PartBody, body, pose, direction) || HasTextures(PartArms, body, pose, direction);
}

// The first direction, turning counter-clockwise from start (a
// single-direction body looks at start only), in which the body shows the
// pose; -1 none.
int32_t ShownDirection(int32_t body, int32_t pose, int32_t start, bool single) {
    int32_t direction = start;
    do {
        if (BodyShows(body, pose, direction)) return direction;
        // Adding 7 modulo 8 is one step back: 0 goes to 7, 7 to 6. After a full turn the walk
        // meets start again and ends.
        direction = (direction + 7) % DirectionCount;
    } while (!single && direction != start);
    return -1;
}

// What an equipped item makes a character do with it.
struct ItemPoses {
    int32_t attack = -1;
    int32_t wield = -1;
};

// The order of the tests decides for mixed items: type 1 casts even with a slash distance, and a
// slashing item slashes even if it also has projectiles. An item counts as thrown only when it
// uses no ammunition item; what is left shoots.
ItemPoses PosesOf(const Item& item) {
    if (item.Type == 1) return {Casting, WieldingOther};
    if (item.SlashDistance >= 1) return {Slashing, WieldingMelee};
    if (item.ProjectileReaction == 1 && item.AmmunitionItem.Index < 0) return {Throwing, WieldingOther};
    return {Shooting, WieldingFirearm};
}

struct PoseQuery {
    int32_t category;
    int32_t paired;
    int32_t set;
    int32_t direction;

    // Writes pose only on success, which lets callers chain attempts and keep the last one that
    // has a picture.
    bool Try(int32_t candidate, int32_t& pose) const {
        return TrySpritePose(candidate, category, paired, set, direction, pose);
    }
};

// Step through the equipment: a wield pose from the first item that has
// one, an attack pose ends the walk. Returns the attacking item, -1 none.
int32_t ChooseEquipmentPose(const Actor& actor, const PoseQuery& query, int32_t& pose) {
    bool wielding = false;
    for (const EquipmentSlot& slot : actor.Equipment) {
        const Item* item = ItemAt(slot.ItemIndex);
        if (item == nullptr) continue;
        // An item that neither slashes nor fires has no attack pose, whatever its Type, and can
        // only be held.
        if (item->SlashDistance < 1 && item->ProjectileCount < 1) {
            if (!wielding) wielding = query.Try(WieldingOther, pose);
            continue;
        }
        const ItemPoses poses = PosesOf(*item);
        // An attack overwrites a wield pose found in an earlier slot. If the attack has no
        // picture, the item falls through to its wield pose and the walk goes on, so a later slot
        // may still attack.
        if (actor.UseTimer > 0 && query.Try(poses.attack, pose)) return slot.ItemIndex;
        if (!wielding) wielding = query.Try(poses.wield, pose);
    }
    return -1;
}

// Duration and count must be at least 1, which FrameOf checks first. Clock 250 with duration 100
// and 4 frames gives 2.
int32_t CyclingFrame(int64_t clock, int32_t duration, int32_t count) {
    return int32_t((clock / duration) % count);
}

int32_t CountdownFrame(int32_t timeLeft, int32_t duration, int32_t count) {
    // Counts from the end, so the last frame is reached as the time runs out. With 4 frames of
    // 100, 400 left gives 4 - 3 - 1 = 0 and 1 left gives 3. A longer time than the frames cover
    // goes negative, and ChooseSpritePose raises that to 0.
    return int32_t(int64_t(count) - (int64_t(timeLeft) - 1) / duration - 1);
}

int32_t AttackFrame(const Actor& actor, int32_t attackItem, int32_t count) {
    const Item* item = ItemAt(attackItem);
    if (item == nullptr) return 0;
    const double whole = double(actor.WeaponInterval) * double(item->UseTime);
    if (!(whole > 0)) return 0;
    // The frames are spread over the whole use time, not over the pose's own frame duration. With
    // a whole of 1000, 600 left on the timer and 4 frames, 0.4 * 4 = 1.6 gives frame 1.
    return ClampedLong(int64_t(std::floor((whole - actor.UseTimer) / whole * count)));
}

int32_t WalkingFrame(const Actor& actor, int32_t duration, int32_t count) {
    // A speed of 0.2 plays the walk at its saved rate and other speeds scale it: WalkTime 150 at
    // speed 0.4 counts as 300, which is frame 3 of 4 at duration 100.
    const int32_t r = ClampedRoundedLong(double(actor.WalkTime) * double(actor.Speed) / 0.2);
    return CyclingFrame(r, duration, count);
}

// A pose saved with no frames or no frame time shows its first frame.
int32_t FrameOf(const Actor& actor, const SpritePose* shown, int32_t pose, int32_t attackItem) {
    if (shown == nullptr || shown->FrameCount < 1 || shown->FrameDuration < 1) return 0;
    const int32_t count = shown->FrameCount;
    const int32_t duration = shown->FrameDuration;
    if (pose >= Slashing && pose <= Casting) return AttackFrame(actor, attackItem, count);
    if (pose == Idle) return CyclingFrame(actor.AliveTime, duration, count);
    if (pose == Hurting) return CountdownFrame(actor.HurtPoseTime, duration, count);
    if (pose == Dying) return CountdownFrame(actor.DyingTime, duration, count);
    // The standard poses left here (walking, wielding, jumping, falling) advance with the walk, so
    // they hold still while WalkTime does.
    if (pose < StandardPoseCount) return WalkingFrame(actor, duration, count);
    return CyclingFrame(actor.PoseTime, duration, count);
}

// ClothingSprites is indexed by the wearer's body sprite, so one item can look different on
// different bodies. A body past the list wears nothing from it.
const ClothingEntry* ClothingFor(const Item* item, int32_t body) {
    if (item == nullptr || body < 0 || size_t(body) >= item->ClothingSprites.size()) return nullptr;
    return &item->ClothingSprites[size_t(body)];
}

bool WearsHat(const Actor& actor) {
    // Any hat index but -1 hides the hair, even one that names no sprite set.
    if (actor.SpritePartIndex[PartHat] != -1) return true;
    const int32_t body = actor.SpritePartIndex[PartBody];
    for (const EquipmentSlot& slot : actor.Equipment) {
        const ClothingEntry* clothing = ClothingFor(ItemAt(slot.ItemIndex), body);
        if (clothing != nullptr && clothing->Sprites[PartHat] >= 0) return true;
    }
    return false;
}

}  // namespace

std::vector<CharacterLayer> ChooseCharacterLayers(int32_t mapIndex, int32_t actorIndex) {
    const Actor& actor = ActorAt(mapIndex, actorIndex);
    const bool hat = WearsHat(actor);
    const int32_t body = actor.SpritePartIndex[PartBody];
    std::vector<CharacterLayer> layers;
    for (int32_t c = 0; c < SpriteCategoryCount; ++c) {
        const size_t k = size_t(c);
        if (actor.SpritePartIndex[k] >= 0 && !(c == PartHair && hat))
            layers.push_back({c, actor.SpritePartIndex[k], actor.SpritePartColor[k], actor.Specular});
        // Equipment adds nothing to the body and arms; those come from the character alone.
        if (c == PartBody || c == PartArms) continue;
        for (const EquipmentSlot& slot : actor.Equipment) {
            const Item* item = ItemAt(slot.ItemIndex);
            const ClothingEntry* clothing = ClothingFor(item, body);
            // A clothing entry exists only for a valid item, so item needs no check of its own.
            // Item layers carry no specular colour, and hair that an item brings is drawn even
            // under a hat.
            if (clothing != nullptr && clothing->Sprites[k] >= 0)
                layers.push_back({c, clothing->Sprites[k], item->ClothingColors[k], 0});
        }
    }
    return layers;
}

bool TrySpritePose(int32_t pose, int32_t category, int32_t pairedCategory, int32_t spriteSet, int32_t direction,
                   int32_t& poseOut) {
    const bool shown = HasTextures(category, spriteSet, pose, direction) ||
                       (pairedCategory >= 0 && HasTextures(pairedCategory, spriteSet, pose, direction));
    if (shown) poseOut = pose;
    return shown;
}

int32_t ChooseSpriteDirection(int32_t mapIndex, int32_t actorIndex) {
    const Actor& actor = ActorAt(mapIndex, actorIndex);
    int32_t start = actor.LifeState == LeavingVehicle ? SouthDirection : AngleToDirection(actor.Direction);
    const int32_t body = actor.SpritePartIndex[PartBody];
    if (body < 0) return start;
    const bool single = SingleDirection(SpriteSetAt(PartBody, body));
    // A single-direction body ignores the actor's angle, and ShownDirection then tests east only.
    if (single) start = EastDirection;
    if (actor.LifeState == Dead) {
        // A dead body turns to a direction that has a dying picture; without one it is placed like
        // a living one.
        if (const int32_t found = ShownDirection(body, Dying, start, single); found >= 0) return found;
    }
    const int32_t found = ShownDirection(body, Walking, start, single);
    return found >= 0 ? found : start;
}

void ChooseSpritePose(int32_t mapIndex, int32_t actorIndex, int32_t category, int32_t spriteSet, int32_t direction,
                      int32_t& pose, int32_t& frame, int32_t pairedCategory) {
    const Actor& actor = ActorAt(mapIndex, actorIndex);
    const PoseQuery query{category, pairedCategory, spriteSet, direction};
    const SpriteSet* set = SpriteSetAt(category, spriteSet);
    int32_t attackItem = -1;

    // Walking is the fallback even when it has no picture, so pose is set on every path.
    pose = HasTextures(category, spriteSet, Idle, direction) ? int32_t(Idle) : int32_t(Walking);
    if (pose == Idle && actor.WalkTime != 0) query.Try(Walking, pose);
    if (actor.LifeState == Dead) {
        query.Try(Dying, pose);
    } else if (actor.PoseSymbol != 0) {
        const int32_t upper = set == nullptr ? -1 : int32_t(set->Poses.size()) - 1;
        // The loop does not stop at a match: of several poses with the same name, the last one
        // with a picture wins.
        for (int32_t custom = StandardPoseCount; custom <= upper; ++custom)
            if (set->Poses[size_t(custom)].PoseName == actor.PoseSymbol) query.Try(custom, pose);
    } else {
        if (actor.VelocityZ > 0)
            query.Try(Jumping, pose);
        else if (double(actor.VelocityZ) < -0.1)
            query.Try(Falling, pose);
        // Equipment comes after jumping and falling and so replaces them, and being hurt replaces
        // everything before it.
        attackItem = ChooseEquipmentPose(actor, query, pose);
        if (actor.HurtPoseTime > 0) query.Try(Hurting, pose);
    }

    // A corpse without a dying picture holds the first frame of its pose instead of playing it.
    if (actor.LifeState == Dead && pose != Dying) {
        frame = 0;
        return;
    }
    // Frame counts come from the part's own set, even when only the paired category has the
    // picture.
    frame = std::max(0, FrameOf(actor, SpritePoseAt(set, pose), pose, attackItem));
}

}  // namespace tk
