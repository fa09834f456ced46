/*
 * Checks the INI reader and writer, first in memory and then on disk. IniDocument::FromBytes takes
 * the text, ReadString and ReadInteger look keys up, SetValue edits, and ToBytes gives the text
 * back with untouched lines as they were; ReadIniString, ReadIniInteger and WriteIniString work on
 * a path instead. Several read tests share one constant fixture, while the file tests each make
 * their own temporary folder. Two differences run through the cases: a missing key against an
 * empty value, and a null QString, which removes a key, against an empty one, which is stored.
 */
#include "engine/io/ini.h"
#include "engine/base/types.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Joins lines with the given terminator after each one.
QByteArray Lines(std::initializer_list<const char*> lines, const char* end = "\r\n") {
    QByteArray bytes;
    for (const char* line : lines) bytes += QByteArray(line) + end;
    return bytes;
}

// The marker keeps an unreadable file from comparing equal to an expected empty one.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    return file.readAll();
}

// A failed ASSERT returns from this helper alone: the test is marked as failed but runs on.
void PutFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

const QByteArray ReadFixture = Lines({
    "key before=any section",
    "; a comment",
    "[Main Menu]",
    "Caption Title=My Game",
    "  Footer   =   #   ",
    "caption title=second spelling",
    "Quoted=\"  kept blanks  \"",
    "Single='single'",
    "Mismatched=\"left'",
    "Lone=\"",
    "EmptyQuotes=\"\"",
    "Empty=",
    ";Commented=yes",
    "  ; Indented=yes",
    "No equals sign",
    "Equals=a=b=c",
    "Inline=x ; not a comment",
    "[ Spaced ]",
    "Inside=spaced",
    "[main menu]",
    "Only In Second=lost",
    "Caption Title=shadowed",
    "[Numbers]",
    "Plain=42",
    "Minus=-1",
    "Plus=+7",
    "Trailing=12abc",
    "Letters=abc",
    "Blank=",
    "QuotedNumber=\"15\"",
    "Signs=--3",
    "Wraps=4294967297",
    "Big=2147483648",
    "LoneMinus=-",
});

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;  // with default "<default>"
};

