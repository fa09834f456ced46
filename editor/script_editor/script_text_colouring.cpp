/*
 * Checks script lines, rewrites them in their standard spelling and colours them. RecolourText
 * takes the lines around the caret to ParseCode, which classifies each line and answers a fragment
 * of text with control words; FragmentToRuns turns that into plain text and format runs.
 * Expressions and operands normalise each other recursively through NormalizeExpression and
 * NormalizeOperand. Those two and their helpers mostly answer True for failure, while the line
 * functions answer False, so the sense of a result must be checked at each call. The object model,
 * the symbols and the global variables are shared state that is only read.
 */
#include "editor/script_editor/script_text_colouring.h"

#include "editor/script/object_model.h"
#include "editor/script/script_text_helpers.h"
#include "engine/base/conversions.h"
#include "engine/language/expression_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"

#include <algorithm>

namespace tk {

namespace {

constexpr QChar Blank = u' ';
constexpr QChar Quote = u'"';

// Only the space is a blank to the script text; a TAB is an ordinary character.
QString TrimBlanks(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == Blank) ++first;
    while (last > first && text[last - 1] == Blank) --last;
    return text.sliced(first, last - first).toString();
}

// Letters, digits, "_", "." and the upper half of the projects' code page.
bool IsIdentifierChar(QChar c) {
    const char16_t code = c.unicode();
    if (code < 128)
        return (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9') ||
               code == u'_' || code == u'.';
    // The encoded byte decides, not the Unicode value, so a character that encodes to a byte below
    // 128 is no identifier character.
    return static_cast<uint8_t>(EncodeWindows1252(code)) >= 128;
}

const clsObjectModelNode* FindNode(const QString& path) {
    // Without a model each lookup answers null, and callers treat the name as unknown.
    return ObjectModel ? ObjectModel->Item(path) : nullptr;
}

// The style values serve as the Operand bits too: callers test them directly against a mask of
// allowed kinds.
int32_t StyleBits(const clsObjectModelNode& node) { return static_cast<int32_t>(node.Style); }

// ------------------------------------------------------------ expressions

// One left-to-right pass over an expression: tokens go through
// NormalizeOperand, the text between them (the operators) is copied, and
// exactly one space is written between tokens and operators.
class ExpressionPass {
public:
    // The output may already hold text from an enclosing call. Its starting length is remembered
    // so that Run removes only a blank this pass has written.
    ExpressionPass(QString& expression, QString& output)
        : text_(expression), output_(output), size_(expression.size()), outputStart_(output.size()) {}

    // True on failure.
    bool Run() {
        // Step may move i forward, and the loop's own increment then goes one further. On failure
        // the output keeps whatever was written so far, so callers have to discard it.
        for (qsizetype i = 0; i < size_; ++i) {
            bool flushed = false;
            if (Step(i, flushed)) return true;
            if (flushed) Flush(i);
        }
        // An operand is still expected when the expression is empty or ends in an operator, so
        // both fail here, as do an open quote and an open parenthesis.
        if (inQuotes_ || expectOperand_ || depth_ != 0) return true;
        if (tokenStart_ >= 0) {
            if (Close(size_)) return true;
        } else if (mark_ < size_) {
            output_ += QStringView(text_).sliced(mark_);
        }
        // Each token is written with a blank after it, and the last one is surplus. For a+b the
        // output grows as "a ", "a + b " and is cut to "a + b".
        if (output_.size() > outputStart_) output_.chop(1);
        return false;
    }

private:
    bool TopLevel() const { return depth_ == 0 && !inQuotes_; }
    QChar At(qsizetype i) const { return i < size_ ? text_[i] : QChar(); }
    void ExpectOperand() {
        expectOperand_ = true;
        minusSeen_ = false;
        notSeen_ = false;
    }
    void StartToken(qsizetype i) {
        tokenStart_ = i;
        expectOperand_ = false;
        minusSeen_ = false;
        notSeen_ = false;
    }

    // Handles the character at i, moving i past anything it consumes.
    bool Step(qsizetype& i, bool& flushed) {
        const QChar c = text_[i];
        if (c == u'(') {
            if (!inQuotes_) {
                ++depth_;
                // With a token already pending the parenthesis belongs to it, as in Say(1).
                // Otherwise it opens a group, which Close recognises by this first character.
                if (tokenStart_ < 0) tokenStart_ = i;
            }
            return false;
        }
        if (c == u')') return inQuotes_ ? false : ClosingParenthesis(i, flushed);
        // Quotes inside parentheses are left in the token; the nested pass over the group or the
        // arguments deals with them.
        if (c == Quote) return depth_ == 0 ? QuoteMark(i) : false;
        // Inside quotes or parentheses the remaining characters are carried along unexamined as
        // part of the pending token.
        if (!TopLevel()) return false;
        if (c == Blank) {
            flushed = true;
            return Close(i);
        }
        switch (c.unicode()) {
        case u'+': case u'*': case u'/': case u'\\': case u'^': case u'=': case u'<': case u'>':
            return SymbolOperator(i);
        case u'&':
            return Ampersand(i);
        case u'-':
            return Minus(i);
        case u',':
            return true;  // arguments only inside parentheses
        default:
            break;
        }
        // This also refuses a TAB between operands, since only the space counts as a blank.
        if (!IsIdentifierChar(c)) return true;
        // Words are looked for only where no token is pending, so the letters "and " at the end of
        // a longer name are not taken for the operator.
        return tokenStart_ < 0 ? Word(i) : false;
    }

    bool ClosingParenthesis(qsizetype i, bool& flushed) {
        if (depth_ == 0) return true;
        expectOperand_ = false;
        // Inner parentheses only lower the depth; the token or group ends at the one that brings
        // it back to 0.
        if (--depth_ > 0) return false;
        if (At(i + 1) == u'.') return false;  // Actor(1).Name goes on as one token
        flushed = true;
        return Close(i);
    }

    bool QuoteMark(qsizetype i) {
        if (expectOperand_) {
            StartToken(i);
            inQuotes_ = true;
        } else if (inQuotes_) {
            // The token stays pending after the closing quote until a blank, an operator or the
            // end closes it.
            inQuotes_ = false;
        } else {
            // A quote right after an operand fails. In "a""b" the second quote closes the text and
            // the third arrives here, so a doubled quote is not an escape.
            return true;
        }
        return false;
    }

    bool SymbolOperator(qsizetype& i) {
        if (expectOperand_ || Close(i)) return true;
        const QChar next = At(i + 1);
        // The second character of >=, <= and <> is skipped so that it is not met as an operator
        // with no operand before it. The operator itself is not written yet: it lies behind mark_
        // and is copied with the next token or blank.
        if ((text_[i] == u'>' && next == u'=') || (text_[i] == u'<' && (next == u'=' || next == u'>'))) ++i;
        ExpectOperand();
        return false;
    }

    bool Ampersand(qsizetype i) {
        if (expectOperand_) {
            StartToken(i);  // a hexadecimal or octal literal (&H1F)
            return false;
        }
        // With an operand before it, the sign joins two values and is handled like the other
        // operators.
        if (Close(i)) return true;
        ExpectOperand();
        return false;
    }

    bool Minus(qsizetype i) {
        if (!expectOperand_) {
            if (Close(i)) return true;
            ExpectOperand();
            return false;
        }
        if (minusSeen_) return true;
        minusSeen_ = true;
        // A minus where an operand is expected becomes the first character of that operand's
        // token, and TakePrefix separates it again later. In "- 5" the blank closes a token
        // holding only the minus, which then fails.
        tokenStart_ = i;
        expectOperand_ = false;
        return false;
    }

    // The operator words count only with a space after them.
    qsizetype OperatorWord(qsizetype i) {
        static const char* const words[] = {"and ", "xor ", "eqv ", "imp ", "mod ", "or ", "like "};
        static const char* const written[] = {"And", "Xor", "Eqv", "Imp", "Mod", "Or", "Like"};
        for (size_t w = 0; w < std::size(words); ++w) {
            const QLatin1StringView word(words[w]);
            if (QStringView(text_).sliced(i).startsWith(word, Qt::CaseInsensitive)) {
                const qsizetype letters = word.size() - 1;
                // The typed and written forms have the same length, which keeps size_ and the
                // positions already stored valid. The change is made in the caller's expression as
                // well.
                text_.replace(i, letters, QLatin1StringView(written[w]));
                return letters;
            }
        }
        return 0;
    }

    bool Word(qsizetype& i) {
        if (const qsizetype letters = OperatorWord(i)) {
            if (expectOperand_ || Close(i)) return true;
            ExpectOperand();
            // Ends on the operator's last letter, so the loop next meets the blank behind it. In
            // "a and b" that blank, at position 5, makes Flush copy "And".
            i += letters - 1;
            return false;
        }
        if (QStringView(text_).sliced(i).startsWith(QLatin1StringView("not "), Qt::CaseInsensitive)) {
            if (!expectOperand_ || notSeen_) return true;
            const bool minus = minusSeen_;
            // Not opens a token that runs on through its operand, so "not x" reaches
            // NormalizeOperand in one piece.
            StartToken(i);
            notSeen_ = true;
            minusSeen_ = minus;
            // The blanks after Not must be consumed here, because a blank met by Step would close
            // the token before its operand.
            i += 3;
            while (At(i) == Blank) ++i;
            --i;  // the loop moves on to the Not's operand
            return false;
        }
        if (!expectOperand_) return true;  // two operands in a row
        StartToken(i);
        return false;
    }

    // Writes the pending token (the current character is at i, or none at
    // the end) and the text before it.
    bool Close(qsizetype i) {
        // Nothing is pending after a blank or a finished group, and closing again is harmless.
        if (tokenStart_ < 0) return false;
        // This copies an operator typed without blanks around it: in a+b the "+" lies between
        // mark_ and the start of b.
        if (tokenStart_ > mark_) output_ += QStringView(text_).sliced(mark_, tokenStart_ - mark_);
        const qsizetype start = tokenStart_;
        tokenStart_ = -1;
        if (text_[start] == u'(') {
            // The first token or group is written without a blank in front, so the result does not
            // begin with one.
            output_ += spaced_ ? QStringLiteral(" (") : QStringLiteral("(");
            spaced_ = true;
            QString group = text_.sliced(start + 1, i - start - 1);
            // A group is an expression of its own with a fresh pass. An empty one fails there,
            // since its operand never comes.
            if (NormalizeExpression(group, output_)) return true;
            output_ += QStringLiteral(") ");
            mark_ = i + 1;
            return false;
        }
        if (spaced_) output_ += Blank;
        spaced_ = true;
        // Only ClosingParenthesis calls with i on a parenthesis; it then belongs to the token, and
        // such a token cannot be a literal.
        const bool call = At(i) == u')';
        const qsizetype end = call ? i + 1 : i;
        QString token = text_.sliced(start, end - start);
        mark_ = end;
        if (NormalizeOperand(token, output_, call ? OperandFunction | OperandProperty
                                                  : OperandLiteral | OperandProperty | OperandFunction))
            return true;
        output_ += Blank;
        return false;
    }

    // After a space or a closing parenthesis: the text not yet written up to
    // it (an operator standing between spaces) is copied.
    void Flush(qsizetype i) {
        if (i > mark_) output_ += QStringView(text_).sliced(mark_, i - mark_);
        // The blank at i is dropped, as Close supplies the spacing. The maximum keeps mark_ from
        // moving back when Close has already passed i.
        mark_ = std::max(mark_, i + 1);
    }

    QString& text_;
    QString& output_;
    // Fixed at the start, which holds because the pass replaces text only by text of equal length.
    const qsizetype size_;
    const qsizetype outputStart_;
    // True at the start and after an operator; an operand that comes while it is False is an
    // error.
    bool expectOperand_ = true;
    bool inQuotes_ = false;
    int32_t depth_ = 0;
    // Where the pending token begins, or -1 when there is none.
    qsizetype tokenStart_ = -1;
    // The text before this position has been written or deliberately dropped.
    qsizetype mark_ = 0;
    bool spaced_ = false;
    bool minusSeen_ = false;
    bool notSeen_ = false;
};

// --------------------------------------------------------------- operands

// Removes a leading minus or Not (and the spaces after it) and answers it
// in its written form.
QString TakePrefix(QString& operand) {
    struct Prefix {
        const char* typed;
        const char* written;
    };
    // Longer forms stand before their own beginnings: with "-" first, "-not " would never be
    // matched.
    static const Prefix prefixes[] = {
        {"-not -", "-Not -"}, {"-not ", "-Not "}, {"not -", "Not -"}, {"-", "-"}, {"not ", "Not "}};
    for (const Prefix& prefix : prefixes) {
        const QLatin1StringView typed(prefix.typed);
        if (!operand.startsWith(typed, Qt::CaseInsensitive)) continue;
        // "NOT  x" leaves x in the operand and answers "Not ", whatever the number of blanks
        // typed.
        qsizetype end = typed.size();
        while (end < operand.size() && operand[end] == Blank) ++end;
        operand.remove(0, end);
        return QString::fromLatin1(prefix.written);
    }
    return {};
}

enum class ArgumentScan { Split, Empty, Unopened, Failed };

// Splits "name(a, b)" from its last character backwards, so that the name
// may hold parentheses of its own (Actor(1).Say("x")).
ArgumentScan SplitArguments(const QString& operand, QString& name, std::vector<QString>& arguments) {
    // The scan starts on the closing parenthesis, which raises the depth from -1 to 0; depth 0 is
    // therefore the level of the arguments. The operand must end in that parenthesis.
    int32_t depth = -1;
    bool outsideQuotes = true;
    // Tells whether anything has been met at argument level. It separates f() from f(a) and makes
    // f(a,) fail, because the comma is met before any argument.
    bool counted = false;
    qsizetype argumentEnd = operand.size() - 1;
    const auto take = [&](qsizetype from) {
        arguments.push_back(TrimBlanks(QStringView(operand).sliced(from, argumentEnd - from)));
    };
    for (qsizetype j = operand.size() - 1; j >= 0; --j) {
        const QChar c = operand[j];
        if (c == Quote) {
            outsideQuotes = !outsideQuotes;
            if (!counted && depth == 0) counted = true;
        } else if (outsideQuotes && c == u')') {
            ++depth;
        } else if (outsideQuotes && c == u'(') {
            if (depth > 0) {
                --depth;
                continue;
            }
            name = operand.left(j);
            if (!counted) return ArgumentScan::Empty;
            take(j + 1);
            // The arguments were gathered from last to first. For Say(a, b) the comma yields b,
            // the opening parenthesis yields a, and the reversal restores a, b.
            std::reverse(arguments.begin(), arguments.end());
            return ArgumentScan::Split;
        } else if (outsideQuotes && c == u',' && depth == 0) {
            if (!counted) return ArgumentScan::Failed;
            take(j + 1);
            argumentEnd = j;
        } else if (!counted && depth == 0) {
            counted = true;
        }
    }
    // Commas may have stored arguments before it turned out that no parenthesis opens the list.
    arguments.clear();
    return ArgumentScan::Unopened;
}

// A number, a quoted literal, or one of the project's global variables
// (written as stored).
bool LiteralOrVariable(const QString& operand, int32_t kinds, QString& written) {
    // True means found here, not failed. A literal is kept as typed, while a variable typed as
    // gold takes its stored spelling, such as Gold.
    if (kinds & OperandLiteral) {
        const QString trimmed = TrimBlanks(operand);
        if (IsStrictNumberText(operand) || (trimmed.size() > 1 && IsQuotedLiteral(trimmed))) {
            written = operand;
            return true;
        }
    }
    // A dotted name can only be a path in the object model, so the variables are not searched for
    // it.
    if ((kinds & OperandProperty) && !operand.contains(u'.')) {
        for (const ScriptVariable& variable : GlobalVariables) {
            // A variable whose symbol lies outside the table has no name to compare.
            if (variable.Symbol < 0 || variable.Symbol >= Symbols.Count()) continue;
            const QString& name = Symbols.Name(variable.Symbol);
            if (name.compare(operand, Qt::CaseInsensitive) == 0) {
                written = name;
                return true;
            }
        }
    }
    return false;
}

bool ArgumentCountFails(const clsObjectModelNode& node, bool hasArguments, size_t count) {
    const auto given = static_cast<int64_t>(count);
    if (hasArguments)
        return node.ArgumentFlagContinious ? given < node.ArgumentCount - 1 : given != node.ArgumentCount;
    // Without arguments a property passes whatever its count, while another style passes only when
    // it takes none.
    return node.Style != ObjectModelStyle::Property && node.ArgumentCount > 0;
}

// The fixed segments of the node's path in the model's spelling, the typed
// values of its "(*)" placeholders and the arguments between them.
bool WriteModelForm(const clsObjectModelNode& node, const QString& name, bool hasArguments,
                    const std::vector<QString>& arguments, QString& output) {
    const QStringList segments = node.Path.split(u'*');
    // The first seven characters of the path, the length of "SYSTEM.", are not written. The path
    // SYSTEM.Actor(*).Name with the name actor(1).name gives "Actor(", then the value 1, then
    // ").Name".
    output += QStringView(segments.front()).sliced(std::min<qsizetype>(7, segments.front().size()));
    // A position in the typed name, which lacks those seven characters: the first segment of that
    // path has 13 characters, so the placeholder's value starts at 6.
    qsizetype previousEnd = std::max<qsizetype>(0, segments.front().size() - 7);
    for (qsizetype k = 1; k < segments.size(); ++k) {
        const QString& segment = segments[k];
        // The last occurrence is taken because the placeholder's value may contain the same
        // segment. A segment that is missing, or that lies before the value's start, fails.
        const qsizetype at = name.lastIndexOf(segment, -1, Qt::CaseInsensitive);
        if (at < previousEnd) return true;
        QString value = name.sliced(previousEnd, at - previousEnd);
        if (NormalizeExpression(value, output)) return true;
        output += segment;
        previousEnd = at + segment.size();
    }
    // Empty parentheses have been dropped by now, so a function typed with () is written without
    // them.
    if (!hasArguments) return false;
    output += u'(';
    for (size_t a = 0; a < arguments.size(); ++a) {
        if (a > 0) output += QStringLiteral(", ");
        QString argument = arguments[a];
        if (NormalizeExpression(argument, output)) return true;
    }
    output += u')';
    return false;
}

// The operand without its prefix; true on failure.
bool NormalizeBareOperand(const QString& operand, QString& output, int32_t kinds, const QString& prefix) {
    // An operand that is only a minus or Not is no operand.
    if (operand.isEmpty()) return true;
    // Names are typed without the model's root, and one that spells it out is refused.
    if (operand.startsWith(QLatin1StringView("SYSTEM."), Qt::CaseInsensitive)) return true;
    const bool endsWithParenthesis = operand.endsWith(u')');
    bool hasArguments = endsWithParenthesis && (kinds & (OperandCommand | OperandFunction));
    if (hasArguments && (kinds & OperandProperty)) {
        // A closing parenthesis can belong to a property's index instead of an argument list. The
        // model is asked for the whole operand first, and a match that is no function keeps the
        // parentheses in the name.
        const clsObjectModelNode* whole = FindNode(operand);
        if (whole && whole->Style != ObjectModelStyle::Function) hasArguments = false;
    }
    QString name = operand;
    std::vector<QString> arguments;
    bool split = false;
    if (hasArguments) {
        switch (SplitArguments(operand, name, arguments)) {
        case ArgumentScan::Failed: return true;
        // Marking the operand as split keeps a name with empty parentheses from being taken for a
        // global variable.
        case ArgumentScan::Empty: hasArguments = false; split = true; break;
        case ArgumentScan::Split: split = true; break;
        case ArgumentScan::Unopened: name = operand; break;
        }
    }
    // Literals and global variables are tried before the model, so a variable wins over a model
    // entry of the same name.
    if (!split) {
        QString written;
        if (LiteralOrVariable(operand, kinds, written)) {
            output += prefix + written;
            return false;
        }
    }
    const clsObjectModelNode* node = FindNode(name);
    if (!node) {
        // A local name, a parameter or any other plain word.
        if (hasArguments || name.contains(u'.')) return true;
        // With no entry to take a spelling from, the word is written as typed.
        output += prefix + operand;
        return false;
    }
    const int32_t style = StyleBits(*node);
    // The caller's mask decides what may stand here: a command inside an expression fails, and so
    // does a function as the target of SET.
    if (!(style & kinds)) return true;
    if (!prefix.isEmpty() && node->Style != ObjectModelStyle::Function && node->Style != ObjectModelStyle::Property)
        return true;
    // The parentheses of an indexed property are part of its name, so they are not counted as
    // arguments.
    const bool indexedProperty = node->Style == ObjectModelStyle::Property && endsWithParenthesis;
    if (!indexedProperty && ArgumentCountFails(*node, hasArguments, arguments.size())) return true;
    output += prefix;
    return WriteModelForm(*node, name, hasArguments, arguments, output);
}

// ------------------------------------------------------------------ lines

QString ErrorBody(const QString& line) { return QStringLiteral("\\cf5 ") + EscapeFragmentText(line) + QStringLiteral("\\cf0"); }

bool StartsWithUpper(const QString& line, const char* word) {
    const QLatin1StringView text(word);
    // The word passed must be in upper case, as only the line is converted.
    return line.left(text.size()).toUpper() == text;
}

struct LineBody {
    QString body;
    // The number of characters shown, without control words and escapes; ParseCode works out the
    // change in length from it.
    int32_t visible = 0;
};

LineBody Coloured(const QString& body, qsizetype visible) { return {body, static_cast<int32_t>(visible)}; }

// IF, ELSEIF, STATIC and LOCAL: a keyword and one expression.
struct ExpressionKeyword {
    const char* typed;
    const char* typedWithParenthesis;  // null: the keyword needs a space
    // For IF and ELSEIF this is directly behind the letters, so the parenthesis of "IF(" stays in
    // the expression and the pass skips the blank of "IF ".
    qsizetype expressionFrom;
    const char* body;
    qsizetype shown;  // the keyword and its space
};

const ExpressionKeyword* FindExpressionKeyword(const QString& line) {
    static const ExpressionKeyword keywords[] = {
        {"IF ", "IF(", 2, "\\cf1IF \\cf0 ", 3},
        {"STATIC ", nullptr, 7, "\\cf1STATIC \\cf0 ", 7},
        {"LOCAL ", nullptr, 6, "\\cf1LOCAL \\cf0 ", 6},
        {"ELSEIF ", "ELSEIF(", 6, "\\cf1ELSEIF \\cf0 ", 7},
    };
    for (const ExpressionKeyword& keyword : keywords) {
        if (StartsWithUpper(line, keyword.typed) ||
            (keyword.typedWithParenthesis && StartsWithUpper(line, keyword.typedWithParenthesis)))
            return &keyword;
    }
    return nullptr;
}

bool ExpressionLine(const QString& line, const ExpressionKeyword& keyword, LineBody& result) {
    QString expression = line.mid(keyword.expressionFrom);
    QString normalised;
    if (NormalizeExpression(expression, normalised)) return false;
    // "if a=1" gives "a = 1" with 5 characters, and the 3 of "IF " make 8 visible ones. The length
    // is taken before escaping, as the added backslashes are not shown.
    result = Coloured(QLatin1StringView(keyword.body) + EscapeFragmentText(normalised),
                      normalised.size() + keyword.shown);
    return true;
}

// The assignment sign: the first "=" outside quotes and parentheses; -1 when
// there is none or a parenthesis closes what was not opened.
qsizetype AssignmentSign(const QString& line) {
    int32_t depth = 0;
    bool inQuotes = false;
    // Starts on the blank after SET; comparisons inside parentheses, as in an index, are passed
    // over.
    for (qsizetype i = 3; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == Quote) inQuotes = !inQuotes;
        if (inQuotes || c == Quote) continue;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0) return -1;
            --depth;
        } else if (c == u'=' && depth == 0) {
            return i;
        }
    }
    return -1;
}

