// The actor names of items, equipment and statistics, through the property
// layer on the shared test world: Scout carries its own items, Guard is the
// one member of player 0's party.

#include "objects/object_world.h"

#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/world/item_use.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

using testing::ActorOf;
using testing::CartActor;
using testing::CharacterOf;
using testing::GuardActor;
using testing::KeepMap;
using testing::ScoutActor;
using testing::TeamOf;

// These are plain indices: items index Items, statistics index StatisticValues and
// EquipStatistics, and the area indexes an actor's Equipment. The property layer takes names
// instead, so a row passes Text("Sword") where the fixture writes Items[Sword].
constexpr int32_t Sword = testing::SwordItem, Potion = testing::PotionItem, Arrow = testing::ArrowItem;
constexpr int32_t Hand = testing::HandArea;
constexpr int32_t Health = testing::HealthStatistic, Strength = testing::StrengthStatistic;

// Sets only the index and the count, so the drop chance of 100 that the tests read from Scout's
// potions is one no line here assigns. An item of -1 makes an empty entry.
InventoryEntry Entry(int32_t item, int32_t count) {
    InventoryEntry entry;
    entry.ItemIndex = item;
    entry.Count = count;
    return entry;
}

// Builds the list answer that Items, Magic and ItemsForEquipment are compared with. Texts({}) is a
// list of no texts, which is not the same as a list holding one empty text.
Variant Texts(std::initializer_list<const char*> texts) {
    std::vector<QString> list;
    for (const char* text : texts) list.push_back(QString::fromUtf8(text));
    return Variant(std::move(list));
}
Variant Long(int32_t value) { return Variant(value); }
Variant Text(const char* text) { return Variant(QString::fromUtf8(text)); }

class ActorItemsTest : public testing::ObjectWorldTest {
protected:
    // Hands the registration function to the base fixture, so that the names used in the rows
    // below can be resolved on the test world.
    ActorItemsTest() : ObjectWorldTest(RegisterActorItemProperties) {}

    // Leaves the numbers that the tables count from: Scout carries 2 potions and 1 sword, the
    // party carries 1 sword, an empty entry and 4 potions, and Guard wears one more sword.
    // Changing any of them shifts expected values throughout the file.
    void SetUp() override {
        // The base goes first because the lines below index into the items and actors of the world
        // and only adjust them.
        ObjectWorldTest::SetUp();
        // Sword is equipment for the hand worth 3 strength; Arrow is magic
        // for the hand; Potion is no equipment.
        Items[Sword].EquipmentArea.Index = Hand;
        // One value per statistic in index order: nothing for the first, 3 for Strength.
        Items[Sword].EquipStatistics = {0, 3};
        Items[Sword].AmmunitionPerUse = 1;
        // This number comes back as UseTimer and Cooldown when the sword is used, which is how the
        // use tests recognise that it happened.
        Items[Sword].UseTime = 300;
        Items[Arrow].EquipmentArea.Index = Hand;
        Items[Arrow].Type = 1;
        Scout().Inventory = {Entry(Potion, 2), Entry(Sword, 1)};
        Players.assign(1, Player{});
        Players[0].MapIndex = KeepMap;
        Players[0].ControlledMember = 0;
        Players[0].Party.resize(1);
        // Membership is stored on both sides: the party slot names the actor here, and the actor
        // names its player and slot below. The two must agree; the refusal table breaks the
        // actor's side to get an index error.
        Players[0].Party[0].ActorIndex = GuardActor;
        Players[0].Party[0].LearntMagic = {Entry(Arrow, 1)};
        // The empty entry sits between two real ones on purpose: listing has to keep its place as
        // an empty text, and a search for Potion has to go on past it.
        Players[0].Inventory = {Entry(Sword, 1), Entry(-1, 1), Entry(Potion, 4)};
        Guard().PlayerIndex = 0;
        Guard().PartySlot = 0;
        // Written straight into the field, so no bonus is applied: Guard's Strength stays at 5
        // while the sword is worn. Only equipping through the property raises it to 8.
        Guard().Equipment[Hand].ItemIndex = Sword;
    }

    // A new world for the next row of a table.
    void Fresh() {
        // The test framework also calls SetUp before the test and TearDown after it, so tearing
        // down first keeps the calls paired. Everything a test arranged earlier is lost, so a row
        // has to make its own changes after this call.
        TearDown();
        SetUp();
    }

    // Fetched anew at each call rather than kept in a member, so the tests reach the current actor
    // after Fresh has rebuilt the world.
    static Actor& Guard() { return ActorAt(GuardActor); }
    static Actor& Scout() { return ActorAt(ScoutActor); }

