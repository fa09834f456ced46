// The genres of new projects, and the tags of the open project's genre.

#include "editor/project/genres.h"
#include "editor/project/translation.h"

#include "engine/model/game_state.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Exercises the global Genres list and the lookup of the open project's tags through
// GameSettings.GenreKey. AddStandardGenres fills the list with texts that a loaded translation may
// replace, AddGenre appends single entries, and GetGenreTags and GenreHasTag then answer for
// whichever key is set at the time of the call. List, translation and key are all globals that
// outlive a test, so the fixture restores them both before and after each one.
class Genres_ : public ::testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    static void Restore() {
        GenreGlobals::Reset();
        TranslationGlobals::Reset();
        GameSettings.GenreKey.clear();
    }
};

TEST_F(Genres_, TheFourStandardGenresComeInOrderWithTheirTags) {
    // An entry added beforehand must be gone afterwards: the standard genres replace the list,
    // which is why exactly four are expected and not five.
    AddGenre(QStringLiteral("Old"), QStringLiteral("Old"), QStringLiteral("Base"), QStringLiteral("gone"), false);
    AddStandardGenres();
    struct Expected {
        const char* key;
        const char* name;
        const char* tags;
        bool noResources;
        const char* descriptionStart;
    };
    const Expected expected[] = {
        {"RPG Pro", "Action / RPG (Pro)", "Base General Action Pro", false, "Player can interact"},
        {"RPG Indie", "Action / RPG (MS Paint)", "Base General Action Indie", false, "Same as the previous"},
        {"Platformer", "Platformer Game", "Base General Platformer", true, "Using a flat front view"},
        {"Blank", "Blank Template", "Base Blank", true, "Designed for advanced users only."},
    };
    // Must stop the test on a mismatch, because the loop below uses the index into Genres for the
    // expected array too.
    ASSERT_EQ(Genres.size(), std::size(expected));
    for (size_t i = 0; i < Genres.size(); ++i) {
        const Genre& genre = Genres[i];
        EXPECT_EQ(genre.key, QString::fromLatin1(expected[i].key));
        EXPECT_EQ(genre.name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(genre.tags, QString::fromLatin1(expected[i].tags));
        EXPECT_EQ(genre.noResources, expected[i].noResources) << expected[i].key;
        EXPECT_TRUE(genre.description.startsWith(QString::fromLatin1(expected[i].descriptionStart))) << expected[i].key;
        EXPECT_FALSE(genre.picture.isValid());
    }
    EXPECT_EQ(Genres[1].description,
              QStringLiteral("Same as the previous, except this template contains indie art, making it easier to "
                             "create new graphics."));
}

TEST_F(Genres_, NamesAndDescriptionsComeFromTheLoadedLanguage) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("de.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are in a one-byte encoding, where FC is ü. The second key differs in case from the
    // genre's own key and still has to match, and the third has an empty value, which counts as no
    // translation.
    file.write("windows.mdiMain.genres.Platformer.name:Jump and Run\r\n"
               "windows.mdiMain.genres.blank.DESCRIPTION:Nur f\xFCr Profis.\r\n"
               "windows.mdiMain.genres.RPG Pro.name:\r\n");
    // Closing writes out the buffered text; without it LoadTranslation could find an empty file.
    file.close();
    // The language has to be loaded before the genres are added, since their names and
    // descriptions are stored in the list at that moment.
    LoadTranslation(path);
    AddStandardGenres();
    ASSERT_EQ(Genres.size(), 4u);
    EXPECT_EQ(Genres[2].name, QStringLiteral("Jump and Run"));
    EXPECT_EQ(Genres[2].key, QStringLiteral("Platformer")) << "the key is never translated";
    EXPECT_EQ(Genres[3].description, QStringLiteral(u"Nur für Profis."));
    EXPECT_EQ(Genres[3].name, QStringLiteral("Blank Template"));
    EXPECT_EQ(Genres[0].name, QStringLiteral("Action / RPG (Pro)")) << "an empty translation keeps the default";
}

TEST_F(Genres_, TheProjectsGenreKeyPicksItsTagsExactly) {
    AddStandardGenres();
    // The double blank leaves an empty part between the two tags, which the cases below use to
    // show that an empty tag is never found.
    AddGenre(QStringLiteral("Custom"), QStringLiteral("Custom"), QStringLiteral("Base  Extra"), QString(), true);
    struct Case {
        const char* genreKey;
        const char* tags;
        const char* tag;
        bool has;
    };
    // A tag matches as one whole part between blanks and in exact case, so "General Platformer"
    // fails although the tags contain that text. A key that no genre has gives empty tags, and
    // then no tag is found.
    const Case cases[] = {
        {"Platformer", "Base General Platformer", "Platformer", true},
        {"Platformer", "Base General Platformer", "platformer", false},
        {"Platformer", "Base General Platformer", "General Platformer", false},
        {"RPG Indie", "Base General Action Indie", "Indie", true},
        {"RPG Indie", "Base General Action Indie", "Pro", false},
        {"RPG Pro", "Base General Action Pro", "Platformer", false},
        {"Blank", "Base Blank", "Base", true},
        {"blank", "", "Base", false},  // keys are compared exactly
        {"Custom", "Base  Extra", "Extra", true},
        {"Custom", "Base  Extra", "", false},  // the empty part between two blanks
        {"Unknown Genre", "", "Platformer", false},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        // Changing the key is enough to switch genres; the list itself stays as it was filled
        // above.
        GameSettings.GenreKey = QString::fromLatin1(c.genreKey);
        EXPECT_EQ(GetGenreTags(), QString::fromLatin1(c.tags)) << c.genreKey;
        EXPECT_EQ(GenreHasTag(QString::fromLatin1(c.tag)), c.has) << c.genreKey << " / " << c.tag;
    }
}

TEST_F(Genres_, TheFirstGenreOfAKeyWins) {
    AddGenre(QStringLiteral("One"), QStringLiteral("Twin"), QStringLiteral("First"), QString(), false);
    AddGenre(QStringLiteral("Two"), QStringLiteral("Twin"), QStringLiteral("Second"), QString(), false);
    // Both entries share this key, so the answer shows that the entry added first is the one
    // found.
    GameSettings.GenreKey = QStringLiteral("Twin");
    EXPECT_EQ(GetGenreTags(), QStringLiteral("First"));
}

}  // namespace
}  // namespace tk
