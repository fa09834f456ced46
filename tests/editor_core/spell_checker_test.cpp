// The spelling dictionary: found in the install layout, then among the
// system's dictionaries; the word files read line by line; the user's added
// words written to the user's own file and never into the install layout.

#include "editor/project/spell_checker.h"

#include "editor/project/editor_paths.h"
#include "user_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// A dictionary of the words given, one per line.
void WriteDictionary(const QString& folder, const QStringList& words, bool withAffix = true, bool withWords = true) {
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, or they would go on without the files.
    ASSERT_TRUE(QDir().mkpath(folder));
    if (withAffix) {
        QFile affix(QDir(folder).filePath(QStringLiteral("en_US.aff")));
        ASSERT_TRUE(affix.open(QIODevice::WriteOnly));
        // States the encoding that the word list below is written in. No affix rules follow, so
        // the dictionary derives no further forms from its words.
        affix.write("SET UTF-8\n");
    }
    if (withWords) {
        QFile dic(QDir(folder).filePath(QStringLiteral("en_US.dic")));
        ASSERT_TRUE(dic.open(QIODevice::WriteOnly));
        // A Hunspell word list starts with its word count, so the single word "lantern" is written
        // as "1\nlantern\n".
        dic.write(QByteArray::number(words.size()) + '\n' + words.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // The marker tells a file that cannot be opened from one that is empty, which would otherwise
    // compare alike.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SpellCheckerTest : public test::UserHome {
protected:
    void SetUp() override {
        // The base class comes up first and goes down last, since Home and the user's word file
        // depend on it.
        UserHome::SetUp();
        ASSERT_TRUE(layout_.isValid() && system_.isValid());
        SetEditorShareFolder(layout_.path());
        // Points the search at an empty temporary folder, so that dictionaries installed on the
        // machine cannot answer in place of the test's own.
        SystemDictionaryFolder = system_.path();
    }
    void TearDown() override {
        // Releases the dictionary and puts the system folder back, while the temporary folders
        // still exist.
        SpellingGlobals::Reset();
        SetEditorShareFolder({});
        UserHome::TearDown();
    }
    // The install layout keeps its dictionary in a subfolder, the system folder holds the files
    // directly. Nothing is created here, so a test that writes no layout dictionary has none.
    QString LayoutDictionary() const { return layout_.path() + QStringLiteral("/Dictionary"); }
    QString SystemFolder() const { return system_.path(); }

private:
    QTemporaryDir layout_, system_;
};

TEST_F(SpellCheckerTest, TheInstallLayoutsDictionaryComesFirst) {
    ASSERT_NO_FATAL_FAILURE(WriteDictionary(LayoutDictionary(), {QStringLiteral("lantern")}));
    ASSERT_NO_FATAL_FAILURE(WriteDictionary(SystemFolder(), {QStringLiteral("beacon")}));
    ASSERT_TRUE(OpenSpellChecker());
    EXPECT_EQ(SpellChecker.Folder(), LayoutDictionary());
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("lantern")));
    // The search stops at the first folder with a dictionary; the words of later folders are not
    // merged in.
    EXPECT_FALSE(SpellChecker.IsKnown(QStringLiteral("beacon")));
}

TEST_F(SpellCheckerTest, TheDictionaryIsReadAtItsFirstUse) {
    ASSERT_NO_FATAL_FAILURE(WriteDictionary(LayoutDictionary(), {QStringLiteral("lantern")}));
    ASSERT_NO_FATAL_FAILURE(WriteFile(UserWordFile(SpellingLanguage), "userword\n"));
    ASSERT_TRUE(OpenSpellChecker());
    EXPECT_TRUE(SpellChecker.IsOpen());
    // Opening only locates the dictionary. The first IsKnown below triggers the read, and the
    // words from the user's file, gathered at opening, must be in place by then.
    EXPECT_FALSE(SpellChecker.IsLoaded());
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("userword"))) << "added before the read";
    EXPECT_TRUE(SpellChecker.IsLoaded());
    ASSERT_NO_FATAL_FAILURE(WriteFile(Home() + QStringLiteral("/later.qdc"), "laterword"));
    // Returns the number of words added. The file has no final line break, and its one word still
    // counts.
    EXPECT_EQ(SpellChecker.AddWordFile(Home() + QStringLiteral("/later.qdc")), 1);
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("laterword"))) << "added after the read";
    SpellChecker.Release();
    EXPECT_FALSE(SpellChecker.IsOpen());
    EXPECT_FALSE(SpellChecker.IsLoaded());
}

