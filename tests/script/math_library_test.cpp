/*
 * Runs Math script commands through the shared command fixture and compares the value, its kind or
 * the raised error with what is expected. Fixed inputs stand in one table of cases. Random
 * commands are tested after seeding the generator, either by collecting many draws and checking
 * their range, or by reading one draw, seeding again with the same number and working out by hand
 * what the command must give for it. The generator is shared state, so the order of seeding and
 * drawing matters.
 */
#include "script/command_test_support.h"

#include "engine/base/conversions.h"
#include "engine/base/random.h"
#include "engine/script/math_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tk::testing {
namespace {

using MathLibrary = CommandTest;

// The parameter type picks the kind of the Variant, and the expected results depend on it: L(2)
// and D(2) are the same number but different answers.
Variant L(int32_t v) { return Variant(v); }
Variant D(double v) { return Variant(v); }
Variant S(float v) { return Variant(v); }
Variant I(int16_t v) { return Variant(v); }
Variant T(const char* v) { return Variant(v); }

// Integer commands round their operands first, with halves going to the even number: 7.5 IntDivide
// 2 becomes 8 / 2 = 4, and a divisor of 0.4 becomes 0 and raises division by zero. The quotient
// then drops its fraction, so -7 / 2 gives -3. Modulus takes the sign of the dividend (-7 and 3
// give -1), while DecModulus keeps fractions and takes the sign of the divisor: -7 - 3 * floor(-7
// / 3) = 2.
TEST_F(MathLibrary, ArithmeticRoundingAndTheirErrors) {
    // The LogInterpolate cases fit a weight of ln(1 + e * r) on the second value. For r = 0 the
    // weight is 0, giving 10; for r = (e - 1) / e it is 1, giving 20; for r = 1 it is about 1.313,
    // so the result passes the end value and reaches about 23.13.
    const double lnE1 = std::log(std::exp(1.0) + 1.0);
    // Currency is built from ten-thousandths: -15000 is -1.5, which Int lowers to -2, or -20000.
    // Abs of the 16-bit -32768 has to widen, since 32768 does not fit that kind. Clamp lets the
    // lower bound win when the bounds are crossed, so 5 between 10 and 0 gives 10. Max compares
    // numeric text by value, which is why "10" beats "9".
    RunCases({
        {"Math.Add", {T("12abc"), L(1)}, Expected::Is(D(13))},
        {"Math.Add", {Variant(), L(1)}, Expected::Raises("Unsupported data-type to convert number.")},
        {"Math.Add", {L(1)}, Expected::Raises(ErrorSubscriptOutOfRange)},
        {"Math.Subtract", {L(2), D(0.5)}, Expected::Is(D(1.5))},
        {"Math.Multiply", {T(" 3 "), L(4)}, Expected::Is(D(12))},
        {"Math.Divide", {L(7), L(2)}, Expected::Is(D(3.5))},
        {"Math.Divide", {L(7), L(0)}, Expected::Raises(ErrorDivisionByZero)},
        {"Math.IntDivide", {D(7.5), L(2)}, Expected::Is(L(4))},
        {"Math.IntDivide", {D(2.5), L(1)}, Expected::Is(L(2))},
        {"Math.IntDivide", {L(-7), L(2)}, Expected::Is(L(-3))},
        {"Math.IntDivide", {L(1), D(0.4)}, Expected::Raises(ErrorDivisionByZero)},
        {"Math.IntDivide", {D(3e9), L(1)}, Expected::Raises(ErrorOverflow)},
        {"Math.IntDivide", {D(-2147483648.0), L(-1)}, Expected::Raises(ErrorOverflow)},
        {"Math.Modulus", {L(-7), L(3)}, Expected::Is(L(-1))},
        {"Math.Modulus", {L(7), L(-3)}, Expected::Is(L(1))},
        {"Math.Modulus", {D(-2147483648.0), L(-1)}, Expected::Is(L(0))},
        {"Math.Modulus", {L(7), L(0)}, Expected::Raises(ErrorDivisionByZero)},
        {"Math.DecModulus", {L(-7), L(3)}, Expected::Is(D(2))},
        {"Math.DecModulus", {D(7.5), L(2)}, Expected::Is(D(1.5))},
        {"Math.DecModulus", {L(7), L(-3)}, Expected::Is(D(-2))},
        {"Math.DecModulus", {L(7), L(0)}, Expected::Raises(ErrorDivisionByZero)},
        {"Math.PowerOf", {L(2), L(10)}, Expected::Is(D(1024))},
        {"Math.PowerOf", {L(-8), D(0.5)}, Expected::Raises(5)},
        {"Math.PowerOf", {L(-2), L(3)}, Expected::Is(D(-8))},
        {"Math.PowerOf", {L(10), L(400)}, Expected::Raises(ErrorOverflow)},
        {"Math.Sqr", {L(9)}, Expected::Is(D(3))},
        {"Math.Sqr", {Variant()}, Expected::Is(D(0))},
        {"Math.Sqr", {T("12abc")}, Expected::Raises(ErrorTypeMismatch)},
        {"Math.Sqr", {L(-1)}, Expected::Raises(5)},
        {"Math.Log", {D(std::exp(2.0))}, Expected::Near(2)},
        {"Math.Log", {L(0)}, Expected::Raises(5)},
        {"Math.Exp", {L(0)}, Expected::Is(D(1))},
        {"Math.Exp", {L(1000)}, Expected::Raises(ErrorOverflow)},
        {"Math.Abs", {L(-5)}, Expected::Is(L(5))},
        {"Math.Abs", {I(-32768)}, Expected::Is(L(32768))},
        {"Math.Abs", {S(-2.5f)}, Expected::Is(S(2.5f))},
        {"Math.Abs", {T("-3.5")}, Expected::Is(D(3.5))},
        {"Math.Abs", {Currency(-15000)}, Expected::Is(Currency(15000))},
        {"Math.Abs", {T("abc")}, Expected::Raises(ErrorTypeMismatch)},
        {"Math.Int", {D(-2.5)}, Expected::Is(D(-3))},
        {"Math.Int", {S(2.75f)}, Expected::Is(S(2))},
        {"Math.Int", {L(4)}, Expected::Is(L(4))},
        {"Math.Int", {T("2.7")}, Expected::Is(D(2))},
        {"Math.Int", {Currency(-15000)}, Expected::Is(Currency(-20000))},
        {"Math.IntUp", {D(-1.5)}, Expected::Is(L(-1))},
        {"Math.IntUp", {L(2)}, Expected::Is(L(2))},
        {"Math.IntUp", {D(2.1)}, Expected::Is(L(3))},
        {"Math.Round", {D(2.5)}, Expected::Is(L(2))},
        {"Math.Round", {D(3.5)}, Expected::Is(L(4))},
        {"Math.Round", {D(1.25), L(1)}, Expected::Is(D(1.2))},
        {"Math.Round", {D(1.35), L(1)}, Expected::Is(D(1.4))},
        {"Math.Round", {S(2.25f), L(1)}, Expected::Is(S(2.2f))},
        {"Math.Round", {L(7), L(2)}, Expected::Is(L(7))},
        {"Math.Round", {Currency(12500), L(0)}, Expected::Is(Currency(10000))},
        {"Math.Round", {Currency(-15000), L(0)}, Expected::Is(Currency(-20000))},
        {"Math.Round", {D(1.5), L(-1)}, Expected::Raises(5)},
        {"Math.Max", {L(3), D(2)}, Expected::Is(L(3))},
        // Ties give the second argument, whose kind tells them apart.
        {"Math.Max", {L(2), D(2)}, Expected::Is(D(2))},
        {"Math.Min", {L(2), D(2)}, Expected::Is(D(2))},
        {"Math.Min", {L(1), D(2)}, Expected::Is(L(1))},
        {"Math.Max", {T("b"), T("A")}, Expected::Is(T("b"))},
        {"Math.Max", {T("10"), T("9")}, Expected::Is(T("10"))},
        {"Math.Clamp", {L(5), L(10), L(0)}, Expected::Is(L(10))},
        {"Math.Clamp", {L(5), L(0), L(3)}, Expected::Is(L(3))},
        {"Math.Clamp", {L(2), L(0), L(3)}, Expected::Is(L(2))},
        {"Math.Lerp", {L(0), L(10), D(0.25)}, Expected::Is(D(2.5))},
        {"Math.LogInterpolate", {L(10), L(20), L(0)}, Expected::Near(10)},
        {"Math.LogInterpolate", {L(10), L(20), L(1)}, Expected::Near((1 - lnE1) * 10 + lnE1 * 20)},
        {"Math.LogInterpolate", {L(10), L(20), D((std::exp(1.0) - 1) / std::exp(1.0))}, Expected::Near(20)},
        {"Math.Cos", {L(0)}, Expected::Is(D(1))},
        {"Math.Sin", {Variant()}, Expected::Is(D(0))},
        {"Math.Tan", {D(0.5)}, Expected::Is(D(std::tan(0.5)))},
        {"Math.ArcTan", {L(1)}, Expected::Near(std::atan(1.0))},
    });
}

TEST_F(MathLibrary, RandomRangesHoldWhatTheFormulaGives) {
    // A fixed seed repeats the same draws on each run, so the collected sets do not change by
    // chance.
    SeedRandom(7);
    std::set<double> dice, reversed;
    for (int i = 0; i < 600; ++i) {
        dice.insert(ValueToDouble(CallCommand("Math.Random", {L(1), L(6)}).Result.Value));
        reversed.insert(ValueToDouble(CallCommand("Math.Random", {L(6), L(1)}).Result.Value));
    }
    // The formula is Int(low + (high - low + 1) * r) with r below 1, here Int(1 + 6r): r = 0.5
    // gives 4, and 7 is out of reach.
    EXPECT_EQ(dice, (std::set<double>{1, 2, 3, 4, 5, 6}));
    // Int(6 - 4r): 6 only for r = 0.
    reversed.insert(6);
    // With swapped bounds the factor is 1 - 6 + 1 = -4, so the value stays above 2 and 1 cannot
    // come up. Adding 6 by hand makes the comparison independent of whether a draw of exactly 0
    // occurred.
    EXPECT_EQ(reversed, (std::set<double>{2, 3, 4, 5, 6}));

    for (int i = 0; i < 200; ++i) {
        const float unit = ValueToSingle(CallCommand("Math.RandomUnit", std::vector<Variant>{}).Result.Value);
        EXPECT_TRUE(unit >= 0 && unit < 1) << unit;
        const float symmetric =
            ValueToSingle(CallCommand("Math.RandomSymmetric", std::vector<Variant>{}).Result.Value);
        EXPECT_TRUE(symmetric >= -1 && symmetric < 1) << symmetric;
        const float direction =
            ValueToSingle(CallCommand("Math.RandomDirection", std::vector<Variant>{}).Result.Value);
        EXPECT_TRUE(direction >= -Pi && direction < Pi) << direction;
        // Going up from 3 to -3 crosses Pi, so the end is taken as 2 Pi - 3, about 3.283, and the
        // result may lie above Pi.
        const float range = ValueToSingle(CallCommand("Math.RandomDirectionRange", {L(3), L(-3)}).Result.Value);
        EXPECT_TRUE(range >= 3.0f && range <= TwoPi - 3.0f) << range;
        const double decimal = ValueToDouble(CallCommand("Math.RandomDecimal", {L(2), L(4)}).Result.Value);
        EXPECT_TRUE(decimal >= 2 && decimal < 4) << decimal;
        const double deviated = ValueToDouble(CallCommand("Math.DeviateP", {L(100), L(10)}).Result.Value);
        EXPECT_TRUE(deviated >= 90 && deviated <= 110) << deviated;
    }
}

TEST_F(MathLibrary, RandomFollowsTheSeededGenerator) {
    SeedRandom(99);
    const float r = ScriptRandomUnit();
    // Without this second seeding the command would use the next draw, and r would say nothing
    // about its result.
    SeedRandom(99);
    const CommandOutcome outcome = CallCommand("Math.Random", {L(10), L(19)});
    // The factor is 19 - 10 + 1 = 10, so r = 0.37 gives floor(13.7) = 13. The result is expected
    // as a double, although it is a whole number.
    EXPECT_TRUE(Matches(outcome, Expected::Is(D(std::floor(10 + 10.0 * r)))));
}

// The position whose running sum first exceeds total x r, found by hand.
int32_t ChosenPosition(const std::vector<float>& weights, float r) {
    float total = 0;
    for (float w : weights) total += w;
    const float target = total * r;
    float running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        // The strict comparison is what skips zero weights: with 0, 5, 0 and r = 0, the target 0
        // is not below the first sum 0, so position 2 is chosen. With 1, 2, 3, 4 and r = 0.35 the
        // target is 3.5, the sums run 1, 3, 6, and the answer is 3.
        if (target < running) return static_cast<int32_t>(i + 1);
    }
    // Reached for an empty list or a total of zero, where no sum can exceed the target; positions
    // count from 1, so 0 means no choice.
    return 0;
}

