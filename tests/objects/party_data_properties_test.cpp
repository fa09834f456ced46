// The tables of party members, items, effects, equipment areas, statistics
// and input sets, row by row through AccessObjectProperty on the property
// layer's test world with a party added, then a few scripts.

#include "objects/object_world.h"
#include "objects/property_table.h"

#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

// What the helpers add to the world: Guard and Scout as members 0 and 1 of
// player 0, Guard controlled and Scout following; two more items; an
// effect; three input sets.
constexpr int32_t GuardMember = 0, ScoutMember = 1;
// Positions in Items after AddData has run. They hold because the base world brings exactly three
// items and AddData appends Bow and then Fireball, so another item in the base world or a changed
// order shifts both.
constexpr int32_t BowItem = 3, FireballItem = 4;
// AddData assigns the whole effect list with this one entry, so index 1 is already past the end,
// which the last effect row relies on.
constexpr int32_t SparkEffect = 0;
// These follow the order of the sets array in AddData and need InputSets to be empty before it
// runs. With three sets, index 3 is the first one out of range.
constexpr int32_t WalkSet = 0, MenuSet = 1, DriveSet = 2;

// Looks the actor up anew on every call, so the lambdas in the rows can name Guard() long before
// the map exists. The lookup happens when a row is run, after SetUp.
Actor& Guard() { return Maps[KeepMap].Actors.at(GuardActor); }
Actor& Scout() { return Maps[KeepMap].Actors.at(ScoutActor); }
// Needs AddParty to have run. Before that the party is empty and at() throws instead of handing
// out a bad reference.
PartyMemberRecord& GuardRecord() { return Players.at(0).Party.at(GuardMember); }

// Level 3 of 1 to 5, 100 experience per level on a base of 50; Health and
// Strength per level, the actor's values being those of level 3.
PartyMemberRecord MemberFor(int32_t actor) {
    // Both members get the same numbers, so a row about Guard's levels would give the same figures
    // for Scout. Only the actor index differs.
    PartyMemberRecord member;
    member.ActorIndex = actor;
    member.Level = 3;
    member.StartLevel = 1;
    member.LastLevel = 5;
    member.Experience = 10;
    // The experience needed to leave a level is level * progression + base, here 3 * 100 + 50 =
    // 350. The overflow row raises the progression to 1 << 30, which makes 3 * 1073741824 + 50 =
    // 3221225522, more than the 2147483647 a Long can hold.
    member.ExperienceProgression = 100;
    member.FirstLevelExperience = 50;
    // One list per statistic, Health first, and one column per level counted from StartLevel.
    // Level 3 is column 2, giving Health 40 and Strength 5; StatForLevel of strength at level 4
    // reads column 3, giving 7. Levels 0 and 6 have no column and must raise the range error.
    member.StatisticProgression = {{10, 20, 40, 60, 80}, {1, 2, 5, 7, 9}};
    // One empty list for each of the levels 1 to 5, so rising a level teaches nothing and
    // LearntMagic shows just what a row itself put there.
    member.LevelMagic.assign(5, {});
    return member;
}

// Needs the map and both actors in place. It writes the two directions of the link between party
// and actor, and they must agree: the record holds the actor's index, the actor holds its player
// and its slot in the party.
void AddParty() {
    // Starts from fresh players in every test and fixes their number, so PlayerCount itself is the
    // first player index out of range, as the row with MemberOf(0, PlayerCount) expects.
    Players.assign(size_t(PlayerCount), Player{});
    Player& player = Players[0];
    player.MapIndex = KeepMap;
    player.ControlledMember = GuardMember;
    player.Party = {MemberFor(GuardActor), MemberFor(ScoutActor)};
    // The input set rows depend on this value and some of them change it in their arrange step.
    // Setting it here again for every test keeps such a change from reaching the next one.
    LocalPlayer = 0;
    for (const int32_t actor : {GuardActor, ScoutActor}) {
        Actor& a = Maps[KeepMap].Actors.at(size_t(actor));
        a.PlayerIndex = 0;
        // The slot must equal the member's position in player.Party above. Swapping the two
        // members there without changing this would tie each actor to the other's record.
        a.PartySlot = actor == GuardActor ? GuardMember : ScoutMember;
    }
    // Gives the leaving test something to undo: once Guard is gone, Scout must no longer follow
    // anyone.
    Scout().FollowActor = GuardActor;
    Scout().AutoMoveStyle = 65539;
}

