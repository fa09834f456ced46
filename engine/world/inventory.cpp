/*
 * Moves items between player inventories, actors' own lists and equipment slots, and handles the
 * levels, magic, control and following of party members. Player inventories change their counts
 * through AddInventoryItem, which keeps an entry's loaded rounds in step; actors without a player
 * use their own list instead. Item and level scripts run after the data they report has changed,
 * and an actor pointer must be fetched again after one. Members name actors by index on their
 * player's current map, and FollowActor links those actors into a chain behind the controlled
 * member.
 */
#include "engine/world/inventory.h"

#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/language/builtin_symbols.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/world/placement.h"
#include "engine/world/targets.h"

#include <algorithm>
#include <optional>

namespace tk {
namespace {

// Null for an index outside the list, including -1, the mark for no item.
Item* ItemAt(int32_t item) { return item >= 0 && size_t(item) < Items.size() ? &Items[size_t(item)] : nullptr; }

// Magic is not kept in the player's inventory: EquipItem neither asks for it there, nor takes it
// out, nor puts it back.
bool IsMagic(int32_t item) {
    const Item* it = ItemAt(item);
    return it != nullptr && it->Type == 1;
}

int32_t AmmoItemOf(int32_t item) {
    const Item* it = ItemAt(item);
    return it != nullptr ? it->AmmunitionItem.Index : -1;
}

Player* PlayerAt(int32_t player) {
    return player >= 0 && size_t(player) < Players.size() ? &Players[size_t(player)] : nullptr;
}

PartyMemberRecord* MemberAt(int32_t player, int32_t member) {
    Player* p = PlayerAt(player);
    if (p == nullptr || member < 0 || size_t(member) >= p->Party.size()) return nullptr;
    return &p->Party[size_t(member)];
}

// A member's actor on its player's current map.
Actor* MemberActor(int32_t player, int32_t member) {
    // A member that is found proves the player index valid, so Players is read without another
    // test.
    const PartyMemberRecord* m = MemberAt(player, member);
    return m != nullptr ? MapActor(Players[size_t(player)].MapIndex, m->ActorIndex) : nullptr;
}

bool Present(int32_t player, int32_t member) {
    const Actor* a = MemberActor(player, member);
    return a != nullptr && a->NonExistent == 0;
}

int32_t MemberCount(int32_t player) {
    const Player* p = PlayerAt(player);
    return p != nullptr ? int32_t(p->Party.size()) : 0;
}

// Additions look here first, so a list holds one entry per item and that entry's Count is the
// whole stock.
std::vector<InventoryEntry>::iterator FindEntry(std::vector<InventoryEntry>& list, int32_t item) {
    return std::find_if(list.begin(), list.end(), [&](const InventoryEntry& e) { return e.ItemIndex == item; });
}

int32_t EntryCount(std::vector<InventoryEntry>& list, int32_t item) {
    const auto found = FindEntry(list, item);
    return found != list.end() ? found->Count : 0;
}

// The counterpart of TakeControl, which sets the same fields back; a change of control uses both.
void Follow(Actor& a, int32_t leader) {
    a.AutoMoveStyle = 65539;
    a.AIFlags = 1;
    a.FollowActor = leader;
}

void TakeControl(Actor& a) {
    a.AutoMoveStyle = 0;
    a.AIFlags = 0;
    a.AIState = 0;
    a.AISub = 0;
    a.FollowActor = -1;
}

// With sign 1 for putting on and -1 for taking off, both calls must cancel out. An item giving 5
// turns 20 of 30 into 25 of 35, and taking it off leads back to 20 of 30.
void ChangeStatistics(Actor& a, int32_t item, int32_t sign) {
    const Item* it = ItemAt(item);
    if (it == nullptr) return;
    // The lists may differ in length; only statistics present in both are changed.
    const size_t n = std::min(a.StatisticValues.size(), it->EquipStatistics.size());
    for (size_t s = 0; s < n; ++s) {
        a.StatisticValues[s].Maximum += sign * it->EquipStatistics[s];
        a.StatisticValues[s].Current += sign * it->EquipStatistics[s];
    }
}

void RunItemScript(int32_t item, int32_t script, int32_t mapIndex, int32_t actorIndex) {
    RelatedValues related = NoRelated;
    related[RelatedActor] = actorIndex;
    related[RelatedItem] = item;
    RunEventScript(ScriptOwnerKind::Item, item, script, -1, mapIndex, related, true, true);
}

[[noreturn]] void CannotEquip(int32_t item) {
    const Item* it = ItemAt(item);
    Fail(QStringLiteral("Player cannot equip the \"") + (it != nullptr ? it->Name : QString()) +
         QStringLiteral("\" because the player does not have it."));
}

EquipmentSlot& SlotOf(Actor& a, int32_t area) {
    // Growing the list can move the slots, so a reference from an earlier call must not be used
    // after this. With 6 areas, asking for area 2 makes 6 slots, asking for area 7 makes 8. The
    // area must not be negative.
    if (a.Equipment.size() <= size_t(area)) a.Equipment.resize(std::max(size_t(area) + 1, EquipmentAreas.size()));
    return a.Equipment[size_t(area)];
}

// Goes back to the inventory of the player as that many of the item's
// ammunition item.
void ReturnAmmunition(int32_t player, int32_t item, int32_t rounds, bool& putFirst) {
    const int32_t ammoItem = AmmoItemOf(item);
    if (ammoItem < 0 || rounds <= 0) return;
    int32_t none = 0;
    // AddInventoryItem calls this function in turn. That ends at once: no rounds are loaded into
    // the ammunition's own entry, so nothing overflows from it.
    AddInventoryItem(player, ammoItem, rounds, none, putFirst, false);
}

// The one step of a level change: the statistics move by the table's
// difference and are refilled; magic of a level reached is learnt.
void ChangeLevel(int32_t player, int32_t member, int32_t oldLevel, std::vector<Variant>& learnt) {
    // The member's Level must already be the new one; oldLevel is the one it left.
    PartyMemberRecord& m = Players[size_t(player)].Party[size_t(member)];
    if (Actor* a = MemberActor(player, member)) {
        const auto at = [&](const std::vector<int32_t>& row, int32_t level) {
            // Rows begin at the member's start level, and a level outside the row counts as 0.
            // With start level 3 and a row of 10, 14, 19, going from 3 to 4 adds 14 - 10 = 4.
            // Adding the difference keeps what equipment has added to the maximum.
            const int32_t k = level - m.StartLevel;
            return k >= 0 && size_t(k) < row.size() ? row[size_t(k)] : 0;
        };
        const size_t n = std::min(a->StatisticValues.size(), m.StatisticProgression.size());
        for (size_t s = 0; s < n; ++s) {
            const std::vector<int32_t>& row = m.StatisticProgression[s];
            a->StatisticValues[s].Maximum += at(row, m.Level) - at(row, oldLevel);
        }
        // Every statistic is refilled, also one without a progression row, and also when a level
        // is lost.
        for (StatisticValue& v : a->StatisticValues) v.Current = v.Maximum;
    }
    const int32_t k = m.Level - m.StartLevel;
    // A lost level takes no magic away; only a rise goes on to the level's list.
    if (m.Level <= oldLevel || k < 0 || size_t(k) >= m.LevelMagic.size()) return;
    const std::vector<InventoryEntry> magic = m.LevelMagic[size_t(k)];
    for (const InventoryEntry& e : magic) {
        // Magic the member already knows is left out of the list given to the level script.
        if (!LearnMagic(player, member, e.ItemIndex, true)) continue;
        const Item* it = ItemAt(e.ItemIndex);
        learnt.push_back(Variant(it != nullptr ? it->Name : QString()));
    }
}

}  // namespace

int32_t CountActorItem(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex) {
    Actor* a = MapActor(mapIndex, actorIndex);
    if (a == nullptr) return 0;
    Player* p = PlayerAt(a->PlayerIndex);
    if (p == nullptr) return EntryCount(a->Inventory, itemIndex);
    int32_t count = EntryCount(p->Inventory, itemIndex);
    // EquipItem takes a worn item out of the inventory, so it is added here: 2 in stock and 1 worn
    // give 3. Only this actor's slots count, not those of other members.
    for (const EquipmentSlot& slot : a->Equipment) count += slot.ItemIndex == itemIndex ? 1 : 0;
    return count;
}

int32_t CountActorAmmo(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex) {
    const Actor* a = MapActor(mapIndex, actorIndex);
    Player* p = a != nullptr ? PlayerAt(a->PlayerIndex) : nullptr;
    const Item* it = ItemAt(itemIndex);
    // The result -1 means that ammunition does not apply, which a caller must tell apart from 0,
    // an empty stock.
    if (p == nullptr || it == nullptr) return -1;
    const int32_t ammoItem = it->AmmunitionItem.Index;
    if (ammoItem < 0 && it->AmmunitionPerUse <= 0) return -1;
    if (ammoItem >= 0) return EntryCount(p->Inventory, ammoItem);
    // An item that uses ammunition but names no ammunition item is its own supply, so its own
    // stock is counted.
    int32_t count = EntryCount(p->Inventory, itemIndex);
    if (const Actor* controlled = MemberActor(a->PlayerIndex, p->ControlledMember))
        for (const EquipmentSlot& slot : controlled->Equipment) count += slot.ItemIndex == itemIndex ? 1 : 0;
    return count;
}

void GiveActorItem(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex, int32_t amount) {
    Actor* a = MapActor(mapIndex, actorIndex);
    if (a == nullptr || ItemAt(itemIndex) == nullptr) return;
    if (PlayerAt(a->PlayerIndex) != nullptr) {
        int32_t none = 0;
        bool atEnd = false;
        // Not all or nothing: a negative amount larger than the stock removes what is there.
        AddInventoryItem(a->PlayerIndex, itemIndex, amount, none, atEnd, false);
        return;
    }
    auto entry = FindEntry(a->Inventory, itemIndex);
    if (entry == a->Inventory.end()) {
        InventoryEntry added;
        added.ItemIndex = itemIndex;
        if (const Item* it = ItemAt(itemIndex)) added.ItemId = it->Id;
        // Starts at 0 and takes the amount below, so removing an item the actor does not have ends
        // with the entry erased again.
        added.Count = 0;
        entry = a->Inventory.insert(a->Inventory.end(), added);
    }
    entry->Count += amount;
    if (entry->Count < 1) a->Inventory.erase(entry);
}

// Returns the change really made to the count. A positive ammunition is loaded into the entry; -1
// asks for the entry's loaded rounds, which are taken out and handed back through the same
// parameter. putFirst matters only where a new entry is made.
int32_t AddInventoryItem(int32_t playerIndex, int32_t itemIndex, int32_t amount, int32_t& ammunition, bool& putFirst,
                         bool allOrNothing) {
    Player* p = PlayerAt(playerIndex);
    if (p == nullptr || ItemAt(itemIndex) == nullptr) {
        if (ammunition == -1) ammunition = 0;
        return 0;
    }
    std::vector<InventoryEntry>& list = p->Inventory;
    const auto found = FindEntry(list, itemIndex);
    if (found == list.end()) {
        // There is no entry to unload, so the request is answered with 0 rounds.
        if (ammunition == -1) ammunition = 0;
        if (amount <= 0) return 0;
        InventoryEntry added;
        added.ItemIndex = itemIndex;
        if (const Item* it = ItemAt(itemIndex)) added.ItemId = it->Id;
        added.Count = amount;
        added.LoadedAmmo = ammunition;
        list.insert(putFirst ? list.begin() : list.end(), added);
        return amount;
    }
    // A refused removal changes nothing at all, the ammunition included.
    if (allOrNothing && int64_t(found->Count) + amount < 0) return 0;
    // The index, since returning ammunition to the list can move the entry.
    size_t k = size_t(found - list.begin());
    int32_t overflow = 0;
    if (ammunition > 0) {
        list[k].LoadedAmmo += ammunition;
        const Item* it = ItemAt(itemIndex);
        // With a clip of 6, 4 rounds loaded and 5 more coming, 6 stay and 3 overflow into the
        // inventory. Without an ammunition item there is no clip limit.
        if (AmmoItemOf(itemIndex) >= 0 && it != nullptr && list[k].LoadedAmmo > it->ClipSize) {
            overflow = list[k].LoadedAmmo - it->ClipSize;
            list[k].LoadedAmmo = it->ClipSize;
        }
    } else if (ammunition == -1) {
        ammunition = list[k].LoadedAmmo;
        list[k].LoadedAmmo = 0;
    }
    list[k].Count += amount;
    int32_t result = amount;
    if (list[k].Count <= 0) {
        // The rounds still loaded would vanish with the entry, so they are returned as ammunition
        // too.
        overflow += list[k].LoadedAmmo;
        // Taking 5 from a stock of 2 leaves -3, so the result is -5 + 3 = -2, the amount really
        // removed.
        result = amount - list[k].Count;
        list.erase(list.begin() + std::ptrdiff_t(k));
    }
    ReturnAmmunition(playerIndex, itemIndex, overflow, putFirst);
    return result;
}

// Returns the item worn before, or -1 when the slot was empty or the actor or area does not exist.
// A negative newItem only takes off.
int32_t EquipItem(int32_t mapIndex, int32_t actorIndex, int32_t area, int32_t newItem, bool putFirst) {
    Actor* a = MapActor(mapIndex, actorIndex);
    if (a == nullptr || area < 0 || (size_t(area) >= EquipmentAreas.size() && size_t(area) >= a->Equipment.size()))
        return -1;
    const int32_t player = a->PlayerIndex;
    const bool inParty = PlayerAt(player) != nullptr;
    const int32_t old = SlotOf(*a, area).ItemIndex;
    // Refuse before anything changes; the item taken off counts as held.
    if (inParty && newItem >= 0 && !IsMagic(newItem)) {
        // Putting on again the only one, already worn, passes: 0 in the inventory plus 1 worn is
        // 1.
        const int32_t held = EntryCount(Players[size_t(player)].Inventory, newItem) + (old == newItem ? 1 : 0);
        if (held < 1) CannotEquip(newItem);
    }
    if (old >= 0) {
        ChangeStatistics(*a, old, -1);
        EquipmentSlot& slot = SlotOf(*a, area);
        // Read before the slot is cleared, so the loaded rounds go back to the inventory together
        // with the item.
        int32_t ammunition = slot.LoadedAmmo;
        slot.ItemIndex = -1;
        slot.ItemId = UniqueId();
        slot.LoadedAmmo = 0;
        if (inParty && !IsMagic(old)) AddInventoryItem(player, old, 1, ammunition, putFirst, false);
        RunItemScript(old, 3, mapIndex, actorIndex);
        // The script may have added or removed actors, which makes the old pointer unusable.
        a = MapActor(mapIndex, actorIndex);
        if (a == nullptr) return old;
    }
    int32_t ammunition = 0;
    if (inParty && newItem >= 0 && !IsMagic(newItem)) {
        // Asks for the rounds loaded in the inventory entry; they come back in this variable and
        // move into the slot below.
        ammunition = -1;
        // Only the unequip script can have taken the item away meanwhile.
        if (AddInventoryItem(player, newItem, -1, ammunition, putFirst, false) == 0) CannotEquip(newItem);
    }
    // Fetched only now, since the unequip script may have changed the actor's slots.
    EquipmentSlot& slot = SlotOf(*a, area);
    slot.ItemIndex = newItem;
    slot.ItemId = ItemAt(newItem) != nullptr ? Items[size_t(newItem)].Id : UniqueId();
    slot.LoadedAmmo = ammunition;
    if (newItem >= 0) {
        ChangeStatistics(*a, newItem, 1);
        RunItemScript(newItem, 0, mapIndex, actorIndex);
    }
    return old;
}

// Searches by turning the player's inventory itself, so the order of the list remembers where the
// last search stopped.
void EquipNextItem(int32_t mapIndex, int32_t actorIndex, int32_t area, bool forward) {
    Actor* a = MapActor(mapIndex, actorIndex);
    if (a == nullptr) return;
    if (PlayerAt(a->PlayerIndex) == nullptr)
        Fail(QStringLiteral("Changing equipment sequentially does not work with non-playable character."));
    std::vector<InventoryEntry>& list = Players[size_t(a->PlayerIndex)].Inventory;
    const int32_t current = size_t(area) < a->Equipment.size() ? a->Equipment[size_t(area)].ItemIndex : -1;
    int32_t candidate = -1;
    // At most one full turn: when nothing fits, the list is back in its old order.
    for (size_t turn = 0; turn < list.size(); ++turn) {
        const int32_t item = forward ? list.front().ItemIndex : list.back().ItemIndex;
        const Item* it = ItemAt(item);
        // Forward through potion, axe, sword, the potion does not fit and goes to the end, and the
        // axe now in front is chosen. Another piece of the item already worn is passed over.
        if (it != nullptr && it->EquipmentArea.Index == area && item != current) {
            candidate = item;
            break;
        }
        if (forward)
            std::rotate(list.begin(), list.begin() + 1, list.end());
        else
            std::rotate(list.rbegin(), list.rbegin() + 1, list.rend());
    }
    if (candidate < 0) return;
    if (CurrentHost != HostProgram::Editor && Session().SpeechEnabled())
        Session().Speak(Items[size_t(candidate)].DisplayName, 3);
    // The item taken off enters the inventory at the end opposite to the search, so if it makes a
    // new entry there, it is met last on the next call in the same direction.
    EquipItem(mapIndex, actorIndex, area, candidate, !forward);
}

namespace {

// The curve's sums are taken in 64 bits; an experience beyond a 32-bit
// count is the script's overflow, never a wrapped count.
int32_t ExactExperience(int64_t value) {
    const std::optional<int32_t> exact = ExactLong(value);
    if (!exact) RaiseRuntimeError(ErrorOverflow);
    return *exact;
}

// With 100 per level and 50 for the first, level 3 needs 3 * 100 + 50 = 350.
int64_t ExperienceForLevel(const PartyMemberRecord& m, int32_t level) {
    return int64_t(level) * m.ExperienceProgression + m.FirstLevelExperience;
}

}  // namespace

void AddExperience(int32_t playerIndex, int32_t member, int32_t amount) {
    PartyMemberRecord* m = MemberAt(playerIndex, member);
    if (m == nullptr) return;
    const int32_t before = m->Level;
    // The range is tested before the assignment, so an overflow leaves the old experience in
    // place.
    m->Experience = ExactExperience(int64_t(m->Experience) + amount);
    std::vector<Variant> learnt;
    // Experience counts within the current level, and each round moves one level. With needs of
    // 150, 250 and 350, adding 500 at level 1 leaves 350 at level 2, then 100 at level 3, where it
    // stops. At the start level a debt stays, at the last level a surplus.
    for (;;) {
        m = MemberAt(playerIndex, member);
        const int32_t level = m->Level;
        if (m->Experience < 0 && level > m->StartLevel) {
            // The level is lowered first, since the need of the lower level is added back: -20 at
            // level 3 becomes 230 at level 2 when that level needs 250.
            m->Level = level - 1;
            m->Experience = ExactExperience(m->Experience + ExperienceForLevel(*m, m->Level));
        } else if (const int64_t needed = ExperienceForLevel(*m, level);
                   m->Experience > needed && level < m->LastLevel) {
            m->Experience = ExactExperience(m->Experience - needed);
            m->Level = level + 1;
        } else {
            break;
        }
        ChangeLevel(playerIndex, member, level, learnt);
    }
    m = MemberAt(playerIndex, member);
    // The script runs once for the whole change, however many levels it spans, with the first
    // level and all magic learnt on the way.
    if (m->Level == before) return;
    const int32_t actor = m->ActorIndex;
    const Actor* a = MemberActor(playerIndex, member);
    std::vector<ScriptVariable>& parameters = GlobalScripts[LevelChangeSystemScript].Parameters;
    // Scripts may declare fewer parameters; three must exist before they are filled.
    if (parameters.size() < 3) parameters.resize(3);
    parameters[0].Value = Variant(a != nullptr ? a->Name : QString());
    parameters[1].Value = Variant(before);
    parameters[2].Value = Variant(std::move(learnt));
    RelatedValues related = NoRelated;
    related[RelatedActor] = actor;
    RunEventScript(ScriptOwnerKind::System, LevelChangeSystemScript, actor, -1, Players[size_t(playerIndex)].MapIndex,
                   related, true, true);
}

bool LearnMagic(int32_t playerIndex, int32_t member, int32_t magicIndex, bool learn) {
    PartyMemberRecord* m = MemberAt(playerIndex, member);
    if (m == nullptr) return false;
    const auto found = FindEntry(m->LearntMagic, magicIndex);
    // Nothing to do when known magic is to be learnt or unknown magic forgotten. Past this line,
    // forgetting has a valid entry to erase.
    if (learn == (found != m->LearntMagic.end())) return false;
    if (!learn) {
        m->LearntMagic.erase(found);
        return true;
    }
    InventoryEntry entry;
    entry.ItemIndex = magicIndex;
    if (const Item* it = ItemAt(magicIndex)) entry.ItemId = it->Id;
    m->LearntMagic.push_back(entry);
    return true;
}

void SetControlledMember(int32_t playerIndex, int32_t member) {
    Player* p = PlayerAt(playerIndex);
    if (p == nullptr || MemberAt(playerIndex, member) == nullptr) return;
    const int32_t mapIndex = p->MapIndex;
    const int32_t chosen = p->Party[size_t(member)].ActorIndex;
    if (const PartyMemberRecord* k = MemberAt(playerIndex, p->ControlledMember)) {
        const int32_t kept = k->ActorIndex;
        if (MapActor(mapIndex, kept) != nullptr) {
            // When the old member finds no free place, the switch is given up before control or
            // following has changed.
            if (!SnapActorToGrid(mapIndex, kept, -1)) return;
            Actor& was = *MapActor(mapIndex, kept);
            Follow(was, was.FollowActor);
            const Actor* b = MapActor(mapIndex, chosen);
            if (b != nullptr && b->FollowActor >= 0) {
                // The chosen member leaves its place in the chain and the old one lines up behind
                // it. With B following A and C following B, choosing B makes C follow A and A
                // follow B.
                const int32_t leader = b->FollowActor;
                for (int32_t j = 0; j < MemberCount(playerIndex); ++j)
                    if (Actor* f = MemberActor(playerIndex, j); f != nullptr && f->FollowActor == chosen)
                        f->FollowActor = leader;
                MapActor(mapIndex, kept)->FollowActor = chosen;
            }
        }
    }
    // Last, because it clears the FollowActor that the steps above read.
    if (Actor* b = MapActor(mapIndex, chosen)) TakeControl(*b);
    Players[size_t(playerIndex)].ControlledMember = member;
}

void JoinParty(int32_t playerIndex, int32_t member) {
    Actor* b = MemberActor(playerIndex, member);
    // A member whose actor already exists has joined, so nothing happens.
    if (b == nullptr || b->NonExistent == 0) return;
    Player& p = Players[size_t(playerIndex)];
    const int32_t self = p.Party[size_t(member)].ActorIndex;
    int32_t leader = -1;
    if (const PartyMemberRecord* controlled = MemberAt(playerIndex, p.ControlledMember)) {
        // The end of the follow chain; a chain that loops ends after every member.
        leader = controlled->ActorIndex;
        for (int32_t step = 0; step < MemberCount(playerIndex); ++step) {
            int32_t next = -1;
            for (int32_t j = 0; j < MemberCount(playerIndex) && next < 0; ++j) {
                const Actor* f = MemberActor(playerIndex, j);
                if (j != member && Present(playerIndex, j) && f->FollowActor == leader)
                    next = p.Party[size_t(j)].ActorIndex;
            }
            if (next < 0) break;
            leader = next;
        }
        Follow(*b, leader);
    } else {
        // With nobody in control, the joining member takes it; it then has no leader and keeps its
        // own position.
        TakeControl(*b);
        p.ControlledMember = member;
    }
    b->NonExistent = 0;
    if (const Actor* l = MapActor(p.MapIndex, leader)) {
        b->X = l->X, b->Y = l->Y, b->Z = l->Z;
        b->Direction = l->Direction;
        SnapActorToGrid(p.MapIndex, self, leader);
    }
    // Fired after the placing, so scripts find the member at its new place.
    FireEntityEvent(ScriptOwnerKind::Actor, self, BuiltInSymbols.TriggerActorExistenceChanged, p.MapIndex, NoRelated);
}

void LeaveParty(int32_t playerIndex, int32_t member) {
    Actor* b = MemberActor(playerIndex, member);
    if (b == nullptr) return;
    Player& p = Players[size_t(playerIndex)];
    const int32_t self = p.Party[size_t(member)].ActorIndex;
    // The followers are to close the gap: when B leaves a chain where B follows A and C follows B,
    // C follows A.
    int32_t leader = b->FollowActor;
    if (p.ControlledMember == member) {
        // Stays -1 when no present member follows the leaving one directly.
        p.ControlledMember = -1;
        for (int32_t j = 0; j < MemberCount(playerIndex); ++j) {
            Actor* f = MemberActor(playerIndex, j);
            if (j == member || !Present(playerIndex, j) || f->FollowActor != self) continue;
            TakeControl(*f);
            p.ControlledMember = j;
            // The others who followed the member follow the new controlled one.
            leader = p.Party[size_t(j)].ActorIndex;
            break;
        }
    }
    // The new controlled member is not caught here, since TakeControl has already cleared its
    // FollowActor.
    for (int32_t j = 0; j < MemberCount(playerIndex); ++j)
        if (Actor* f = MemberActor(playerIndex, j); j != member && f != nullptr && f->FollowActor == self)
            Follow(*f, leader);
    MemberActor(playerIndex, member)->FollowActor = -1;
}

}  // namespace tk
