/*
 * Carries out the use of an item, from the check on the slot it is worn in to its effect on the
 * target. UseHeldItem tests the slot's wait and trigger and passes on to UseItem, which runs the
 * refusals, takes ammunition, starts the wait, pays the costs, fires projectiles and then reaches
 * the target. RaiseItemUseEvent brings the item and its chain of ammunition to one target. Scripts
 * and damage run in between and may alter the shared lists of maps, items and players, so the
 * helpers mostly take indexes and look entries up again.
 */
#include "engine/world/item_use.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/damage.h"
#include "engine/world/inventory.h"
#include "engine/world/pickups_doors.h"
#include "engine/world/projectiles.h"

#include <algorithm>
#include <vector>

namespace tk {

namespace {

// Bits of an item's Usage, tested one by one: 0x18 is an item for the living and the dead alike.
constexpr int32_t UseContinuous = 0x1;
constexpr int32_t UseOnLiving = 0x8;
constexpr int32_t UseOnDead = 0x10;
constexpr int32_t UseOnParty = 0x20;
// Bits of an item's TargetStatsMode; 3 changes both the current value and the maximum.
constexpr int32_t TargetCurrent = 1;
constexpr int32_t TargetBase = 2;
// The number of the script Arrive runs on an item. It equals TargetBase by chance of value only
// and is not a bit.
constexpr int32_t TargetScript = 2;
// At or below this height an actor has fallen out of the map.
constexpr float LostDepth = -38;

// Null for an unknown map or an index out of range. The pointer leads into the map's own list, so
// it must not be kept across a call that may change that list.
Actor* ActorAt(int32_t mapIndex, int32_t actorIndex) {
    if (!Maps.Contains(mapIndex) || actorIndex < 0) return nullptr;
    std::vector<Actor>& actors = Maps[mapIndex].Actors;
    return size_t(actorIndex) < actors.size() ? &actors[size_t(actorIndex)] : nullptr;
}

// For callers that cannot go on without the actor: a bad index raises an error where ActorAt gives
// null.
Actor& ActorOf(int32_t mapIndex, int32_t actorIndex) {
    Actor* actor = ActorAt(mapIndex, actorIndex);
    if (actor == nullptr) Fail(QStringLiteral("Actor %1 of map %2 does not exist.").arg(actorIndex).arg(mapIndex));
    return *actor;
}

const Item* ItemAt(int32_t index) {
    return index >= 0 && size_t(index) < Items.size() ? &Items[size_t(index)] : nullptr;
}

const Item& ItemOf(int32_t index) {
    const Item* item = ItemAt(index);
    if (item == nullptr) Fail(QStringLiteral("Item %1 does not exist.").arg(index));
    return *item;
}

// An index beyond the list of players counts as having no player, just as a negative one does.
Player* PlayerOf(const Actor& actor) {
    const int32_t p = actor.PlayerIndex;
    return p >= 0 && size_t(p) < Players.size() ? &Players[size_t(p)] : nullptr;
}

// The actor's player, -1 none.
int32_t PlayerIndexOf(int32_t mapIndex, int32_t actorIndex) {
    const Actor& actor = ActorOf(mapIndex, actorIndex);
    return PlayerOf(actor) != nullptr ? actor.PlayerIndex : -1;
}

// An area of -1 gives null, so callers may pass on the area of an item that is not worn.
EquipmentSlot* SlotAt(int32_t mapIndex, int32_t actorIndex, int32_t area) {
    Actor* actor = ActorAt(mapIndex, actorIndex);
    if (actor == nullptr || area < 0 || size_t(area) >= actor->Equipment.size()) return nullptr;
    return &actor->Equipment[size_t(area)];
}

// Lists may be shorter than the statistics they speak of; what is missing reads as 0, meaning no
// change or no cost.
int32_t ValueIn(const std::vector<int32_t>& values, size_t i) { return i < values.size() ? values[i] : 0; }

int32_t CurrentOf(const Actor& actor, size_t i) {
    return i < actor.StatisticValues.size() ? actor.StatisticValues[i].Current : 0;
}

// Statistic 0 is the hit points; the code below treats it apart from the others.
int32_t Hp(const Actor& actor) { return CurrentOf(actor, 0); }
int32_t MaxHp(const Actor& actor) { return actor.StatisticValues.empty() ? 0 : actor.StatisticValues[0].Maximum; }

// The item counted as the item's ammunition: its own, or itself.
int32_t AmmunitionOf(int32_t itemIndex) {
    const int32_t ammunition = ItemOf(itemIndex).AmmunitionItem.Index;
    return ammunition >= 0 ? ammunition : itemIndex;
}

// Takes up to amount units of the item from the player's inventory; with
// allOrNothing nothing when it holds fewer. Returns the units taken.
int32_t TakeFromInventory(int32_t playerIndex, int32_t itemIndex, int32_t amount, bool allOrNothing) {
    // What the stack had loaded is received here only because the call demands it, and is dropped.
    int32_t ammunition = 0;
    bool putFirst = false;
    const int32_t changed = AddInventoryItem(playerIndex, itemIndex, -amount, ammunition, putFirst, allOrNothing);
    // A removal comes back negative. Asked for 5 of a stack of 3 without allOrNothing, the change
    // is -3 and the result 3. Widening before the negation keeps the lowest 32-bit value from
    // overflowing.
    return ClampedLong(-int64_t(changed));
}

Vector3 RoundedPosition(const Actor& actor) {
    return {float(ClampedRoundedLong(actor.X)), float(ClampedRoundedLong(actor.Y)), float(ClampedRoundedLong(actor.Z))};
}

void PlayItemSoundAt(int32_t sound, const Vector3& at) {
    // A negative index means the item has no such sound, and a channel of 0 means there is nothing
    // to play on.
    if (sound < 0) return;
    const uint32_t channel = Session().NewSoundChannel(sound);
    if (channel != 0) Session().PlayChannelAt(channel, at, 32, 1024, TwoPi, TwoPi, 0);
}

void PlayEmptySoundAt(int32_t mapIndex, int32_t userIndex, int32_t itemIndex) {
    const Vector3 at = RoundedPosition(ActorOf(mapIndex, userIndex));
    PlayItemSound(mapIndex, int32_t(at.x), int32_t(at.y), int32_t(at.z), itemIndex, userIndex, 0);
}

// Both ways out end in Fail, which is why LoadedAmmoOf can close with this call and return nothing
// after it.
[[noreturn]] void RaiseNoAmmunitionHolder(const Actor& actor, const Item& item) {
    const QString name = QStringLiteral("\"") + actor.Name + QStringLiteral("\"");
    const QString title = QStringLiteral("\"") + item.DisplayName + QStringLiteral("\"");
    if (actor.PlayerIndex >= 0)
        Fail(QStringLiteral("The playable character ") + name + QStringLiteral(" does not have a ") + title +
             QStringLiteral(" to alter/check the ammo in it."));
    Fail(QStringLiteral("Non-playable character ") + name + QStringLiteral(" does not have ") + title +
         QStringLiteral(" equipped to alter/check the ammo in it."));
}

// Where the item's loaded ammunition is kept for the actor: the first
// equipment area holding it, else its player's first stack of it.
int32_t& LoadedAmmoOf(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex) {
    Actor& actor = ActorOf(mapIndex, actorIndex);
    for (EquipmentSlot& slot : actor.Equipment)
        if (slot.ItemIndex == itemIndex) return slot.LoadedAmmo;
    if (Player* player = PlayerOf(actor))
        for (InventoryEntry& entry : player->Inventory)
            if (entry.ItemIndex == itemIndex) return entry.LoadedAmmo;
    RaiseNoAmmunitionHolder(actor, ItemOf(itemIndex));
}

// The actor is the member its player steers.
bool IsControlled(const Actor& actor) { return actor.PlayerIndex >= 0 && actor.FollowActor < 0; }

// Only an item for just the dead or just the living can be refused. With Usage 0x10 a target at 12
// of 40 hit points is refused, with 0x18 it is not. A target whose maximum is 0 counts as neither
// dead nor alive and is accepted. Items for a party pass, since ReachParty judges each member by
// itself.
bool TargetRefused(const Item& item, int32_t mapIndex, int32_t targetIndex) {
    const Actor* target = ActorAt(mapIndex, targetIndex);
    if ((item.Usage & UseOnParty) != 0 || target == nullptr) return false;
    const bool forDead = (item.Usage & UseOnDead) != 0, forLiving = (item.Usage & UseOnLiving) != 0;
    if (forDead && !forLiving) return Hp(*target) > 0 && MaxHp(*target) > 0;
    if (forLiving && !forDead) return Hp(*target) < 1 && MaxHp(*target) > 0;
    return false;
}

// A cost equal to the current value is affordable: 5 hit points pay a cost of 5. Costs of 0 or
// less do not count, and a positive cost in a statistic the user lacks refuses the use.
bool CostsAffordable(const Item& item, const Actor& user) {
    for (size_t i = 0; i < item.UseStatistics.size(); ++i)
        if (item.UseStatistics[i] > 0 && CurrentOf(user, i) < item.UseStatistics[i]) return false;
    return true;
}

// Units taken from the inventory of the user's player; an item that uses
// itself up may be taken off to be counted. Returns whether they were there.
bool TakeUnclippedAmmunition(int32_t mapIndex, int32_t userIndex, int32_t itemIndex, int32_t area) {
    const Item& item = ItemOf(itemIndex);
    const int32_t player = PlayerIndexOf(mapIndex, userIndex);
    // Users without a player need no ammunition for items without a clip.
    if (item.AmmunitionPerUse <= 0 || player < 0) return true;
    const int32_t amount = item.AmmunitionPerUse;
    const bool separate = item.AmmunitionItem.Index >= 0;
    if (TakeFromInventory(player, AmmunitionOf(itemIndex), amount, true) > 0) return true;
    // Taking the item off can only help when the item is its own ammunition, so one that names an
    // ammunition item stops here.
    if (separate) return false;
    const EquipmentSlot* slot = SlotAt(mapIndex, userIndex, area);
    if (slot == nullptr || slot->ItemIndex != itemIndex) return false;
    EquipItem(mapIndex, userIndex, area, -1, false);
    return TakeFromInventory(player, itemIndex, amount, true) > 0;
}

// Loaded means the ammunition was taken. Reloading means this use is lost to an attempt at filling
// the clip. Empty means nothing was changed and the caller makes the empty sound.
enum class ClipOutcome { Loaded, Reloading, Empty };

ClipOutcome TakeClippedAmmunition(int32_t mapIndex, int32_t userIndex, int32_t itemIndex, int32_t area) {
    const int32_t use = ItemOf(itemIndex).AmmunitionPerUse;
    const int32_t loaded = GetLoadedAmmo(mapIndex, userIndex, itemIndex);
    // With 5 loaded and 2 per use, 3 stay. With 1 loaded the use fails and that 1 stays in the
    // clip.
    if (loaded >= use) {
        SetLoadedAmmo(mapIndex, userIndex, itemIndex, ClampedLong(int64_t(loaded) - use));
        return ClipOutcome::Loaded;
    }
    const Actor& user = ActorOf(mapIndex, userIndex);
    // A steered member is not reloaded on its behalf; other actors reload by themselves.
    if (IsControlled(user)) return ClipOutcome::Empty;
    const Vector3 at = RoundedPosition(user);
    // The amount of 0 makes ReloadItem work out what the clip lacks.
    ReloadItem(mapIndex, userIndex, itemIndex, area, int32_t(at.x), int32_t(at.y), int32_t(at.z), 0);
    return ClipOutcome::Reloading;
}

// Whether the use has its ammunition; a use that cannot have it may have
// reloaded or sounded empty.
bool TakeAmmunition(int32_t mapIndex, int32_t userIndex, int32_t itemIndex, int32_t area) {
    if (CurrentHost == HostProgram::TestPlay && CheatInfiniteAmmo) return true;
    if (ItemOf(itemIndex).ClipSize < 1) {
        if (TakeUnclippedAmmunition(mapIndex, userIndex, itemIndex, area)) return true;
    } else {
        const ClipOutcome outcome = TakeClippedAmmunition(mapIndex, userIndex, itemIndex, area);
        // A reload also ends the use, but without the empty sound below, as ReloadItem makes its
        // own sounds.
        if (outcome != ClipOutcome::Empty) return outcome == ClipOutcome::Loaded;
    }
    PlayEmptySoundAt(mapIndex, userIndex, itemIndex);
    return false;
}

// The next use waits the use's time less what the last wait overshot, so
// that the rate of use does not depend on the length of the frames.
void StartCooldown(int32_t mapIndex, int32_t userIndex, int32_t area, int32_t useTime, float factor) {
    const double time = double(factor) * double(useTime);
    if (EquipmentSlot* slot = SlotAt(mapIndex, userIndex, area))
        slot->Cooldown = ClampedRoundedLong(time + double(slot->Cooldown));
    Actor& user = ActorOf(mapIndex, userIndex);
    user.UseTimer = ClampedRoundedLong(time);
    user.UseArea = area;
}

void PayCosts(int32_t mapIndex, int32_t userIndex, int32_t itemIndex) {
    // A copy, so that the loop below reads the same costs whatever DamageActor sets off.
    const std::vector<int32_t> costs = ItemOf(itemIndex).UseStatistics;
    // Hit points are paid as damage the user does to itself, not by writing the value.
    if (ValueIn(costs, 0) > 0) DamageActor(mapIndex, userIndex, costs[0], userIndex, itemIndex);
    Actor& user = ActorOf(mapIndex, userIndex);
    for (size_t i = 1; i < costs.size() && i < user.StatisticValues.size(); ++i) {
        int32_t& current = user.StatisticValues[i].Current;
        // A negative cost adds: -5 turns 10 into 15. CostsAffordable has let it through unchecked.
        current = ClampedLong(int64_t(current) - costs[i]);
    }
}

// Every present member of the target's party that the item is for.
void ReachParty(int32_t mapIndex, int32_t itemIndex, int32_t targetIndex) {
    const Actor* target = ActorAt(mapIndex, targetIndex);
    if (target == nullptr || PlayerOf(*target) == nullptr) return;
    const size_t player = size_t(target->PlayerIndex);
    const int32_t usage = ItemOf(itemIndex).Usage;
    // The player is read again by index on each pass, because the event raised for one member may
    // change the party or the map.
    for (size_t k = 0; k < Players[player].Party.size(); ++k) {
        const int32_t partyMap = Players[player].MapIndex;
        const int32_t memberIndex = Players[player].Party[k].ActorIndex;
        const Actor* member = ActorAt(partyMap, memberIndex);
        if (member == nullptr || member->NonExistent != 0) continue;
        const bool reached = Hp(*member) > 0 ? (usage & UseOnLiving) != 0 : (usage & UseOnDead) != 0;
        if (reached) RaiseItemUseEvent(partyMap, itemIndex, memberIndex, -1, -1);
    }
}

void ReachTarget(int32_t mapIndex, int32_t userIndex, int32_t targetIndex, int32_t itemIndex) {
    const Item& item = ItemOf(itemIndex);
    if ((item.Usage & UseOnParty) != 0) {
        ReachParty(mapIndex, itemIndex, targetIndex);
        return;
    }
    // Such items reach others through their projectiles or their slash.
    if (targetIndex == userIndex && (item.ProjectileCount > 0 || item.SlashDistance > 0)) return;
    RaiseItemUseEvent(mapIndex, itemIndex, targetIndex, -1, -1);
}

void ChangeTargetStatistics(int32_t mapIndex, int32_t itemIndex, int32_t targetIndex, int32_t sourceItem,
                            int32_t attackerIndex) {
    const std::vector<int32_t> changes = ItemOf(itemIndex).TargetStatistics;
    const int32_t mode = ItemOf(itemIndex).TargetStatsMode;
    // The size and the actor are looked up anew on each pass, since DamageActor may change them.
    for (size_t i = 0; i < ActorOf(mapIndex, targetIndex).StatisticValues.size(); ++i) {
        const int32_t change = ValueIn(changes, i);
        if ((mode & TargetCurrent) != 0) {
            if (i == 0) {
                // A gain is passed as negative damage: a change of 20 becomes damage of -20.
                DamageActor(mapIndex, targetIndex, ClampedLong(-int64_t(change)), attackerIndex, sourceItem);
            } else {
                int32_t& current = ActorOf(mapIndex, targetIndex).StatisticValues[i].Current;
                current = ClampedLong(int64_t(current) + change);
            }
        }
        // Taken only after the damage is done, as an earlier reference might no longer hold.
        std::vector<StatisticValue>& values = ActorOf(mapIndex, targetIndex).StatisticValues;
        if (i >= values.size()) break;
        if ((mode & TargetBase) != 0) values[i].Maximum = ClampedLong(int64_t(values[i].Maximum) + change);
        // Only the first two statistics are held to their maximum, after the maximum has changed.
        // Statistic 1 at 50 of 50 with a change of 10 stays at 50 in mode 1 but becomes 60 of 60
        // in mode 3. Statistic 2 in mode 1 would stand at 60 of 50.
        if (i <= 1 && values[i].Current > values[i].Maximum) values[i].Current = values[i].Maximum;
    }
}

// One item reaching its target: its script, sound, effect and statistics.
void Arrive(int32_t mapIndex, int32_t itemIndex, int32_t targetIndex, int32_t sourceItem, int32_t attackerIndex) {
    RelatedValues related = NoRelated;
    related[RelatedActor] = targetIndex;
    related[RelatedItem] = sourceItem;
    RunEventScript(ScriptOwnerKind::Item, itemIndex, TargetScript, -1, mapIndex, related, true, true);
    // The script may have changed any list: everything is looked up again.
    if (ItemAt(itemIndex) == nullptr) return;
    const Actor* target = ActorAt(mapIndex, targetIndex);
    if (target == nullptr) return;
    PlayItemSoundAt(ItemOf(itemIndex).TargetSound.Index, RoundedPosition(*target));
    if (const int32_t effect = ItemOf(itemIndex).TargetEffect.Index; effect >= 0)
        AddEffectInstance(mapIndex, targetIndex, effect, false);
    ChangeTargetStatistics(mapIndex, itemIndex, targetIndex, sourceItem, attackerIndex);
}

}  // namespace

void UseHeldItem(int32_t mapIndex, int32_t actorIndex, int32_t area, float angle, float factor, bool exactAngle,
                 bool anyActor) {
    Actor& actor = ActorOf(mapIndex, actorIndex);
    EquipmentSlot* slot = SlotAt(mapIndex, actorIndex, area);
    if (actor.Z <= LostDepth || slot == nullptr || slot->ItemIndex < 0 || slot->Cooldown > 0) return;
    const Item* item = ItemAt(slot->ItemIndex);
    if (item == nullptr) return;
    // Other actors skip the trigger only when anyActor is set; a steered member must always hold
    // it.
    if (IsControlled(actor) || !anyActor) {
        if (slot->TriggerHeld == 0) return;
        if (slot->Latched != 0 && (item->Usage & UseContinuous) == 0) return;
        // Set before the use is tried, so a refused use spends the press as well. An item without
        // UseContinuous then waits until the latch is cleared elsewhere.
        slot->Latched = 1;
    }
    UseItem(mapIndex, actorIndex, actorIndex, slot->ItemIndex, area, angle, factor, exactAngle);
}

bool UseItem(int32_t mapIndex, int32_t userIndex, int32_t targetIndex, int32_t itemIndex, int32_t area, float angle,
             float factor, bool exactAngle) {
    if (ItemAt(itemIndex) == nullptr) return false;
    // Finds the first area wearing the item. If there is none, area stays -1 and the use starts no
    // wait.
    if (area == -1) {
        const std::vector<EquipmentSlot>& equipment = ActorOf(mapIndex, userIndex).Equipment;
        for (size_t k = 0; k < equipment.size() && area == -1; ++k)
            if (equipment[k].ItemIndex == itemIndex) area = int32_t(k);
    }
    // The two tests without side effects come first. TakeAmmunition is last because it spends
    // units or may reload, which must not happen for a use that is refused anyway.
    if (TargetRefused(ItemOf(itemIndex), mapIndex, targetIndex)) return false;
    if (!CostsAffordable(ItemOf(itemIndex), ActorOf(mapIndex, userIndex))) return false;
    if (!TakeAmmunition(mapIndex, userIndex, itemIndex, area)) return false;
    if (area >= 0) StartCooldown(mapIndex, userIndex, area, ItemOf(itemIndex).UseTime, factor);
    PayCosts(mapIndex, userIndex, itemIndex);
    FireProjectiles(mapIndex, itemIndex, userIndex, -1, angle, factor, exactAngle);
    // Without a target the use still counts and acts through its projectiles alone.
    if (targetIndex >= 0) ReachTarget(mapIndex, userIndex, targetIndex, itemIndex);
    return true;
}

// An amount of 0 fills the clip, from the inventory if the actor has a player and for free if not.
// Any other amount is added directly and takes nothing from the inventory. With a clip of 12 and 5
// loaded, 7 are missing; a player holding 3 ends with 8.
void ReloadItem(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex, int32_t area, int32_t x, int32_t y,
                int32_t z, int32_t amount) {
    const Item& item = ItemOf(itemIndex);
    const int32_t clip = item.ClipSize;
    const int32_t loaded = GetLoadedAmmo(mapIndex, actorIndex, itemIndex);
    int32_t change = amount;
    if (change == 0) {
        if (loaded == clip) return;
        const int32_t missing = ClampedLong(int64_t(clip) - loaded);
        const int32_t player = PlayerIndexOf(mapIndex, actorIndex);
        if (player < 0)
            change = missing;
        else if (missing > 0)
            change = TakeFromInventory(player, AmmunitionOf(itemIndex), missing, false);
    }
    // Nothing was found to load: the empty sound plays and the slot gets no reload wait.
    if (change == 0) {
        PlayItemSound(mapIndex, x, y, z, itemIndex, actorIndex, 0);
        return;
    }
    SetLoadedAmmo(mapIndex, actorIndex, itemIndex, ClampedLong(int64_t(loaded) + change));
    // A negative amount unloads, without sound or wait.
    if (change < 1) return;
    PlayItemSoundAt(item.ReloadSound.Index, Vector3{float(x), float(y), float(z)});
    // The reload time replaces the slot's wait, where StartCooldown adds to it.
    if (EquipmentSlot* slot = SlotAt(mapIndex, actorIndex, area)) slot->Cooldown = item.ReloadTime;
}

int32_t GetLoadedAmmo(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex) {
    return LoadedAmmoOf(mapIndex, actorIndex, itemIndex);
}

// Keeps the count from 0 to the clip size: with a clip of 12, 25 is stored as 12 and -3 as 0.
// Callers can therefore pass plain sums.
void SetLoadedAmmo(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex, int32_t value) {
    int32_t& loaded = LoadedAmmoOf(mapIndex, actorIndex, itemIndex);
    const int32_t clip = ItemOf(itemIndex).ClipSize;
    loaded = value < 0 ? 0 : (value > clip ? clip : value);
}

// Plays the item's empty sound and no other; the map, the actor and the flag have no influence. An
// unknown item is silent.
void PlayItemSound(int32_t /*mapIndex*/, int32_t x, int32_t y, int32_t z, int32_t itemIndex, int32_t /*actorIndex*/,
                   int32_t /*flag*/) {
    if (const Item* item = ItemAt(itemIndex))
        PlayItemSoundAt(item->EmptySound.Index, Vector3{float(x), float(y), float(z)});
}

void RaiseItemUseEvent(int32_t mapIndex, int32_t itemIndex, int32_t targetIndex, int32_t sourceItem,
                       int32_t attackerIndex) {
    // The item's ammunition arrives with it, and its ammunition's; a chain
    // that leads back to an item already arrived ends there.
    std::vector<int32_t> arrived;
    // If item 4 uses 7 and 7 uses 9, then 4 arrives with the given source, 7 with source 4 and 9
    // with source 7. The attacker stays the same throughout.
    for (int32_t item = itemIndex, source = sourceItem; ItemAt(item) != nullptr;) {
        if (std::find(arrived.begin(), arrived.end(), item) != arrived.end()) break;
        arrived.push_back(item);
        Arrive(mapIndex, item, targetIndex, source, attackerIndex);
        // The script run by Arrive may have removed the item, and ItemOf would then raise an
        // error.
        if (ItemAt(item) == nullptr) break;
        const int32_t ammunition = ItemOf(item).AmmunitionItem.Index;
        if (ammunition < 0 || ammunition == item) break;
        source = item;
        item = ammunition;
    }
}

}  // namespace tk
