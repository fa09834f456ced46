/*
 * Loads the catalogue of script objects from XML fixtures and inspects the resulting model.
 * BuildObjectModel reads the file, translates its texts, applies the quick event overrides, adds
 * the project's custom events and offers typed members again below Actor(*); the tests look at the
 * nodes by path. Faulty input never yields half a file: the model then holds just the custom
 * events, and messages tell why. Further tests put nesting, attribute length and file size exactly
 * on their bounds and one above. The last one covers the global model, which a new load replaces.
 */
#include "catalogue_test_support.h"

#include "editor/script/object_model_loader.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// The position in this list is the number a model node stores in Custom. The three events cover
// one with parameters, one that collides with an entry of the fixture and one without parameters.
std::vector<CustomEvent> TestCustomEvents() {
    std::vector<CustomEvent> events(3);
    events[0].Name = "Heal";
    events[0].DisplayName = "Heal Party";
    events[0].Parameters = {{"Amount", "NUMBER"}, {"Result", "GATES:2;2;25"}};
    events[1].Name = "Known";  // the file has it already
    events[1].DisplayName = "Known From Project";
    events[2].Name = "Reset";
    events[2].DisplayName = "Reset All";
    return events;
}

struct Loaded {
    // The events are kept beside the model so that the pointer handed to the loader refers to a
    // list that lives through the load.
    std::vector<CustomEvent> events = TestCustomEvents();
    ObjectModelLoad load;
    const clsObjectModelNode& Node(const QString& path) const {
        const clsObjectModelNode* node = load.model->ItemByKey(path);
        // Throwing puts the missing path into the test output, where a null pointer would only
        // crash the test.
        if (!node) throw std::runtime_error("no node " + path.toStdString());
        return *node;
    }
};

// The defaults give no overrides and the test translation; a test that wants the file's own texts
// passes TextAsWritten.
Loaded LoadFixture(const QString& file, const QString& overrides = {},
                   TranslateFunction translate = test::TranslateForTests) {
    Loaded loaded;
    ObjectModelSources sources;
    sources.folder = test::CatalogueFixtures();
    sources.fileName = file;
    sources.quickEventOverrides = overrides;
    sources.translate = std::move(translate);
    sources.customEvents = &loaded.events;
    loaded.load = BuildObjectModel(sources);
    return loaded;
}

