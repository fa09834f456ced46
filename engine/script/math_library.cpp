// The Math commands: arithmetic on script values, rounding, random numbers,
// interpolation and trigonometry.

#include "engine/script/math_library.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/random.h"
#include "engine/script/command_libraries.h"
#include "engine/script/global_commands.h"
#include "engine/script/script_library.h"
#include "engine/script/support_procedures.h"
#include "engine/script/value_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace tk {

namespace {

[[noreturn]] void RaiseInvalidArgument() { throw Error(5, QStringLiteral("Invalid procedure call or argument")); }

// Turns an infinite or undefined result into the overflow error, so scripts do not receive one
// from the arithmetic wrapped in it: 1e308 times 10 raises instead of giving infinity.
double Finite(double value) {
    if (!std::isfinite(value)) RaiseRuntimeError(ErrorOverflow);
    return value;
}

// A value as the arithmetic takes it: numeric text becomes a Double, other
// text raises the type-mismatch error.
Variant Operand(const Variant& value) { return value.isText() ? Variant(ValueToDouble(value)) : value; }

// The reference points into the call's own argument list and is valid only as long as that list is
// unchanged. A missing argument raises 9 here, before any calculation.
const Variant& ArgumentValue(const CommandCall& call, int32_t n) { return call.Argument(n).Value; }
Variant OperandArgument(const CommandCall& call, int32_t n) { return Operand(ArgumentValue(call, n)); }
double DoubleArgument(const CommandCall& call, int32_t n) { return ValueToDouble(ArgumentValue(call, n)); }
float SingleArgument(const CommandCall& call, int32_t n) { return ValueToSingle(ArgumentValue(call, n)); }

// Numbers compare numerically, texts (unless both are numbers) as texts.
int32_t CompareScriptValues(const Variant& left, const Variant& right) {
    if (left.isText() || right.isText()) {
        // The texts "10" and "9" compare as 10 and 9, so "10" is the greater; compared as texts it
        // would come first. One side that is no number, such as "10" against "apple", makes it a
        // text comparison.
        if (IsStrictNumber(left) && IsStrictNumber(right))
            return CompareNumbers(Variant(ToNumber(left)), Variant(ToNumber(right)));
        return CompareTextsIgnoringCase(ValueText(left), ValueText(right));
    }
    return CompareNumbers(left, right);
}

// Keeps the value's type where the result fits. The lowest Integer, -32768, has no positive
// counterpart and widens to the Long 32768; the lowest Long widens to a Double. Currency has no
// wider type here, so its lowest value raises overflow.
Variant AbsoluteValue(const Variant& x) {
    switch (x.type()) {
        case Variant::Empty: return Variant(int16_t(0));
        case Variant::Null:
        case Variant::Byte: return x;
        // True counts as -1 in arithmetic, so its absolute value is 1, given as an Integer.
        case Variant::Boolean: return Variant(int16_t(x.asBoolean() ? 1 : 0));
        case Variant::Integer:
            if (x.asInteger() == std::numeric_limits<int16_t>::min()) return Variant(int32_t(32768));
            return Variant(int16_t(std::abs(x.asInteger())));
        case Variant::Long:
            if (x.asLong() == std::numeric_limits<int32_t>::min()) return Variant(2147483648.0);
            return Variant(int32_t(std::abs(x.asLong())));
        case Variant::Single: return Variant(std::fabs(x.asSingle()));
        case Variant::Double: return Variant(std::fabs(x.asDouble()));
        case Variant::Currency:
            if (x.asCurrency() == std::numeric_limits<int64_t>::min()) RaiseRuntimeError(ErrorOverflow);
            return Variant::MakeCurrency(std::abs(x.asCurrency()));
        case Variant::Date: return Variant::MakeDate(std::fabs(x.asDate()));
        default: return Variant(std::fabs(ValueToDouble(x)));
    }
}

// Rounds down, not towards zero, and keeps the type of numeric values: -2.5 gives -3. Text is
// converted and gives a Double.
Variant FloorValue(const Variant& x) {
    switch (x.type()) {
        case Variant::Empty: return Variant(int16_t(0));
        case Variant::Null:
        case Variant::Byte:
        case Variant::Integer:
        case Variant::Long: return x;
        case Variant::Boolean: return Variant(int16_t(x.asBoolean() ? -1 : 0));
        case Variant::Single: return Variant(std::floor(x.asSingle()));
        case Variant::Double: return Variant(std::floor(x.asDouble()));
        case Variant::Currency: {
            const int64_t scaled = x.asCurrency();
            int64_t whole = scaled / 10000;
            // Currency is held in ten-thousandths and integer division cuts towards zero, so a
            // negative remainder needs one more step down: -1.5 is -15000, which divides to -1 and
            // becomes -2.
            if (scaled % 10000 < 0) --whole;
            return Variant::MakeCurrency(whole * 10000);
        }
        case Variant::Date: return Variant::MakeDate(std::floor(x.asDate()));
        default: return Variant(std::floor(ValueToDouble(x)));
    }
}

// Half to even at the given decimal places, as far as the double allows.
double RoundToDigits(double value, int32_t digits) {
    // 10 to the 22nd is the largest power of ten a double holds exactly; with more places the
    // scaling itself would add error, so the value is returned as it is.
    if (digits > 22 || !std::isfinite(value)) return value;
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    // Scaling a very large value can overflow, as 1e300 with 20 places does. Such a value has no
    // decimal places to round, so it is returned unchanged.
    if (!std::isfinite(scaled)) return value;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The tie is judged on the scaled
    // double: 1.005 at two places scales to slightly under 100.5 and gives 1.
    return std::nearbyint(scaled) / scale;
}

// A negative number of places raises error 5, even for whole numbers that need no rounding. Unlike
// FloorValue, a Date has no case of its own and comes back as a Double.
Variant RoundValue(const Variant& x, int32_t digits) {
    if (digits < 0) RaiseInvalidArgument();
    switch (x.type()) {
        case Variant::Empty: return Variant(int16_t(0));
        case Variant::Null:
        case Variant::Byte:
        case Variant::Integer:
        case Variant::Long: return x;
        case Variant::Boolean: return Variant(int16_t(x.asBoolean() ? -1 : 0));
        case Variant::Single: return Variant(static_cast<float>(RoundToDigits(x.asSingle(), digits)));
        case Variant::Currency: {
            // Currency has four decimal places, so rounding to four or more changes nothing.
            if (digits >= 4) return x;
            int64_t step = 1;
            for (int32_t i = digits; i < 4; ++i) step *= 10;
            const int64_t scaled = x.asCurrency();
            int64_t quotient = scaled / step;
            const int64_t twice = 2 * std::abs(scaled % step);
            // Done in integers so that ties are exact. At two places step is 100: 1.2350 is 12350,
            // quotient 123 with remainder 50, a tie on an odd quotient, which gives 1.24. 1.2250
            // ties on the even 122 and stays 1.22. Negative amounts move away from zero in the
            // same way.
            if (twice > step || (twice == step && quotient % 2 != 0)) quotient += scaled < 0 ? -1 : 1;
            return Variant::MakeCurrency(quotient * step);
        }
        default: return Variant(RoundToDigits(ValueToDouble(x), digits));
    }
}

int32_t RoundedLong(double value) { return ValueToLong(Variant(value)); }

// ---------------------------------------------------------------- arithmetic

void Set(CommandCall& call, Variant&& value) { call.Value = std::move(value); }
// Copies the value, because Max, Min and Clamp pass references to the call's arguments, which must
// not be moved from.
void Set(CommandCall& call, const Variant& value) { call.Value = value; }

void MathAdd(CommandCall& call) { Set(call, Variant(Finite(call.NumberArgument(1) + call.NumberArgument(2)))); }
void MathSubtract(CommandCall& call) {
    Set(call, Variant(Finite(call.NumberArgument(1) - call.NumberArgument(2))));
}
void MathMultiply(CommandCall& call) {
    Set(call, Variant(Finite(call.NumberArgument(1) * call.NumberArgument(2))));
}

void MathDivide(CommandCall& call) {
    const double a = call.NumberArgument(1);
    const double b = call.NumberArgument(2);
    // Tested before dividing, so that a zero divisor gets its own error and not the overflow that
    // Finite would raise.
    if (b == 0) RaiseRuntimeError(ErrorDivisionByZero);
    Set(call, Variant(Finite(a / b)));
}

void MathIntDivide(CommandCall& call) {
    // Both operands become Longs before the division, so a divisor such as 0.2 turns into 0 and
    // raises the division error.
    const int32_t a = RoundedLong(call.NumberArgument(1));
    const int32_t b = RoundedLong(call.NumberArgument(2));
    if (b == 0) RaiseRuntimeError(ErrorDivisionByZero);
    // The quotient would be 2147483648, one more than a Long holds, and the division is undefined
    // in C++.
    if (a == std::numeric_limits<int32_t>::min() && b == -1) RaiseRuntimeError(ErrorOverflow);
    Set(call, Variant(int32_t(a / b)));
}

void MathModulus(CommandCall& call) {
    const int32_t a = RoundedLong(call.NumberArgument(1));
    const int32_t b = RoundedLong(call.NumberArgument(2));
    if (b == 0) RaiseRuntimeError(ErrorDivisionByZero);
    // Any whole number divided by -1 leaves 0; answering that directly avoids the lowest Long %
    // -1, which is undefined in C++. Otherwise the result takes the sign of the first operand: -7
    // and 3 give -1.
    Set(call, Variant(int32_t(b == -1 ? 0 : a % b)));
}

void MathDecModulus(CommandCall& call) {
    const double a = call.NumberArgument(1);
    const double b = call.NumberArgument(2);
    if (b == 0) RaiseRuntimeError(ErrorDivisionByZero);
    // Works on fractions, and by rounding the quotient down it gives a result with the sign of the
    // divisor: -7 and 3 give -7 + 9 = 2, where MathModulus gives -1.
    Set(call, Variant(Finite(a - std::floor(a / b) * b)));
}

void MathPowerOf(CommandCall& call) {
    const double a = call.NumberArgument(1);
    const double b = call.NumberArgument(2);
    // A negative base has a real power only for whole exponents: -8 to the power 3 is allowed, -8
    // to the power 0.5 raises error 5. Zero to a negative power becomes infinite and is caught by
    // Finite as an overflow.
    if (a < 0 && b != std::trunc(b)) RaiseInvalidArgument();
    Set(call, Variant(Finite(std::pow(a, b))));
}

void MathSqr(CommandCall& call) {
    const double x = DoubleArgument(call, 1);
    if (x < 0) RaiseInvalidArgument();
    Set(call, Variant(std::sqrt(x)));
}

void MathLog(CommandCall& call) {
    const double x = DoubleArgument(call, 1);
    // Written as a negation so that an undefined number is refused along with zero and negative
    // values.
    if (!(x > 0)) RaiseInvalidArgument();
    Set(call, Variant(std::log(x)));
}

void MathExp(CommandCall& call) { Set(call, Variant(Finite(std::exp(DoubleArgument(call, 1))))); }
void MathAbs(CommandCall& call) { Set(call, AbsoluteValue(ArgumentValue(call, 1))); }
void MathInt(CommandCall& call) { Set(call, FloorValue(ArgumentValue(call, 1))); }
// Rounds up and always gives a Long, unlike MathInt, which keeps the argument's type: 2.1 gives 3
// and -2.5 gives -2.
void MathIntUp(CommandCall& call) { Set(call, Variant(RoundedLong(std::ceil(DoubleArgument(call, 1))))); }

void MathRound(CommandCall& call) {
    const Variant& x = ArgumentValue(call, 1);
    // LastArgument counts from 0 while Argument counts from 1, so a value below 1 means no second
    // argument. The result is then a Long, whereas a given number of places, even 0, goes through
    // RoundValue and mostly keeps the type.
    if (call.LastArgument < 1) {
        Set(call, Variant(ValueToLong(x)));
        return;
    }
    Set(call, RoundValue(x, call.LongArgument(2)));
}

// ---------------------------------------------------------------- random numbers

void MathRandom(CommandCall& call) {
    const Variant low = OperandArgument(call, 1);
    const Variant high = OperandArgument(call, 2);
    // The added 1 makes the upper end reachable. For 1 to 6 the span is 6, and a unit value of 0.5
    // gives 1 + 3 = 4; without it, rounding down would practically never give 6.
    const Variant span = AddValues(SubtractValues(high, low), Variant(int32_t(1)));
    Set(call, FloorValue(AddValues(low, MultiplyValues(span, Variant(ScriptRandomUnit())))));
}

void MathRandomDecimal(CommandCall& call) {
    const Variant low = OperandArgument(call, 1);
    const Variant high = OperandArgument(call, 2);
    Set(call, AddValues(low, MultiplyValues(SubtractValues(high, low), Variant(ScriptRandomUnit()))));
}

void MathRandomUnit(CommandCall& call) { Set(call, Variant(ScriptRandomUnit())); }
// Runs from -1 up to, but not including, 1.
void MathRandomSymmetric(CommandCall& call) { Set(call, Variant(ScriptRandomUnit() * 2.0f - 1.0f)); }
void MathRandomDirection(CommandCall& call) { Set(call, Variant(ScriptRandomUnit() * TwoPi - Pi)); }

void MathRandomDirectionRange(CommandCall& call) {
    const float from = WrapAngle(SingleArgument(call, 1));
    float to = WrapAngle(SingleArgument(call, 2));
    // When the start lies above the end, the range crosses the point where angles wrap, so a full
    // turn is added to the end. From 3 to -3 the end becomes about 3.28 and the draw covers that
    // short arc instead of the long way round. Equal ends give that angle.
    if (from > to) to += TwoPi;
    Set(call, Variant((to - from) * ScriptRandomUnit() + from));
}

// Each sum is cut to a Single. Both passes of MathRandomWeights use this, so the last running sum
// equals the total exactly.
float AddToSingle(float total, const Variant& weight) {
    return ValueToSingle(AddValues(Variant(total), Operand(weight)));
}

void MathRandomWeights(CommandCall& call) {
    const ScriptValue packed{ObjectType::Value, PackArguments(call.Arguments, call.LastArgument, 0), -1};
    const std::vector<Variant> weights = CollectionItems(packed);
    float total = 0;
    for (const Variant& weight : weights) total = AddToSingle(total, weight);
    const float target = total * ScriptRandomUnit();
    float running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running = AddToSingle(running, weights[i]);
        // For weights 1 and 3 the total is 4; a unit value of 0.5 gives target 2, which is not
        // below 1 but is below 4, so the answer is 2. With no negative weights, the strict
        // comparison keeps a zero weight from being picked.
        if (target < running) {
            Set(call, Variant(static_cast<int32_t>(i + 1)));
            return;
        }
    }
    // Positions count from 1, so 0 says that nothing was picked, as when all weights are zero.
    Set(call, Variant(int32_t(0)));
}