TEST_F(MathLibrary, RandomWeightsPicksByTheSeededDraw) {
    const std::vector<float> weights{1, 2, 3, 4};
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        const float r = ScriptRandomUnit();
        SeedRandom(seed);
        // Text and double arguments must count as the plain weights 3 and 4.
        const CommandOutcome outcome = CallCommand("Math.RandomWeights", {L(1), L(2), T("3"), D(4)});
        EXPECT_TRUE(Matches(outcome, Expected::Is(L(ChosenPosition(weights, r))))) << "seed " << seed;
    }
}

TEST_F(MathLibrary, RandomWeightsTakesACollectionAndNeverPicksAZeroWeight) {
    Collections.push_back({InternSymbol(u"weights"), {L(0), L(5), L(0)}});
    const ScriptValue handle{ObjectType::CollectionHandle, L(0), 0};
    SeedRandom(3);
    std::set<int32_t> fromCollection, skipping;
    for (int i = 0; i < 200; ++i) {
        fromCollection.insert(CallCommand("Math.RandomWeights", std::vector<ScriptValue>{handle}).Result.Value.asLong());
        skipping.insert(CallCommand("Math.RandomWeights", {L(1), L(0), L(1)}).Result.Value.asLong());
    }
    EXPECT_EQ(fromCollection, (std::set<int32_t>{2}));
    // For 1, 0, 1 the total is 2: draws below 0.5 pick position 1, and the rest go past the zero
    // weight to position 3.
    EXPECT_EQ(skipping, (std::set<int32_t>{1, 3}));

    // With nothing to choose from, the command returns 0 instead of raising an error, also when
    // its one argument is an empty array.
    RunCases({
        {"Math.RandomWeights", {L(0), L(0)}, Expected::Is(L(0))},
        {"Math.RandomWeights", {}, Expected::Is(L(0))},
        {"Math.RandomWeights", {Variant(std::vector<Variant>{})}, Expected::Is(L(0))},
    });
}

TEST_F(MathLibrary, AssignmentToACommandIsIgnored) {
    // The last two arguments make this an assignment of 9. The result must stay empty, not 4,
    // which shows that Abs was not worked out.
    const CommandOutcome outcome = CallCommand("Math.Abs", Plain(std::vector<Variant>{L(-4)}), true, L(9));
    EXPECT_FALSE(outcome.Raised);
    EXPECT_TRUE(outcome.Result.Value.isEmpty());
}

}  // namespace
}  // namespace tk::testing
