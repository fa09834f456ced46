#include "engine/language/expression_compiler.h"

#include "engine/language/operator_precedence.h"
#include "engine/language/symbol_table.h"
#include "engine/language/text_scan.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"

#include <algorithm>
#include <array>

namespace tk {

namespace {

// Calls nested in calls compile recursively; no script written by hand or by
// the editor comes near this.
constexpr int32_t MaxNesting = 200;

bool IsOperatorCharacter(QChar c) {
    switch (c.unicode()) {
        case u'+': case u'-': case u'*': case u'/': case u'\\':
        case u'=': case u'<': case u'>': case u'&': case u'^':
            return true;
        default:
            return false;
    }
}

// The code of a word operator, 0 when the text is none (exact case).
uint8_t WordOperatorCode(QStringView word) {
    static constexpr struct {
        QStringView word;
        uint8_t code;
    } Words[] = {{u"And", OperatorCode::And}, {u"Or", OperatorCode::Or},   {u"Xor", OperatorCode::Xor},
                 {u"Eqv", OperatorCode::Eqv}, {u"Imp", OperatorCode::Imp}, {u"Not", OperatorCode::Not},
                 {u"Mod", OperatorCode::Mod}};
    if (word.size() < 2 || word.size() > 3) return 0;
    for (const auto& w : Words) {
        if (word == w.word) return w.code;
    }
    return 0;
}

bool IsScanBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\r' || c == u'\n' || c == u'\f';
}

// IsStrictNumber's scan of a text (blanks trimmed from both ends first), fed
// in pieces so that a name growing by joins is not scanned again. Blanks are
// held back until something follows them, which tells inner blanks from
// trailing ones.
class NumberScan {
public:
    void Feed(QStringView text) {
        qsizetype i = 0;
        // Most words are names: their first character already decides.
        if (!started_ && !text.isEmpty() && !CanStart(text[0].unicode())) {
            failed_ = true;
            return;
        }
        for (; i < text.size() && !failed_; ++i) Step(text[i].unicode());
    }
    bool IsNumber() const { return !failed_ && digit_; }

private:
    static bool CanStart(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || IsScanBlank(c); }

    void Step(char16_t c) {
        if (c == u' ') {
            heldBlank_ = started_;
            return;
        }
        started_ = true;
        if (heldBlank_) {
            heldBlank_ = false;
            if (point_ || digit_ || exponent_) {
                failed_ = true;
                return;
            }
        }
        if (c >= u'0' && c <= u'9') {
            digit_ = true;
        } else if (c == u'-') {
            failed_ = point_ || digit_ || minus_ || plus_;
            minus_ = true;
        } else if (c == u'.') {
            failed_ = point_ || exponent_;
            point_ = true;
        } else if (c == u'e' || c == u'E') {
            failed_ = !digit_ || exponent_;
            exponent_ = true;
            digit_ = minus_ = point_ = false;
        } else if (c == u'+') {
            failed_ = !exponent_ || digit_ || minus_ || plus_;
            plus_ = true;
        } else if (IsScanBlank(c)) {
            failed_ = point_ || digit_ || exponent_;
        } else {
            failed_ = true;
        }
    }

    bool failed_ = false, started_ = false, heldBlank_ = false;
    bool digit_ = false, point_ = false, minus_ = false, plus_ = false, exponent_ = false;
};

// A Literal token of ParseNumber of the text; a plain run of up to nine
// digits, the common case, is read here without a copy of the text.
DraftToken NumberToken(QStringView text) {
    if (text.size() <= 9) {
        int32_t value = 0;
        qsizetype i = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) value = value * 10 + (text[i].unicode() - u'0');
        if (i == text.size() && i > 0) return {TokenKind::Literal, DraftToken::Value::Long, value};
    }
    // ParseNumber makes a Long or a Double.
    const Variant number = ParseNumber(text.toString());
    if (number.type() == Variant::Long) return {TokenKind::Literal, DraftToken::Value::Long, number.asLong()};
    return {TokenKind::Literal, DraftToken::Value::Double, 0, number.asDouble()};
}

