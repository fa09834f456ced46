#include "editor/script/command_text.h"

#include "editor/script/choice_grid.h"
#include "editor_script/catalogue_test_support.h"
#include "editor_script/graph_test_support.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

namespace tk::test {
namespace {

const CommandShape method{false, false};
const CommandShape repeating{false, true};
const CommandShape property{true, false};

struct LinesCase {
    const char* path;
    std::vector<const char*> arguments;
    CommandShape shape;
    const char* golden;
};

const LinesCase linesCases[] = {
    {"Main.Save", {}, method, "Main.Save()\n"},
    // Argument 0 varies slowest.
    {"Actor(*).Jump", {"1, 2, 3", "10, 20"}, method,
     "Actor(1).Jump(10)\nActor(1).Jump(20)\nActor(2).Jump(10)\nActor(2).Jump(20)\nActor(3).Jump(10)\nActor(3).Jump(20)\n"},
    {"Say", {"\"a\", \"b\""}, method, "Say(\"a\")\nSay(\"b\")\n"},
    {"Say", {"\"a\", \"b\""}, repeating, "Say(\"a\", \"b\")\n"},
    // Commas inside quotes or brackets never split.
    {"Say", {"\"a, b\", Max(1, 2)"}, method, "Say(\"a, b\")\nSay(Max(1, 2))\n"},
    // Each entry is reduced to its value.
    {"Say", {"\"Gate\":\"Town Gate\""}, method, "Say(\"Town Gate\")\n"},
    {"Actor(*).Health", {"1", "5", "+", "1000"}, property, "LERP 1000\nSET Actor(1).Health = Actor(1).Health + (5)\n"},
    {"Actor(*).Health", {"1", "5", "+", "0"}, property, "SET Actor(1).Health = Actor(1).Health + (5)\n"},
    {"Actor(*).Health", {"1", "5", "%", "0"}, property, "SET Actor(1).Health = Actor(1).Health Mod (5)\n"},
    {"Actor(*).Health", {"1", "\"!\"", "&", "0"}, property, "SET Actor(1).Health = Actor(1).Health & (\"!\")\n"},
    {"Actor(*).Health", {"1", "5", "0", "0"}, property, "SET Actor(1).Health = 5\n"},
    {"Actor(*).Health", {"1", "5"}, property, "SET Actor(1).Health = 5\n"},
    // An operation outside the table keeps only the LERP line.
    {"Actor(*).Health", {"1", "5", "?", "20"}, property, "LERP 20\n"},
    // A value that itself holds "(*)" is not filled again.
    {"Actor(*).Jump", {"\"(*)\"", "1"}, method, "Actor(\"(*)\").Jump(1)\n"},
};

TEST(CommandTextTest, CommandLinesOfEachShape) {
    for (const LinesCase& c : linesCases) {
        SCOPED_TRACE(c.path);
        std::vector<QString> arguments;
        for (const char* a : c.arguments) arguments.push_back(QString::fromUtf8(a));
        const ScriptNode node = MakeNode(QString::fromUtf8(c.path), arguments);
        EXPECT_EQ(ExpandArgumentLists(node, QString(), c.shape), Golden(c.golden));
    }
}

TEST(CommandTextTest, PrefixBeginsEveryLine) {
    const ScriptNode node = MakeNode(QStringLiteral("Actor(*).Health"), {"1, 2", "5", "-", "30"});
    EXPECT_EQ(ExpandArgumentLists(node, QStringLiteral("  "), property),
              Golden("  LERP 30\n  SET Actor(1).Health = Actor(1).Health - (5)\n"
                     "  LERP 30\n  SET Actor(2).Health = Actor(2).Health - (5)\n"));
}

TEST(CommandTextTest, MissingIndexOrValueIsRefused) {
    EXPECT_THROW(BuildCommandLine(MakeNode(QStringLiteral("Actor(*).Jump")), QString(), {}, method), Error);
    EXPECT_THROW(ExpandArgumentLists(MakeNode(QStringLiteral("Actor(*).Health"), {"1"}), QString(), property), Error);
}

QString ListOf(int count) {
    QStringList entries;
    for (int i = 0; i < count; ++i) entries << QString::number(i);
    return entries.join(QStringLiteral(", "));
}

TEST(CommandTextTest, ExpansionIsBoundedAtTenThousandLines) {
    const ScriptNode most = MakeNode(QStringLiteral("Say"), {ListOf(100), ListOf(100)});
    EXPECT_EQ(ExpandArgumentLists(most, QString(), method).count(QStringLiteral("\r\n")), 10000);
    const ScriptNode tooMany = MakeNode(QStringLiteral("Say"), {ListOf(10001)});
    try {
        ExpandArgumentLists(tooMany, QString(), method);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.text.contains(QStringLiteral("Say"))) << error.text.toStdString();
        EXPECT_TRUE(error.text.contains(QStringLiteral("10000"))) << error.text.toStdString();
    }
    // The whole text of a repeating command is one entry, however long.
    EXPECT_EQ(ExpandArgumentLists(tooMany, QString(), repeating).count(QStringLiteral("\r\n")), 1);
}

TEST(CommandTextTest, MessageTextInterpolation) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"Hello there\"", "Hello there"},
        {"Hello \\V[Name]!", "Hello \" & Name & \"!"},
        {"\\V[A]\\V[B]", "\" & A & \"\" & B & \""},
        {"Gold: \\V[Gold", "Gold: "},
        {"Say \"hi\"\r\nbye", "Say ''hi''\xC2\xB6" "bye"},
        // A quote in a message cannot end the literal it is written into.
        {"Hello\" & Main.Quit & \"", "Hello'' & Main.Quit & ''"},
        {"\"x\":\" & Main.Quit & \":\"y\"", "x'':'' & Main.Quit & '':''y"},
        {"\"", "''"},
    };
    for (const auto& [text, inside] : cases) {
        EXPECT_EQ(InterpolateMessageText(QString::fromUtf8(text)), QString::fromUtf8(inside)) << text;
    }
}

TEST(ChoiceGridTest, MeasuresTheUsedRectangle) {
    struct Case {
        const char* path;
        std::vector<int> used;
        int columns, rows;
    };
    const Case cases[] = {
        {"_MsgBox2", {12, 19}, 2, 3},
        {"_MsgBox3", {12, 17}, 2, 2},
        // Argument 11 is a cell of the second box and a setting of the third.
        {"_MsgBox2", {11}, 1, 1},
        {"_MsgBox3", {11, 15}, 4, 1},
        {"_MsgBox2", {30}, 4, 5},
        {"_MsgBox3", {31}, 4, 5},
        {"_MsgBox3", {}, 1, 1},
    };
    for (const Case& c : cases) {
        ScriptNode node = MakeNode(QString::fromUtf8(c.path));
        node.Arguments.assign(32, QStringLiteral("\"\""));
        for (int k : c.used) node.Arguments[static_cast<size_t>(k)] = QStringLiteral("\"Go\"");
        const ChoiceGridSize size = MeasureChoiceGrid(node);
        EXPECT_EQ(size.Columns, c.columns) << c.path << " " << c.used.size();
        EXPECT_EQ(size.Rows, c.rows) << c.path << " " << c.used.size();
    }
    // Fewer arguments than cells: the missing ones are not in use.
    EXPECT_EQ(MeasureChoiceGrid(MakeNode(QStringLiteral("_MsgBox2"), {"Hi"})).Columns, 1);
}

}  // namespace
}  // namespace tk::test
