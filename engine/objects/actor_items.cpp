// The actor names that give, take, equip and use items and that read and
// change statistics, experience, money and health. A party member works with
// its party's inventory and its own member record; any other actor with its
// own item list.

#include "engine/objects/actor_items.h"

#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/world/damage.h"
#include "engine/world/inventory.h"
#include "engine/world/item_use.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tk {
namespace {

// The system script that recomputes an actor's statistics, and the actor's
// LifeState while it runs for it (Stat then reads and writes the current
// value).
constexpr int32_t StatisticsScript = 1;
constexpr int32_t StatisticsState = 4;
// Index into the actor's StatisticValues. Changes to this entry take their own path in
// ChangeCurrent and ChangeBase, so moving health to another index means changing this constant and
// nothing else here.
constexpr int32_t HealthStatistic = 0;
constexpr int32_t WeaponArea = 0;
constexpr int32_t PopupTime = 1500;
constexpr float PopupVelocity = 0.28f;
// Largest number of nine digits. ShowChange puts it in place of differences of 1,000,000,000 and
// more, which also keeps its narrowing cast inside 32 bits.
constexpr int32_t PopupLimit = 999999999;

// ---------------------------------------------------------------- look-ups

// The actor's party, nullptr outside any.
Player* PartyOf(const PropertyCall& call, const Actor& actor) {
    // A negative PlayerIndex is the only case that gives nullptr. An index past the end of Players
    // raises instead, so callers can read nullptr as "not in a party" and fall back to the actor's
    // own data.
    if (actor.PlayerIndex < 0) return nullptr;
    if (size_t(actor.PlayerIndex) >= Players.size()) call.RaiseIndexOutOfRange();
    return &Players[size_t(actor.PlayerIndex)];
}

// The caller gets the party from PartyOf first. The result refers into the party's vector, so it
// must not be kept across anything that adds or removes members.
PartyMemberRecord& MemberOf(const PropertyCall& call, Player& party, const Actor& actor) {
    if (actor.PartySlot < 0 || size_t(actor.PartySlot) >= party.Party.size()) call.RaiseIndexOutOfRange();
    return party.Party[size_t(actor.PartySlot)];
}

// The own item list outside a party, else the party inventory.
std::vector<InventoryEntry>& CarriedItems(const PropertyCall& call, Actor& actor) {
    // The list comes back by reference, so for a party member the callers see the one inventory
    // that the whole party shares, not a copy for this actor.
    Player* party = PartyOf(call, actor);
    return party != nullptr ? party->Inventory : actor.Inventory;
}

// The pointer aims into the vector and dies when the list grows or shrinks. Callers therefore copy
// the count out before they give or take items. When several entries hold the same item, only the
// first one is found.
InventoryEntry* FirstEntry(std::vector<InventoryEntry>& list, int32_t item) {
    for (InventoryEntry& entry : list)
        if (entry.ItemIndex == item) return &entry;
    return nullptr;
}

// The item "none" (-1) raises here too, so code that may meet it has to sort it out beforehand, as
// ItemName and AddFitting do.
const Item& ItemAt(const PropertyCall& call, int32_t index) {
    if (index < 0 || size_t(index) >= Items.size()) call.RaiseIndexOutOfRange();
    return Items[size_t(index)];
}

// An entry of no item (-1) has the empty name.
QString ItemName(const PropertyCall& call, int32_t index) { return index == -1 ? QString() : ItemAt(call, index).Name; }

// The resolved index is not compared with the size of Items here. Callers that read the item
// record go through ItemAt, which does that check.
int32_t ItemArgument(const PropertyCall& call, int32_t i) {
    return ValueToLong(ResolveItemId(call.TextArgument(i), true, false).Value);
}

int32_t AreaArgument(const PropertyCall& call, int32_t i) {
    const int32_t area = ValueToLong(ResolveEquipmentAreaId(call.TextArgument(i), true).Value);
    // Handlers index the equipment with this result, and GrownSlot casts it to size_t without a
    // test of its own, so a negative or too large area has to stop here.
    if (area < 0 || size_t(area) >= EquipmentAreas.size()) call.RaiseIndexOutOfRange();
    return area;
}

// The actor's entry of an area; nullptr while its list stops short of it
// (nothing was ever equipped there).
EquipmentSlot* SlotAt(Actor& actor, int32_t area) {
    return area >= 0 && size_t(area) < actor.Equipment.size() ? &actor.Equipment[size_t(area)] : nullptr;
}

// The list grows to one entry per area, as equipping grows it.
EquipmentSlot& GrownSlot(Actor& actor, int32_t area) {
    // Growing to the full number of areas at once avoids one resize per area: with 5 areas and an
    // empty list, area 2 gives max(3, 5) = 5 entries. The resize can move the entries, so earlier
    // slot pointers are no longer valid after this call.
    if (actor.Equipment.size() <= size_t(area))
        actor.Equipment.resize(std::max(size_t(area) + 1, EquipmentAreas.size()));
    return actor.Equipment[size_t(area)];
}

int32_t EquippedItem(Actor& actor, int32_t area) {
    // A list that stops short of the area answers -1, the same value EquipItem takes for
    // "nothing", so callers need only test the sign.
    const EquipmentSlot* slot = SlotAt(actor, area);
    return slot != nullptr ? slot->ItemIndex : -1;
}

StatisticValue& StatisticOf(const PropertyCall& call, int32_t statistic) {
    // The actor is looked up afresh on each call. This lets ChangeCurrent ask again after a script
    // has run instead of holding a reference across it.
    Actor& actor = call.TargetActor();
    if (statistic < 0 || size_t(statistic) >= actor.StatisticValues.size()) call.RaiseIndexOutOfRange();
    return actor.StatisticValues[size_t(statistic)];
}

int32_t StatisticArgument(const PropertyCall& call, int32_t i) {
    const int32_t statistic = ValueToLong(ResolveStatisticId(call.TextArgument(i), true).Value);
    // Called only for its range check; the value is dropped. A bad statistic thus raises while the
    // arguments are read, before a handler has changed anything.
    StatisticOf(call, statistic);
    return statistic;
}

Variant Names(std::vector<QString> names) { return Variant(std::move(names)); }

// A Long for a script, the overflow error when it does not fit.
int32_t FittingLong(int64_t value) {
    // Callers add or subtract in 64 bits and narrow only here, so the test sees the true result:
    // 2147483647 + 1 arrives as 2147483648 and raises instead of wrapping to a negative number.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        RaiseRuntimeError(ErrorOverflow);
    return int32_t(value);
}

// ---------------------------------------------------------------- items

void AddItem(PropertyCall& call) {
    const int32_t item = ItemArgument(call, 0);
    // Without a second argument one item is given. A negative count is passed on as it is, and
    // GiveActorItem takes items away for it.
    const int32_t count = call.HasArgument(1) ? call.LongArgument(1) : 1;
    // A stack counts in a Long: a gift past its room changes nothing.
    const InventoryEntry* entry = FirstEntry(CarriedItems(call, call.TargetActor()), item);
    // Only the check matters; the sum is dropped. A stack of 2147483000 with a gift of 1000 would
    // reach 2147484000, above 2147483647, so the error comes before GiveActorItem is called.
    FittingLong(int64_t(entry != nullptr ? entry->Count : 0) + count);
    GiveActorItem(call.MapIndex, call.Index, item, count);
}

void ItemCount(PropertyCall& call) {
    // The set is refused before the item name is resolved, so the script sees this message even if
    // the name is wrong as well.
    if (call.IsSet)
        Fail(
            QStringLiteral("You cannot change the item count directly this way. "
                           "Use Add/Remove Item."));
    call.Get = Variant(CountActorItem(call.MapIndex, call.Index, ItemArgument(call, 0)));
}

// Reads and sets the stack in the carried list, which is the party's inventory for a member.
// Unlike ItemCount it accepts a set, where the new value is the wanted total and not an amount to
// add.
void ItemInventoryCount(PropertyCall& call) {
    const int32_t item = ItemArgument(call, 0);
    const InventoryEntry* entry = FirstEntry(CarriedItems(call, call.TargetActor()), item);
    const int32_t count = entry != nullptr ? entry->Count : 0;
    if (!call.IsSet) {
        call.Get = Variant(count);
        return;
    }
    // The total becomes a change against the present count: with 3 held, setting 10 gives 7 and
    // setting 0 gives -3. Going through GiveActorItem keeps one way of changing stacks, and the
    // 64-bit subtraction turns an extreme total into an overflow error.
    const int32_t change = FittingLong(int64_t(ValueToLong(call.NewValue)) - count);
    GiveActorItem(call.MapIndex, call.Index, item, change);
}

void ItemProbability(PropertyCall& call) {
    const int32_t item = ItemArgument(call, 0);
    Actor& actor = call.TargetActor();
    // A drop chance belongs to the entries of an actor's own list. For a party member a read
    // answers 0, of type Byte, and a set fails.
    if (PartyOf(call, actor) != nullptr) {
        if (call.IsSet) Fail(QStringLiteral("You cannot change the item probability for a playable character."));
        call.Get = Variant(uint8_t(0));
        return;
    }
    InventoryEntry* entry = FirstEntry(actor.Inventory, item);
    // Get and set both need an existing entry, since the binding below refers to its field. The
    // message picks its verb by the kind of call.
    if (entry == nullptr) {
        Fail(QStringLiteral("You cannot %1 the probability of the item \"%2\" as "
                            "the character \"%3\" does not have it.")
                 .arg(call.IsSet ? QStringLiteral("change") : QStringLiteral("get"), ItemAt(call, item).Name,
                      actor.Name));
    }
    // The binding serves both get and set on the entry's own byte, with 0 and 100 as its bounds.
    call.Binding = FieldBinding::OfByte(entry->DropChance).Between(Variant(uint8_t(0)), Variant(uint8_t(100)));
}

void ItemsProperty(PropertyCall& call) {
    std::vector<QString> names;
    for (const InventoryEntry& entry : CarriedItems(call, call.TargetActor()))
        names.push_back(ItemName(call, entry.ItemIndex));
    call.Get = Names(std::move(names));
}

void AddFitting(const PropertyCall& call, const std::vector<InventoryEntry>& list, int32_t area,
                std::vector<QString>& names) {
    for (const InventoryEntry& entry : list) {
        // This has to come before ItemAt, which raises an index error for -1.
        if (entry.ItemIndex == -1) continue;
        const Item& item = ItemAt(call, entry.ItemIndex);
        if (item.EquipmentArea.Index == area) names.push_back(item.Name);
    }
}

void ItemsForEquipment(PropertyCall& call) {
    const int32_t area = AreaArgument(call, 0);
    Actor& actor = call.TargetActor();
    std::vector<QString> names;
    if (Player* party = PartyOf(call, actor)) {
        // The shared inventory comes first and the member's own learnt magic after it, so scripts
        // that walk the result see carried items before spells. An item present in both lists is
        // named twice.
        AddFitting(call, party->Inventory, area, names);
        AddFitting(call, MemberOf(call, *party, actor).LearntMagic, area, names);
    } else {
        AddFitting(call, actor.Inventory, area, names);
    }
    call.Get = Names(std::move(names));
}

void Magic(PropertyCall& call) {
    Actor& actor = call.TargetActor();
    std::vector<QString> names;
    // Learnt magic is kept in the party member's record, so an actor outside a party gets an empty
    // list and no error.
    if (Player* party = PartyOf(call, actor))
        for (const InventoryEntry& entry : MemberOf(call, *party, actor).LearntMagic)
            names.push_back(ItemName(call, entry.ItemIndex));
    call.Get = Names(std::move(names));
}

void Ammo(PropertyCall& call) {
    const int32_t item = ItemArgument(call, 0);
    // Outside a party the answer is an empty text, not the number 0. The item name has been
    // resolved by then, so it is looked up for these actors as well.
    if (PartyOf(call, call.TargetActor()) == nullptr) {
        call.Get = Variant(QString());
        return;
    }
    call.Get = Variant(CountActorAmmo(call.MapIndex, call.Index, item));
}

void ItemClip(PropertyCall& call) {
    const int32_t item = ItemArgument(call, 0);
    if (call.IsSet)
        SetLoadedAmmo(call.MapIndex, call.Index, item, ValueToLong(call.NewValue));
    else
        call.Get = Variant(GetLoadedAmmo(call.MapIndex, call.Index, item));
}

// Binds the actor's own Money field, for a party member too; the party record is not consulted.
void Money(PropertyCall& call) { call.Binding = FieldBinding::OfCurrency(call.TargetActor().Money); }

void Experience(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Experience); }