Item MakeItem(const char* name, int32_t type) {
    Item item;
    item.Name = QString::fromUtf8(name);
    item.DisplayName = item.Name;
    item.Type = type;
    return item;
}

// Gives the base world's items the values the rows ask for, then adds the new ones. The order of
// the additions fixes the indices in the constants at the top.
void AddData() {
    // The reference is used only before the first push_back below, because growing the list may
    // move its items and leave the reference dangling.
    Item& sword = Items[SwordItem];
    sword.Description = QStringLiteral("Sharp");
    sword.EquipmentArea.Index = HandArea;
    // Indexed by statistic: nothing for Health, 3 for Strength. Potion gets no such list here, and
    // its row expects a statistic beyond the end of the list to count as 0 instead of raising an
    // error.
    sword.EquipStatistics = {0, 3};
    // The same integer is handed to Variant::MakeCurrency in the price row, so the answer must be
    // a Currency made from 125000 without any rescaling.
    sword.Price = 125000;
    sword.Weight = 7;
    // The bits add up to 12, the last number in the text SwordState gives.
    sword.Usage = 4 | 8;  // battle, living
    Items[PotionItem].Usage = 2;  // menu only
    // A clip of one without an ammunition item makes AmmoType answer "Count". Bow, which names an
    // ammunition item, answers "Ammo" although its clip is 6, and Arrow, with neither, answers an
    // empty text.
    Items[PotionItem].ClipSize = 1;
    Items.push_back(MakeItem("Bow", 0));
    // Must point at an existing item for AmmoItem to answer its name. One row changes it to 9,
    // past the five items, to get the range error.
    Items[BowItem].AmmunitionItem.Index = ArrowItem;
    Items[BowItem].ClipSize = 6;
    Items[BowItem].AmmunitionPerUse = 2;
    Items.push_back(MakeItem("Fireball", 1));

    Effect spark;
    spark.Name = QStringLiteral("Spark");
    spark.DisplayName = QStringLiteral("Bright Spark");
    spark.Width = 24;
    spark.Height = 32;
    tk::Effects = {spark};

    // One byte per player in each set. Walk, Menu and Drive together read "1100 1010 0111" in the
    // text of Enabled, the state the rows start from.
    const struct {
        const char* name;
        std::array<uint8_t, PlayerCount> enabled;
    } sets[] = {{"Walk", {1, 1, 0, 0}}, {"Menu", {1, 0, 1, 0}}, {"Drive", {0, 1, 1, 1}}};
    for (const auto& s : sets) {
        InputSet set;
        set.Name = QString::fromUtf8(s.name);
        set.Enabled = s.enabled;
        InputSets.push_back(set);
    }
}

// Holds just indices, so a target can be built before there is a world. GoogleTest builds the rows
// while registering tests, ahead of any SetUp.
ScriptValue MemberOf(int32_t member, int32_t player = 0) {
    return {ObjectType::PartyMember, Variant(member), player};
}
ScriptValue ItemOf(int32_t item) { return {ObjectType::Item, Variant(item), 0}; }
ScriptValue EffectOf(int32_t effect) { return {ObjectType::Effect, Variant(effect), 0}; }
ScriptValue AreaOf(int32_t area) { return {ObjectType::EquipmentArea, Variant(area), -1}; }
ScriptValue StatisticOf(int32_t statistic) { return {ObjectType::Statistic, Variant(statistic), -1}; }
ScriptValue InputOf(int32_t set) { return {ObjectType::Input, Variant(set), -1}; }

class PartyDataTest : public ObjectWorldTest {
protected:
    // The base world has to come first: AddParty writes to its actors and AddData changes its
    // items and appends behind them.
    void SetUp() override {
        ObjectWorldTest::SetUp();
        AddParty();
        AddData();
    }
};

using Case = PropertyCase;
using PartyDataTable = PropertyTable<PartyDataTest>;

// Serves the rows of every table below. CheckRow arranges, makes the access, compares the error
// text and then the observed state, so a refused change is also checked for leaving things alone.
// A row's description becomes its test name with other characters turned to underscores, so two
// descriptions in one table must differ in more than punctuation.
TEST_P(PartyDataTable, AnswersChangesOrRefuses) { CheckRow(); }

// Booleans of the property layer are expected as 16-bit integers with 1 for yes. The On property
// of an input set is different: its rows expect the stored byte, a uint8_t.
const Variant Yes = V(int16_t(1)), No = V(int16_t(0));

// A graphic is a list of six: the kind first, the object's index last and four empty values
// between. The rows expect kind 20 for an item, 30 for a statistic and 40 for an equipment area.
Variant Graphic(int32_t kind, int32_t object) {
    return V(std::vector<Variant>{V(kind), None, None, None, None, V(object)});
}

