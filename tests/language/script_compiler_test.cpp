// The statement and expression compilers with the jump targets the linker
// gives them: one table of script texts and what each compiles to.

#include "engine/language/expression_compiler.h"
#include "engine/language/operator_precedence.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/base/error.h"
#include "support/script_test_support.h"

#include <algorithm>

namespace tk::testing {
namespace {

// One script with the statements it must compile to, or the error it must end in. Statements are
// not compared when an error is set, so such rows leave them empty.
struct CompileCase {
    // Ends up in the name of the generated test, so it must be unique and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    const char* text;  // "|" stands for CR LF
    // Each entry reads Kind@line[tokens]->target. The line counts from 0 in the script text, but
    // the target is an index into the statements: in NestedIf, "If@0[id:a]->4" points to statement
    // 4, the ELSEIF.
    std::vector<std::string> statements;
    // When set, compiling fails with a message containing this text.
    const char* error = nullptr;
    // Condition lines compiled around the text. The prefix takes line -1, so the text keeps its
    // own numbering from 0, and the suffix takes the line after the text: around the single line
    // "x", If is at -1 and EndIf at 1.
    const char* prefix = "";
    const char* suffix = "";
};

// Operators stay where they were written, and each "apply" stands for the latest operator not yet
// applied. An arriving operator first applies the waiting ones whose precedence number is not
// higher than its own. In "a + b * c" the * (3) leaves the + (5) waiting, so both apply at the
// end, * first. In "2 ^ 3 ^ 2" the second ^ meets an equal number and applies the first, which
// groups to the left. Brackets steer this order but leave no token.
const CompileCase CompileCases[] = {
    // Precedence and negation.
    {"ProductBindsTighter", "a + b * c", {"Expression@0[id:a op:+ id:b op:* id:c apply apply]"}},
    {"BracketsSteerOrder", "(a + b) * c", {"Expression@0[id:a op:+ id:b apply op:* id:c apply]"}},
    {"NegationBeforeSum", "-5 + 3", {"Expression@0[L5 neg op:+ L3 apply]"}},
    {"MinusBeforeBracketNegatesFirstOperand", "-(a + b)", {"Expression@0[id:a neg op:+ id:b apply]"}},
    {"SignAfterOpeningBracket", "a - (-b)", {"Expression@0[id:a op:- id:b neg apply]"}},
    {"PowersAssociateLeft", "2 ^ 3 ^ 2", {"Expression@0[L2 op:^ L3 apply op:^ L2 apply]"}},
    {"IntegerDivisionBindsTightest", "a \\ b ^ c", {"Expression@0[id:a op:\\ id:b apply op:^ id:c apply]"}},
    {"NotAppliesAfterComparison", "Not a = b", {"Expression@0[op:N id:a op:= id:b apply apply]"}},
    {"SignAfterNot", "Not -1", {"Expression@0[op:N L1 neg apply]"}},
    {"TwoCharacterComparisons", "a <= b And c <> d",
     {"Expression@0[id:a op:l id:b apply op:A id:c op:u id:d apply apply]"}},
    {"ComparisonWithoutBlanksIsOneWord", "a<=b", {"Expression@0[id:a<=b]"}},
    {"ModBetweenProductAndSum", "x Mod 2 + 1", {"Expression@0[id:x op:M L2 apply op:+ L1 apply]"}},
    {"WordOperatorAtEndIsAName", "x = And", {"Expression@0[id:x op:= id:And apply]"}},
    // Numbers and dotted names.
    {"DecimalNumberAndDottedDigit", "1.5 * x.1", {"Expression@0[D1.5 op:* id:x.1 apply]"}},
    {"DottedName", "Main.Money", {"Expression@0[id:Main.Money]"}},
    {"NamesSplitByBlankJoin", "Main Save", {"Expression@0[id:Main.Save]"}},
    {"MemberAfterCall", "Actor(1).Name", {"Expression@0[args L1 call:Actor id:Name]"}},
    // Calls.
    {"CallWithThreeArguments", "f(a, b, c)", {"Expression@0[args sep id:a sep id:b id:c call:f]"}},
    {"CallWithoutArguments", "Main.Save()", {"Expression@0[args call:Main.Save]"}},
    {"TextHoldingAnOddQuote", "SET x = \"5\"\"", {"Set@0[\"5\"\" set id:x]"}},
    {"TextArgumentKeepsCommasAndBrackets", "Text.Combine(\"a, (b)\", g(1))",
     {"Expression@0[args sep \"a, (b)\" args L1 call:g call:Text.Combine]"}},
    // SET and LERP.
    {"Set", "SET x = 5", {"Set@0[L5 set id:x]"}},
    {"SetTargetWithQuotedSign", "SET Actor(\"a=b\").Name = \"Bob\"",
     {"Set@0[\"Bob\" set args \"a=b\" call:Actor id:Name]"}},
    {"SetTargetWithBracketedSign", "SET t(a = 1) = 2", {"Set@0[L2 set args id:a op:= L1 apply call:t]"}},
    {"Lerp", "LERP 500|SET Light(\"a\").Color = 0", {"Lerp@0[L500]", "Set@1[L0 set args \"a\" call:Light id:Color]"}},
    // Labels, GOTO, comments and declarations.
    {"GotoSkipsCommentsAndLabels", ":top|x|' comment|GOTO top", {"Expression@1[id:x]", "Goto@3[L0]"}},
    {"GotoLabelAfterLastStatement", "a|GOTO end|b|:end", {"Expression@0[id:a]", "Goto@1[L3]", "Expression@2[id:b]"}},
    {"DeclarationsMakeNoStatement", "LOCAL n|GOTO x|STATIC t|:x|n",
     {"Goto@1[L1]", "Expression@4[id:n]"}},
    {"BlankAndIndentedLines", "  ' note||   x", {"Expression@2[id:x]"}},
    {"KeywordsAreUpperCase", "if a", {"Expression@0[id:if.a]"}},
    {"TabIndentedLineIsNotAKeyword", "\tIF a|ENDIF", {"Expression@0[id:\tIF.a]", "EndIf@1[]"}},
    {"LoneLineFeedEndsNoLine", "a\nb", {"Expression@0[id:a\nb]"}},
    // Conditions and nested IF.
    {"ConditionLines", "x", {"If@-1[args L1 call:Trigger.Toggle]->2", "Expression@0[id:x]", "EndIf@1[]"}, nullptr,
     "IF Trigger.Toggle(1)", "ENDIF"},
    {"EmptyTextIgnoresConditionLines", "", {}, nullptr, "IF a", "ENDIF"},
    {"NestedIf", "IF a|IF b|x|ENDIF|ELSEIF c|y|ELSE|z|ENDIF",
     {"If@0[id:a]->4", "If@1[id:b]->3", "Expression@2[id:x]", "EndIf@3[]", "ElseIf@4[id:c]->6",
      "Expression@5[id:y]", "Else@6[]->8", "Expression@7[id:z]", "EndIf@8[]"}},
    // Compile errors.
    {"GotoToMissingLabel", "a|b|GOTO nowhere", {}, "line 3: GOTO names the label \"nowhere\""},
    {"IfWithoutEndIf", "IF a|x", {}, "line 1: IF without"},
    {"ElseWithoutEndIf", "IF a|x|ELSE|y", {}, "line 3: ELSE without"},
    {"ElseIfWithoutEndIf", "IF a|ELSEIF b", {}, "line 2: ELSEIF without"},
    {"SetWithoutSign", "SET x 5", {}, "line 1: SET without \"=\""},
    {"SetWithoutTarget", "SET = 5", {}, "SET without a target"},
    {"LoneDoubleQuote", "x|\"", {}, "line 2: A text is not closed"},
    {"UnclosedText", "MsgBox.Show(\"Hi)", {}, "A text is not closed"},
    {"TextRunsOnUnclosed", "x & \"ab", {}, "A text is not closed"},
    {"UnclosedBracket", "(a + b", {}, "A bracket is not closed"},
    {"UnopenedBracket", "a + b)", {}, "A closing bracket has no opening bracket"},
    {"UnclosedArgumentList", "f(a, b", {}, "A bracket is not closed"},
    {"ConditionPrefixErrorIsLineZero", "x", {}, "line 0: A bracket is not closed", "IF (a", "ENDIF"},
};

// GoogleTest finds this overload through the namespace of CompileCase, so it must stay in the same
// one. Without it a failing row would be printed as raw bytes.
void PrintTo(const CompileCase& row, std::ostream* os) { *os << row.name; }

// Adds the parameter through WithParamInterface because LanguageTest already brings the test base
// class; TestWithParam would bring a second one.
class CompileTable : public LanguageTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(CompileTable, CompilesToStatements) {
    const CompileCase& row = GetParam();
    EventScript script;
    script.Text = ScriptText(row.text);
    script.ConditionPrefix = QString::fromUtf8(row.prefix);
    script.ConditionSuffix = QString::fromUtf8(row.suffix);
    if (row.error) {
        try {
            CompileEventScript(script);
            // FAIL returns from the test body at once, so the check for empty statements below
            // runs only after an error was caught.
            FAIL() << "compiled without an error";
        } catch (const Error& error) {
            EXPECT_EQ(error.number, -1);
            EXPECT_NE(error.text.indexOf(QString::fromUtf8(row.error)), -1) << error.text.toStdString();
        }
        // Lines that compiled before the failing one must not show up either, as with "a" and "b"
        // ahead of "GOTO nowhere".
        EXPECT_TRUE(script.Statements.empty());
        return;
    }
    CompileEventScript(script);
    LinkEventScript(script, false);
    EXPECT_EQ(RenderStatements(script.Statements), row.statements);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CompileTable, ::testing::ValuesIn(CompileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageTest, DeclarationsAppendVariablesWithValueZero) {
    EventScript script;
    script.Text = ScriptText("LOCAL counter|STATIC total|LOCAL counter|counter");
    CompileEventScript(script);
    ASSERT_EQ(script.LocalVariables.size(), 2u);
    EXPECT_EQ(SymbolName(script.LocalVariables[0].Symbol), "counter");
    // A repeated LOCAL is not merged: both entries stay, in order of declaration, and share one
    // symbol.
    EXPECT_EQ(script.LocalVariables[1].Symbol, script.LocalVariables[0].Symbol);
    EXPECT_EQ(script.LocalVariables[0].Value, Variant(int32_t(0)));
    ASSERT_EQ(script.StaticVariables.size(), 1u);
    EXPECT_EQ(SymbolName(script.StaticVariables[0].Symbol), "total");
    EXPECT_EQ(RenderStatements(script.Statements), std::vector<std::string>{"Expression@3[id:counter]"});
}

TEST_F(LanguageTest, FailedCompileLeavesScriptUnchanged) {
    EventScript script;
    script.Text = ScriptText("LOCAL a|x");
    CompileEventScript(script);
    // The declaration of b comes before the line that fails, so this shows that variables
    // collected up to the error do not reach the script.
    script.Text = ScriptText("LOCAL b|GOTO missing");
    EXPECT_THROW(CompileEventScript(script), Error);
    EXPECT_EQ(RenderStatements(script.Statements), std::vector<std::string>{"Expression@1[id:x]"});
    ASSERT_EQ(script.LocalVariables.size(), 1u);
    EXPECT_EQ(SymbolName(script.LocalVariables[0].Symbol), "a");
}

// A recompiled script reuses the token lists it holds: whatever it held
// before, it ends with the statements a fresh script compiles to.
TEST_F(LanguageTest, RecompiledScriptMatchesAFreshCompile) {
    // The order matters, since the reused script must shrink and grow: these give 6, 1, 9, 0 and 1
    // statements. Statements or tokens left over from a longer text would show up after the
    // shorter one that follows it.
    const char* const texts[] = {
        "IF a = 1|SET b = \"one\" & c|ELSE|f(1, 2.5, \"x\")|ENDIF|g",
        "x",
        "SET t = \"long text\"|IF (p + q) * r > 3 And Not s|h(\"a\", \"b\")|ELSEIF u|v|ENDIF|w|y|z",
        "",
        "LOCAL n|n = n + 1",
    };
    EventScript reused;
    for (const char* text : texts) {
        EventScript fresh;
        fresh.Text = ScriptText(text);
        CompileEventScript(fresh);
        reused.Text = fresh.Text;
        CompileEventScript(reused);
        EXPECT_EQ(RenderStatements(reused.Statements), RenderStatements(fresh.Statements)) << text;
        // Stops the test on a difference in size, because the loop below indexes both lists.
        ASSERT_EQ(reused.Statements.size(), fresh.Statements.size());
        for (size_t i = 0; i < fresh.Statements.size(); ++i) {
            EXPECT_EQ(reused.Statements[i].JumpTarget, fresh.Statements[i].JumpTarget) << text;
            EXPECT_EQ(reused.Statements[i].SourceLine, fresh.Statements[i].SourceLine) << text;
        }
    }
}

TEST_F(LanguageTest, NestingBeyondReasonIsACompileError) {
    EventScript script;
    QString deep;
    // The calls are closed properly further down, so the depth is the only thing left to refuse.
    // Call arguments are expressions of their own, unlike plain brackets, which compile 50000 deep
    // in the next test.
    for (int i = 0; i < 300; ++i) deep += QStringLiteral("f(");
    deep += u'1';
    for (int i = 0; i < 300; ++i) deep += u')';
    script.Text = deep;
    EXPECT_THROW(CompileEventScript(script), Error);
}

// Each operator waits on a stack until applied, so a long chain or a deep
// bracket costs one look at each operator. Scanning back over the tokens at
// every operator took tens of seconds on these.
TEST_F(LanguageTest, LongChainsAndDeepBracketsCompileInOnePass) {
    constexpr int terms = 60000;
    QString chain = QStringLiteral("a");
    // Odd terms add and even ones multiply, so the chain keeps switching between a looser and a
    // tighter operator and has both waiting at once.
    for (int i = 1; i < terms; ++i) chain += i % 2 ? QStringLiteral(" + b") : QStringLiteral(" * c");
    EventScript script;
    script.Text = chain;
    CompileEventScript(script);
    ASSERT_EQ(script.Statements.size(), 1u);
    const auto& tokens = script.Statements[0].Tokens;
    // The first name is one token; each further term adds three, its operator, its name and one
    // apply.
    ASSERT_EQ(tokens.size(), size_t(1 + 3 * (terms - 1)));
    // a + b * c + b ...: each product applies at once, each sum at the next sum.
    std::vector<ScriptToken> head(tokens.begin(), tokens.begin() + 10);
    // The second + has number 5, so it applies the waiting * (3) and then the equal + (5): hence
    // two applies in a row before it.
    ScriptStatement start{StatementKind::Expression, head, 0, 0};
    EXPECT_EQ(RenderStatement(start), "Expression@0[id:a op:+ id:b op:* id:c apply apply op:+ id:b op:*]");
    EXPECT_EQ(std::count_if(tokens.begin(), tokens.end(),
                            [](const ScriptToken& token) { return token.Kind == TokenKind::ApplyOperator; }),
              terms - 1);

    constexpr int depth = 50000;
    // One closing bracket stands in the middle and depth - 1 at the end, which balances the
    // opening ones. The first closing bracket applies the +, so the sum is done before the *
    // although * binds tighter.
    script.Text = QString(depth, u'(') + QStringLiteral("a + b) * c") + QString(depth - 1, u')');
    CompileEventScript(script);
    EXPECT_EQ(RenderStatements(script.Statements),
              std::vector<std::string>{"Expression@0[id:a op:+ id:b apply op:* id:c apply]"});
}

// Words after a name continue it ("a b" is "a.b"). Each longer name was
// interned on the way, so a run of words filled the symbol table with the
// square of its length; now only the whole name is.
TEST_F(LanguageTest, ARunOfWordsBecomesOneNameInternedOnce) {
    constexpr int words = 10000;
    for (const char* separator : {" ", "."}) {
        QString text = QStringLiteral("x");
        QString expected = QStringLiteral("x");
        for (int i = 1; i < words; ++i) {
            // "Ore" begins with the letters of the operator Or, so a match on the start of a word
            // alone would break the run.
            const QString word = i % 3 ? QStringLiteral("b") : QStringLiteral("Ore");  // no word operator
            text += QLatin1String(separator) + word;
            expected += u'.' + word;
        }
        // The symbol table outlives each script and already holds other names, so only the growth
        // is measured.
        const int32_t before = Symbols.Count();
        EventScript script;
        script.Text = text;
        CompileEventScript(script);
        ASSERT_EQ(script.Statements.size(), 1u) << separator;
        ASSERT_EQ(script.Statements[0].Tokens.size(), 1u) << separator;
        const ScriptToken& name = script.Statements[0].Tokens[0];
        EXPECT_EQ(name.Kind, TokenKind::Identifier) << separator;
        EXPECT_EQ(SymbolName(name.Value.asLong()), expected) << separator;
        // The growth may be 0: both separators build the same name, so the second round finds it
        // already interned. Interning each longer prefix would add thousands of symbols instead.
        EXPECT_LE(Symbols.Count() - before, 1) << separator;
    }
}

TEST(OperatorPrecedence, TableHoldsTheGivenNumbers) {
    // This test does not use the LanguageTest fixture, so it fills the table itself before reading
    // it.
    FillOperatorPrecedence();
    // Lower numbers bind tighter. Comparisons of two characters have a letter as their code: l is
    // <=, g is >= and u is <>.
    const std::pair<char, int> expected[] = {{'^', 1}, {'n', 2}, {'*', 3}, {'/', 3}, {'M', 4}, {'+', 5},
                                             {'-', 5}, {'&', 6}, {'=', 7}, {'<', 7}, {'>', 7}, {'u', 7},
                                             {'l', 7}, {'g', 7}, {'L', 8}, {'N', 9}, {'A', 10}, {'O', 11},
                                             {'X', 12}, {'E', 13}, {'I', 14}, {')', 15}, {'\\', 0}, {'(', 0}};
    for (auto [code, number] : expected) EXPECT_EQ(OperatorPrecedence[static_cast<uint8_t>(code)], number) << code;
    // Code 0 stands for the end of an expression. Its 16 is above the other numbers, so nothing
    // that still waits is held back there.
    EXPECT_EQ(OperatorPrecedence[0], 16);
    int listed = 0;
    for (uint8_t number : OperatorPrecedence) listed += number != 0;
    // The list above has 22 codes with a number other than 0, and code 0 itself makes 23. The
    // count catches stray entries for codes that are not listed, which the loop over the list
    // cannot see.
    EXPECT_EQ(listed, 23);
}

}  // namespace
}  // namespace tk::testing