// ---------------------------------------------------------------- equipment

void Equipment(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot directly access equipment this way. Use Equip/Unequip."));
    const int32_t area = AreaArgument(call, 0);
    call.Get = Variant(ItemName(call, EquippedItem(call.TargetActor(), area)));
}

// The area's action flag (the trigger held); clearing the latch lets a held
// trigger fire once more.
void BindAction(PropertyCall& call, int32_t area, bool clearLatch) {
    Actor& actor = call.TargetActor();
    // A read must not grow the equipment list, so a missing slot simply answers 0. A set goes on
    // and creates the slot, because the binding needs a field to write to.
    if (!call.IsSet && SlotAt(actor, area) == nullptr) {
        call.Get = Variant(uint8_t(0));
        return;
    }
    EquipmentSlot& slot = GrownSlot(actor, area);
    if (clearLatch) slot.Latched = 0;
    call.Binding = FieldBinding::OfBoolean(slot.TriggerHeld);
}

void EquipmentAction(PropertyCall& call) { BindAction(call, AreaArgument(call, 0), call.IsSet); }

void WeaponAction(PropertyCall& call) {
    // There is no area argument here and so no AreaArgument check. This test makes sure that area
    // 0 exists before BindAction uses it.
    if (EquipmentAreas.empty()) call.RaiseIndexOutOfRange();
    BindAction(call, WeaponArea, true);
}