bool SetLine(const QString& line, LineBody& result) {
    const qsizetype sign = AssignmentSign(line);
    if (sign < 0) return false;
    QString target = TrimBlanks(QStringView(line).sliced(4, std::max<qsizetype>(0, sign - 4)));
    QString value = TrimBlanks(QStringView(line).sliced(sign + 1));
    QString writtenTarget;
    QString writtenValue;
    // The target must be a property, a global variable or a plain word. An empty target, as in
    // "SET =1", fails in the operand check.
    if (NormalizeOperand(target, writtenTarget, OperandProperty)) return false;
    if (NormalizeExpression(value, writtenValue)) return false;
    // The 7 are the four characters of "SET " and the three of " = ": "set x=1" becomes "SET x =
    // 1" with 1 + 1 + 7 = 9.
    result = Coloured(QStringLiteral("\\cf1SET \\cf0 ") + EscapeFragmentText(writtenTarget) +
                          QStringLiteral("\\cf1  = \\cf0 ") + EscapeFragmentText(writtenValue),
                      writtenTarget.size() + writtenValue.size() + 7);
    return true;
}

// A command or function without arguments written alone, in the model's spelling.
const clsObjectModelNode* BareSystemCommand(const QString& line) {
    // The caller must have made sure that the model exists, since it is used here without a test.
    const clsObjectModelNode* system = ObjectModel->ItemByKey(QStringLiteral("SYSTEM"));
    if (!system) return nullptr;
    for (const QString& path : system->Children) {
        const clsObjectModelNode* node = ObjectModel->Item(path);
        if (!node || node->ArgumentCount != 0) continue;
        if (!(StyleBits(*node) & (OperandCommand | OperandFunction))) continue;
        if (line.compare(node->id, Qt::CaseInsensitive) == 0) return node;
    }
    return nullptr;
}