void MathDeviateP(CommandCall& call) {
    const Variant value = OperandArgument(call, 1);
    const Variant fraction = DivideValues(OperandArgument(call, 2), Variant(int32_t(100)));
    const Variant swing = Variant(static_cast<double>(ScriptRandomUnit()) * 2.0 - 1.0);
    // The second argument is the largest deviation in percent: with 200 and 10, a swing of 0.5
    // adds 200 * 0.1 * 0.5 and gives 210. Results lie between 180 and 220.
    Set(call, AddValues(value, MultiplyValues(value, MultiplyValues(fraction, swing))));
}

// ---------------------------------------------------------------- choosing and blending

void MathMax(CommandCall& call) {
    const Variant& a = ArgumentValue(call, 1);
    const Variant& b = ArgumentValue(call, 2);
    // The chosen argument is returned with its own type, so a numeric text stays text. On a tie
    // the second argument is taken, here and in MathMin, which matters when equal values differ in
    // type.
    Set(call, CompareScriptValues(a, b) > 0 ? a : b);
}

void MathMin(CommandCall& call) {
    const Variant& a = ArgumentValue(call, 1);
    const Variant& b = ArgumentValue(call, 2);
    Set(call, CompareScriptValues(a, b) < 0 ? a : b);
}

void MathClamp(CommandCall& call) {
    const Variant& value = ArgumentValue(call, 1);
    const Variant& low = ArgumentValue(call, 2);
    const Variant& high = ArgumentValue(call, 3);
    // The lower bound is tested first, so with crossed bounds it wins for values beneath it: 5
    // with bounds 10 and 1 gives 10.
    if (CompareScriptValues(value, low) < 0)
        Set(call, low);
    else if (CompareScriptValues(value, high) > 0)
        Set(call, high);
    else
        Set(call, value);
}

