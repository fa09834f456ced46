#include "engine/script/value_ops.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tk {

namespace {

constexpr int64_t CurrencyScale = 10000;
constexpr int64_t LongMin = std::numeric_limits<int32_t>::min();
constexpr int64_t LongMax = std::numeric_limits<int32_t>::max();
// 2^63: whole doubles below it in magnitude fit an int64.
constexpr double Int64Bound = 9223372036854775808.0;

// The classes the arithmetic promotes through: whole numbers (held exactly),
// Currency (held scaled), and everything floating.
enum class NumberClass : uint8_t { Whole, Currency, Floating };

struct Operand {
    NumberClass cls;
    int64_t whole;  // the value, or the scaled Currency
    double floating;
};

// Read straight from the stored form: texts and arrays keep an Empty code
// there, so their kind is tested first.
uint16_t ScalarCode(const Variant& value) {
    uint16_t code;
    std::memcpy(&code, value.raw().data(), sizeof code);
    return code;
}

Operand Whole(int64_t v) { return {NumberClass::Whole, v, 0.0}; }
Operand Floating(double v) { return {NumberClass::Floating, 0, v}; }

// A number operand of the arithmetic; texts are the caller's to convert.
Operand ReadOperand(const Variant& value) {
    if (value.isText() || value.isArray()) RaiseRuntimeError(ErrorTypeMismatch);
    switch (ScalarCode(value)) {
        case Variant::Empty: return Whole(0);
        case Variant::Long: return Whole(value.asLong());
        case Variant::Integer: return Whole(value.asInteger());
        case Variant::Byte: return Whole(value.asByte());
        case Variant::Boolean: return Whole(value.asBoolean() ? -1 : 0);
        case Variant::Double: return Floating(value.asDouble());
        case Variant::Single: return Floating(value.asSingle());
        case Variant::Date: return Floating(value.asDate());
        case Variant::Decimal: return Floating(ToNumber(value));
        case Variant::Currency: return {NumberClass::Currency, value.asCurrency(), 0.0};
        case Variant::Null: RaiseRuntimeError(ErrorInvalidUseOfNull);
        default: RaiseRuntimeError(ErrorTypeMismatch);
    }
}

// As ReadOperand, but a text that is strictly a number gives that number.
Operand ReadConvertible(const Variant& value) {
    if (!value.isText()) return ReadOperand(value);
    if (!IsStrictNumber(value)) RaiseRuntimeError(ErrorTypeMismatch);
    return Floating(ToNumber(value));
}

double AsDouble(const Operand& o) {
    switch (o.cls) {
        case NumberClass::Whole: return static_cast<double>(o.whole);
        case NumberClass::Currency: return static_cast<double>(o.whole) / CurrencyScale;
        case NumberClass::Floating: break;
    }
    return o.floating;
}

// Scaled Currency of a whole or Currency operand; whole operands are within
// the Long range, so the product cannot overflow.
int64_t AsScaled(const Operand& o) { return o.cls == NumberClass::Currency ? o.whole : o.whole * CurrencyScale; }

// Rounds a scaled Currency to a whole number, halves to the even neighbour.
int64_t RoundScaled(int64_t scaled) {
    int64_t quotient = scaled / CurrencyScale;
    const int64_t remainder = scaled % CurrencyScale;
    const int64_t magnitude = remainder < 0 ? -remainder : remainder;
    if (magnitude > CurrencyScale / 2 || (magnitude == CurrencyScale / 2 && (quotient & 1) != 0)) {
        quotient += remainder < 0 ? -1 : 1;
    }
    return quotient;
}

// An operand rounded to a whole number, halves to even. The result is always
// a whole double exactly: whole operands are Longs, rounded Currency is below
// 2^53 and a rounded double is whole by construction.
double RoundedWhole(const Operand& o) {
    switch (o.cls) {
        case NumberClass::Whole: return static_cast<double>(o.whole);
        case NumberClass::Currency: return static_cast<double>(RoundScaled(o.whole));
        case NumberClass::Floating: break;
    }
    if (!std::isfinite(o.floating)) RaiseRuntimeError(ErrorOverflow);
    return std::nearbyint(o.floating);  // the default rounding mode rounds halves to even
}

int64_t RoundedInRange(const Variant& value, int64_t low, int64_t high) {
    const Operand o = ReadConvertible(value);
    if (o.cls == NumberClass::Whole) {
        if (o.whole < low || o.whole > high) RaiseRuntimeError(ErrorOverflow);
        return o.whole;
    }
    const double rounded = RoundedWhole(o);
    if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high))) {
        RaiseRuntimeError(ErrorOverflow);
    }
    return static_cast<int64_t>(rounded);
}

