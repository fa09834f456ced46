/*
 * Feeds ini bytes to the menu settings reader, both directly and through the package's entry list,
 * and checks the texts, sizes and switches that come out. The package route takes data.ini from
 * PackageEntries in memory, and the settings then go on to the design globals through
 * ApplyDesignSettings. Those inputs and results are process-wide state, so the fixture resets the
 * session globals after each test.
 */
#include "engine/session/menu_settings.h"

#include "engine/io/data_package.h"
#include "engine/session/globals.h"
#include "engine/session/user_settings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Every line gets a carriage return and line feed, the last one too; the literals' terminating
// zeros are left out.
Bytes Lines(std::initializer_list<const char*> lines) {
    Bytes bytes;
    for (const char* line : lines) {
        bytes.insert(bytes.end(), line, line + std::strlen(line));
        bytes.insert(bytes.end(), {'\r', '\n'});
    }
    return bytes;
}

class MenuSettingsTest : public ::testing::Test {
protected:
    // The defaults test calls PackageMenuSettings without setting any entries, so it needs those
    // of an earlier test to be gone.
    void TearDown() override { SessionGlobals::ResetAll(); }
};

TEST_F(MenuSettingsTest, EveryKeyFromThePackageEntryInMemory) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    PackageTempFolder = temp.path();
    // The first entry has the same section and key under another file name; a reader that took the
    // first entry, not the one named data.ini, would return "Wrong".
    PackageEntries = {{QStringLiteral("other.txt"), Lines({"[Main Menu]", "Caption Title=Wrong"})},
                      {QStringLiteral("data.ini"),
                       Lines({"[Main Menu]", "Caption Title=My Game", "Footer=(c) Us", "Start New Game=&New",
                              "Load Saved Game=&Load", "Start Multiplayer Game=Multi", "Video Options=Video",
                              "Detail Options=Detail", "Input Options=Input", "Sound Options=Sound",
                              "Voice Options=Voice", "Website=Site", "Quit=Leave", "Website URL=https://example.org/g",
                              "Fullscreen=0", "Video Width=1024", "Video Height=768", "Resolution Change=0",
                              "Fullscreen Change=0", "Voice=-1"})}};
    const MenuSettings s = PackageMenuSettings();
    EXPECT_EQ(s.captionTitle, QStringLiteral("My Game"));
    EXPECT_EQ(s.footer, QStringLiteral("(c) Us"));
    // Button 2 stays "#" although the entry holds "Start Multiplayer Game=Multi":
    // MenuCaptionKey(2) is empty, so no key is read for that button.
    const std::array<QString, MenuButtonCount> captions = {
        QStringLiteral("&New"),  QStringLiteral("&Load"),  QStringLiteral("#"),     QStringLiteral("Video"),
        QStringLiteral("Detail"), QStringLiteral("Input"), QStringLiteral("Sound"), QStringLiteral("Voice"),
        QStringLiteral("Site"),  QStringLiteral("Leave")};
    EXPECT_EQ(s.captions, captions);
    EXPECT_EQ(s.websiteUrl, QStringLiteral("https://example.org/g"));
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.videoWidth, 1024);
    EXPECT_EQ(s.videoHeight, 768);
    EXPECT_FALSE(s.resolutionChange);
    EXPECT_FALSE(s.fullscreenChange);
    EXPECT_TRUE(s.voice);
    // Read in memory: nothing lands in the package's temporary folder.
    EXPECT_TRUE(QDir(temp.path()).isEmpty());

    ApplyDesignSettings(s);
    EXPECT_EQ(DesignWidth, 1024);
    EXPECT_EQ(DesignHeight, 768);
    EXPECT_FALSE(AllowResolutionChange);
    EXPECT_FALSE(AllowFullscreenChange);
}

TEST_F(MenuSettingsTest, DefaultsWithoutTheEntryOrItsKeys) {
    const MenuSettings defaults = PackageMenuSettings();
    // Empty input and input with known keys under a foreign section must both give the defaults:
    // "Voice=1" below [Other] leaves voice false.
    for (const Bytes& bytes : {Bytes{}, Lines({"[Other]", "Caption Title=x", "Voice=1"})}) {
        const MenuSettings s = ReadMenuSettings(bytes);
        for (const MenuSettings& m : {defaults, s}) {
            EXPECT_EQ(m.captionTitle, QStringLiteral("Title"));
            EXPECT_EQ(m.footer, QStringLiteral("#"));
            EXPECT_EQ(m.captions[0], QStringLiteral("Start New Game"));
            EXPECT_EQ(m.captions[1], QStringLiteral("Load Saved Game"));
            for (int i = 2; i < MenuButtonCount; ++i) EXPECT_EQ(m.captions[size_t(i)], QStringLiteral("#")) << i;
            EXPECT_EQ(m.websiteUrl, QStringLiteral("about:blank"));
            EXPECT_TRUE(m.fullscreen);
            EXPECT_EQ(m.videoWidth, 800);
            EXPECT_EQ(m.videoHeight, 600);
            EXPECT_TRUE(m.resolutionChange);
            EXPECT_TRUE(m.fullscreenChange);
            EXPECT_FALSE(m.voice);
        }
    }
}

// Booleans are whole numbers: any but 0 is true, text without digits is 0.
TEST_F(MenuSettingsTest, BooleansAreWholeNumbers) {
    const struct {
        const char* value;
        bool want;
    } cases[] = {{"0", false}, {"-1", true}, {"1", true}, {"2x", true}, {"True", false}, {"", false}};
    // The two keys have opposite defaults, fullscreen true and voice false, so a value that was
    // ignored would fail one of the checks. The empty value shows that a key without text reads as
    // 0 and does not fall back: fullscreen becomes false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string voice = std::string("Voice=") + c.value;
        const std::string fullscreen = std::string("Fullscreen=") + c.value;
        // The section is written in lower case here and still found, so its name is matched
        // without regard to case.
        const MenuSettings s = ReadMenuSettings(Lines({"[main menu]", voice.c_str(), fullscreen.c_str()}));
        EXPECT_EQ(s.voice, c.want);
        EXPECT_EQ(s.fullscreen, c.want);
    }
}

// An index outside 0 to 9 gives an empty key, as does button 2, which has none.
TEST_F(MenuSettingsTest, CaptionKeys) {
    EXPECT_EQ(MenuCaptionKey(0), QStringLiteral("Start New Game"));
    EXPECT_TRUE(MenuCaptionKey(2).isEmpty());
    EXPECT_EQ(MenuCaptionKey(9), QStringLiteral("Quit"));
    EXPECT_TRUE(MenuCaptionKey(10).isEmpty());
    EXPECT_TRUE(MenuCaptionKey(-1).isEmpty());
}

}  // namespace
}  // namespace tk