TEST(IniRead, StringsFollowTheProfileRules) {
    const IniDocument document = IniDocument::FromBytes(ReadFixture);
    // A line splits at its first equals sign, and the blanks around both halves go: "  Footer   =
    // #   " gives "#". One pair of matching quotes is then taken off, keeping the blanks inside; a
    // lone quote or a mismatched pair stays. Asking for ";Commented" finds nothing either, as a
    // comment line holds no key.
    const ReadCase cases[] = {
        {"Main Menu", "Caption Title", "My Game"},
        {"MAIN MENU", "CAPTION TITLE", "My Game"},  // case-insensitive, first key wins
        {"  Main Menu ", " Caption Title\t", "My Game"},
        {"Main Menu", "Footer", "#"},
        {"Main Menu", "Quoted", "  kept blanks  "},
        {"Main Menu", "Single", "single"},
        {"Main Menu", "Mismatched", "\"left'"},
        {"Main Menu", "Lone", "\""},
        {"Main Menu", "EmptyQuotes", ""},
        {"Main Menu", "Empty", ""},
        {"Main Menu", "Commented", "<default>"},
        {"Main Menu", ";Commented", "<default>"},
        {"Main Menu", "Indented", "<default>"},
        {"Main Menu", "No equals sign", "<default>"},
        {"Main Menu", "Equals", "a=b=c"},
        {"Main Menu", "Inline", "x ; not a comment"},
        {"Main Menu", "Only In Second", "<default>"},  // only the first matching section counts
        {"Main Menu", "key before", "<default>"},
        {"", "key before", "<default>"},
        {"Spaced", "Inside", "spaced"},
        {"Missing", "Caption Title", "<default>"},
        {"Main Menu", "Missing", "<default>"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(document.ReadString(c.section, c.key, "<default>"), QString(c.expected)) << c.section << " / " << c.key;
}

TEST(IniRead, IntegersTakeLeadingDigitsAndTheDefaultOnlyWhenMissing) {
    const IniDocument document = IniDocument::FromBytes(ReadFixture);
    // A number keeps its low 32 bits: 4294967297 is 2^32 + 1 and gives 1, 2147483648 is 2^31 and
    // gives INT32_MIN. Text without leading digits gives 0 and not the default of 99, and "--3"
    // counts as such. Quotes are gone before the digits are read.
    const struct {
        const char* key;
        int32_t expected;
    } cases[] = {
        {"Plain", 42},      {"Minus", -1},           {"Plus", 7},
        {"Trailing", 12},   {"Letters", 0},          {"Blank", 0},
        {"QuotedNumber", 15}, {"Signs", 0},          {"Wraps", 1},
        {"Big", INT32_MIN}, {"LoneMinus", 0},        {"Missing", 99},
    };
    for (const auto& c : cases) EXPECT_EQ(document.ReadInteger("Numbers", c.key, 99), c.expected) << c.key;
    EXPECT_EQ(document.ReadInteger("No Such Section", "Plain", -5), -5);
}

TEST(IniRead, ValuesAreCutToTheProfileBuffer) {
    // The value is ASCII, so its length is the same in bytes and characters; the 100 extra are
    // dropped.
    const QByteArray longValue(IniValueLimit + 100, 'v');
    const IniDocument document = IniDocument::FromBytes("[S]\nK=" + longValue + "\n");
    EXPECT_EQ(document.ReadString("S", "K", "").size(), IniValueLimit);
}

TEST(IniRead, TextIsUtf8WhenValidElseWindows1252) {
    // The byte-order mark must not become part of the first line, or the section header would not
    // be recognised.
    const IniDocument utf8 = IniDocument::FromBytes(QByteArray("\xEF\xBB\xBF[S\xC3\xA9]\nK=caf\xC3\xA9 \xE2\x82\xAC\n"));
    EXPECT_EQ(utf8.ReadString(QString::fromUtf8("S\xC3\xA9"), "K", ""), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));

    // 0xE9 followed by a blank can't be UTF-8, so the whole text falls back to Windows-1252: 0x80
    // becomes the euro sign, and 0x81, which has no character there, comes back as U+0081.
    const IniDocument ansi = IniDocument::FromBytes(QByteArray("[S]\nK=caf\xE9 \x80\x81\n"));
    EXPECT_EQ(ansi.ReadString("S", "K", ""), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC\xC2\x81"));

    // An overlong form or a cut sequence is not UTF-8.
    EXPECT_EQ(IniDocument::FromBytes(QByteArray("[S]\nK=\xC0\xAF\n")).ReadString("S", "K", ""),
              QString::fromUtf8("\xC3\x80\xC2\xAF"));
    EXPECT_EQ(IniDocument::FromBytes(QByteArray("[S]\nK=\xC3")).ReadString("S", "K", ""), QString::fromUtf8("\xC3\x83"));
}

TEST(IniRead, BytesInMemory) {
    const QByteArray text = Lines({"[Main Menu]", "Video Width=1024", "Video Height=768"});
    const Bytes entry(text.begin(), text.end());
    const IniDocument document = IniDocument::FromBytes(entry);
    EXPECT_EQ(document.ReadInteger("Main Menu", "Video Width", 800), 1024);
    EXPECT_EQ(document.ReadInteger("Main Menu", "Video Height", 600), 768);
    EXPECT_EQ(document.ReadString("Main Menu", "Footer", "#"), "#");
    EXPECT_EQ(IniDocument::FromBytes(Bytes{}).ReadString("S", "K", "d"), "d");
}

TEST(IniRead, AnyBytesComeBackUnchanged) {
    // The text with a zero byte needs an explicit length, as QByteArray would otherwise stop
    // there; 21 also takes in the literal's closing zero. The third text mixes lone CR, lone LF
    // and CR LF.
    const QByteArray texts[] = {
        "",
        "\xEF\xBB\xBF[S]\r\nK=V",
        "a\rb\nc\r\nd\n\r\n\n\r",
        QByteArray("[S]\nK=\xE9\x00\x1A tail\r\n  \t\n", 21),
        "\xEF\xBB\xBF",
    };
    for (const QByteArray& text : texts) EXPECT_EQ(IniDocument::FromBytes(text).ToBytes(), text) << text.toHex().constData();
}

TEST(IniRead, MissingOrUnreadableFilesGiveTheDefault) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(ReadIniString(dir.filePath("none.ini"), "S", "K", "d"), "d");
    EXPECT_EQ(ReadIniInteger(dir.filePath("none.ini"), "S", "K", -1), -1);
    EXPECT_EQ(ReadIniString(dir.path(), "S", "K", "d"), "d");  // a folder
    PutFile(dir.filePath("game.ini"), Lines({"[game]", "id=314"}));
    EXPECT_EQ(ReadIniInteger(dir.filePath("game.ini"), "game", "id", 0), 314);
    EXPECT_EQ(ReadIniString(dir.filePath("game.ini"), "Game", "ID", ""), "314");
}

struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    QString value;
    QByteArray after;
};