void MathLerp(CommandCall& call) {
    const Variant a = OperandArgument(call, 1);
    const Variant b = OperandArgument(call, 2);
    const Variant t = OperandArgument(call, 3);
    // With a 10, b 20 and t 0.25 this is 7.5 + 5 = 12.5. The fraction is not limited to 0 to 1, so
    // t 2 goes past b and gives 30.
    Set(call, AddValues(MultiplyValues(a, SubtractValues(Variant(1.0f), t)), MultiplyValues(b, t)));
}

void MathLogInterpolate(CommandCall& call) {
    const Variant a = OperandArgument(call, 1);
    const Variant b = OperandArgument(call, 2);
    const double inner = std::exp(1.0) * DoubleArgument(call, 3) + 1.0;
    // The logarithm needs a positive number, so a third argument of about -0.37 or lower raises
    // error 5. At 0 the logarithm is 0 and the result is the first value.
    if (!(inner > 0)) RaiseInvalidArgument();
    const double w = std::log(inner);
    Set(call, AddValues(MultiplyValues(Variant(1.0 - w), a), MultiplyValues(Variant(w), b)));
}

// ---------------------------------------------------------------- trigonometry

void MathCos(CommandCall& call) { Set(call, Variant(std::cos(DoubleArgument(call, 1)))); }
void MathSin(CommandCall& call) { Set(call, Variant(std::sin(DoubleArgument(call, 1)))); }
void MathTan(CommandCall& call) { Set(call, Variant(std::tan(DoubleArgument(call, 1)))); }
void MathArcTan(CommandCall& call) { Set(call, Variant(std::atan(DoubleArgument(call, 1)))); }

}  // namespace