bool StatementLine(QString& line, LineBody& result) {
    // Without a model no command could be recognised and calls with arguments would be marked as
    // errors, so the line passes as typed.
    if (!ObjectModel || ObjectModel->count() == 0) {
        result = Coloured(EscapeFragmentText(line), line.size());
        return true;
    }
    if (const clsObjectModelNode* node = BareSystemCommand(line)) {
        result = Coloured(node->id, line.size());
        return true;
    }
    QString written;
    // Neither properties nor literals are in the mask, so a property written alone does not pass
    // as a statement.
    if (NormalizeOperand(line, written, OperandCommand | OperandFunction)) return false;
    result = Coloured(EscapeFragmentText(written), written.size());
    return true;
}

// ELSE, EXIT and ENDIF stand alone; EXIT is written "Exit".
const char* WholeLineKeyword(const QString& line) {
    const QString upper = line.toUpper();
    if (upper == QLatin1StringView("ELSE")) return "ELSE";
    if (upper == QLatin1StringView("EXIT")) return "Exit";
    if (upper == QLatin1StringView("ENDIF")) return "ENDIF";
    return nullptr;
}

// The body of a line without its indent; false when the line does not pass.
bool ClassifiedBody(QString& line, LineBody& result) {
    if (line.startsWith(u'\'')) {
        result = Coloured(QStringLiteral("\\cf4") + EscapeFragmentText(line) + QStringLiteral("\\cf0"), line.size());
        return true;
    }
    if (line.startsWith(u':')) {
        // All blanks leave a label line, inner ones too. This changes the line itself, so the size
        // taken next is already that of the shown text.
        line.remove(Blank);
        result = Coloured(QStringLiteral("\\cf1") + EscapeFragmentText(line) + QStringLiteral("\\cf0"), line.size());
        return true;
    }
    if (const ExpressionKeyword* keyword = FindExpressionKeyword(line)) return ExpressionLine(line, *keyword, result);
    if (const char* keyword = WholeLineKeyword(line)) {
        const QLatin1StringView written(keyword);
        result = Coloured(QStringLiteral("\\cf1") + written + QStringLiteral("\\cf0"), written.size());
        return true;
    }
    // The label of a jump and the arguments of a LERP are kept as typed.
    if (StartsWithUpper(line, "GOTO ")) {
        result = Coloured(QStringLiteral("\\cf1GOTO \\cf0 ") + EscapeFragmentText(line.mid(5)), line.size());
        return true;
    }
    if (StartsWithUpper(line, "LERP ")) {
        result = Coloured(QStringLiteral("\\cf1LERP \\cf0 ") + EscapeFragmentText(line.mid(5)), line.size());
        return true;
    }
    if (StartsWithUpper(line, "SET ")) return SetLine(line, result);
    // The statement check comes last, because it would judge the keyword lines above as operands.
    return StatementLine(line, result);
}

