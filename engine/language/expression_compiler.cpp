#include "engine/language/expression_compiler.h"

#include "engine/language/operator_precedence.h"
#include "engine/language/symbol_table.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"

#include <algorithm>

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
    if (word == u"And") return OperatorCode::And;
    if (word == u"Or") return OperatorCode::Or;
    if (word == u"Xor") return OperatorCode::Xor;
    if (word == u"Eqv") return OperatorCode::Eqv;
    if (word == u"Imp") return OperatorCode::Imp;
    if (word == u"Not") return OperatorCode::Not;
    if (word == u"Mod") return OperatorCode::Mod;
    return 0;
}

// Most words are names; only one that can begin a number is worth a full test.
bool IsStrictNumber(QStringView word) {
    if (word.isEmpty()) return false;
    const QChar c = word[0];
    const bool canStart = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u' ' || c == u'\t' ||
                          c == u'\v' || c == u'\r' || c == u'\n' || c == u'\f';
    return canStart && tk::IsStrictNumber(Variant(word.toString()));
}

bool IsBracket(const ScriptToken& token) {
    if (token.Kind != TokenKind::Operator) return false;
    const uint8_t code = token.Value.asByte();
    return code == OperatorCode::OpenBracket || code == OperatorCode::CloseBracket;
}

// One run over one expression; a call's arguments each get a run of their own
// on the same statement.
class ExpressionTokenizer {
public:
    ExpressionTokenizer(ScriptStatement& statement, QStringView text, int32_t nesting)
        : statement_(statement), text_(text), nesting_(nesting), start_(LastIndex()) {
        if (nesting_ > MaxNesting) Fail(QStringLiteral("The expression is nested too deeply."));
    }

    void Run();

private:
    int32_t LastIndex() const { return static_cast<int32_t>(statement_.Tokens.size()) - 1; }
    void Append(TokenKind kind, Variant value = Variant()) {
        InternPendingName();
        statement_.Tokens.push_back({kind, std::move(value)});
    }
    void InternPendingName();
    // An operator, or an opening bracket, waits on the stack until applied.
    void AppendOperator(uint8_t code) {
        Append(TokenKind::Operator, Variant(code));
        pending_.push_back(code);
    }
    void AppendCloseBracket() { Append(TokenKind::Operator, Variant(OperatorCode::CloseBracket)); }
    void ApplyPending(uint8_t code);
    void AppendPendingNegation();
    void EmitWord(qsizetype end);
    void CompileArgument(qsizetype end);
    void HandleOperatorCharacter(qsizetype& i);
    bool HandleWordOperator(qsizetype& i);
    bool PendingWordIsText() const;
    void Finish();

    ScriptStatement& statement_;
    QStringView text_;
    int32_t nesting_;
    int32_t start_;
    bool inQuotes_ = false;
    qsizetype wordStart_ = -1;
    int32_t argumentDepth_ = 0;
    qsizetype argumentStart_ = 0;
    bool callPending_ = false;
    QString callee_;
    bool expectOperand_ = true;
    bool pendingNegation_ = false;
    int32_t openBrackets_ = 0;
    // The operators not yet applied, innermost last, each bracket level
    // opened by "(": what a scan back over the tokens would find, kept so
    // that no operator is looked at more than once.
    std::vector<uint8_t> pending_;
    // The last name, interned only once no further word can continue it, so
    // that a run of words costs its length and not the square of it.
    int32_t nameToken_ = -1;
    QString name_;
    // The points in name_: a strict number holds at most one.
    qsizetype namePoints_ = 0;
};