// "<level> <experience> <health maximum>/<health current>" of Guard.
QString Progress() {
    // The untouched state reads "3 10 40/40". Setting 350 stays at level 3, as a level is left
    // only above its limit; 351 leaves 1 at level 4. 900.4 counts as 900: 900 - 350 = 550 at level
    // 4, whose limit is 450, so 100 remain at level 5. Setting -10 goes down to level 2, whose
    // limit is 250, and leaves 240. Current health ends equal to the new maximum each time.
    return QStringLiteral("%1 %2 %3/%4")
        .arg(GuardRecord().Level)
        .arg(GuardRecord().Experience)
        .arg(Guard().StatisticValues[HealthStatistic].Maximum)
        .arg(Guard().StatisticValues[HealthStatistic].Current);
}

// Sets just the index, which is what LearntMagic reads. The row that forgets Fireball starts with
// two entries, to show that the other one stays.
InventoryEntry Learnt(int32_t item) {
    InventoryEntry entry;
    entry.ItemIndex = item;
    return entry;
}

// Gives the names in list order and an empty text when nothing is learnt. An entry with an index
// past the items makes at() throw, so a bad entry fails the test.
QString LearntMagic() {
    QStringList names;
    for (const InventoryEntry& entry : GuardRecord().LearntMagic) names << Items.at(size_t(entry.ItemIndex)).Name;
    return names.join(u' ');
}

// ---------------------------------------------------------------- party members

INSTANTIATE_TEST_SUITE_P(
    PartyMembers, PartyDataTable,
    ::testing::Values(
        Case{"experience for the next level", {}, MemberOf(GuardMember), "ExperienceNextLevel", {}, GetMode, V(350),
             "", {}, ""},
        Case{"experience for the next level beyond a Long", [] { GuardRecord().ExperienceProgression = 1 << 30; },
             MemberOf(GuardMember), "ExperienceNextLevel", {}, GetMode, None, "Overflow", {}, ""},
        Case{"experience for the next level cannot be set", {}, MemberOf(GuardMember), "ExperienceNextLevel", {},
             SetMode, V(1000), "You cannot alter the experience for next level.", Progress, "3 10 40/40"},
        Case{"level", {}, MemberOf(GuardMember), "Level", {}, GetMode, V(3), "", {}, ""},
        Case{"level cannot be set", {}, MemberOf(GuardMember), "Level", {}, SetMode, V(5),
             "You cannot alter the level, please change experience appropriately.", Progress, "3 10 40/40"},
        Case{"name is the actor's title", {}, MemberOf(ScoutMember), "Name", {}, GetMode, Text("Scout"), "", {}, ""},
        Case{"name set as text", {}, MemberOf(GuardMember), "Name", {}, SetMode, V(7), "",
             [] { return Guard().Name + u'/' + Guard().Title; }, "Character Guard/7"},
        Case{"statistic for a level", {}, MemberOf(GuardMember), "StatForLevel", {Text("strength"), V(4)}, GetMode,
             V(7), "", {}, ""},
        Case{"statistic for the first level", {}, MemberOf(GuardMember), "StatForLevel", {Text("Health"), V(1)},
             GetMode, V(10), "", {}, ""},
        Case{"statistic for the last level", {}, MemberOf(GuardMember), "StatForLevel", {Text("Health"), V(5)},
             GetMode, V(80), "", {}, ""},
        Case{"statistic past the last level", {}, MemberOf(GuardMember), "StatForLevel", {Text("Health"), V(6)},
             GetMode, None, "The index given to StatForLevel is out of range.", {}, ""},
        Case{"statistic before the first level", {}, MemberOf(GuardMember), "StatForLevel", {Text("Health"), V(0)},
             GetMode, None, "The index given to StatForLevel is out of range.", {}, ""},
        Case{"statistic for a level of an unknown statistic", {}, MemberOf(GuardMember), "StatForLevel",
             {Text("Luck"), V(2)}, GetMode, None, "Statistic \"Luck\" does not exist.", {}, ""},
        Case{"experience", {}, MemberOf(GuardMember), "Experience", {}, GetMode, V(10), "", {}, ""},
        Case{"experience short of the next level", {}, MemberOf(GuardMember), "Experience", {}, SetMode, V(350), "",
             Progress, "3 350 40/40"},
        Case{"experience just past the next level", {}, MemberOf(GuardMember), "Experience", {}, SetMode, V(351), "",
             Progress, "4 1 60/60"},
        Case{"experience past two levels applies both", {}, MemberOf(GuardMember), "Experience", {}, SetMode,
             V(900.4), "", Progress, "5 100 80/80"},
        Case{"experience below the level goes down one", {}, MemberOf(GuardMember), "Experience", {}, SetMode,
             V(-10), "", Progress, "2 240 20/20"},
        Case{"experience that is no number", {}, MemberOf(GuardMember), "Experience", {}, SetMode, Text("lots"),
             "Type mismatch", Progress, "3 10 40/40"},
        Case{"learn magic", {}, MemberOf(GuardMember), "LearnMagic", {Text("Fireball"), Text("yes")}, GetMode, None,
             "", LearntMagic, "Fireball"},
        Case{"forget magic",
             [] { GuardRecord().LearntMagic = {Learnt(PotionItem), Learnt(FireballItem)}; },
             MemberOf(GuardMember), "LearnMagic", {Text("Fireball"), Text("no")}, GetMode, None, "", LearntMagic,
             "Potion"},
        Case{"learn unknown magic", {}, MemberOf(GuardMember), "LearnMagic", {Text("Shield"), Text("yes")}, GetMode,
             None, "Item/Magic \"Shield\" does not exist.", LearntMagic, ""},
        Case{"learn magic neither yes nor no", {}, MemberOf(GuardMember), "LearnMagic",
             {Text("Fireball"), Text("perhaps")}, GetMode, None, "Boolean \"perhaps\" is invalid.", LearntMagic, ""},
        Case{"in the party", {}, MemberOf(ScoutMember), "InParty", {}, GetMode, Yes, "", {}, ""},
        Case{"out of the party", [] { Scout().NonExistent = 1; }, MemberOf(ScoutMember), "InParty", {}, GetMode, No,
             "", {}, ""},
        Case{"in the party neither yes nor no", {}, MemberOf(ScoutMember), "InParty", {}, SetMode, Text("soon"),
             "Boolean \"soon\" is invalid.", [] { return QString::number(Scout().NonExistent); }, "0"},
        Case{"a member past the party", {}, MemberOf(2), "Level", {}, GetMode, None, "Subscript out of range", {},
             ""},
        Case{"a member of a player past the players", {}, MemberOf(0, PlayerCount), "InParty", {}, SetMode,
             Text("no"), "Subscript out of range", [] { return QString::number(Guard().NonExistent); }, "0"},
        Case{"an unknown name answers nothing", {}, MemberOf(GuardMember), "Mood", {}, GetMode, None, "", {}, ""},
        Case{"an unknown name changes nothing", {}, MemberOf(GuardMember), "Mood", {}, SetMode, V(4), "", Progress,
             "3 10 40/40"}),
    CaseName);