Variant WholeResult(int64_t v) {
    if (v >= LongMin && v <= LongMax) return Variant(static_cast<int32_t>(v));
    return Variant(static_cast<double>(v));
}

Variant FloatingResult(double v) {
    if (!std::isfinite(v)) RaiseRuntimeError(ErrorOverflow);
    return Variant(v);
}

Variant CurrencyResult(bool overflowed, int64_t scaled) {
    if (overflowed) RaiseRuntimeError(ErrorOverflow);
    return Variant::MakeCurrency(scaled);
}

bool BothLong(const Variant& left, const Variant& right) {
    return !left.isText() && !left.isArray() && !right.isText() && !right.isArray() &&
           ScalarCode(left) == Variant::Long && ScalarCode(right) == Variant::Long;
}

bool AnyFloating(const Operand& a, const Operand& b) {
    return a.cls == NumberClass::Floating || b.cls == NumberClass::Floating;
}

bool BothWhole(const Operand& a, const Operand& b) {
    return a.cls == NumberClass::Whole && b.cls == NumberClass::Whole;
}

// The product of two scaled Currencies, rounded half to even to the scale.
Variant MultiplyCurrencies(int64_t a, int64_t b) {
    const __int128 product = static_cast<__int128>(a) * b;
    __int128 quotient = product / CurrencyScale;
    const __int128 remainder = product % CurrencyScale;
    const __int128 magnitude = remainder < 0 ? -remainder : remainder;
    if (magnitude > CurrencyScale / 2 || (magnitude == CurrencyScale / 2 && (quotient & 1) != 0)) {
        quotient += remainder < 0 ? -1 : 1;
    }
    const bool overflowed =
        quotient < std::numeric_limits<int64_t>::min() || quotient > std::numeric_limits<int64_t>::max();
    return CurrencyResult(overflowed, static_cast<int64_t>(quotient));
}

// Both operands rounded to whole numbers, with the divisor checked.
struct WholePair {
    double left;
    double right;
    bool fitsInt64;
};

WholePair RoundedPair(const Variant& left, const Variant& right) {
    const double a = RoundedWhole(ReadOperand(left));
    const double b = RoundedWhole(ReadOperand(right));
    if (b == 0.0) RaiseRuntimeError(ErrorDivisionByZero);
    const bool fits = std::fabs(a) < Int64Bound && std::fabs(b) < Int64Bound;
    return {a, b, fits};
}

template <typename T>
int32_t Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Texts of numbers: the C library's general form, independent of the locale,
// with the exponent letter in upper case; -0 is written as 0.
QString FloatingText(double v, int precision) {
    if (std::isnan(v)) return QStringLiteral("-1.#IND");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("1.#INF") : QStringLiteral("-1.#INF");
    if (v == 0.0) return QStringLiteral("0");
    std::array<char, 40> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                       std::chars_format::general, precision);
    for (char* c = buffer.data(); c != written.ptr; ++c) {
        if (*c == 'e') *c = 'E';
    }
    return QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
}

