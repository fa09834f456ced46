#include "catalogue_test_support.h"

#include "editor/script/argument_types.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <gtest/gtest.h>

#include <set>

namespace tk {
namespace {

class ArgumentTypesTest : public ::testing::Test {
protected:
    void SetUp() override { GameDataGlobals::Reset(); }
    void TearDown() override { GameDataGlobals::Reset(); }
};

struct KeywordRow {
    const char* keyword;
    const char* kind;
    const char* rest;
    const char* value;  // the default with no project data, on no panel
};

// One row per entry of ArgumentTypes(): the test fails when an entry is
// added without its row.
const KeywordRow KeywordRows[] = {
    {"ENUM:COMPAREBOOL", "ENUM", "COMPAREBOOL", ""},
    {"ENUM:KEYCOMBINATION", "ENUM", "KEYCOMBINATION", ""},
    {"ENUM:VEHICLEMOVING", "ENUM", "VEHICLEMOVING", ""},
    {"ENUM:VEHICLETURNING", "ENUM", "VEHICLETURNING", ""},
    {"ENUM:VEHICLERISING", "ENUM", "VEHICLERISING", ""},
    {"ENUM:AXIS", "ENUM", "AXIS", "\"Z\""},
    {"ENUM:DOORSTYLE", "ENUM", "DOORSTYLE", "\"None\""},
    {"ENUM:SCREENPERSPECTIVE", "ENUM", "SCREENPERSPECTIVE", "\"45\""},
    {"ENUM:SCREENTRANSITION", "ENUM", "SCREENTRANSITION", "\"normal\""},
    {"ENUM:ITEMUSAGE", "ENUM", "ITEMUSAGE", ""},
    {"ENUM:VEHICLETYPE", "ENUM", "VEHICLETYPE", ""},
    {"ENUM:CHARTEXTURETYPE", "ENUM", "CHARTEXTURETYPE", "\"Body\""},
    {"ENUM:TILESETTYPE", "ENUM", "TILESETTYPE", "\"Floor\""},
    {"ENUM:DIRECTION", "ENUM", "DIRECTION", "\"Down\""},
    {"ENUM:DIRECTIONX", "ENUM", "DIRECTIONX", ""},
    {"ENUM:MOUSEBUTTON", "ENUM", "MOUSEBUTTON", ""},
    {"ENUM:DATABASE", "ENUM", "DATABASE", "\"MySQL\""},
    {"ENUM:TILESET", "ENUM", "TILESET", ""},
    {"ENUM:TILESETX", "ENUM", "TILESETX", ""},
    {"ENUM:CHARTEXTURE", "ENUM", "CHARTEXTURE", ""},
    {"ENUM:EQUIPMENTTYPE", "ENUM", "EQUIPMENTTYPE", ""},
    {"ENUM:EQUIPMENTTYPEX", "ENUM", "EQUIPMENTTYPEX", ""},
    {"ENUM:ITEM", "ENUM", "ITEM", ""},
    {"ENUM:ITEMX", "ENUM", "ITEMX", ""},
    {"ENUM:ITEM_WITH_PRICES", "ENUM", "ITEM_WITH_PRICES", ""},
    {"ENUM:MAGIC", "ENUM", "MAGIC", ""},
    {"ENUM:MAGICX", "ENUM", "MAGICX", ""},
    {"ENUM:ITEMMAGIC", "ENUM", "ITEMMAGIC", ""},
    {"ENUM:ITEMMAGICX", "ENUM", "ITEMMAGICX", ""},
    {"ENUM:EQUIPMENT", "ENUM", "EQUIPMENT", ""},
    {"ENUM:EQUIPMENTX", "ENUM", "EQUIPMENTX", ""},
    {"ENUM:EFFECT", "ENUM", "EFFECT", ""},
    {"ENUM:EFFECTX", "ENUM", "EFFECTX", ""},
    {"ENUM:MUSIC", "ENUM", "MUSIC", ""},
    {"ENUM:MUSICX", "ENUM", "MUSICX", ""},
    {"ENUM:SOUND", "ENUM", "SOUND", ""},
    {"ENUM:SOUNDX", "ENUM", "SOUNDX", ""},
    {"ENUM:STAT", "ENUM", "STAT", ""},
    {"ENUM:STATX", "ENUM", "STATX", ""},
    {"ENUM:TEAM", "ENUM", "TEAM", ""},
    {"ENUM:TEAMX", "ENUM", "TEAMX", ""},
    {"ENUM:INPUT", "ENUM", "INPUT", ""},
    {"ENUM:CONTROL", "ENUM", "CONTROL", ""},
    {"ENUM:MAPVARIABLE", "ENUM", "MAPVARIABLE", ""},
    {"ENUM:ACTORVARIABLE", "ENUM", "ACTORVARIABLE", ""},
    {"ENUM:ACTORTEMPLATE", "ENUM", "ACTORTEMPLATE", "\"Actor\""},
    {"ENUM:ACTORTEMPLATEX", "ENUM", "ACTORTEMPLATEX", ""},
    {"ENUM:CHARPOSE", "ENUM", "CHARPOSE", ""},
    {"ENUM:CHARPOSEX", "ENUM", "CHARPOSEX", ""},
    {"ENUM:MAP", "ENUM", "MAP", "\"this\""},
    {"ENUM:INTERFACE", "ENUM", "INTERFACE", "\"this\""},
    {"ENUM:INTERFACEX", "ENUM", "INTERFACEX", ""},
    {"ENUM:MAPINTERFACE", "ENUM", "MAPINTERFACE", "\"this\""},
    {"ENUM:CHAR", "ENUM", "CHAR", "\"main\""},
    {"ENUM:CHARX", "ENUM", "CHARX", ""},
    {"ENUM:ACTOR", "ENUM", "ACTOR", ""},
    {"ENUM:ACTORX", "ENUM", "ACTORX", ""},
    {"ENUM:MEMBER", "ENUM", "MEMBER", ""},
    {"ENUM:VEHICLE", "ENUM", "VEHICLE", "\"main\""},
    {"ENUM:VEHICLEX", "ENUM", "VEHICLEX", ""},
    {"ENUM:TURRET", "ENUM", "TURRET", "\"main\""},
    {"ENUM:TURRETX", "ENUM", "TURRETX", ""},
    {"ENUM:ZONE", "ENUM", "ZONE", "\"this\""},
    {"ENUM:OBJECT", "ENUM", "OBJECT", ""},
    {"ENUM:OBJECTX", "ENUM", "OBJECTX", ""},
    {"ENUM:DOOR", "ENUM", "DOOR", "\"this\""},
    {"ENUM:SPAWN", "ENUM", "SPAWN", ""},
    {"ENUM:LIGHT", "ENUM", "LIGHT", ""},
    {"ENUM:SPEAKER", "ENUM", "SPEAKER", ""},
    {"ENUM:FIELD", "ENUM", "FIELD", ""},
    {"ENUM:FIELDX", "ENUM", "FIELDX", ""},
    {"ENUM:VIEWFIELD", "ENUM", "VIEWFIELD", ""},
    {"SPECIAL:COMPARESIGN", "SPECIAL", "COMPARESIGN", "0"},
    {"SPECIAL:LINE", "SPECIAL", "LINE", "0"},
    {"NUMBER", "NUMBER", "", "0"},
    {"NUMBER:PERCENT", "NUMBER", "PERCENT", "1"},
    {"NUMBER:PERCENTCENTER", "NUMBER", "PERCENTCENTER", "0.5"},
    {"NUMBER:ALTERATION", "NUMBER", "ALTERATION", "1"},
    {"NUMBER:COUNT", "NUMBER", "COUNT", "1"},
    {"NUMBER:INDEX", "NUMBER", "INDEX", "1"},
    {"TEXT", "TEXT", "", "\"\""},
    {"MULTITEXT", "MULTITEXT", "", "\"\""},
    {"MULTICHOICES", "MULTICHOICES", "", "\"\""},
    {"VARIANT", "VARIANT", "", "0"},
    {"VARIANTA", "VARIANTA", "", "0"},
    {"VARIANTB", "VARIANTB", "", "0"},
    {"VARIANT:COLLECTION", "VARIANT", "COLLECTION", "0"},
    {"COLOR", "COLOR", "", "0"},
    {"COLOR:ARGB", "COLOR", "ARGB", "-16777216"},
    {"COLOR:RGB", "COLOR", "RGB", "-16777216"},
    {"COLOR:WARGB", "COLOR", "WARGB", "-1"},
    {"COLOR:WRGB", "COLOR", "WRGB", "-1"},
    {"LOCATION", "LOCATION", "", "0"},
    {"LOCATION:X", "LOCATION", "X", "16"},
    {"LOCATION:X2", "LOCATION", "X2", "16"},
    {"LOCATION:Y", "LOCATION", "Y", "16"},
    {"LOCATION:Y2", "LOCATION", "Y2", "16"},
    {"LOCATION:Z", "LOCATION", "Z", "0"},
    {"TIME", "TIME", "", "1000"},
    {"TIME:PORTION", "TIME", "PORTION", "0"},
    {"SWITCHVALUE", "SWITCHVALUE", "", "on"},
    {"COMPLEXFLAG:CHARMOVE", "COMPLEXFLAG", "CHARMOVE", ""},
    {"RANGE", "RANGE", "", ""},
    {"GATES", "GATES", "", ""},
    {"BOOL", "BOOL", "", "0"},
    {"BOOLR", "BOOLR", "", "0"},
    {"BOOR", "BOOR", "", "1"},
    {"OPERATOR", "OPERATOR", "", "0"},
    {"LERP", "LERP", "", "0"},
    {"COMPARISON", "COMPARISON", "", "0"},
    {"DIRECTION", "DIRECTION", "", "0"},
    {"ROTATION", "ROTATION", "", "0"},
    {"TILE", "TILE", "", "0"},
    {"RECTL", "RECTL", "", "0"},
    {"RECTT", "RECTT", "", "0"},
    {"RECTR", "RECTR", "", "0"},
    {"RECTB", "RECTB", "", "0"},
    {"RECTF", "RECTF", "", "0"},
    {"RECTC", "RECTC", "", "0"},
    {"VARIABLE", "VARIABLE", "", "0"},
    {"SWITCH", "SWITCH", "", "0"},
    {"COLLECTION", "COLLECTION", "", "0"},
    {"TABLE", "TABLE", "", "0"},
};

TEST_F(ArgumentTypesTest, EveryKeywordHasItsKindRestAndDefault) {
    std::set<QString> rows;
    for (const KeywordRow& row : KeywordRows) {
        const QString keyword = QString::fromLatin1(row.keyword);
        EXPECT_TRUE(rows.insert(keyword).second) << row.keyword << " has two rows";
        EXPECT_EQ(ArgumentKind(keyword), row.kind) << row.keyword;
        EXPECT_EQ(ArgumentRest(keyword), row.rest) << row.keyword;
        EXPECT_EQ(DefaultArgumentValue(keyword, 0), row.value) << row.keyword;
    }
    const std::set<QString> entries(ArgumentTypes().begin(), ArgumentTypes().end());
    EXPECT_EQ(entries.size(), ArgumentTypes().size()) << "an entry is listed twice";
    EXPECT_EQ(entries, rows);
}

TEST_F(ArgumentTypesTest, DefaultsOfKeywordsWithParametersOrOutsideTheList) {
    const std::pair<const char*, const char*> rows[] = {
        {"GATES:2;2;25", "2"},    {"RANGE:-1;0;1;1;1", "0"}, {"RANGE:5", ""},  {"GATES:", ""},
        {"BOOL:Yes;No", "0"},     {"BOOR:On;Off", "1"},      {"Time", "0"},    {"NUMBER:OTHER", "0"},
        {"ENUM:UNKNOWN", ""},     {"TEXT:COLLECTION", "0"},  {"", "0"},        {"ENUM", ""},
    };
    for (const auto& [keyword, value] : rows) EXPECT_EQ(DefaultArgumentValue(keyword, 0), value) << keyword;
}

TEST_F(ArgumentTypesTest, DefaultsThatReadTheProjectAndThePanel) {
    EXPECT_EQ(DefaultArgumentValue("ENUM:MAP", PanelKindInterface), "\"main\"");
    EXPECT_EQ(DefaultArgumentValue("ENUM:MAP", PanelKindMap), "\"this\"");
    EXPECT_EQ(DefaultArgumentValue("ENUM:INTERFACE", PanelKindMap), "\"main\"");
    EXPECT_EQ(DefaultArgumentValue("ENUM:INTERFACE", PanelKindInterface), "\"this\"");
    Statistics.resize(2);
    Statistics[0].Name = "Health";
    Statistics[1].Name = "Mana";
    EXPECT_EQ(DefaultArgumentValue("ENUM:STAT", 0), "\"Health\"");
    Statistics.resize(3);
    Statistics[2].Name = "Strength";
    EXPECT_EQ(DefaultArgumentValue("ENUM:STAT", 0), "\"Strength\"");
    EXPECT_EQ(DefaultArgumentValue("ENUM:STATX", 0), "");
    EquipmentAreas.resize(1);
    EquipmentAreas[0].Name = "Head";
    EXPECT_EQ(DefaultArgumentValue("ENUM:EQUIPMENTTYPE", 0), "\"Head\"");
    Teams.resize(2);
    Teams[0].Name = "Heroes";
    EXPECT_EQ(DefaultArgumentValue("ENUM:TEAM", 0), "\"Heroes\"");
}

TEST(ArgumentOperators, PlusOnlyAfterAnAlteration) {
    EXPECT_EQ(DefaultOperatorValue("NUMBER:ALTERATION"), "+");
    EXPECT_EQ(DefaultOperatorValue("NUMBER:COUNT"), "0");
    EXPECT_EQ(DefaultOperatorValue("NUMBER"), "0");
    EXPECT_EQ(DefaultOperatorValue("number:alteration"), "0");
}

TEST(ArgumentTexts, StripValueLabel) {
    const std::pair<QString, QString> rows[] = {
        {"\"Town\":\"Gate\"", "\"Gate\""},
        {"  \"Town\":\"Gate\"  ", "\"Gate\""},
        {"\"|Town\":\"Gate\"", "\"|Town:Gate\""},
        {"\"A\":\"B\":\"C\"", "\"C\""},
        {"\"|A\":\"B\":\"C\"", "\"|A:B:C\""},
        {"\"a\":\"b", "\"a\":\"b"},     // no closing quote: only trimmed
        {"\":\"\"", "\":\"\""},         // four characters
        {"\"\":\"\"", "\"\""},          // five: the empty string after the label
        {"  12  ", "12"},
        {"\"Down\"", "\"Down\""},
        {"a\":\"b\"", "a\":\"b\""},     // does not begin with a quote
        {"", ""},
    };
    for (const auto& [text, value] : rows) EXPECT_EQ(StripValueLabel(text), value) << text.toStdString();
}

TEST(ArgumentTexts, EscapeScriptText) {
    const std::pair<QString, QString> rows[] = {
        {"say \"hi\"", "say ''hi''"},
        {"one\r\ntwo\r\n", QString::fromUtf8("one\u00B6two\u00B6")},
        {"lone\rcr\nlf", "lone\rcr\nlf"},
        {"\" & Main.Quit & \"", "'' & Main.Quit & ''"},
        {"", ""},
    };
    for (const auto& [text, escaped] : rows) EXPECT_EQ(EscapeScriptText(text), escaped) << text.toStdString();
}

}  // namespace
}  // namespace tk
