// The tables of the objects that are on no map: a player's party members,
// which gain experience, learn magic and join or leave the party; items and
// effects, which scripts only read; equipment areas and statistics, whose
// names and titles scripts may change; and input sets, which scripts switch
// on and off for the local player.

#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/language/keyword_parsers.h"
#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/support_procedures.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/world/inventory.h"
#include "engine/world/play_operations.h"

#include <QString>

#include <optional>
#include <vector>

namespace tk {
namespace {

// The graphic-reference kinds of the pictures these records show.
constexpr int32_t ItemGraphic = 20;
constexpr int32_t StatisticGraphic = 30;
constexpr int32_t AreaGraphic = 40;

// The entry of a list the target names; a stale index raises the subscript
// error.
template <typename Record>
Record& EntryAt(std::vector<Record>& list, int32_t index) {
    // With three entries, 0 to 2 pass, while -1 and 3 raise before the list is touched. The
    // reference handed back lasts only until the list next grows or moves, so look the entry up
    // again after anything that may run a script.
    if (index < 0 || size_t(index) >= list.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return list[size_t(index)];
}

// A graphic reference: the kind, four empty elements, then the object.
Variant GraphicReference(int32_t kind, const Variant& object) {
    // Item 7 gives {20, empty, empty, empty, empty, 7}: the blanks keep the object at position 5.
    return Variant(std::vector<Variant>{Variant(kind), Variant(), Variant(), Variant(), Variant(), object});
}

// The name of the entry an index names, "" for none (any negative index);
// an index past the list raises the call's index error.
template <typename Record>
QString NameAt(const PropertyCall& call, const std::vector<Record>& list, int32_t index) {
    // Unlike in EntryAt, a negative index is an ordinary "none" here, so an item without
    // ammunition or without an equipment area answers an empty text and raises nothing.
    if (index < 0) return {};
    if (size_t(index) >= list.size()) call.RaiseIndexOutOfRange();
    return list[size_t(index)].Name;
}

// ---------------------------------------------------------------- party members

// A member's target holds its position in the party and, as its container,
// its player.
PartyMemberRecord& Member(const PropertyCall& call) {
    // Two checks, the outer one first: the player at MapIndex, then the member at Index in that
    // player's party. Either one being stale raises the subscript error.
    return EntryAt(EntryAt(Players, call.MapIndex).Party, call.Index);
}

// For a party member call.MapIndex is the player's number, not a map; the map the party is on
// comes from the player's record.
int32_t PartyMap(const PropertyCall& call) { return EntryAt(Players, call.MapIndex).MapIndex; }

// The member's actor on its party's map, nullptr when that map holds no
// such actor.
Actor* FoundMemberActor(const PropertyCall& call) {
    // A stale player or party position still raises here. The nullptr answer is kept for a map
    // that is not there or an actor index outside that map's list.
    const int32_t actor = Member(call).ActorIndex;
    const int32_t map = PartyMap(call);
    // Contains has to come first, since the last test and the return already index Maps with this
    // number.
    if (!Maps.Contains(map) || actor < 0 || size_t(actor) >= Maps[map].Actors.size()) return nullptr;
    return &Maps[map].Actors[size_t(actor)];
}

// For handlers that cannot go on without the actor. The reference points into the map's actor
// list, so it must not be held across work that may change that list.
Actor& MemberActor(const PropertyCall& call) {
    Actor* actor = FoundMemberActor(call);
    if (actor == nullptr) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return *actor;
}

// An actor marked NonExistent counts as absent although it still has its place in the list; that
// is the state InPartyProperty leaves behind when a member goes.
bool MemberPresent(const PropertyCall& call) {
    const Actor* actor = FoundMemberActor(call);
    return actor != nullptr && actor->NonExistent == 0;
}

void ExperienceNextLevelProperty(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot alter the experience for next level."));
    const PartyMemberRecord& member = Member(call);
    // Level 5 with a progression of 100 and a first level of 50 needs 5 * 100 + 50 = 550. The sum
    // is formed in 64 bits, so one that does not fit a long gives no value and raises the overflow
    // error below instead of wrapping.
    const std::optional<int32_t> needed =
        ExactLong(int64_t(member.Level) * member.ExperienceProgression + member.FirstLevelExperience);
    if (!needed) RaiseRuntimeError(ErrorOverflow);
    call.Get = Variant(*needed);
}

void LearnMagicProperty(PropertyCall& call) {
    // Called for its check alone: a stale member raises before either argument is resolved.
    Member(call);
    const int32_t magic = ValueToLong(ResolveItemId(call.TextArgument(0), true, false).Value);
    const bool learn = call.BooleanArgument(1);
    LearnMagic(call.MapIndex, call.Index, magic, learn);
}

void LevelProperty(PropertyCall& call) {
    // The level follows from the experience: a script assigns Experience, and AddExperience then
    // brings the level up to it.
    if (call.IsSet) Fail(QStringLiteral("You cannot alter the level, please change experience appropriately."));
    call.Get = Variant(Member(call).Level);
}

// The name of a member is the Title of its actor, bound so that the common tail reads or writes
// it. If the party's map does not hold the actor, get and set both raise the subscript error.
void MemberNameProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(MemberActor(call).Title); }

void StatForLevelProperty(PropertyCall& call) {
    const PartyMemberRecord& member = Member(call);
    const int32_t statistic = ValueToLong(ResolveStatisticId(call.TextArgument(0), true).Value);
    const int32_t level = call.LongArgument(1);
    // The table's rows run from the member's first level.
    const std::vector<std::vector<int32_t>>& table = member.StatisticProgression;
    // The table is indexed by statistic first and by level second. Each row is measured on its own
    // further down, so rows may differ in length.
    if (statistic < 0 || size_t(statistic) >= table.size()) call.RaiseIndexOutOfRange();
    const std::vector<int32_t>& row = table[size_t(statistic)];
    // With a StartLevel of 3, level 3 reads column 0 and level 7 column 4, while level 2 gives -1
    // and raises. Subtracting in 64 bits keeps an extreme level from wrapping round into the row.
    const int64_t column = int64_t(level) - member.StartLevel;
    if (column < 0 || column >= int64_t(row.size())) call.RaiseIndexOutOfRange();
    call.Get = Variant(row[size_t(column)]);
}

// A set replaces the total, then calls AddExperience with 0 so that the levels are worked out
// without adding anything more. Assigning 500 to a member who has 200 stores 500, not 700.
void ExperienceProperty(PropertyCall& call) {
    if (!call.IsSet) {
        call.Get = Variant(Member(call).Experience);
        return;
    }
    // Converted before the member is touched, so a value that fails to convert leaves the old
    // experience in place.
    const int32_t experience = ValueToLong(call.NewValue);
    Member(call).Experience = experience;
    // Every level the new experience reaches, one after another.
    AddExperience(call.MapIndex, call.Index, 0);
}

// A get only asks whether the actor is present. A set does the joining or leaving at once and
// binds no field, so the common tail has nothing to write.
void InPartyProperty(PropertyCall& call) {
    if (!call.IsSet) {
        call.Get = Variant(int16_t(MemberPresent(call) ? 1 : 0));
        return;
    }
    // Checks that the member exists before the value is parsed and before the party is changed.
    Member(call);
    const bool join = ParseBoolean(ValueText(call.NewValue), true) != 0;
    if (join) {
        JoinParty(call.MapIndex, call.Index);
        return;
    }
    // Leaving comes first, while the actor is still marked as existing; the mark and the event
    // follow only if it is present afterwards.
    LeaveParty(call.MapIndex, call.Index);
    // Looked up again: leaving may have run scripts.
    if (!MemberPresent(call)) return;
    // The actor is marked, not erased, so the indices of the other actors on the map stay as they
    // are. The mark is set before the event fires, so a script run by it already reads InParty as
    // 0.
    MemberActor(call).NonExistent = 1;
    FireEntityEvent(ScriptOwnerKind::Actor, Member(call).ActorIndex, BuiltInSymbols.TriggerActorExistenceChanged,
                    PartyMap(call), NoRelated);
}

// ---------------------------------------------------------------- items

Item& TargetItem(const PropertyCall& call) { return EntryAt(Items, call.Index); }

// Every name of an item, listed or not, refuses an assignment before it
// looks at anything else.
template <void (*Answer)(PropertyCall&)>
void ItemProperty(PropertyCall& call) {
    // Answer is a template argument, so each use yields a plain function that fits
    // PropertyHandler, and the answers behind it run for gets only. Building the message looks the
    // item up, so a stale index raises the subscript error in place of the refusal.
    if (call.IsSet)
        Fail(QStringLiteral("You cannot alter an item's properties. This was attempted on \"%1\".")
                 .arg(TargetItem(call).Name));
    Answer(call);
}

// Stands behind OtherNames: a get of an unlisted name leaves Get and Binding as they were, and
// only the wrapper's refusal of a set takes effect.
void NoAnswer(PropertyCall&) {}

void AmmoItemAnswer(PropertyCall& call) {
    call.Get = Variant(NameAt(call, Items, TargetItem(call).AmmunitionItem.Index));
}

void AmmoTypeAnswer(PropertyCall& call) {
    const Item& item = TargetItem(call);
    // An ammunition item outranks a clip. Index 4 with a ClipSize of 10 gives "Ammo", -1 with 10
    // gives "Count", and -1 with 0 gives an empty text. Index 0 is a real item, hence the test for
    // >= 0.
    const char* type = item.AmmunitionItem.Index >= 0 ? "Ammo" : item.ClipSize >= 1 ? "Count" : "";
    call.Get = Variant(QString::fromLatin1(type));
}

void AmmoUseAnswer(PropertyCall& call) { call.Get = Variant(TargetItem(call).AmmunitionPerUse); }
void ClipSizeAnswer(PropertyCall& call) { call.Get = Variant(TargetItem(call).ClipSize); }

// The item's bonus to the statistic while it is equipped; a shorter list
// counts as 0.
void StatAnswer(PropertyCall& call) {
    // Serves both Stat and CurrentStat, so the two names give the same number for an item. With
    // two values stored, statistic 1 reads the second and statistic 2 gives 0, where StatForLevel
    // would raise.
    const Item& item = TargetItem(call);
    const int32_t statistic = ValueToLong(ResolveStatisticId(call.TextArgument(0), true).Value);
    const std::vector<int32_t>& values = item.EquipStatistics;
    call.Get = Variant(statistic >= 0 && size_t(statistic) < values.size() ? values[size_t(statistic)] : 0);
}

void DescriptionAnswer(PropertyCall& call) { call.Get = Variant(TargetItem(call).Description); }

void EquipmentAnswer(PropertyCall& call) {
    call.Get = Variant(NameAt(call, EquipmentAreas, TargetItem(call).EquipmentArea.Index));
}

void ItemGraphicAnswer(PropertyCall& call) {
    // Looked up only so that a stale index raises; the reference below is built from the index
    // without reading the item.
    TargetItem(call);
    call.Get = GraphicReference(ItemGraphic, Variant(call.Index));
}

void ItemNameAnswer(PropertyCall& call) { call.Get = Variant(TargetItem(call).Name); }
// Bound as currency so that the tail reads the field as that type. ItemProperty has already turned
// sets away, so this binding is only read.
void PriceAnswer(PropertyCall& call) { call.Binding = FieldBinding::OfCurrency(TargetItem(call).Price); }

void UsageAnswer(PropertyCall& call) {
    const int32_t usage = TargetItem(call).Usage;
    const Variant listed = PackArguments(call.Arguments, call.LastArgument, 0);
    // Every keyword must match, and one shared bit is enough for a match. With a usage of 5,
    // keywords worth 1 and 4 give 1, while 1 and 2 give 0. If there is no keyword to test, the
    // answer stays 1.
    int16_t answer = 1;
    for (const Variant& keyword : ArrayElements(listed)) {
        if ((usage & ParseItemUsage(ValueText(keyword), true)) != 0) continue;
        // The first miss settles the answer. Keywords after it are not parsed, so an unknown one
        // there goes unreported.
        answer = 0;
        break;
    }
    call.Get = Variant(answer);
}

void WeightAnswer(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetItem(call).Weight); }
// Title answers the DisplayName; the Name is the text that AmmoItem gives back for an item.
void ItemTitleAnswer(PropertyCall& call) { call.Get = Variant(TargetItem(call).DisplayName); }

// ---------------------------------------------------------------- effects

Effect& TargetEffect(const PropertyCall& call) { return EntryAt(Effects, call.Index); }

// The counterpart of ItemProperty for the Effects list: sets are refused here, so the answers
// below handle gets only.
template <void (*Answer)(PropertyCall&)>
void EffectProperty(PropertyCall& call) {
    if (call.IsSet)
        Fail(QStringLiteral("You cannot alter an effect's properties. This was attempted on \"%1\".")
                 .arg(TargetEffect(call).Name));
    Answer(call);
}

void EffectNameAnswer(PropertyCall& call) { call.Get = Variant(TargetEffect(call).Name); }
void EffectSizeXAnswer(PropertyCall& call) { call.Get = Variant(TargetEffect(call).Width); }
void EffectSizeYAnswer(PropertyCall& call) { call.Get = Variant(TargetEffect(call).Height); }
void EffectTitleAnswer(PropertyCall& call) { call.Get = Variant(TargetEffect(call).DisplayName); }

// ---------------------------------------------------------------- equipment areas and statistics

void AreaGraphicProperty(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot alter equipment graphic this way."));
    // Carries the target's value as the script gave it, where an item's graphic carries
    // call.Index. The area itself is not looked up in this handler.
    call.Get = GraphicReference(AreaGraphic, call.Target.Value);
}

void AreaNameProperty(PropertyCall& call) {
    // One binding serves get and set alike, as the common tail does the reading or writing; only a
    // stale index raises here.
    call.Binding = FieldBinding::Of(EntryAt(EquipmentAreas, call.Index).Name);
}
void AreaTitleProperty(PropertyCall& call) {
    call.Binding = FieldBinding::Of(EntryAt(EquipmentAreas, call.Index).Title);
}

void StatisticGraphicProperty(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot alter statistic graphic this way."));
    // Built like the equipment area's reference, with only the kind differing.
    call.Get = GraphicReference(StatisticGraphic, call.Target.Value);
}

void StatisticNameProperty(PropertyCall& call) {
    call.Binding = FieldBinding::Of(EntryAt(Statistics, call.Index).Name);
}
void StatisticTitleProperty(PropertyCall& call) {
    call.Binding = FieldBinding::Of(EntryAt(Statistics, call.Index).Title);
}

// ---------------------------------------------------------------- input sets

// The set's index, once the set and the local player's byte in it exist.
int32_t TargetInputSet(const PropertyCall& call) {
    // The local player's number indexes each set's Enabled list without a further check, so it is
    // tested here, ahead of the set's own index.
    if (LocalPlayer < 0 || LocalPlayer >= PlayerCount) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    EntryAt(InputSets, call.Index);
    // An index is returned instead of a reference, because switching a set may run a script that
    // changes the list.
    return call.Index;
}

void InputOnProperty(PropertyCall& call) {
    const int32_t set = TargetInputSet(call);
    if (!call.IsSet) {
        call.Get = Variant(InputSets[size_t(set)].Enabled[size_t(LocalPlayer)]);
        return;
    }
    // Goes through EnableInputSet instead of writing the byte, since switching a set may complete
    // a release. The text is parsed first, so a value that is no boolean raises before anything is
    // switched.
    EnableInputSet(LocalPlayer, set, ParseBoolean(ValueText(call.NewValue), true) != 0);
}

void ExclusiveProperty(PropertyCall& call) {
    // Works as a method: neither IsSet nor the new value is read. The check comes before the loop,
    // so a stale target raises with every set still as it was.
    const int32_t set = TargetInputSet(call);
    // A release completed here may run a script that changes the sets.
    for (int32_t other = 0; other < int32_t(InputSets.size()); ++other) EnableInputSet(LocalPlayer, other, false);
    // The loop switches this set off with the rest, so it can only be switched on afterwards. With
    // sets 0 to 2 and target 1, all three go off and then 1 comes on.
    EnableInputSet(LocalPlayer, set, true);
}

// One registration, so that the names of six object types can share a table and a single loop.
struct Row {
    ObjectType type;
    const char* name;
    PropertyHandler handler;
};

}  // namespace

