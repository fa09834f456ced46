// The colourer of the script text view: lines classified, checked against
// the fixture object model and the global variables, re-spelled and
// returned as coloured fragments; the fragment-to-runs converter.

#include "editor/script_editor/script_text_colouring.h"

#include "editor/script/object_model.h"
#include "editor/script/object_model_loader.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

// Stands in the global namespace, where QString is declared, because googletest finds PrintTo by
// the namespace of the printed type.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk {
namespace {

// A stretch of shown text in one colour.
struct Piece {
    // In the tables below 0 is plain text, 1 a keyword, 4 a comment and 5 a line in error.
    int32_t color;
    QString text;
    bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& piece, std::ostream* out) { *out << piece.color << ":\"" << piece.text.toStdString() << '"'; }

// The start and length of a run count characters of the shown text, not of the fragment with its
// control words, so the pieces are cut from the converted text.
std::vector<Piece> Pieces(const QString& fragment) {
    const ColouredText coloured = FragmentToRuns(fragment);
    std::vector<Piece> pieces;
    for (const ColourRun& run : coloured.runs) pieces.push_back({run.colorIndex, coloured.text.mid(run.start, run.length)});
    return pieces;
}

class ScriptTextColouring : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        ObjectModelSources sources;
        sources.folder = QStringLiteral(TK_OBJECT_MODEL_FOLDER);
        ObjectModelLoad load = BuildObjectModel(sources);
        // Stops here if the fixture model did not load without messages, since the spelling checks
        // would otherwise fail for a reason unrelated to the colourer.
        ASSERT_TRUE(load.messages.empty());
        ObjectModel = std::move(load.model);
        // A command listed below SYSTEM under a path of its own, and a child
        // path the model has no entry for.
        ObjectModel->Add(QStringLiteral("SYSTEM.Legacy.Halt"), QStringLiteral("Halt"), ObjectModelStyle::Method, {}, 0);
        // Declared with one argument. The checks of the expression box rely on this count, because
        // they treat the box as the argument of Return.
        ObjectModel->Add(QStringLiteral("SYSTEM.Return"), QStringLiteral("Return"), ObjectModelStyle::Function,
                         QStringLiteral("Value VARIANT"), 1);
        clsObjectModelNode* system = ObjectModel->ItemByKey(QStringLiteral("SYSTEM"));
        ASSERT_NE(system, nullptr);
        system->Children.Append(QStringLiteral("SYSTEM.Missing"));
        system->Children.Append(QStringLiteral("SYSTEM.Legacy.Halt"));
        GlobalVariables.push_back({InternSymbol(u"Gold"), {}, false});
        // An empty name is in the list during these tests, so the expected texts also have to hold
        // with such a variable present.
        GlobalVariables.push_back({InternSymbol(u""), {}, false});
    }
    void TearDown() override { Reset(); }
    // Runs before and after a test because both the variables and the model are global. Afterwards
    // ObjectModel is null, not an empty model.
    static void Reset() {
        GameDataGlobals::ResetAll();
        ObjectModel.reset();
    }

    struct Coloured {
        QString fragment;
        int32_t lengthChange = 0;
        QString line;
    };
    static Coloured Parse(const QString& typed) {
        Coloured result;
        // ParseCode takes the line by reference and may rewrite it, so a copy is passed and handed
        // back for the tests that look at it.
        result.line = typed;
        result.fragment = ParseCode(result.line, result.lengthChange);
        return result;
    }
};

struct LineCase {
    const char* typed;
    // The colourer's raw output with its control words. The pieces in shown are checked against
    // the same output after conversion, which tests both halves.
    const char* fragment;
    std::vector<Piece> shown;
    int32_t lengthChange;
};

void CheckLines(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        QString line = typed;
        // None of the cases expects 99, so a call that leaves the change unset fails.
        int32_t change = 99;
        const QString fragment = ParseCode(line, change);
        EXPECT_EQ(fragment, QString::fromUtf8(c.fragment)) << c.typed;
        EXPECT_EQ(Pieces(fragment), c.shown) << c.typed;
        EXPECT_EQ(change, c.lengthChange) << c.typed;
        // The change is the shown text's length against the typed line's.
        EXPECT_EQ(change, FragmentToRuns(fragment).text.size() - typed.size()) << c.typed;
    }
}

