/*
 * Checks how AccessIdentifier routes reads and assignments, and how AdvanceLerps carries out
 * changes over time, against a fake library that records each access. A typical test stores a
 * start value in the fake, sets PendingLerpDuration and assigns; AccessIdentifier then reads the
 * current value and adds an entry to Lerps instead of assigning. AdvanceLerps steps the entries,
 * and its assignments arrive back in the fake, where the test compares them. Lerps,
 * PendingLerpDuration and LerpApplying are globals shared by all tests, so the fixture resets the
 * script state before and after each one.
 */
#include "engine/script/dispatch.h"

#include "engine/base/error.h"
#include "engine/language/symbol_table.h"
#include "engine/model/script_state.h"
#include "engine/script/script_library.h"
#include "support/recording_host.h"
#include "support/script_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace tk {
namespace {

// A library with settable object properties and globals, one value per
// symbol, that records every access. A read of a name it does not hold
// leaves the result as it is.
class FakeLibrary : public NullScriptLibrary {
public:
    // One access as the library saw it, reads and assignments alike. For a read, value holds the
    // newValue argument that was passed along, not the value that was read.
    struct Call {
        int32_t symbol;
        tk::ObjectType objectType;
        bool isSet;
        Variant value;
        bool resultIgnored;
        int32_t lastArgument;
    };

    void AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>&, int32_t lastArgument,
                              ScriptValue& result, bool isSet, const Variant& newValue) override {
        // The property entry point has no resultIgnored parameter, so false is recorded here. A
        // check of that flag therefore has to use an access without an object.
        Access(properties, symbol, object, lastArgument, result, isSet, newValue, false);
    }
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>&, int32_t lastArgument,
                             ScriptValue& result, bool isSet, const Variant& newValue, bool resultIgnored) override {
        Access(globals, symbol, object, lastArgument, result, isSet, newValue, resultIgnored);
    }

    // Copies the assignments out in the order they were made, leaving out reads, so sets[0] is the
    // earliest one.
    std::vector<Call> Sets() const {
        std::vector<Call> sets;
        for (const Call& call : calls)
            if (call.isSet) sets.push_back(call);
        return sets;
    }

    std::vector<Call> calls;
    // The symbol alone is the key. The object and its arguments do not select the value, so two
    // actors share one X here; tests that care about the object look at the recorded calls.
    std::map<int32_t, Variant> properties;
    std::map<int32_t, Variant> globals;
    // Runs after an assignment, as a script behind a property would.
    std::function<void()> afterSet;

private:
    void Access(std::map<int32_t, Variant>& values, int32_t symbol, const ScriptValue& object, int32_t lastArgument,
                ScriptValue& result, bool isSet, const Variant& newValue, bool resultIgnored) {
        // Recorded before the value is stored and before afterSet runs, so an access made from
        // inside the hook is listed behind the one that caused it.
        calls.push_back({symbol, object.ObjectType, isSet, newValue, resultIgnored, lastArgument});
        if (isSet) {
            // Stored before the hook is called, so whatever the hook runs already reads the new
            // value.
            values[symbol] = newValue;
            if (afterSet) afterSet();
        } else if (values.count(symbol) != 0) {
            // Changes Value and leaves ObjectType and Container alone. What a test finds in those
            // two after a read is therefore the work of AccessIdentifier.
            result.Value = values[symbol];
        }
    }
};