// ---------------------------------------------------------------- items

QString SwordState() {
    // Covers a text, two numbers and the usage bits in one line, so a set that is refused but
    // still writes one of them shows up against "Sword 125000 7 12".
    const Item& sword = Items[SwordItem];
    return QStringLiteral("%1 %2 %3 %4").arg(sword.Name).arg(sword.Price).arg(sword.Weight).arg(sword.Usage);
}

// The rows compare this with the whole error, so wording and quotes must match exactly. The script
// test looks for it inside a longer line.
const char* const SwordRefusal = "You cannot alter an item's properties. This was attempted on \"Sword\".";

// Usage takes its keywords in order and stops at the first one the item lacks. For Potion,
// "battle", "bogus" answers No without reading "bogus", while "menu", "bogus" gets past "menu" and
// raises the error. No keywords means Yes, and a list counts as its elements. On a set, the item's
// index is checked first and then the change is refused, whatever the name or the keywords.
INSTANTIATE_TEST_SUITE_P(
    Items, PartyDataTable,
    ::testing::Values(
        Case{"ammunition item", {}, ItemOf(BowItem), "AmmoItem", {}, GetMode, Text("Arrow"), "", {}, ""},
        Case{"no ammunition item", {}, ItemOf(SwordItem), "AmmoItem", {}, GetMode, Text(""), "", {}, ""},
        Case{"ammunition item past the items", [] { Items[BowItem].AmmunitionItem.Index = 9; }, ItemOf(BowItem),
             "AmmoItem", {}, GetMode, None, "The index given to AmmoItem is out of range.", {}, ""},
        Case{"ammunition type of an item that uses another", {}, ItemOf(BowItem), "AmmoType", {}, GetMode,
             Text("Ammo"), "", {}, ""},
        Case{"ammunition type of a clip of one", {}, ItemOf(PotionItem), "AmmoType", {}, GetMode, Text("Count"), "",
             {}, ""},
        Case{"ammunition type of neither", {}, ItemOf(ArrowItem), "AmmoType", {}, GetMode, Text(""), "", {}, ""},
        Case{"ammunition per use", {}, ItemOf(BowItem), "AmmoUse", {}, GetMode, V(2), "", {}, ""},
        Case{"clip size", {}, ItemOf(BowItem), "ClipSize", {}, GetMode, V(6), "", {}, ""},
        Case{"statistic bonus", {}, ItemOf(SwordItem), "Stat", {Text("Strength")}, GetMode, V(3), "", {}, ""},
        Case{"current statistic bonus", {}, ItemOf(SwordItem), "CurrentStat", {Text("health")}, GetMode, V(0), "",
             {}, ""},
        Case{"statistic beyond a short list", {}, ItemOf(PotionItem), "Stat", {Text("Strength")}, GetMode, V(0), "",
             {}, ""},
        Case{"statistic unknown", {}, ItemOf(SwordItem), "Stat", {Text("Luck")}, GetMode, None,
             "Statistic \"Luck\" does not exist.", {}, ""},
        Case{"description", {}, ItemOf(SwordItem), "Description", {}, GetMode, Text("Sharp"), "", {}, ""},
        Case{"equipment area", {}, ItemOf(SwordItem), "Equipment", {}, GetMode, Text("Hand"), "", {}, ""},
        Case{"no equipment area", {}, ItemOf(PotionItem), "Equipment", {}, GetMode, Text(""), "", {}, ""},
        Case{"graphic", {}, ItemOf(PotionItem), "Graphic", {}, GetMode, Graphic(20, PotionItem), "", {}, ""},
        Case{"name", {}, ItemOf(SwordItem), "Name", {}, GetMode, Text("Sword"), "", {}, ""},
        Case{"title", {}, ItemOf(SwordItem), "Title", {}, GetMode, Text("Short Sword"), "", {}, ""},
        Case{"price", {}, ItemOf(SwordItem), "Price", {}, GetMode, Variant::MakeCurrency(125000), "", {}, ""},
        Case{"weight", {}, ItemOf(SwordItem), "Weight", {}, GetMode, V(7), "", {}, ""},
        Case{"usage of all listed", {}, ItemOf(SwordItem), "Usage", {Text("battle"), Text("LIVING")}, GetMode, Yes,
             "", {}, ""},
        Case{"usage menu and battle of a menu item", {}, ItemOf(PotionItem), "Usage", {Text("menu"), Text("battle")},
             GetMode, No, "", {}, ""},
        Case{"usage without keywords", {}, ItemOf(PotionItem), "Usage", {}, GetMode, Yes, "", {}, ""},
        Case{"usage stops at the first missing", {}, ItemOf(PotionItem), "Usage", {Text("battle"), Text("bogus")},
             GetMode, No, "", {}, ""},
        Case{"usage of an unknown keyword", {}, ItemOf(PotionItem), "Usage", {Text("menu"), Text("bogus")}, GetMode,
             None, "Item usage \"bogus\" is invalid.", {}, ""},
        Case{"usage of a list", {}, ItemOf(SwordItem), "Usage",
             {V(std::vector<Variant>{Text("battle"), Text("menu")})}, GetMode, No, "", {}, ""},
        Case{"an unknown name answers nothing", {}, ItemOf(SwordItem), "Sharpness", {}, GetMode, None, "", {}, ""},
        Case{"name cannot be set", {}, ItemOf(SwordItem), "Name", {}, SetMode, Text("Axe"), SwordRefusal, SwordState,
             "Sword 125000 7 12"},
        Case{"price cannot be set", {}, ItemOf(SwordItem), "Price", {}, SetMode, V(1), SwordRefusal, SwordState,
             "Sword 125000 7 12"},
        Case{"weight cannot be set", {}, ItemOf(SwordItem), "Weight", {}, SetMode, V(1), SwordRefusal, SwordState,
             "Sword 125000 7 12"},
        Case{"usage cannot be set, its keywords unread", {}, ItemOf(SwordItem), "Usage", {Text("bogus")}, SetMode,
             V(1), SwordRefusal, SwordState, "Sword 125000 7 12"},
        Case{"an unknown name cannot be set", {}, ItemOf(SwordItem), "Sharpness", {}, SetMode, V(1), SwordRefusal,
             SwordState, "Sword 125000 7 12"},
        Case{"an item past the items", {}, ItemOf(9), "Name", {}, GetMode, None, "Subscript out of range", {}, ""},
        Case{"an item past the items set", {}, ItemOf(9), "Name", {}, SetMode, V(1), "Subscript out of range", {},
             ""}),
    CaseName);

