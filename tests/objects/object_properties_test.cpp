// The property layer's frame, through small handlers of its own registered
// under test names: dispatch by type, the team fan-out, the binding's tail
// with its bounds and rounding, the merge of a team's answers, the second
// stage and its start over, the wait signal, the argument helpers and the
// error rules; then scripts through the compiler and executor.

#include "objects/object_world.h"

#include "engine/base/error.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/script_library.h"
#include "engine/script/value_ops.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace tk::testing {
namespace {

// What the test handlers saw, in order.
std::vector<QString> trace;

// Records one handler run as "what map:index", so "wait 0:1" is the wait handler for actor 1 of
// map 0.
void Note(const PropertyCall& call, const char* what) {
    trace.push_back(QStringLiteral("%1 %2:%3").arg(QString::fromUtf8(what)).arg(call.MapIndex).arg(call.Index));
}

// The handler neither reads nor writes the value. It names the field and its bounds, and the frame
// does the get or the set through the binding once the handler has returned, so one handler serves
// both directions. The value is converted to the field's kind before the bounds apply: 150 becomes
// 100, but 300 doesn't fit a byte and overflows.
void ByteBetween0And100(PropertyCall& call) {
    call.Binding = FieldBinding::OfByte(call.TargetActor().ActivityFlag).Between(Variant(0), Variant(100));
}
// No bounds, so the kind's own range is the limit.
void PlainLong(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Points); }
void LongBetweenMinus5And20(PropertyCall& call) {
    call.Binding = FieldBinding::Of(call.TargetActor().Points).Between(Variant(-5), Variant(20));
}
void IntegerBetweenMinus1And1(PropertyCall& call) {
    // The field is 16 bits wide: 7 is clamped to 1, while 40000 is above 32767 and overflows
    // before the bound is considered.
    call.Binding = FieldBinding::Of(call.TargetActor().Turning).Between(Variant(-1), Variant(1));
}
void SingleBetween0And10(PropertyCall& call) {
    // The bounds are given as whole numbers, but the clamped value still reads back as a Single,
    // 10.0f.
    call.Binding = FieldBinding::Of(call.TargetActor().Gas).Between(Variant(0), Variant(10));
}
// OfBoolean reduces what it is given to 0 or 1, so a set of 7 reads back as 1.
void Flag(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetActor().FlipHorizontal); }
// Currency is held as a whole number of ten-thousandths: 1.23456 is stored as 12346.
void Money(PropertyCall& call) { call.Binding = FieldBinding::OfCurrency(call.TargetActor().Money); }
void Text(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Title); }

// As WaitMove: wait until this actor has arrived.
void WaitHere(PropertyCall& call) {
    Note(call, "wait");
    // The frame turns these eight numbers into the wait signal, in this order behind the signal's
    // own code. The first is the mode that ends up in the callback's CallBackMode, the third the
    // actor and the fifth its map.
    call.Wait(1, 0, call.Index, 0, call.MapIndex, -1, -1, -1);
}

// The first stage notes itself; the second grows the actor list (every
// reference into it would dangle) and answers through the get result.
void TwoStages(PropertyCall& call) {
    Note(call, "first");
    // Must not reach the caller: the second stage replaces it, so a "first" in the answer would
    // mean the second stage didn't run.
    call.Get = Variant(QStringLiteral("first"));
    // The lambda captures nothing and works on the call it is handed, since a reference kept from
    // the first stage could point into storage that has moved.
    call.Later = [](PropertyCall& later) {
        Note(later, "second");
        std::vector<Actor>& actors = later.TargetMap().Actors;
        // Twice the capacity plus 8 is more than the vector holds even when it is empty, so the
        // storage has to be reallocated. The actor is looked up after that, below, and so comes
        // from the new storage.
        actors.reserve(actors.capacity() * 2 + 8);
        actors.push_back(Actor{});
        later.Get = Variant(later.TargetActor().Name);
    };
}