TEST(ObjectModelLoading, ReadsEveryMemberWithItsTextsAndFlags) {
    const Loaded fixture = LoadFixture("objects.xml");
    // The streamed text is evaluated only if the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(fixture.load.messages.empty()) << fixture.load.messages.front().text.toStdString();
    struct Row {
        QString path;
        ObjectModelStyle style;
        QString arguments;
        int32_t count;
        QString returnType;
        QString alias;
        QString malias;
        QString pnc;
        QString branch;
        QString icon;
    };
    using S = ObjectModelStyle;
    // Arguments are pairs of name and type parted by blanks, so blanks inside a name or choice
    // become underscores. A property gets Operation and Duration appended after its own value:
    // Name has one argument in the table's sense but a count of 3, and Item Count has two and a
    // count of 4. Where the file gives no icon, the path without "SYSTEM." takes its place.
    const Row rows[] = {
        {"SYSTEM", S::Object, "", 0, "", "System", "SYSTEM", "", "", ""},
        {"SYSTEM._If", S::Function, "Value_A VARIANT Comparison SPECIAL:COMPARESIGN Value_B VARIANT", 3, "", "If", "If",
         "A", "True;False", "if"},
        {"SYSTEM._ForLoop", S::Method, "Start NUMBER End NUMBER", 2, "", "For Loop", "For Loop", "B", "", "_ForLoop"},
        {"SYSTEM.Wait", S::Method, "Time TIME", 1, "", "Wait", "Wait", "A", "", "Wait"},
        {"SYSTEM.Actor(*)", S::Object, "Stage_Actor ENUM:ACTOR", 1, "", "Stage Actor", "Actor", "", "", "actor"},
        {"SYSTEM.Actor(*).Name", S::Property, "Name TEXT Operation OPERATOR Duration LERP", 3, "TEXT", "Name", "Name",
         "A", "", "Actor(*).Name"},
        {"SYSTEM.Char(*).Jump", S::Method, "Jump_height NUMBER Wait_for_it BOOL:Wait_here;Go_on Loud BOOR:Quiet;Noisy",
         3, "", "Jump Up", "Jump Up", "C", "Landed;Blocked", "Char(*).Jump"},
        {"SYSTEM.Char(*).Item Count", S::Property,
         "Item_Count ENUM:ITEM Count_of_items NUMBER:COUNT Operation OPERATOR Duration LERP", 4, "NUMBER:COUNT",
         "Item Count", "Item Count", "B", "", "Char(*).Item Count"},
        {"SYSTEM.Char(*).Items", S::Function, "", 0, "ENUM:ITEM:COLLECTION", "Items", "Items", "D", "", "Char(*).Items"},
        {"SYSTEM.Char(*).Friends", S::Function, "", 0, "ENUM:CHAR", "Friends", "Friends", "", "", "Char(*).Friends"},
        {"SYSTEM.Main.Member(*)", S::Object, "Party_Member NUMBER:INDEX", 1, "", "Party Member", "Member", "", "",
         "Main.Member(*)"},
        {"SYSTEM.Main.Member(*).Name", S::Property, "Name TEXT Operation OPERATOR Duration LERP", 3, "TEXT", "Name",
         "Name", "", "", "Main.Member(*).Name"},
        {"SYSTEM.Screen.Title", S::Property, "Title TEXT Operation OPERATOR Duration LERP", 3, "TEXT", "Title",
         "Change Title", "A", "", "Screen.Title"},
        // A duplicate object keeps its first texts but adds its members.
        {"SYSTEM.Screen", S::Object, "", 0, "", "Screen", "Screen", "", "", "Screen"},
        {"SYSTEM.Screen.Shake", S::Method, "", 0, "", "Shake", "Shake", "B", "", "Screen.Shake"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const clsObjectModelNode& node = fixture.Node(row.path);
        EXPECT_EQ(node.Style, row.style);
        EXPECT_EQ(node.Arguments, row.arguments);
        EXPECT_EQ(node.ArgumentCount, row.count);
        EXPECT_EQ(node.ReturnType, row.returnType);
        EXPECT_EQ(node.Alias(), row.alias);
        EXPECT_EQ(node.MAlias(), row.malias);
        EXPECT_EQ(node.PNC, row.pnc);
        // With no overrides given, the class letter and its original are the same.
        EXPECT_EQ(node.OriginalPNC, row.pnc);
        EXPECT_EQ(node.Branch, row.branch);
        EXPECT_EQ(node.Icon(), row.icon);
        // -1 marks an entry that comes from the file and not from a custom event.
        EXPECT_EQ(node.Custom, -1);
    }
    // Four arguments make eight words. A blank left inside a name would raise the number and shift
    // every pair after it.
    EXPECT_EQ(fixture.Node("SYSTEM.Char(*).Item Count").Arguments.split(' ').size(), 8);
    EXPECT_TRUE(fixture.Node("SYSTEM._ForLoop").Container);
    EXPECT_FALSE(fixture.Node("SYSTEM.Print").Container);
    EXPECT_TRUE(fixture.Node("SYSTEM.Wait").Warning);
    EXPECT_FALSE(fixture.Node("SYSTEM._If").Warning);
    EXPECT_TRUE(fixture.Node("SYSTEM.Print").ArgumentFlagContinious);
    EXPECT_FALSE(fixture.Node("SYSTEM.Wait").ArgumentFlagContinious);
    // The unknown element adds no node; the later "Wait" changes nothing.
    EXPECT_FALSE(fixture.load.model->ContainsKey("SYSTEM.Beep"));
    // Only paths that themselves end in (*) are patterns, listed without "SYSTEM."; members below
    // them such as Actor(*).Name are not.
    EXPECT_EQ(fixture.load.model->Patterns(),
              (std::vector<QString>{"Actor(*)", "Char(*)", "Vehicle(*)", "Main.Member(*)"}));
}

TEST(ObjectModelLoading, TranslatesOnlyTheKeysTheLanguageFileHas) {
    const Loaded plain = LoadFixture("objects.xml", {}, TextAsWritten);
    // With translation the first name is Jump_height and BOOL gets its two choices. Loud and its
    // choices read the same in both cases, because the translation leaves them alone.
    EXPECT_EQ(plain.Node("SYSTEM.Char(*).Jump").Arguments, "Height NUMBER Wait_for_it BOOL Loud BOOR:Quiet;Noisy");
    EXPECT_EQ(plain.Node("SYSTEM.Actor(*)").Arguments, "Actor ENUM:ACTOR");
    EXPECT_EQ(plain.Node("SYSTEM.Screen.Title").MAlias(), "Set Title");
}

TEST(ObjectModelLoading, ListsChildrenInDocumentOrderOnce) {
    const Loaded fixture = LoadFixture("objects.xml");
    // Wait and Screen occur twice in the file but once here. SYSTEM.Beep is listed although the
    // model has no node for it, so code that walks the children has to expect a path that cannot
    // be looked up.
    EXPECT_EQ(fixture.Node("SYSTEM").Children.Items(),
              (std::vector<QString>{"SYSTEM._If", "SYSTEM._IfEquip", "SYSTEM._CharGoto2", "SYSTEM._ForLoop",
                                    "SYSTEM.Wait", "SYSTEM.Print", "SYSTEM.Actor(*)", "SYSTEM.Char(*)",
                                    "SYSTEM.Vehicle(*)", "SYSTEM.Main", "SYSTEM.Screen", "SYSTEM.Custom",
                                    "SYSTEM.Beep"}));
    EXPECT_EQ(fixture.Node("SYSTEM.Screen").Children.Items(),
              (std::vector<QString>{"SYSTEM.Screen.Fade", "SYSTEM.Screen.Title", "SYSTEM.Screen.Shake"}));
}

TEST(ObjectModelLoading, AppendsTheCustomEventsBelowCustom) {
    const Loaded fixture = LoadFixture("objects.xml");
    const clsObjectModelNode& heal = fixture.Node("SYSTEM.Custom.Heal");
    EXPECT_EQ(heal.Style, ObjectModelStyle::Function);
    EXPECT_EQ(heal.ReturnType, "VARIANT");
    // Custom is the index in the event list: Heal is 0 and Reset 2, although Known in between was
    // not added.
    EXPECT_EQ(heal.Custom, 0);
    EXPECT_EQ(heal.Alias(), "Heal Party");
    EXPECT_EQ(heal.MAlias(), "Heal Party");
    EXPECT_EQ(heal.PNC, "A");
    EXPECT_EQ(heal.OriginalPNC, "A");
    EXPECT_EQ(heal.Arguments, "Amount NUMBER Result GATES:2;2;25");
    EXPECT_EQ(heal.ArgumentCount, 2);
    const clsObjectModelNode& reset = fixture.Node("SYSTEM.Custom.Reset");
    EXPECT_EQ(reset.Custom, 2);
    EXPECT_EQ(reset.Arguments, "");
    EXPECT_EQ(reset.ArgumentCount, 0);
    // The file's own entry is kept as the file has it.
    EXPECT_EQ(fixture.Node("SYSTEM.Custom.Known").Custom, -1);
    EXPECT_EQ(fixture.Node("SYSTEM.Custom.Known").PNC, "C");
    // The file's own children come first, then the added events in list order.
    EXPECT_EQ(fixture.Node("SYSTEM.Custom").Children.Items(),
              (std::vector<QString>{"SYSTEM.Custom.Known", "SYSTEM.Custom.Heal", "SYSTEM.Custom.Reset"}));
}

// Members offered again keep the arguments, alias, icon and class letter of the original, but
// their Branch is emptied. The icon still names Char(*).Jump, which shows where the entry comes
// from. Members of Screen are not offered.
TEST(ObjectModelLoading, OffersTheTypedActorMembersAgainBelowActor) {
    const Loaded fixture = LoadFixture("objects.xml");
    const colObjectModel& model = *fixture.load.model;
    // Actor's own member wins over Char's.
    EXPECT_EQ(fixture.Node("SYSTEM.Actor(*).Name").Alias(), "Name");
    const clsObjectModelNode& jump = fixture.Node("SYSTEM.Actor(*).Jump");
    EXPECT_EQ(jump.Arguments, fixture.Node("SYSTEM.Char(*).Jump").Arguments);
    EXPECT_EQ(jump.Alias(), "Jump Up");
    EXPECT_EQ(jump.Icon(), "Char(*).Jump");
    EXPECT_EQ(jump.PNC, "C");
    EXPECT_TRUE(jump.Branch.isEmpty());
    for (const char* path : {"SYSTEM.Actor(*).Visible", "SYSTEM.Actor(*).Item Count", "SYSTEM.Actor(*).Items",
                             "SYSTEM.Actor(*).Friends", "SYSTEM.Actor(*).Honk"}) {
        EXPECT_TRUE(model.ContainsKey(path)) << path;
    }
    EXPECT_FALSE(model.ContainsKey("SYSTEM.Actor(*).Fade"));
    EXPECT_FALSE(model.ContainsKey("SYSTEM.Actor(*).Title"));
    // The real-argument form finds the alias.
    ASSERT_NE(model.Item("Actor(3).Honk()"), nullptr);
    EXPECT_EQ(model.Item("Actor(3).Honk()")->Path, "SYSTEM.Actor(*).Honk");
}

// The list is split at commas without trimming. A becomes B and C becomes A, while OriginalPNC
// keeps the letter from the file, so the change can be told from the default.
TEST(ObjectModelLoading, QuickEventOverridesFlipTheClassLetter) {
    const Loaded fixture =
        LoadFixture("objects.xml", "SYSTEM.Wait,SYSTEM.Char(*).Jump, SYSTEM.Print,SYSTEM.Screen.Fade,SYSTEM.Actor(*)");
    struct Row {
        QString path;
        QString pnc;
        QString original;
    };
    const Row rows[] = {
        {"SYSTEM.Wait", "B", "A"},
        {"SYSTEM.Char(*).Jump", "A", "C"},
        {"SYSTEM.Actor(*).Jump", "A", "C"},  // the alias copies the flipped letter
        {"SYSTEM.Print", "B", "B"},          // a blank after the comma matches nothing
        {"SYSTEM.Screen.Fade", "B", "A"},
        {"SYSTEM.Actor(*)", "", ""},         // objects have no class letter to flip
    };
    for (const Row& row : rows) {
        EXPECT_EQ(fixture.Node(row.path).PNC, row.pnc) << row.path.toStdString();
        EXPECT_EQ(fixture.Node(row.path).OriginalPNC, row.original) << row.path.toStdString();
    }
}

TEST(ObjectModelLoading, QuickEventOverridesComeFromTheEditorSection) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString settings = folder.filePath("SETTINGS.INI");
    // A settings file that does not exist yet gives an empty list and no error.
    EXPECT_EQ(ReadQuickEventOverrides(settings), "");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Other]\r\nQuick Event Overrides=SYSTEM.Print\r\n[editor]\r\nquick event overrides=SYSTEM.Wait\r\n");
    file.close();
    const Loaded fixture = LoadFixture("objects.xml", ReadQuickEventOverrides(settings));
    EXPECT_EQ(fixture.Node("SYSTEM.Wait").PNC, "B");
    // B is the letter Print has in the fixture, so the entry under [Other] had no effect.
    EXPECT_EQ(fixture.Node("SYSTEM.Print").PNC, "B");
}