    // Installs a system script, compiled and linked as the executor runs it.
    static void InstallSystemScript(int32_t slot, const char* text) {
        // The tests that change statistics install into slot 1, the script that runs after such a
        // change.
        GlobalScripts[size_t(slot)] = testing::CompiledScript(text);
    }
};

// ---------------------------------------------------------------- reading

TEST_F(ActorItemsTest, ReadsAnswerFromTheOwnListOutsideAPartyAndFromThePartyInside) {
    struct Row {
        const char* what;
        ScriptValue target;
        const char* name;
        std::vector<Variant> arguments;
        // Also fixes the kind of the answer: most counts are Long, a drop chance is a byte, and
        // Ammo outside a party is an empty text instead of a number.
        Variant expected;
    };
    const ScriptValue scout = CharacterOf(ScoutActor), guard = CharacterOf(GuardActor);
    // Guard's ItemCount of 2 is 1 sword in the party plus 1 worn, while ItemInventoryCount looks
    // at the inventory alone. StatWithItem for Scout is 5 + 3 = 8 with an empty hand; for Guard it
    // is 5 + 3 - 3 = 5, since the new sword replaces the worn one.
    const std::vector<Row> rows = {
        {"own items in list order", scout, "Items", {}, Texts({"Potion", "Sword"})},
        {"party items, an empty entry as the empty text", guard, "Items", {}, Texts({"Sword", "", "Potion"})},
        {"own items for the hand", scout, "ItemsForEquipment", {Text("Hand")}, Texts({"Sword"})},
        {"party items then magic for the hand", guard, "ItemsForEquipment", {Text("Hand")}, Texts({"Sword", "Arrow"})},
        {"no magic outside a party", scout, "Magic", {}, Texts({})},
        {"the member's magic", guard, "Magic", {}, Texts({"Arrow"})},
        {"no ammunition outside a party", scout, "Ammo", {Text("Sword")}, Text("")},
        {"the party's and the controlled member's swords", guard, "Ammo", {Text("Sword")}, Long(2)},
        {"carried and equipped", guard, "ItemCount", {Text("Sword")}, Long(2)},
        {"the first own entry", scout, "ItemInventoryCount", {Text("Potion")}, Long(2)},
        {"the party's first entry", guard, "ItemInventoryCount", {Text("Potion")}, Long(4)},
        {"an item held by none", scout, "ItemInventoryCount", {Text("Arrow")}, Long(0)},
        {"the equipped item's name", guard, "Equipment", {Text("Hand")}, Text("Sword")},
        {"an empty area", scout, "Equipment", {Text("Hand")}, Text("")},
        {"the drop chance", scout, "ItemProbability", {Text("Potion")}, Variant(uint8_t(100))},
        {"no drop chance in a party", guard, "ItemProbability", {Text("Potion")}, Variant(uint8_t(0))},
        {"with the item in an empty area", scout, "StatWithItem", {Text("Strength"), Text("Sword")}, Long(8)},
        {"in place of the same item", guard, "StatWithItem", {Text("Strength"), Text("Sword")}, Long(5)},
        {"health", scout, "HP", {}, Long(40)},
        {"a base value", scout, "Stat", {Text("Strength")}, Long(5)},
    };
    // The rows share one world without Fresh, which works only while they are pure reads. A row
    // that changes something belongs in one of the tables below.
    for (const Row& row : rows) EXPECT_EQ(Get(row.target, row.name, row.arguments), row.expected) << row.what;
}

TEST_F(ActorItemsTest, StatWithItemTakesOffTheBonusOfWhatTheAreaHolds) {
    // Arrow gets a bonus different from the sword's, so that adding and taking off no longer
    // cancel out as they do when a sword replaces a sword: 5 + 10 - 3 = 12.
    Items[Arrow].EquipStatistics = {0, 10};
    EXPECT_EQ(Get(CharacterOf(GuardActor), "StatWithItem", {Text("Strength"), Text("Arrow")}), Long(5 + 10 - 3));
}

// ---------------------------------------------------------------- giving and taking