TEST_F(SpellCheckerTest, AFolderWithHalfADictionaryIsPassedOver) {
    for (bool affixOnly : {true, false}) {
        SCOPED_TRACE(affixOnly);
        // Without this, the half left by the first round and the half written in the second would
        // make up a whole dictionary.
        QDir(LayoutDictionary()).removeRecursively();
        // The first round writes only the .aff file, the second only the .dic file.
        ASSERT_NO_FATAL_FAILURE(
            WriteDictionary(LayoutDictionary(), {QStringLiteral("lantern")}, affixOnly, !affixOnly));
        ASSERT_NO_FATAL_FAILURE(WriteDictionary(SystemFolder(), {QStringLiteral("beacon")}));
        ASSERT_TRUE(OpenSpellChecker());
        EXPECT_EQ(SpellChecker.Folder(), SystemFolder());
        EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("beacon")));
    }
}

TEST_F(SpellCheckerTest, NoDictionaryLeavesSpellingOffAndReadsNoWordFile) {
    ASSERT_NO_FATAL_FAILURE(WriteFile(UserWordFile(SpellingLanguage), "userword\n"));
    EXPECT_FALSE(OpenSpellChecker());
    EXPECT_FALSE(SpellChecker.IsOpen());
    EXPECT_EQ(SpellChecker.Folder(), QString());
    EXPECT_FALSE(SpellChecker.IsKnown(QStringLiteral("userword")));
    // The file does hold a word, but with no dictionary open there is nothing to add it to, so the
    // count is 0.
    EXPECT_EQ(SpellChecker.AddWordFile(UserWordFile(SpellingLanguage)), 0);
    EXPECT_FALSE(SpellChecker.AddWord(QStringLiteral("another")));
    // The refused word must not have reached the file either.
    EXPECT_EQ(ReadFile(UserWordFile(SpellingLanguage)), QByteArray("userword\n"));
}

TEST_F(SpellCheckerTest, WordFilesAddEachLineInFileOrder) {
    ASSERT_NO_FATAL_FAILURE(WriteDictionary(SystemFolder(), {QStringLiteral("beacon")}));
    // Opens the dictionary directly, so that the only word files read are the ones the cases
    // write.
    ASSERT_TRUE(SpellChecker.Open(SpellingLanguage, DictionaryFolders()));
    struct Case {
        QByteArray bytes;
        int32_t added;
        QStringList known;
    };
    // Line ends may be LF or CR LF, and the last line may lack one. Blank lines are not counted,
    // so "\n\r\n" adds 0 and "foxtrot\n\ngolf\n" adds 2. The bytes are read as UTF-8.
    const Case cases[] = {
        {"alpha\nbravo\n", 2, {"alpha", "bravo"}},
        {"charlie\r\ndelta", 2, {"charlie", "delta"}},
        {"echo", 1, {"echo"}},
        {"", 0, {}},
        {"\n\r\n", 0, {}},
        {"foxtrot\n\ngolf\n", 2, {"foxtrot", "golf"}},
        {"caf\xc3\xa9\n", 1, {QString::fromUtf8("caf\xc3\xa9")}},
    };
    int index = 0;
    for (const Case& c : cases) {
        const QString path = QStringLiteral("%1/words%2.qdc").arg(Home()).arg(index++);
        ASSERT_NO_FATAL_FAILURE(WriteFile(path, c.bytes));
        // The dictionary stays open across the cases and its words pile up. No word occurs in two
        // cases, so each must come from its own file.
        EXPECT_EQ(SpellChecker.AddWordFile(path), c.added) << c.bytes.constData();
        for (const QString& word : c.known) EXPECT_TRUE(SpellChecker.IsKnown(word)) << word.toStdString();
    }
    EXPECT_FALSE(SpellChecker.IsKnown(QStringLiteral("hotel")));
    EXPECT_EQ(SpellChecker.AddWordFile(Home() + QStringLiteral("/missing.qdc")), 0);
}

TEST_F(SpellCheckerTest, TheInstalledAndTheUsersWordsAreKnown) {
    ASSERT_NO_FATAL_FAILURE(WriteDictionary(LayoutDictionary(), {QStringLiteral("lantern")}));
    ASSERT_NO_FATAL_FAILURE(WriteFile(InstalledWordFile(SpellingLanguage), "installword\n"));
    ASSERT_NO_FATAL_FAILURE(WriteFile(UserWordFile(SpellingLanguage), "userword"));
    // The added slash keeps a sibling folder whose name merely begins like the user folder from
    // passing.
    EXPECT_TRUE(UserWordFile(SpellingLanguage).startsWith(GetUserFolder() + QLatin1Char('/')));
    ASSERT_TRUE(OpenSpellChecker());
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("installword")));
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("userword")));
    EXPECT_FALSE(SpellChecker.IsKnown(QStringLiteral("otherword")));
}

