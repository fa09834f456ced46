/*
 * Carries out one use of an item in a set order: alert, event script, sound, effect, then bullets,
 * then the same for its ammunition. The script can change the global lists, so indices are carried
 * across it and the entries are looked up again afterwards. The bullets' common start comes from
 * the user's sprite: a muzzle offset in sprite terms is scaled and moved to the user's position,
 * and each bullet is then pushed forward along its own angle. New bullets are appended to the
 * map's list.
 */
#include "engine/world/projectiles.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/random.h"
#include "engine/formats/effect_timeline.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/pickups_doors.h"
#include "engine/world/sprite_pose.h"
#include "engine/world/targets.h"

#include <algorithm>
#include <cmath>

namespace tk {
namespace {

// Holding a firearm: the pose whose holding points the muzzle comes from.
constexpr int32_t FirearmPose = 6;
constexpr int32_t ArmsCategory = 9;
constexpr uint8_t FlatSprite = 4, OwnDirections = 16;
constexpr int32_t ContinuousUse = 1;

// Holds an offset from the user in MuzzleOffset and a map position once StartPoint has added the
// user's.
struct Point3 {
    int32_t x = 0, y = 0, z = 0;
};

// Gives null for an index outside the list, -1 included, but the map itself must exist. The
// pointer must not be kept across anything that may change the actor list.
const Actor* ActorAt(int32_t mapIndex, int32_t index) {
    const std::vector<Actor>& actors = Maps[mapIndex].Actors;
    return index >= 0 && size_t(index) < actors.size() ? &actors[size_t(index)] : nullptr;
}

const SpritePose* PoseOf(const SpriteSet& set, int32_t pose) {
    return pose >= 0 && size_t(pose) < set.Poses.size() ? &set.Poses[size_t(pose)] : nullptr;
}

// Holding point h of frame 0 of the pose in direction d; unset (0, 0) when
// the set has no such frame.
FramePoint HoldingPoint(const SpritePose* pose, int32_t direction, int32_t h) {
    if (pose == nullptr || direction < 0 || direction >= DirectionCount || h < 0 || h >= HoldingPointCount) return {};
    const std::vector<SpriteFrame>& frames = pose->Directions[size_t(direction)].Frames;
    return frames.empty() ? FramePoint{} : frames.front().HoldingPoints[size_t(h)];
}

// The muzzle relative to the user, in its sprite's terms.
Point3 MuzzleOffset(int32_t mapIndex, int32_t userIndex, const Item& item) {
    // Without a usable body sprite, equipment area or holding point the muzzle lies 8 units above
    // the user's position.
    const Actor* user = ActorAt(mapIndex, userIndex);
    const int32_t body = user != nullptr ? user->SpritePartIndex[PartBody] : -1;
    if (body < 0 || size_t(body) >= SpriteSets[PartBody].size()) return {0, 0, 8};
    const SpriteSet& set = SpriteSets[PartBody][size_t(body)];
    const bool flat = (set.Options & FlatSprite) != 0, ownDirections = (set.Options & OwnDirections) != 0;
    int32_t d = ChooseSpriteDirection(mapIndex, userIndex);
    // Such a sprite is turned as a whole instead of having a picture for each direction, so its
    // points are read from direction 4.
    if (flat && !ownDirections) d = 4;
    // This form ignores the item's equipment area and takes holding point 0 of the firearm pose.
    // In a frame 64 wide and 96 high, the point (40, 50) gives the offset (8, 0, 46): x from the
    // middle, z up from the lower edge.
    if (GameSettings.LegacyBulletsFromFirearmPose != 0) {
        const SpritePose* pose = PoseOf(set, FirearmPose);
        const FramePoint p = HoldingPoint(pose, d, 0);
        const int32_t width = pose != nullptr ? pose->FrameWidth : 0, height = pose != nullptr ? pose->FrameHeight : 0;
        return {p.X - width / 2, 0, height - p.Y};
    }
    const int32_t area = item.EquipmentArea.Index;
    if (area < 0 || size_t(area) >= EquipmentAreas.size()) return {0, 0, 8};
    const int32_t h = EquipmentAreas[size_t(area)].HoldingPoint;
    if (h < 0) return {0, 0, 8};
    int32_t pose = FirearmPose, frame = 0;
    ChooseSpritePose(mapIndex, userIndex, PartBody, body, d, pose, frame, ArmsCategory);
    // The user is looked up again after the pose has been chosen, so that the facing below comes
    // from the present actor list.
    user = ActorAt(mapIndex, userIndex);
    const SpritePose* shown = PoseOf(set, pose);
    const FramePoint p = HoldingPoint(shown, d, h);
    const int32_t width = shown != nullptr ? shown->FrameWidth : 0, height = shown != nullptr ? shown->FrameHeight : 0;
    const int32_t dx = p.X - width / 2, dy = p.Y - height / 2;
    // An upright sprite needs no turning, as the direction's own frame already shows it. With the
    // frame and point of the example above the offset is (8, 8, 38).
    if (!flat) return {dx, 8, height - p.Y - 8};
    const float facing = user != nullptr ? user->Direction : 0;
    // The offset from the frame's centre is turned with the user. A sprite with its own directions
    // has d x 45 - 180 degrees of that turn in its picture already, so only the rest is added:
    // with d = 6 and a facing of 90 degrees nothing is left to turn.
    const double a = ownDirections ? double(facing) - (d * double(QuarterPi) - double(Pi)) : double(facing);
    return {ClampedRoundedLong(dx * std::cos(a) - dy * std::sin(a)), ClampedRoundedLong(dx * std::sin(a) + dy * std::cos(a)),
            8};
}

// The scale applies to the offset and not to the position: offset 8 at scale 2 on an actor at x =
// 100 gives 116. Without a user the offset itself is the start point.
Point3 StartPoint(int32_t mapIndex, int32_t userIndex, const Item& item) {
    const Point3 o = MuzzleOffset(mapIndex, userIndex, item);
    const Actor* user = ActorAt(mapIndex, userIndex);
    if (user == nullptr) return o;
    return {ClampedRoundedLong(user->ScaleX * float(o.x) + user->X), ClampedRoundedLong(user->ScaleY * float(o.y) + user->Y),
            ClampedRoundedLong(user->ScaleZ * float(o.z) + user->Z)};
}

int32_t EffectWidth(int32_t effect) {
    return effect >= 0 && size_t(effect) < Effects.size() ? Effects[size_t(effect)].Width : 0;
}

// A continuous item adds one more load for each full UseTime contained in the factor. With UseTime
// 100, ProjectileCount 2 and factor 250.7 that is 2 + 2 x 2 = 6. The clamp keeps the conversion to
// an integer in range, a factor that is not finite adds nothing, and a UseTime below 1 counts as 1
// to avoid dividing by zero. Other items ignore the factor.
int32_t ProjectileCount(const Item& item, float factor) {
    int64_t n = item.ProjectileCount;
    if ((item.Usage & ContinuousUse) != 0) {
        const double whole = std::trunc(double(factor));
        const int64_t uses = std::isfinite(whole) ? int64_t(std::clamp(whole, -1e9, 1e9)) / std::max(item.UseTime, 1) : 0;
        n += uses * item.ProjectileCount;
    }
    return ClampedLong(n);
}

Bullet MadeBullet(const Item& item, int32_t itemIndex, int32_t userIndex, float angle, const Point3& start) {
    Bullet b;
    b.Speed = item.ProjectileSpeed;
    b.EffectIndex = item.ProjectileEffect.Index;
    ResetEffectPlayback(b.EffectPlayback, b.EffectIndex);
    b.ItemValue1 = item.ResultEffect.Index;
    b.ItemValue2 = item.ResultSound.Index;
    // An item without an impact delay starts its bullet in mode 0, one with a delay in mode 4.
    b.Mode = item.ImpactDelay == 0 ? 0 : 4;
    b.ItemByte = item.DamageOn;
    b.ItemIndex = itemIndex;
    b.ItemValue3 = item.DamageInterval;
    b.WallBehavior = item.ProjectileReaction;
    b.ExplosiveKind = item.ImpactDelay;
    b.Direction = angle;
    b.Owner = userIndex;
    b.FireValue = -1;
    // The start point moves forward by half the effect's width, along the
    // flight: south is +y, as the bullet flies.
    const float half = float(EffectWidth(b.EffectIndex)) / 2;
    // An effect 16 wide fired at angle 0 starts 8 units further along x. A missing effect has
    // width 0 and is not moved.
    b.X = float(start.x) + half * std::cos(angle);
    b.Y = float(start.y) + half * std::sin(angle);
    b.Z = float(start.z);
    b.Range = float(item.ProjectileRange);
    b.ItemValue4 = item.VerticalSpeed;
    return b;
}

void PlayUseSound(int32_t mapIndex, int32_t userIndex, int32_t sound) {
    const uint32_t channel = Session().NewSoundChannel(sound);
    // Channel 0 means that no channel was obtained, so there is nothing to play. Without a user
    // the sound is placed at the origin.
    if (channel == 0) return;
    Vector3 at{0, 0, 0};
    if (const Actor* user = ActorAt(mapIndex, userIndex))
        at = {float(ClampedRoundedLong(user->X)), float(ClampedRoundedLong(user->Y)), float(ClampedRoundedLong(user->Z))};
    Session().PlayChannelAt(channel, at, 32, 1024, TwoPi, TwoPi, 0);
}

}  // namespace

// Calls itself once for the ammunition, with sourceItem set. That inner call returns before the
// bullets and before its own ammunition, so the recursion ends after one level even if two items
// name each other as ammunition.
void FireProjectiles(int32_t mapIndex, int32_t itemIndex, int32_t userIndex, int32_t sourceItem, float angle,
                     float factor, bool exactAngle) {
    if (!Maps.Contains(mapIndex) || itemIndex < 0 || size_t(itemIndex) >= Items.size()) return;
    if (const Actor* user = ActorAt(mapIndex, userIndex); user != nullptr && Items[size_t(itemIndex)].AttractionDistance > 0)
        AlertTeam(mapIndex, userIndex, user->X, user->Y, float(Items[size_t(itemIndex)].AttractionDistance));
    RelatedValues related = NoRelated;
    related[RelatedActor] = userIndex;
    related[RelatedItem] = sourceItem;
    RunEventScript(ScriptOwnerKind::Item, itemIndex, 1, -1, mapIndex, related, true, true);
    // The script may have changed any list: everything is looked up again.
    if (!Maps.Contains(mapIndex) || size_t(itemIndex) >= Items.size()) return;
    if (const int32_t sound = Items[size_t(itemIndex)].UseSound.Index; sound >= 0) PlayUseSound(mapIndex, userIndex, sound);
    if (const int32_t effect = Items[size_t(itemIndex)].UseEffect.Index; effect >= 0)
        AddEffectInstance(mapIndex, userIndex, effect, false);
    if (sourceItem != -1) return;

    const Point3 start = StartPoint(mapIndex, userIndex, Items[size_t(itemIndex)]);
    const Item& item = Items[size_t(itemIndex)];
    const int32_t n = ProjectileCount(item, factor);
    // With nothing to fire, a missing effect is no error and the ammunition is still used. With
    // bullets due, the error ends the use before the ammunition's turn.
    if (n > 0 && item.ProjectileEffect.Index < 0) {
        Session().ReportError(QStringLiteral("\"") + item.Name + QStringLiteral("\" is missing projectile effect."));
        return;
    }
    if (n > 0) {
        std::vector<Bullet>& bullets = Maps[mapIndex].Bullets;
        const size_t first = bullets.size();
        // Existing bullets keep their indices. With 5 in the list and n = 3, the first draw fills
        // index 7 and the last one index 5.
        bullets.resize(first + size_t(n));
        // Filled from the last one down, each with its own draw.
        for (int32_t k = 0; k < n; ++k) {
            float a = angle;
            // Accuracy 1 removes the spread and accuracy 0 allows the full EighthPi to either
            // side; a draw of one half goes straight ahead. With exactAngle no random number is
            // drawn at all.
            if (!exactAngle)
                a = float(angle + (1 - item.Accuracy) * (RandomFraction() * QuarterPi - EighthPi));
            bullets[first + size_t(n - 1 - k)] = MadeBullet(item, itemIndex, userIndex, a, start);
        }
    }
    // An item that names itself as ammunition is left out, or its event, sound and effect would
    // run twice. The angle 0 and factor 1 passed on have no effect, as the inner call returns
    // before using them.
    const int32_t ammunition = item.AmmunitionItem.Index;
    if (ammunition >= 0 && ammunition != itemIndex)
        FireProjectiles(mapIndex, ammunition, userIndex, itemIndex, 0, 1, false);
}

}  // namespace tk
