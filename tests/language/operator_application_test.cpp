// The expression compiler against a slow literal rendering of it: random
// expressions are built as trees, written out as text for the compiler, and
// walked by a small reference that appends the same tokens in the same order
// and applies operators by walking the tokens back from the end, counting
// ApplyOperator tokens against operators, as the language describes it.

#include "engine/language/expression_compiler.h"
#include "engine/language/operator_precedence.h"
#include "engine/base/conversions.h"
#include "support/script_test_support.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace tk::testing {
namespace {

// The description's own walk: quadratic in the length of the expression.
void LiteralApplyPendingOperators(ScriptStatement& statement, uint8_t code, int32_t start) {
    int32_t bracketDepth = 0;
    int32_t applied = 0;
    for (int32_t k = static_cast<int32_t>(statement.Tokens.size()) - 1; k > start; --k) {
        const TokenKind kind = statement.Tokens[k].Kind;
        if (kind == TokenKind::ApplyOperator) {
            ++applied;
            continue;
        }
        if (kind != TokenKind::Operator) continue;
        const uint8_t op = statement.Tokens[k].Value.asByte();
        if (op == OperatorCode::OpenBracket) {
            if (bracketDepth == 0) return;
            --bracketDepth;
        } else if (op == OperatorCode::CloseBracket) {
            ++bracketDepth;
        } else if (applied > 0) {
            --applied;
        } else if (OperatorPrecedence[op] > OperatorPrecedence[code]) {
            return;
        } else {
            statement.Tokens.push_back({TokenKind::ApplyOperator, Variant()});
        }
    }
}

struct Expression;

// One operand: a name (blank-separated words join into one), a number, a
// text, a bracketed expression or a call, with signs and Not before it.
struct Operand {
    int signs = 0;  // minus signs written before it
    bool negated = false;  // "Not" before it
    enum Kind { Name, Number, Text, Bracket, Call } kind = Name;
    std::string text;  // name, number or text as written (a call's name)
    std::vector<std::unique_ptr<Expression>> inner;  // the bracket's, or the call's arguments
};

struct Expression {
    std::vector<Operand> operands;
    std::vector<std::string> operators;  // between the operands, as written
};

const char* const Operators[] = {"+", "-", "*", "/", "\\", "=", "<", ">", "&", "^", "<=", ">=", "<>",
                                 "And", "Or", "Xor", "Eqv", "Imp", "Mod"};
const char* const Names[] = {"a", "b", "Main.Money", "x y", "Actor.Name", "v1", "total"};
const char* const Numbers[] = {"1", "32", "0.5", "123456789", "1234567890", "7.25"};

std::unique_ptr<Expression> RandomExpression(std::mt19937& random, int depth) {
    auto expression = std::make_unique<Expression>();
    const int count = 1 + int(random() % (depth > 2 ? 2 : 5));
    for (int i = 0; i < count; ++i) {
        if (i > 0) expression->operators.push_back(Operators[random() % std::size(Operators)]);
        Operand operand;
        operand.signs = random() % 5 == 0 ? 1 + int(random() % 2) : 0;
        operand.negated = random() % 7 == 0;
        const unsigned pick = depth > 3 ? random() % 3 : random() % 5;
        if (pick == 0) {
            operand.kind = Operand::Name;
            operand.text = Names[random() % std::size(Names)];
        } else if (pick == 1) {
            operand.kind = Operand::Number;
            operand.text = Numbers[random() % std::size(Numbers)];
        } else if (pick == 2) {
            operand.kind = Operand::Text;
            operand.text = random() % 2 ? "\"hi there\"" : "\"a, (b)\"";
        } else if (pick == 3) {
            operand.kind = Operand::Bracket;
            operand.inner.push_back(RandomExpression(random, depth + 1));
        } else {
            operand.kind = Operand::Call;
            operand.text = random() % 2 ? "f" : "Math.Max";
            const int arguments = int(random() % 4);
            for (int k = 0; k < arguments; ++k) operand.inner.push_back(RandomExpression(random, depth + 1));
        }
        expression->operands.push_back(std::move(operand));
    }
    return expression;
}

std::string Write(const Expression& e) {
    std::string text;
    for (size_t i = 0; i < e.operands.size(); ++i) {
        if (i > 0) text += " " + e.operators[i - 1] + " ";
        const Operand& o = e.operands[i];
        if (o.negated) text += "Not ";
        for (int s = 0; s < o.signs; ++s) text += "- ";
        switch (o.kind) {
            case Operand::Name:
            case Operand::Number:
            case Operand::Text:
                text += o.text;
                break;
            case Operand::Bracket:
                text += "( " + Write(*o.inner[0]) + " )";
                break;
            case Operand::Call:
                text += o.text + "(";
                for (size_t k = 0; k < o.inner.size(); ++k) text += (k ? ", " : "") + Write(*o.inner[k]);
                text += ")";
                break;
        }
    }
    return text;
}

// Appends the tokens the compiler makes of the expression, in the order it
// makes them: a pending minus becomes a Negate when the next operator (or
// the end) arrives; a bracket's contents belong to the expression around it,
// a call's arguments are expressions of their own.
class Reference {
public:
    explicit Reference(ScriptStatement& statement) : s_(statement) {}