void EquipmentDetonate(PropertyCall& call) { call.TargetActor().EquipmentDetonate = -1; }

void ReloadArea(PropertyCall& call, int32_t area, int32_t amount) {
    Actor& actor = call.TargetActor();
    const int32_t item = EquippedItem(actor, area);
    // With nothing equipped in the area there is nothing to reload, and the call ends without an
    // error.
    if (item < 0) return;
    // The position is held as Single and ReloadItem gets whole numbers. ValueToLong applies the
    // script's own conversion, where a plain cast would cut off the fraction.
    const int32_t x = ValueToLong(Variant(actor.X)), y = ValueToLong(Variant(actor.Y)),
                  z = ValueToLong(Variant(actor.Z));
    ReloadItem(call.MapIndex, call.Index, item, area, x, y, z, amount);
}

void EquipmentReload(PropertyCall& call) { ReloadArea(call, AreaArgument(call, 0), 0); }

void EquipmentReloadManual(PropertyCall& call) {
    const int32_t area = AreaArgument(call, 0);
    const int32_t count = call.LongArgument(1);
    // An amount of 0 is what EquipmentReload passes for its plain reload. A manual count of 0 must
    // therefore be dropped, or it would make that same call instead of doing nothing.
    if (count != 0) ReloadArea(call, area, count);
}