TEST_F(ActorItemsTest, AddingAndCountingChangeTheRightList) {
    struct Row {
        const char* what;
        int32_t actor;
        const char* name;
        std::vector<Variant> arguments;
        bool isSet;
        // Matters only when isSet is true. For a method such as AddItem it is ignored even then:
        // the row in set mode passes 0 and still adds its argument of 2.
        Variant value;
        // Read back through ItemInventoryCount, so it means the actor's own potions for Scout and
        // the party's for Guard.
        int32_t potionsAfter;
        const char* error;
    };
    // Scout starts with 2 potions and the party with 4. The overflow rows go just past the 32-bit
    // limit of 2147483647: 2 + 2147483646 is one too many and 4 + 2147483645 is two too many.
    // Setting the party's count to 5 adds 1, and setting Scout's to 7 adds 5.
    const std::vector<Row> rows = {
        {"one by default", ScoutActor, "AddItem", {Text("Potion")}, false, {}, 3, ""},
        {"a negative count removes", ScoutActor, "AddItem", {Text("Potion"), Long(-2)}, false, {}, 0, ""},
        {"a method in set mode still works", ScoutActor, "AddItem", {Text("Potion"), Long(2)}, true, Long(0), 4, ""},
        {"to the party's inventory", GuardActor, "AddItem", {Text("Potion"), Long(2)}, false, {}, 6, ""},
        {"past a stack's room", ScoutActor, "AddItem", {Text("Potion"), Long(2147483646)}, false, {}, 2, "Overflow"},
        {"past the party stack's room", GuardActor, "AddItem", {Text("Potion"), Long(2147483645)}, false, {}, 4,
         "Overflow"},
        {"an unknown item", ScoutActor, "AddItem", {Text("Shield")}, false, {}, 2,
         "Item/Magic \"Shield\" does not exist."},
        {"the count set adds the difference", GuardActor, "ItemInventoryCount", {Text("Potion")}, true, Long(5), 5, ""},
        {"the count set to 0 removes them all", GuardActor, "ItemInventoryCount", {Text("Potion")}, true, Long(0), 0,
         ""},
        {"own count set", ScoutActor, "ItemInventoryCount", {Text("Potion")}, true, Long(7), 7, ""},
        {"the whole count cannot be set", ScoutActor, "ItemCount", {Text("Potion")}, true, Long(9), 2,
         "You cannot change the item count directly this way. Use Add/Remove Item."},
    };
    for (const Row& row : rows) {
        Fresh();
        // ErrorOf turns a raised error into its text and gives an empty text when nothing is
        // raised, so one comparison covers both successful and refused rows.
        const QString error =
            testing::ErrorOf([&] { Access(CharacterOf(row.actor), row.name, row.isSet, row.value, row.arguments); });
        EXPECT_EQ(error, QString::fromUtf8(row.error)) << row.what;
        // Checked after errors too: a refused or overflowing change must leave the count at its
        // starting 2 or 4, not partly applied.
        EXPECT_EQ(Get(CharacterOf(row.actor), "ItemInventoryCount", {Text("Potion")}), Long(row.potionsAfter))
            << row.what;
    }
}

TEST_F(ActorItemsTest, BoundValuesRoundAndClamp) {
    struct Row {
        const char* what;
        const char* name;
        std::vector<Variant> arguments;
        Variant value;
        Variant readBack;
        const char* error;
    };
    // Two limits apply to the drop chance. 150 fits in a byte and is cut to 100 without an error,
    // while 300 and -1 do not fit and raise Overflow, leaving the old value. That old value is
    // also 100, so the error text is what tells the cases apart. Halves go to the even neighbour,
    // 2.5 to 2 and 3.5 to 4, and money holds 2.5 as 25000 ten-thousandths.
    const std::vector<Row> rows = {
        {"a drop chance above 100", "ItemProbability", {Text("Potion")}, Long(150), Variant(uint8_t(100)), ""},
        {"a drop chance past a byte", "ItemProbability", {Text("Potion")}, Long(300), Variant(uint8_t(100)),
         "Overflow"},
        {"a drop chance below 0", "ItemProbability", {Text("Potion")}, Long(-1), Variant(uint8_t(100)), "Overflow"},
        {"experience rounds halves to even", "Experience", {}, Variant(2.5), Long(2), ""},
        {"experience rounds up past a half", "Experience", {}, Variant(3.5), Long(4), ""},
        {"money keeps four decimals", "Money", {}, Variant(2.5), Variant::MakeCurrency(25000), ""},
        {"the time since hurt", "TimeSinceHurt", {}, Long(700), Long(700), ""},
    };
    for (const Row& row : rows) {
        Fresh();
        EXPECT_EQ(SetError(CharacterOf(ScoutActor), row.name, row.value, row.arguments), QString::fromUtf8(row.error))
            << row.what;
        EXPECT_EQ(Get(CharacterOf(ScoutActor), row.name, row.arguments), row.readBack) << row.what;
    }
}

// ---------------------------------------------------------------- refusals and index checks

