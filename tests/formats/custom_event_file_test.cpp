// Custom-event files: golden bytes, the round trip, the event's symbol and
// the script's parameter variables, the upgrades of old type texts, the
// branch possibilities of old files, and what a bad file does.

#include "support/read_context_support.h"
#include "engine/formats/custom_event_file.h"

#include "behaviour_set_test_support.h"
#include "engine/formats/resource_set_file.h"
#include "engine/language/statement_compiler.h"
#include "support/script_test_support.h"
#include "support/recording_read_reports.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::ErrorOf;
using testing::ExpectPicture;
using testing::Filled;
using testing::PictureOf;
using testing::RenderStatements;
using testing::SameBytes;
using testing::SameLayout;
using testing::ScriptBlock;
using testing::ScriptText;
using testing::TextScript;
using testing::WithVersion;

// Name and DisplayName differ, and so do the two parameters, so fields or parameters read in the
// wrong order do not pass. The second type is already in its upgraded form.
CustomEvent DistinctEvent() {
    CustomEvent event;
    event.Id = Filled(0x6A);
    event.Name = QStringLiteral("Jump");
    event.DisplayName = QStringLiteral("Jump high");
    event.Icon = PictureOf({21, 22, 23});
    event.Possibilities = 17;
    event.Script = TextScript(QStringLiteral("Hop"));
    event.Parameters = {{QStringLiteral("Height"), QStringLiteral("NUMBER")},
                        {QStringLiteral("Who"), QStringLiteral("ENUM:ITEMMAGIC")}};
    return event;
}

ByteBuilder ExpectedFile(const CustomEvent& event, int32_t version) {
    ByteBuilder b;
    b.Long(version, "version").Id(event.Id, "Id").Text(event.Name, "Name").Text(event.DisplayName, "DisplayName");
    ExpectPicture(b, event.Icon.tgPicture, "Icon");
    // The one place where the layout depends on the version. The script block comes from the
    // current writer whatever version is asked for, so an older file made here differs just in its
    // version word and this field.
    if (version >= 100702) b.Long(event.Possibilities, "Possibilities");
    b.Raw(ScriptBlock(event.Script), "Script");
    // The list is stored by its last index: two parameters give 1, none gives -1. The cast comes
    // before the subtraction because size() is unsigned and would wrap around on an empty list.
    b.Long(int32_t(event.Parameters.size()) - 1, "parameter upper bound");
    for (const CustomEventParameter& parameter : event.Parameters)
        b.Text(parameter.Name, "parameter name").Text(parameter.Type, "parameter type");
    return b;
}

class CustomEventFileTest : public testing::BehaviourSetTest {
protected:
    void SetUp() override {
        BehaviourSetTest::SetUp();
        hooks.Install();
    }
    void TearDown() override {
        // Empties the ports before the base tear-down runs and before the hooks member is
        // destroyed with the fixture.
        InstallPorts({});
        BehaviourSetTest::TearDown();
    }
    RecordingReadReports hooks;
};

TEST_F(CustomEventFileTest, WritesItsLayoutAndReadsItBack) {
    const CustomEvent event = DistinctEvent();
    const ByteBuilder expected = ExpectedFile(event, FormatVersion);
    // Stops the test on a mismatch, since the read below uses the expected bytes and its result
    // would say little about a writer with another layout.
    ASSERT_TRUE(SameLayout(BuildCustomEventFile(event), expected));

    CustomEvents.resize(2);
    ReadCustomEvent(expected.bytes(), 1, QStringLiteral("1.qce"));
    const CustomEvent& read = CustomEvents[1];
    EXPECT_EQ(read.DisplayName, event.DisplayName);
    EXPECT_EQ(read.Possibilities, 17);
    EXPECT_EQ(read.Icon.tgPicture, event.Icon.tgPicture);
    // An assertion that ends the test, because the next lines index the second parameter.
    ASSERT_EQ(read.Parameters.size(), 2u);
    EXPECT_EQ(read.Parameters[1].Name, QStringLiteral("Who"));
    EXPECT_EQ(read.Parameters[1].Type, QStringLiteral("ENUM:ITEMMAGIC"));
    EXPECT_TRUE(SameBytes(BuildCustomEventFile(read), expected.bytes()));

    // Without parameters the upper bound -1 follows the script.
    CustomEvent bare = event;
    bare.Parameters.clear();
    const Bytes bareFile = BuildCustomEventFile(bare);
    EXPECT_TRUE(SameLayout(bareFile, ExpectedFile(bare, FormatVersion)));
    // Reads into the other element. Both lists must come out empty: the event's parameters and the
    // script's variables made from them.
    ReadCustomEvent(bareFile, 0);
    EXPECT_TRUE(CustomEvents[0].Parameters.empty());
    EXPECT_TRUE(CustomEvents[0].Script.Parameters.empty());
}