// Two messages in this order: the first names file, line and column, the second tells the user
// what the failure means.
TEST(ObjectModelLoading, AParseErrorGivesLineAndColumnThenCannotLoad) {
    const Loaded fixture = LoadFixture("parse_error.xml");
    ASSERT_EQ(fixture.load.messages.size(), 2u);
    EXPECT_EQ(fixture.load.messages[0].title, "XML Error");
    EXPECT_TRUE(fixture.load.messages[0].text.startsWith("parse_error.xml : 5 : ")) << fixture.load.messages[0].text.toStdString();
    EXPECT_TRUE(fixture.load.messages[0].text.contains("</method>"));
    EXPECT_EQ(fixture.load.messages[1].title, "File Missing");
    EXPECT_EQ(fixture.load.messages[1].text,
              "Cannot load object model (parse_error.xml). This will prevent usage of many scripting features. "
              "Make sure you installed Tessark completely without error.");
    // Nothing of the file, but the custom events.
    EXPECT_EQ(fixture.load.model->count(), 3);
    // With the file's entry gone, nothing collides with the event Known, so it is added with its
    // own index 1.
    EXPECT_EQ(fixture.Node("SYSTEM.Custom.Known").Custom, 1);
}

// The XML itself is well formed here, so there is no parse error, just one message that carries
// the position of the unnamed member.
TEST(ObjectModelLoading, AMemberWithoutNameLeavesOnlyTheCustomEvents) {
    const Loaded fixture = LoadFixture("unnamed_member.xml");
    ASSERT_EQ(fixture.load.messages.size(), 1u);
    EXPECT_EQ(fixture.load.messages[0].title, "File Missing");
    EXPECT_TRUE(fixture.load.messages[0].text.startsWith(
        "Could not properly read object model (unnamed_member.xml). This will prevent usage of many scripting "
        "features. Make sure you installed Tessark completely without error."));
    EXPECT_TRUE(fixture.load.messages[0].text.contains("unnamed_member.xml : 5 : ")) << fixture.load.messages[0].text.toStdString();
    EXPECT_EQ(fixture.load.model->count(), 3);
    EXPECT_FALSE(fixture.load.model->ContainsKey("SYSTEM.Wait"));
    // The events are added under their full paths even though their parent node does not exist; a
    // lookup of the parent has to allow for that.
    EXPECT_FALSE(fixture.load.model->ContainsKey("SYSTEM.Custom"));
}