// Every Operator token made ready once: copying one costs less than making it.
const ScriptToken& OperatorToken(uint8_t code) {
    static const std::array<ScriptToken, 256> tokens = [] {
        std::array<ScriptToken, 256> made;
        for (size_t c = 0; c < made.size(); ++c) made[c] = {TokenKind::Operator, Variant(static_cast<uint8_t>(c))};
        return made;
    }();
    return tokens[code];
}

bool IsBracket(const DraftToken& token) {
    return token.kind == TokenKind::Operator &&
           (token.number == OperatorCode::OpenBracket || token.number == OperatorCode::CloseBracket);
}

// One run over one expression; a call's arguments each get a run of their own
// on the same statement and the same pending operators.
class ExpressionTokenizer {
public:
    ExpressionTokenizer(TokenDraft& draft, QStringView text, int32_t nesting, PendingOperators& pending)
        : draft_(draft),
          text_(text),
          nesting_(nesting),
          start_(LastIndex()),
          pending_(pending),
          base_(pending.size()) {
        if (nesting_ > MaxNesting) Fail(QStringLiteral("The expression is nested too deeply."));
    }

    void Run();

private:
    int32_t LastIndex() const { return static_cast<int32_t>(draft_.tokens.size()) - 1; }
    void Append(TokenKind kind) {
        FlushIdentifier();
        draft_.Add(kind);
    }
    void AppendOperatorToken(uint8_t code) {
        FlushIdentifier();
        draft_.tokens.push_back({TokenKind::Operator, DraftToken::Value::Byte, code});
    }
    void AppendOperator(uint8_t code) {
        AppendOperatorToken(code);
        pending_.push_back(code);
    }
    void ApplyPending(uint8_t code) {
        FlushIdentifier();
        ApplyPendingOperators(draft_, pending_, base_, code);
    }
    void FlushIdentifier();
    void AppendPendingNegation();
    void EmitWord(qsizetype end);
    void CompileArgument(qsizetype end);
    void HandleOperatorCharacter(qsizetype& i);
    bool HandleWordOperator(qsizetype& i);
    bool PendingWordIsText() const;
    void Finish();

    TokenDraft& draft_;
    QStringView text_;
    int32_t nesting_;
    int32_t start_;
    PendingOperators& pending_;
    size_t base_;
    bool inQuotes_ = false;
    qsizetype wordStart_ = -1;
    int32_t argumentDepth_ = 0;
    qsizetype argumentStart_ = 0;
    bool callPending_ = false;
    QStringView calleeName_;  // in the text, or in callee_ when words joined to make it
    QString callee_;
    bool expectOperand_ = true;
    bool pendingNegation_ = false;
    int32_t openBrackets_ = 0;
    bool hadBracket_ = false;
    // The first blank at or after the last look-ahead, the text's length when none.
    qsizetype nextBlank_ = -1;
    // The newest Identifier token, while words may still join onto it: its
    // name is interned once no more can, so that a long run of joined words
    // costs no more than its length.
    int32_t identifier_ = -1;
    QStringView identifierWord_;     // its one word, until another joins it
    bool identifierJoined_ = false;  // then its name is built here
    QString identifierName_;
    NumberScan identifierScan_;
};

// The characters that can mean something outside quotes: every other
// character is part of a word or of an argument's text.
constexpr std::array<bool, 128> MakeSpecialCharacters() {
    std::array<bool, 128> special{};
    for (char c : {'"', '(', ')', ',', ' ', '.', '+', '-', '*', '/', '\\', '=', '<', '>', '&', '^'})
        special[static_cast<uint8_t>(c)] = true;
    return special;
}
constexpr std::array<bool, 128> SpecialCharacters = MakeSpecialCharacters();

bool IsSpecial(char16_t c) { return c < 128 && SpecialCharacters[c]; }

bool IsArgumentListCharacter(char16_t c) { return c == u'"' || c == u'(' || c == u')' || c == u','; }