TEST_F(CustomEventFileTest, TheEventAndItsParametersAreNamedBySymbols) {
    const Bytes file = BuildCustomEventFile(DistinctEvent());
    CustomEvents.resize(2);
    // The same file is read once with a read context and once without. Both elements must get the
    // same symbol, so naming the event does not depend on the context.
    ReadCustomEvent(file, 0, {}, testing::TestReadContext());
    ReadCustomEvent(file, 1);
    // The symbol is built from Name, "Jump", and not from DisplayName, "Jump high".
    EXPECT_EQ(SymbolName(CustomEvents[0].Symbol), QStringLiteral("Custom.Jump"));
    EXPECT_EQ(CustomEvents[1].Symbol, CustomEvents[0].Symbol);
    const std::vector<ScriptVariable>& variables = CustomEvents[0].Script.Parameters;
    // The variables follow the order of the parameters, and the bound script further down refers
    // to them by that position.
    ASSERT_EQ(variables.size(), 2u);
    EXPECT_EQ(SymbolName(variables[0].Symbol), QStringLiteral("Height"));
    EXPECT_EQ(SymbolName(variables[1].Symbol), QStringLiteral("Who"));
}

TEST_F(CustomEventFileTest, WhilePlayingTheScriptIsBoundToItsParameters) {
    CustomEvent event = DistinctEvent();
    event.Script.Text = ScriptText("LOCAL n|SET n = Who + Height + other");
    CompileEventScript(event.Script);
    const Bytes file = BuildCustomEventFile(event);
    CustomEvents.resize(1);

    ReadCustomEvent(file, 0, {}, testing::TestReadContext());
    // While the game is not playing, the names stay as plain identifiers, even those of parameters
    // and of the local n.
    EXPECT_EQ(RenderStatements(CustomEvents[0].Script.Statements),
              std::vector<std::string>{"Set@1[id:Who op:+ id:Height apply op:+ id:other apply set id:n]"});

    // A parameter hides the game's variable of its name.
    testing::FakeGameVariables game;
    // Who is deliberately both global 0 and parameter 1, while other is global 1 and no parameter.
    game.globals = {InternSymbol(u"Who"), InternSymbol(u"other")};
    InstallPort(&EnginePorts::variableLists, &game);
    PlayingFlag = true;
    ReadCustomEvent(file, 0, {}, testing::TestReadContext());
    // The port points to a local object, so it is taken out before that object goes out of scope.
    InstallPort(&EnginePorts::variableLists, nullptr);
    // Who becomes param:1 and not global:0, Height becomes param:0, other is found as global:1,
    // and n is the first local.
    EXPECT_EQ(RenderStatements(CustomEvents[0].Script.Statements),
              std::vector<std::string>{"Set@1[param:1 op:+ param:0 apply op:+ global:1 apply set local:0]"});
    EXPECT_TRUE(CustomEvents[0].Script.NodeClusters.empty());  // the graph is the editor's
    // Reading while playing must leave the flag set.
    EXPECT_TRUE(PlayingFlag);
}