// ---------------------------------------------------------------- fragments

struct RunFormat {
    int32_t colorIndex = TextColorNormal;
    bool bold = false;
    bool underline = false;
};

void AppendShown(ColouredText& coloured, QStringView text, const RunFormat& format) {
    if (text.isEmpty()) return;
    // The run's start is the length before the text is added. Runs follow each other without gaps,
    // which is why a piece in the same format can simply lengthen the last one.
    const auto start = static_cast<int32_t>(coloured.text.size());
    coloured.text += text;
    if (!coloured.runs.empty()) {
        ColourRun& last = coloured.runs.back();
        if (last.colorIndex == format.colorIndex && last.bold == format.bold && last.underline == format.underline) {
            last.length += static_cast<int32_t>(text.size());
            return;
        }
    }
    coloured.runs.push_back({start, static_cast<int32_t>(text.size()), format.colorIndex, format.bold,
                             format.underline});
}

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Applies one control word; false for a word this converter does not read.
bool ApplyControlWord(QStringView word, QStringView digits, ColouredText& coloured, RunFormat& format) {
    // A colour needs its number and a line break must have none. Bold and underline are switched
    // on without a number and off with 0; any other number is refused.
    if (word == u"cf" && !digits.isEmpty()) {
        format.colorIndex = digits.toInt();
        return true;
    }
    if (word == u"par" && digits.isEmpty()) {
        AppendShown(coloured, u"\n", format);
        return true;
    }
    const bool off = digits == u"0";
    if (!digits.isEmpty() && !off) return false;
    if (word == u"b") {
        format.bold = !off;
        return true;
    }
    if (word == u"ul") {
        format.underline = !off;
        return true;
    }
    return false;
}