// A second stage that removes the target before it looks it up again.
void RemovesItsTarget(PropertyCall& call) {
    call.Later = [](PropertyCall& later) {
        later.TargetMap().Actors.clear();
        // Called for its error alone: with the list cleared, the index that was valid in the first
        // stage is out of range.
        later.TargetActor();
    };
}

// A second stage that starts over as the plain Long.
void BecomesPlainLong(PropertyCall& call) {
    // Noted in the first stage, so the trace counts how often the access is started over.
    Note(call, "restart");
    call.Later = [](PropertyCall& later) { later.StartOver(QStringLiteral("TestPlainLong")); };
}

void FieldProbe(PropertyCall& call) {
    Note(call, "field");
    // Puts both indices into one number, field times ten plus map: field 3 of map 1 answers 31.
    call.Get = Variant(call.Index * 10 + call.MapIndex);
}

void ArgumentAt1(PropertyCall& call) { call.Get = call.Argument(1); }
void LongAt0(PropertyCall& call) { call.Get = Variant(call.LongArgument(0)); }
// Answered as a Long, 1 or 0, to match the type of the expected value.
void BooleanAt0(PropertyCall& call) { call.Get = Variant(int32_t(call.BooleanArgument(0) ? 1 : 0)); }
void ActorAt0(PropertyCall& call) { call.Get = Variant(call.ActorArgument(0)); }
// The true allows an empty name, which answers -1; without it an actor has to be found.
void ActorOrNoneAt0(PropertyCall& call) { call.Get = Variant(call.ActorArgument(0, true)); }
// The error names the property as it was called, here TestOutOfRange.
void OutOfRange(PropertyCall& call) { call.RaiseIndexOutOfRange(); }
// Notes itself before it refuses, so the trace also shows the member that failed. The members it
// doesn't refuse are bound to Points like TestPlainLong.
void Fails(PropertyCall& call) {
    Note(call, "fails");
    if (call.Index == ScoutActor) Fail(QStringLiteral("Scout refuses."));
    call.Binding = FieldBinding::Of(call.TargetActor().Points);
}

// The property table outlives a single test, so the names are registered once per run of the
// program. They also survive a rebuild of the table, so they needn't be added again for each new
// world.
void RegisterTestProperties() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterProperty(ObjectType::Actor, "TestByte", &ByteBetween0And100);
    RegisterProperty(ObjectType::Actor, "TestPlainLong", &PlainLong);
    RegisterProperty(ObjectType::Actor, "TestLong", &LongBetweenMinus5And20);
    RegisterProperty(ObjectType::Actor, "TestInteger", &IntegerBetweenMinus1And1);
    RegisterProperty(ObjectType::Actor, "TestSingle", &SingleBetween0And10);
    RegisterProperty(ObjectType::Actor, "TestFlag", &Flag);
    RegisterProperty(ObjectType::Actor, "TestMoney", &Money);
    RegisterProperty(ObjectType::Actor, "TestText", &Text);
    RegisterProperty(ObjectType::Actor, "TestWait", &WaitHere);
    RegisterProperty(ObjectType::Actor, "TestStages", &TwoStages);
    RegisterProperty(ObjectType::Actor, "TestRemoves", &RemovesItsTarget);
    RegisterProperty(ObjectType::Actor, "TestRestart", &BecomesPlainLong);
    RegisterProperty(ObjectType::Actor, "TestArgument1", &ArgumentAt1);
    RegisterProperty(ObjectType::Actor, "TestLongArgument", &LongAt0);
    RegisterProperty(ObjectType::Actor, "TestBooleanArgument", &BooleanAt0);
    RegisterProperty(ObjectType::Actor, "TestActorArgument", &ActorAt0);
    RegisterProperty(ObjectType::Actor, "TestActorOrNone", &ActorOrNoneAt0);
    RegisterProperty(ObjectType::Actor, "TestOutOfRange", &OutOfRange);
    RegisterProperty(ObjectType::Actor, "TestFails", &Fails);
    RegisterProperty(ObjectType::Field, "TestFieldProbe", &FieldProbe);
    // A later registration of a name is ignored.
    RegisterProperty(ObjectType::Character, "TestPlainLong", &OutOfRange);
}

class ObjectPropertiesTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        // Follows the world's own setup. The trace is a global and has to be emptied here, or a
        // test would see the notes of the one before it.
        RegisterTestProperties();
        trace.clear();
    }
};

// ---------------------------------------------------------------- the binding

struct BindingCase {
    // What SCOPED_TRACE prints when the case fails.
    const char* name;
    const char* property;
    Variant value;
    // The value read back, or the error raised by the set.
    Variant expected;
    // Null when the set is to succeed; otherwise the exact text, and the expected value is left
    // empty and not looked at.
    const char* error;
};

// The cases share one actor, so each starts from what the one before it left behind. The refused
// "many", for example, comes after "42" and must leave the 42 in place. Halves round to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4, while 3e9 is beyond a 32-bit Long and overflows.
TEST_F(ObjectPropertiesTest, ABoundSetConvertsRoundsAndClampsByKind) {
    const BindingCase cases[] = {
        {"byte above its kind: overflow before the bound", "TestByte", Variant(300), {}, "Overflow"},
        {"byte below its kind", "TestByte", Variant(-1), {}, "Overflow"},
        {"byte above the bound: the bound", "TestByte", Variant(150), Variant(uint8_t(100)), nullptr},
        {"byte at the bound", "TestByte", Variant(100), Variant(uint8_t(100)), nullptr},
        {"byte from text", "TestByte", Variant("42"), Variant(uint8_t(42)), nullptr},
        {"byte from a word", "TestByte", Variant("many"), {}, "Type mismatch"},
        {"Long 2.5 to even", "TestPlainLong", Variant(2.5), Variant(int32_t(2)), nullptr},
        {"Long 3.5 to even", "TestPlainLong", Variant(3.5), Variant(int32_t(4)), nullptr},
        {"Long -2.5 to even", "TestPlainLong", Variant(-2.5), Variant(int32_t(-2)), nullptr},
        {"Long beyond its kind", "TestPlainLong", Variant(3e9), {}, "Overflow"},
        {"Long below the bound", "TestLong", Variant(-100), Variant(int32_t(-5)), nullptr},
        {"Integer above its kind", "TestInteger", Variant(40000), {}, "Overflow"},
        {"Integer above the bound", "TestInteger", Variant(7), Variant(int16_t(1)), nullptr},
        {"Single above the bound", "TestSingle", Variant(12.5), Variant(10.0f), nullptr},
        {"Single inside the bounds", "TestSingle", Variant(2.25), Variant(2.25f), nullptr},
        {"flag yes", "TestFlag", Variant("yes"), Variant(uint8_t(1)), nullptr},
        {"flag off", "TestFlag", Variant("off"), Variant(uint8_t(0)), nullptr},
        {"flag 7", "TestFlag", Variant(7), Variant(uint8_t(1)), nullptr},
        {"flag maybe", "TestFlag", Variant("maybe"), {}, "Boolean \"maybe\" is invalid."},
        {"currency keeps four places", "TestMoney", Variant(1.23456), Variant::MakeCurrency(12346), nullptr},
        {"text of a number", "TestText", Variant(12.5), Variant(QStringLiteral("12.5")), nullptr},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Read just before the set, because a refused set is compared with the value at that
        // moment and not with a fixed one.
        const Variant before = Get(CharacterOf(GuardActor), c.property);
        const QString error = SetError(CharacterOf(GuardActor), c.property, c.value);
        if (c.error != nullptr) {
            EXPECT_EQ(error, QString::fromUtf8(c.error));
            EXPECT_EQ(Get(CharacterOf(GuardActor), c.property), before) << "a refused set writes nothing";
            // A refused case has no value to read back, so the checks below are skipped.
            continue;
        }
        EXPECT_EQ(error, QString());
        EXPECT_EQ(Get(CharacterOf(GuardActor), c.property), c.expected);
    }
}