TEST_F(ActorItemsTest, RefusalsRaiseTheirTextsAndChangeNothing) {
    struct Row {
        const char* what;
        // Breaks the world for one row. It runs after Fresh, which would otherwise undo it.
        std::function<void()> arrange;
        int32_t actor;
        const char* name;
        std::vector<Variant> arguments;
        bool isSet;
        const char* error;
    };
    const auto none = [] {};
    // Some messages quote a different name from the one passed in: the script says "Potion" and
    // the text says "Red Potion", or "Character Scout" for Scout. The index rows plant a bad index
    // or shrink a list, and each expects an error naming the property that was asked for instead
    // of a read past the end.
    const std::vector<Row> rows = {
        {"no probability to get", none, ScoutActor, "ItemProbability", {Text("Arrow")}, false,
         "You cannot get the probability of the item \"Arrow\" as the character \"Character Scout\" does not have it."},
        {"no probability to change", none, ScoutActor, "ItemProbability", {Text("Arrow")}, true,
         "You cannot change the probability of the item \"Arrow\" as the character \"Character Scout\" does not "
         "have it."},
        {"a member's probability", none, GuardActor, "ItemProbability", {Text("Potion")}, true,
         "You cannot change the item probability for a playable character."},
        {"equipment is not set directly", none, GuardActor, "Equipment", {Text("Hand")}, true,
         "You cannot directly access equipment this way. Use Equip/Unequip."},
        {"no equipment to compare", none, ScoutActor, "StatWithItem", {Text("Strength"), Text("Potion")}, false,
         "The item \"Red Potion\" is not equipment, and thus cannot be used with \"Statistic with Item\"."},
        {"an unknown area", none, ScoutActor, "Equipment", {Text("Head")}, false,
         "Area of equipment \"Head\" does not exist."},
        {"an unknown statistic", none, ScoutActor, "Stat", {Text("Luck")}, false, "Statistic \"Luck\" does not exist."},
        // The indices below are ones a script or a record supplies.
        {"a statistic the actor has no value of", [] { Scout().StatisticValues.resize(1); }, ScoutActor, "CurrentStat",
         {Text("Strength")}, false, "The index given to CurrentStat is out of range."},
        {"health of an actor without statistics", [] { Scout().StatisticValues.clear(); }, ScoutActor, "HP", {}, false,
         "The index given to HP is out of range."},
        {"an item whose area is gone", [] { Items[Sword].EquipmentArea.Index = 4; }, ScoutActor, "StatWithItem",
         {Text("Strength"), Text("Sword")}, false, "The index given to StatWithItem is out of range."},
        {"an entry of an item that is gone", [] { Scout().Inventory[0].ItemIndex = 9; }, ScoutActor, "Items", {}, false,
         "The index given to Items is out of range."},
        {"a player that is gone", [] { Scout().PlayerIndex = 3; }, ScoutActor, "Items", {}, false,
         "The index given to Items is out of range."},
        {"a party member that is gone", [] { Guard().PartySlot = 2; }, GuardActor, "Magic", {}, false,
         "The index given to Magic is out of range."},
        {"an equipped item that is gone", [] { Guard().Equipment[Hand].ItemIndex = 7; }, GuardActor, "Equipment",
         {Text("Hand")}, false, "The index given to Equipment is out of range."},
        {"a weapon area in a game without areas", [] { EquipmentAreas.clear(); }, GuardActor, "WeaponAction", {}, false,
         "The index given to WeaponAction is out of range."},
    };
    for (const Row& row : rows) {
        Fresh();
        row.arrange();
        // Copied after arrange, so that the comparison below measures what the access did and not
        // what the row set up.
        const std::vector<InventoryEntry> own = Scout().Inventory, party = Players[0].Inventory;
        const ScriptValue target = CharacterOf(row.actor);
        // Rows that set all write 5, an ordinary value, so the refusal comes from the target or
        // the arguments and not from the value.
        const QString error =
            row.isSet ? SetError(target, row.name, Long(5), row.arguments) : GetError(target, row.name, row.arguments);
        EXPECT_EQ(error, QString::fromUtf8(row.error)) << row.what;
        EXPECT_EQ(Scout().Inventory.size(), own.size()) << row.what;
        EXPECT_EQ(Players[0].Inventory.size(), party.size()) << row.what;
    }
}

// ---------------------------------------------------------------- equipping and using