// The length of the control word or escape at i (a backslash), 0 when it is
// none this converter reads.
qsizetype ReadControl(QStringView fragment, qsizetype i, ColouredText& coloured, RunFormat& format) {
    // Nine digits at most keep the number within 32 bits; a longer one makes the whole word
    // unread.
    constexpr qsizetype MaxDigits = 9;
    const QChar next = i + 1 < fragment.size() ? fragment[i + 1] : QChar();
    if (next == u'\\' || next == u'{' || next == u'}') {
        AppendShown(coloured, fragment.sliced(i + 1, 1), format);
        return 2;
    }
    qsizetype end = i + 1;
    while (end < fragment.size() && IsAsciiLetter(fragment[end])) ++end;
    const qsizetype digitsFrom = end;
    while (end < fragment.size() && IsAsciiDigit(fragment[end]) && end - digitsFrom < MaxDigits) ++end;
    if (end < fragment.size() && IsAsciiDigit(fragment[end])) return 0;
    const QStringView word = fragment.sliced(i + 1, digitsFrom - i - 1);
    if (word.isEmpty() || !ApplyControlWord(word, fragment.sliced(digitsFrom, end - digitsFrom), coloured, format))
        return 0;
    // One blank after a control word only ends it and is not shown. In "\cf1IF \cf0 x" the blank
    // after IF is shown and the one after \cf0 is not.
    if (end < fragment.size() && fragment[end] == Blank) ++end;
    return end - i;
}