void Equip(PropertyCall& call) {
    const int32_t area = AreaArgument(call, 0);
    const int32_t item = ItemArgument(call, 1);
    const bool give = call.HasArgument(2) && call.BooleanArgument(2);
    // The arguments are resolved now and captured by value, so a wrong name raises before anything
    // changes. The giving and equipping wait for the second stage, and the item is given first so
    // that the actor already has it when it is equipped.
    call.Later = [area, item, give](PropertyCall& later) {
        if (give) GiveActorItem(later.MapIndex, later.Index, item, 1);
        EquipItem(later.MapIndex, later.Index, area, item, false);
    };
}

void EquipSequential(PropertyCall& call) {
    const int32_t area = AreaArgument(call, 0);
    const bool forward = call.BooleanArgument(1);
    call.Later = [area, forward](PropertyCall& later) { EquipNextItem(later.MapIndex, later.Index, area, forward); };
}

void Unequip(PropertyCall& call) {
    const int32_t area = AreaArgument(call, 0);
    const bool discard = call.HasArgument(1) && call.BooleanArgument(1);
    call.Later = [area, discard](PropertyCall& later) {
        // Item -1 empties the area, and the return value names what was there. Only then can
        // discard take one of that item away; if the area was already empty, previous is negative
        // and no item is taken.
        const int32_t previous = EquipItem(later.MapIndex, later.Index, area, -1, false);
        if (previous >= 0 && discard) GiveActorItem(later.MapIndex, later.Index, previous, -1);
    };
}

