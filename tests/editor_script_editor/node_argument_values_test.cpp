/*
 * Pins down the helpers that translate between a script argument's stored text and what a node row
 * shows, types or offers as a choice. The fixture builds a small object model in the global
 * ObjectModel before each test, and the test of reference types depends on its entries. The test
 * of argument names instead fills the global lists and a local EventScript. Most checks run over a
 * table of cases and stream the input into the assertion, so a failure names the row that broke.
 */
#include "editor/script_editor/node_argument_values.h"

#include "editor/script/object_model.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

class NodeArgumentValues : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears first as well as in TearDown, so globals left behind by another suite in the same
        // process cannot affect these tests.
        Reset();
        ObjectModel = std::make_unique<colObjectModel>();
        Add(QStringLiteral("SYSTEM"), QStringLiteral("SYSTEM"), ObjectModelStyle::Object, {});
        // The (*) stands for an argument of the path: both Actor(1) and actor(Hero) are expected
        // to match the entries below it.
        Add(QStringLiteral("SYSTEM.Actor(*)"), QStringLiteral("Actor(*)"), ObjectModelStyle::Object, {});
        Add(QStringLiteral("SYSTEM.Actor(*).PositionX"), QStringLiteral("PositionX"), ObjectModelStyle::Property,
            QStringLiteral("LOCATION:X"));
        Add(QStringLiteral("SYSTEM.Actor(*).Tile"), QStringLiteral("Tile"), ObjectModelStyle::Property,
            QStringLiteral("TILE"));
        Add(QStringLiteral("SYSTEM.Actor(*).Item"), QStringLiteral("Item"), ObjectModelStyle::Function,
            QStringLiteral("ENUM:ITEM"));
        Add(QStringLiteral("SYSTEM.Actor(*).Wait"), QStringLiteral("Wait"), ObjectModelStyle::Property,
            QStringLiteral("TIME:PORTION"));
        Add(QStringLiteral("SYSTEM.Actor(*).Bag"), QStringLiteral("Bag"), ObjectModelStyle::Property,
            QStringLiteral("VARIANT:COLLECTION"));
        Add(QStringLiteral("SYSTEM.Actor(*).Right"), QStringLiteral("Right"), ObjectModelStyle::Property,
            QStringLiteral("RECTR:W"));
        Add(QStringLiteral("SYSTEM.Nearest"), QStringLiteral("Nearest"), ObjectModelStyle::Function,
            QStringLiteral("ENUM:ACTOR"));
        Add(QStringLiteral("SYSTEM.Score"), QStringLiteral("Score"), ObjectModelStyle::Function,
            QStringLiteral("NUMBER"));
        // Carries the same NUMBER return type as Score, so the TEXT expected for Jump can come
        // only from its Method style.
        Add(QStringLiteral("SYSTEM.Jump"), QStringLiteral("Jump"), ObjectModelStyle::Method, QStringLiteral("NUMBER"));
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        GameDataGlobals::ResetAll();
        ObjectModel.reset();
    }
    // Needs ObjectModel to exist already. The return type is written to the entry that Add hands
    // back, after it has been registered.
    static void Add(const QString& path, const QString& id, ObjectModelStyle style, const QString& returnType) {
        ObjectModel->Add(path, id, style, {}, 0).ReturnType = returnType;
    }
};