// Installs the fake as the engine's library for each test and offers short forms of assigning,
// with and without a duration. The actor with value 2 stands for any object target; a default
// ScriptValue stands for no object.
class DispatchTest : public testing::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ResetScriptState();
        InstallPort(&EnginePorts::library, &library);
        actor = {ObjectType::Actor, Variant(int32_t(2)), 0};
    }
    void TearDown() override {
        // The fake is a member of the fixture and goes away with it after TearDown, so the port
        // has to be emptied while the fake still exists.
        InstallPort(&EnginePorts::library, nullptr);
        ResetScriptState();
        ScriptTest::TearDown();
    }

    // An assignment as the executor makes it.
    void Assign(int32_t symbol, ScriptValue object, const Variant& value, std::vector<ScriptValue> arguments = {}) {
        ScriptValue result;
        // The executor passes the index of the last argument, not the count: no arguments give -1,
        // one argument gives 0. The final true says that the result is ignored.
        AccessIdentifier(symbol, object, arguments, static_cast<int32_t>(arguments.size()) - 1, result, true, value,
                         true);
    }
    void AssignAfterLerp(int32_t duration, int32_t symbol, ScriptValue object, const Variant& value) {
        // The duration belongs to the next assignment, which takes it and sets it back to 0. If
        // that assignment raises, the duration stays pending.
        PendingLerpDuration = duration;
        Assign(symbol, object, value);
    }
    // The lookup inserts an empty Variant for a symbol that was not stored, and ToNumberOf then
    // reports a test failure instead of quietly giving 0.
    double PropertyNumber(int32_t symbol) { return ToNumberOf(library.properties[symbol]); }
    static double ToNumberOf(const Variant& value) {
        if (value.type() == Variant::Single) return value.asSingle();
        if (value.type() == Variant::Double) return value.asDouble();
        if (value.type() == Variant::Long) return value.asLong();
        ADD_FAILURE() << "not a number of a kind the test expects, type " << value.type();
        return 0;
    }

    FakeLibrary library;
    ScriptValue actor;
    const BuiltInSymbolTable& s = BuiltInSymbols;
};

// One symbol gets two different values, 7 as a property and 9 as a global, so the value that comes
// back shows which way the access went.
TEST_F(DispatchTest, AnAccessWithAnObjectGoesToThePropertyLayerAndOneWithoutToTheLibrary) {
    library.properties[s.X] = Variant(int32_t(7));
    library.globals[s.X] = Variant(int32_t(9));
    std::vector<ScriptValue> noArguments;
    ScriptValue result;
    AccessIdentifier(s.X, actor, noArguments, -1, result, false, Variant(), false);
    EXPECT_EQ(result.Value, Variant(int32_t(7)));
    ScriptValue global;
    AccessIdentifier(s.X, global, noArguments, -1, result, false, Variant(), true);
    EXPECT_EQ(result.Value, Variant(int32_t(9)));
    ASSERT_EQ(library.calls.size(), 2u);
    EXPECT_EQ(library.calls[0].objectType, ObjectType::Actor);
    EXPECT_EQ(library.calls[1].objectType, ObjectType::Value);
    EXPECT_TRUE(library.calls[1].resultIgnored) << "the flag reaches the library";
}

TEST_F(DispatchTest, AReadStartsFromAnEmptyResult) {
    // Filled with leftovers on purpose. The fake holds no value for Kill and so leaves the result
    // untouched, which means an empty result can come only from AccessIdentifier clearing it
    // first.
    ScriptValue result{ObjectType::Door, Variant(int32_t(4)), 3};
    std::vector<ScriptValue> noArguments;
    AccessIdentifier(s.Kill, actor, noArguments, -1, result, false, Variant(), false);
    EXPECT_EQ(result.ObjectType, ObjectType::Value);
    EXPECT_TRUE(result.Value.isEmpty());
    EXPECT_EQ(result.Container, 0);
}

TEST_F(DispatchTest, ADirectionChangeFromThreeToMinusThreeGoesThroughPi) {
    library.properties[s.Direction] = Variant(3.0);
    AssignAfterLerp(1000, s.Direction, actor, Variant(-3.0));
    EXPECT_EQ(PendingLerpDuration, 0);
    EXPECT_TRUE(library.Sets().empty()) << "nothing is assigned at once";
    ASSERT_EQ(Lerps.size(), 1u);
    EXPECT_EQ(Lerps[0].FromValue, Variant(3.0f));
    // Straight from 3 to -3 would be a turn of 6 radians. Adding a whole circle to the target
    // gives about 3.2832, a turn of only 0.2832 that crosses pi.
    EXPECT_FLOAT_EQ(Lerps[0].ToValue.asSingle(), -3.0f + 6.2831855f);

    double previous = 3.0;
    for (int step = 0; step < 4; ++step) {
        AdvanceLerps(250);
        const double value = PropertyNumber(s.Direction);
        EXPECT_GT(value, previous) << "step " << step << " rises, the short way round";
        previous = value;
    }
    // The last step assigns the shifted target, 3.2832, and does not fold it back to -3. Each of
    // the four steps added about 0.0708.
    EXPECT_NEAR(previous, 3.2832, 1e-4);
    EXPECT_EQ(library.Sets().size(), 4u);
    EXPECT_TRUE(Lerps.empty()) << "removed once its duration is reached";
}