// Each call takes one number from the generator, so an added or removed call changes every later
// draw in the same sequence.
float ScriptRandomUnit() {
    // The top 24 bits: every value a multiple of 2^-24, never 1.
    return static_cast<float>(RandomGenerator()() >> 8) * 0x1p-24f;
}

// Recognises a command by its registered handler, not by its name: if another library registered
// "Math.Max" first, that handler is in force and the answer is None. The commands must therefore
// be registered before this is asked.
WholeNumberCommand WholeNumberCommandOf(int32_t symbol) {
    const CommandHandler handler = GlobalCommandHandler(symbol);
    if (handler == nullptr) return WholeNumberCommand::None;
    if (handler == &MathAbs) return WholeNumberCommand::Abs;
    if (handler == &MathMax) return WholeNumberCommand::Max;
    if (handler == &MathMin) return WholeNumberCommand::Min;
    return WholeNumberCommand::None;
}

// The number of Longs ApplyWholeNumberCommand reads from its array; -1 for None cannot match a
// real argument count.
int32_t WholeNumberCommandArity(WholeNumberCommand command) {
    switch (command) {
        case WholeNumberCommand::Abs: return 1;
        case WholeNumberCommand::Max:
        case WholeNumberCommand::Min: return 2;
        case WholeNumberCommand::None: break;
    }
    return -1;
}