void ExpressionTokenizer::Run() {
    const qsizetype length = text_.size();
    const char16_t* const chars = text_.utf16();
    for (qsizetype i = 0; i < length; ++i) {
        // Runs of characters that change nothing are passed over at once: in
        // quotes all but the closing quote, in an argument list (which its
        // own run compiles) all but quotes, brackets and commas, and within a
        // word all that cannot end it.
        if (inQuotes_) {
            while (i < length && chars[i] != u'"') ++i;
        } else if (argumentDepth_ > 0) {
            while (i < length && !IsArgumentListCharacter(chars[i])) ++i;
        } else if (wordStart_ >= 0) {
            while (i < length && !IsSpecial(chars[i])) ++i;
        }
        if (i == length) break;
        const QChar c = text_[i];
        if (c == u'"') {
            inQuotes_ = !inQuotes_;
            if (wordStart_ < 0 && argumentDepth_ == 0) wordStart_ = i;
        } else if (c == u'(') {
            if (inQuotes_) continue;
            if (argumentDepth_ > 0) {
                ++argumentDepth_;
            } else if (wordStart_ >= 0) {
                callPending_ = true;
                EmitWord(i);
                argumentDepth_ = 1;
                argumentStart_ = i + 1;
            } else {
                AppendOperator(OperatorCode::OpenBracket);
                ++openBrackets_;
                hadBracket_ = true;
            }
        } else if (c == u')') {
            if (inQuotes_) continue;
            if (argumentDepth_ > 0) {
                if (--argumentDepth_ == 0) {
                    CompileArgument(i);
                    FlushIdentifier();
                    draft_.AddLong(TokenKind::CallWithArguments, InternSymbol(calleeName_));
                    calleeName_ = QStringView();
                }
                continue;
            }
            if (wordStart_ >= 0) EmitWord(i);
            if (openBrackets_ == 0) Fail(QStringLiteral("A closing bracket has no opening bracket."));
            --openBrackets_;
            ApplyPending(OperatorCode::CloseBracket);
            // Every operator binds tighter than ")", so only the bracket's
            // own "(" is left to close.
            const auto open = std::find(pending_.rbegin(), pending_.rend() - static_cast<ptrdiff_t>(base_),
                                        OperatorCode::OpenBracket);
            if (open != pending_.rend() - static_cast<ptrdiff_t>(base_)) pending_.erase(std::next(open).base());
            AppendOperatorToken(OperatorCode::CloseBracket);
        } else if (c == u',') {
            if (!inQuotes_ && argumentDepth_ == 1) {
                Append(TokenKind::ArgumentSeparator);
                CompileArgument(i);
                argumentStart_ = i + 1;
            }
        } else if (c == u' ') {
            if (!inQuotes_ && argumentDepth_ == 0 && wordStart_ >= 0) EmitWord(i);
        } else if (c == u'.') {
            // A number keeps its decimal point; a name ends at it.
            if (!inQuotes_ && argumentDepth_ == 0 && wordStart_ >= 0 &&
                !IsStrictNumberText(text_.sliced(wordStart_, i - wordStart_))) {
                EmitWord(i);
            }
        } else if (IsOperatorCharacter(c)) {
            HandleOperatorCharacter(i);
        } else if (wordStart_ < 0 && argumentDepth_ == 0 && !HandleWordOperator(i)) {
            wordStart_ = i;
        }
    }
    Finish();
}

void ExpressionTokenizer::FlushIdentifier() {
    if (identifier_ < 0) return;
    const QStringView name = identifierJoined_ ? QStringView(identifierName_) : identifierWord_;
    DraftToken& token = draft_.tokens[static_cast<size_t>(identifier_)];
    token.value = DraftToken::Value::Long;
    token.number = InternSymbol(name);
    identifier_ = -1;
}

void ExpressionTokenizer::AppendPendingNegation() {
    if (!pendingNegation_) return;
    Append(TokenKind::Negate);
    pendingNegation_ = false;
}

