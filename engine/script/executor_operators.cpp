/*
 * Computes a binary operator or Not on tagged values, in number mode or text mode.
 * ApplyBinaryOperator joins texts for '&', tries a shortcut for two Longs, and otherwise lets the
 * operand types choose the mode. Number mode passes arithmetic on to the value_ops functions,
 * while text mode joins or compares and rejects the rest through Fail. No state is kept between
 * calls.
 */
#include "engine/script/executor_operators.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/language/expression_compiler.h"
#include "engine/script/value_ops.h"

#include <limits>

namespace tk {

namespace {

[[noreturn]] void RaiseMathematicalOperatorError(const Variant& left, const Variant& right) {
    Fail(QStringLiteral("Mathematical operator does not work with these parameters: \"%1\" and/or \"%2\".")
             .arg(ValueText(left), ValueText(right)));
}

[[noreturn]] void RaiseOperatorError() {
    Fail(QStringLiteral("Operator error. Please report this problem, including the script itself."));
}

// Truth is the Long 1, not -1, so a result can go on into arithmetic: (3 < 5) + 1 gives 2.
Variant Truth(bool value) { return Variant(int32_t(value ? 1 : 0)); }

bool IsComparison(uint8_t code) {
    return code == '=' || code == '<' || code == '>' || code == OperatorCode::LessEqual ||
           code == OperatorCode::GreaterEqual || code == OperatorCode::Unequal;
}

// The sign of order carries a three-way comparison. The default branch takes any other code for
// Unequal, so callers check IsComparison first.
bool ComparisonHolds(uint8_t code, int32_t order) {
    switch (code) {
        case '=': return order == 0;
        case '<': return order < 0;
        case '>': return order > 0;
        case OperatorCode::LessEqual: return order <= 0;
        case OperatorCode::GreaterEqual: return order >= 0;
        default: return order != 0;  // Unequal
    }
}

// Whole-number operands of the common case, computed without the general
// rules: the same results, a Long or a Double when it does not fit.
bool TryLongOperator(uint8_t code, int32_t left, int32_t right, Variant& result) {
    // 64 bits hold every result here: even -2147483648 times itself is only 2 to the power of 62.
    int64_t value = 0;
    switch (code) {
        case '+': value = int64_t(left) + right; break;
        case '-': value = int64_t(left) - right; break;
        case '*': value = int64_t(left) * right; break;
        // Division, powers and logic are refused with result untouched, and the caller goes on to
        // the general rules.
        default:
            if (!IsComparison(code)) return false;
            result = Truth(ComparisonHolds(code, left < right ? -1 : (left > right ? 1 : 0)));
            return true;
    }
    // 2147483647 + 1 is 2147483648, one above the Long range, so it comes back as a Double instead
    // of wrapping round.
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        result = Variant(static_cast<int32_t>(value));
    else
        result = Variant(static_cast<double>(value));
    return true;
}

// The logic operators weigh the truth of each whole operand, not its bits, so they yield only 1 or
// 0.
Variant NumberModeOperator(uint8_t code, const Variant& left, const Variant& right) {
    switch (code) {
        case '+': return AddValues(left, right);
        case '-': return SubtractValues(left, right);
        case '*': return MultiplyValues(left, right);
        case '/': return DivideValues(left, right);
        case '\\': return IntegerDivideValues(left, right);
        case OperatorCode::Mod: return ModuloValues(left, right);
        case '^': return PowerValues(left, right);
        case OperatorCode::And: return Truth(ValueIsTrue(left) && ValueIsTrue(right));
        case OperatorCode::Or: return Truth(ValueIsTrue(left) || ValueIsTrue(right));
        case OperatorCode::Xor: return Truth(ValueIsTrue(left) != ValueIsTrue(right));
        case OperatorCode::Eqv: return Truth(ValueIsTrue(left) == ValueIsTrue(right));
        case OperatorCode::Imp: return Truth(!ValueIsTrue(left) || ValueIsTrue(right));
        default:
            if (IsComparison(code)) return Truth(ComparisonHolds(code, CompareNumbers(left, right)));
            RaiseOperatorError();
    }
}

Variant TextModeOperator(uint8_t code, const Variant& left, const Variant& right) {
    if (code == '+') return Variant(ValueText(left) + ValueText(right));
    if (IsComparison(code))
        return Truth(ComparisonHolds(code, CompareTextsIgnoringCase(ValueText(left), ValueText(right))));
    // Known operators without a text meaning name both operands in the message; an unknown code
    // gets the general operator error.
    switch (code) {
        case '-':
        case '*':
        case '/':
        case '\\':
        case OperatorCode::Mod:
        case '^':
        case OperatorCode::And:
        case OperatorCode::Or:
        case OperatorCode::Xor:
        case OperatorCode::Eqv:
        case OperatorCode::Imp: RaiseMathematicalOperatorError(left, right);
        default: RaiseOperatorError();
    }
}

}  // namespace

Variant ApplyBinaryOperator(uint8_t code, const Variant& left, const Variant& right) {
    // This comes before any look at the types, so two numbers are joined as well: 1 & 2 gives
    // "12".
    if (code == '&') return Variant(ValueText(left) + ValueText(right));
    const Variant::Type leftType = left.type();
    const Variant::Type rightType = right.type();
    if (leftType == Variant::Long && rightType == Variant::Long) {
        Variant result;
        if (TryLongOperator(code, left.asLong(), right.asLong(), result)) return result;
    }
    if (leftType != Variant::String && rightType != Variant::String) return NumberModeOperator(code, left, right);
    // Texts that are both numbers compare by value: "10" < "9" gives 0, though as text "10" would
    // sort first. If either side fails the test, both are treated as text, so "abc" + 3 gives
    // "abc3".
    if (IsStrictNumber(left) && IsStrictNumber(right))
        return NumberModeOperator(code, Variant(ToNumber(left)), Variant(ToNumber(right)));
    return TextModeOperator(code, left, right);
}

Variant ApplyNotOperator(const Variant& operand) {
    if (operand.isText()) {
        if (!IsStrictNumber(operand))
            Fail(QStringLiteral("Negation operator does not work with this parameter: \"%1\".")
                     .arg(ValueText(operand)));
        // The text is converted first, so its numeric value decides the truth.
        return Truth(!ValueIsTrue(Variant(ToNumber(operand))));
    }
    return Truth(!ValueIsTrue(operand));
}

}  // namespace tk
