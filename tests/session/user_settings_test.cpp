// The user's settings file: its keys' defaults, its Boolean reads, and what
// each option dialog's write leaves in it.

#include "engine/session/user_settings.h"

#include "engine/base/settings.h"
#include "engine/render/direct3d.h"
#include "engine/render/map_drawing.h"
#include "engine/session/audio_backend.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/globals.h"
#include "engine/session/speech.h"
#include "engine/world/frame_update.h"
#include "session/user_settings_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

// The tests run the read and write functions between a set of globals and a settings file in a
// temporary user folder. A read test puts text in the file, or leaves it missing, and checks the
// globals; a write test sets the globals and checks the file's bytes or reads them back. Since the
// globals keep their values between calls, several tests scramble them or pass defaults opposite
// to the expected result, so that a value left unassigned can't pass.
class UserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SessionGlobals::ResetAll();
        ASSERT_TRUE(folder.isValid());
        GameUserFolder = folder.path();
    }
    void TearDown() override { SessionGlobals::ResetAll(); }

    QTemporaryDir folder;
};

// Every global scrambled first, so a default that is never assigned shows.
void Scramble() {
    // 77 is neither a default nor a stored value in the tests that use this, so finding it means a
    // read skipped that global.
    AdapterIndex = DeviceKind = 77;
    SoundVolume = VoiceIndex = VoiceRate = VoiceVolume = TextInterval = 77;
    SoundEnabled = SpeechEnabled = DetailTranslucent = DetailShade = DetailSpecular = false;
    Windowed = false;
    ScreenWidth = ScreenHeight = ScreenFormat = ScreenRefresh = 77;
}