TEST_F(DispatchTest, ANumericChangeBlendsLinearlyAndStopsAtItsTarget) {
    library.globals[s.Speed] = Variant(int32_t(10));
    AssignAfterLerp(1000, s.Speed, ScriptValue{}, Variant(int32_t(20)));
    AdvanceLerps(250);
    // A quarter of the way from 10 to 20: 10 + 10 * 250 / 1000 = 12.5.
    EXPECT_DOUBLE_EQ(ToNumberOf(library.globals[s.Speed]), 12.5);
    ASSERT_EQ(Lerps.size(), 1u);
    EXPECT_EQ(Lerps[0].Elapsed, 250);
    // 250 + 5000 is far beyond the duration of 1000. Without the clamp the blend would run past
    // 20.
    AdvanceLerps(5000);
    EXPECT_DOUBLE_EQ(ToNumberOf(library.globals[s.Speed]), 20.0) << "Elapsed is clamped to the duration";
    EXPECT_TRUE(Lerps.empty());
    for (const FakeLibrary::Call& call : library.Sets()) EXPECT_TRUE(call.resultIgnored);
}

TEST_F(DispatchTest, APlainAssignmentCancelsTheRunningChangeAndSetsAtOnce) {
    library.properties[s.Direction] = Variant(0.0);
    AssignAfterLerp(1000, s.Direction, actor, Variant(1.0));
    AdvanceLerps(250);
    // No duration is pending by now, so this is a plain assignment. If the old change survived,
    // the step below would overwrite -2 with a blend between 0 and 1.
    Assign(s.Direction, actor, Variant(-2.0));
    EXPECT_TRUE(Lerps.empty());
    EXPECT_EQ(library.properties[s.Direction], Variant(-2.0));
    AdvanceLerps(250);
    EXPECT_EQ(library.properties[s.Direction], Variant(-2.0)) << "the cancelled change is gone";
}

TEST_F(DispatchTest, OnlyTheFirstChangeOfTheSameTargetIsCancelled) {
    library.properties[s.X] = Variant(0.0);
    const ScriptValue one{ObjectType::Value, Variant(int32_t(1)), 0};
    const ScriptValue two{ObjectType::Value, Variant(int32_t(2)), 0};
    // The copies below each differ from this one in a single respect: argument, object, symbol or
    // number of arguments. Each of them must survive, since a match needs all of these to agree.
    Lerp target;
    target.LerpSymbol = s.X;
    target.LerpObject = actor;
    target.LerpArguments = {one};
    target.Duration = 100;
    Lerp otherArgument = target;
    otherArgument.LerpArguments = {two};
    Lerp otherObject = target;
    otherObject.LerpObject.Value = Variant(int32_t(3));
    Lerp otherSymbol = target;
    otherSymbol.LerpSymbol = s.Y;
    Lerp noArgument = target;
    noArgument.LerpArguments.clear();
    // The first full match stands at index 1. Once it is removed the others close up, so
    // otherObject is found at 1, otherSymbol at 2, noArgument at 3 and the second copy of target
    // at 4.
    Lerps = {otherArgument, target, otherObject, otherSymbol, noArgument, target};

    Assign(s.X, actor, Variant(5.0), {one});
    ASSERT_EQ(Lerps.size(), 5u);
    EXPECT_EQ(Lerps[0].LerpArguments[0].Value, two.Value);
    EXPECT_EQ(Lerps[1].LerpObject.Value, Variant(int32_t(3)));
    EXPECT_EQ(Lerps[2].LerpSymbol, s.Y);
    EXPECT_TRUE(Lerps[3].LerpArguments.empty());
    EXPECT_EQ(Lerps[4].LerpArguments.size(), 1u) << "the later copy stays";
}