TEST_F(ActorItemsTest, EquipWithoutTheItemIsRefusedAndChangesNothing) {
    // Removes the party's sword, and the next line empties the hand, so that no sword is left
    // anywhere for Equip to find.
    Players[0].Inventory = {Entry(Potion, 4)};
    Guard().Equipment[Hand].ItemIndex = -1;
    // Equip is a method, so it is reached by a read access, and GetError returns the text it
    // raises.
    EXPECT_EQ(GetError(CharacterOf(GuardActor), "Equip", {Text("Hand"), Text("Sword")}),
              QStringLiteral("Player cannot equip the \"Sword\" because the player does not have it."));
    EXPECT_EQ(Guard().Equipment[Hand].ItemIndex, -1);
    // The bonus must not be applied before the refusal; if it were, this would read 8.
    EXPECT_EQ(Guard().StatisticValues[Strength].Maximum, 5);
    // An assertion that ends the test, because the next line indexes the first entry and must not
    // run on an empty list.
    ASSERT_EQ(Players[0].Inventory.size(), 1u);
    EXPECT_EQ(Players[0].Inventory[0].Count, 4);

    // Given first, it is taken from the inventory into the hand.
    Get(CharacterOf(GuardActor), "Equip", {Text("Hand"), Text("Sword"), Text("yes")});
    EXPECT_EQ(Guard().Equipment[Hand].ItemIndex, Sword);
    EXPECT_EQ(Guard().StatisticValues[Strength].Maximum, 8);
    EXPECT_EQ(Get(CharacterOf(GuardActor), "ItemInventoryCount", {Text("Sword")}), Long(0));
}

TEST_F(ActorItemsTest, UnequipDiscardsOnlyWhatTheAreaHeld) {
    struct Row {
        const char* what;
        // Item index placed in the hand before the call; -1 leaves it empty.
        int32_t worn;
        std::vector<Variant> arguments;
        int32_t swordsAfter;
    };
    // The party starts with 1 sword. Taking the worn one off makes 2, and discarding it leaves 1.
    // The last row guards against a discard that removes an item without checking what was worn:
    // the carried sword must still be there.
    const std::vector<Row> rows = {
        {"back into the inventory", Sword, {Text("Hand")}, 2},
        {"discarded", Sword, {Text("Hand"), Text("yes")}, 1},
        {"an empty area discards nothing", -1, {Text("Hand"), Text("yes")}, 1},
    };
    for (const Row& row : rows) {
        Fresh();
        Guard().Equipment[Hand].ItemIndex = row.worn;
        Get(CharacterOf(GuardActor), "Unequip", row.arguments);
        EXPECT_EQ(Guard().Equipment[Hand].ItemIndex, -1) << row.what;
        EXPECT_EQ(Get(CharacterOf(GuardActor), "ItemInventoryCount", {Text("Sword")}), Long(row.swordsAfter))
            << row.what;
    }
}

TEST_F(ActorItemsTest, ActionFlagsClearTheLatchSoThatAHeldTriggerFiresOnceMore) {
    struct Row {
        const char* what;
        const char* name;
        std::vector<Variant> arguments;
        bool isSet;
        Variant value;
        // TriggerHeld says the trigger is down; Latched says that this press has already been
        // used, so a held trigger does nothing more until the latch is cleared.
        uint8_t heldAfter, latchedAfter;
    };
    // The two names differ on reading: EquipmentAction leaves the latch alone, but reading
    // WeaponAction clears it as a side effect. Setting clears it under either name, and only the
    // value 0 also lets the trigger go.
    const std::vector<Row> rows = {
        {"reading an area's flag keeps the latch", "EquipmentAction", {Text("Hand")}, false, {}, 1, 1},
        {"setting an area's flag clears it", "EquipmentAction", {Text("Hand")}, true, Text("yes"), 1, 0},
        {"reading the weapon's flag clears it", "WeaponAction", {}, false, {}, 1, 0},
        {"releasing the weapon clears it", "WeaponAction", {}, true, Long(0), 0, 0},
    };
    for (const Row& row : rows) {
        Fresh();
        // Both flags start at 1, the state after a held trigger has fired, so each row shows which
        // of them the access clears.
        Scout().Equipment[Hand].TriggerHeld = 1;
        Scout().Equipment[Hand].Latched = 1;
        const Variant answer = Access(CharacterOf(ScoutActor), row.name, row.isSet, row.value, row.arguments).Value;
        if (!row.isSet) {
            EXPECT_EQ(answer, Variant(uint8_t(1))) << row.what;
        }
        EXPECT_EQ(Scout().Equipment[Hand].TriggerHeld, row.heldAfter) << row.what;
        EXPECT_EQ(Scout().Equipment[Hand].Latched, row.latchedAfter) << row.what;
    }

    // Re-armed, a held sword is used once by the world and latches again.
    Fresh();
    Scout().Equipment[Hand].ItemIndex = Sword;
    Scout().Equipment[Hand].Latched = 1;
    // Sets the trigger to held and clears the latch, which is what allows the next call to use the
    // sword.
    Set(CharacterOf(ScoutActor), "WeaponAction", Text("yes"));
    UseHeldItem(KeepMap, ScoutActor, Hand, 0, 1, false, false);
    EXPECT_EQ(Scout().UseTimer, 300);
    EXPECT_EQ(Scout().Equipment[Hand].Latched, 1);
    // Both timers are zeroed so that only the latch can stop the second call. Left running, they
    // could prevent the use themselves and the check would prove nothing.
    Scout().UseTimer = 0;
    Scout().Equipment[Hand].Cooldown = 0;
    UseHeldItem(KeepMap, ScoutActor, Hand, 0, 1, false, false);
    // Still 0, not 300, so the sword was not used again although the trigger is held.
    EXPECT_EQ(Scout().UseTimer, 0);
}

