/*
 * Changes a map's pick-ups, doors and attached actor effects in place, then hands the result to
 * event scripts. A pick-up holds its item in reward slot 0 and that item's ammunition in slot 1;
 * adding one fills both slots and taking one reads them back. Taking a pick-up or opening a door
 * writes the new state first and runs the script last, so the script sees the finished change.
 */
#include "engine/world/pickups_doors.h"

#include "engine/base/conversions.h"
#include "engine/formats/effect_timeline.h"
#include "engine/formats/map_fields_objects.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"

#include <numbers>

namespace tk {
namespace {

// An index outside the item list, such as the -1 of an empty reward slot, gives an empty name.
QString ItemName(int32_t item) {
    return item >= 0 && size_t(item) < Items.size() ? Items[size_t(item)].Name : QString();
}

}  // namespace

void AddEffectInstance(int32_t mapIndex, int32_t actorIndex, int32_t effectIndex, bool looping) {
    std::vector<Actor>& actors = Maps[mapIndex].Actors;
    if (actorIndex < 0 || size_t(actorIndex) >= actors.size()) return;
    EffectInstance& instance = actors[size_t(actorIndex)].AttachedEffects.emplace_back();
    instance.EffectIndex = effectIndex;
    if (looping) instance.Looping = instance.IsActorGraphic = 1;
    ResetEffectPlayback(instance.LayerPlayback, effectIndex);
}

void TakePickUp(int32_t mapIndex, int32_t actorIndex, int32_t pickUpIndex) {
    std::vector<PickUp>& pickUps = Maps[mapIndex].PickUps;
    if (pickUpIndex < 0 || size_t(pickUpIndex) >= pickUps.size()) return;
    PickUp& pickUp = pickUps[size_t(pickUpIndex)];
    // A ReturnTime of 0 means the pick-up stays gone, so the timer gets the NeverReturns value
    // instead of 0.
    pickUp.ReturnTimer = pickUp.ReturnTime != 0 ? pickUp.ReturnTime : NeverReturns;
    const bool chest = pickUp.EffectIndex >= 0;
    if (chest) {
        pickUp.EffectTime = 1;
        ResetEffectPlayback(pickUp.EffectPlayback, pickUp.EffectIndex);
    }
    // These references point into the map's pick-up list, which AddPickUp can reallocate, so
    // everything needed from them is read before the script runs.
    const InventoryEntry& item = pickUp.Rewards[0];
    const InventoryEntry& ammo = pickUp.Rewards[1];
    const bool hasItem = item.ItemIndex >= 0, hasAmmo = ammo.ItemIndex >= 0;
    // The script reads these by position, so their order must stay fixed. An empty slot passes a
    // count of 0, whatever Count it holds.
    const Variant values[] = {
        Variant(int16_t(chest ? 1 : 0)),
        Variant(ItemName(item.ItemIndex)),
        Variant(int32_t(hasItem ? item.Count : 0)),
        Variant(ItemName(ammo.ItemIndex)),
        Variant(int32_t(hasAmmo ? ammo.Count : 0)),
        Variant::MakeCurrency(pickUp.Money),
        Variant(pickUp.Experience),
        Variant(pickUp.Points),
    };
    std::vector<ScriptVariable>& parameters = GlobalScripts[PickUpSystemScript].Parameters;
    // The list only grows here: parameters past these eight keep their values.
    if (parameters.size() < std::size(values)) parameters.resize(std::size(values));
    for (size_t k = 0; k < std::size(values); ++k) parameters[k].Value = values[k];
    RelatedValues related = NoRelated;
    related[RelatedActor] = actorIndex;
    related[RelatedItem] = item.ItemIndex;
    RunEventScript(ScriptOwnerKind::System, PickUpSystemScript, 0, -1, mapIndex, related, true, true);
}

int32_t AddPickUp(int32_t mapIndex, float x, float y, float z, int32_t itemIndex, int32_t count, int32_t ammunition,
                  int32_t experience, int64_t money, int32_t points, int32_t effectIndex) {
    std::vector<PickUp>& pickUps = Maps[mapIndex].PickUps;
    PickUp& pickUp = pickUps.emplace_back();
    pickUp.X = x;
    pickUp.Y = y;
    pickUp.Z = z;
    pickUp.Color = -1;
    pickUp.DisableLighting = 1;
    pickUp.Shadow = 1;
    pickUp.Rewards[0].ItemIndex = itemIndex;
    pickUp.Rewards[0].Count = count;
    const int32_t ammunitionItem = itemIndex >= 0 && size_t(itemIndex) < Items.size()
                                       ? Items[size_t(itemIndex)].AmmunitionItem.Index
                                       : -1;
    // Without an ammunition item the slot becomes -1 with count 0, so an ammunition argument of 30
    // is dropped.
    pickUp.Rewards[1].ItemIndex = ammunitionItem >= 0 ? ammunitionItem : -1;
    pickUp.Rewards[1].Count = ammunitionItem >= 0 ? ammunition : 0;
    pickUp.Money = money;
    pickUp.Experience = experience;
    pickUp.Points = points;
    pickUp.EffectIndex = effectIndex;
    ResetEffectPlayback(pickUp.EffectPlayback, effectIndex);
    // The box depends on the item and effect, so it is computed after both are set.
    UpdatePickUpBox(pickUp);
    return int32_t(pickUps.size()) - 1;
}

void OpenDoor(int32_t mapIndex, int32_t doorIndex, float approachAngle, int32_t openerIndex) {
    std::vector<Door>& doors = Maps[mapIndex].Doors;
    if (doorIndex < 0 || size_t(doorIndex) >= doors.size()) return;
    Door& door = doors[size_t(doorIndex)];
    // Recorded even for style 0, which then returns without a target or a script run.
    door.OpenedBy = openerIndex;
    if (door.OpenStyle == 0) return;
    constexpr float pi = std::numbers::pi_v<float>;
    if (door.OpenStyle == 1 || door.OpenStyle == 2) {
        const float a = WrapAngle(approachAngle);
        // Both bounds count: a wrapped angle of pi/2 gives 1, while pi lies past 3pi/4 and gives
        // -1.
        door.OpenTarget = a >= pi / 4 && a <= 3 * pi / 4 ? 1.0f : -1.0f;
    } else {
        door.OpenTarget = door.OpenStyle == 3 || door.OpenStyle == 5 ? -1.0f : 1.0f;
    }
    RelatedValues related = NoRelated;
    related[RelatedActor] = openerIndex;
    related[RelatedDoor] = doorIndex;
    RunEventScript(ScriptOwnerKind::Door, doorIndex, 1, -1, mapIndex, related, true, true);
}

}  // namespace tk