// ---------------------------------------------------------------- effects

const char* const SparkRefusal = "You cannot alter an effect's properties. This was attempted on \"Spark\".";

// Reads the effect after the refused sets; "Spark 24 32" means that neither name nor size was
// touched.
QString SparkState() {
    const Effect& spark = tk::Effects[SparkEffect];
    return QStringLiteral("%1 %2 %3").arg(spark.Name).arg(spark.Width).arg(spark.Height);
}

// Like items, effects refuse every set, even of a name that a get would answer with nothing. The
// index is checked before that: effect 1 gives the subscript error, not the refusal, which has to
// quote an effect's name.
INSTANTIATE_TEST_SUITE_P(
    Effects, PartyDataTable,
    ::testing::Values(
        Case{"name", {}, EffectOf(SparkEffect), "Name", {}, GetMode, Text("Spark"), "", {}, ""},
        Case{"title", {}, EffectOf(SparkEffect), "Title", {}, GetMode, Text("Bright Spark"), "", {}, ""},
        Case{"width", {}, EffectOf(SparkEffect), "SizeX", {}, GetMode, V(24), "", {}, ""},
        Case{"height", {}, EffectOf(SparkEffect), "SizeY", {}, GetMode, V(32), "", {}, ""},
        Case{"an unknown name answers nothing", {}, EffectOf(SparkEffect), "Speed", {}, GetMode, None, "", {}, ""},
        Case{"name cannot be set", {}, EffectOf(SparkEffect), "Name", {}, SetMode, Text("Flare"), SparkRefusal,
             SparkState, "Spark 24 32"},
        Case{"width cannot be set", {}, EffectOf(SparkEffect), "SizeX", {}, SetMode, V(8), SparkRefusal, SparkState,
             "Spark 24 32"},
        Case{"an unknown name cannot be set", {}, EffectOf(SparkEffect), "Speed", {}, SetMode, V(8), SparkRefusal,
             SparkState, "Spark 24 32"},
        Case{"an effect past the effects", {}, EffectOf(1), "Name", {}, SetMode, V(8), "Subscript out of range", {},
             ""}),
    CaseName);