TEST_F(UserSettingsTest, AMissingFileGivesEveryDefault) {
    // Width and height fall back to the design size, not to fixed numbers, so it is set to known
    // values before the read.
    DesignWidth = 1024;
    DesignHeight = 768;
    Scramble();
    ReadFirstLoadSettings(false);
    ReadVideoSettings(true);
    struct Case {
        const char* key;
        int32_t value, expected;
    };
    const Case cases[] = {
        {"Adapter", AdapterIndex, 0},        {"Device", DeviceKind, 1},
        {"Sound2 Enable", SoundEnabled, 1},   {"Sound2 Volume", SoundVolume, 100},
        {"Voice Enable", SpeechEnabled, 0},   {"Voice Index", VoiceIndex, 0},
        {"Voice Rate", VoiceRate, 0},         {"Voice Volume", VoiceVolume, 100},
        {"Translucent", DetailTranslucent, 1}, {"Shade", DetailShade, 1},
        {"Specular", DetailSpecular, 1},      {"TextInterval", TextInterval, 15},
        {"Windowed", Windowed, 0},            {"Format", ScreenFormat, 22},
        {"Refresh", ScreenRefresh, 0},        {"Width", ScreenWidth, 1024},
        {"Height", ScreenHeight, 768},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.key;
    EXPECT_FALSE(QFile::exists(UserSettingsPath())) << "reading writes nothing";
}

TEST_F(UserSettingsTest, WindowedDefaultsToTheOppositeOfFullscreen) {
    ReadVideoSettings(false);
    EXPECT_TRUE(Windowed);
    ReadVideoSettings(true);
    EXPECT_FALSE(Windowed);
}

TEST_F(UserSettingsTest, AnyWholeNumberButZeroIsTrue) {
    struct Case {
        const char* stored;
        bool expected;
    };
    const Case cases[] = {{"-1", true}, {"1", true}, {"2", true}, {"0", false}, {"", false}, {"no", false}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(test::WriteUserSettings(QByteArray("[Detail]\nShade=") + c.stored + "\n[Render]\nWindowed=" +
                                          c.stored + "\n[Voice]\nEnable=" + c.stored + "\n"));
        // Both arguments make the default the opposite of what is expected. For "-1" the voice
        // default is false and full screen is true, so Windowed would default to false too; only
        // the file can make them true. For an empty value both defaults are true, and the result
        // still has to be false: a key that is there without a number counts as 0, not as missing.
        ReadFirstLoadSettings(!c.expected);
        ReadVideoSettings(c.expected);
        EXPECT_EQ(DetailShade, c.expected) << c.stored;
        EXPECT_EQ(Windowed, c.expected) << c.stored;
        EXPECT_EQ(SpeechEnabled, c.expected) << c.stored;
    }
}

TEST_F(UserSettingsTest, WithoutAVoiceSectionTheCallersDefaultHolds) {
    // The file exists and has an Enable key under [Sound2], which must set the sound alone and not
    // be taken for the voice's.
    ASSERT_NO_FATAL_FAILURE(test::WriteUserSettings("[Sound2]\nEnable=0\n"));
    for (const bool voiceDefault : {true, false}) {
        ReadFirstLoadSettings(voiceDefault);
        EXPECT_EQ(SpeechEnabled, voiceDefault);
        EXPECT_FALSE(SoundEnabled);
    }
}

TEST_F(UserSettingsTest, TheVideoKeysAreWrittenInTheirOrder) {
    AdapterIndex = 1, DeviceKind = 2, ScreenWidth = 1280, ScreenHeight = 720;
    ScreenFormat = 23, ScreenRefresh = 75, Windowed = true;
    WriteVideoSettings();
    // The nine characters are the section line and its carriage return, which UserSettingsKeyLines
    // trims away and so can't check.
    EXPECT_EQ(test::UserSettingsBytes().left(9), "[Render]\r");
    const QList<QByteArray> expected = {"Adapter=1", "Device=2",   "Width=1280",  "Height=720",
                                        "Format=23", "Refresh=75", "Windowed=-1"};
    EXPECT_EQ(test::UserSettingsKeyLines(), expected);
}

// What each write stores reads back into the same globals, and a write
// touches its own section only.
TEST_F(UserSettingsTest, EachWriteReadsBack) {
    ASSERT_NO_FATAL_FAILURE(test::WriteUserSettings("[Other]\nKey=kept\n"));
    AdapterIndex = 3, DeviceKind = 2, ScreenWidth = 1600, ScreenHeight = 900;
    ScreenFormat = 23, ScreenRefresh = 60, Windowed = false;
    DetailTranslucent = false, DetailShade = true, DetailSpecular = false, TextInterval = 42;
    SoundEnabled = false, SoundVolume = 35;
    SpeechEnabled = true, VoiceIndex = 4, VoiceRate = -7, VoiceVolume = 64;
    const std::function<void()> writes[] = {WriteVideoSettings, WriteDetailSettings, WriteSoundSettings,
                                            WriteVoiceSettings};
    // All four writes share one file and are read back only after the last, so a write that
    // dropped another's section would show.
    for (const auto& write : writes) write();
    Scramble();
    // Scramble leaves this false, which is also the value stored, so it is turned round here. The
    // false passed to ReadVideoSettings makes the default true as well, so false can come only
    // from the file.
    Windowed = true;
    ReadFirstLoadSettings(false);
    ReadVideoSettings(false);
    EXPECT_EQ(AdapterIndex, 3);
    EXPECT_EQ(DeviceKind, 2);
    EXPECT_EQ(ScreenWidth, 1600);
    EXPECT_EQ(ScreenHeight, 900);
    EXPECT_EQ(ScreenFormat, 23);
    EXPECT_EQ(ScreenRefresh, 60);
    EXPECT_FALSE(Windowed);
    EXPECT_FALSE(DetailTranslucent);
    EXPECT_TRUE(DetailShade);
    EXPECT_FALSE(DetailSpecular);
    EXPECT_EQ(TextInterval, 42);
    EXPECT_FALSE(SoundEnabled);
    EXPECT_EQ(SoundVolume, 35);
    EXPECT_TRUE(SpeechEnabled);
    EXPECT_EQ(VoiceIndex, 4);
    EXPECT_EQ(VoiceRate, -7);
    EXPECT_EQ(VoiceVolume, 64);
    EXPECT_TRUE(test::UserSettingsBytes().startsWith("[Other]\nKey=kept\n"));
}

// Values the dialogs would never write are read as they stand: their users
// bound them (the speech and audio layers clamp, a non-positive interval
// shows a text at once).
TEST_F(UserSettingsTest, OutOfRangeValuesAreReadAsStored) {
    ASSERT_NO_FATAL_FAILURE(test::WriteUserSettings("[Detail]\nTextInterval=-5\n[Voice]\nRate=12\nVolume=250\n"));
    // The text interval shows that a bad value isn't swapped for the default either: it stays -5,
    // not 15.
    ReadFirstLoadSettings(false);
    EXPECT_EQ(TextInterval, -5);
    EXPECT_EQ(VoiceRate, 12);
    EXPECT_EQ(VoiceVolume, 250);
}

}  // namespace
}  // namespace tk
