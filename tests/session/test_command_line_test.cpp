// The test-play engine's command line: the forms the editor sends, the
// folder of a Linux project with "/" inside, and every malformed form
// refused with a message.

#include "engine/session/test_command_line.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// One accepted line with the values it must parse into. What a form does not carry is expected as
// 0 or as empty text.
struct Accepted {
    const char16_t* line;
    // 0 is /test alone, 1 a folder without a switch, 2 /maptest, 3 /interfacetest and 4
    // /scripttest.
    int32_t mode;
    const char16_t* name;
    int32_t x, y, z;
    const char16_t* folder;
    const char16_t* gameName;
};

// Switches match in upper or lower case. The rows also show where a slash opens a switch: at the
// start of the line or after a blank, in a word with no second slash. So "/b/Game" inside
// "/home/me/a /b/Game" stays part of the folder and "/testing/Game/" is a bare folder, whereas
// "/x" in the same place is refused as an unknown switch further down.
TEST(TestCommandLine, TheEditorsFormsGiveModeNamePositionAndFolder) {
    // One blank ends each number, and the rest up to the next switch is the name with its inner
    // blanks kept: "007 -0 1 a  b   c" gives 7, 0, 1 and "a  b   c". The coordinates may use the
    // whole 32-bit range, from -2147483648 to 2147483647.
    const Accepted cases[] = {
        {u"/maptest 64 96 0 test~Cave Level /test C:\\Projects\\My Game\\", 2, u"test~Cave Level", 64, 96, 0,
         u"C:\\Projects\\My Game\\", u"My Game"},
        {u"/MapTest -5 2147483647 -2147483648 test~A /TEST F\\", 2, u"test~A", -5, 2147483647, -2147483648, u"F\\",
         u"F"},
        {u"/maptest 007 -0 1 a  b   c /test G", 2, u"a  b   c", 7, 0, 1, u"G", u"G"},
        {u"/interfacetest test~Main Menu /test C:\\P\\Game\\", 3, u"test~Main Menu", 0, 0, 0, u"C:\\P\\Game\\",
         u"Game"},
        {u"/INTERFACETEST x /test F", 3, u"x", 0, 0, 0, u"F", u"F"},
        {u"/scripttest /test C:\\P\\Game\\", 4, u"", 0, 0, 0, u"C:\\P\\Game\\", u"Game"},
        {u"/ScriptTest /Test F", 4, u"", 0, 0, 0, u"F", u"F"},
        // The switches may come in any order.
        {u"/test F /interfacetest x", 3, u"x", 0, 0, 0, u"F", u"F"},
        {u"/test C:\\P\\Game\\", 0, u"", 0, 0, 0, u"C:\\P\\Game\\", u"Game"},
        {u"C:\\Projects\\My Game\\", 1, u"", 0, 0, 0, u"C:\\Projects\\My Game\\", u"My Game"},
        {u"My Game", 1, u"", 0, 0, 0, u"My Game", u"My Game"},
        {u" lead", 1, u"", 0, 0, 0, u" lead", u" lead"},
        // Linux folders: "/" inside, and a whole game's absolute folder.
        {u"/maptest 1 2 3 test~Cave /test /home/me/My Game/", 2, u"test~Cave", 1, 2, 3, u"/home/me/My Game/",
         u"My Game"},
        {u"/scripttest /test /home/me/a /b/Game", 4, u"", 0, 0, 0, u"/home/me/a /b/Game", u"Game"},
        {u"/test /home/me/Game/ /ScriptTest", 4, u"", 0, 0, 0, u"/home/me/Game/", u"Game"},
        {u"/test /srv/tests/Game", 0, u"", 0, 0, 0, u"/srv/tests/Game", u"Game"},
        {u"/home/me/My Game/", 1, u"", 0, 0, 0, u"/home/me/My Game/", u"My Game"},
        {u"/testing/Game/", 1, u"", 0, 0, 0, u"/testing/Game/", u"Game"},
        // A folder keeps its runs of blanks and its trailing blank.
        {u"/test My  Game ", 0, u"", 0, 0, 0, u"My  Game ", u"My  Game "},
    };
    for (const Accepted& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        TestCommandLine parsed;
        // Starts with text in it, so the check for an empty error proves that a successful parse
        // clears the message and does not merely leave it alone.
        QString error = QStringLiteral("stale");
        ASSERT_TRUE(ParseTestCommandLine(line, parsed, error)) << line.toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << line.toStdString();
        EXPECT_EQ(parsed.mode, c.mode) << line.toStdString();
        EXPECT_EQ(parsed.name, QString::fromUtf16(c.name)) << line.toStdString();
        EXPECT_EQ(parsed.x, c.x) << line.toStdString();
        EXPECT_EQ(parsed.y, c.y) << line.toStdString();
        EXPECT_EQ(parsed.z, c.z) << line.toStdString();
        // The folder comes back as typed, with its closing separator; the separator is dropped for
        // gameName alone.
        EXPECT_EQ(parsed.folder, QString::fromUtf16(c.folder)) << line.toStdString();
        EXPECT_EQ(parsed.gameName, QString::fromUtf16(c.gameName)) << line.toStdString();
    }
}

