// The language file: "key:text" lines read once, keys without regard to
// letter case, a faulty line ending the load with the entries before it kept;
// and the file of a language value, found only by its base name.

#include "editor/project/editor_paths.h"
#include "editor/project/translation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// The loaded entries, the current language and the share folder are process-wide, so the fixture
// clears the entries and language on both sides of a test. A typical test writes a file with
// Write, loads it, and then reads the table through Translate.
class Translation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        TranslationGlobals::Reset();
    }
    void TearDown() override {
        TranslationGlobals::Reset();
        // A test may point the share folder into folder_, which is deleted with the fixture, so
        // that path must not outlive the test.
        SetEditorShareFolder({});
    }

    // Creates the parent folders first, so a name such as "share/Languages/de.txt" works, and
    // returns the full path so the call can be nested in a load. The bytes go out untranslated,
    // which keeps the "\r\n" line ends exact, and the file is closed on return, before anyone
    // reads it. Writing a name again replaces its contents.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder_;
};

TEST_F(Translation, LinesSplitAtTheirFirstColonAndKeysIgnoreCase) {
    // The second colon in the first line belongs to the text, and the spaces in the third belong
    // to both key and text.
    const QString path = Write(QStringLiteral("de.txt"),
                               "windows.frmA.lblTime:Zeit: jetzt\r\n"
                               "windows.frmA.lblEmpty:\r\n"
                               " Spaced Key : kept \r\n"
                               "windows.frmA.lblLast:Ende");
    const TranslationLoad load = LoadTranslation(path);
    EXPECT_FALSE(load.failed);
    EXPECT_EQ(Translations.size(), 4);
    EXPECT_EQ(Translate(QStringLiteral("WINDOWS.FRMA.LBLTIME"), QStringLiteral("Time")), QStringLiteral("Zeit: jetzt"));
    EXPECT_EQ(Translate(QStringLiteral("windows.frmA.lblEmpty"), QStringLiteral("Empty")), QString())
        << "an empty text keeps the designed one";
    EXPECT_EQ(Translate(QStringLiteral(" spaced key "), QString()), QStringLiteral(" kept "));
    EXPECT_EQ(Translate(QStringLiteral("spaced key"), QString()), QString()) << "nothing is trimmed";
    EXPECT_EQ(Translate(QStringLiteral("windows.frmA.lblLast"), QString()), QStringLiteral("Ende"))
        << "a last line without its line end";
    // A missing key gives the same empty result as an empty text. The second argument is not a
    // fallback, so Translate alone cannot tell the two apart.
    EXPECT_EQ(Translate(QStringLiteral("windows.frmA.missing"), QStringLiteral("Missing")), QString());
}

TEST_F(Translation, AFaultyLineStopsTheLoadAndKeepsTheEntriesBeforeIt) {
    // line counts from 1 and loaded is the number of entries kept. Each line before the fault
    // gives one entry, so loaded is line minus 1: a blank third line reports 3 and keeps 2.
    struct Case {
        const char* name;
        QByteArray bytes;
        int32_t line;
        int loaded;
    };
    const Case cases[] = {
        {"blank third line", "a.one:1\r\nb.two:2\r\n\r\nc.three:3\r\n", 3, 2},
        {"key repeated in other case", "Key.One:1\r\nkey.one:2\r\nc.three:3\r\n", 2, 1},
        {"line without colon", "a.one:1\r\nno colon here\r\n", 2, 1},
        {"first line blank", "\r\na.one:1\r\n", 1, 0},
    };
    for (const Case& c : cases) {
        const QString path = Write(QString::fromLatin1(c.name) + QStringLiteral(".txt"), c.bytes);
        const TranslationLoad load = LoadTranslation(path);
        EXPECT_TRUE(load.failed) << c.name;
        EXPECT_EQ(load.line, c.line) << c.name;
        EXPECT_EQ(load.path, path) << c.name;
        EXPECT_EQ(Translations.size(), c.loaded) << c.name;
        EXPECT_EQ(Translate(QStringLiteral("c.three"), QString()), QString()) << c.name << ": the rest is ignored";
    }
    // Each load replaces the whole table, and the last case left it empty, so the files written in
    // the loop are loaded again to look at the entries they keep.
    LoadTranslation(folder_.filePath(QStringLiteral("blank third line.txt")));
    EXPECT_EQ(Translate(QStringLiteral("a.one"), QString()), QStringLiteral("1"));
    EXPECT_EQ(Translate(QStringLiteral("b.two"), QString()), QStringLiteral("2"));
    LoadTranslation(folder_.filePath(QStringLiteral("key repeated in other case.txt")));
    EXPECT_EQ(Translate(QStringLiteral("KEY.ONE"), QString()), QStringLiteral("1")) << "the first stays";
}

TEST_F(Translation, EachLoadStartsEmptyAndAMissingFileIsNoFailure) {
    LoadTranslation(Write(QStringLiteral("fr.txt"), "a.one:un\r\n"));
    ASSERT_EQ(Translations.size(), 1);
    for (const QString& path : {folder_.filePath(QStringLiteral("none.txt")), QString()}) {
        // Filled again for each path. Otherwise the second pass would start with the table the
        // first had already emptied and would show nothing.
        LoadTranslation(Write(QStringLiteral("fr.txt"), "a.one:un\r\n"));
        const TranslationLoad load = LoadTranslation(path);
        EXPECT_FALSE(load.failed) << path.toStdString();
        EXPECT_TRUE(Translations.isEmpty()) << path.toStdString();
    }
    const TranslationLoad empty = LoadTranslation(Write(QStringLiteral("empty.txt"), ""));
    EXPECT_FALSE(empty.failed);
    EXPECT_TRUE(Translations.isEmpty());
}

