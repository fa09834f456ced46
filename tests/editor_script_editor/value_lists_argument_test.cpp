// The frame of the value lists, the fixed enumerations, tile sets,
// character textures, equipment areas, labels and the global variables.

#include "editor_script_editor/value_list_fixture.h"

#include "engine/base/error.h"
#include "engine/language/keyword_parsers.h"

#include <functional>
#include <set>

namespace tk::test {
namespace {

using ValueLists = ValueListFixture;

// An entry in the expected list may give its text alone; the icon and tag are then empty.
struct ListCase {
    const char* keyword;
    ListCall call;
    Entries expected;
};

// Compares complete lists, so order, icons and tags count as much as the texts. EXPECT lets the
// remaining cases run after a mismatch, and the trace tells which keyword and selector failed.
void ExpectLists(const std::vector<ListCase>& cases) {
    for (const ListCase& listCase : cases) {
        SCOPED_TRACE(std::string(listCase.keyword) + " selector " + std::to_string(listCase.call.selector));
        EXPECT_EQ(BuildList(QString::fromLatin1(listCase.keyword), listCase.call), listCase.expected);
    }
}

ListCall Selector(int32_t selector) {
    ListCall call;
    call.selector = selector;
    return call;
}

// The tag is a pair of quote marks and not empty. PickedEntryValue takes a tag where there is one
// and falls back to the text, so a pick of this entry stores the empty literal.
const ValueListEntry NoneEntry{"(None)", "", "\"\""};

// Directions have no tag because their text is already the quoted value that a pick stores. Axes
// and tile set types need one, since their text is not the stored form.
TEST_F(ValueLists, FixedListsKeepTheirTextsIconsAndTags) {
    ExpectLists({
        {"SPECIAL:COMPARESIGN", {}, {{"="}, {"<>"}, {"<"}, {">"}, {"<="}, {">="}}},
        {"ENUM:VEHICLEMOVING", {}, {{"1 (Forward)", "up", "1"}, {"0 (Neutral)", "", "0"}, {"-1 (Backward)", "down", "-1"}}},
        {"ENUM:VEHICLETURNING", {}, {{"-1 (Left)", "left", "-1"}, {"0 (Centre)", "", "0"}, {"1 (Right)", "right", "1"}}},
        {"ENUM:AXIS", {}, {{"Z (Regular XY)", "", "\"Z\""}, {"Y (Front XZ)", "", "\"Y\""}}},
        {"ENUM:TILESETTYPE", {}, {{"Floor", "floor", "\"Floor\""}, {"Lower", "lower", "\"Lower\""}, {"Upper", "upper", "\"Upper\""}}},
        {"ENUM:DIRECTIONX",
         {},
         {NoneEntry, {"\"Left\"", "left"}, {"\"LeftUp\""}, {"\"Up\"", "up"}, {"\"RightUp\""}, {"\"Right\"", "right"},
          {"\"RightDown\""}, {"\"Down\"", "down"}, {"\"LeftDown\""}}},
        {"ENUM:DATABASE", {}, {{"\"MySQL\""}}},
    });
    const Entries keys = BuildList(QStringLiteral("ENUM:KEYCOMBINATION"));
    ASSERT_EQ(keys.size(), 8u);
    // The entry's position equals the number it stores.
    EXPECT_EQ(keys[5], (ValueListEntry{"5 (Ok+Moving)", "", "5"}));
    EXPECT_EQ(BuildList(QStringLiteral("ENUM:DOORSTYLE")).size(), 21u);
}

// What a pick stores is read back by the script engine: every value of a
// list the engine parses must be one it knows, and no two may mean the same.
TEST_F(ValueLists, EveryFixedValueIsOneTheEngineReads) {
    // Each list is paired with the parser that reads its values at run time, so a new list value
    // needs its counterpart there.
    const std::vector<std::pair<const char*, std::function<int32_t(const QString&)>>> lists = {
        {"ENUM:DOORSTYLE", [](const QString& text) { return ParseDoorOpenStyle(text, true); }},
        {"ENUM:ITEMUSAGE", [](const QString& text) { return ParseItemUsage(text, true); }},
        {"ENUM:VEHICLETYPE", [](const QString& text) { return ParseDrivingSpecification(text, true); }},
        {"ENUM:SCREENTRANSITION", [](const QString& text) { return ParseScreenTransition(text, true); }},
        {"ENUM:AXIS", [](const QString& text) { return ParseAxis(text, true); }},
        {"ENUM:TILESETTYPE", [](const QString& text) { return ParseTileSetLayer(text, true); }},
        {"ENUM:CHARTEXTURETYPE", [](const QString& text) { return ParseSpriteType(text, true); }},
        {"ENUM:DIRECTION", [](const QString& text) { return ParseDirection(Variant(text), false, true); }},
    };
    for (const auto& [keyword, parse] : lists) {
        SCOPED_TRACE(keyword);
        // Two values with the same meaning collapse into one code and make the set smaller than
        // the list.
        std::set<int32_t> codes;
        const Entries entries = BuildList(QString::fromLatin1(keyword));
        for (const ValueListEntry& entry : entries) {
            const QString value = PickedEntryValue(entry);
            // The check comes before the cut below, which drops the first and the last character:
            // the seven characters of "Floor" with its quotes become five.
            ASSERT_TRUE(value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) << value.toStdString();
            try {
                codes.insert(parse(value.mid(1, value.size() - 2)));
            } catch (const Error& error) {
                // Recording the failure instead of letting the error escape keeps the other values
                // and lists under test.
                ADD_FAILURE() << error.what();
            }
        }
        EXPECT_EQ(codes.size(), entries.size());
    }
}

TEST_F(ValueLists, TileSetsByTypeWithoutUnnamedOnes) {
    const ValueListEntry grass{"Grass (grass)", "tile-set", "\"grass\""};
    const ValueListEntry roof{"Roof (roof)", "tile-set", "\"roof\""};
    // Selector -1 joins all types in slot order, while 1 and 3 give empty lists. The tile set
    // without an id is left out even though it has a display name.
    ExpectLists({
        {"ENUM:TILESET", Selector(-1), {grass, roof}},
        {"ENUM:TILESET", Selector(0), {grass}},
        {"ENUM:TILESET", Selector(1), {}},
        {"ENUM:TILESET", Selector(2), {roof}},
        {"ENUM:TILESET", Selector(3), {}},
        {"ENUM:TILESETX", Selector(2), {{"(None)", "tile-set", "\"\""}, roof}},
    });
}

TEST_F(ValueLists, TileSetsWithNoneInAProjectWithoutTileSets) {
    // The none entry does not depend on there being tile sets; it must still come first and alone.
    for (auto& list : TileSets) list.clear();
    const Entries entries = BuildList(QStringLiteral("ENUM:TILESETX"), Selector(-1));
    ASSERT_EQ(entries, (Entries{{"(None)", "tile-set", "\"\""}}));
    EXPECT_EQ(PickedEntryValue(entries[0]), QStringLiteral("\"\""));
}

TEST_F(ValueLists, CharacterTexturesBeginWithTheQuotedNoneAndSkipArmsAndSleeves) {
    // Here the quotes belong to the text and the tag is empty, so a pick stores the word "(None)"
    // in quotes, unlike the none entries of other lists.
    const ValueListEntry none{"\"(None)\"", "char", ""};
    const ValueListEntry body{"body", "char", "\"body\""};
    const ValueListEntry face{"Face A (face)", "char", "\"face\""};
    const ValueListEntry arm{"arm", "char", "\"arm\""};
    const ValueListEntry ring{"Ring (ring)", "char", "\"ring\""};
    // Without a selected type, slots 9 and 10 are passed over but 11 is included; asking for type
    // 9 directly does list the arm. The X form of this keyword has no list at all.
    ExpectLists({
        {"ENUM:CHARTEXTURE", Selector(-1), {none, body, face, ring}},
        {"ENUM:CHARTEXTURE", Selector(1), {none, face}},
        {"ENUM:CHARTEXTURE", Selector(2), {none}},
        {"ENUM:CHARTEXTURE", Selector(9), {none, arm}},
        {"ENUM:CHARTEXTURE", Selector(12), {none}},
        {"ENUM:CHARTEXTUREX", Selector(-1), {}},
    });
    EXPECT_EQ(PickedEntryValue(none), QStringLiteral("\"(None)\""));
}

TEST_F(ValueLists, EquipmentAreas) {
    const Entries areas{{"Hand (hand)", "equipment", "\"hand\""}, {"head", "equipment", "\"head\""}};
    // The X list has to equal the plain list behind one none entry, so it is built from the same
    // areas.
    Entries withNone{{"(None)", "equipment", "\"\""}};
    withNone.insert(withNone.end(), areas.begin(), areas.end());
    ExpectLists({{"ENUM:EQUIPMENTTYPE", {}, areas}, {"ENUM:EQUIPMENTTYPEX", {}, withNone}});
}

TEST_F(ValueLists, LabelsAreTheLinesThatBeginWithAColon) {
    // Blanks before the colon are dropped, but those after it belong to the label, as in "
    // spaced".
    const Entries labels{{"start", "goto"}, {"loop", "goto"}, {" spaced", "goto"}};
    // Both line ends must give the same labels; a carriage return left at the end of a label would
    // break the comparison.
    for (const char* lineEnd : {"\r\n", "\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CRLF" : "LF");
        ListCall call;
        call.scriptText = QStringList{":start", "  :loop", "x = 1", ": spaced"}.join(QString::fromLatin1(lineEnd));
        EXPECT_EQ(BuildList(QStringLiteral("SPECIAL:LINE"), call), labels);
    }
    ListCall inside;
    // A colon inside a line starts no label, while a colon alone gives a label with an empty text.
    inside.scriptText = QStringLiteral("x = \":no\"\r\n:");
    EXPECT_EQ(BuildList(QStringLiteral("SPECIAL:LINE"), inside), (Entries{{"", "goto"}}));
}

TEST_F(ValueLists, NumericTextAndVariantKindsEndWithTheNamedGlobals) {
    // The tag is empty, so a pick stores the bare name of the variable without quotes.
    const ValueListEntry gold{"gold", "text", ""};
    // The kind is the word before the colon and must match in full and in case: NUMBER:PERCENT
    // qualifies, NUMBERS and "number" do not. Enumerations and the compare signs get no globals at
    // their end.
    ExpectLists({
        {"NUMBER", {}, {gold}},
        {"NUMBER:PERCENT", {}, {gold}},
        {"RANGE", {}, {gold}},
        {"TEXT", {}, {gold}},
        {"VARIANT:COLLECTION", {}, {gold}},
        {"VARIANTA", {}, {gold}},
        {"VARIANTB", {}, {gold}},
        {"NUMBERS", {}, {}},
        {"number", {}, {}},
        {"BOOL", {}, {}},
        {"ENUM:DIRECTION", {}, {{"\"Left\"", "left"}, {"\"LeftUp\""}, {"\"Up\"", "up"}, {"\"RightUp\""},
                                {"\"Right\"", "right"}, {"\"RightDown\""}, {"\"Down\"", "down"}, {"\"LeftDown\""}}},
        {"SPECIAL:COMPARESIGN", {}, {{"="}, {"<>"}, {"<"}, {">"}, {"<="}, {">="}}},
        {"enum:direction", {}, {}},
        {"ENUM:MAPX", {}, {}},
    });
}

TEST_F(ValueLists, AppendsWithoutClearing) {
    ValueListEntries sink;
    sink.add({"kept", "", ""});
    bool showIds = false;
    const ScriptListContext context;
    BuildVariables(QStringLiteral("ENUM:AXIS"), sink, -1, 0, showIds, -1, context);
    BuildVariables(QStringLiteral("ENUM:AXIS"), sink, -1, 0, showIds, -1, context);
    // One entry kept from before and two calls with two axes each make five, so entries 1 and 3
    // are the same axis.
    ASSERT_EQ(sink.entries.size(), 5u);
    EXPECT_EQ(sink.entries[0].text, QStringLiteral("kept"));
    EXPECT_EQ(sink.entries[1], sink.entries[3]);
    EXPECT_EQ(sink.entries[2], sink.entries[4]);
}

}  // namespace
}  // namespace tk::test