// Gives the same results as the handlers for Long arguments without building Variants. The array
// must hold as many values as WholeNumberCommandArity says. When it returns false, result has not
// been written.
bool ApplyWholeNumberCommand(WholeNumberCommand command, const int32_t* arguments, int32_t& result) {
    switch (command) {
        case WholeNumberCommand::Abs:
            // The handler answers this one value with a Double, which an int32_t result cannot
            // hold.
            if (arguments[0] == std::numeric_limits<int32_t>::min()) return false;
            result = arguments[0] < 0 ? -arguments[0] : arguments[0];
            return true;
        // Equal Longs are the same value, whichever is taken.
        case WholeNumberCommand::Max: result = std::max(arguments[0], arguments[1]); return true;
        case WholeNumberCommand::Min: result = std::min(arguments[0], arguments[1]); return true;
        case WholeNumberCommand::None: break;
    }
    return false;
}

// Must run before the look-up table is built. The first registration of a name wins, so calling
// this again changes nothing, and a name another library has already taken keeps that library's
// handler.
void RegisterMathCommands() {
    static const std::pair<const char*, CommandHandler> commands[] = {
        {"Math.Add", &MathAdd},
        {"Math.Subtract", &MathSubtract},
        {"Math.Multiply", &MathMultiply},
        {"Math.Divide", &MathDivide},
        {"Math.IntDivide", &MathIntDivide},
        {"Math.Modulus", &MathModulus},
        {"Math.DecModulus", &MathDecModulus},
        {"Math.PowerOf", &MathPowerOf},
        {"Math.Sqr", &MathSqr},
        {"Math.Log", &MathLog},
        {"Math.Exp", &MathExp},
        {"Math.Abs", &MathAbs},
        {"Math.Int", &MathInt},
        {"Math.IntUp", &MathIntUp},
        {"Math.Round", &MathRound},
        {"Math.Random", &MathRandom},
        {"Math.RandomDecimal", &MathRandomDecimal},
        {"Math.RandomUnit", &MathRandomUnit},
        {"Math.RandomSymmetric", &MathRandomSymmetric},
        {"Math.RandomDirection", &MathRandomDirection},
        {"Math.RandomDirectionRange", &MathRandomDirectionRange},
        {"Math.RandomWeights", &MathRandomWeights},
        {"Math.Max", &MathMax},
        {"Math.Min", &MathMin},
        {"Math.Clamp", &MathClamp},
        {"Math.Lerp", &MathLerp},
        {"Math.LogInterpolate", &MathLogInterpolate},
        {"Math.DeviateP", &MathDeviateP},
        {"Math.Cos", &MathCos},
        {"Math.Sin", &MathSin},
        {"Math.Tan", &MathTan},
        {"Math.ArcTan", &MathArcTan},
    };
    for (const auto& [name, handler] : commands) RegisterGlobalCommand(name, handler);
}

}  // namespace tk