void UseWeapon(PropertyCall& call) {
    const float angle = call.SingleArgument(0);
    const bool exact = call.BooleanArgument(1);
    call.Later = [angle, exact](PropertyCall& later) {
        // The weapon is read when the second stage runs, so a change of equipment made in between
        // counts. The actor's index is passed twice because the actor is its own target here.
        const int32_t item = EquippedItem(later.TargetActor(), WeaponArea);
        UseItem(later.MapIndex, later.Index, later.Index, item, WeaponArea, angle, 1.0f, exact);
    };
}

// UseItem2 and UseMagic: an item used on another actor, found on any map;
// targets other than characters and actors stop after the give.
void UseOnTarget(PropertyCall& call, bool withGive) {
    const int32_t item = ItemArgument(call, 1);
    const float angle = call.SingleArgument(2);
    const bool exact = call.BooleanArgument(3);
    // UseMagic has no fifth argument. The test of withGive comes first so that argument 4 is not
    // read for it.
    const bool give = withGive && call.BooleanArgument(4);
    call.Later = [item, angle, exact, give](PropertyCall& later) {
        if (give) GiveActorItem(later.MapIndex, later.Index, item, 1);
        const ObjectType kind = later.Target.ObjectType;
        if (kind != ObjectType::Actor && kind != ObjectType::Character) return;
        const QString text = later.TextArgument(0);
        const ScriptValue found = kind == ObjectType::Actor ? ResolveActorId(text, -1, true, false)
                                                            : ResolveCharacterId(text, -1, true, false);
        // UseItem takes its target as an index in the acting actor's map, so ActorOfTargetMap
        // raises for an actor found on another map. Area -1 says that the item is not used from an
        // equipment area, unlike UseWeapon.
        UseItem(later.MapIndex, later.Index, ActorOfTargetMap(later, found), item, -1, angle, 1.0f, exact);
    };
}

void UseItem2(PropertyCall& call) { UseOnTarget(call, true); }

void UseMagic(PropertyCall& call) { UseOnTarget(call, false); }

// ---------------------------------------------------------------- statistics