TEST_F(CustomEventFileTest, OldTypeTextsAreUpgradedExactly) {
    struct Case {
        int32_t version;
        const char* stored;
        const char* read;
    };
    // The two upgrades end at different versions: the ENUM texts change up to 100588, GATES up to
    // 100702. The match covers the whole text and its case, so "ENUM:ITEMS", "enum:magic" and
    // "gates" stay. "GATES:3;1;9" has its own numbers and keeps them.
    const Case cases[] = {
        {100588, "ENUM:MAGIC", "ENUM:ITEMMAGIC"}, {100588, "ENUM:ITEM", "ENUM:ITEMMAGIC"},
        {100589, "ENUM:MAGIC", "ENUM:MAGIC"},     {100588, "enum:magic", "enum:magic"},
        {100588, "ENUM:ITEMS", "ENUM:ITEMS"},     {100588, "GATES", "GATES:2;2;25"},
        {100702, "GATES", "GATES:2;2;25"},        {100703, "GATES", "GATES"},
        {100702, "gates", "gates"},               {100702, "GATES:3;1;9", "GATES:3;1;9"},
    };
    CustomEvents.resize(1);
    for (const Case& c : cases) {
        CustomEvent event = DistinctEvent();
        event.Parameters = {{QStringLiteral("Kind"), QString::fromLatin1(c.stored)}};
        // The file is built for the version of the case, so those of 100588 and 100589 have no
        // Possibilities while those of 100702 and 100703 do.
        ReadCustomEvent(ExpectedFile(event, c.version).bytes(), 0);
        EXPECT_EQ(CustomEvents[0].Parameters.at(0).Type, QString::fromLatin1(c.read))
            << c.version << " " << c.stored;
    }
}

TEST_F(CustomEventFileTest, AFileBefore100702LeavesThePossibilitiesAsTheyWere) {
    CustomEvents.resize(1);
    // Differs from the 17 of the event, so a 9 after the read can only be the value the element
    // had before.
    CustomEvents[0].Possibilities = 9;
    ReadCustomEvent(ExpectedFile(DistinctEvent(), 100701).bytes(), 0, QStringLiteral("0.qce"));
    EXPECT_EQ(CustomEvents[0].Possibilities, 9);
    // The script comes right after the missing field. Its text and the parameter count show that
    // the reader did not take script bytes for Possibilities.
    EXPECT_EQ(CustomEvents[0].Script.Text, QStringLiteral("Hop"));
    EXPECT_EQ(CustomEvents[0].Parameters.size(), 2u);
}

TEST_F(CustomEventFileTest, ABadFileFailsNamingTheFileAndLeavesTheElement) {
    const Bytes good = BuildCustomEventFile(DistinctEvent());
    CustomEvents.resize(1);
    CustomEvents[0].Name = QStringLiteral("Before");

    // The file ends with the type of the second parameter, so losing three bytes cuts that text.
    // The message counts parameters from 0 and can already give the name "Who", which is stored
    // before the type.
    const QString cut = ErrorOf([&] { ReadCustomEvent(Bytes(good.begin(), good.end() - 3), 0, QStringLiteral("0.qce")); });
    EXPECT_TRUE(cut.startsWith(QStringLiteral("0.qce: custom event \"Jump\": parameter 1 \"Who\": Type: ")))
        << cut.toStdString();
    EXPECT_TRUE(ErrorOf([&] { ReadCustomEvent(WithVersion(good, FormatVersion + 1), 0); })
                    .endsWith(QStringLiteral("Resource is too new for this version of Tessark.")));
    EXPECT_EQ(CustomEvents[0].Name, QStringLiteral("Before"));
    // Index 1 lies outside the list of one element, so a good file fails as well.
    EXPECT_FALSE(ErrorOf([&] { ReadCustomEvent(good, 1); }).isEmpty());
}

TEST_F(CustomEventFileTest, WritesThroughATemporaryFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CustomEvents = {DistinctEvent()};
    const QString path = folder.filePath(QStringLiteral("0.qce"));
    WriteCustomEventFile(path, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(Bytes(written.begin(), written.end()), BuildCustomEventFile(CustomEvents[0]));
    // The same QFile object is opened again below, which QFile refuses while it is still open.
    file.close();

    // Uses the written file as if it were a folder, which makes the write fail.
    EXPECT_THROW(WriteCustomEventFile(folder.filePath(QStringLiteral("0.qce/0.qce")), 0), Error);
    // There is no element 1 to write. The file already at this path must keep its bytes, which the
    // last comparison checks.
    EXPECT_THROW(WriteCustomEventFile(path, 1), Error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
}

}  // namespace
}  // namespace tk