TEST_F(ActorItemsTest, UsingTheWeaponUsesWhatAreaZeroHolds) {
    struct Row {
        const char* what;
        const char* name;
        // Item index in the hand before the call; -1 must be accepted quietly, leaving both timers
        // at 0.
        int32_t held;
        int32_t useTimerAfter;
    };
    const std::vector<Row> rows = {
        {"the weapon", "UseWeapon", Sword, 300},
        {"the same by its other name", "UseItem", Sword, 300},
        {"an empty hand uses nothing", "UseWeapon", -1, 0},
    };
    for (const Row& row : rows) {
        Fresh();
        Scout().Equipment[Hand].ItemIndex = row.held;
        // Neither name takes an item: what is used is decided only by what the hand holds.
        Get(CharacterOf(ScoutActor), row.name, {Long(0), Text("no")});
        EXPECT_EQ(Scout().UseTimer, row.useTimerAfter) << row.what;
        EXPECT_EQ(Scout().Equipment[Hand].Cooldown, row.useTimerAfter) << row.what;
    }
}

TEST_F(ActorItemsTest, UsingAnItemOnAnotherActorGivesItFirstAndStopsForOtherKinds) {
    struct Row {
        const char* what;
        ScriptValue user;
        std::vector<Variant> arguments;
        int32_t potionsAfter;
        // Whether the potion took effect on Guard, judged by Guard's floating number and not by
        // the count, because using the potion does not reduce the count here.
        bool reachesGuard;
        const char* error;
    };
    // The last argument, "yes", gives the user the item before it is used, which takes Scout's
    // potions from 2 to 3. Rows ending in "no" stay at 2.
    const std::vector<Variant> onGuard = {Text("Guard"), Text("Potion"), Long(0), Text("no"), Text("yes")};
    // The form of the target's name follows the kind of user: a character finds "Guard", an actor
    // needs the stored "Character Guard". A vehicle stops after the giving without an error, so
    // its count rises while Guard is untouched. A target on the second map is found by name but
    // refused with an index error.
    const std::vector<Row> rows = {
        {"given, then used on the target", CharacterOf(ScoutActor), onGuard, 3, true, ""},
        {"an actor target by its stored name", ActorOf(ScoutActor),
         {Text("Character Guard"), Text("Potion"), Long(0), Text("no"), Text("no")}, 2, true, ""},
        {"a vehicle only gives", testing::VehicleOf(ScoutActor), onGuard, 3, false, ""},
        {"a target on another map", CharacterOf(ScoutActor),
         {Text("|Yard:Far"), Text("Potion"), Long(0), Text("no"), Text("no")}, 2, false,
         "The index given to UseItem2 is out of range."},
    };
    for (const Row& row : rows) {
        Fresh();
        // Every row gets the second map, though only the last one names an actor on it.
        testing::AddYardWith("Character Far");
        const QString error = testing::ErrorOf([&] { Get(row.user, "UseItem2", row.arguments); });
        EXPECT_EQ(error, QString::fromUtf8(row.error)) << row.what;
        EXPECT_EQ(Get(CharacterOf(ScoutActor), "ItemInventoryCount", {Text("Potion")}), Long(row.potionsAfter))
            << row.what;
        // An item that reaches an actor changes its statistics, which starts
        // its floating number.
        EXPECT_EQ(Guard().HopTime, row.reachesGuard ? 1500 : 0) << row.what;
    }
}

// ---------------------------------------------------------------- statistics and health