void ExpressionTokenizer::Run() {
    const qsizetype length = text_.size();
    for (qsizetype i = 0; i < length; ++i) {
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
            }
        } else if (c == u')') {
            if (inQuotes_) continue;
            if (argumentDepth_ > 0) {
                if (--argumentDepth_ == 0) {
                    CompileArgument(i);
                    Append(TokenKind::CallWithArguments, Variant(InternSymbol(callee_)));
                    callee_.clear();
                }
                continue;
            }
            if (wordStart_ >= 0) EmitWord(i);
            if (openBrackets_ == 0) Fail(QStringLiteral("A closing bracket has no opening bracket."));
            --openBrackets_;
            ApplyPending(OperatorCode::CloseBracket);
            pending_.pop_back();  // the bracket's own "("
            AppendCloseBracket();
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
                !IsStrictNumber(text_.sliced(wordStart_, i - wordStart_))) {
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

// Applies the waiting operators of the current bracket level that bind at
// least as tightly as the arriving one, innermost first, stopping at one that
// binds more loosely or at the level's "(".
void ExpressionTokenizer::ApplyPending(uint8_t code) {
    while (!pending_.empty()) {
        const uint8_t op = pending_.back();
        if (op == OperatorCode::OpenBracket || OperatorPrecedence[op] > OperatorPrecedence[code]) return;
        Append(TokenKind::ApplyOperator);
        pending_.pop_back();
    }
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
    // Word operators are two or three letters and a blank; one at the very
    // end is a name.
    const qsizetype size = text_.size();
    const qsizetype blank = i + 2 < size && text_[i + 2] == u' '   ? i + 2
                            : i + 3 < size && text_[i + 3] == u' ' ? i + 3
                                                                   : -1;
    if (blank < 0) return false;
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

void ExpressionTokenizer::InternPendingName() {
    if (nameToken_ < 0) return;
    statement_.Tokens[static_cast<size_t>(nameToken_)].Value = Variant(InternSymbol(name_));
    nameToken_ = -1;
    name_.clear();
}

void ExpressionTokenizer::EmitWord(qsizetype end) {
    const QStringView word = text_.sliced(wordStart_, end - wordStart_);
    wordStart_ = -1;
    expectOperand_ = false;

    // A word right after a name of this expression continues that name, unless
    // the name is a member after a call or the first token of an argument.
    const int32_t last = LastIndex();
    ScriptToken* token = nullptr;
    if (last > start_ && statement_.Tokens[last].Kind == TokenKind::Identifier) {
        const bool separate = last - 1 > start_ &&
                              (statement_.Tokens[last - 1].Kind == TokenKind::ArgumentSeparator ||
                               statement_.Tokens[last - 1].Kind == TokenKind::CallWithArguments);
        if (!separate) {
            if (nameToken_ != last) {
                InternPendingName();
                name_ = SymbolName(statement_.Tokens[last].Value.asLong());
                namePoints_ = name_.count(u'.');
                nameToken_ = last;
            }
            name_ += u'.';
            name_ += word;
            namePoints_ += 1 + word.count(u'.');
            token = &statement_.Tokens[last];
        }
    }
    if (!token) {
        InternPendingName();
        token = &statement_.Tokens.emplace_back();
        name_ = word.toString();
        namePoints_ = word.count(u'.');
        nameToken_ = LastIndex();
    }
    const QStringView name = name_;

    if (callPending_) {
        token->Kind = TokenKind::OpenArguments;
        token->Value = Variant();
        callee_ = name_;
        callPending_ = false;
    } else if (name.startsWith(u'"') && name.endsWith(u'"')) {
        if (name.size() < 2) Fail(QStringLiteral("A text is not closed by a double quote."));
        token->Kind = TokenKind::Text;
        token->Value = Variant(name.sliced(1, name.size() - 2).toString());
    } else if (namePoints_ <= 1 && IsStrictNumber(name)) {
        token->Kind = TokenKind::Literal;
        token->Value = ParseNumber(name_);
    } else {
        token->Kind = TokenKind::Identifier;
        token->Value = Variant();
        return;  // interned once complete
    }
    nameToken_ = -1;
    name_.clear();
}

void ExpressionTokenizer::CompileArgument(qsizetype end) {
    InternPendingName();
    ExpressionTokenizer(statement_, text_.sliced(argumentStart_, end - argumentStart_), nesting_ + 1).Run();
}

bool ExpressionTokenizer::PendingWordIsText() const {
    if (argumentDepth_ > 0 || wordStart_ < 0) return false;
    const QStringView word = text_.sliced(wordStart_);
    return word.size() >= 2 && word.startsWith(u'"') && word.endsWith(u'"');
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
    InternPendingName();
    auto& tokens = statement_.Tokens;
    tokens.erase(std::remove_if(tokens.begin() + (start_ + 1), tokens.end(), IsBracket), tokens.end());
}

}  // namespace

void TokenizeExpression(ScriptStatement& statement, QStringView text) { ExpressionTokenizer(statement, text, 0).Run(); }

}  // namespace tk