// Return types fall into three groups. LOCATION:X, RECTR:W and TILE collapse to NUMBER; ENUM:ITEM,
// TIME:PORTION and VARIANT:COLLECTION come back unchanged; ENUM:ACTOR becomes TEXT. TEXT is also
// the fallback when the whole text is not one member that yields a value, which is why "Score + 1"
// gives TEXT although Score alone gives NUMBER.
TEST_F(NodeArgumentValues, ReferenceTypeFollowsTheMemberReturnType) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"", "TEXT"},
        {"12.5", "TEXT"},
        {"\"Hello\"", "TEXT"},
        {"Gold", "TEXT"},                            // a variable's name
        {"Actor(1).PositionX", "NUMBER"},            // a location kind
        {"actor(Hero).positionx", "NUMBER"},         // patterns ignore letter case
        {"SYSTEM.Score", "NUMBER"},                   // the prefix is optional
        {"Actor(1).Right", "NUMBER"},                // a rectangle kind
        {"Actor(1).Tile", "NUMBER"},
        {"Nearest", "TEXT"},                         // a map-object kind
        {"Actor(1).Item", "ENUM:ITEM"},
        {"Actor(1).Wait", "TIME:PORTION"},
        {"Actor(1).Bag", "VARIANT:COLLECTION"},
        {"Score", "NUMBER"},
        {"Jump", "TEXT"},                            // a method yields no value
        {"Actor(1)", "TEXT"},                        // an object
        {"Score + 1", "TEXT"},                       // an expression
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReferenceType(QString::fromUtf8(c.text)).toStdString(), c.expected) << c.text;
    }
    // Must follow the loop, which needs the model. Score gave NUMBER above, so TEXT here shows
    // that a null model leads to the fallback.
    ObjectModel.reset();
    EXPECT_EQ(ReferenceType(QStringLiteral("Score")), QStringLiteral("TEXT")) << "no model loaded";
}

// A single quoted literal loses its outer quotes, a number is trimmed and normalised (" 007 "
// becomes "7"), and other non-empty text stays as it is in Reference mode. Opening with a quote is
// not enough: "a" & b remains a reference. Empty text counts as a literal.
TEST_F(NodeArgumentValues, TextRowDisplayTellsConstantsFromReferences) {
    struct Case {
        const char* stored;
        const char* shown;
        TextBoxMode mode;
    };
    // The bytes C2 B6 are the UTF-8 form of the pilcrow. The string is split before the b because
    // a hex escape takes in every hex digit that follows, and b is one.
    const std::vector<Case> cases{
        {"\"Hello\"", "Hello", TextBoxMode::Literal},
        {"\"It''s\"", "It''s", TextBoxMode::Literal},  // apostrophe pairs shown as stored
        {"\"a\xC2\xB6" "b\"", "a\xC2\xB6" "b", TextBoxMode::Literal},
        {"\"\"", "", TextBoxMode::Literal},
        {"12", "12", TextBoxMode::Literal},
        {" 007 ", "7", TextBoxMode::Literal},
        {"-2.50", "-2.5", TextBoxMode::Literal},
        {"Gold", "Gold", TextBoxMode::Reference},
        {"\"a\" & b", "\"a\" & b", TextBoxMode::Reference},
        {"", "", TextBoxMode::Literal},
    };
    for (const Case& c : cases) {
        const ShownText shown = TextRowDisplay(QString::fromUtf8(c.stored));
        EXPECT_EQ(shown.text.toStdString(), c.shown) << c.stored;
        EXPECT_EQ(shown.mode, c.mode) << c.stored;
    }
}

TEST_F(NodeArgumentValues, NumericTextAndQuotedLiterals) {
    // The sign is optional, digits may be missing on one side of the point, and surrounding spaces
    // are tolerated.
    for (const char* text : {"5", " 5 ", "-5", "+5", ".5", "5.", "1e3", "2.5E-2", "-.5e+1"}) {
        EXPECT_TRUE(IsNumericText(QString::fromUtf8(text))) << text;
    }
    // An exponent needs digits on both sides, and a lone point is no number. The words inf and nan
    // are listed because common parsers such as strtod accept them.
    for (const char* text : {"", " ", "5a", "a5", "1e", "e3", ".", "--5", "1.2.3", "5 5", "inf", "nan", "&H10"}) {
        EXPECT_FALSE(IsNumericText(QString::fromUtf8(text))) << text;
    }
    EXPECT_EQ(QuotedLiteral(QStringLiteral("Hello")), QStringLiteral("\"Hello\""));
    // Inner double quotes turn into pairs of apostrophes, so they cannot end the literal early.
    // TextRowDisplay does not reverse this; it shows the pairs as stored.
    EXPECT_EQ(QuotedLiteral(QStringLiteral("say \"hi\"")), QStringLiteral("\"say ''hi''\""));
    // The two characters CR and LF become one pilcrow, keeping the literal on a single line.
    EXPECT_EQ(QuotedLiteral(QStringLiteral("a\r\nb")), QStringLiteral("\"a\u00B6b\""));
    EXPECT_EQ(QuotedLiteral(QString()), QStringLiteral("\"\""));
}