// A pending word is not ended here: its text runs on to the blank, bracket or
// point that ends it, operator characters included.
void ExpressionTokenizer::HandleOperatorCharacter(qsizetype& i) {
    if (inQuotes_ || argumentDepth_ > 0) return;
    const QChar c = text_[i];
    AppendPendingNegation();
    if (expectOperand_) {
        // A sign: only a minus means anything.
        if (c == u'-') pendingNegation_ = true;
        return;
    }
    const QChar next = i + 1 < text_.size() ? text_[i + 1] : QChar();
    uint8_t code = static_cast<uint8_t>(c.unicode());
    qsizetype skip = 1;
    if (c == u'<' && next == u'=') {
        code = OperatorCode::LessEqual;
    } else if (c == u'>' && next == u'=') {
        code = OperatorCode::GreaterEqual;
    } else if (c == u'<' && next == u'>') {
        code = OperatorCode::Unequal;
    }
    if (code != c.unicode()) skip = 2;
    // The two-character operators share the number of their first character.
    ApplyPending(static_cast<uint8_t>(c.unicode()));
    AppendOperator(code);
    i += skip;  // the second character and the blank after the operator
    expectOperand_ = true;
}

bool ExpressionTokenizer::HandleWordOperator(qsizetype& i) {
    // The look-ahead only moves forward, so the text is searched for blanks once.
    if (nextBlank_ < i) {
        nextBlank_ = IndexOfChar(text_, u' ', i);
        if (nextBlank_ < 0) nextBlank_ = text_.size();
    }
    const qsizetype blank = nextBlank_;
    if (blank == text_.size()) return false;  // a word operator at the very end is a name
    const uint8_t code = WordOperatorCode(text_.sliced(i, blank - i));
    if (code == 0) return false;
    AppendPendingNegation();
    ApplyPending(code);
    AppendOperator(code);
    i = blank;
    // Also after Not, so that a sign may follow it.
    expectOperand_ = true;
    return true;
}

void ExpressionTokenizer::EmitWord(qsizetype end) {
    const QStringView word = text_.sliced(wordStart_, end - wordStart_);
    wordStart_ = -1;
    expectOperand_ = false;

    // A word right after a name of this expression continues that name, unless
    // the name is a member after a call or the first token of an argument.
    const int32_t last = LastIndex();
    bool join = false;
    auto& tokens = draft_.tokens;
    if (last > start_ && tokens[last].kind == TokenKind::Identifier) {
        join = !(last - 1 > start_ && (tokens[last - 1].kind == TokenKind::ArgumentSeparator ||
                                       tokens[last - 1].kind == TokenKind::CallWithArguments));
    }
    DraftToken* token = nullptr;
    QStringView name = word;
    if (join) {
        identifierScan_.Feed(u".");
        identifierScan_.Feed(word);
        if (identifier_ == last && !identifierJoined_ && word.data() == identifierWord_.data() + identifierWord_.size() + 1 &&
            word.data()[-1] == u'.') {
            // Written with a point: the joined name stands in the text as it is.
            identifierWord_ = QStringView(identifierWord_.data(), identifierWord_.size() + 1 + word.size());
            name = identifierWord_;
        } else {
            if (identifier_ != last) {
                identifierName_ = SymbolName(tokens[last].number);
                identifierScan_ = NumberScan();
                identifierScan_.Feed(identifierName_);
                identifierScan_.Feed(u".");
                identifierScan_.Feed(word);
            } else if (!identifierJoined_) {
                identifierName_ = identifierWord_.toString();
            }
            identifierJoined_ = true;
            identifierName_ += u'.';
            identifierName_ += word;
            name = identifierName_;
        }
        token = &tokens[last];
    } else {
        FlushIdentifier();
        identifierWord_ = word;
        identifierJoined_ = false;
        identifierScan_ = NumberScan();
        identifierScan_.Feed(word);
        token = &tokens.emplace_back();
    }
    const int32_t index = static_cast<int32_t>(token - tokens.data());
    identifier_ = -1;

    if (callPending_) {
        *token = {TokenKind::OpenArguments};
        if (join && identifierJoined_) {
            callee_ = std::move(identifierName_);
            calleeName_ = callee_;
        } else {
            calleeName_ = name;
        }
        callPending_ = false;
    } else if (name.startsWith(QChar(u'"')) && name.endsWith(QChar(u'"'))) {
        if (name.size() < 2) Fail(QStringLiteral("A text is not closed by a double quote."));
        // A text joined from words stands nowhere as it is: the draft keeps it.
        const QStringView text = name.data() == identifierName_.constData() && identifierJoined_
                                     ? draft_.Keep(name.sliced(1, name.size() - 2).toString())
                                     : name.sliced(1, name.size() - 2);
        *token = {TokenKind::Text, DraftToken::Value::Text, 0, 0, text.data(), text.size()};
    } else if (identifierScan_.IsNumber()) {
        *token = NumberToken(name);
    } else {
        *token = {TokenKind::Identifier};
        identifier_ = index;
    }
}