    void Run(const Expression& e) {
        const int32_t start = static_cast<int32_t>(s_.Tokens.size()) - 1;
        bool negation = false;
        Body(e, start, negation);
        if (negation) s_.Tokens.push_back({TokenKind::Negate, Variant()});
        LiteralApplyPendingOperators(s_, 0, start);
        auto& t = s_.Tokens;
        t.erase(std::remove_if(t.begin() + (start + 1), t.end(),
                               [](const ScriptToken& token) {
                                   return token.Kind == TokenKind::Operator &&
                                          (token.Value.asByte() == '(' || token.Value.asByte() == ')');
                               }),
                t.end());
    }

private:
    void Arrive(uint8_t code, uint8_t stored, int32_t start, bool& negation) {
        if (negation) s_.Tokens.push_back({TokenKind::Negate, Variant()});
        negation = false;
        LiteralApplyPendingOperators(s_, code, start);
        s_.Tokens.push_back({TokenKind::Operator, Variant(stored)});
    }

    void Body(const Expression& e, int32_t start, bool& negation) {
        for (size_t i = 0; i < e.operands.size(); ++i) {
            if (i > 0) {
                const std::string& op = e.operators[i - 1];
                const uint8_t code = static_cast<uint8_t>(op[0]);
                const uint8_t stored = op == "<=" ? 'l' : op == ">=" ? 'g' : op == "<>" ? 'u' : code;
                Arrive(code, stored, start, negation);
            }
            const Operand& o = e.operands[i];
            if (o.negated) Arrive('N', 'N', start, negation);
            for (int k = 0; k < o.signs; ++k) {
                if (negation) s_.Tokens.push_back({TokenKind::Negate, Variant()});
                negation = true;
            }
            switch (o.kind) {
                case Operand::Name: {
                    QString name = QString::fromStdString(o.text);
                    name.replace(u' ', u'.');
                    s_.Tokens.push_back({TokenKind::Identifier, Variant(InternSymbol(name))});
                    break;
                }
                case Operand::Number:
                    s_.Tokens.push_back({TokenKind::Literal, ParseNumber(QString::fromStdString(o.text))});
                    break;
                case Operand::Text:
                    s_.Tokens.push_back(
                        {TokenKind::Text, Variant(QString::fromStdString(o.text.substr(1, o.text.size() - 2)))});
                    break;
                case Operand::Bracket:
                    s_.Tokens.push_back({TokenKind::Operator, Variant(uint8_t('('))});
                    Body(*o.inner[0], start, negation);
                    LiteralApplyPendingOperators(s_, ')', start);
                    s_.Tokens.push_back({TokenKind::Operator, Variant(uint8_t(')'))});
                    break;
                case Operand::Call:
                    s_.Tokens.push_back({TokenKind::OpenArguments, Variant()});
                    for (size_t k = 0; k < o.inner.size(); ++k) {
                        if (k + 1 < o.inner.size()) s_.Tokens.push_back({TokenKind::ArgumentSeparator, Variant()});
                        Run(*o.inner[k]);
                    }
                    s_.Tokens.push_back(
                        {TokenKind::CallWithArguments, Variant(InternSymbol(QString::fromStdString(o.text)))});
                    break;
            }
        }
    }