// ---------------------------------------------------------------- equipment areas and statistics

QString AreaText() { return EquipmentAreas[HandArea].Name + u'/' + EquipmentAreas[HandArea].Title; }
// Shows name and title side by side, so a set of one that also changed the other would be seen. It
// starts as "Strength/Strength", and setting the name gives "Might/Strength".
QString StrengthText() { return Statistics[StrengthStatistic].Name + u'/' + Statistics[StrengthStatistic].Title; }

// Unlike items and effects, these two can be renamed and retitled. Only the graphic refuses, with
// a message of its own, and a set of an unknown name passes without error or effect. A number is
// stored as its text, so V(2) becomes the title "2".
INSTANTIATE_TEST_SUITE_P(
    AreasAndStatistics, PartyDataTable,
    ::testing::Values(
        Case{"area graphic", {}, AreaOf(HandArea), "Graphic", {}, GetMode, Graphic(40, HandArea), "", {}, ""},
        Case{"area graphic cannot be set", {}, AreaOf(HandArea), "Graphic", {}, SetMode, V(1),
             "You cannot alter equipment graphic this way.", {}, ""},
        Case{"area name", {}, AreaOf(HandArea), "Name", {}, GetMode, Text("Hand"), "", {}, ""},
        Case{"area name set", {}, AreaOf(HandArea), "Name", {}, SetMode, Text("Left Hand"), "", AreaText,
             "Left Hand/Hand"},
        Case{"area title set as text", {}, AreaOf(HandArea), "Title", {}, SetMode, V(2), "", AreaText, "Hand/2"},
        Case{"area unknown name changes nothing", {}, AreaOf(HandArea), "Icon", {}, SetMode, V(2), "", AreaText,
             "Hand/Hand"},
        Case{"area past the areas", {}, AreaOf(1), "Name", {}, GetMode, None, "Subscript out of range", {}, ""},
        Case{"statistic graphic", {}, StatisticOf(StrengthStatistic), "Graphic", {}, GetMode,
             Graphic(30, StrengthStatistic), "", {}, ""},
        Case{"statistic graphic cannot be set", {}, StatisticOf(StrengthStatistic), "Graphic", {}, SetMode, V(1),
             "You cannot alter statistic graphic this way.", {}, ""},
        Case{"statistic title", {}, StatisticOf(StrengthStatistic), "Title", {}, GetMode, Text("Strength"), "", {},
             ""},
        Case{"statistic name set", {}, StatisticOf(StrengthStatistic), "Name", {}, SetMode, Text("Might"), "",
             StrengthText, "Might/Strength"},
        Case{"statistic title set", {}, StatisticOf(StrengthStatistic), "Title", {}, SetMode, Text("Power"), "",
             StrengthText, "Strength/Power"},
        Case{"statistic unknown name answers nothing", {}, StatisticOf(StrengthStatistic), "Icon", {}, GetMode, None,
             "", {}, ""}),
    CaseName);