void ExpressionTokenizer::CompileArgument(qsizetype end) {
    FlushIdentifier();
    ExpressionTokenizer(draft_, text_.sliced(argumentStart_, end - argumentStart_), nesting_ + 1, pending_).Run();
}

bool ExpressionTokenizer::PendingWordIsText() const {
    if (argumentDepth_ > 0 || wordStart_ < 0) return false;
    const QStringView word = text_.sliced(wordStart_);
    return word.size() >= 2 && word.startsWith(QChar(u'"')) && word.endsWith(QChar(u'"'));
}

void ExpressionTokenizer::Finish() {
    // An odd count of quotes still makes a text when the last word begins and
    // ends with one: the quotes inside it are part of the text.
    if (inQuotes_ && !PendingWordIsText()) Fail(QStringLiteral("A text is not closed by a double quote."));
    if (argumentDepth_ > 0) Fail(QStringLiteral("A bracket is not closed."));
    if (wordStart_ >= 0) EmitWord(text_.size());
    if (openBrackets_ > 0) Fail(QStringLiteral("A bracket is not closed."));
    AppendPendingNegation();
    ApplyPending(OperatorCode::End);
    FlushIdentifier();
    pending_.resize(base_);
    // Brackets balance, so an expression without "(" holds no ")" either.
    if (!hadBracket_) return;
    auto& tokens = draft_.tokens;
    tokens.erase(std::remove_if(tokens.begin() + (start_ + 1), tokens.end(), IsBracket), tokens.end());
}

}  // namespace

void TokenizeExpression(TokenDraft& draft, QStringView text) {
    // Reused from expression to expression: compiling allocates no stack once warm.
    thread_local PendingOperators pending;
    pending.clear();
    ExpressionTokenizer(draft, text, 0, pending).Run();
}

void TokenizeExpression(ScriptStatement& statement, QStringView text) {
    TokenDraft draft;
    TokenizeExpression(draft, text);
    draft.AppendTo(statement.Tokens);
}

void ApplyPendingOperators(TokenDraft& draft, PendingOperators& pending, size_t base, uint8_t code) {
    const uint8_t arriving = OperatorPrecedence[code];
    while (pending.size() > base) {
        const uint8_t op = pending.back();
        if (op == OperatorCode::OpenBracket || OperatorPrecedence[op] > arriving) return;
        pending.pop_back();
        draft.Add(TokenKind::ApplyOperator);
    }
}

void TokenDraft::AppendTo(std::vector<ScriptToken>& list, size_t first, size_t end) const {
    list.reserve(list.size() + (end - first));
    // Each token is made in its place: a scalar is stored into the new
    // token's value, with no value built and moved beside it.
    for (size_t i = first; i < end; ++i) {
        const DraftToken& token = tokens[i];
        if (token.value == DraftToken::Value::Byte && token.kind == TokenKind::Operator) {
            list.push_back(OperatorToken(static_cast<uint8_t>(token.number)));
            continue;
        }
        ScriptToken& made = list.emplace_back();
        made.Kind = token.kind;
        switch (token.value) {
            case DraftToken::Value::Empty: break;
            case DraftToken::Value::Byte: made.Value = Variant(static_cast<uint8_t>(token.number)); break;
            case DraftToken::Value::Long: made.Value.setLong(token.number); break;
            case DraftToken::Value::Double: made.Value.setDouble(token.real); break;
            case DraftToken::Value::Text: made.Value = Variant(QString(token.text, token.size)); break;
        }
    }
}

bool IsStrictNumberText(QStringView text) {
    NumberScan scan;
    scan.Feed(text);
    return scan.IsNumber();
}

}  // namespace tk