// The change is shown length minus typed length: "if a=b and c<>d" has 15 characters and is shown
// with 19, so 4. GOTO and LERP leave the rest of the line as typed, while STATIC spaces its =. A
// label loses its blanks, which takes ":  start here" from 13 characters to 10.
TEST_F(ScriptTextColouring, KeywordLinesAreSpelledAndSpaced) {
    // In a SET line the first = outside quotes and parentheses is the assignment, so x("=") stays
    // in one piece. A minus gets blanks on both sides between operands, but as a sign it stays on
    // its operand: "c -1" becomes "c - 1" and "-a + -b" is kept. The & of &H1F belongs to the
    // number and is not the operator.
    CheckLines({
        {"if a=b and c<>d", "\\cf1IF \\cf0 a = b And c <> d", {{1, "IF "}, {0, "a = b And c <> d"}}, 4},
        {"IF(x)", "\\cf1IF \\cf0 (x)", {{1, "IF "}, {0, "(x)"}}, 1},
        {"exit", "\\cf1Exit\\cf0", {{1, "Exit"}}, 0},
        {"Exit", "\\cf1Exit\\cf0", {{1, "Exit"}}, 0},
        {"EXIT", "\\cf1Exit\\cf0", {{1, "Exit"}}, 0},
        {"else", "\\cf1ELSE\\cf0", {{1, "ELSE"}}, 0},
        {"endif   ", "\\cf1ENDIF\\cf0", {{1, "ENDIF"}}, -3},
        {"goto  here", "\\cf1GOTO \\cf0  here", {{1, "GOTO "}, {0, " here"}}, 0},
        {"lerp a,b", "\\cf1LERP \\cf0 a,b", {{1, "LERP "}, {0, "a,b"}}, 0},
        {":  start here", "\\cf1:starthere\\cf0", {{1, ":starthere"}}, -3},
        {"set x=5", "\\cf1SET \\cf0 x\\cf1  = \\cf0 5", {{1, "SET "}, {0, "x"}, {1, " = "}, {0, "5"}}, 2},
        {"SET x = \"a=(\"", "\\cf1SET \\cf0 x\\cf1  = \\cf0 \"a=(\"",
         {{1, "SET "}, {0, "x"}, {1, " = "}, {0, "\"a=(\""}}, 0},
        {"SET x(\"=\") = 1", "\\cf1SET \\cf0 x(\"=\")\\cf1  = \\cf0 1",
         {{1, "SET "}, {0, "x(\"=\")"}, {1, " = "}, {0, "1"}}, 0},
        {"static  n=1", "\\cf1STATIC \\cf0 n = 1", {{1, "STATIC "}, {0, "n = 1"}}, 1},
        {"local n", "\\cf1LOCAL \\cf0 n", {{1, "LOCAL "}, {0, "n"}}, 0},
        {"elseif(a) or (b)", "\\cf1ELSEIF \\cf0 (a) Or (b)", {{1, "ELSEIF "}, {0, "(a) Or (b)"}}, 1},
        {"    IF x", "    \\cf1IF \\cf0 x", {{0, "    "}, {1, "IF "}, {0, "x"}}, 0},
        {"IF a+b*(c -1)", "\\cf1IF \\cf0 a + b * (c - 1)", {{1, "IF "}, {0, "a + b * (c - 1)"}}, 5},
        {"IF not a and not b", "\\cf1IF \\cf0 Not a And Not b", {{1, "IF "}, {0, "Not a And Not b"}}, 0},
        {"IF -a + -b", "\\cf1IF \\cf0 -a + -b", {{1, "IF "}, {0, "-a + -b"}}, 0},
        {"IF a - -b", "\\cf1IF \\cf0 a - -b", {{1, "IF "}, {0, "a - -b"}}, 0},
        {"IF a>=b", "\\cf1IF \\cf0 a >= b", {{1, "IF "}, {0, "a >= b"}}, 2},
        {"IF a & &H1F", "\\cf1IF \\cf0 a & &H1F", {{1, "IF "}, {0, "a & &H1F"}}, 0},
    });
}