    ScriptStatement& s_;
};

TEST_F(LanguageTest, LinearOperatorApplicationMatchesTheLiteralWalk) {
    FillOperatorPrecedence();
    std::mt19937 random(424242);
    for (int round = 0; round < 4000; ++round) {
        const auto expression = RandomExpression(random, 0);
        const std::string text = Write(*expression);
        ScriptStatement compiled;
        TokenizeExpression(compiled, QString::fromStdString(text));
        ScriptStatement expected;
        Reference(expected).Run(*expression);
        ASSERT_EQ(RenderStatement(compiled), RenderStatement(expected)) << "round " << round << ": " << text;
    }
}

// Words joined into one name, however long the run, and joins that make
// something else than a name.
TEST_F(LanguageTest, JoinedWordsMakeOneToken) {
    QString dotted = QStringLiteral("w0"), blanks = QStringLiteral("w0");
    for (int i = 1; i < 3000; ++i) {
        dotted += QStringLiteral(".w%1").arg(i);
        blanks += QStringLiteral(" w%1").arg(i);
    }
    const QString joined = dotted;
    const struct {
        QString text, name;
    } runs[] = {{dotted, joined}, {blanks, joined}, {dotted + u' ' + blanks, joined + u'.' + joined}};
    for (const auto& run : runs) {
        ScriptStatement statement;
        TokenizeExpression(statement, run.text);
        ASSERT_EQ(statement.Tokens.size(), 1u);
        EXPECT_EQ(statement.Tokens[0].Kind, TokenKind::Identifier);
        EXPECT_TRUE(SymbolName(statement.Tokens[0].Value.asLong()) == run.name);
    }
    const struct {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"\t 5", "L0"},                  // a tab, then 5: "\t.5" is a number, read as 0
        {"\"a b\" c", "\"a b\" id:c"},  // a text is not a name: nothing joins it
        {"f(1).x y", "args L1 call:f id:x id:y"},  // a member after a call stays apart
        {"f(1) y", "args L1 call:f id:y"},
        {"a b(2)", "args L2 call:a.b"},
        {"x 1.5", "id:x.1.5"},
    };
    for (const auto& c : cases) {
        ScriptStatement statement;
        TokenizeExpression(statement, QString::fromUtf8(c.text));
        std::string rendered;
        for (const ScriptToken& token : statement.Tokens) rendered += (rendered.empty() ? "" : " ") + RenderToken(token);
        EXPECT_EQ(rendered, c.tokens) << c.text;
    }
}

TEST(IsStrictNumberText, AnswersAsIsStrictNumber) {
    const char* const fixed[] = {"", " ", "5", " 5 ", "5 5", "- 5", "-5", "--5", "1.5", "1.5.", ".5", "5.", "1e5",
                                 "1e", "e5", "1e+5", "1e-5", "1e5.5", "+5", "\t5", "5\t", " \t 5", "1 e5", "12ab",
                                 "0x1F", "1,5", "\n-\n1"};
    for (const char* text : fixed) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(IsStrictNumberText(s), IsStrictNumber(Variant(s))) << '"' << text << '"';
    }
    std::mt19937 random(99);
    const char16_t alphabet[] = u"0123456789 -+.eE\tx";
    for (int round = 0; round < 20000; ++round) {
        QString s;
        for (unsigned n = random() % 7; n-- > 0;) s += QChar(alphabet[random() % (std::size(alphabet) - 1)]);
        ASSERT_EQ(IsStrictNumberText(s), IsStrictNumber(Variant(s))) << '"' << s.toStdString() << '"';
    }
}

}  // namespace
}  // namespace tk::testing