TEST_F(ObjectPropertiesTest, AGetAnswersAPlainValueOfNoMap) {
    ActorAt(GuardActor).Points = 10;
    // The false asks for a get; the true in the next test makes the access a set.
    const ScriptValue result = Access(CharacterOf(GuardActor), "TestPlainLong", false);
    EXPECT_EQ(result.ObjectType, ObjectType::Value);
    EXPECT_EQ(result.Value, Variant(int32_t(10)));
    // -1 marks a value that belongs to no map, although the target itself was on one.
    EXPECT_EQ(result.Container, -1);
}

TEST_F(ObjectPropertiesTest, ASetLeavesTheResultAlone) {
    // On a set the result isn't filled in: its value stays empty and its container stays 0, where
    // a get would have put -1.
    const ScriptValue result = Access(CharacterOf(GuardActor), "TestPlainLong", true, Variant(5));
    EXPECT_TRUE(result.Value.isEmpty());
    EXPECT_EQ(result.Container, 0);
    EXPECT_EQ(ActorAt(GuardActor).Points, 5);
}

// ---------------------------------------------------------------- teams

TEST_F(ObjectPropertiesTest, ATeamReadJoinsItsMembersAsText) {
    ActorAt(GuardActor).Points = 10;
    ActorAt(ScoutActor).Points = 25;
    // The answers are joined as text in the order of the members, so 10 and 25 give "1025" one way
    // round and "2510" the other. A team of one has nothing to join and keeps the Long it read.
    struct Case {
        std::vector<int32_t> members;
        Variant expected;
    } cases[] = {
        {{GuardActor, ScoutActor}, Variant(QStringLiteral("1025"))},
        {{ScoutActor, GuardActor}, Variant(QStringLiteral("2510"))},
        {{GuardActor}, Variant(int32_t(10))},
    };
    for (const Case& c : cases) EXPECT_EQ(Get(TeamOf(c.members), "TestPlainLong"), c.expected);
}

TEST_F(ObjectPropertiesTest, ATeamSetWritesEveryMemberEachClamped) {
    // The cart isn't in the default team of guard and scout, so its 3 has to survive the set.
    ActorAt(CartActor).Points = 3;
    Set(TeamOf(), "TestLong", Variant(99));
    EXPECT_EQ(ActorAt(GuardActor).Points, 20);
    EXPECT_EQ(ActorAt(ScoutActor).Points, 20);
    EXPECT_EQ(ActorAt(CartActor).Points, 3);
    Set(TeamOf(), "TestByte", Variant(150));
    EXPECT_EQ(ActorAt(GuardActor).ActivityFlag, 100);
    EXPECT_EQ(ActorAt(ScoutActor).ActivityFlag, 100);
}

TEST_F(ObjectPropertiesTest, AFailingMemberEndsTheCallAndTheMembersBeforeItKeepTheirChanges) {
    // The scout refuses in the middle. The guard before it keeps the 7 already written, as nothing
    // is rolled back, and the cart after it is never reached, which is why it is missing from the
    // trace.
    const ScriptValue team = TeamOf({GuardActor, ScoutActor, CartActor});
    EXPECT_EQ(SetError(team, "TestFails", Variant(7)), QStringLiteral("Scout refuses."));
    EXPECT_EQ(ActorAt(GuardActor).Points, 7);
    EXPECT_EQ(ActorAt(CartActor).Points, 0);
    EXPECT_THAT(trace, ::testing::ElementsAre("fails 0:0", "fails 0:1"));
}

