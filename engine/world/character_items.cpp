/*
 * Counts down an actor's use timer and slot cooldowns each frame and lands a melee strike in the
 * frame where a use passes its half. RunItemClocks lowers the timers by FrameElapsed, asks
 * PassesHalfUse whether the mark was crossed and, if so, has the area built by SlashBox tested
 * through HitTestBullet. RunHeldItems offers the filled equipment areas to UseHeldItem unless a
 * menu or message box holds the party back. Actors are passed as map and index, since a pointer
 * may not outlive a use that runs scripts.
 */
#include "engine/world/character_items.h"

#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/bullet_hits.h"
#include "engine/world/character_system.h"
#include "engine/world/frame_update.h"
#include "engine/world/item_use.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/shell_port.h"
#include "engine/world/targets.h"

#include <algorithm>
#include <limits>

namespace tk {
namespace {

// Subtracts in 64 bits and stops at the smallest int32_t, so a timer already far below 0 cannot
// wrap round to a large positive one.
int32_t Lowered(int32_t value, int32_t by) {
    const int64_t left = int64_t{value} - by;
    return int32_t(std::max<int64_t>(left, std::numeric_limits<int32_t>::min()));
}

const Item* ItemAt(int32_t index) {
    return index >= 0 && size_t(index) < Items.size() ? &Items[size_t(index)] : nullptr;
}

// The item of the equipment area, nullptr when there is none.
const Item* AreaItem(const Actor& actor, int32_t area, int32_t& index) {
    // The caller gets the slot's stored index even when ItemAt rejects it, so the returned
    // pointer, not index, tells whether there is an item.
    index = -1;
    if (area < 0 || size_t(area) >= actor.Equipment.size()) return nullptr;
    index = actor.Equipment[size_t(area)].ItemIndex;
    return ItemAt(index);
}

// Neither index is checked here; RunItemClocks has proved both through MapActor and AreaItem
// before the call.
void StrikeSlash(int32_t map, int32_t actorIndex, int32_t itemIndex) {
    const Actor& actor = Maps[map].Actors[size_t(actorIndex)];
    const Item& item = Items[size_t(itemIndex)];
    const CollisionBox box = SlashBox(actor, item.SlashDistance, item.SlashBackDistance, item.SlashWidth);
    HitTestBullet(map, box, 0, actorIndex, 0, itemIndex, -1, false);
}

// Actors without a player index go on using their items while a menu or message box is open.
bool PartyHeldBack(const Actor& actor) {
    return actor.PlayerIndex >= 0 && (MenuState != 0 || Shell().BuiltInMessageBoxOpen());
}

}  // namespace

bool PassesHalfUse(int32_t oldTimer, int32_t newTimer, double whole) {
    // Progress (whole - timer) / whole reaches one half exactly when the
    // timer drops to half the whole; compared so, a use of no length divides
    // nothing.
    const double half = whole / 2;
    // With a whole of 400, a timer going from 210 to 190 passes the mark at 200. The next frame
    // starts at 190, no longer above 200, so one use strikes once.
    return double(oldTimer) > half && double(newTimer) <= half;
}

CollisionBox SlashBox(const Actor& actor, int32_t depth, int32_t backDepth, int32_t width) {
    CollisionBox box = GetShapeBounds(actor.SpritePartIndex[PartBody], actor.X, actor.Y, actor.Z, actor.Direction,
                                      actor.ScaleX, actor.ScaleY, actor.ScaleZ);
    auto grow = [](int32_t& v, int64_t by) {
        v = int32_t(std::clamp<int64_t>(int64_t{v} + by, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()));
    };
    // Direction 0 reaches toward smaller x, 4 toward larger x, 1 to 3 toward smaller y and 5 to 7
    // toward larger y. With depth 30, back depth 10 and width 5, direction 0 moves x1 by -30, x2
    // by 10, y1 by -5 and y2 by 5. The height range stays that of the body.
    switch (AngleToDirection(actor.Direction)) {
        case 0:
            grow(box.x1, -int64_t{depth}), grow(box.y1, -int64_t{width});
            grow(box.x2, backDepth), grow(box.y2, width);
            break;
        case 1:
        case 2:
        case 3:
            grow(box.x1, -int64_t{width}), grow(box.y1, -int64_t{depth});
            grow(box.x2, width), grow(box.y2, backDepth);
            break;
        case 4:
            grow(box.x1, -int64_t{backDepth}), grow(box.y1, -int64_t{width});
            grow(box.x2, depth), grow(box.y2, width);
            break;
        case 5:
        case 6:
        case 7:
            grow(box.x1, -int64_t{width}), grow(box.y1, -int64_t{backDepth});
            grow(box.x2, width), grow(box.y2, depth);
            break;
        default: break;
    }
    return box;
}

void RunItemClocks(int32_t map, int32_t actorIndex, CharacterFrame& /*frame*/) {
    Actor* actor = MapActor(map, actorIndex);
    if (actor == nullptr) return;
    actor->IdleTime = int32_t(std::min<int64_t>(int64_t{actor->IdleTime} + FrameElapsed,
                                                 std::numeric_limits<int32_t>::max()));
    if (actor->HurtPoseTime > 0) actor->HurtPoseTime = std::max(actor->HurtPoseTime - FrameElapsed, 0);
    // Not clamped at 0: the next use takes the overshoot into account.
    for (EquipmentSlot& slot : actor->Equipment)
        if (slot.Cooldown > 0) slot.Cooldown = Lowered(slot.Cooldown, FrameElapsed);
    // The cooldowns above run down even when no use is in progress, so this return has to come
    // after them.
    if (actor->UseTimer <= 0) return;
    const int32_t old = actor->UseTimer;
    actor->UseTimer = Lowered(old, FrameElapsed);
    int32_t itemIndex = -1;
    const Item* item = AreaItem(*actor, actor->UseArea, itemIndex);
    if (item == nullptr || item->SlashDistance <= 0) return;
    const double whole = double(actor->WeaponInterval) * double(item->UseTime);
    if (PassesHalfUse(old, actor->UseTimer, whole)) StrikeSlash(map, actorIndex, itemIndex);
}

void RunHeldItems(int32_t map, int32_t actorIndex, CharacterFrame& /*frame*/) {
    const Actor* actor = MapActor(map, actorIndex);
    if (actor == nullptr || PartyHeldBack(*actor)) return;
    // A use may run scripts: the actor is looked up again for each area.
    for (size_t area = 0; area < EquipmentAreas.size(); ++area) {
        actor = MapActor(map, actorIndex);
        if (actor == nullptr) return;
        // An empty area uses nothing (UseHeldItem would leave it at once).
        if (area >= actor->Equipment.size() || actor->Equipment[area].ItemIndex < 0) continue;
        UseHeldItem(map, actorIndex, int32_t(area), actor->Direction, 1, false, false);
    }
}

}  // namespace tk