TEST_F(Translation, TextsAreUtf8OrWindows1252) {
    // The literal is split before "e" because a hex escape takes in every hex digit that follows,
    // and "e" is one.
    LoadTranslation(Write(QStringLiteral("utf8.txt"), "a.k:Gr\xC3\xB6\xC3\x9F" "e\r\n"));
    EXPECT_EQ(Translate(QStringLiteral("a.k"), QString()), QStringLiteral(u"Größe"));
    // F6 DF is not valid UTF-8, so the bytes are read as Windows-1252. There 0x80 is the euro
    // sign, while in Latin-1 it would be a control character.
    LoadTranslation(Write(QStringLiteral("ansi.txt"), "a.k:Gr\xF6\xDF" "e \x80\r\n"));
    EXPECT_EQ(Translate(QStringLiteral("a.k"), QString()), QStringLiteral(u"Größe €"));
}

TEST_F(Translation, AFoundTextTakesTheDefaultsTabTail) {
    LoadTranslation(Write(QStringLiteral("de.txt"),
                          "m.up:Ebene hoch\r\n"
                          "m.twice:Ebene runter\tPgDn\r\n"
                          "m.empty:\r\n"));
    // The tail runs from the default's first tab to its end, so both parts, "\tPgUp\tX", are
    // appended.
    EXPECT_EQ(Translate(QStringLiteral("m.up"), QStringLiteral("Move Up Layer\tPgUp\tX")),
              QStringLiteral("Ebene hoch\tPgUp\tX"));
    EXPECT_EQ(Translate(QStringLiteral("m.up"), QStringLiteral("Move Up Layer")), QStringLiteral("Ebene hoch"));
    // The tail is added without a look at the found text, so a text that brings its own shortcut
    // ends up with two.
    EXPECT_EQ(Translate(QStringLiteral("m.twice"), QStringLiteral("Move Down Layer\tPgDn")),
              QStringLiteral("Ebene runter\tPgDn\tPgDn"));
    EXPECT_EQ(Translate(QStringLiteral("m.empty"), QStringLiteral("Keep\tF1")), QString());
    EXPECT_EQ(Translate(QStringLiteral("m.none"), QStringLiteral("Keep\tF1")), QString());

    // TranslateOrDefault differs in both respects: a found text gets no tail, and an empty or
    // missing one gives the default.
    EXPECT_EQ(TranslateOrDefault(QStringLiteral("M.UP"), QStringLiteral("Up\tPgUp")), QStringLiteral("Ebene hoch"))
        << "no tab tail";
    EXPECT_EQ(TranslateOrDefault(QStringLiteral("m.empty"), QStringLiteral("Default")), QStringLiteral("Default"));
    EXPECT_EQ(TranslateOrDefault(QStringLiteral("m.none"), QStringLiteral("Other")), QStringLiteral("Other"));
}

TEST_F(Translation, ALanguageValueIsOnlyABaseNameInTheLanguagesFolder) {
    const QString share = folder_.filePath(QStringLiteral("share"));
    SetEditorShareFolder(share);
    Write(QStringLiteral("share/Languages/de.txt"), "a.k:deutsch\r\n");
    // This file lies just where "../x" would lead from the Languages folder, so an empty path
    // shows that the name was refused, not that the file was missing. English.txt exists for the
    // same reason.
    Write(QStringLiteral("share/x.txt"), "a.k:outside\r\n");
    Write(QStringLiteral("share/Languages/English.txt"), "a.k:english\r\n");

    EXPECT_EQ(LanguageFilePath(QStringLiteral("de")), share + QStringLiteral("/Languages/de.txt"));
    for (const QString& language :
         {QString(), QStringLiteral("English"), QStringLiteral("../x"), QStringLiteral(".."), QStringLiteral("a/b"),
          QStringLiteral("a\\b"), QStringLiteral("de\n"), QStringLiteral("d\te")}) {
        EXPECT_EQ(LanguageFilePath(language), QString()) << language.toStdString();
    }

    EXPECT_FALSE(LoadLanguage(QStringLiteral("de")).failed);
    EXPECT_EQ(Translate(QStringLiteral("a.k"), QString()), QStringLiteral("deutsch"));
    EXPECT_EQ(TranslationLanguage, QStringLiteral("de"));
    // A value without a file path still empties the table, here of the German entry, and is still
    // recorded as the language, yet it does not count as a failure.
    for (const QString& language : {QStringLiteral("../x"), QStringLiteral("English")}) {
        const TranslationLoad load = LoadLanguage(language);
        EXPECT_FALSE(load.failed) << language.toStdString();
        EXPECT_TRUE(Translations.isEmpty()) << language.toStdString() << " loads nothing";
        EXPECT_EQ(TranslationLanguage, language);
    }
}

TEST_F(Translation, TheUntranslatedControlsAreNamedExactly) {
    for (const char* name : {"listProjects", "listItems", "mnuResource", "buttonROperation", "txtGraphY", "checkExit"})
        EXPECT_TRUE(IsUntranslatedControl(QString::fromLatin1(name))) << name;
    // The whole name must match in its exact case: neither a longer name such as
    // "mnuResourceAction" nor a shorter one such as "listItem" counts.
    for (const char* name : {"ListItems", "listitems", "mnuResourceAction", "listItem", "", "mnuIDEOpen"})
        EXPECT_FALSE(IsUntranslatedControl(QString::fromLatin1(name))) << name;
}

}  // namespace
}  // namespace tk