TEST_F(ObjectPropertiesTest, AWaitOnATeamWaitsForTheFirstMemberOnly) {
    // The scout is listed first, so its wait is the one returned; the guard's handler doesn't run
    // at all.
    const ScriptValue result = Access(TeamOf({ScoutActor, GuardActor}), "TestWait", false);
    EXPECT_THAT(trace, ::testing::ElementsAre("wait 0:1"));
    // An ASSERT, since the value is an array to unpack only if the result really is a signal.
    ASSERT_EQ(result.ObjectType, ObjectType::Signal);
    std::vector<int32_t> elements;
    for (const Variant& element : ArrayElements(result.Value)) elements.push_back(ValueToLong(element));
    // The signal's code, then the eight numbers WaitHere passed, unchanged and in the same order.
    EXPECT_THAT(elements, ::testing::ElementsAre(SignalWait, 1, 0, ScoutActor, 0, KeepMap, -1, -1, -1));
}

// ---------------------------------------------------------------- dispatch

TEST_F(ObjectPropertiesTest, EachActorKindReachesTheActorTable) {
    ActorAt(CartActor).Points = 12;
    // The same index under five object types. The type selects the table and the index the actor,
    // so each of them reads the cart's 12.
    const ScriptValue targets[] = {CharacterOf(CartActor), VehicleOf(CartActor), ActorOf(CartActor),
                                   {ObjectType::Turret, Variant(CartActor), KeepMap},
                                   {ObjectType::DynamicObject, Variant(CartActor), KeepMap}};
    for (const ScriptValue& target : targets) {
        SCOPED_TRACE(int(target.ObjectType));
        EXPECT_EQ(Get(target, "TestPlainLong"), Variant(int32_t(12)));
    }
}

TEST_F(ObjectPropertiesTest, ADynamicObjectOfAnInterfaceIsAFieldOfIt) {
    // The same object type as in the test above, this time inside an interface. The map in the
    // container decides: in KeepMap a dynamic object is an actor, here it is a field.
    GameMap hud;
    hud.Name = QStringLiteral("Hud");
    hud.IsInterface = true;
    // Four fields, so that index 3, used below, is the last valid one.
    hud.Fields.resize(4);
    const int32_t interfaceIndex = Maps.Append(std::move(hud));
    const ScriptValue object{ObjectType::DynamicObject, Variant(3), interfaceIndex};
    // 3 * 10 plus the index the map was given when it was appended.
    EXPECT_EQ(Get(object, "TestFieldProbe"), Variant(int32_t(30 + interfaceIndex)));
    EXPECT_THAT(trace, ::testing::ElementsAre(QStringLiteral("field %1:3").arg(interfaceIndex)));
    // The field table ignores names it does not know; the actor table's are not its.
    EXPECT_EQ(GetError(object, "TestPlainLong"), QString());
    EXPECT_TRUE(Get(object, "TestPlainLong").isEmpty());
}

TEST_F(ObjectPropertiesTest, TypesWithoutATableAreInvalid) {
    // Index 0 and KeepMap are valid, so the object type alone causes the error. Gets and sets must
    // both refuse it.
    const ObjectType invalid[] = {ObjectType::Value,       ObjectType::CollectionHandle, ObjectType::Signal,
                                  ObjectType::Interface,   ObjectType::ActorTemplate,    ObjectType(15),
                                  ObjectType(17),          ObjectType(19),               ObjectType(23),
                                  ObjectType(33)};
    for (ObjectType type : invalid) {
        SCOPED_TRACE(int(type));
        EXPECT_EQ(GetError({type, Variant(0), KeepMap}, "TestPlainLong"), QStringLiteral("Invalid object type."));
        EXPECT_EQ(SetError({type, Variant(0), KeepMap}, "TestPlainLong", Variant(1)),
                  QStringLiteral("Invalid object type."));
    }
}