// ------------------------------------------------------------- re-colouring

constexpr int32_t TabWidth = 4;

bool IsBlankOrTab(QChar c) { return c == Blank || c == u'\t'; }

qsizetype LineStartAt(const QString& text, qsizetype position) {
    // The search starts before the position, so a position just behind a line break is itself a
    // line start. Position 0 is handled apart, because a search from -1 would begin at the end of
    // the text.
    return position <= 0 ? 0 : text.lastIndexOf(u'\n', position - 1) + 1;
}

qsizetype LineEndAt(const QString& text, qsizetype position) {
    const qsizetype end = text.indexOf(u'\n', position);
    return end < 0 ? text.size() : end;
}

RecolouredLine RecolourLine(const QString& text, qsizetype start, qsizetype end) {
    RecolouredLine result;
    result.oldStart = static_cast<int32_t>(start);
    result.oldLength = static_cast<int32_t>(end - start);
    // An empty line still yields an entry, with empty text and no runs.
    if (end == start) return result;
    QString line = text.sliced(start, end - start);
    int32_t change = 0;
    QString fragment = ParseCode(line, change);
    // TABs are spread only after the check, which treats them as ordinary characters.
    fragment.replace(u'\t', QString(TabWidth, Blank));
    result.coloured = FragmentToRuns(fragment);
    return result;
}

