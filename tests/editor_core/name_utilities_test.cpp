// Identifiers, file names and display names made from what the designer
// types or imports.

#include "editor/project/colors.h"
#include "editor/project/name_utilities.h"
#include "editor/script/object_model.h"

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Checks how typed or imported texts become identifiers, file names and display names, and how a
// colour number splits into bytes. MakeIdentifier changes its argument in place and can consult an
// object model for names already taken, while CleanFileName and FileNameToDisplayName return new
// texts. The tests pass no model, one of their own, or rely on the global ObjectModel, which is
// put back afterwards.
TEST(NameUtilities, TextsBecomeIdentifiersFileNamesAndDisplayNames) {
    struct Case {
        const char16_t* input;
        const char16_t* identifier;
        const char16_t* fileName;
        const char16_t* displayName;
    };
    // Display names lose the extension, and a capital or digit after a small letter starts a new
    // word: "myCoolSprite2.png" gives "My Cool Sprite 2", while "ABCdef" stays whole. A run of
    // other characters becomes one space, so "Größe" gives "Gr E"; at the start it gives nothing,
    // at the end the space stays. In ".hidden" everything counts as extension.
    const Case cases[] = {
        {u"2nd place", u"_nd_place", u"2nd place", u"2nd Place"},
        {u"Größe", u"Größe", u"Größe", u"Gr E"},
        {u"a×b", u"a×b", u"a×b", u"A B"},
        {u"a/b:c?.txt", u"a_b_c__txt", u"abc.txt", u"A B C "},
        {u"myCoolSprite2.png", u"myCoolSprite2_png", u"myCoolSprite2.png", u"My Cool Sprite 2"},
        {u"door_open-fast.wav", u"door_open_fast_wav", u"door_open-fast.wav", u"Door Open Fast"},
        {u"ABCdef.bmp", u"ABCdef_bmp", u"ABCdef.bmp", u"ABCdef"},
        {u"x_.png", u"x__png", u"x_.png", u"X "},
        {u".hidden", u"_hidden", u".hidden", u""},
        {u"__lead", u"__lead", u"__lead", u"Lead"},
        {u"\\*\"<>|", u"______", u"", u""},
        // The kept range runs from U+00C0 to U+00FD, both ends included.
        {u"¿ÀýþA9", u"_Àý_A9", u"¿ÀýþA9", u"A9"},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        const QString input = QString::fromUtf16(c.input);
        QString identifier = input;
        // Without a model no underscore is added, so characters are replaced one for one and the
        // length stays the same.
        MakeIdentifier(identifier, nullptr);
        EXPECT_EQ(identifier, QString::fromUtf16(c.identifier)) << input.toStdString();
        EXPECT_EQ(identifier.size(), input.size());
        EXPECT_EQ(CleanFileName(input), QString::fromUtf16(c.fileName)) << input.toStdString();
        EXPECT_EQ(FileNameToDisplayName(input), QString::fromUtf16(c.displayName)) << input.toStdString();
    }
}

TEST(NameUtilities, ANameOfABuiltInObjectGetsATrailingUnderscore) {
    colObjectModel model;
    model.Add(QStringLiteral("SYSTEM.Actor"), QStringLiteral("Actor"), ObjectModelStyle::Object, QString(), 0);
    model.Add(QStringLiteral("SYSTEM.Map_Name"), QStringLiteral("Map_Name"), ObjectModelStyle::Property, QString(), 0);
    struct Case {
        const char* input;
        const char* result;
    };
    // Both objects and properties count as taken. "System" is only the first part of the full
    // names added above, so it stays unchanged.
    const Case cases[] = {
        {"Actor", "Actor_"},
        {"aCTOR", "aCTOR_"},           // the model ignores letter case
        {"Map Name", "Map_Name_"},     // tested after the characters were replaced
        {"Actor2", "Actor2"},
        {"System", "System"},
        {"", ""},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.input);
        MakeIdentifier(text, &model);
        EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.input;
    }

    // The editor's loaded model is the default one.
    auto saved = std::move(ObjectModel);
    // Moving from the global pointer leaves it null, so this call runs with no model loaded and
    // must leave the name alone.
    QString unloaded = QStringLiteral("Actor");
    MakeIdentifier(unloaded);
    EXPECT_EQ(unloaded, QStringLiteral("Actor"));
    ObjectModel = std::make_unique<colObjectModel>();
    ObjectModel->Add(QStringLiteral("SYSTEM.Actor"), QStringLiteral("Actor"), ObjectModelStyle::Object, QString(), 0);
    QString loaded = QStringLiteral("actor");
    MakeIdentifier(loaded);
    EXPECT_EQ(loaded, QStringLiteral("actor_"));
    // The checks above do not end the test when they fail, so the saved model is restored for
    // later tests even then.
    ObjectModel = std::move(saved);
}

TEST(NameUtilities, AnEditorColourSplitsIntoRedGreenAndBlue) {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // Red is the lowest byte, then green, then blue; the top byte 7F appears in none of the
    // results.
    ColorToRgbBytes(static_cast<int32_t>(0x7F665544u), red, green, blue);
    EXPECT_EQ(red, 0x44);
    EXPECT_EQ(green, 0x55);
    EXPECT_EQ(blue, 0x66);
}

}  // namespace
}  // namespace tk
