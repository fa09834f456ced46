/*
 * Checks the script value operations: text form, narrowing conversions, arithmetic, comparison and
 * truth. The larger tests hold a table of cases and walk it in one loop, so covering another input
 * means adding a row. Calls that may raise go through RaisedNumber, which turns an Error into its
 * number, and a row with error 0 then also has its result compared. Currency, Decimal and List
 * build operands that have no plain literal, and PrintTo makes a failing Variant readable in the
 * test output.
 */
#include "engine/script/value_ops.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>

namespace tk {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in tk and outside
// the unnamed namespace, with exactly this signature. Without it a failed comparison of two
// Variants would be reported as something like a byte dump.
void PrintTo(const Variant& value, std::ostream* out) {
    *out << "type " << value.type();
    // ValueText raises for Null and for arrays. The catch keeps the printer from throwing while a
    // failure is being reported; the type number has been written by then and still identifies the
    // value.
    try {
        *out << " \"" << ValueText(value).toStdString() << '"';
    } catch (const Error&) {
    }
}

namespace {

// A Currency is stored as a whole count of ten-thousandths, so 1.5 becomes 15000. Rounding rather
// than truncating matters because a product such as 2.5001 * 10000 may land just beside the whole
// number in binary floating point.
Variant Currency(double units) { return Variant::MakeCurrency(std::llround(units * 10000)); }

// A Decimal stored form: 96-bit magnitude, scale and sign.
Variant Decimal(uint32_t high, uint64_t low, uint8_t scale, bool negative) {
    // Layout filled in below: byte 0 is the type tag, byte 2 the scale, byte 3 the sign, bytes 4
    // to 7 the high 32 bits and bytes 8 to 15 the low 64. The value is the magnitude divided by 10
    // to the power of the scale, so low 150 with scale 2 and the sign set is -1.5. Unset bytes
    // stay zero.
    uint8_t raw[16] = {};
    raw[0] = Variant::Decimal;
    raw[2] = scale;
    raw[3] = negative ? 0x80 : 0;
    // Copied bytewise in the host's byte order, which avoids alignment and aliasing trouble in the
    // byte array.
    std::memcpy(raw + 4, &high, sizeof high);
    std::memcpy(raw + 8, &low, sizeof low);
    Variant value;
    // A refused form is recorded as a failure but does not stop the test, as EXPECT only notes it;
    // the row then carries whatever FromRaw left in value.
    EXPECT_TRUE(Variant::FromRaw(raw, value));
    return value;
}

Variant List() { return Variant(std::vector<Variant>{Variant(int32_t{1})}); }

// Runs a call and gives the number of the error it raised (0 for none).
int32_t RaisedNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        // Only Error is translated. Another exception type passes through and fails the test on
        // its own, so it can't be mistaken for an expected error number.
        return error.number;
    }
    return 0;
}

struct TextCase {
    Variant value;
    const char* text;
};