TEST_F(ObjectPropertiesTest, OnlyTheActorTableRefusesNamesItDoesNotKnow) {
    EXPECT_EQ(GetError(CharacterOf(GuardActor), "Wingspan"),
              QStringLiteral("Identifier \"Wingspan\" is not a property of actors."));
    EXPECT_EQ(SetError(TeamOf(), "Wingspan", Variant(1)),
              QStringLiteral("Identifier \"Wingspan\" is not a property of actors."));
    // For these types an unknown name is passed over in silence: a set does nothing, and a get
    // answers an empty plain value. A misspelt property raises for actors but not here.
    const ObjectType others[] = {ObjectType::Map,  ObjectType::Door,   ObjectType::EquipmentArea,
                                 ObjectType::Zone, ObjectType::Field, ObjectType::ViewField};
    for (ObjectType type : others) {
        SCOPED_TRACE(int(type));
        const ScriptValue target{type, Variant(0), KeepMap};
        EXPECT_EQ(SetError(target, "Wingspan", Variant(1)), QString());
        const ScriptValue result = Access(target, "Wingspan", false);
        EXPECT_TRUE(result.Value.isEmpty());
        EXPECT_EQ(result.ObjectType, ObjectType::Value);
    }
}

TEST_F(ObjectPropertiesTest, AnActorThatIsNoLongerThereIsOutOfRange) {
    // The world has three actors, so 3 is the first index past the end; -1 lies below the range,
    // and the third target names map 5, which doesn't exist. In the team the guard can be read,
    // but member 9 raises and no partial answer comes back.
    const ScriptValue gone[] = {CharacterOf(3), CharacterOf(-1), CharacterOf(GuardActor, 5),
                                TeamOf({GuardActor, 9})};
    for (const ScriptValue& target : gone) {
        EXPECT_EQ(GetError(target, "TestPlainLong"), QStringLiteral("Subscript out of range"));
    }
}

TEST_F(ObjectPropertiesTest, TheFirstRegistrationOfANameWins) {
    // The second registration, made under the Character type, would raise an index error. Reading
    // 8 through a character shows that it was dropped, and that Actor and Character share one
    // table.
    ActorAt(GuardActor).Points = 8;
    EXPECT_EQ(Get(CharacterOf(GuardActor), "TestPlainLong"), Variant(int32_t(8)));
    // Rebuilt, the names registered outside the build keep their place.
    BuildObjectProperties(nullptr);
    EXPECT_EQ(Get(CharacterOf(GuardActor), "TestPlainLong"), Variant(int32_t(8)));
}

// ---------------------------------------------------------------- two stages

TEST_F(ObjectPropertiesTest, TheSecondStageRunsAfterTheFirstWithNothingHeld) {
    // Each member passes through both stages before the next one begins, as the trace shows. The
    // two names are joined without a separator, and each second stage added one actor, so three
    // become five.
    const Variant answer = Get(TeamOf(), "TestStages");
    EXPECT_THAT(trace, ::testing::ElementsAre("first 0:0", "second 0:0", "first 0:1", "second 0:1"));
    EXPECT_EQ(answer, Variant(QStringLiteral("Character GuardCharacter Scout")));
    EXPECT_EQ(Maps[KeepMap].Actors.size(), 5u);
}

TEST_F(ObjectPropertiesTest, ASecondStageLooksItsTargetUpAgain) {
    // The scout's index is good in the first stage and the list is empty in the second, so the
    // error proves that the target isn't carried over from one stage to the next.
    EXPECT_EQ(GetError(CharacterOf(ScoutActor), "TestRemoves"), QStringLiteral("Subscript out of range"));
}

TEST_F(ObjectPropertiesTest, StartingOverRunsTheWholeAccessUnderTheOtherName) {
    // The guard's second stage restarts the access for the whole team, which is why both actors
    // are written although the handler noted itself once.
    Set(TeamOf(), "TestRestart", Variant(6));
    EXPECT_EQ(ActorAt(GuardActor).Points, 6);
    EXPECT_EQ(ActorAt(ScoutActor).Points, 6);
    // The team was handed over whole: the second member did not start over again.
    EXPECT_THAT(trace, ::testing::ElementsAre("restart 0:0"));
    ActorAt(ScoutActor).Points = 9;
    // The guard's 6 and the scout's 9, joined as text; the single character below keeps its Long.
    EXPECT_EQ(Get(TeamOf(), "TestRestart"), Variant(QStringLiteral("69")));
    EXPECT_EQ(Get(CharacterOf(ScoutActor), "TestRestart"), Variant(int32_t(9)));
}

