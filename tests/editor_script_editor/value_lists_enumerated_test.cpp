// What the node editor relies on of the enumerated arguments' lists: every
// keyword of the argument types has its list, every entry stores a script
// literal, an X keyword is its base list under one none entry, and a new
// argument's default is one of its list's values.

#include "editor_script_editor/value_list_fixture.h"

#include "editor/script/argument_types.h"
#include "editor/script/script_text_helpers.h"

#include <QRegularExpression>

namespace tk::test {
namespace {

using EnumeratedValueLists = ValueListFixture;

std::vector<QString> EnumKeywords() {
    std::vector<QString> keywords;
    for (const QString& keyword : ArgumentTypes())
        if (ArgumentKind(keyword) == QStringLiteral("ENUM")) keywords.push_back(keyword);
    return keywords;
}

// A custom event sees every context entry; the town's guard has variables
// of its own and from its templates.
Entries EveryEntryOf(const QString& keyword) {
    return BuildList(keyword, {.editorKind = ScriptKindCustomEvent, .selector = TownSlot, .actorIndex = 2});
}

bool IsScriptLiteral(const QString& value) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    return number.match(value).hasMatch() || IsQuotedLiteral(value);
}

TEST_F(EnumeratedValueLists, EveryKeywordHasAListOfScriptLiterals) {
    const std::vector<QString> keywords = EnumKeywords();
    ASSERT_GT(keywords.size(), 60u);
    for (const QString& keyword : keywords) {
        SCOPED_TRACE(keyword.toStdString());
        const Entries entries = EveryEntryOf(keyword);
        EXPECT_FALSE(entries.empty());
        for (const ValueListEntry& entry : entries)
            EXPECT_TRUE(IsScriptLiteral(PickedEntryValue(entry))) << PickedEntryValue(entry).toStdString();
    }
}

TEST_F(EnumeratedValueLists, AnXKeywordIsItsBaseListUnderANoneEntry) {
    int32_t pairs = 0;
    for (const QString& keyword : EnumKeywords()) {
        const QString base = keyword.chopped(1);
        if (!keyword.endsWith('X') || std::ranges::find(ArgumentTypes(), base) == ArgumentTypes().end()) continue;
        SCOPED_TRACE(keyword.toStdString());
        ++pairs;
        const Entries withNone = EveryEntryOf(keyword);
        ASSERT_FALSE(withNone.empty());
        EXPECT_EQ(PickedEntryValue(withNone[0]), QStringLiteral("\"\""));
        EXPECT_TRUE(withNone[0].text.endsWith(QStringLiteral("(None)"))) << withNone[0].text.toStdString();
        EXPECT_EQ(Entries(withNone.begin() + 1, withNone.end()), EveryEntryOf(base));
    }
    EXPECT_EQ(pairs, 21);
}

TEST_F(EnumeratedValueLists, ANewArgumentStartsWithOneOfItsListsValues) {
    for (const char* keyword : {"ENUM:DIRECTION", "ENUM:CHARTEXTURETYPE", "ENUM:TILESETTYPE", "ENUM:DOORSTYLE",
                                "ENUM:AXIS", "ENUM:SCREENPERSPECTIVE", "ENUM:SCREENTRANSITION", "ENUM:DATABASE",
                                "ENUM:CHAR", "ENUM:VEHICLE", "ENUM:TURRET", "ENUM:DOOR", "ENUM:ZONE",
                                "ENUM:MAPINTERFACE", "ENUM:STAT", "ENUM:EQUIPMENTTYPE", "ENUM:TEAM"}) {
        SCOPED_TRACE(keyword);
        const QString start = DefaultArgumentValue(QString::fromLatin1(keyword), 2);
        std::vector<QString> values;
        for (const ValueListEntry& entry : EveryEntryOf(QString::fromLatin1(keyword)))
            values.push_back(PickedEntryValue(entry));
        EXPECT_NE(std::ranges::find(values, start), values.end()) << start.toStdString();
    }
}

}  // namespace
}  // namespace tk::test