TEST_F(NodeArgumentValues, FixedChoicesKeepTheirCaptionsAndStoredTexts) {
    const std::vector<std::pair<const char*, const char*>> operators{
        {"Set", "0"},      {"Add", "+"},      {"Subtract", "-"}, {"Multiply", "*"},
        {"Divide", "/"},   {"Exponent", "^"}, {"Modulus", "%"},  {"Append", "&"}};
    // ASSERT stops the test on a size mismatch, before the loop could index past the end of the
    // shorter list.
    ASSERT_EQ(OperatorChoices().size(), operators.size());
    for (size_t i = 0; i < operators.size(); ++i) {
        EXPECT_EQ(OperatorChoices()[i].caption.toStdString(), operators[i].first);
        EXPECT_EQ(OperatorChoices()[i].stored.toStdString(), operators[i].second);
    }
    // Order and spelling are both compared exactly, including the trailing space in the last three
    // captions, which their stored texts lack.
    const std::vector<std::pair<const char*, const char*>> comparisons{
        {"= (Equal)", "="},
        {"<> (Not Equal)", "<>"},
        {"< (Less Than)", "<"},
        {"> (Greater Than)", ">"},
        {"<= (Less Than or Equal)", "<="},
        {">= (Greater Than or Equal)", ">="},
        {"Like (Similar)", "Like"},
        {"StartsWith ", "StartsWith"},
        {"EndsWith ", "EndsWith"},
        {"Contains ", "Contains"}};
    ASSERT_EQ(ComparisonChoices().size(), comparisons.size());
    for (size_t i = 0; i < comparisons.size(); ++i) {
        EXPECT_EQ(ComparisonChoices()[i].caption.toStdString(), comparisons[i].first);
        EXPECT_EQ(ComparisonChoices()[i].stored.toStdString(), comparisons[i].second);
    }
}

// VARIABLE lists globals, locals, statics and then parameters; SWITCH lists switches, locals and
// statics. Empty names are dropped. A leading underscore hides a local or static but not a
// parameter, so _target appears while _hidden and _temp do not.
TEST_F(NodeArgumentValues, ArgumentNamesWalkTheListsOfTheKeyword) {
    auto variable = [](const char16_t* name) { return ScriptVariable{InternSymbol(name), {}, false}; };
    GlobalVariables = {variable(u"Gold"), variable(u""), variable(u"Hero")};
    Switches = {Switch{InternSymbol(u"DoorOpen"), 0}, Switch{InternSymbol(u""), 0}};
    Collections.resize(2);
    Collections[0].Symbol = InternSymbol(u"Loot");
    Collections[1].Symbol = InternSymbol(u"Names");
    Tables.resize(1);
    Tables[0].Symbol = InternSymbol(u"Prices");
    EventScript script;
    // Gold repeats a global's name on purpose: VARIABLE is expected to list it twice, so
    // duplicates are not merged.
    script.LocalVariables = {variable(u"count"), variable(u"_hidden"), variable(u"Gold")};
    script.StaticVariables = {variable(u"_temp"), variable(u"total")};
    script.Parameters = {variable(u"_target"), variable(u"")};

    // QStringList equality depends on order, so each row fixes the sequence of the sources too.
    // NUMBER has no list of names and yields an empty result.
    const std::vector<std::pair<const char*, QStringList>> cases{
        {"VARIABLE", {"Gold", "Hero", "count", "Gold", "total", "_target"}},
        {"SWITCH", {"DoorOpen", "count", "Gold", "total"}},  // never the parameters
        {"COLLECTION", {"Loot", "Names"}},
        {"TABLE", {"Prices"}},
        {"NUMBER", {}},
    };
    for (const auto& [keyword, expected] : cases) {
        EXPECT_EQ(ArgumentNames(QString::fromUtf8(keyword), script), expected) << keyword;
    }
}

}  // namespace
}  // namespace tk