// Backslashes and braces are doubled or escaped in the fragment but shown as single characters, so
// they leave the length change at 0. Text within quotes is not respelled. A line of blanks gives a
// fragment without any text, hence no pieces and a change of -3 for three blanks.
TEST_F(ScriptTextColouring, CommentsAndEscapesAreShownAsTyped) {
    CheckLines({
        {"'  a=b {x} \\par", "\\cf4'  a=b \\{x\\} \\\\par\\cf0", {{4, "'  a=b {x} \\par"}}, 0},
        {"IF a = \"c:\\d{\"", "\\cf1IF \\cf0 a = \"c:\\\\d\\{\"", {{1, "IF "}, {0, "a = \"c:\\d{\""}}, 0},
        {"print(\"}\" , 2)", "Print(\"\\}\", 2)", {{0, "Print(\"}\", 2)"}}, -1},
        // A TAB is no blank: the line is no IF line, just a plain word.
        {"\tIF x", "\tIF x", {{0, "\tIF x"}}, 0},
        {"   ", "\\cf5 \\cf0", {}, -3},
        {"", "\\cf5 \\cf0", {}, 0},
    });
}

// Blanks inside the parentheses go, which makes "say( 5 )" two characters shorter. A line that
// fails keeps its typed spelling, as PRINT() shows. An unknown bare word passes, since it may be a
// plain name, but with a dot or parentheses it has to be in the model. Gold gets its capital from
// the global variables.
TEST_F(ScriptTextColouring, StatementsTakeTheModelsSpelling) {
    CheckLines({
        {"actor(THIS).say( 5 )", "Actor(THIS).Say(5)", {{0, "Actor(THIS).Say(5)"}}, -2},
        {"print(1,2 , 3)", "Print(1, 2, 3)", {{0, "Print(1, 2, 3)"}}, 0},
        {"PRINT()", "\\cf5 PRINT()\\cf0", {{5, "PRINT()"}}, 0},
        {"screen.fade(&HFF000000, 1+2)", "Screen.Fade(&HFF000000, 1 + 2)", {{0, "Screen.Fade(&HFF000000, 1 + 2)"}}, 2},
        {"custom.known", "Custom.Known", {{0, "Custom.Known"}}, 0},
        // Listed below SYSTEM under its own path: the model's id.
        {"halt", "Halt", {{0, "Halt"}}, 0},
        {"foo", "foo", {{0, "foo"}}, 0},
        {"foo(1)", "\\cf5 foo(1)\\cf0", {{5, "foo(1)"}}, 0},
        {"Foo.Bar", "\\cf5 Foo.Bar\\cf0", {{5, "Foo.Bar"}}, 0},
        {"IF foo.bar", "\\cf5 IF foo.bar\\cf0", {{5, "IF foo.bar"}}, 0},
        {"IF foo", "\\cf1IF \\cf0 foo", {{1, "IF "}, {0, "foo"}}, 0},
        {"IF gold>1", "\\cf1IF \\cf0 Gold > 1", {{1, "IF "}, {0, "Gold > 1"}}, 2},
        {"SET GOLD=2", "\\cf1SET \\cf0 Gold\\cf1  = \\cf0 2", {{1, "SET "}, {0, "Gold"}, {1, " = "}, {0, "2"}}, 2},
        {"IF actor(1).name = \"Bob\"", "\\cf1IF \\cf0 Actor(1).Name = \"Bob\"",
         {{1, "IF "}, {0, "Actor(1).Name = \"Bob\""}}, 0},
        {"IF return(a+1) > 2", "\\cf1IF \\cf0 Return(a + 1) > 2", {{1, "IF "}, {0, "Return(a + 1) > 2"}}, 2},
    });
}