// Doubles are written with up to 15 significant digits, which is why 0.1 + 0.2 gives 0.3, and
// Singles with up to 7, so 1234567.8f gives 1234568. The exponent form starts where the whole part
// needs more digits than that: 1e14 is plain, 1e15 is not. At the small end 0.0001 is still plain
// and 1e-5 becomes 1E-05. Negative zero loses its sign, both as a Double and as a Decimal.
TEST(ValueTextTest, WritesEveryKindTheClassicWay) {
    const TextCase cases[] = {
        {Variant(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(int16_t{-5}), "-5"},
        {Variant(int32_t{2147483647}), "2147483647"},
        {Variant(int32_t{-2147483647 - 1}), "-2147483648"},
        {Variant(uint8_t{255}), "255"},
        {Variant(0.1), "0.1"},
        {Variant(3.5), "3.5"},
        {Variant(-0.0), "0"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(2.0 / 3.0), "0.666666666666667"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(1e15), "1E+15"},
        {Variant(1e14), "100000000000000"},
        {Variant(999999999999999.0), "999999999999999"},
        {Variant(123456789012345678.0), "1.23456789012346E+17"},
        {Variant(0.0001), "0.0001"},
        {Variant(1e-5), "1E-05"},
        {Variant(-1.5e-7), "-1.5E-07"},
        {Variant(1e100), "1E+100"},
        {Variant(2147483648.0), "2147483648"},
        {Variant(1.5f), "1.5"},
        {Variant(0.1f), "0.1"},
        {Variant(1234567.8f), "1234568"},
        {Variant(12345678.0f), "1.234568E+07"},
        {Variant(1e-5f), "1E-05"},
        {Variant::MakeCurrency(12345), "1.2345"},
        {Variant::MakeCurrency(15000), "1.5"},
        {Variant::MakeCurrency(30000), "3"},
        {Variant::MakeCurrency(-5000), "-0.5"},
        {Variant::MakeCurrency(7), "0.0007"},
        {Variant::MakeCurrency(0), "0"},
        {Variant::MakeCurrency(std::numeric_limits<int64_t>::min()), "-922337203685477.5808"},
        {Variant::MakeCurrency(std::numeric_limits<int64_t>::max()), "922337203685477.5807"},
        {Decimal(0, 150, 2, true), "-1.5"},
        {Decimal(0, 5, 3, false), "0.005"},
        {Decimal(0, 0, 4, true), "0"},
        {Decimal(0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0, false), "79228162514264337593543950335"},
        {Decimal(0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 28, false), "7.9228162514264337593543950335"},
        {Variant::MakeError(5), "Error 5"},
        {Variant("abc"), "abc"},
        {Variant(std::numeric_limits<double>::infinity()), "1.#INF"},
    };
    for (const TextCase& c : cases) {
        // The failure message prints the stored form instead of the Variant itself, so it doesn't
        // depend on ValueText, the very function that has just given an unexpected answer.
        EXPECT_EQ(ValueText(c.value).toStdString(), c.text) << ::testing::PrintToString(c.value.raw());
    }
}

// Empty has a text, the empty string, but Null raises. Both array kinds are tried, one holding
// Variants and one holding plain 32-bit numbers, and they must raise the same error.
TEST(ValueTextTest, NullAndArraysHaveNoText) {
    EXPECT_EQ(RaisedNumber([] { ValueText(Variant::MakeNull()); }), ErrorInvalidUseOfNull);
    EXPECT_EQ(RaisedNumber([] { ValueText(List()); }), ErrorTypeMismatch);
    EXPECT_EQ(RaisedNumber([] { ValueText(Variant(std::vector<int32_t>{1})); }), ErrorTypeMismatch);
}

TEST(RuntimeErrorTest, NumbersCarryTheirTexts) {
    const std::pair<RuntimeErrorNumber, const char*> cases[] = {
        {ErrorOverflow, "Overflow"},
        {ErrorSubscriptOutOfRange, "Subscript out of range"},
        {ErrorDivisionByZero, "Division by zero"},
        {ErrorTypeMismatch, "Type mismatch"},
        {ErrorInvalidUseOfNull, "Invalid use of Null"},
        {ErrorInvalidProcedureCall, "Invalid procedure call or argument"},
    };
    for (const auto& [number, text] : cases) {
        try {
            RaiseRuntimeError(number);
            // Reached only when the call returns normally. Without this line a RaiseRuntimeError
            // that raised nothing would skip both checks in the handler and the row would pass.
            ADD_FAILURE() << "nothing raised for " << number;
        } catch (const Error& error) {
            EXPECT_EQ(error.number, number);
            EXPECT_EQ(error.text.toStdString(), text);
        }
    }
}

// One conversion to Long. When error is not 0 the expected value is never looked at, and those
// rows just carry 0 there.
struct LongCase {
    Variant value;
    int64_t expected;  // or the error number below
    int32_t error;
};

// A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, while 2.5001 is past the half and
// gives 3. The range is judged after rounding, so 2147483647.4 fits but 2147483647.5 rounds to
// 2147483648 and overflows, and -2147483648.5 rounds back to the least Long. NaN counts as
// overflow. Empty converts to 0, yet an empty string is a type mismatch; text may have blanks
// around the number.
TEST(ValueConversionTest, LongRoundsHalvesToEven) {
    const LongCase cases[] = {
        {Variant(2.5), 2, 0},
        {Variant(3.5), 4, 0},
        {Variant(-2.5), -2, 0},
        {Variant(-3.5), -4, 0},
        {Variant(0.5), 0, 0},
        {Variant(1.5f), 2, 0},
        {Variant(2.4999), 2, 0},
        {Variant(2.5001), 3, 0},
        {Currency(2.5), 2, 0},
        {Currency(3.5), 4, 0},
        {Currency(-2.5), -2, 0},
        {Currency(-2.5001), -3, 0},
        {Variant("2.5"), 2, 0},
        {Variant(" 7 "), 7, 0},
        {Variant(), 0, 0},
        {Variant(true), -1, 0},
        {Variant(int16_t{-300}), -300, 0},
        {Decimal(0, 35, 1, true), -4, 0},
        {Variant(2147483647.4), 2147483647, 0},
        {Variant(-2147483648.5), -2147483648LL, 0},
        {Variant(2147483647.5), 0, ErrorOverflow},
        {Variant(1e300), 0, ErrorOverflow},
        {Variant(std::nan("")), 0, ErrorOverflow},
        {Variant("abc"), 0, ErrorTypeMismatch},
        {Variant(""), 0, ErrorTypeMismatch},
        {Variant::MakeNull(), 0, ErrorInvalidUseOfNull},
        {List(), 0, ErrorTypeMismatch},
        {Variant::MakeError(3), 0, ErrorTypeMismatch},
    };
    for (const LongCase& c : cases) {
        // RaisedNumber takes a call without a result, so the converted value comes out through
        // this captured variable. It keeps its 0 when the conversion raises, which is why it is
        // compared only in rows without an error.
        int32_t result = 0;
        EXPECT_EQ(RaisedNumber([&] { result = ValueToLong(c.value); }), c.error) << ::testing::PrintToString(c.value);
        if (c.error == 0) {
            EXPECT_EQ(result, c.expected) << ::testing::PrintToString(c.value);
        }
    }
}

TEST(ValueConversionTest, NarrowKindsCheckTheirRange) {
    // Here too rounding comes before the range check. 32766.5 goes to the even 32766 and -32768.5
    // to -32768, both in range, while 32767.5 goes to 32768, one too many for an Integer.
    EXPECT_EQ(ValueToInteger(Variant(32766.5)), 32766);
    EXPECT_EQ(ValueToInteger(Variant(-32768.5)), -32768);
    EXPECT_EQ(RaisedNumber([] { ValueToInteger(Variant(32767.5)); }), ErrorOverflow);
    EXPECT_EQ(RaisedNumber([] { ValueToInteger(Variant(int32_t{40000})); }), ErrorOverflow);
    // -0.5 rounds to zero and so is a valid Byte, although the input is negative; a whole -1 is
    // not. At the top 254.5 gives 254, and 255.5 gives 256 and overflows.
    EXPECT_EQ(ValueToByte(Variant(-0.5)), 0);
    EXPECT_EQ(ValueToByte(Variant(254.5)), 254);
    EXPECT_EQ(RaisedNumber([] { ValueToByte(Variant(255.5)); }), ErrorOverflow);
    EXPECT_EQ(RaisedNumber([] { ValueToByte(Variant(int32_t{-1})); }), ErrorOverflow);
    EXPECT_EQ(ValueToSingle(Variant(0.1)), 0.1f);
    EXPECT_EQ(ValueToSingle(Variant("1.5")), 1.5f);
    // The largest finite float is about 3.4e38, so 1e39 must raise instead of turning into
    // infinity.
    EXPECT_EQ(RaisedNumber([] { ValueToSingle(Variant(1e39)); }), ErrorOverflow);
    EXPECT_EQ(ValueToDouble(Variant::MakeCurrency(12345)), 1.2345);
    EXPECT_EQ(ValueToDouble(Variant("-1.25")), -1.25);
    EXPECT_EQ(ValueToDouble(Variant(true)), -1.0);
    EXPECT_EQ(RaisedNumber([] { ValueToDouble(Variant("1x")); }), ErrorTypeMismatch);
    // The result is the stored count of ten-thousandths, not units: 5 gives 50000.
    EXPECT_EQ(ValueToCurrency(Variant(int32_t{5})), 50000);
    EXPECT_EQ(ValueToCurrency(Variant(2.5)), 25000);
    // Rounding happens on the fourth decimal, again half to even: 0.00025 is 2.5 ten-thousandths
    // and gives 2, and -0.00035 is -3.5 and gives -4.
    EXPECT_EQ(ValueToCurrency(Variant(0.00025)), 2);
    EXPECT_EQ(ValueToCurrency(Variant(-0.00035)), -4);
    EXPECT_EQ(ValueToCurrency(Variant::MakeCurrency(-7)), -7);
    // 1e15 units would need a count of 1e19, beyond the 64-bit limit of about 9.22e18.
    EXPECT_EQ(RaisedNumber([] { ValueToCurrency(Variant(1e15)); }), ErrorOverflow);
}

using Binary = Variant (*)(const Variant&, const Variant&);

// One binary operation with its operands. The function pointer lets a single loop run sums,
// quotients, remainders and powers alike, and the name identifies the row when it fails.
struct ArithmeticCase {
    const char* name;
    Binary op;
    Variant left;
    Variant right;
    Variant expected;  // Empty when an error is expected
    int32_t error;
};

const Variant MaxLong(int32_t{2147483647});
// Written as a difference because 2147483648 does not fit a 32-bit int, so the minus sign would be
// applied to a wider type.
const Variant MinLong(int32_t{-2147483647 - 1});

// Whole operands give a Long, and a Long result that doesn't fit becomes a Double: 65536 * 65536
// gives 4294967296.0. Currency stays Currency beside a Long or another Currency but gives way to a
// Double. A Currency or Double result that is too large has nothing wider to move to and raises
// Overflow. Text is never converted here, so "1" + 1 is a type mismatch.
TEST(ValueArithmeticTest, PromotesAndRaisesByTheTable) {
    // A Currency product is rescaled with halves to even: counts 1 * 5000 / 10000 is 0.5 and gives
    // 0, 3 * 5000 / 10000 is 1.5 and gives 2. Whole division and Mod round both operands first:
    // 6.5 becomes 6 and 6 / 4 gives 1, while a divisor of 0.4 becomes 0 and raises division by
    // zero. The least Long with -1 needs care in both, since the plain C++ operators overflow
    // there; the quotient becomes a Double and the remainder is 0.
    const ArithmeticCase cases[] = {
        {"long sum", AddValues, Variant(int32_t{1}), Variant(int32_t{2}), Variant(int32_t{3}), 0},
        {"long sum overflows into a double", AddValues, MaxLong, Variant(int32_t{1}), Variant(2147483648.0), 0},
        {"long difference overflows", SubtractValues, MinLong, Variant(int32_t{1}), Variant(-2147483649.0), 0},
        {"long product overflows", MultiplyValues, Variant(int32_t{65536}), Variant(int32_t{65536}),
         Variant(4294967296.0), 0},
        {"long product", MultiplyValues, Variant(int32_t{-6}), Variant(int32_t{7}), Variant(int32_t{-42}), 0},
        {"integer and byte give a long", AddValues, Variant(int16_t{32767}), Variant(uint8_t{1}),
         Variant(int32_t{32768}), 0},
        {"true is -1", AddValues, Variant(true), Variant(int32_t{1}), Variant(int32_t{0}), 0},
        {"empty is 0", SubtractValues, Variant(), Variant(int32_t{4}), Variant(int32_t{-4}), 0},
        {"single gives a double", AddValues, Variant(1.5f), Variant(int32_t{1}), Variant(2.5), 0},
        {"doubles", AddValues, Variant(0.1), Variant(0.2), Variant(0.1 + 0.2), 0},
        {"date gives a double", AddValues, Variant::MakeDate(1.0), Variant(int32_t{1}), Variant(2.0), 0},
        {"decimal gives a double", MultiplyValues, Decimal(0, 15, 1, false), Variant(int32_t{2}), Variant(3.0), 0},
        {"currency and long", AddValues, Currency(1.5), Variant(int32_t{1}), Currency(2.5), 0},
        {"currency difference", SubtractValues, Variant(int32_t{1}), Currency(0.0001), Currency(0.9999), 0},
        {"currency and double", AddValues, Currency(1.5), Variant(0.25), Variant(1.75), 0},
        {"currency product", MultiplyValues, Currency(1.5), Currency(1.5), Currency(2.25), 0},
        {"currency product half to even down", MultiplyValues, Currency(0.0001), Currency(0.5), Currency(0), 0},
        {"currency product half to even up", MultiplyValues, Currency(0.0003), Currency(0.5), Currency(0.0002), 0},
        {"currency times long", MultiplyValues, Currency(-1.25), Variant(int32_t{3}), Currency(-3.75), 0},
        {"currency sum overflows", AddValues, Variant::MakeCurrency(std::numeric_limits<int64_t>::max()),
         Variant::MakeCurrency(1), Variant(), ErrorOverflow},
        {"currency product overflows", MultiplyValues, Currency(1e14), Currency(1e14), Variant(), ErrorOverflow},
        {"double overflows", MultiplyValues, Variant(1e308), Variant(int32_t{10}), Variant(), ErrorOverflow},
        {"quotient is a double", DivideValues, Variant(int32_t{6}), Variant(int32_t{3}), Variant(2.0), 0},
        {"quotient", DivideValues, Variant(int32_t{1}), Variant(int32_t{2}), Variant(0.5), 0},
        {"currency quotient", DivideValues, Currency(1), Variant(int32_t{4}), Variant(0.25), 0},
        {"division by zero", DivideValues, Variant(int32_t{1}), Variant(int32_t{0}), Variant(), ErrorDivisionByZero},
        {"division by empty", DivideValues, Variant(0.0), Variant(), Variant(), ErrorDivisionByZero},
        {"whole quotient truncates", IntegerDivideValues, Variant(int32_t{7}), Variant(int32_t{2}),
         Variant(int32_t{3}), 0},
        {"whole quotient truncates toward zero", IntegerDivideValues, Variant(int32_t{-7}), Variant(int32_t{2}),
         Variant(int32_t{-3}), 0},
        {"whole quotient rounds 7.5 to 8", IntegerDivideValues, Variant(7.5), Variant(int32_t{2}),
         Variant(int32_t{4}), 0},
        {"whole quotient rounds 6.5 to 6", IntegerDivideValues, Variant(6.5), Variant(int32_t{4}),
         Variant(int32_t{1}), 0},
        {"whole quotient of a currency", IntegerDivideValues, Currency(9.5), Variant(int32_t{2}),
         Variant(int32_t{5}), 0},
        {"whole quotient by a divisor rounding to 0", IntegerDivideValues, Variant(int32_t{5}), Variant(0.4),
         Variant(), ErrorDivisionByZero},
        {"whole quotient by 0", IntegerDivideValues, Variant(int32_t{5}), Variant(int32_t{0}), Variant(),
         ErrorDivisionByZero},
        {"whole quotient beyond a long", IntegerDivideValues, MinLong, Variant(int32_t{-1}),
         Variant(2147483648.0), 0},
        {"whole quotient of big doubles", IntegerDivideValues, Variant(1e20), Variant(int32_t{-1}), Variant(-1e20),
         0},
        {"mod", ModuloValues, Variant(int32_t{7}), Variant(int32_t{3}), Variant(int32_t{1}), 0},
        {"mod keeps the left sign", ModuloValues, Variant(int32_t{-7}), Variant(int32_t{3}), Variant(int32_t{-1}), 0},
        {"mod ignores the right sign", ModuloValues, Variant(int32_t{7}), Variant(int32_t{-3}), Variant(int32_t{1}),
         0},
        {"mod rounds 5.5 to 6", ModuloValues, Variant(5.5), Variant(int32_t{4}), Variant(int32_t{2}), 0},
        {"mod rounds 4.5 to 4", ModuloValues, Variant(4.5), Variant(int32_t{3}), Variant(int32_t{1}), 0},
        {"mod of a big double", ModuloValues, Variant(1e20), Variant(int32_t{7}), Variant(int32_t{2}), 0},
        {"mod of the smallest long by -1", ModuloValues, MinLong, Variant(int32_t{-1}), Variant(int32_t{0}), 0},
        {"mod by 0", ModuloValues, Variant(int32_t{7}), Variant(0.2), Variant(), ErrorDivisionByZero},
        {"power", PowerValues, Variant(int32_t{2}), Variant(int32_t{10}), Variant(1024.0), 0},
        {"power below 1", PowerValues, Variant(int32_t{2}), Variant(int32_t{-1}), Variant(0.5), 0},
        {"root of a negative whole power", PowerValues, Variant(int32_t{-8}), Variant(int32_t{3}), Variant(-512.0),
         0},
        {"zero to a negative power", PowerValues, Variant(0.0), Variant(int32_t{-1}), Variant(),
         ErrorDivisionByZero},
        {"negative base, fractional power", PowerValues, Variant(int32_t{-8}), Variant(0.5), Variant(),
         ErrorInvalidProcedureCall},
        {"power overflows", PowerValues, Variant(int32_t{10}), Variant(int32_t{400}), Variant(), ErrorOverflow},
        {"text operand", AddValues, Variant("1"), Variant(int32_t{1}), Variant(), ErrorTypeMismatch},
        {"null operand", MultiplyValues, Variant(int32_t{1}), Variant::MakeNull(), Variant(), ErrorInvalidUseOfNull},
        {"list operand", SubtractValues, List(), Variant(int32_t{1}), Variant(), ErrorTypeMismatch},
        {"error value operand", ModuloValues, Variant::MakeError(5), Variant(int32_t{1}), Variant(),
         ErrorTypeMismatch},
    };
    for (const ArithmeticCase& c : cases) {
        Variant result;
        // If an operation raises, result stays Empty; the error number decides such a row alone.
        EXPECT_EQ(RaisedNumber([&] { result = c.op(c.left, c.right); }), c.error) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(result, c.expected) << c.name;
        }
    }
}