// ---------------------------------------------------------------- arguments

struct ArgumentCase {
    const char* name;
    // The target's type also decides how a name in the arguments is resolved. A character or
    // vehicle target takes the bare name of a character, while an actor target takes the kind in
    // front, as in "Vehicle Cart".
    ScriptValue target;
    const char* property;
    std::vector<Variant> arguments;
    Variant expected;
    // Null when the get is to succeed, as in BindingCase.
    const char* error;
};

TEST_F(ObjectPropertiesTest, ArgumentHelpers) {
    // 4.5 rounds to the even 4, and " On " is accepted despite its spaces and capital. "Cart"
    // fails as a character because the cart is a vehicle.
    const ArgumentCase cases[] = {
        {"by position", CharacterOf(GuardActor), "TestArgument1", {Variant(1), Variant("b")}, Variant("b"), nullptr},
        {"beyond the list", CharacterOf(GuardActor), "TestArgument1", {Variant(1)}, {}, "Subscript out of range"},
        {"a Long, rounded", CharacterOf(GuardActor), "TestLongArgument", {Variant(4.5)}, Variant(int32_t(4)), nullptr},
        {"a boolean", CharacterOf(GuardActor), "TestBooleanArgument", {Variant(" On ")}, Variant(int32_t(1)), nullptr},
        {"a bad boolean", CharacterOf(GuardActor), "TestBooleanArgument", {Variant("perhaps")}, {},
         "Boolean \"perhaps\" is invalid."},
        {"a character of a character", CharacterOf(GuardActor), "TestActorArgument", {Variant("Scout")},
         Variant(int32_t(ScoutActor)), nullptr},
        {"an actor of an actor", ActorOf(GuardActor), "TestActorArgument", {Variant("Vehicle Cart")},
         Variant(int32_t(CartActor)), nullptr},
        {"a character of a vehicle", VehicleOf(CartActor), "TestActorArgument", {Variant("Guard")},
         Variant(int32_t(GuardActor)), nullptr},
        {"no character by that name", CharacterOf(GuardActor), "TestActorArgument", {Variant("Cart")}, {},
         "Character \"Cart\" is not valid."},
        {"empty allowed", CharacterOf(GuardActor), "TestActorOrNone", {Variant("")}, Variant(int32_t(-1)), nullptr},
        {"empty allowed for an actor", ActorOf(GuardActor), "TestActorOrNone", {Variant("")}, Variant(int32_t(-1)),
         nullptr},
        {"an index out of range", CharacterOf(GuardActor), "TestOutOfRange", {}, {},
         "The index given to TestOutOfRange is out of range."},
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the get for its error, and the value is fetched by a second get below. Running the
        // handlers twice is harmless, since the ones used here change nothing.
        const QString error = GetError(c.target, c.property, c.arguments);
        EXPECT_EQ(error, QString::fromUtf8(c.error != nullptr ? c.error : ""));
        if (c.error == nullptr) {
            EXPECT_EQ(Get(c.target, c.property, c.arguments), c.expected);
        }
    }
}

// ---------------------------------------------------------------- scripts

TEST_F(ObjectPropertiesTest, AScriptReadsAndWritesThroughTheLayer) {
    // The guard gets 25 + 1 = 26 and the scout's byte is clamped from 150 to 100. The last script
    // then reads the team as "2526", the scout's 25 before the guard's 26.
    ActorAt(ScoutActor).Points = 25;
    RunScript("SET Char(\"Guard\").TestPlainLong = Char(\"Scout\").TestPlainLong + 1|"
              "SET Char(\"Scout\").TestByte = 150");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(ActorAt(GuardActor).Points, 26);
    EXPECT_EQ(ActorAt(ScoutActor).ActivityFlag, 100);
    // The team's members come highest index first.
    EXPECT_EQ(RunScript("Return(CharTeam(\"Watch\").TestPlainLong)"), Variant(QStringLiteral("2526")));
}