TEST_F(ScriptTextColouring, InvalidLinesAreShownAsTypedInTheErrorColour) {
    // Expressions with missing operands or operators, open quotes and unbalanced parentheses stand
    // beside calls and properties that the model does not accept in that place or with those
    // arguments.
    const char* const invalid[] = {
        "IF a b", "IF a +", "IF + a", "IF a,b", "IF a ++ b", "IF \"abc", "IF (a", "IF a)", "IF a and(b)", "set x 5", "set (x=5", "set x)=5", "SET x =", "system.wait(1)", "wait", "wait(1, 2)",
        "actor(1).say()", "actor().say(1)", "screen.title", "IF screen.fade(1, 2)", "SET custom.known = 1",
        "-legacy.halt", "IF -legacy.halt",
        // A minus or Not with no operand after it.
        "IF a + -", "IF -"};
    for (const char* typed : invalid) {
        const QString line = QString::fromUtf8(typed);
        const Coloured coloured = Parse(line);
        const QString shown = line.trimmed();
        // The whole line takes the error colour, keyword included, and nothing is respelled: "set
        // x 5" keeps its small letters.
        EXPECT_EQ(coloured.fragment, "\\cf5 " + shown + "\\cf0") << typed;
        EXPECT_EQ(coloured.lengthChange, shown.size() - line.size()) << typed;
    }
}

TEST_F(ScriptTextColouring, AFailedStatementGetsItsPrefixBackNormalised) {
    // The typed line has 16 characters. Two leading blanks and the 11 of "Not foo.bar" make 13
    // shown, so the change is -3. The leading blanks stay in front of the colour word and are not
    // part of the rewritten line.
    const Coloured coloured = Parse(QStringLiteral("  not  foo.bar  "));
    EXPECT_EQ(coloured.fragment, "  \\cf5 Not foo.bar\\cf0");
    EXPECT_EQ(coloured.line, "Not foo.bar");
    EXPECT_EQ(coloured.lengthChange, 13 - 16);

    QString operand = QStringLiteral("-not -foo.bar");
    QString output = QStringLiteral("kept");
    // True means failure. The signs and the Not are taken off before foo.bar is looked up, and
    // they have to be put back when that fails, or the user's text would lose them.
    EXPECT_TRUE(NormalizeOperand(operand, output, OperandLiteral | OperandProperty | OperandFunction));
    EXPECT_EQ(operand, "-Not -foo.bar");
}

TEST_F(ScriptTextColouring, AnEmptyModelLeavesStatementsUntested) {
    // Without entries to compare with, a statement is passed on unchecked, even with an open
    // parenthesis. An expression is still checked, so foo.bar fails after IF, and gold is still
    // respelled because the global variables do not come from the model.
    ObjectModel = std::make_unique<colObjectModel>();
    CheckLines({
        {"foo.bar(1", "foo.bar(1", {{0, "foo.bar(1"}}, 0},
        {"{x}", "\\{x\\}", {{0, "{x}"}}, 0},
        {"IF foo.bar", "\\cf5 IF foo.bar\\cf0", {{5, "IF foo.bar"}}, 0},
        {"IF gold", "\\cf1IF \\cf0 Gold", {{1, "IF "}, {0, "Gold"}}, 0},
    });
    // A null model has to behave like the empty one here instead of being dereferenced.
    ObjectModel.reset();
    CheckLines({{"foo.bar", "foo.bar", {{0, "foo.bar"}}, 0}});
}

TEST_F(ScriptTextColouring, ExpressionsAppendAndRewriteOperatorWords) {
    QString expression = QStringLiteral("a and  b mod c");
    QString output = QStringLiteral("x:");
    // False means success. The result is appended, so the "x:" already in output stays in front.
    EXPECT_FALSE(NormalizeExpression(expression, output));
    EXPECT_EQ(output, "x:a And b Mod c");
    EXPECT_EQ(expression, "a And  b Mod c") << "the operator words are capitalised in place";

    struct Case {
        const char* typed;
        const char* written;  // null: fails
    };
    // The operator words need a blank after them, so "a and(b)" fails, although "(a)" alone is
    // valid. Stacked prefixes such as "--a" and "not not a" fail, and so does an empty expression.
    const Case cases[] = {
        {"-a", "-a"}, {"not a", "Not a"}, {"a xor b", "a Xor b"}, {"a like \"x*\"", "a Like \"x*\""},
        {"(a)", "(a)"}, {"((a+b))", "((a + b))"}, {"\"a b\"", "\"a b\""}, {"a<=b", "a <= b"},
        {"a b", nullptr}, {"a +", nullptr}, {"+ a", nullptr}, {"a,b", nullptr}, {"a ++ b", nullptr},
        {"\"abc", nullptr}, {"(a", nullptr}, {"a)", nullptr}, {"a and(b)", nullptr}, {"", nullptr},
        {"not not a", nullptr}, {"--a", nullptr}, {"a ; b", nullptr}, {"\"a\" \"b\"", nullptr},
    };
    for (const Case& c : cases) {
        QString typed = QString::fromUtf8(c.typed);
        QString written;
        const bool failed = NormalizeExpression(typed, written);
        EXPECT_EQ(failed, c.written == nullptr) << c.typed;
        // After a failure the contents of written are not looked at, so callers should not take
        // them from this test.
        if (c.written) {
            EXPECT_EQ(written, QString::fromUtf8(c.written)) << c.typed;
        }
    }
}