// Runs the statistics script for the actor. Returns false when the run
// cleared the call stack (a game was loaded from it): nothing is left to do.
bool RunStatisticsScript(const PropertyCall& call) {
    RelatedValues related = NoRelated;
    // Names this actor as the script's related actor, so that the script can tell whose statistics
    // it is working on.
    related[RelatedActor] = call.Index;
    bool aborted = false;
    RunEventScript(ScriptOwnerKind::System, StatisticsScript, call.Index, -1, call.MapIndex, related, true, true,
                   aborted);
    return !aborted;
}

// Unless it already runs for the actor, the statistics script runs with the
// actor's state at 4, restored afterwards.
bool RunGuardedStatisticsScript(const PropertyCall& call) {
    // The statistics script itself sets statistics through Stat, which leads back here by way of
    // ChangeCurrent. State 4 ends that recursion, and true lets the inner change finish normally.
    if (call.TargetActor().LifeState == StatisticsState) return true;
    const int32_t saved = call.TargetActor().LifeState;
    call.TargetActor().LifeState = StatisticsState;
    // After an aborted run the saved state belongs to a game that has been replaced, so it is not
    // written back. The actor is fetched again for each access because the script may have changed
    // the actor list.
    if (!RunStatisticsScript(call)) return false;
    call.TargetActor().LifeState = saved;
    return true;
}

// The floating number of a change: minus the difference, limited.
void ShowChange(Actor& actor, int64_t difference) {
    actor.HopTime = PopupTime;
    actor.HopVelocity = PopupVelocity;
    actor.HopHeight = 0;
    // A gain shows as a negative value and a loss as a positive one: 50 to 80 gives -30, and 50 to
    // 30 gives 20. A difference of 1500000000 is shown as -999999999.
    actor.PopupValue =
        std::llabs(difference) >= 1000000000 ? (difference > 0 ? -PopupLimit : PopupLimit) : int32_t(-difference);
}

// The running script's related actor, when it is an actor of this map.
int32_t RelatedAttacker(int32_t mapIndex) {
    if (CallStack.empty()) return -1;
    const CallFrame& frame = CallStack.back();
    const int32_t related = frame.Related[RelatedActor];
    // The related index counts within the map of the frame that holds it, so on another map it
    // would name a different actor. Maps.Contains has to be asked before Maps is indexed.
    if (frame.MapIndex != mapIndex || !Maps.Contains(mapIndex) || related < 0 ||
        size_t(related) >= Maps[mapIndex].Actors.size())
        return -1;
    return related;
}

// Health changes only through DamageActor, in the second stage, so that the
// hit, the alert and the death follow.
void ChangeCurrent(PropertyCall& call, int32_t statistic, int32_t value) {
    // Taken before the value is overwritten, and in 64 bits because two Longs can lie further
    // apart than a Long can hold.
    const int64_t difference = int64_t(value) - StatisticOf(call, statistic).Current;
    if (statistic != HealthStatistic) {
        StatisticOf(call, statistic).Current = value;
        // False means that a loaded game has replaced the state, so no popup may be written to the
        // actor any more.
        if (!RunGuardedStatisticsScript(call)) return;
    }
    // A health gain shows its number here, while a health loss is left to DamageActor. Other
    // statistics show a number for each change, even one of 0.
    if (statistic != HealthStatistic || difference >= 1) ShowChange(call.TargetActor(), difference);
    if (statistic != HealthStatistic || difference == 0) return;
    // DamageActor counts damage as positive: health 30 set to 10 gives an amount of 20, and 30 set
    // to 50 gives -20, a heal. The clamp covers differences that do not fit in a Long.
    const int32_t amount = ClampedLong(-difference);
    // Looked up now, while the calling script's frame is on top of the call stack. By the second
    // stage the stack may look different, so the result is captured and not recomputed.
    const int32_t attacker = RelatedAttacker(call.MapIndex);
    call.Later = [amount, attacker](PropertyCall& later) {
        DamageActor(later.MapIndex, later.Index, amount, attacker, -1);
    };
}