TEST(IniWrite, ChangesOnlyTheKeyAndKeepsEveryOtherLine) {
    // The comment and blank line before [Audio] let the cases show that a new key goes right after
    // the section's last key and not just before the next header.
    const QByteArray settings = Lines({
        "; user settings",
        "[Render]",
        "  Width = 800   ",
        "Height=600",
        "; about audio",
        "",
        "[Audio]",
        "Volume=5",
    });
    // Replacing keeps the line up to the value, "  Width = ", and drops the old trailing blanks. A
    // value stops at its first line break, so it can't bring in lines of its own, while a break in
    // a key leaves the document alone. Added lines take the line end already in use, CR LF if
    // there is none. An empty section name makes a "[]" header, as keys above the first header
    // belong to no section. In Windows-1252 text the euro sign is stored as 0x80 and a character
    // outside that set as "?".
    const WriteCase cases[] = {
        {"replace keeps the key's spelling and spacing", settings, "render", "WIDTH", "1024",
         Lines({"; user settings", "[Render]", "  Width = 1024", "Height=600", "; about audio", "", "[Audio]", "Volume=5"})},
        {"new key after the section's last key", settings, "Render", "Windowed", "-1",
         Lines({"; user settings", "[Render]", "  Width = 800   ", "Height=600", "Windowed=-1", "; about audio", "",
                "[Audio]", "Volume=5"})},
        {"new key in the last section", settings, "Audio", "Music", "0",
         Lines({"; user settings", "[Render]", "  Width = 800   ", "Height=600", "; about audio", "", "[Audio]",
                "Volume=5", "Music=0"})},
        {"new section at the end", settings, "Save", "Slot0", "Castle",
         settings + Lines({"[Save]", "Slot0=Castle"})},
        {"empty text is a value", settings, "Audio", "Volume", "",
         Lines({"; user settings", "[Render]", "  Width = 800   ", "Height=600", "; about audio", "", "[Audio]", "Volume="})},
        {"null value removes the key", settings, "Render", "Width", QString(),
         Lines({"; user settings", "[Render]", "Height=600", "; about audio", "", "[Audio]", "Volume=5"})},
        {"removing a missing key changes nothing", settings, "Render", "Depth", QString(), settings},
        {"a value ends at its first line break", settings, "Audio", "Volume", "7\r\n[Render]\r\nWidth=1",
         Lines({"; user settings", "[Render]", "  Width = 800   ", "Height=600", "; about audio", "", "[Audio]", "Volume=7"})},
        {"a key with a line break is refused", settings, "Audio", "A\nB", "1", settings},
        {"line feeds are kept", Lines({"[A]", "x=1"}, "\n"), "B", "y", "2", Lines({"[A]", "x=1", "[B]", "y=2"}, "\n")},
        {"a last line without terminator gets one", "[A]\nx=1", "A", "y", "2", Lines({"[A]", "x=1", "y=2"}, "\n")},
        {"a section with only its header", "[A]\r\n\r\n[B]\r\n", "A", "k", "v", Lines({"[A]", "k=v", "", "[B]"})},
        {"keys before any section are no section's", "k=1\r\n", "", "k", "2", Lines({"k=1", "[]", "k=2"})},
        {"an empty document gets CR LF", "", "S", "K", "V", Lines({"[S]", "K=V"})},
        {"a byte-order mark stays", "\xEF\xBB\xBF[S]\r\n", "S", "K", "V", "\xEF\xBB\xBF" + Lines({"[S]", "K=V"})},
        {"UTF-8 text is written as UTF-8", "[S]\nA=\xC3\xA9\n", "S", "B", QString::fromUtf8("\xE2\x82\xAC\xE4\xB8\x80"),
         "[S]\nA=\xC3\xA9\nB=\xE2\x82\xAC\xE4\xB8\x80\n"},
        {"Windows-1252 text stays Windows-1252", "[S]\nA=\xE9\n", "S", "B", QString::fromUtf8("\xE2\x82\xAC\xC3\xA9\xE4\xB8\x80"),
         "[S]\nA=\xE9\nB=\x80\xE9?\n"},
    };
    for (const WriteCase& c : cases) {
        IniDocument document = IniDocument::FromBytes(c.before);
        document.SetValue(c.section, c.key, c.value);
        EXPECT_EQ(document.ToBytes(), c.after) << c.name;
    }
}