// The text is judged as if it stood between the parentheses of Return. That is why "a, b" fails as
// two arguments, while an empty box is accepted before any check and a single blank is not.
TEST_F(ScriptTextColouring, AnExpressionBoxIsValidAsTheArgumentOfReturn) {
    EXPECT_FALSE(ExpressionBoxHasError(QString()));
    EXPECT_FALSE(ExpressionBoxHasError(QStringLiteral("a+1")));
    EXPECT_FALSE(ExpressionBoxHasError(QStringLiteral("actor(1).name")));
    EXPECT_TRUE(ExpressionBoxHasError(QStringLiteral("a +")));
    EXPECT_TRUE(ExpressionBoxHasError(QStringLiteral("a, b"))) << "Return takes one argument";
    EXPECT_TRUE(ExpressionBoxHasError(QStringLiteral(" "))) << "only the empty box passes unchecked";
    // The removal does not reach other tests, as SetUp builds the model anew.
    ObjectModel->Remove(QStringLiteral("SYSTEM.Return"));
    EXPECT_TRUE(ExpressionBoxHasError(QStringLiteral("1"))) << "a model without Return accepts nothing";
}

// The shown text of every re-coloured line, and where each stood.
using ShownLines = std::vector<std::pair<int32_t, QString>>;
// Pairs an offset in the text before recolouring with the text after it, so "if b" at offset 5 is
// listed as 5 and "IF b".
ShownLines Shown(const TextRecolouring& recoloured) {
    ShownLines lines;
    for (const RecolouredLine& line : recoloured.lines) lines.emplace_back(line.oldStart, line.coloured.text);
    return lines;
}

TEST_F(ScriptTextColouring, RecolouringTakesTheCaretsLineAndItsNeighbours) {
    EXPECT_TRUE(RecolourText(QString(), 0, true).lines.empty());
    // The lines start at 0, 5, 10, 11 and 16, and the one at 10 is empty. A caret at 4 stands at
    // the end of the first line and belongs to it, while 5 belongs to the second. The caret at 20
    // is the end of the text.
    const QString text = QStringLiteral("if a\nif b\n\nif d\nif e");
    struct Case {
        int32_t caret;
        bool whole;
        ShownLines lines;
    };
    const Case cases[] = {
        {0, false, {{0, "IF a"}, {5, "IF b"}}},
        {4, false, {{0, "IF a"}, {5, "IF b"}}},
        {5, false, {{0, "IF a"}, {5, "IF b"}, {10, ""}}},
        {10, false, {{5, "IF b"}, {10, ""}, {11, "IF d"}}},
        {20, false, {{11, "IF d"}, {16, "IF e"}}},
        {0, true, {{0, "IF a"}, {5, "IF b"}, {10, ""}, {11, "IF d"}, {16, "IF e"}}},
    };
    for (const Case& c : cases) {
        const TextRecolouring recoloured = RecolourText(text, c.caret, c.whole);
        EXPECT_EQ(Shown(recoloured), c.lines) << c.caret << " " << c.whole;
        int32_t covered = 0;
        // The 1 is the line break, which oldLength leaves out. For the lines at 5, 10 and 11 this
        // adds 5 + 1 + 5 = 11, the same as 11 + 4 + 1 - 5 below. A gap or an overlap between the
        // lines would make the two differ.
        for (const RecolouredLine& line : recoloured.lines) covered += line.oldLength + 1;
        EXPECT_EQ(recoloured.lines.back().oldStart + recoloured.lines.back().oldLength + 1 -
                      recoloured.lines.front().oldStart,
                  covered)
            << "the lines cover one range";
    }
    const TextRecolouring coloured = RecolourText(QStringLiteral("'x\n  \nif a\tb"), 0, true);
    // The checks below index three lines, so a wrong count has to end the test here.
    ASSERT_EQ(coloured.lines.size(), 3u);
    EXPECT_EQ(coloured.lines[0].coloured.runs, (std::vector<ColourRun>{{0, 2, TextColorComment}}));
    EXPECT_EQ(coloured.lines[1].coloured.text, QString()) << "a line of spaces becomes empty";
    EXPECT_EQ(coloured.lines[2].coloured.text, "if a    b") << "a TAB is shown as four spaces";
    EXPECT_EQ(coloured.lines[2].coloured.runs, (std::vector<ColourRun>{{0, 9, TextColorError}}))
        << "a TAB is no blank between operands";
}