void ChangeBase(PropertyCall& call, int32_t statistic, int32_t value) {
    StatisticValue& values = StatisticOf(call, statistic);
    values.Maximum = value;
    if (statistic == HealthStatistic) {
        // The floor at 0 comes before the comparison, so the current health is never raised to a
        // negative maximum. With 40 of 100, a new maximum of 120 gives 120 of 120; with 100 of
        // 100, a maximum of 80 leaves the current value at 100.
        if (values.Maximum < 0) values.Maximum = 0;
        if (values.Current < values.Maximum) values.Current = values.Maximum;
    }
    // The new maximum is already stored, so the script computes with it. The reference taken above
    // is not used after this point, since the script may have moved the actor.
    if (!RunStatisticsScript(call)) return;
    // A lower maximum health is not applied through DamageActor.
    if (statistic != HealthStatistic) ChangeCurrent(call, statistic, value);
}

void HP(PropertyCall& call) {
    if (call.IsSet)
        ChangeCurrent(call, HealthStatistic, ValueToLong(call.NewValue));
    else
        call.Get = Variant(StatisticOf(call, HealthStatistic).Current);
}

void MaxHP(PropertyCall& call) {
    if (call.IsSet)
        ChangeBase(call, HealthStatistic, ValueToLong(call.NewValue));
    else
        call.Get = Variant(StatisticOf(call, HealthStatistic).Maximum);
}

void CurrentStat(PropertyCall& call) {
    const int32_t statistic = StatisticArgument(call, 0);
    if (call.IsSet)
        ChangeCurrent(call, statistic, ValueToLong(call.NewValue));
    else
        call.Get = Variant(StatisticOf(call, statistic).Current);
}

void Stat(PropertyCall& call) {
    const int32_t statistic = StatisticArgument(call, 0);
    // Tells a call from inside the guarded script run from an ordinary one. With a maximum of 10
    // and a current value of 13, ordinary scripts read 10 and the statistics script reads 13; a
    // set chooses between the same two values.
    const bool scriptRuns = call.TargetActor().LifeState == StatisticsState;
    if (!call.IsSet) {
        const StatisticValue& values = StatisticOf(call, statistic);
        call.Get = Variant(scriptRuns ? values.Current : values.Maximum);
    } else if (scriptRuns) {
        ChangeCurrent(call, statistic, ValueToLong(call.NewValue));
    } else {
        ChangeBase(call, statistic, ValueToLong(call.NewValue));
    }
}

int32_t BonusOf(const Item& item, int32_t statistic) {
    // An item's list of bonuses may be shorter than the list of statistics; what is not listed
    // counts as 0.
    return size_t(statistic) < item.EquipStatistics.size() ? item.EquipStatistics[size_t(statistic)] : 0;
}

// The value the statistic would have with the item equipped in place of
// what its area holds now.
void StatWithItem(PropertyCall& call) {
    const int32_t statistic = StatisticArgument(call, 0);
    const Item& item = ItemAt(call, ItemArgument(call, 1));
    const int32_t area = item.EquipmentArea.Index;
    if (area < 0) {
        Fail(QStringLiteral("The item \"%1\" is not equipment, and thus cannot be "
                            "used with \"Statistic with Item\".")
                 .arg(item.DisplayName));
    }
    if (size_t(area) >= EquipmentAreas.size()) call.RaiseIndexOutOfRange();
    // Pure arithmetic: nothing is equipped and the statistics script does not run. With a current
    // value of 20, a bonus of 5 on the new item and 3 on the held one, the answer is 20 + 5 - 3 =
    // 22.
    int64_t value = int64_t(StatisticOf(call, statistic).Current) + BonusOf(item, statistic);
    if (const int32_t held = EquippedItem(call.TargetActor(), area); held >= 0)
        value -= BonusOf(ItemAt(call, held), statistic);
    call.Get = Variant(FittingLong(value));
}

void TimeSinceHurt(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().TimeSinceHurt); }

