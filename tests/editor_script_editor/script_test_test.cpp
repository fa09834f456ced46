/*
 * Checks how a script is prepared for a test run in the engine: the values offered for editing,
 * the lines put before the script, the file written and the arguments passed on. FormatTestValue
 * and EditableTestValue turn a value into script text and back; ScriptTestIdentifiers lists the
 * names a script reads as rows with such values. ScriptTestText puts the rows in front of the
 * script, and WriteScriptTestFile compiles that copy and writes it to the project folder. The
 * tests depend on the fixture having set GameFolder to a temporary folder and filled the symbols
 * first.
 */
#include "editor/script_editor/script_test.h"

#include "editor_script_editor/script_test_fixture.h"
#include "engine/formats/event_script_block.h"
#include "engine/io/byte_stream.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace tk {

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class ScriptTestLogic : public ::testing::Test {
protected:
    void SetUp() override { state_.Enter(); }
    void TearDown() override { state_.Leave(); }

    static ScriptVariable Variable(const char* name, Variant value = {}) {
        return test::ScriptTestState::Variable(name, std::move(value));
    }
    // The parameters get the integer 0 as their value, which is the 0 that the row for parameter a
    // shows.
    static EventScript Script(const char* text, std::vector<const char*> parameters = {}) {
        EventScript script;
        script.Text = QString::fromLatin1(text);
        for (const char* name : parameters) script.Parameters.push_back(Variable(name, Variant(int32_t(0))));
        return script;
    }
    QString TestFile() const { return state_.Project().filePath(QStringLiteral("SCRIPTTEST.qsc")); }
    // Goes through the engine's own reader rather than comparing bytes, so the file has to be
    // loadable. The check on remaining proves that nothing follows the script.
    EventScript ReadTestFile() const {
        QFile file(TestFile());
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ByteStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        EventScript script;
        ReadEventScript(stream, script, false, ReadContext{});
        EXPECT_EQ(stream.remaining(), 0) << "one script and nothing else";
        return script;
    }

    test::ScriptTestState state_;
};