// The kind can change: a Single gives a Double, and True, which counts as -1, gives the Long 1.
// The least Long has no positive counterpart and widens to the Double 2147483648, but the least
// Currency raises Overflow.
TEST(ValueArithmeticTest, NegationKeepsTheKindClass) {
    EXPECT_EQ(NegateValue(Variant(int32_t{5})), Variant(int32_t{-5}));
    EXPECT_EQ(NegateValue(MinLong), Variant(2147483648.0));
    EXPECT_EQ(NegateValue(Variant(true)), Variant(int32_t{1}));
    EXPECT_EQ(NegateValue(Variant()), Variant(int32_t{0}));
    EXPECT_EQ(NegateValue(Variant(1.5f)), Variant(-1.5));
    EXPECT_EQ(NegateValue(Currency(2.5)), Currency(-2.5));
    EXPECT_EQ(RaisedNumber([] { NegateValue(Variant::MakeCurrency(std::numeric_limits<int64_t>::min())); }),
              ErrorOverflow);
    EXPECT_EQ(RaisedNumber([] { NegateValue(Variant("1")); }), ErrorTypeMismatch);
}

// The comparison must return exactly -1, 0 or 1; another positive or negative number would fail
// the equality check.
struct CompareCase {
    Variant left;
    Variant right;
    int32_t expected;
};