void Kill(PropertyCall& call) {
    const bool quiet = call.BooleanArgument(0);
    call.Later = [quiet](PropertyCall& later) {
        // Both ways wait for the second stage and name no attacker. The quiet one writes the
        // health field directly, past ChangeCurrent, so no popup appears and no further damage
        // call is queued.
        if (!quiet) {
            DamageActor(later.MapIndex, later.Index, KillAmount, -1, -1);
            return;
        }
        // DamageActor's heal of 1 brings the health back to 0: the actor
        // dies without the damage events.
        StatisticOf(later, HealthStatistic).Current = -1;
        DamageActor(later.MapIndex, later.Index, -1, -1, -1);
    };
}

}  // namespace

int32_t ActorOfTargetMap(const PropertyCall& call, const ScriptValue& found) {
    const int32_t index = ValueToLong(found.Value);
    // The container is the map on which the resolver found the actor. The negative test comes
    // before the cast, which would turn -1 into a huge index.
    if (found.Container != call.MapIndex || index < 0 || size_t(index) >= call.TargetMap().Actors.size())
        call.RaiseIndexOutOfRange();
    return index;
}

void RegisterActorItemProperties() {
    RegisterProperty(ObjectType::Actor, "AddItem", AddItem);
    RegisterProperty(ObjectType::Actor, "ItemCount", ItemCount);
    RegisterProperty(ObjectType::Actor, "ItemInventoryCount", ItemInventoryCount);
    RegisterProperty(ObjectType::Actor, "ItemProbability", ItemProbability);
    RegisterProperty(ObjectType::Actor, "Items", ItemsProperty);
    RegisterProperty(ObjectType::Actor, "ItemsForEquipment", ItemsForEquipment);
    RegisterProperty(ObjectType::Actor, "Magic", Magic);
    RegisterProperty(ObjectType::Actor, "Ammo", Ammo);
    RegisterProperty(ObjectType::Actor, "ItemClip", ItemClip);
    RegisterProperty(ObjectType::Actor, "Money", Money);
    RegisterProperty(ObjectType::Actor, "Experience", Experience);
    RegisterProperty(ObjectType::Actor, "Equipment", Equipment);
    RegisterProperty(ObjectType::Actor, "EquipmentAction", EquipmentAction);
    RegisterProperty(ObjectType::Actor, "WeaponAction", WeaponAction);
    RegisterProperty(ObjectType::Actor, "EquipmentDetonate", EquipmentDetonate);
    RegisterProperty(ObjectType::Actor, "EquipmentReload", EquipmentReload);
    RegisterProperty(ObjectType::Actor, "EquipmentReloadManual", EquipmentReloadManual);
    RegisterProperty(ObjectType::Actor, "Equip", Equip);
    RegisterProperty(ObjectType::Actor, "EquipSequential", EquipSequential);
    RegisterProperty(ObjectType::Actor, "Unequip", Unequip);
    // UseItem and UseWeapon are two script names for the same handler, so a change to UseWeapon
    // affects both.
    RegisterProperty(ObjectType::Actor, "UseItem", UseWeapon);
    RegisterProperty(ObjectType::Actor, "UseWeapon", UseWeapon);
    RegisterProperty(ObjectType::Actor, "UseItem2", UseItem2);
    RegisterProperty(ObjectType::Actor, "UseMagic", UseMagic);
    RegisterProperty(ObjectType::Actor, "HP", HP);
    RegisterProperty(ObjectType::Actor, "MaxHP", MaxHP);
    RegisterProperty(ObjectType::Actor, "CurrentStat", CurrentStat);
    RegisterProperty(ObjectType::Actor, "Stat", Stat);
    RegisterProperty(ObjectType::Actor, "StatWithItem", StatWithItem);
    RegisterProperty(ObjectType::Actor, "TimeSinceHurt", TimeSinceHurt);
    RegisterProperty(ObjectType::Actor, "Kill", Kill);
}

}  // namespace tk
