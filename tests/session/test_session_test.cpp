// What the test-play engine's session adds: the crash flag in the project's
// SETTINGS.INI, written into a missing file, into a file whose other lines
// stay as they were, and failing without harm; the list of the controls the
// local player has bound, in the message log; and a session without sound
// when the editor turned the test's sound off.

#include "engine/session/test_session.h"

#include "session/session_audio_fixture.h"
#include "support/full_disk.h"

#include "engine/base/settings.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/sound_file.h"
#include "engine/io/game_files.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/load/load_order.h"
#include "engine/load/resource_release.h"
#include "engine/model/game_state.h"
#include "engine/model/message_log.h"
#include "engine/model/script_state.h"
#include "engine/session/globals.h"
#include "engine/session/resource_loading.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace tk {
namespace {

// These tests call the session's functions and compare the exact bytes, log lines or table
// contents they leave. The functions take much of their input from globals, so the base fixture
// resets those around each test and points GameFolder at a fresh temporary folder. The crash flag
// tests write the flag there and read the file back; the control tests fill InputControls and read
// MessageLog. The sound tests build on the audio fixture instead and run one table of cases
// through both the creation of sounds and the reading of sound sets.
class TestSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SessionGlobals::ResetAll();
        ASSERT_TRUE(root.isValid());
        GameFolder = root.path();
        CurrentHost = HostProgram::TestPlay;
    }
    void TearDown() override { SessionGlobals::ResetAll(); }

    QString FilePath(const QString& name) const { return QDir(root.path()).filePath(name); }
    // A missing file and an empty one both give an empty array, so a caller has to compare with
    // text that isn't empty or check Files() too.
    QByteArray Contents(const QString& name) const {
        QFile file(FilePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A failed assertion here ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well. The file is opened without text mode, which keeps the line ends exactly as
    // given.
    void Put(const QString& name, const QByteArray& bytes) const {
        QFile file(FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QStringList Files() const { return QDir(root.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir root;
};

using CrashFlagTest = TestSessionTest;

TEST_F(CrashFlagTest, AMissingFileIsCreatedWithTheSectionAndTheKey) {
    EXPECT_TRUE(WriteCrashFlag(QStringLiteral("-1")));

    EXPECT_EQ(Files(), QStringList{QStringLiteral("SETTINGS.INI")});
    EXPECT_EQ(Contents(QStringLiteral("SETTINGS.INI")), QByteArray("[Debug]\r\nCrash=-1\r\n"));
}

// The first case finds [debug] and CRASH whatever their letter case and keeps their spelling, as
// well as the missing line end at the end of the file. In the second the new line goes in after
// Level=3, before [Voice], and ends in a bare line feed like its neighbours. The last expects the
// existing lower-case file to be changed, not a second one to be made beside it.
TEST_F(CrashFlagTest, OnlyTheKeyChangesInAFileOfOtherSectionsAndKeys) {
    const struct {
        const char* name;
        const char* fileName;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"the key set in its section among others", "SETTINGS.INI",
         "[Render]\r\nWidth=800\r\n\r\n[debug]\r\n; kept\r\nLevel = 3\r\nCRASH=-1\r\nTail=x\r\n[Sound2]\r\nEnable=0",
         "[Render]\r\nWidth=800\r\n\r\n[debug]\r\n; kept\r\nLevel = 3\r\nCRASH=0\r\nTail=x\r\n[Sound2]\r\nEnable=0"},
        {"the key added to its section", "SETTINGS.INI", "[Debug]\nLevel=3\n[Voice]\nRate=2\n",
         "[Debug]\nLevel=3\nCrash=0\n[Voice]\nRate=2\n"},
        {"the section added at the end", "SETTINGS.INI", "[Voice]\r\nRate=2\r\n",
         "[Voice]\r\nRate=2\r\n[Debug]\r\nCrash=0\r\n"},
        {"the file under its own letter case", "settings.ini", "[Debug]\r\nCrash=-1\r\n", "[Debug]\r\nCrash=0\r\n"},
    };
    for (const auto& c : cases) {
        // The cases use two file names, so the file of the round before has to go: otherwise
        // SETTINGS.INI could stand beside settings.ini in the last round and the check of the
        // folder's list would fail.
        for (const QString& file : Files()) QFile::remove(FilePath(file));
        const QString name = QString::fromLatin1(c.fileName);
        ASSERT_NO_FATAL_FAILURE(Put(name, c.before));

        EXPECT_TRUE(WriteCrashFlag(QStringLiteral("0"))) << c.name;

        EXPECT_EQ(Files(), QStringList{name}) << c.name;
        EXPECT_EQ(Contents(name), c.after) << c.name;
    }
}

// The first write has to add the section and the second has to find it again, so the end result
// holds one Crash line with 0, not two.
TEST_F(CrashFlagTest, ASessionSetsTheFlagThenClearsIt) {
    ASSERT_NO_FATAL_FAILURE(Put(QStringLiteral("SETTINGS.INI"), "[Editor]\r\nTest=1\r\n"));
    const QString file = FilePath(QStringLiteral("SETTINGS.INI"));

    ASSERT_TRUE(WriteCrashFlag(QStringLiteral("-1")));
    EXPECT_EQ(ReadIniString(file, QStringLiteral("Debug"), QStringLiteral("Crash"), QString()), QStringLiteral("-1"));
    ASSERT_TRUE(WriteCrashFlag(QStringLiteral("0")));

    EXPECT_EQ(Contents(QStringLiteral("SETTINGS.INI")), QByteArray("[Editor]\r\nTest=1\r\n[Debug]\r\nCrash=0\r\n"));
}

TEST_F(CrashFlagTest, AWriteThatFailsAnswersFalseAndLeavesTheOldFileWhole) {
    const QByteArray before = "[Debug]\r\nCrash=-1\r\n[Render]\r\nWidth=800\r\n";
    ASSERT_NO_FATAL_FAILURE(Put(QStringLiteral("SETTINGS.INI"), before));
    {
        const testing::FullDisk full(0);
        EXPECT_FALSE(WriteCrashFlag(QStringLiteral("0")));
    }
    EXPECT_EQ(Files(), QStringList{QStringLiteral("SETTINGS.INI")}) << "no temporary file is left";
    EXPECT_EQ(Contents(QStringLiteral("SETTINGS.INI")), before);

    // A project folder that is a file: nothing can be made in it.
    GameFolder = FilePath(QStringLiteral("SETTINGS.INI"));
    EXPECT_FALSE(WriteCrashFlag(QStringLiteral("0")));
    // Contents builds its path from root, so it still reaches the file now that GameFolder has
    // been changed.
    EXPECT_EQ(Contents(QStringLiteral("SETTINGS.INI")), before);
}

class ControlListTest : public TestSessionTest {
protected:
    static void AddControl(const QString& name, std::array<std::vector<ControlBinding>, PlayerCount> bindings) {
        InputControl control;
        control.Name = name;
        control.Bindings = std::move(bindings);
        InputControls.push_back(std::move(control));
    }
    static QStringList Lines() {
        QStringList lines;
        for (const MessageLogEntry& entry : MessageLog) lines << entry.Text;
        return lines;
    }
};

constexpr int32_t Keyboard = 2, Mouse = 4, Controller = 8, NamedControl = 1;
// These bits lie above the device values, so one number carries both: Keyboard | OnPress is 2 +
// 512 = 514, and the name has to be found from the 2 alone.
constexpr int32_t OnPress = 512, OnRelease = 256;
constexpr int32_t EscKey = 1, EnterKey = 28;

TEST_F(ControlListTest, EachControlTheLocalPlayerHasBoundGetsOneLine) {
    // Three bindings, one of them a combination step whose press bit the
    // name ignores.
    AddControl(QStringLiteral("Jump"),
               {{{{Keyboard | OnPress, EscKey}, {Mouse, 0}, {Controller, 2}}, {}, {}, {}}});
    // Player 1's binding only: no line for player 0.
    AddControl(QStringLiteral("Duck"), {{{}, {{Keyboard, EnterKey}}, {}, {}}});
    AddControl(QStringLiteral("Menu"), {});
    AddControl(QStringLiteral("Fire"), {{{{Keyboard, EnterKey}, {NamedControl | OnRelease, 0}}, {}, {}, {}}});
    MessageLog.push_back({QStringLiteral("Keys (will not normally display):")});

    PostControlList();

    EXPECT_EQ(Lines(), (QStringList{"Keys (will not normally display):", "Keys (will not normally display):",
                                    "Jump: Esc, Left Click, Button 3", "Fire: Enter, None"}))
        << "every line is added, none merged with an earlier one";
}

TEST_F(ControlListTest, TheListFollowsTheLocalPlayer) {
    AddControl(QStringLiteral("Duck"), {{{}, {{Keyboard, EnterKey}}, {}, {}}});
    LocalPlayer = 1;

    PostControlList();

    EXPECT_EQ(Lines(), (QStringList{"Keys (will not normally display):", "Duck: Enter"}));
}

TEST_F(ControlListTest, WithoutControlsOnlyTheHeadingIsAdded) {
    PostControlList();

    EXPECT_EQ(Lines(), QStringList{"Keys (will not normally display):"});
}

// Whether the sounds load, by host, playing and the test's sound switch:
// only the test-play engine's session with the sound off goes without.
struct SoundCase {
    const char* name;
    HostProgram host;
    bool playing;
    bool testSound;
    bool loaded;
};
// Each row after the first changes one of its three conditions: the switch, the host, then the
// playing flag. Since any one change brings the sounds back, all three are needed to leave them
// out.
const SoundCase SoundCases[] = {
    {"a test with the sound off", HostProgram::TestPlay, true, false, false},
    {"a test with the sound on", HostProgram::TestPlay, true, true, true},
    {"the player, whatever the test switch says", HostProgram::Player, true, false, true},
    {"the test engine outside a session", HostProgram::TestPlay, false, false, true},
};

class TestSoundTest : public testing::SessionAudioTest {
protected:
    void SetCase(const SoundCase& c) {
        CurrentHost = c.host;
        PlayingFlag = c.playing;
        TestSoundEnabled = c.testSound;
    }
};

TEST_F(TestSoundTest, SoundsAreCreatedUnlessATestPlaysWithoutSound) {
    for (const SoundCase& c : SoundCases) {
        ASSERT_NO_FATAL_FAILURE(Reset(true));
        LoadedResourceKinds = 0;
        AddSound(SoundSample, testing::SineWav(2205, 22050, {0.5}), QStringLiteral("sample"));
        // The case is set after the fixture's reset and the sound's setup, so neither can
        // overwrite its globals.
        SetCase(c);

        // Leaving the sounds out isn't an error: the result is 0 in that case too, and the handle
        // alone tells the difference.
        EXPECT_EQ(InitResources(ResourceSounds), 0) << c.name;

        EXPECT_EQ(Sounds[0].Handle != 0, c.loaded) << c.name;
        TerminateResources(ResourceSounds);
    }
}

TEST_F(TestSoundTest, SoundSetsAreReadUnlessATestPlaysWithoutSoundAndEffectsAlways) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        Sound sound;
        sound.Name = QStringLiteral("ping");
        sound.Data = testing::SineWav(2205, 22050, {0.5});
        sound.NoData = false;
        Effect effect;
        effect.Graphics.resize(1);
        PlayingFlag = false;
        SaveFileAtomic(QDir(folder.path()).filePath(QStringLiteral("0.qso")), BuildSoundFile(sound));
        SaveFileAtomic(QDir(folder.path()).filePath(QStringLiteral("0.qdy")), BuildEffectFile(effect));
    }
    FolderFileSource files(folder.path());
    // Starting from a copy of the installed ports changes the file source alone and keeps the
    // others in place.
    EnginePorts ports = InstalledPorts();
    ports.gameFiles = &files;
    InstallPorts(ports);
    for (const SoundCase& c : SoundCases) {
        // Three stale entries make both outcomes visible: the one stored file has to give a table
        // of 1, and a test without sound has to empty it to 0, not leave the 3.
        Sounds.assign(3, Sound{});
        Effects.clear();
        SetCase(c);

        LoadSoundAndEffectSets();

        EXPECT_EQ(Sounds.size(), c.loaded ? 1u : 0u) << c.name;
        EXPECT_EQ(Effects.size(), 1u) << c.name;
    }
}

}  // namespace
}  // namespace tk