// The caret's column in the new line: after as many characters other than
// blanks as stood before it, then over as many blanks (a TAB counting four)
// as stood between them and the caret, where the new line has them.
int32_t MapColumn(QStringView before, QStringView after, qsizetype column) {
    // For "if a=1" with the caret after "=", four characters other than blanks stand before it.
    // Counting four in "IF a = 1" ends at column 6, again right after the "=".
    qsizetype significant = 0;
    qsizetype blanks = 0;
    for (const QChar c : before.first(column)) {
        if (IsBlankOrTab(c)) {
            blanks += c == Blank ? 1 : TabWidth;
        } else {
            ++significant;
            blanks = 0;
        }
    }
    qsizetype position = 0;
    for (; position < after.size() && significant > 0; ++position)
        if (!IsBlankOrTab(after[position])) --significant;
    for (; position < after.size() && blanks > 0 && after[position] == Blank; ++position) --blanks;
    return static_cast<int32_t>(position);
}

}  // namespace

bool ExpressionBoxHasError(const QString& text) {
    if (text.isEmpty()) return false;
    // The text is checked as the argument of a Return statement, so it passes the same rules as a
    // line of the script. The statement has no indent, so an error's colour code stands at the
    // very front.
    QString statement = QStringLiteral("Return(") + text + u')';
    int32_t change = 0;
    return ParseCode(statement, change).startsWith(QLatin1StringView("\\cf5"));
}