// Both slashes separate, also when mixed in one path. A closing separator is dropped first, then
// the text after the last one left is taken: "mixed\sep/Game\" becomes "mixed\sep/Game" and then
// "Game". A lone "\" and an empty folder both give an empty name, not an error.
TEST(TestCommandLine, TheGameNameIsTheFoldersLastComponent) {
    const struct {
        const char16_t* folder;
        const char16_t* gameName;
    } cases[] = {
        {u"C:\\Projects\\My Game\\", u"My Game"}, {u"C:\\Projects\\My Game", u"My Game"},
        {u"/home/me/Game/", u"Game"},             {u"relative/Game", u"Game"},
        {u"mixed\\sep/Game\\", u"Game"},          {u"Game\\", u"Game"},
        {u"Game", u"Game"},                       {u"\\", u""},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderGameName(QString::fromUtf16(c.folder)), QString::fromUtf16(c.gameName))
            << QString::fromUtf16(c.folder).toStdString();
}

TEST(TestCommandLine, AnEmptyLineGivesTheRunDirectlyMessage) {
    TestCommandLine parsed;
    // Set to a real test mode beforehand, so the 0 expected at the end must come from the parser
    // resetting it.
    parsed.mode = 3;
    QString error;
    EXPECT_FALSE(ParseTestCommandLine(QString(), parsed, error));
    // The full text is compared here, unlike the malformed lines below, which look for a part of
    // theirs.
    EXPECT_EQ(error, QStringLiteral("You cannot run this program directly.  You may want to try to re-install Qel "
                                    "if you're having problems getting the editor working."));
    EXPECT_EQ(CommandLineErrorTitle, u"Error");
    EXPECT_EQ(parsed.mode, 0) << "nothing of a refused line is kept";
}

TEST(TestCommandLine, MalformedLinesAreRefusedWithTheirFault) {
    // A coordinate is an optional "-" and digits within 32 bits, so "+2", "3.5", a lone "-" and
    // 2147483648, one past the largest, fail alike. A second blank between numbers reads as an
    // empty number. After /scripttest it leaves an empty text, hence the message quoting "". Names
    // are refused when they hold a slash of either kind or "..".
    const struct {
        const char16_t* line;
        const char16_t* fault;  // a part of the message
    } cases[] = {
        {u"/maptest 1 2 3 a /bogus /test F", u"Unknown switch \"/bogus\""},
        {u"/test F /maptest 1 2 3 a /x", u"Unknown switch \"/x\""},
        {u"/maptest 1 2 3 test~A/B /test F", u"may not hold"},
        {u"/maptest 1 2 3 a\\b /test F", u"may not hold"},
        {u"/maptest 1 2 3 .. /test F", u"may not hold"},
        {u"/interfacetest x..y /test F", u"may not hold"},
        {u"/scripttest stray /test F", u"Unexpected text \"stray\""},
        {u"/scripttest  /test F", u"Unexpected text \"\""},
        {u"/maptest", u"three whole numbers"},
        {u"/maptest 1 2", u"three whole numbers"},
        {u"/maptest 1 2 /test F", u"three whole numbers"},
        {u"/maptest 1 2 x a /test F", u"three whole numbers"},
        {u"/maptest 1 2 3.5 a /test F", u"three whole numbers"},
        {u"/maptest 1 +2 3 a /test F", u"three whole numbers"},
        {u"/maptest 1 - 3 a /test F", u"three whole numbers"},
        {u"/maptest 1  2 3 a /test F", u"three whole numbers"},
        {u"/maptest 1 2 2147483648 a /test F", u"three whole numbers"},
        {u"/maptest 1 2 -2147483649 a /test F", u"three whole numbers"},
        {u"/maptest 1 2 99999999999 a /test F", u"three whole numbers"},
        {u"/maptest 1 2 3", u"name of the map"},
        {u"/maptest 1 2 3 /test F", u"name of the map"},
        {u"/maptest 1 2 3  /test F", u"name of the map"},
        {u"/interfacetest", u"name of the interface"},
        {u"/interfacetest /test F", u"name of the interface"},
        {u"/test", u"project folder after it"},
        {u"/test ", u"project folder after it"},
        {u"/test /scripttest", u"project folder after it"},
        {u"/scripttest", u"followed by the project folder"},
        {u"/interfacetest x", u"followed by the project folder"},
        {u"/maptest 1 2 3 x /scripttest /test F", u"Only one test switch"},
        {u"/scripttest /scripttest /test F", u"Only one test switch"},
        {u"/test F /test G", u"only once"},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        TestCommandLine parsed;
        QString error;
        EXPECT_FALSE(ParseTestCommandLine(line, parsed, error)) << line.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf16(c.fault))) << line.toStdString() << ": " << error.toStdString();
        // Holds even when the fault comes after a well-formed part: "/maptest 1 2 3 a /bogus /test
        // F" has a valid map test in front, yet neither mode nor folder is filled in.
        EXPECT_EQ(parsed.mode, 0) << line.toStdString();
        EXPECT_TRUE(parsed.folder.isEmpty()) << line.toStdString();
    }
}

TEST(TestCommandLine, ALongTokenIsCutInTheMessage) {
    // 5001 characters with the slash, far more than a message can usefully show.
    const QString token = u'/' + QString(5000, u'x');
    TestCommandLine parsed;
    QString error;
    EXPECT_FALSE(ParseTestCommandLine(QStringLiteral("/maptest 1 2 3 a ") + token, parsed, error));
    // The limit is for the whole message, quoted token included, so it stays short however long
    // the line is.
    EXPECT_LT(error.size(), 120);
    // The cut keeps the beginning of the token, so the reader can still tell which switch was
    // refused.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Unknown switch \"/xxx"))) << error.toStdString();
}

}  // namespace
}  // namespace tk
