/*
 * Checks the helpers that stand behind script commands: sorting part of a value list, packing call
 * arguments into one list value, finding a list's upper bound, changing an actor's sprite parts
 * and stopping the actor the local player controls. The sorting and bound tests work on local
 * lists alone. The packing and actor tests fill global state such as Collections, Maps, SpriteSets
 * and Players, so their fixtures call ResetAll both before and after each test. Many checks run
 * from tables whose row name goes into the failure message.
 */
#include "engine/script/support_procedures.h"

#include "engine/base/error.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/globals.h"
#include "engine/script/value_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tk {
namespace {

std::vector<Variant> Texts(std::initializer_list<const char*> texts) {
    std::vector<Variant> list;
    for (const char* text : texts) list.emplace_back(text);
    return list;
}

// ---------------------------------------------------------------- sorting

TEST(SortCollection, TextIgnoresSurroundingBlanksAndCaseButKeepsTheValues) {
    struct Case {
        const char* name;
        std::vector<Variant> list;
        bool descending;
        std::vector<Variant> sorted;
    };
    // In the last row the values stay numbers but are compared as the texts "10", "2.5" and "9",
    // so their first characters decide the order. In the first row " A" takes its place as "a"
    // would, yet comes out with its blank and capital.
    const Case cases[] = {
        {"ascending", Texts({"b", " A", "c"}), false, Texts({" A", "b", "c"})},
        {"descending", Texts({"b", " A", "c"}), true, Texts({"c", "b", " A"})},
        {"upper case after lower would sort first by code", Texts({"Zed", "apple", "MANGO"}), false,
         Texts({"apple", "MANGO", "Zed"})},
        // As texts "10" comes before "9".
        {"numbers as texts", {Variant(int32_t(9)), Variant(int32_t(10)), Variant(2.5)}, false,
         {Variant(int32_t(10)), Variant(2.5), Variant(int32_t(9))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Variant> list = c.list;
        // Both bounds are inclusive, hence size - 1. The flag after them asks for descending
        // order, and the last one for comparison by number.
        SortCollection(list, 0, static_cast<int32_t>(list.size()) - 1, c.descending, false);
        EXPECT_EQ(list, c.sorted);
    }
}

TEST(SortCollection, NumericComparesTheNumbersOfTextsAndNumbers) {
    // By number " -1 " counts as -1 in spite of its blanks, giving -1, 2.5, 9, 10. By text "10"
    // would have come before 2.5. Texts and numbers keep their own type in the result.
    std::vector<Variant> list{Variant("10"), Variant(int32_t(9)), Variant(2.5), Variant(" -1 ")};
    SortCollection(list, 0, 3, false, true);
    EXPECT_EQ(list, (std::vector<Variant>{Variant(" -1 "), Variant(2.5), Variant(int32_t(9)), Variant("10")}));
    // The list is already ascending here, so this sort starts from the exact reverse of what it
    // must produce.
    SortCollection(list, 0, 3, true, true);
    EXPECT_EQ(list, (std::vector<Variant>{Variant("10"), Variant(int32_t(9)), Variant(2.5), Variant(" -1 ")}));
}

TEST(SortCollection, OnlyTheRangeIsSorted) {
    std::vector<Variant> list{Variant(int32_t(9)), Variant(int32_t(3)), Variant(int32_t(1)), Variant(int32_t(2)),
                              Variant(int32_t(0))};
    // The range covers 3, 1, 2 and turns it into 1, 2, 3. The 9 in front and the 0 behind are both
    // out of place for ascending order, so a sort that reached past either bound would move them.
    SortCollection(list, 1, 3, false, true);
    EXPECT_EQ(list, (std::vector<Variant>{Variant(int32_t(9)), Variant(int32_t(1)), Variant(int32_t(2)),
                                          Variant(int32_t(3)), Variant(int32_t(0))}));
}

TEST(SortCollection, ManyValuesWithRepeatsComeOutInOrder) {
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing size
    // fails again on the next run.
    std::mt19937 random(14);
    for (int size : {2, 3, 7, 64, 257}) {
        SCOPED_TRACE(size);
        std::vector<int32_t> numbers(static_cast<size_t>(size));
        // Values lie from -10 to 9, so sizes 64 and 257 must hold repeats. The cast comes before
        // the subtraction because the generator's result is unsigned and would wrap below zero.
        for (int32_t& n : numbers) n = static_cast<int32_t>(random() % 20) - 10;
        std::vector<Variant> list;
        for (int32_t n : numbers) list.emplace_back(n);
        SortCollection(list, 0, size - 1, true, true);
        // The library sort gives the expected order independently. Equal numbers cannot be told
        // apart here, so nothing is checked about the order among equals.
        std::sort(numbers.begin(), numbers.end(), std::greater<>());
        std::vector<Variant> expected;
        for (int32_t n : numbers) expected.emplace_back(n);
        EXPECT_EQ(list, expected);
    }
}

TEST(SortCollection, AnEmptyCollectionSortsWithoutError) {
    std::vector<Variant> list;
    // A list without items gives the range 0 to -1. That must count as nothing to sort, not as a
    // range outside the list.
    SortCollection(list, 0, -1, false, false);
    EXPECT_TRUE(list.empty());
    std::vector<Variant> one{Variant("x")};
    // "x" has no number, but a single value has nothing to be compared with, so numeric mode must
    // not raise here.
    SortCollection(one, 0, 0, false, true);
    EXPECT_EQ(one, Texts({"x"}));
}

TEST(SortCollection, AValueWithoutANumberRaisesInNumericModeAndLeavesTheListAlone) {
    std::vector<Variant> list{Variant(int32_t(3)), Variant(), Variant(int32_t(1))};
    // Ascending order would swap the 3 and the 1, so a sort that moved values before it met the
    // empty one would differ from this copy.
    const std::vector<Variant> before = list;
    EXPECT_THROW(SortCollection(list, 0, 2, false, true), Error);
    EXPECT_EQ(list, before);
}

TEST(SortCollection, ARangeOutsideTheListRaisesSubscriptOutOfRange) {
    std::vector<Variant> list{Variant(int32_t(3)), Variant(int32_t(1))};
    try {
        // The list has indices 0 and 1, so a last index of 2 is one too far.
        SortCollection(list, 0, 2, false, true);
        // Without this line a call that raises nothing would pass, since the only other check sits
        // in the handler.
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.number, ErrorSubscriptOutOfRange);
    }
}

// ---------------------------------------------------------------- packing

class PackArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptRunGlobals::ResetAll();
        // Two collections exist and only number 1 is filled, so a handle resolved to the wrong
        // slot would give an empty list in place of "x", "y".
        Collections.assign(2, Collection{});
        Collections[1].Elements = Texts({"x", "y"});
    }
    void TearDown() override { ScriptRunGlobals::ResetAll(); }