// ---------------------------------------------------------------- input sets

// Each set's enabled bytes for players 0 to 3.
QString Enabled() {
    QStringList sets;
    for (const InputSet& set : InputSets) {
        QString bytes;
        // QString::number writes the byte as digits and not as a character, so a stored value
        // other than 0 or 1 would also be visible in the text.
        for (const uint8_t flag : set.Enabled) bytes += QString::number(flag);
        sets << bytes;
    }
    return sets.join(u' ');
}

// On works on the byte of LocalPlayer alone. Exclusive is called in get mode, answers nothing,
// turns the set on for that player and the other sets off. For player 2 and Walk, "1100 1010 0111"
// becomes "1110 1000 0101", the other players' bytes staying as they were. A bad player, a bad set
// or a text that is no Boolean must leave all bytes unchanged.
INSTANTIATE_TEST_SUITE_P(
    InputSets, PartyDataTable,
    ::testing::Values(
        Case{"on for the local player", {}, InputOf(WalkSet), "On", {}, GetMode, V(uint8_t(1)), "", {}, ""},
        Case{"off for the local player", [] { LocalPlayer = 1; }, InputOf(MenuSet), "On", {}, GetMode,
             V(uint8_t(0)), "", {}, ""},
        Case{"on for the last player", [] { LocalPlayer = 3; }, InputOf(DriveSet), "On", {}, GetMode,
             V(uint8_t(1)), "", {}, ""},
        Case{"on for a player past the last", [] { LocalPlayer = 4; }, InputOf(DriveSet), "On", {}, GetMode, None,
             "Subscript out of range", {}, ""},
        Case{"switched on", {}, InputOf(DriveSet), "On", {}, SetMode, Text("yes"), "", Enabled,
             "1100 1010 1111"},
        Case{"switched off for the last player", [] { LocalPlayer = 3; }, InputOf(DriveSet), "On", {}, SetMode,
             Text("0"), "", Enabled, "1100 1010 0110"},
        Case{"switched for a player past the last", [] { LocalPlayer = 4; }, InputOf(DriveSet), "On", {}, SetMode,
             Text("no"), "Subscript out of range", Enabled, "1100 1010 0111"},
        Case{"switched neither on nor off", {}, InputOf(WalkSet), "On", {}, SetMode, Text("dim"),
             "Boolean \"dim\" is invalid.", Enabled, "1100 1010 0111"},
        Case{"a set past the sets", {}, InputOf(3), "On", {}, GetMode, None, "Subscript out of range", {}, ""},
        Case{"exclusive", {}, InputOf(MenuSet), "Exclusive", {}, GetMode, None, "", Enabled, "0100 1010 0111"},
        Case{"exclusive for another player", [] { LocalPlayer = 2; }, InputOf(WalkSet), "Exclusive", {}, GetMode,
             None, "", Enabled, "1110 1000 0101"},
        Case{"exclusive of a set past the sets", {}, InputOf(3), "Exclusive", {}, GetMode, None,
             "Subscript out of range", Enabled, "1100 1010 0111"}),
    CaseName);

// ---------------------------------------------------------------- leaving and joining