// Operands are compared by exact value, without rounding to a common whole kind: -1 is less than
// -0.9999, and the largest Long is less than 2147483648.0. 0.1f compares greater than 0.1 because
// widening the Single gives about 0.1000000015.
TEST(ValueComparisonTest, ComparesNumbersAcrossKinds) {
    const CompareCase cases[] = {
        {Variant(int32_t{1}), Variant(int32_t{2}), -1},
        {Variant(int32_t{2}), Variant(int32_t{1}), 1},
        {Variant(2.0), Variant(int32_t{2}), 0},
        {Currency(1.5), Variant(int32_t{1}), 1},
        {Currency(1.5), Variant(1.5), 0},
        {Variant(int32_t{-1}), Currency(-0.9999), -1},
        {Variant(), Variant(int32_t{0}), 0},
        {Variant(true), Variant(int16_t{-1}), 0},
        {Variant(0.1f), Variant(0.1), 1},  // the Single is the wider of the two
        {Variant(MaxLong), Variant(2147483648.0), -1},
        {Variant(-std::numeric_limits<double>::infinity()), Variant(-1e308), -1},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(CompareNumbers(c.left, c.right), c.expected)
            << ::testing::PrintToString(c.left) << " vs " << ::testing::PrintToString(c.right);
    }
    EXPECT_EQ(RaisedNumber([] { CompareNumbers(Variant("1"), Variant(int32_t{1})); }), ErrorTypeMismatch);
    EXPECT_EQ(RaisedNumber([] { CompareNumbers(Variant(int32_t{1}), Variant::MakeNull()); }), ErrorInvalidUseOfNull);
}