// A file that cannot be opened takes the same route as one with broken XML, with the same pair of
// titles.
TEST(ObjectModelLoading, AMissingFileIsReportedAsAnXmlError) {
    const Loaded fixture = LoadFixture("absent.xml");
    ASSERT_EQ(fixture.load.messages.size(), 2u);
    EXPECT_EQ(fixture.load.messages[0].title, "XML Error");
    EXPECT_TRUE(fixture.load.messages[1].text.startsWith("Cannot load object model (absent.xml)."));
    EXPECT_EQ(fixture.load.model->count(), 3);
}

// With no custom events, the count of a refused document is 0 and not 3. The list is static so
// that the pointer stays valid beyond the call. No file name is set, yet messages speak of
// objects.xml, the default.
ObjectModelLoad FromText(const QByteArray& text) {
    static const std::vector<CustomEvent> none;
    ObjectModelSources sources;
    sources.customEvents = &none;
    return BuildObjectModelFromText(text, sources);
}

// All elements share the name "n", but each level extends the path, so every one is a node of its
// own and the count equals the depth.
QByteArray Nested(int depth) {
    QByteArray text;
    for (int i = 0; i < depth; ++i) text += "<node name=\"n\">";
    for (int i = 0; i < depth; ++i) text += "</node>";
    return text;
}