// Digits of a scaled magnitude with the point before the last `scale` digits
// and trailing fraction zeros removed.
QString ScaledText(bool negative, unsigned __int128 magnitude, int scale) {
    std::array<char, 300> digits;  // reversed; a stored scale can be up to 255
    size_t count = 0;
    QString text;
    if (negative && magnitude != 0) text += u'-';
    do {
        digits[count++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    while (count < static_cast<size_t>(scale) + 1) digits[count++] = '0';
    size_t first = 0;  // skip trailing fraction zeros
    while (first < static_cast<size_t>(scale) && digits[first] == '0') ++first;
    for (size_t i = count; i-- > static_cast<size_t>(scale);) text += QLatin1Char(digits[i]);
    if (first < static_cast<size_t>(scale)) {
        text += u'.';
        for (size_t i = scale; i-- > first;) text += QLatin1Char(digits[i]);
    }
    return text;
}

QString CurrencyText(int64_t scaled) {
    const bool negative = scaled < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    return ScaledText(negative, magnitude, 4);
}

// Decimal stored form: scale in byte 2, sign in byte 3, the high 32 bits of
// the 96-bit magnitude in bytes 4-7 and the low 64 bits in bytes 8-15.
QString DecimalText(const Variant::Raw& raw) {
    uint32_t high;
    uint64_t low;
    std::memcpy(&high, raw.data() + 4, sizeof high);
    std::memcpy(&low, raw.data() + 8, sizeof low);
    const unsigned __int128 magnitude = (static_cast<unsigned __int128>(high) << 64) | low;
    return ScaledText((raw[3] & 0x80) != 0, magnitude, raw[2]);
}

// Case-folding of one code unit where it stays one code unit.
bool FoldsAlone(char16_t c) { return !QChar::isSurrogate(c) && c != 0x0130; }

}  // namespace

void RaiseRuntimeError(RuntimeErrorNumber number) {
    switch (number) {
        case ErrorOverflow: throw Error(number, QStringLiteral("Overflow"));
        case ErrorSubscriptOutOfRange: throw Error(number, QStringLiteral("Subscript out of range"));
        case ErrorDivisionByZero: throw Error(number, QStringLiteral("Division by zero"));
        case ErrorTypeMismatch: throw Error(number, QStringLiteral("Type mismatch"));
        case ErrorInvalidUseOfNull: throw Error(number, QStringLiteral("Invalid use of Null"));
        case ErrorInvalidProcedureCall: throw Error(number, QStringLiteral("Invalid procedure call or argument"));
    }
    throw Error(number, QStringLiteral("Application-defined or object-defined error"));
}

QString ValueText(const Variant& value) {
    if (value.isText()) return value.asText();
    if (value.isArray()) RaiseRuntimeError(ErrorTypeMismatch);
    switch (ScalarCode(value)) {
        case Variant::Empty: return QString();
        case Variant::Null: RaiseRuntimeError(ErrorInvalidUseOfNull);
        case Variant::Boolean: return value.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        case Variant::Long: return QString::number(value.asLong());
        case Variant::Integer: return QString::number(value.asInteger());
        case Variant::Byte: return QString::number(value.asByte());
        case Variant::Single: return FloatingText(value.asSingle(), 7);
        case Variant::Double: return FloatingText(value.asDouble(), 15);
        case Variant::Date: return FloatingText(value.asDate(), 15);
        case Variant::Currency: return CurrencyText(value.asCurrency());
        case Variant::Decimal: return DecimalText(value.raw());
        case Variant::ErrorCode: return QStringLiteral("Error %1").arg(value.asErrorCode());
        default: RaiseRuntimeError(ErrorTypeMismatch);
    }
}

int32_t ValueToLong(const Variant& value) {
    // Most values asked for a Long already are one (jump targets, indices).
    if (!value.isText() && !value.isArray() && ScalarCode(value) == Variant::Long) return value.asLong();
    return static_cast<int32_t>(RoundedInRange(value, LongMin, LongMax));
}

int16_t ValueToInteger(const Variant& value) {
    return static_cast<int16_t>(
        RoundedInRange(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

uint8_t ValueToByte(const Variant& value) { return static_cast<uint8_t>(RoundedInRange(value, 0, 255)); }

double ValueToDouble(const Variant& value) { return AsDouble(ReadConvertible(value)); }

float ValueToSingle(const Variant& value) {
    const double v = ValueToDouble(value);
    const auto single = static_cast<float>(v);
    if (std::isfinite(v) && !std::isfinite(single)) RaiseRuntimeError(ErrorOverflow);
    return single;
}

int64_t ValueToCurrency(const Variant& value) {
    const Operand o = ReadConvertible(value);
    if (o.cls != NumberClass::Floating) return AsScaled(o);
    // Scaled in double precision: a decimal half such as 0.00025 has no exact
    // binary form, and the product's own rounding is what makes it a half.
    const double scaled = std::nearbyint(o.floating * CurrencyScale);
    if (!(scaled >= -Int64Bound && scaled < Int64Bound)) RaiseRuntimeError(ErrorOverflow);
    return static_cast<int64_t>(scaled);
}

Variant AddValues(const Variant& left, const Variant& right) {
    if (BothLong(left, right)) return WholeResult(int64_t(left.asLong()) + right.asLong());
    const Operand a = ReadOperand(left);
    const Operand b = ReadOperand(right);
    if (BothWhole(a, b)) return WholeResult(a.whole + b.whole);
    if (AnyFloating(a, b)) return FloatingResult(AsDouble(a) + AsDouble(b));
    int64_t sum;
    const bool overflowed = __builtin_add_overflow(AsScaled(a), AsScaled(b), &sum);
    return CurrencyResult(overflowed, sum);
}

Variant SubtractValues(const Variant& left, const Variant& right) {
    if (BothLong(left, right)) return WholeResult(int64_t(left.asLong()) - right.asLong());
    const Operand a = ReadOperand(left);
    const Operand b = ReadOperand(right);
    if (BothWhole(a, b)) return WholeResult(a.whole - b.whole);
    if (AnyFloating(a, b)) return FloatingResult(AsDouble(a) - AsDouble(b));
    int64_t difference;
    const bool overflowed = __builtin_sub_overflow(AsScaled(a), AsScaled(b), &difference);
    return CurrencyResult(overflowed, difference);
}

Variant MultiplyValues(const Variant& left, const Variant& right) {
    if (BothLong(left, right)) return WholeResult(int64_t(left.asLong()) * right.asLong());
    const Operand a = ReadOperand(left);
    const Operand b = ReadOperand(right);
    if (BothWhole(a, b)) return WholeResult(a.whole * b.whole);
    if (AnyFloating(a, b)) return FloatingResult(AsDouble(a) * AsDouble(b));
    if (a.cls == NumberClass::Currency && b.cls == NumberClass::Currency) return MultiplyCurrencies(a.whole, b.whole);
    int64_t product;
    const bool overflowed = __builtin_mul_overflow(a.whole, b.whole, &product);
    return CurrencyResult(overflowed, product);
}

Variant DivideValues(const Variant& left, const Variant& right) {
    const Operand a = ReadOperand(left);
    const Operand b = ReadOperand(right);
    const double divisor = AsDouble(b);
    if (divisor == 0.0) RaiseRuntimeError(ErrorDivisionByZero);
    return FloatingResult(AsDouble(a) / divisor);
}

Variant IntegerDivideValues(const Variant& left, const Variant& right) {
    if (BothLong(left, right)) {
        const int64_t b = right.asLong();
        if (b == 0) RaiseRuntimeError(ErrorDivisionByZero);
        return WholeResult(left.asLong() / b);
    }
    const WholePair p = RoundedPair(left, right);
    if (p.fitsInt64) {
        const auto a = static_cast<int64_t>(p.left);
        const auto b = static_cast<int64_t>(p.right);
        if (b != -1) return WholeResult(a / b);
    }
    return FloatingResult(std::trunc(p.left / p.right));
}

Variant ModuloValues(const Variant& left, const Variant& right) {
    if (BothLong(left, right)) {
        const int64_t b = right.asLong();
        if (b == 0) RaiseRuntimeError(ErrorDivisionByZero);
        return WholeResult(left.asLong() % b);
    }
    const WholePair p = RoundedPair(left, right);
    if (p.fitsInt64) {
        const auto b = static_cast<int64_t>(p.right);
        if (b == -1) return Variant(int32_t{0});
        return WholeResult(static_cast<int64_t>(p.left) % b);
    }
    // fmod is exact and keeps the sign of the left operand.
    const double remainder = std::fmod(p.left, p.right);
    if (std::fabs(remainder) < Int64Bound) return WholeResult(static_cast<int64_t>(remainder));
    return FloatingResult(remainder);
}

Variant PowerValues(const Variant& left, const Variant& right) {
    const double base = AsDouble(ReadOperand(left));
    const double exponent = AsDouble(ReadOperand(right));
    if (base == 0.0 && exponent < 0.0) RaiseRuntimeError(ErrorDivisionByZero);
    const double result = std::pow(base, exponent);
    if (std::isnan(result) && !std::isnan(base) && !std::isnan(exponent)) {
        RaiseRuntimeError(ErrorInvalidProcedureCall);  // a negative base to a fractional power
    }
    return FloatingResult(result);
}

Variant NegateValue(const Variant& value) {
    const Operand o = ReadOperand(value);
    switch (o.cls) {
        case NumberClass::Whole: return WholeResult(-o.whole);
        case NumberClass::Currency: {
            int64_t negated;
            const bool overflowed = __builtin_sub_overflow(int64_t{0}, o.whole, &negated);
            return CurrencyResult(overflowed, negated);
        }
        case NumberClass::Floating: break;
    }
    return FloatingResult(-o.floating);
}

int32_t CompareNumbers(const Variant& left, const Variant& right) {
    if (BothLong(left, right)) return Order(left.asLong(), right.asLong());
    const Operand a = ReadOperand(left);
    const Operand b = ReadOperand(right);
    if (BothWhole(a, b)) return Order(a.whole, b.whole);
    if (!AnyFloating(a, b)) return Order(AsScaled(a), AsScaled(b));
    return Order(AsDouble(a), AsDouble(b));
}

int32_t CompareTextsIgnoringCase(const QString& left, const QString& right) {
    const qsizetype shorter = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < shorter; ++i) {
        const char16_t a = left[i].unicode();
        const char16_t b = right[i].unicode();
        if (!FoldsAlone(a) || !FoldsAlone(b)) {
            // Characters whose lower case is not one code unit: the whole texts.
            return Order(left.toLower(), right.toLower());
        }
        const char16_t la = QChar::toLower(a);
        const char16_t lb = QChar::toLower(b);
        if (la != lb) return la < lb ? -1 : 1;
    }
    return Order(left.size(), right.size());
}

bool ValueIsTrue(const Variant& value) {
    const Operand o = ReadConvertible(value);
    return o.cls == NumberClass::Floating ? o.floating != 0.0 : o.whole != 0;
}

}  // namespace tk
