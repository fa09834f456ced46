#pragma once

// Turns the text of one expression into postfix tokens for one value stack:
// operands and operators stay in written order and an ApplyOperator token is
// inserted wherever the newest operator not yet applied must be applied.
// Brackets only steer the ordering and are removed at the end.

#include "engine/language/script_records.h"

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tk {

// The codes of Operator tokens: the operator's own character, "l" "g" "u" for
// "<=" ">=" "<>", the first letter of a word operator, and the brackets while
// compiling.
namespace OperatorCode {
inline constexpr uint8_t LessEqual = 'l';
inline constexpr uint8_t GreaterEqual = 'g';
inline constexpr uint8_t Unequal = 'u';
inline constexpr uint8_t And = 'A';
inline constexpr uint8_t Or = 'O';
inline constexpr uint8_t Xor = 'X';
inline constexpr uint8_t Eqv = 'E';
inline constexpr uint8_t Imp = 'I';
inline constexpr uint8_t Not = 'N';
inline constexpr uint8_t Mod = 'M';
inline constexpr uint8_t OpenBracket = '(';
inline constexpr uint8_t CloseBracket = ')';
inline constexpr uint8_t End = 0;
}  // namespace OperatorCode

// Appends the expression's tokens to the statement. Malformed text (an
// unclosed text, unbalanced brackets, nesting beyond reason) raises a
// tk::Error whose text says what is wrong.
void TokenizeExpression(ScriptStatement& statement, QStringView text);

// The Operator tokens of the expressions being compiled that are not applied
// yet, oldest first, with "(" for every bracket still open. A call's argument
// keeps its own part above the part of the expression that holds it.
using PendingOperators = std::vector<uint8_t>;

// Appends the ApplyOperator tokens that an arriving operator code (or ")" or
// the end, code 0) requires: the newest pending operators above base, one
// after another, while their precedence number is not greater than the
// arriving code's, never past an open bracket; those leave the pending ones.
// The same as walking the expression's tokens back from the last, counting
// the ApplyOperator tokens met against the operators met, but in time that
// does not grow with the length of the expression.
void ApplyPendingOperators(ScriptStatement& statement, PendingOperators& pending, size_t base, uint8_t code);

// Whether the text is strictly one number, as IsStrictNumber answers for
// it, without copying it.
bool IsStrictNumberText(QStringView text);

}  // namespace tk