TEST_F(PartyDataTest, LeavingMakesTheActorGoneAndFiresItsTriggerOnce) {
    // Each run of the trigger adds one to Scout's Points, which makes Points a count of the
    // firings. The script changes Scout and not Guard, the actor that is leaving.
    Guard().Triggers = {{BuiltInSymbols.TriggerActorExistenceChanged, {},
                         CompiledScript("SET Char(\"Scout\").Points = Char(\"Scout\").Points + 1")}};
    Set(MemberOf(GuardMember), "InParty", Text("no"));
    EXPECT_EQ(Guard().NonExistent, 1);
    EXPECT_EQ(Scout().Points, 1);
    EXPECT_EQ(Get(MemberOf(GuardMember), "InParty"), No);
    // The party went on without its controlled member.
    EXPECT_EQ(Players[0].ControlledMember, ScoutMember);
    // AddParty had Scout following Guard. As the controlled member now, Scout must follow nobody,
    // which is -1.
    EXPECT_EQ(Scout().FollowActor, -1);

    // Guard is already gone, so this set changes nothing. If the trigger ran on every set and not
    // just on a change, Points would be 2.
    Set(MemberOf(GuardMember), "InParty", Text("no"));
    EXPECT_EQ(Scout().Points, 1) << "a member already gone fires nothing";
    // An error inside the trigger's script would show up here, even when the checks on the state
    // above hold.
    EXPECT_EQ(FirstErrorLine(), QString());
}

TEST_F(PartyDataTest, JoiningBringsTheActorBackUnderControl) {
    // Written straight into the state and before the trigger is attached, so that no firing from
    // leaving is counted and Points speaks for the joining alone.
    Guard().NonExistent = 1;
    Players[0].ControlledMember = -1;
    Guard().Triggers = {{BuiltInSymbols.TriggerActorExistenceChanged, {},
                         CompiledScript("SET Char(\"Scout\").Points = Char(\"Scout\").Points + 1")}};
    Set(MemberOf(GuardMember), "InParty", Text("yes"));
    EXPECT_EQ(Get(MemberOf(GuardMember), "InParty"), Yes);
    // Control was set to -1, nobody, so the member that comes back takes it.
    EXPECT_EQ(Players[0].ControlledMember, GuardMember);
    // The same trigger symbol serves both directions: coming back into existence is a change just
    // as leaving is.
    EXPECT_EQ(Scout().Points, 1);
    EXPECT_EQ(FirstErrorLine(), QString());
}

// ---------------------------------------------------------------- scripts

// The experience stays short of a level: the level-change system script
// shares its slot with the fixture's script.
TEST_F(PartyDataTest, ScriptsReachTheTablesThroughTheirReferences) {
    // The bars separate the statements. Experience 300 stays below the limit of 350, so no level
    // change starts. Exclusive acts for player 0, the local one, and the area's title takes the
    // name of Bow's ammunition.
    const Variant answer = RunScript(
        "SET Main.Member(\"Character Guard\").Experience = 300|Input(\"Drive\").Exclusive|"
        "SET Equipment(\"Hand\").Title = Item(\"Bow\").AmmoItem|"
        "Return(Main.Member(\"Character Guard\").ExperienceNextLevel + Effect(\"Spark\").SizeX)");
    EXPECT_EQ(FirstErrorLine(), QString());
    // ExperienceNextLevel depends on the level and not on the experience just set, so it is still
    // 350; Spark's width adds 24, making 374.
    EXPECT_EQ(answer, V(350 + 24));
    EXPECT_EQ(Progress(), QStringLiteral("3 300 40/40"));
    // Only the first digit of each set differs from the start: player 0 lost Walk and Menu and
    // gained Drive.
    EXPECT_EQ(Enabled(), QStringLiteral("0100 0010 1111"));
    EXPECT_EQ(EquipmentAreas[HandArea].Title, QStringLiteral("Arrow"));
}

TEST_F(PartyDataTest, AnItemOfAnUnknownNameStopsTheScriptWithTheResolversMessage) {
    // The error comes from looking up the item by name, before its Name property is read. It has
    // the same wording as the error for learning an unknown magic.
    RunScript("Return(Item(\"Shield\").Name)");
    EXPECT_THAT(FirstErrorLine().toStdString(), ::testing::HasSubstr("Item/Magic \"Shield\" does not exist."));
}

TEST_F(PartyDataTest, AScriptThatChangesAnItemStopsWithTheItemsMessage) {
    // The second statement is there to be missed: if the script went on after the refused change,
    // Guard's title would become "after".
    RunScript("SET Item(\"Sword\").Weight = 1|SET Char(\"Guard\").Title = \"after\"");
    EXPECT_THAT(FirstErrorLine().toStdString(), ::testing::HasSubstr(SwordRefusal));
    // The refusal has to come before any write, so the weight is still the 7 given by AddData.
    EXPECT_EQ(Items[SwordItem].Weight, 7);
    EXPECT_EQ(Guard().Title, QStringLiteral("Guard"));
}

}  // namespace
}  // namespace tk::testing