    static ScriptValue Plain(Variant value) { return {ObjectType::Value, std::move(value), 0}; }
};

TEST_F(PackArgumentsTest, ACollectionFirstGivesItsItemsAndTheRestIsIgnored) {
    const std::vector<ScriptValue> arguments{Plain(Variant(int32_t(5))),
                                             {ObjectType::CollectionHandle, Variant(int32_t(1)), 0},
                                             Plain(Variant(int32_t(7)))};
    // The last index comes before the first: this packs from 1 to 2. The 5 at index 0 is skipped,
    // the handle at index 1 supplies the whole result, and the 7 is dropped.
    EXPECT_EQ(PackArguments(arguments, 2, 1), Variant(Texts({"x", "y"})));
}

TEST_F(PackArgumentsTest, AListValueFirstGivesACopyOfIt) {
    const std::vector<Variant> items{Variant(int32_t(1)), Variant("two")};
    const std::vector<ScriptValue> arguments{Plain(Variant(items)), Plain(Variant(int32_t(3)))};
    EXPECT_EQ(PackArguments(arguments, 1, 0), Variant(items));
    // A system collection is held as a vector of QString, not of Variant, yet the packed result
    // must equal a list of text Variants.
    const std::vector<ScriptValue> system{Plain(Variant(std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}))};
    EXPECT_EQ(PackArguments(system, 0, 0), Variant(Texts({"a", "b"}))) << "a system collection's texts";
}