TEST_F(ObjectPropertiesTest, AScriptSeesTheLayersErrors) {
    RunScript("SET Char(\"Guard\").TestByte = 300");
    // A substring, because the reported line may hold more than the message itself.
    EXPECT_THAT(FirstErrorLine().toStdString(), ::testing::HasSubstr("Overflow"));
    // FirstErrorLine would otherwise go on returning the overflow of the first script.
    reports.errors.clear();
    RunScript("SET Char(\"Guard\").Wingspan = 3");
    EXPECT_THAT(FirstErrorLine().toStdString(),
                ::testing::HasSubstr("Identifier \"Wingspan\" is not a property of actors."));
}

TEST_F(ObjectPropertiesTest, AScriptWaitsOnTheFirstMemberOfATeam) {
    // The assignment after the bar must not run while the wait is pending. One callback is left
    // holding the rest of the script, and the scout, being the member with the highest index, is
    // the one waited for.
    RunScript("CharTeam(\"Watch\").TestWait|SET Char(\"Scout\").TestPlainLong = 2");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(CallBacks.size(), 1u);
    EXPECT_EQ(ActorAt(ScoutActor).Points, 0) << "the script stopped at the wait";
    EXPECT_THAT(trace, ::testing::ElementsAre("wait 0:1"));
}

// The same rules through the actor tables StartEngine built.
TEST_F(ObjectPropertiesTest, TheActorTablesFollowTheFramesRules) {
    ActorAt(GuardActor).Points = 10;
    ActorAt(ScoutActor).Points = 25;
    // A script lists the team from the highest index down and reads "2510"; TeamOf puts the guard
    // first and gets "1025" from the same two values.
    EXPECT_EQ(RunScript("Return(CharTeam(\"Watch\").Points)"), Variant(QStringLiteral("2510")));
    EXPECT_EQ(Get(TeamOf(), "Points"), Variant(QStringLiteral("1025")));
    EXPECT_EQ(Get(TeamOf({GuardActor}), "Points"), Variant(int32_t(10)));
    RunScript("CharTeam(\"Watch\").WaitMove");
    EXPECT_EQ(FirstErrorLine(), QString());
    // An ASSERT, as the lines below use the first element.
    ASSERT_EQ(CallBacks.size(), 1u);
    EXPECT_EQ(CallBacks[0].WaitActor, ScoutActor);
    EXPECT_EQ(CallBacks[0].WaitMap, KeepMap);
    // The same mode that WaitHere passes as its first number.
    EXPECT_EQ(CallBacks[0].CallBackMode, 1);
}

// The shared interface is found the way scripts find it.
TEST_F(ObjectWorldTest, TheMenuInterfaceAndItsFieldsResolveByName) {
    const int32_t menu = AddMenuInterface();
    const ScriptValue found = ResolveInterfaceId(QStringLiteral("Menu"), true);
    // An interface resolves to the type Map, not Interface, which has no property table.
    EXPECT_EQ(found.ObjectType, ObjectType::Map);
    EXPECT_EQ(ValueToLong(found.Value), menu);
    // Must stay in the order of the field constants, because the loop uses the constant both as
    // the subscript here and as the field index it expects.
    const char* names[] = {"Heading", "Score", "Start", "Quit", "View"};
    for (int32_t field = HeadingField; field <= ViewField; ++field) {
        SCOPED_TRACE(names[field]);
        // The id carries the interface's name, so -1 can be passed for the map; the container of
        // the result shows that the menu was found from the id.
        const QString id = QStringLiteral("|Menu:%1").arg(QString::fromUtf8(names[field]));
        const ScriptValue value = ResolveFieldId(id, -1, true);
        EXPECT_EQ(value.ObjectType, ObjectType::Field);
        EXPECT_EQ(ValueToLong(value.Value), field);
        EXPECT_EQ(value.Container, menu);
    }
    EXPECT_EQ(Maps[menu].Fields[ViewField].FocusMap, KeepMap);
}

}  // namespace
}  // namespace tk::testing