// An unset value becomes a pair of quotes, but null and arrays become nothing. True is -1, and
// currency is held in ten-thousandths, so 25000 gives 2.5. A string that reads as a number loses
// quotes and outer blanks, and a double quote inside other strings becomes two single ones.
TEST_F(ScriptTestLogic, TestValuesTakeTheFormTheCompilerReadsBack) {
    const struct {
        Variant value;
        const char* text;
    } cases[] = {
        {Variant(), "\"\""},
        {Variant::MakeNull(), ""},
        {Variant(int32_t(5)), "5"},
        {Variant(int16_t(-7)), "-7"},
        {Variant(1.5), "1.5"},
        {Variant(0.25f), "0.25"},
        {Variant(true), "-1"},
        {Variant(false), "0"},
        {Variant::MakeCurrency(25000), "2.5"},
        {Variant(uint8_t(200)), "200"},
        {Variant("12"), "12"},
        {Variant(" 3.5"), "3.5"},
        {Variant("hi"), "\"hi\""},
        {Variant(""), "\"\""},
        {Variant("say \"hi\""), "\"say ''hi''\""},
        {Variant(std::vector<int32_t>{1, 2}), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTestValue(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST_F(ScriptTestLogic, AValueIsEditedWithoutItsQuotesAndEscapes) {
    const struct {
        const char* stored;
        const char* edited;
    } cases[] = {{"5", "5"}, {"\"\"", ""}, {"\"hi\"", "hi"}, {"\"say ''hi''\"", "say \"hi\""}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(EditableTestValue(QString::fromLatin1(c.stored)), QString::fromLatin1(c.edited)) << c.stored;
        // What is edited and kept goes back to the stored form.
        if (*c.stored != '\0') {
            // The empty stored form is left out of the round trip: it is edited as an empty text,
            // which formats as a pair of quotes and not as nothing.
            EXPECT_EQ(FormatTestValue(Variant(EditableTestValue(QString::fromLatin1(c.stored)))),
                      QString::fromLatin1(c.stored));
        }
    }
}

TEST_F(ScriptTestLogic, TheIdentifiersReadAreListedOnceInTheOrderOfFirstUse) {
    GlobalVariables.push_back(Variable("gold", Variant(int32_t(40))));
    GlobalVariables.push_back(Variable("name", Variant("Ann")));
    GlobalVariables.push_back(Variable("unused", Variant(int32_t(1))));
    Switches.push_back(Switch{InternSymbol(u"door"), -1});
    Switches.push_back(Switch{InternSymbol(u"lamp"), 0});
    Collections.push_back(Collection{InternSymbol(u"bag"), {}});
    // The first statement reads gold and a, the next count and door, the third name and lamp.
    // Parameter b is never read and gets no row. A name that is read again, such as gold in the
    // last line, keeps its first place.
    EventScript script = Script(
        "STATIC count\r\nLOCAL here\r\nSET here = gold + a\r\nSET count = count + door\r\n"
        "SET gold = name & lamp & bag\r\nSET here = a + gold\r\n",
        {"a", "b"});
    script.StaticVariables.push_back(Variable("count", Variant(int32_t(3))));

    const std::vector<ScriptTestRow> rows = ScriptTestIdentifiers(script);
    std::vector<std::pair<QString, QString>> listed;
    for (const ScriptTestRow& row : rows) listed.emplace_back(row.identifier, row.value);
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("gold"), QStringLiteral("40")},   {QStringLiteral("a"), QStringLiteral("0")},
        {QStringLiteral("count"), QStringLiteral("3")},   {QStringLiteral("door"), QStringLiteral("-1")},
        {QStringLiteral("name"), QStringLiteral("\"Ann\"")}, {QStringLiteral("lamp"), QStringLiteral("0")}};
    EXPECT_EQ(listed, expected) << "locals, collections and unused names have no row";

    // The IF is never closed, so the compile fails and the list is empty, although gold is a known
    // variable.
    EXPECT_TRUE(ScriptTestIdentifiers(Script("IF gold = 1\r\n")).empty()) << "a script that does not compile";
}

TEST_F(ScriptTestLogic, TheTestLinesGoBeforeTheScriptLastFirst) {
    const EventScript script = Script("SET z = a + b\r\n", {"a", "b"});
    const std::vector<ScriptTestRow> rows{{QStringLiteral("x"), QStringLiteral("5")},
                                          {QStringLiteral("y"), QStringLiteral("\"hi\"")}};
    // Each line goes to the very front, which turns the order round: first LOCAL a, then LOCAL b
    // before it, then the rows x and y. The script's parameters are thus declared as locals, and
    // the rows end up above the declarations.
    EXPECT_EQ(ScriptTestText(script, rows),
              QStringLiteral("SET y = \"hi\"\r\nSET x = 5\r\nLOCAL b\r\nLOCAL a\r\nSET z = a + b\r\n"));
    EXPECT_EQ(ScriptTestText(Script("X\r\n"), {}), QStringLiteral("X\r\n"));
}

TEST_F(ScriptTestLogic, TheTestFileHoldsTheCompiledCopyAndTheEditedScriptStaysAsItWas) {
    GlobalVariables.push_back(Variable("x", Variant(int32_t(0))));
    GlobalVariables.push_back(Variable("y", Variant("")));
    EventScript script = Script("SET x = x + a\r\n", {"a", "b"});
    // A copy taken before the call, to show that the LOCAL and SET lines go into another script
    // than the edited one.
    const EventScript before = script;
    const std::vector<ScriptTestRow> rows{{QStringLiteral("x"), QStringLiteral("5")},
                                          {QStringLiteral("y"), FormatTestValue(Variant("say \"hi\""))}};
    // An empty optional means success; a value would be the refusal to show.
    ASSERT_FALSE(WriteScriptTestFile(script, rows).has_value());
    EXPECT_EQ(script.Text, before.Text);
    EXPECT_TRUE(script.Statements.empty());

    const EventScript written = ReadTestFile();
    EXPECT_TRUE(written.Text.startsWith(
        QStringLiteral("SET y = \"say ''hi''\"\r\nSET x = 5\r\nLOCAL b\r\nLOCAL a\r\nSET x = x + a\r\n")))
        << written.Text.toStdString();
    // Five lines give three statements, because the two LOCAL lines produce none.
    EXPECT_EQ(written.Statements.size(), 3u) << "the quote escaped, every line compiles";
    EXPECT_TRUE(written.IsCompiled);
}

TEST_F(ScriptTestLogic, ACopyThatDoesNotCompileIsRefusedAndWritesNothing) {
    const std::optional<ScriptTestRefusal> refusal = WriteScriptTestFile(Script("IF a = 1\r\n"), {});
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->title, QStringLiteral("Compile Error"));
    EXPECT_FALSE(refusal->text.isEmpty());
    // The compile has to come before the file is created, so a refusal leaves no file behind.
    EXPECT_FALSE(QFile::exists(TestFile()));

    // TestFile goes by the fixture's folder and not by GameFolder, so this has to follow the check
    // above only in meaning; the folder itself still exists.
    GameFolder.clear();
    EXPECT_TRUE(WriteScriptTestFile(Script("SET x = 1\r\n"), {}).has_value()) << "no project folder";
}

TEST_F(ScriptTestLogic, TheEngineGetsTheSwitchesAndTheFolderEachAsOneArgument) {
    const QStringList expected{QStringLiteral("/scripttest"), QStringLiteral("/test"),
                               QStringLiteral("/my games/quest/")};
    // The closing slash is added when it is missing and not doubled when it is there. The blank in
    // the path needs no quotes, as each list element is one argument.
    EXPECT_EQ(ScriptTestArguments(QStringLiteral("/my games/quest")), expected);
    EXPECT_EQ(ScriptTestArguments(QStringLiteral("/my games/quest/")), expected);
}

}  // namespace
}  // namespace tk