TEST_F(ActorItemsTest, StatisticChangesRunTheStatisticsScriptAndShowTheChange) {
    struct Row {
        const char* what;
        const char* name;
        std::vector<Variant> arguments;
        int32_t healthBefore;
        Variant value;
        // Written as maximum, then current: {40, 30} is 30 health out of 40.
        StatisticValue health, strength;
        // The old value minus the new one, so a loss is positive: health from 40 to 30 gives 10,
        // Strength from 5 to 9 gives -4.
        int32_t popup;  // the floating number, 0 none
        int32_t scriptRuns;
        // 0 after a hit; -1 means the starting value was not touched.
        int32_t timeSinceHurt;
    };
    // Lowering health through HP or CurrentStat counts as damage: it resets the time since hurt
    // and runs no script. Raising MaxHP to 50 lifts health from 20 to 50 as well, but lowering a
    // maximum never pulls the current value down, hence 20 out of 0 and 40 out of 30. Stat on
    // Strength changes both maximum and current and runs the script for each, while Stat on Health
    // changes the maximum alone and runs it once.
    const std::vector<Row> rows = {
        {"health down through DamageActor", "HP", {}, 40, Long(30), {40, 30}, {5, 5}, 10, 0, 0},
        {"health up shows minus the rise", "HP", {}, 30, Long(40), {40, 40}, {5, 5}, -10, 0, -1},
        {"current health by statistic", "CurrentStat", {Text("Health")}, 40, Long(25), {40, 25}, {5, 5}, 15, 0, 0},
        {"unchanged health shows nothing", "HP", {}, 40, Long(40), {40, 40}, {5, 5}, 0, 0, -1},
        {"a maximum above the health raises it", "MaxHP", {}, 20, Long(50), {50, 50}, {5, 5}, 0, 1, -1},
        {"a negative maximum becomes 0", "MaxHP", {}, 20, Long(-5), {0, 20}, {5, 5}, 0, 1, -1},
        {"a base value sets both, two runs", "Stat", {Text("Strength")}, 40, Long(12), {40, 40}, {12, 12}, -7, 2, -1},
        {"a current value, one run", "CurrentStat", {Text("Strength")}, 40, Long(9), {40, 40}, {5, 9}, -4, 1, -1},
        {"a base health below the health", "Stat", {Text("Health")}, 40, Long(30), {30, 40}, {5, 5}, 0, 1, -1},
    };
    for (const Row& row : rows) {
        Fresh();
        // The script counts its own runs in Guard's experience, an actor and a field that no row
        // changes, so the count cannot mix with the checks on Scout.
        InstallSystemScript(1, "SET Char(\"Guard\").Experience = Char(\"Guard\").Experience + 1");
        // Written to the field directly, so that this preparation shows no number and runs no
        // script.
        Scout().StatisticValues[Health].Current = row.healthBefore;
        Set(CharacterOf(ScoutActor), row.name, row.value, row.arguments);
        EXPECT_EQ(Scout().StatisticValues[Health].Maximum, row.health.Maximum) << row.what;
        EXPECT_EQ(Scout().StatisticValues[Health].Current, row.health.Current) << row.what;
        EXPECT_EQ(Scout().StatisticValues[Strength].Maximum, row.strength.Maximum) << row.what;
        EXPECT_EQ(Scout().StatisticValues[Strength].Current, row.strength.Current) << row.what;
        EXPECT_EQ(Scout().HopTime, row.popup != 0 ? 1500 : 0) << row.what;
        EXPECT_EQ(Scout().PopupValue, row.popup) << row.what;
        EXPECT_EQ(Guard().Experience, row.scriptRuns) << row.what;
        EXPECT_EQ(Scout().TimeSinceHurt, row.timeSinceHurt) << row.what;
        // Even a maximum of 0 must not end the actor while health is left.
        EXPECT_EQ(Scout().LifeState, 0) << row.what;
        // Errors inside a script are collected in the reports and do not reach the Set above, so
        // they have to be looked for here.
        EXPECT_TRUE(reports.errors.empty()) << row.what;
    }
}

TEST_F(ActorItemsTest, WhileTheStatisticsScriptRunsStatMeansTheCurrentValue) {
    // The script first records what Stat reads and then writes through Stat. Strength is 9 at that
    // time with a maximum of 5, so the recorded number tells which of the two was meant.
    InstallSystemScript(1,
                        "SET Char(\"Guard\").Experience = Char(\"Scout\").Stat(\"Strength\")|SET "
                        "Char(\"Scout\").Stat(\"Strength\") = 7");
    Set(CharacterOf(ScoutActor), "CurrentStat", Long(9), {Text("Strength")});
    // This also shows that there was a single run: a run started by the inner write would read 7
    // and overwrite the 9.
    EXPECT_EQ(Guard().Experience, 9);
    // The write inside the script changed the current value only, and ran no
    // script of its own.
    EXPECT_EQ(Scout().StatisticValues[Strength].Maximum, 5);
    EXPECT_EQ(Scout().StatisticValues[Strength].Current, 7);
    EXPECT_EQ(Scout().LifeState, 0);
    EXPECT_TRUE(reports.errors.empty()) << FirstErrorLine().toStdString();
}