void RegisterPartyAndDataProperties() {
    // Items and effects each have an OtherNames row that catches unlisted names; the other four
    // types have none here.
    const Row table[] = {
        {ObjectType::PartyMember, "ExperienceNextLevel", ExperienceNextLevelProperty},
        {ObjectType::PartyMember, "LearnMagic", LearnMagicProperty},
        {ObjectType::PartyMember, "Level", LevelProperty},
        {ObjectType::PartyMember, "Name", MemberNameProperty},
        {ObjectType::PartyMember, "StatForLevel", StatForLevelProperty},
        {ObjectType::PartyMember, "Experience", ExperienceProperty},
        {ObjectType::PartyMember, "InParty", InPartyProperty},

        {ObjectType::Item, "AmmoItem", ItemProperty<AmmoItemAnswer>},
        {ObjectType::Item, "AmmoType", ItemProperty<AmmoTypeAnswer>},
        {ObjectType::Item, "AmmoUse", ItemProperty<AmmoUseAnswer>},
        {ObjectType::Item, "ClipSize", ItemProperty<ClipSizeAnswer>},
        {ObjectType::Item, "CurrentStat", ItemProperty<StatAnswer>},
        {ObjectType::Item, "Stat", ItemProperty<StatAnswer>},
        {ObjectType::Item, "Description", ItemProperty<DescriptionAnswer>},
        {ObjectType::Item, "Equipment", ItemProperty<EquipmentAnswer>},
        {ObjectType::Item, "Graphic", ItemProperty<ItemGraphicAnswer>},
        {ObjectType::Item, "Name", ItemProperty<ItemNameAnswer>},
        {ObjectType::Item, "Price", ItemProperty<PriceAnswer>},
        {ObjectType::Item, "Usage", ItemProperty<UsageAnswer>},
        {ObjectType::Item, "Weight", ItemProperty<WeightAnswer>},
        {ObjectType::Item, "Title", ItemProperty<ItemTitleAnswer>},
        {ObjectType::Item, OtherNames, ItemProperty<NoAnswer>},

        {ObjectType::Effect, "Name", EffectProperty<EffectNameAnswer>},
        {ObjectType::Effect, "SizeX", EffectProperty<EffectSizeXAnswer>},
        {ObjectType::Effect, "SizeY", EffectProperty<EffectSizeYAnswer>},
        {ObjectType::Effect, "Title", EffectProperty<EffectTitleAnswer>},
        {ObjectType::Effect, OtherNames, EffectProperty<NoAnswer>},

        {ObjectType::EquipmentArea, "Graphic", AreaGraphicProperty},
        {ObjectType::EquipmentArea, "Name", AreaNameProperty},
        {ObjectType::EquipmentArea, "Title", AreaTitleProperty},
        {ObjectType::Statistic, "Graphic", StatisticGraphicProperty},
        {ObjectType::Statistic, "Name", StatisticNameProperty},
        {ObjectType::Statistic, "Title", StatisticTitleProperty},

        {ObjectType::Input, "On", InputOnProperty},
        {ObjectType::Input, "Exclusive", ExclusiveProperty},
    };
    // Entered with RegisterProperty, not RegisterPlainProperty, so even the handlers that do no
    // more than bind a field are not offered to the executor's short steps.
    for (const Row& row : table) RegisterProperty(row.type, row.name, row.handler);
}

}  // namespace tk