TEST_F(PackArgumentsTest, PlainArgumentsArePackedInOrderFromTheFirstIndex) {
    const std::vector<ScriptValue> arguments{Plain(Variant(int32_t(1))), Plain(Variant("b")), Plain(Variant(3.5)),
                                             {ObjectType::Actor, Variant(int32_t(4)), 2}};
    // From the actor reference only its value 4 goes into the list; its type and container are
    // lost.
    EXPECT_EQ(PackArguments(arguments, 3, 1),
              Variant(std::vector<Variant>{Variant("b"), Variant(3.5), Variant(int32_t(4))}));
    EXPECT_EQ(PackArguments(arguments, 0, 1), Variant(std::vector<Variant>{})) << "last below first";
    // With no arguments the last index is -1. Like any last index below the first, this gives an
    // empty list and no error.
    EXPECT_EQ(PackArguments({}, -1, 0), Variant(std::vector<Variant>{}));
    // Four arguments have indices 0 to 3, so 4 must raise even though indices 1 to 3 could have
    // been packed.
    EXPECT_THROW(PackArguments(arguments, 4, 1), Error) << "past the last argument";
}

TEST(GetSafeUBound, TheUpperBoundOfAListAndMinusOneForAnythingElse) {
    struct Case {
        const char* name;
        Variant value;
        int32_t bound;
    };
    // The bound is the item count less one, whatever type the items have. A list without items
    // therefore gives the same -1 as a value that is no list, so a loop from 0 to the bound runs
    // zero times for both.
    const Case cases[] = {
        {"number", Variant(int32_t(12)), -1},
        {"text", Variant("abc"), -1},
        {"empty", Variant(), -1},
        {"list of three", Variant(Texts({"a", "b", "c"})), 2},
        {"list without items", Variant(std::vector<Variant>{}), -1},
        {"text array", Variant(std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}), 1},
        {"long array", Variant(std::vector<int32_t>{4}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetSafeUBound(c.value), c.bound) << c.name;
}

// ---------------------------------------------------------------- actors

class ActorSupportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, as it would otherwise wipe what follows. Two case tables below
        // name map 0 outright, so they rely on the map appended next getting that index.
        ScriptRunGlobals::ResetAll();
        mapIndex = Maps.Append();
        Maps[mapIndex].Actors.resize(3);
        DefaultCollisionShape = {-1, -2, 3, 4, 0, 50, {}, 0, 0};
        // Body sprites 0 and 1 exist, so 2 is the first index outside the category. Sprite 1 gets
        // a shape unlike the default one, so a test can tell which of the two an actor received.
        SpriteSets[PartBody].resize(2);
        SpriteSets[PartBody][1].Collision = {-5, -6, 7, 8, 0, 90, {{1, 2}, {3, 4}, {5, 6}}, 20, 1};
        Players.assign(2, Player{});
        LocalPlayer = 1;
    }
    void TearDown() override { ScriptRunGlobals::ResetAll(); }

    Actor& ActorAt(int32_t index) { return Maps[mapIndex].Actors[size_t(index)]; }

    int32_t mapIndex = 0;
    // A marker that differs from both the default shape and that of body sprite 1, so a shape left
    // alone can be told from one that was set.
    const CollisionShape untouched{9, 9, 9, 9, 9, 9, {}, 0, 0};
};

