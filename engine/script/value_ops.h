#pragma once

// The run-time rules of the script language's values: the text of a value,
// conversions to numbers with the script rounding, and the arithmetic and
// comparisons of tagged values. Failures raise the run-time errors of the
// language with their numbers (RuntimeError below).

#include "engine/base/variant.h"

#include <QString>

#include <cstdint>

namespace tk {

// The numbers and texts of the run-time conversion errors.
enum RuntimeErrorNumber : int32_t {
    ErrorInvalidProcedureCall = 5,   // "Invalid procedure call or argument"
    ErrorOverflow = 6,               // "Overflow"
    ErrorSubscriptOutOfRange = 9,    // "Subscript out of range"
    ErrorDivisionByZero = 11,        // "Division by zero"
    ErrorTypeMismatch = 13,          // "Type mismatch"
    ErrorInvalidUseOfNull = 94,      // "Invalid use of Null"
};
[[noreturn]] void RaiseRuntimeError(RuntimeErrorNumber number);

// The text of a value: Empty gives "", a Boolean "True" or "False", whole
// numbers their decimal digits, a Single 7 and a Double 15 significant digits
// (an exponent "E+nn"/"E-nn" outside 1E-5 .. 1E+15), a Currency up to four
// decimals; Null raises 94, an array 13.
QString ValueText(const Variant& value);

// Whole numbers by rounding to the nearest, halves to the even neighbour.
// Texts convert through their number (a text that is none raises 13); Empty
// is 0; a value outside the range raises 6.
int32_t ValueToLong(const Variant& value);
int16_t ValueToInteger(const Variant& value);
uint8_t ValueToByte(const Variant& value);
double ValueToDouble(const Variant& value);
float ValueToSingle(const Variant& value);
int64_t ValueToCurrency(const Variant& value);  // x 10,000

// A number kind (numbers, Empty as 0). Texts are the executor's to convert
// before it calls the arithmetic; a text operand raises 13 here.
// Whole operands (Byte, Integer, Long, Boolean, Empty) give a Long, or a
// Double when the result does not fit; a Currency with whole operands gives
// a Currency (overflow raises 6); any Single, Double, Date or Decimal gives
// a Double.
Variant AddValues(const Variant& left, const Variant& right);
Variant SubtractValues(const Variant& left, const Variant& right);
Variant MultiplyValues(const Variant& left, const Variant& right);
// Always a Double; division by zero raises 11.
Variant DivideValues(const Variant& left, const Variant& right);
// Both operands rounded to whole numbers first; the quotient truncated
// toward zero; zero raises 11; a Long (a Double beyond its range).
Variant IntegerDivideValues(const Variant& left, const Variant& right);
// Remainder of the operands rounded to whole numbers, with the sign of the left.
Variant ModuloValues(const Variant& left, const Variant& right);
// A Double; zero to a negative power raises 11, a negative base to a
// fractional power 5.
Variant PowerValues(const Variant& left, const Variant& right);
Variant NegateValue(const Variant& value);

// Numeric comparison: -1, 0 or 1.
int32_t CompareNumbers(const Variant& left, const Variant& right);
// Both texts lower-cased and compared code unit by code unit: -1, 0 or 1.
int32_t CompareTextsIgnoringCase(const QString& left, const QString& right);

// A truth value as scripts read one: 0 false, any other number true.
bool ValueIsTrue(const Variant& value);

}  // namespace tk
