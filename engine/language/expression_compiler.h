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

// A token while its statement is compiled: small and plain, so that making,
// reusing and dropping one costs little. The statement's own list is made
// from the draft once, at its final length.
struct DraftToken {
    enum class Value : uint8_t { Empty, Byte, Long, Double, Text };
    TokenKind kind = TokenKind::Literal;
    Value value = Value::Empty;
    int32_t number = 0;            // Byte, Long
    double real = 0;               // Double
    const QChar* text = nullptr;   // Text: its characters, in a source text or kept by the draft
    qsizetype size = 0;
};

class TokenDraft {
public:
    std::vector<DraftToken> tokens;

    void Clear() {
        tokens.clear();
        kept_.clear();
    }
    void Add(TokenKind kind) { tokens.push_back({kind}); }
    void AddLong(TokenKind kind, int32_t number) { tokens.push_back({kind, DraftToken::Value::Long, number}); }
    // A text that stands in no source text as it is: the draft keeps it.
    QStringView Keep(QString text) { return kept_.emplace_back(std::move(text)); }
    // Appends the drafted tokens to the list, which grows once.
    void AppendTo(std::vector<ScriptToken>& list) const { AppendTo(list, 0, tokens.size()); }
    // Appends the drafted tokens from first up to end.
    void AppendTo(std::vector<ScriptToken>& list, size_t first, size_t end) const;

private:
    std::vector<QString> kept_;
};

// Appends the expression's tokens to the statement (or to a draft, whose
// texts point into the given text until it is appended). Malformed text (an
// unclosed text, unbalanced brackets, nesting beyond reason) raises a
// tk::Error whose text says what is wrong.
void TokenizeExpression(ScriptStatement& statement, QStringView text);
void TokenizeExpression(TokenDraft& draft, QStringView text);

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
void ApplyPendingOperators(TokenDraft& draft, PendingOperators& pending, size_t base, uint8_t code);

// Whether the text is strictly one number, as IsStrictNumber answers for
// it, without copying it.
bool IsStrictNumberText(QStringView text);

}  // namespace tk