TEST_F(ActorSupportTest, PairedPartsMoveTogetherAndTheBodyBringsItsShape) {
    struct Case {
        const char* name;
        int32_t part;
        int32_t sprite;
        std::vector<int32_t> changedParts;
        bool takesBodyShape;
    };
    // The pairs work in both directions: sleeves with shirt, arms with body. Setting the arms
    // therefore also changes the body shape, and a sprite of -1 selects the default shape.
    const Case cases[] = {
        {"sleeves set the shirt", PartSleeves, 5, {PartShirt, PartSleeves}, false},
        {"shirt sets the sleeves", PartShirt, 4, {PartShirt, PartSleeves}, false},
        {"arms -1 set the body and the default shape", PartArms, -1, {PartBody, PartArms}, true},
        {"body 1 sets the arms and that body's shape", PartBody, 1, {PartBody, PartArms}, true},
        {"face alone", PartFace, 3, {PartFace}, false},
        {"accessory alone", PartAccessory, 0, {PartAccessory}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = ActorAt(1);
        // No row assigns 7, so any part that still holds it was not written.
        actor.SpritePartIndex.fill(7);
        actor.BodyShape = untouched;
        SetActorSpritePart(mapIndex, 1, c.part, c.sprite);
        // All parts are walked, not just the expected ones, so a write to an unrelated part fails
        // too.
        for (int32_t part = 0; part < SpritePartCount; ++part) {
            const bool changed = std::count(c.changedParts.begin(), c.changedParts.end(), part) != 0;
            EXPECT_EQ(actor.SpritePartIndex[size_t(part)], changed ? c.sprite : 7) << "part " << part;
        }
        // The sprite number indexes the body set even when the arms were the part named, since
        // both parts hold the same number afterwards.
        const CollisionShape expected = !c.takesBodyShape ? untouched
                                        : c.sprite < 0     ? DefaultCollisionShape
                                                           : SpriteSets[PartBody][size_t(c.sprite)].Collision;
        EXPECT_EQ(actor.BodyShape, expected);
        EXPECT_EQ(ActorAt(0).SpritePartIndex[PartBody], -1) << "other actors keep theirs";
    }
}

TEST_F(ActorSupportTest, IndicesOutsideTheirListsRaiseAndChangeNothing) {
    struct Case {
        const char* name;
        int32_t map, actor, part, sprite;
    };
    // Each row has one index wrong and the others valid, so the error can come only from that
    // index. The actor list has three entries, which makes 3 the first index beyond it.
    const Case cases[] = {
        {"part 12", 0, 1, 12, 0},
        {"part -1", 0, 1, -1, 0},
        {"map beyond the list", 5, 1, PartFace, 0},
        {"map below the global map", -2, 1, PartFace, 0},
        {"actor beyond the list", 0, 3, PartFace, 0},
        {"negative actor", 0, -1, PartFace, 0},
        {"body sprite beyond its category", 0, 1, PartBody, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorAt(1).BodyShape = untouched;
        try {
            SetActorSpritePart(c.map, c.actor, c.part, c.sprite);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.number, ErrorSubscriptOutOfRange);
        }
        // This matters most for the last row: the sprite index must be checked before the body
        // part is written, or the actor would keep a part without a matching shape.
        EXPECT_EQ(ActorAt(1).SpritePartIndex[PartBody], -1);
        EXPECT_EQ(ActorAt(1).BodyShape, untouched);
    }
}

TEST_F(ActorSupportTest, TheControlledMemberStopsButKeepsTurning) {
    Players[1].MapIndex = mapIndex;
    Players[1].Party.resize(2);
    Players[1].Party[0].ActorIndex = 0;
    Players[1].Party[1].ActorIndex = 2;
    // Member 1 is actor 2. Since the two numbers differ, code that used the member number as an
    // actor index would stop actor 1 instead and fail below.
    Players[1].ControlledMember = 1;
    for (Actor& actor : Maps[mapIndex].Actors) {
        actor.MovementX = 1;
        actor.MovementY = -1;
        actor.MovementZ = 1;
        actor.Accelerating = 1;
        actor.Strafing = 1;
        actor.Turning = 1;
    }
    ClearControlledMemberInput();
    const Actor& member = ActorAt(2);
    EXPECT_EQ(member.MovementX, 0);
    EXPECT_EQ(member.MovementY, 0);
    EXPECT_EQ(member.MovementZ, 0);
    EXPECT_EQ(member.Accelerating, 0);
    EXPECT_EQ(member.Strafing, 0);
    EXPECT_EQ(member.Turning, 1);
    EXPECT_EQ(ActorAt(0).MovementX, 1) << "the member not controlled keeps moving";
}

TEST_F(ActorSupportTest, WithoutAControlledMemberNothingChanges) {
    struct Case {
        const char* name;
        int32_t localPlayer, controlled, actorIndex, map;
    };
    // Each row breaks one link of the chain from LocalPlayer through its player, controlled member
    // and actor index to the actor on the player's map. A broken link must end the call quietly,
    // without an error.
    const Case cases[] = {
        {"no controlled member", 1, -1, 0, 0},
        {"member beyond the party", 1, 1, 0, 0},
        {"its actor is gone", 1, 0, 9, 0},
        {"the player's map is gone", 1, 0, 0, 4},
        {"no such local player", 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalPlayer = c.localPlayer;
        // Player 1 is filled in for every row. In the last row it would lead to a real actor, so
        // falling back to it when local player 2 does not exist would be noticed.
        Players[1].MapIndex = c.map;
        Players[1].Party.assign(1, PartyMemberRecord{});
        Players[1].Party[0].ActorIndex = c.actorIndex;
        Players[1].ControlledMember = c.controlled;
        for (Actor& actor : Maps[mapIndex].Actors) actor.MovementX = 1;
        ClearControlledMemberInput();
        for (const Actor& actor : Maps[mapIndex].Actors) EXPECT_EQ(actor.MovementX, 1);
    }
}

}  // namespace
}  // namespace tk