TEST(ObjectModelLoading, RefusesNestingDeeperThanTheBound) {
    // A document exactly at the bound must pass whole; one level more loses everything, not just
    // the innermost element.
    const ObjectModelLoad deepest = FromText(Nested(ObjectModelDepthLimit));
    EXPECT_TRUE(deepest.messages.empty());
    EXPECT_EQ(deepest.model->count(), ObjectModelDepthLimit);
    const ObjectModelLoad deeper = FromText(Nested(ObjectModelDepthLimit + 1));
    ASSERT_EQ(deeper.messages.size(), 2u);
    // Every element is 15 characters long: the 65th ends at column 975.
    EXPECT_TRUE(deeper.messages[0].text.startsWith("objects.xml : 1 : 975\r\n")) << deeper.messages[0].text.toStdString();
    EXPECT_TRUE(deeper.messages[0].text.contains("deeper than 64"));
    EXPECT_EQ(deeper.model->count(), 0);
}

TEST(ObjectModelLoading, RefusesAnAttributeAboveTheBound) {
    const auto document = [](qsizetype length) {
        // The long attribute stands on the second line, so the position in the message shows that
        // the element at fault was found and not just the document.
        return "<node name=\"SYSTEM\">\n  <node name=\"Screen\" alias=\"" + QByteArray(length, 'a') + "\"/>\n</node>";
    };
    const ObjectModelLoad longest = FromText(document(ObjectModelAttributeLimit));
    EXPECT_TRUE(longest.messages.empty());
    // The full length proves that the value is kept and not cut at the bound.
    EXPECT_EQ(longest.model->ItemByKey("SYSTEM.Screen")->Alias().size(), ObjectModelAttributeLimit);
    const ObjectModelLoad longer = FromText(document(ObjectModelAttributeLimit + 1));
    ASSERT_EQ(longer.messages.size(), 2u);
    EXPECT_TRUE(longer.messages[0].text.startsWith("objects.xml : 2 : ")) << longer.messages[0].text.left(40).toStdString();
    EXPECT_TRUE(longer.messages[0].text.contains("\"alias\" is longer than 65536"));
    EXPECT_EQ(longer.model->count(), 0);
}