TEST_F(DispatchTest, AssigningTheCurrentValueAfterALerpStartsNothingAndClearsTheDuration) {
    library.globals[s.Speed] = Variant(int32_t(3));
    // The stored 3 is a Long and the new 3.0 a Double. They compare equal as numbers, so the type
    // does not matter.
    AssignAfterLerp(1000, s.Speed, ScriptValue{}, Variant(3.0));
    EXPECT_TRUE(Lerps.empty());
    EXPECT_EQ(PendingLerpDuration, 0);
    EXPECT_TRUE(library.Sets().empty());
    ASSERT_EQ(library.calls.size(), 1u) << "only the read of the current value";
    EXPECT_FALSE(library.calls[0].isSet);
    EXPECT_TRUE(library.calls[0].resultIgnored);
}

TEST_F(DispatchTest, ValuesThatCannotChangeOverTimeRaiseAndLeaveTheDurationPending) {
    struct Case {
        const char* name;
        Variant value;
        const char* message;
    };
    // An empty value is reported as the text "", and "12a" counts as text because the whole of it
    // has to be a number.
    const Case cases[] = {
        {"text", Variant("abc"), "Duration cannot be used with text (\"abc\")."},
        {"empty", Variant(), "Duration cannot be used with text (\"\")."},
        {"number with letters", Variant("12a"), "Duration cannot be used with text (\"12a\")."},
        {"list", Variant(std::vector<Variant>{Variant(int32_t(1))}), "Duration cannot be used with a collection."},
        {"text array", Variant(std::vector<QString>{QStringLiteral("a")}), "Duration cannot be used with a collection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library.calls.clear();
        // Set again for each case, and checked after the raise: the refusal comes before the
        // current value is read and before the duration is taken.
        PendingLerpDuration = 1000;
        try {
            Assign(s.X, actor, c.value);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.number, -1);
            EXPECT_EQ(error.text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(PendingLerpDuration, 1000);
        EXPECT_TRUE(library.calls.empty()) << "nothing read, nothing assigned";
        EXPECT_TRUE(Lerps.empty());
    }
}

TEST_F(DispatchTest, ATextHoldingANumberChangesOverTime) {
    library.properties[s.X] = Variant(int32_t(0));
    // The spaces around the digit do not matter: the text counts as 8, and half of the duration
    // gives 4.
    AssignAfterLerp(100, s.X, actor, Variant(" 8 "));
    ASSERT_EQ(Lerps.size(), 1u);
    AdvanceLerps(50);
    EXPECT_DOUBLE_EQ(PropertyNumber(s.X), 4.0);
}

TEST_F(DispatchTest, WithoutADurationTextIsAssignedAtOnce) {
    Assign(s.X, actor, Variant("abc"));
    ASSERT_EQ(library.Sets().size(), 1u);
    EXPECT_EQ(library.properties[s.X], Variant("abc"));
}

TEST_F(DispatchTest, TheStepsOwnAssignmentNeitherCancelsNorRestartsItsChange) {
    library.properties[s.X] = Variant(0.0);
    AssignAfterLerp(1000, s.X, actor, Variant(100.0));
    // A LERP statement whose assignment has not come yet.
    PendingLerpDuration = 500;
    // The step itself assigns 100 * 100 / 1000 = 10. Taken for an assignment by a script, it would
    // cancel the change it belongs to, or use up the pending 500 to start another one.
    AdvanceLerps(100);
    EXPECT_FALSE(LerpApplying);
    EXPECT_EQ(PendingLerpDuration, 500) << "the step does not take the pending duration";
    ASSERT_EQ(Lerps.size(), 1u);
    EXPECT_EQ(Lerps[0].Elapsed, 100);
    EXPECT_EQ(Lerps[0].Duration, 1000);
    EXPECT_NEAR(PropertyNumber(s.X), 10.0, 1e-5);
    ASSERT_EQ(library.Sets().size(), 1u);
}

TEST_F(DispatchTest, AColourBlendsChannelByChannel) {
    library.properties[s.Color] = Variant(int32_t(0));
    AssignAfterLerp(1000, s.Color, actor, Variant(int32_t(-1)));  // 0xFFFFFFFF
    ASSERT_EQ(Lerps.size(), 1u);
    EXPECT_EQ(Lerps[0].LerpKind, LerpColor);
    AdvanceLerps(500);
    const Variant value = library.properties[s.Color];
    ASSERT_EQ(value.type(), Variant::Long);
    // Made unsigned so that the shifts below bring in zeros for the top channel. Halfway between 0
    // and 255 is 127.5, so either way of rounding is accepted; blending the whole number from 0 to
    // -1 would not give such channels.
    const uint32_t color = static_cast<uint32_t>(value.asLong());
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t channel = (color >> shift) & 0xFF;
        EXPECT_GE(channel, 127u) << "channel at bit " << shift;
        EXPECT_LE(channel, 128u) << "channel at bit " << shift;
    }
}

TEST_F(DispatchTest, TheGroupsApplyToTheirKindOfTarget) {
    struct Case {
        const char* name;
        int32_t symbol;
        bool onObject;
        int32_t kind;
        // Whether the target is treated as an angle that takes the shorter way round.
        bool folded;
    };
    // The same symbol can fall into different groups: Direction is an angle on an object but a
    // plain number without one, Angle is the reverse, and Color blends as a colour on an object
    // but as a number without one.
    const Case cases[] = {
        {"Direction on an object", s.Direction, true, LerpNumeric, true},
        {"DirectionAngleY on an object", s.DirectionAngleY, true, LerpNumeric, true},
        {"Direction without an object", s.Direction, false, LerpNumeric, false},
        {"Angle without an object", s.Angle, false, LerpNumeric, true},
        {"Roll without an object", s.Roll, false, LerpNumeric, true},
        {"Angle on an object", s.Angle, true, LerpNumeric, false},
        {"FogColor on an object", s.FogColor, true, LerpColor, false},
        {"Color without an object", s.Color, false, LerpNumeric, false},
        {"X on an object", s.X, true, LerpNumeric, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lerps.clear();
        const ScriptValue object = c.onObject ? actor : ScriptValue{};
        (c.onObject ? library.properties : library.globals)[c.symbol] = Variant(int32_t(3));
        AssignAfterLerp(1000, c.symbol, object, Variant(int32_t(-3)));
        ASSERT_EQ(Lerps.size(), 1u);
        EXPECT_EQ(Lerps[0].LerpKind, c.kind);
        if (c.folded) {
            // Folded ends are kept as Single, 3 and about 3.2832. The other kinds keep the Long
            // values they were given, so the comparison also tells the two paths apart by type.
            EXPECT_EQ(Lerps[0].FromValue, Variant(3.0f));
            EXPECT_EQ(Lerps[0].ToValue, Variant(-3.0f + 6.2831855f));
        } else {
            EXPECT_EQ(Lerps[0].FromValue, Variant(int32_t(3)));
            EXPECT_EQ(Lerps[0].ToValue, Variant(int32_t(-3)));
        }
    }
}

TEST_F(DispatchTest, AnglesAreFoldedBeforeTheShorterWayIsChosen) {
    // 7 folds to about 0.717, -7 to about -0.717: no turn of a whole circle.
    library.properties[s.Rotation] = Variant(7.0);
    AssignAfterLerp(1000, s.Rotation, actor, Variant(-7.0));
    ASSERT_EQ(Lerps.size(), 1u);
    // The folded angles lie about 1.434 apart, less than half a circle, so the target gets no
    // further turn. Unfolded they would be 14 apart.
    EXPECT_NEAR(Lerps[0].FromValue.asSingle(), 0.7168147, 1e-5);
    EXPECT_NEAR(Lerps[0].ToValue.asSingle(), -0.7168147, 1e-5);
}

TEST_F(DispatchTest, APausedChangeWaits) {
    library.properties[s.X] = Variant(0.0);
    AssignAfterLerp(1000, s.X, actor, Variant(10.0));
    Lerps[0].IsPausedCopy = 1;
    AdvanceLerps(500);
    EXPECT_EQ(Lerps[0].Elapsed, 0);
    EXPECT_TRUE(library.Sets().empty());
}

TEST_F(DispatchTest, LaterChangesStepFirst) {
    library.properties[s.X] = Variant(0.0);
    library.properties[s.Y] = Variant(0.0);
    AssignAfterLerp(1000, s.X, actor, Variant(10.0));
    AssignAfterLerp(1000, s.Y, actor, Variant(10.0));
    AdvanceLerps(100);
    const std::vector<FakeLibrary::Call> sets = library.Sets();
    // Y was added behind X and steps first, so the pass runs from the end of the list to the
    // front.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].symbol, s.Y);
    EXPECT_EQ(sets[1].symbol, s.X);
}

TEST_F(DispatchTest, AScriptThatEmptiesTheChangesDuringAStepEndsThePassSafely) {
    library.properties[s.X] = Variant(0.0);
    library.properties[s.Y] = Variant(0.0);
    AssignAfterLerp(1000, s.X, actor, Variant(10.0));
    AssignAfterLerp(1000, s.Y, actor, Variant(10.0));
    // Y at index 1 steps first and its hook empties the list. The pass still has index 0 ahead of
    // it and must notice that X is no longer there.
    library.afterSet = [] { Lerps.clear(); };
    AdvanceLerps(1000);
    EXPECT_TRUE(Lerps.empty());
    ASSERT_EQ(library.Sets().size(), 1u) << "the removed change does not step";
    EXPECT_EQ(library.Sets()[0].symbol, s.Y);
}

TEST_F(DispatchTest, AFinishedChangeIsRemovedOnlyWhileItHoldsItsPlace) {
    library.properties[s.X] = Variant(0.0);
    library.properties[s.Y] = Variant(0.0);
    AssignAfterLerp(1000, s.X, actor, Variant(10.0));
    AssignAfterLerp(100, s.Y, actor, Variant(10.0));
    // The finishing step of Y runs a script that starts a change of Z (added
    // behind) and cancels X (in front), moving Y down one place.
    library.properties[s.Z] = Variant(0.0);
    library.afterSet = [this] {
        library.afterSet = nullptr;
        AssignAfterLerp(1000, s.Z, actor, Variant(10.0));
        Assign(s.X, actor, Variant(-1.0));
    };
    // The list starts as X, Y. During Y's step at index 1 it grows to X, Y, Z and then shrinks to
    // Y, Z, so index 1 now holds Z. The pass goes on to index 0, meets Y again with its time used
    // up, and removes it there.
    AdvanceLerps(100);
    // Z must not be removed in Y's place; Y, met again one place lower,
    // finishes there.
    ASSERT_EQ(Lerps.size(), 1u);
    EXPECT_EQ(Lerps[0].LerpSymbol, s.Z);
    EXPECT_EQ(Lerps[0].Elapsed, 0);
    EXPECT_DOUBLE_EQ(PropertyNumber(s.Y), 10.0);
    EXPECT_DOUBLE_EQ(PropertyNumber(s.X), -1.0);
}

TEST_F(DispatchTest, AChangeWithoutADurationEndsAtItsTarget) {
    Lerp lerp;
    lerp.LerpSymbol = s.X;
    lerp.LerpObject = actor;
    // Duration is left at its default. The first step has to land on 2.0 and remove the entry,
    // whatever time has passed.
    lerp.FromValue = Variant(1.0);
    lerp.ToValue = Variant(2.0);
    Lerps = {lerp};
    AdvanceLerps(16);
    EXPECT_TRUE(Lerps.empty());
    EXPECT_DOUBLE_EQ(PropertyNumber(s.X), 2.0);
}

}  // namespace
}  // namespace tk