TEST_F(ActorItemsTest, HealthOfATeamIsDamagedForEveryMember) {
    // Guard and Scout both start at 40, so one assignment takes 10 from each, and Scout shows that
    // 10 as its own floating number.
    Set(TeamOf(), "HP", Long(30));
    EXPECT_EQ(Guard().StatisticValues[Health].Current, 30);
    EXPECT_EQ(Scout().StatisticValues[Health].Current, 30);
    EXPECT_EQ(Scout().PopupValue, 10);
}

TEST_F(ActorItemsTest, KillEndsTheActorQuietOrNot) {
    struct Row {
        const char* what;
        const char* quiet;
        int32_t timeSinceHurt;  // a hit sets it to 0; the quiet kill is none
    };
    // Both ways end at health 0 and the same life state. Only the time since hurt tells them
    // apart, because the loud kill goes through a hit.
    const std::vector<Row> rows = {{"by the kill amount", "no", 0}, {"quietly", "yes", -1}};
    for (const Row& row : rows) {
        Fresh();
        Get(CharacterOf(ScoutActor), "Kill", {Text(row.quiet)});
        EXPECT_EQ(Scout().StatisticValues[Health].Current, 0) << row.what;
        EXPECT_EQ(Scout().LifeState, 2) << row.what;
        EXPECT_EQ(Scout().TimeSinceHurt, row.timeSinceHurt) << row.what;
    }
}

// Follows one counter from start to end: 1 loaded, 2 added by hand makes 3, a full reload brings
// it to the clip size of 6, and a direct set puts it at 2.
TEST_F(ActorItemsTest, DetonateAndReload) {
    Items[Sword].ClipSize = 6;
    Scout().Equipment[Hand].ItemIndex = Sword;
    Scout().Equipment[Hand].LoadedAmmo = 1;
    Get(CharacterOf(ScoutActor), "EquipmentDetonate");
    EXPECT_EQ(Scout().EquipmentDetonate, -1);
    Get(CharacterOf(ScoutActor), "EquipmentReloadManual", {Text("Hand"), Long(2)});
    // ItemClip is asked by item while the reloads are asked by area. They meet in the same
    // LoadedAmmo because the sword lies in the hand.
    EXPECT_EQ(Get(CharacterOf(ScoutActor), "ItemClip", {Text("Sword")}), Long(3));
    Get(CharacterOf(ScoutActor), "EquipmentReload", {Text("Hand")});
    EXPECT_EQ(Get(CharacterOf(ScoutActor), "ItemClip", {Text("Sword")}), Long(6));
    Set(CharacterOf(ScoutActor), "ItemClip", Long(2), {Text("Sword")});
    EXPECT_EQ(Scout().Equipment[Hand].LoadedAmmo, 2);
}

// ---------------------------------------------------------------- scripts

TEST_F(ActorItemsTest, ScriptsReachTheTableThroughTheCompilerAndExecutor) {
    // Three statements in one run: 2 potions plus 3 make 5, health is set to 30, and the sum of 35
    // is returned. The later reads therefore see what the earlier statements wrote.
    EXPECT_EQ(RunScript("Char(\"Scout\").AddItem(\"Potion\", 3)|SET Char(\"Scout\").HP = 30|"
                        "Return(Char(\"Scout\").ItemInventoryCount(\"Potion\") + Char(\"Scout\").HP)"),
              Long(5 + 30));
    EXPECT_EQ(Scout().StatisticValues[Health].Current, 30);
    EXPECT_TRUE(reports.errors.empty()) << FirstErrorLine().toStdString();

    // Run from a script, the refusal does not come out of RunScript; it is read from the reports.
    // The check looks for the text within the line, so whatever else the report puts around it
    // does not matter.
    RunScript("SET Char(\"Guard\").ItemProbability(\"Potion\") = 5");
    EXPECT_TRUE(
        FirstErrorLine().contains(QStringLiteral("You cannot change the item probability for a playable "
                                                 "character.")))
        << FirstErrorLine().toStdString();
}

}  // namespace
}  // namespace tk