TextRecolouring RecolourText(const QString& text, int32_t caret, bool whole) {
    TextRecolouring result;
    if (text.isEmpty()) return result;
    const qsizetype at = std::clamp<qsizetype>(caret, 0, text.size());
    const qsizetype caretStart = LineStartAt(text, at);
    const qsizetype caretEnd = LineEndAt(text, at);
    qsizetype start = 0;
    qsizetype end = text.size();
    if (!whole) {
        // Without whole, the range covers the caret's line and one neighbour on each side. The
        // position before caretStart is the line break ending the previous line, and caretEnd + 1
        // is the start of the next.
        start = caretStart > 0 ? LineStartAt(text, caretStart - 1) : 0;
        end = caretEnd < text.size() ? LineEndAt(text, caretEnd + 1) : text.size();
    }
    qsizetype shift = 0;
    qsizetype newCaret = at;
    // The comparison includes the end so that an empty last line, which starts exactly there, is
    // visited too.
    for (qsizetype lineStart = start; lineStart <= end;) {
        const qsizetype lineEnd = LineEndAt(text, lineStart);
        RecolouredLine line = RecolourLine(text, lineStart, std::min(lineEnd, end));
        if (lineStart == caretStart) {
            const QStringView typed = QStringView(text).sliced(lineStart, lineEnd - lineStart);
            // The caret's line starts at its old place plus the growth of the lines before it, and
            // the column is mapped within the new text.
            newCaret = lineStart + shift + MapColumn(typed, line.coloured.text, at - lineStart);
        } else if (lineEnd <= caretStart) {
            // Lines after the caret's own do not move it. Each entry's oldStart still counts in
            // the old text, so whoever applies the lines must allow for the changes before it.
            shift += line.coloured.text.size() - line.oldLength;
        }
        result.lines.push_back(std::move(line));
        lineStart = lineEnd + 1;
    }
    result.caret = static_cast<int32_t>(std::max<qsizetype>(0, newCaret));
    return result;
}

QString EscapeFragmentText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        // These three characters have a meaning in a fragment; ReadControl takes the added
        // backslash away again.
        if (c == u'\\' || c == u'{' || c == u'}') escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

bool NormalizeExpression(QString& expression, QString& output) { return ExpressionPass(expression, output).Run(); }

bool NormalizeOperand(QString& operand, QString& output, int32_t kinds) {
    const QString prefix = TakePrefix(operand);
    const bool failed = NormalizeBareOperand(operand, output, kinds, prefix);
    // A failed line is shown as typed, so the prefix goes back in front, in its written form.
    if (failed) operand.prepend(prefix);
    return failed;
}

QString ParseCode(QString& line, int32_t& lengthChange) {
    const auto passedLength = static_cast<int32_t>(line.size());
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == Blank) --end;
    line.truncate(end);
    if (line.isEmpty()) {
        lengthChange = -passedLength;
        return ErrorBody(line);
    }
    qsizetype indent = 0;
    while (line[indent] == Blank) ++indent;
    line.remove(0, indent);
    LineBody result;
    if (!ClassifiedBody(line, result)) result = Coloured(ErrorBody(line), line.size());
    // "  if a=1 " has 9 characters; 8 visible ones and an indent of 2 make 10, so the change is 1.
    lengthChange = result.visible + static_cast<int32_t>(indent) - passedLength;
    return QString(indent, Blank) + result.body;
}

ColouredText FragmentToRuns(const QString& fragment) {
    ColouredText coloured;
    RunFormat format;
    qsizetype plainFrom = 0;
    qsizetype i = 0;
    while (i < fragment.size()) {
        if (fragment[i] != u'\\') {
            ++i;
            continue;
        }
        // The text before the backslash is written first, while the format it belongs to is still
        // in force.
        AppendShown(coloured, QStringView(fragment).sliced(plainFrom, i - plainFrom), format);
        const qsizetype read = ReadControl(fragment, i, coloured, format);
        plainFrom = i;
        // A backslash that begins nothing known is stepped over but stays in the plain text, so it
        // is shown as it stands.
        i += read > 0 ? read : 1;
        if (read > 0) plainFrom = i;
    }
    AppendShown(coloured, QStringView(fragment).sliced(plainFrom), format);
    return coloured;
}

}  // namespace tk