TEST(ObjectModelLoading, RefusesAFileAboveTheBound) {
    const QByteArray root = "<node name=\"SYSTEM\"/>\n";
    // Blanks behind the root element change the size but not the content. The size must be at
    // least that of root, or the count of blanks would be negative.
    const auto padded = [&](qsizetype size) { return root + QByteArray(size - root.size(), ' '); };
    const ObjectModelLoad largest = FromText(padded(ObjectModelFileLimit));
    EXPECT_TRUE(largest.messages.empty());
    EXPECT_EQ(largest.model->count(), 1);
    const ObjectModelLoad larger = FromText(padded(ObjectModelFileLimit + 1));
    ASSERT_EQ(larger.messages.size(), 2u);
    // Line 2 holds the blanks after the root's line of 22 characters.
    EXPECT_TRUE(larger.messages[0].text.startsWith(
        "objects.xml : 2 : " + QString::number(ObjectModelFileLimit - root.size() + 1) + "\r\n"))
        << larger.messages[0].text.toStdString();
    EXPECT_TRUE(larger.messages[0].text.contains("larger than 16777216 bytes"));
    EXPECT_EQ(larger.model->count(), 0);
}

class ObjectModelGlobal : public ::testing::Test {
protected:
    void SetUp() override { GameDataGlobals::Reset(); }
    // The model is cleared by itself in addition to the reset, so that no later test finds the one
    // loaded here.
    void TearDown() override {
        GameDataGlobals::Reset();
        ObjectModel.reset();
    }
};

TEST_F(ObjectModelGlobal, LoadReplacesTheModelWithTheProjectsCustomEvents) {
    CustomEvents = TestCustomEvents();
    ObjectModelSources sources;
    // Neither a file name nor custom events are set: the file falls back to its default, and the
    // events come from the global list.
    sources.folder = test::CatalogueFixtures();
    EXPECT_TRUE(LoadObjectModel(sources).empty());
    ASSERT_NE(ObjectModel, nullptr);
    // Used for comparing addresses only; the second load replaces the model it points to, so it
    // must not be read after that.
    const colObjectModel* first = ObjectModel.get();
    EXPECT_EQ(ObjectModel->Item("SYSTEM.Custom.Reset")->Custom, 2);
    // Leaves only Heal. The second load has to start from nothing, since Reset would otherwise
    // still be found.
    CustomEvents.resize(1);
    LoadObjectModel(sources);
    EXPECT_NE(ObjectModel.get(), first);
    EXPECT_FALSE(ObjectModel->Exsist("SYSTEM.Custom.Reset"));
    // A path is found with or without the leading "SYSTEM.".
    EXPECT_TRUE(ObjectModel->Exsist("Custom.Heal"));
}

}  // namespace
}  // namespace tk