// The order follows code units after lowering, and a prefix comes before the longer text. 'Z' (90)
// lies before '_' (95) but 'z' (122) after it, so lowering to upper case instead would change
// results. The last row needs a mapping that may lengthen the text, not one applied unit by unit.
// In new rows, a hex escape absorbs following digits and the letters a to f.
TEST(ValueComparisonTest, ComparesTextsInLowerCase) {
    const std::tuple<const char*, const char*, int32_t> cases[] = {
        {"ABC", "abc", 0},
        {"a", "B", -1},
        {"ab", "a", 1},
        {"", "", 0},
        {"", "a", -1},
        {"Z", "_", 1},  // lower-cased first: 'z' comes after '_'
        {"\xC3\x84rger", "\xC3\xA4rger", 0},
        {"\xC4\xB0", "i\xCC\x87", 0},  // capital I with dot lowers to two code units
    };
    for (const auto& [left, right, expected] : cases) {
        EXPECT_EQ(CompareTextsIgnoringCase(QString::fromUtf8(left), QString::fromUtf8(right)), expected)
            << left << " vs " << right;
    }
}

// Truth is tested on the unrounded number, so 0.5 and a Currency of one ten-thousandth are true,
// though both would round to 0 as a Long. Text is read as a number first: "0" is false despite not
// being empty.
TEST(ValueTruthTest, ZeroIsFalse) {
    const std::pair<Variant, bool> cases[] = {
        {Variant(int32_t{0}), false},  {Variant(int32_t{-1}), true}, {Variant(0.5), true},
        {Variant(), false},            {Variant(false), false},      {Variant(true), true},
        {Variant("0"), false},         {Variant(" 2 "), true},       {Variant::MakeCurrency(1), true},
        {Variant(-0.0), false},        {Variant(0.0f), false},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(ValueIsTrue(value), expected) << ::testing::PrintToString(value);
    }
    // Text that is no number raises, and Null raises too instead of counting as false.
    EXPECT_EQ(RaisedNumber([] { ValueIsTrue(Variant("x")); }), ErrorTypeMismatch);
    EXPECT_EQ(RaisedNumber([] { ValueIsTrue(Variant::MakeNull()); }), ErrorInvalidUseOfNull);
}

}  // namespace
}  // namespace tk
