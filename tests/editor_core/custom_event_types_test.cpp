// The type texts of custom-event parameters: written from an option and its
// settings boxes, read back into them, and the object list the "ENUM:"
// option picks its key from.

#include "editor/project/custom_event_types.h"

#include "editor/script/object_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tk {
namespace {

// Turns parameter type texts such as "RANGE:0;5;10" into an option number with its settings and
// back, and checks the list of object kinds that "ENUM:" chooses from. Settings hold an index into
// that list, not a key, so the same key list has to be given to the writer and the reader. The
// list comes in a plain and a longer legacy form, and its shown names are taken from an object
// model when there is one. Helpers here build the list without a model, where only the keys
// matter.
std::vector<QString> Keys(bool legacy = false) {
    std::vector<QString> keys;
    for (const ParameterEnumEntry& entry : ParameterEnumList(nullptr, legacy)) keys.push_back(entry.key);
    return keys;
}

// Finds a key's position so that the cases can name the entry they select instead of relying on
// the list's order; -1 when the plain list lacks the key.
int32_t KeyIndex(const QString& key) {
    const std::vector<QString> keys = Keys();
    for (size_t k = 0; k < keys.size(); ++k)
        if (keys[k] == key) return int32_t(k);
    return -1;
}

TEST(CustomEventTypes, WritesTheOptionWithItsSettings) {
    struct Case {
        int32_t option;
        ParameterTypeSettings settings;
        const char* written;
    };
    // Settings as constructed hold the boxes' initial values: Yes and No, 0, 5 and 10 for the
    // range, 2, 2 and 10 for the gates, and the first list entry.
    const ParameterTypeSettings untouched;
    ParameterTypeSettings onOff;
    // The semicolon separates the two texts in the stored form, so it cannot stay inside one. It
    // and the space each become an underscore, giving "On__off".
    onOff.boolTexts = {QStringLiteral("On; off"), QStringLiteral("No")};
    ParameterTypeSettings empty;
    empty.boolTexts = {QString(), QString()};
    ParameterTypeSettings numbers;
    // Minimum, default, maximum.
    numbers.range = {QStringLiteral("abc"), QStringLiteral("7.50"), QStringLiteral("-3x")};
    // Blanks around a number are dropped, so " 3 " is written as 3.
    numbers.gates = {QStringLiteral(" 3 "), QStringLiteral("0.25"), QStringLiteral("9")};
    ParameterTypeSettings map;
    map.enumIndex = KeyIndex(QStringLiteral("MAP"));
    ParameterTypeSettings actorOrNone;
    actorOrNone.enumIndex = KeyIndex(QStringLiteral("ACTORX"));
    // Option 9 is written as "ENUM:DIRECTION" whatever entry is selected, which the actorOrNone
    // row shows. The numbers row of the range keeps a maximum of -3 below its minimum of 0: each
    // box is converted on its own, without reordering.
    const Case cases[] = {
        {OptionText, untouched, "TEXT"},
        {1, untouched, "MULTITEXT"},
        {2, untouched, "NUMBER"},
        {3, untouched, "DIRECTION"},
        {4, untouched, "COLOR:RGB"},
        {5, untouched, "COLOR:ARGB"},
        {OptionBool, untouched, "BOOL:Yes;No"},
        {OptionBool, onOff, "BOOL:On__off;No"},
        {OptionBool, empty, "BOOL:;"},
        {OptionRange, untouched, "RANGE:0;5;10"},
        {OptionRange, numbers, "RANGE:0;7.5;-3"},
        {OptionGates, untouched, "GATES:2;2;10"},
        {OptionGates, numbers, "GATES:3;0.25;9"},
        {OptionEnum, untouched, "ENUM:MAP"},
        {OptionEnum, map, "ENUM:MAP"},
        {OptionEnum, actorOrNone, "ENUM:ACTORX"},
        {9, actorOrNone, "ENUM:DIRECTION"},
        {10, untouched, "LOCATION:X"},
        {12, untouched, "LOCATION:Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatParameterType(c.option, c.settings, Keys()), QString::fromLatin1(c.written)) << c.written;
}

TEST(CustomEventTypes, ReadsATypeIntoItsOptionAndBoxes) {
    struct Case {
        const char* type;
        int32_t option;
        std::vector<QString> boxes;  // the BOOL, RANGE or GATES boxes the text fills
        const char* enumKey;         // the list entry selected
    };
    // "BOOL:;" names two empty texts, while "BOOL:" names none and keeps Yes and No. "RANGE:1;2"
    // leaves the maximum at its initial 10, and a fourth part, as in "RANGE:-1;0;1;7", is dropped.
    // "ENUM:DIRECTION" selects its own option 9 and leaves the list on its first entry.
    const Case cases[] = {
        {"ENUM:MAPX", OptionEnum, {}, "MAPX"},
        {"ENUM:ACTORTEMPLATE", OptionEnum, {}, "ACTORTEMPLATE"},
        {"ENUM:DIRECTION", 9, {}, "MAP"},
        {"DIRECTION", 3, {}, "MAP"},
        // Without the legacy setting CHAR is not listed: the list stays on its first entry.
        {"ENUM:CHAR", OptionEnum, {}, "MAP"},
        {"GATES:2;2;25", OptionGates, {"2", "2", "25"}, "MAP"},
        {"BOOL:On__off;No", OptionBool, {"On__off", "No"}, "MAP"},
        {"BOOL:;", OptionBool, {"", ""}, "MAP"},
        {"BOOL:", OptionBool, {"Yes", "No"}, "MAP"},
        {"RANGE:1;2", OptionRange, {"1", "2", "10"}, "MAP"},
        {"RANGE:-1;0;1;7", OptionRange, {"-1", "0", "1"}, "MAP"},
        {"COLOR:RGB", 4, {}, "MAP"},
        {"LOCATION:Y", 11, {}, "MAP"},
        // No option carries these: nothing is selected.
        {"COLOR:XYZ", -1, {}, "MAP"},
        {"LOCATION:W", -1, {}, "MAP"},
        {"FOO", -1, {}, "MAP"},
        {"", -1, {}, "MAP"},
    };
    const std::vector<QString> keys = Keys();
    for (const Case& c : cases) {
        const ParsedParameterType parsed = ParseParameterType(QString::fromLatin1(c.type), keys);
        EXPECT_EQ(parsed.option, c.option) << c.type;
        // The boxes the text names hold its parts; the others keep their initial values.
        ParameterTypeSettings expected;
        // The keyword decides which group of boxes a row's values belong to; the groups of the
        // other keywords are still compared, against their initial values.
        const QString keyword = QString::fromLatin1(c.type).section(u':', 0, 0);
        // Copies only as many values as the row lists, so boxes beyond them keep what they were
        // constructed with. A row may not list more values than its group has boxes: two for BOOL,
        // three for RANGE and GATES.
        const auto fill = [&c](auto& boxes) { std::copy(c.boxes.begin(), c.boxes.end(), boxes.begin()); };
        if (keyword == QLatin1String("BOOL")) fill(expected.boolTexts);
        if (keyword == QLatin1String("RANGE")) fill(expected.range);
        if (keyword == QLatin1String("GATES")) fill(expected.gates);
        EXPECT_EQ(parsed.settings.boolTexts, expected.boolTexts) << c.type;
        EXPECT_EQ(parsed.settings.range, expected.range) << c.type;
        EXPECT_EQ(parsed.settings.gates, expected.gates) << c.type;
        // The index is used for all rows, so it has to be a valid position even for types without
        // an enum key; there it stays 0, which is MAP.
        EXPECT_EQ(keys[size_t(parsed.settings.enumIndex)], QString::fromLatin1(c.enumKey)) << c.type;
    }
}

TEST(CustomEventTypes, EveryWrittenFormReadsBackToTheSameText) {
    // Uses the legacy list because "ENUM:CHARX" has no entry in the plain one and could not be
    // found again.
    const std::vector<QString> keys = Keys(true);
    for (const char* type : {"TEXT", "MULTITEXT", "NUMBER", "DIRECTION", "COLOR:RGB", "COLOR:ARGB", "BOOL:Yes;No",
                             "BOOL:;", "BOOL:On__off;No", "RANGE:0;7.5;-3", "ENUM:MAP", "ENUM:CHARX", "ENUM:TEAMX",
                             "ENUM:DIRECTION", "LOCATION:X", "LOCATION:Y", "LOCATION:Z", "GATES:2;2;25"}) {
        const ParsedParameterType parsed = ParseParameterType(QString::fromLatin1(type), keys);
        EXPECT_EQ(FormatParameterType(parsed.option, parsed.settings, keys), QString::fromLatin1(type)) << type;
    }
}

TEST(CustomEventTypes, BoundsAreTheirLeadingNumberInPlainDecimals) {
    // A bound is cut at the first character that cannot belong to the number, and text without a
    // number gives 0. Small and large values are written out without an exponent, 12345678901 is
    // beyond 32 bits and must not wrap, and "-0.0" loses its sign.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "0"}, {"7.50", "7.5"}, {"-3x", "-3"}, {" 12 ", "12"}, {"0.25", "0.25"}, {"", "0"}, {"-0.5", "-0.5"},
        {"0.00001", "0.00001"}, {"12345678901", "12345678901"}, {"3.", "3"}, {"-0.0", "0"},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(NumberTypePart(QString::fromLatin1(typed)), QString::fromLatin1(stored)) << typed;
}

TEST(CustomEventTypes, ASettingsBoxBelongsToTheOptionOfItsKeyword) {
    EXPECT_EQ(OptionOfKeyword(QStringLiteral("BOOL")), OptionBool);
    EXPECT_EQ(OptionOfKeyword(QStringLiteral("RANGE")), OptionRange);
    EXPECT_EQ(OptionOfKeyword(QStringLiteral("GATES")), OptionGates);
    EXPECT_EQ(OptionOfKeyword(QStringLiteral("ENUM")), OptionEnum);
    // COLOR is shared by options 4 and 5 and has no settings box, so it leads to no single option.
    EXPECT_EQ(OptionOfKeyword(QStringLiteral("COLOR")), -1);
}

TEST(CustomEventTypes, TheObjectListNamesTheModelsAliases) {
    colObjectModel model;
    // Adds a node below SYSTEM with its alias and returns it, so that a caller can set more on it,
    // as the texture node does with its second alias.
    const auto add = [&model](const char* path, const char* id, const char* alias) -> clsObjectModelNode& {
        clsObjectModelNode& node =
            model.Add(QStringLiteral("SYSTEM.") + QLatin1String(path), QLatin1String(id), ObjectModelStyle::Object, {}, 0);
        node.SetAlias(QLatin1String(alias));
        return node;
    };
    add("Map(*)", "Map(*)", "Map");
    add("Char(*)", "Char(*)", "Character");
    add("Door(*)", "Door(*)", "Door");
    add("Door(*).OpenStyle", "OpenStyle", "Style");
    // One node serves two entries: its alias "Part" names CHARTEXTURETYPE and its second alias
    // "Skin" names CHARTEXTURE.
    add("Char(*).Texture(*)", "Texture(*)", "Part").SetVAlias(QStringLiteral("Skin"));

    const std::vector<ParameterEnumEntry> plain = ParameterEnumList(&model, false);
    ASSERT_GE(plain.size(), 2u);
    EXPECT_EQ(plain[0].text, "Map");
    EXPECT_EQ(plain[0].key, "MAP");
    EXPECT_EQ(plain[1].text, "Map (with None)");
    EXPECT_EQ(plain[1].key, "MAPX");
    QStringList texts, keys;
    for (const ParameterEnumEntry& entry : plain) {
        texts << entry.text;
        keys << entry.key;
    }
    // The whole order is compared because stored settings are positions in this list. A key with
    // an X follows the key it extends, the form that also allows none.
    EXPECT_EQ(keys.join(u' '),
              "MAP MAPX INTERFACE INTERFACEX ACTOR ACTORX ZONE DOOR SPAWN LIGHT SPEAKER FIELD FIELDX ITEMMAGIC "
              "ITEMMAGICX EQUIPMENT EQUIPMENTX DOORSTYLE CHARTEXTURETYPE CHARTEXTURE EQUIPMENTTYPE EQUIPMENTTYPEX "
              "EFFECT EFFECTX MUSIC MUSICX SOUND SOUNDX STAT STATX TEAM TEAMX ACTORTEMPLATE ACTORTEMPLATEX");
    // Joined from two aliases, "Door" of the door node and "Style" of its OpenStyle member.
    EXPECT_EQ(texts[keys.indexOf("DOORSTYLE")], "Door Style");
    EXPECT_EQ(texts[keys.indexOf("CHARTEXTURETYPE")], "Sprite Part");
    EXPECT_EQ(texts[keys.indexOf("CHARTEXTURE")], "Sprite Skin");
    // A path the model lacks shows the key.
    EXPECT_EQ(texts[keys.indexOf("ZONE")], "ZONE");

    const std::vector<ParameterEnumEntry> legacy = ParameterEnumList(&model, true);
    // The eight legacy entries sit together at indexes 6 to 13, between ACTORX and ZONE, so ZONE
    // moves from 6 to 14.
    ASSERT_EQ(legacy.size(), plain.size() + 8);
    EXPECT_EQ(legacy[6].key, "CHAR");
    EXPECT_EQ(legacy[6].text, "Character");
    EXPECT_EQ(legacy[13].key, "OBJECTX");
    EXPECT_EQ(legacy[14].key, "ZONE");
}

}  // namespace
}  // namespace tk