TEST_F(SpellCheckerTest, AnAddedWordLandsInTheUsersFileOnly) {
    ASSERT_NO_FATAL_FAILURE(WriteDictionary(LayoutDictionary(), {QStringLiteral("lantern")}));
    ASSERT_NO_FATAL_FAILURE(WriteFile(InstalledWordFile(SpellingLanguage), "installword"));
    ASSERT_TRUE(OpenSpellChecker());
    // Taken before any word is added, so that the comparison at the end also catches a new file in
    // the layout, not just a changed one.
    const QStringList layoutBefore = QDir(LayoutDictionary()).entryList(QDir::Files, QDir::Name);

    ASSERT_TRUE(SpellChecker.AddWord(QStringLiteral("Zorblat")));
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("Zorblat")));
    EXPECT_EQ(ReadFile(UserWordFile(SpellingLanguage)), QByteArray("Zorblat\n"));
    ASSERT_TRUE(SpellChecker.AddWord(QStringLiteral("Quix")));
    EXPECT_EQ(ReadFile(UserWordFile(SpellingLanguage)), QByteArray("Zorblat\nQuix\n"));
    EXPECT_EQ(ReadFile(InstalledWordFile(SpellingLanguage)), QByteArray("installword"));
    EXPECT_EQ(QDir(LayoutDictionary()).entryList(QDir::Files, QDir::Name), layoutBefore);

    // The next start knows them from the user's file.
    SpellChecker.Release();
    // Release has dropped the words held in memory, so knowing them now proves that they were read
    // back from disk.
    ASSERT_TRUE(OpenSpellChecker());
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("Zorblat")));
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("Quix")));
}

TEST_F(SpellCheckerTest, AnAddedWordFollowsALastLineWithoutBreak) {
    ASSERT_NO_FATAL_FAILURE(WriteDictionary(SystemFolder(), {QStringLiteral("beacon")}));
    ASSERT_NO_FATAL_FAILURE(WriteFile(UserWordFile(SpellingLanguage), "first"));
    ASSERT_TRUE(OpenSpellChecker());
    ASSERT_TRUE(SpellChecker.AddWord(QStringLiteral("second")));
    // A break is put in after "first"; plain appending would have run the two words together as
    // "firstsecond".
    EXPECT_EQ(ReadFile(UserWordFile(SpellingLanguage)), QByteArray("first\nsecond\n"));
}

TEST_F(SpellCheckerTest, AWordThatIsNoLineIsRefused) {
    ASSERT_NO_FATAL_FAILURE(WriteDictionary(SystemFolder(), {QStringLiteral("beacon")}));
    ASSERT_TRUE(OpenSpellChecker());
    // Word files hold one word a line: a word with a break in it would come back as two, and an
    // empty one would be skipped on reading.
    for (const QString& word : {QString(), QStringLiteral("two\nwords"), QStringLiteral("two\rwords")})
        EXPECT_FALSE(SpellChecker.AddWord(word)) << word.toStdString();
    EXPECT_FALSE(QFile::exists(UserWordFile(SpellingLanguage)));
}

TEST_F(SpellCheckerTest, AWordFileThatCannotBeWrittenAnswersFalse) {
    ASSERT_NO_FATAL_FAILURE(WriteDictionary(SystemFolder(), {QStringLiteral("beacon")}));
    ASSERT_TRUE(OpenSpellChecker());
    // The word file's folder is a regular file.
    ASSERT_NO_FATAL_FAILURE(WriteFile(QFileInfo(UserWordFile(SpellingLanguage)).path(), "not a folder"));
    // False means that the word was not saved. It is added in memory all the same, as the next
    // check shows.
    EXPECT_FALSE(SpellChecker.AddWord(QStringLiteral("Zorblat")));
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("Zorblat"))) << "known for this run";
}

TEST_F(SpellCheckerTest, TheSystemsEnglishDictionaryIsUsable) {
    // Replaces the fixture's temporary folder with the real one, so this test needs the en_US
    // Hunspell dictionary installed. The layout has none, so the search gets this far.
    SystemDictionaryFolder = QStringLiteral("/usr/share/hunspell");
    ASSERT_TRUE(OpenSpellChecker());
    EXPECT_EQ(SpellChecker.Folder(), SystemDictionaryFolder);
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("dictionary")));
    EXPECT_FALSE(SpellChecker.IsKnown(QStringLiteral("dictionarry")));
}

TEST(SpellingGlobals, ResetReleasesTheDictionaryAndPutsTheSystemFolderBack) {
    // Any value other than the default will do, so that the reset has something to undo. Open gets
    // its folder as an argument and does not depend on this one.
    SystemDictionaryFolder = QStringLiteral("/nowhere");
    ASSERT_TRUE(SpellChecker.Open(SpellingLanguage, {QStringLiteral("/usr/share/hunspell")}));
    SpellingGlobals::Reset();
    EXPECT_FALSE(SpellChecker.IsOpen());
    EXPECT_EQ(SystemDictionaryFolder, QStringLiteral("/usr/share/hunspell"));
}

}  // namespace
}  // namespace tk