TEST_F(ScriptTextColouring, TheCaretKeepsItsPlaceInTheScript) {
    struct Case {
        const char* text;
        int32_t caret;
        bool whole;
        int32_t moved;
    };
    // In the first case "if a=b" grows from 6 to 8, which moves the caret from 7 to 9. In the
    // second, "if(x)" gains one character and the blank line loses three, so 10 becomes 8. Within
    // its line the caret follows its neighbours: at 5 it stands behind the =, and in "IF a = b"
    // that place is 6.
    const Case cases[] = {
        // Lines before the caret's move it by their change of length.
        {"if a=b\nx", 7, true, 9},
        {"if(x)\n   \nx", 10, true, 8},
        // A TAB shown as four spaces moves it too.
        {"\tfoo\nx", 5, true, 8},
        // Inside its own line it stays among the same characters.
        {"if a=b", 5, false, 6},
        {"if a=b", 4, false, 4},
        {":  start here", 8, false, 6},
        {"\tfoo", 1, false, 4},
        {"IF x   ", 7, false, 4},
        {"  IF x", 1, false, 1},
        // Lines after it do not.
        {"x\nif a=b", 0, false, 0},
        {"x\nif a=b", 1, false, 1},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(RecolourText(text, c.caret, c.whole).caret, c.moved) << c.text << " at " << c.caret;
    }
}

TEST(FragmentRuns, ReadOnlyTheColourersControlWords) {
    struct Case {
        const char* fragment;
        const char* text;
        std::vector<ColourRun> runs;
    };
    // A control word takes one following blank with it, so "\par " gives just the line break,
    // which stays in the run before it. The last two values of a run are bold and underline. \cf
    // without a number, or with 11 digits, remains text, and a colour change with no text after it
    // gives no run.
    const Case cases[] = {
        {"\\cf1IF \\cf0 x\\par \\cf4'c\\cf0", "IF x\n'c", {{0, 3, 1}, {3, 2, 0}, {5, 2, 4}}},
        {"a\\b b\\b0 \\ul c\\ul0 d", "abcd",
         {{0, 1, 0}, {1, 1, 0, true, false}, {2, 1, 0, false, true}, {3, 1, 0}}},
        {"\\\\ \\{\\}", "\\ {}", {{0, 4, 0}}},
        // Everything else is display text.
        {"{\\rtf1 \\field x}\\cf", "{\\rtf1 \\field x}\\cf", {{0, 19, 0}}},
        {"\\cf12345678901x\\", "\\cf12345678901x\\", {{0, 16, 0}}},
        {"\\cf3", "", {}},
    };
    for (const Case& c : cases) {
        const ColouredText coloured = FragmentToRuns(QString::fromUtf8(c.fragment));
        EXPECT_EQ(coloured.text, QString::fromUtf8(c.text)) << c.fragment;
        EXPECT_EQ(coloured.runs, c.runs) << c.fragment;
    }
}

}  // namespace
}  // namespace tk
