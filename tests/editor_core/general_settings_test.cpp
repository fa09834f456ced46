// The general page's start-up defaults in DATA.INI: the defaults of a file
// without them, the keys written in their order, a bad size read as the
// smallest and refused when typed, and the rest of the file kept.

#include "editor/project/general_settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Feeds literal DATA.INI text, or files in a temporary folder, to the functions that read, parse
// and save the video defaults. Document covers the cases that need no disk, while the save tests
// open DataIniPath themselves, so they check the very bytes SaveVideoDefaults leaves.
// VideoDefaults is compared whole, so one wrong field fails a case. No state passes between tests,
// as each one that writes has its own folder.
IniDocument Document(const char* text) { return IniDocument::FromBytes(QByteArray(text)); }

TEST(VideoDefaults, AFileWithoutTheKeysGivesAllSwitchesOnAnd800By600) {
    // Voice=0 stands under another section, so a reader that ignored section names would return
    // voice off here.
    const VideoDefaults read = ReadVideoDefaults(Document("[Other]\nVoice=0\n"));
    EXPECT_EQ(read, (VideoDefaults{true, true, true, true, 800, 600}));
}

TEST(VideoDefaults, StoredValuesAreReadAndBadSizesRaisedToTheSmallest) {
    struct Case {
        const char* text;
        VideoDefaults read;
    };
    // A switch is on for a number other than 0, so -1 counts as on, and the section name matches
    // in either case. Sizes read like a number at the start of the text: "1200x" gives 1200, while
    // "abc" and an empty value end at the minimum, as do 639 and -800.
    const Case cases[] = {
        {"[Main Menu]\nFullscreen=0\nFullscreen Change=1\nResolution Change=-1\nVoice=0\nVideo Width=1024\nVideo Height=768\n",
         {false, true, true, false, 1024, 768}},
        {"[main menu]\nFullscreen=1\nFullscreen Change=0\nResolution Change=0\nVoice=1\nVideo Width=abc\nVideo Height=\n",
         {true, false, false, true, 640, 480}},
        {"[Main Menu]\nVideo Width=639\nVideo Height=480\n", {true, true, true, true, 640, 480}},
        {"[Main Menu]\nVideo Width=640\nVideo Height=479\n", {true, true, true, true, 640, 480}},
        {"[Main Menu]\nVideo Width=-800\nVideo Height=1200x\n", {true, true, true, true, 640, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadVideoDefaults(Document(c.text)), c.read);
    }
}

TEST(VideoDefaults, TypedSizesAreWholeNumbersOfAtLeastTheSmallest) {
    struct Case {
        const char* text;
        int32_t minimum;
        std::optional<int32_t> value;
    };
    // Typed text is held to stricter rules than stored text: blanks around the digits are dropped,
    // but a sign, a fraction or a number beyond int32_t gives no value instead of being raised to
    // the minimum.
    const Case cases[] = {{"640", 640, 640},      {" 1024 ", 640, 1024}, {"639", 640, std::nullopt},
                          {"480", 480, 480},      {"479", 480, std::nullopt}, {"abc", 640, std::nullopt},
                          {"", 640, std::nullopt}, {"800.5", 640, std::nullopt}, {"-800", 640, std::nullopt},
                          {"+800", 640, std::nullopt}, {"99999999999", 640, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ParseVideoSize(QString::fromLatin1(c.text), c.minimum), c.value) << c.text;
}

TEST(VideoDefaults, SavingSetsTheKeysInOrderAndKeepsTheRestOfTheFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        QFile file(DataIniPath(folder.path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Voice is already there and must change in place, ahead of the keys that get appended;
        // Title and the CRLF line ends must survive.
        file.write("[Main Menu]\r\nTitle=My Game\r\nVoice=1\r\n");
    }
    VideoDefaults defaults;
    defaults.fullscreen = false;
    defaults.fullscreenChange = true;
    defaults.resolutionChange = false;
    defaults.voice = false;
    defaults.width = 1280;
    defaults.height = 720;
    SaveVideoDefaults(folder.path(), defaults);
    QFile file(DataIniPath(folder.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Main Menu]\r\nTitle=My Game\r\nVoice=0\r\nFullscreen=0\r\n"
                                         "Fullscreen Change=1\r\nResolution Change=0\r\nVideo Width=1280\r\n"
                                         "Video Height=720\r\n"));
    EXPECT_EQ(LoadVideoDefaults(folder.path()), defaults);
}

TEST(VideoDefaults, ANewFileHoldsTheKeysInOrder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SaveVideoDefaults(folder.path(), VideoDefaults{});
    QFile file(DataIniPath(folder.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const char* keys[] = {"Fullscreen=1", "Fullscreen Change=1", "Resolution Change=1", "Video Width=800",
                          "Video Height=600", "Voice=1"};
    qsizetype at = text.indexOf("[Main Menu]");
    ASSERT_GE(at, 0);
    // Each search starts where the previous key was found, so a key that is missing or out of
    // order yields a position that is not greater and fails.
    for (const char* key : keys) {
        const qsizetype next = text.indexOf(key, at);
        EXPECT_GT(next, at) << key;
        at = next;
    }
}

TEST(VideoDefaults, AFailedWriteRaises) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The parent folder does not exist, so the file cannot be created; loading from the same path
    // falls back to the defaults instead of throwing.
    EXPECT_ANY_THROW(SaveVideoDefaults(folder.filePath(QStringLiteral("missing/folder")), VideoDefaults{}));
    EXPECT_EQ(LoadVideoDefaults(folder.filePath(QStringLiteral("missing/folder"))).width, 800);
}

}  // namespace
}  // namespace tk