TEST(IniWrite, WrittenValuesReadBack) {
    IniDocument document = IniDocument::FromBytes(QByteArray("[S]\nK=1\n"));
    EXPECT_TRUE(document.SetValue("S", "K", "2"));
    EXPECT_TRUE(document.SetValue("S", "New", "3"));
    EXPECT_TRUE(document.SetValue("T", "K", QString::fromUtf8("\xC3\xA9t\xC3\xA9")));
    EXPECT_FALSE(document.SetValue("T\rU", "K", "x"));
    // Parsed again from the bytes, so the checks see what was written and not the edited object's
    // state.
    const IniDocument reread = IniDocument::FromBytes(document.ToBytes());
    EXPECT_EQ(reread.ReadInteger("s", "k", 0), 2);
    EXPECT_EQ(reread.ReadInteger("S", "new", 0), 3);
    EXPECT_EQ(reread.ReadString("t", "k", ""), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
}

TEST(IniWrite, FilesAreCreatedAndEditedInPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("SETTINGS.INI");
    EXPECT_TRUE(WriteIniString(path, "Debug", "Crash", "-1"));
    EXPECT_EQ(FileBytes(path), Lines({"[Debug]", "Crash=-1"}));
    EXPECT_EQ(ReadIniInteger(path, "Debug", "Crash", 0), -1);

    // An empty value that isn't null is stored as "Test=", so the later read gives "" and not its
    // default.
    EXPECT_TRUE(WriteIniString(path, "Editor", "Test", ""));
    EXPECT_TRUE(WriteIniString(path, "debug", "crash", "0"));
    EXPECT_EQ(FileBytes(path), Lines({"[Debug]", "Crash=0", "[Editor]", "Test="}));
    EXPECT_EQ(ReadIniString(path, "Editor", "Test", "unset"), "");

    // The key goes, but its header stays even with no key left under it.
    EXPECT_TRUE(WriteIniString(path, "Editor", "Test", QString()));
    EXPECT_EQ(FileBytes(path), Lines({"[Debug]", "Crash=0", "[Editor]"}));
    // Just the target may remain; hidden files are listed too, in case a temporary one was left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SETTINGS.INI"});

    // Removing a key from a missing file creates nothing.
    EXPECT_TRUE(WriteIniString(dir.filePath("none.ini"), "S", "K", QString()));
    // The call above still reports success, since there was no key to remove.
    EXPECT_FALSE(QFile::exists(dir.filePath("none.ini")));
}

TEST(IniWrite, FailedWritesLeaveEverythingAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // The parent of the target is a regular file.
    const QString parent = dir.filePath("plain");
    PutFile(parent, "not a folder");
    EXPECT_FALSE(WriteIniString(parent + "/SETTINGS.INI", "S", "K", "V"));
    EXPECT_EQ(FileBytes(parent), "not a folder");

    // The target is a folder: it cannot be read, so it is not replaced.
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_FALSE(WriteIniString(folder, "S", "K", "V"));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A name so long that no temporary file beside it can be made.
    const QString longName = dir.filePath(QString(250, 'n'));
    // 250 characters fit the usual limit of 255 bytes for a name, but leave little room for a
    // temporary name's additions. Writing straight to the target could have worked, so a failure
    // with the old text kept shows that there is no such fallback.
    const QByteArray old = Lines({"[S]", "K=old"});
    PutFile(longName, old);
    EXPECT_FALSE(WriteIniString(longName, "S", "K", "new"));
    EXPECT_EQ(FileBytes(longName), old);

    // The regular file, the folder and the file with the long name: no temporary is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

}  // namespace
}  // namespace tk
