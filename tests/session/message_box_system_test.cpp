// A play session driven by key frames through the frame update: box 0's
// choices, and the save and load menus writing, naming and loading slots.

#include "engine/session/message_box_system.h"

#include "engine/hooks/host_port.h"
#include "engine/input/input_devices.h"
#include "engine/io/ini.h"
#include "engine/language/symbol_table.h"
#include "engine/load/data_defaults.h"
#include "engine/model/message_log.h"
#include "engine/script/saved_games.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/logs.h"
#include "engine/session/message_box_text.h"
#include "engine/objects/start_engine.h"
#include "engine/world/editor_views.h"
#include "engine/world/shell_port.h"
#include "platform/input/key_codes.h"
#include "session/message_box_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <set>

namespace tk::testing {
namespace {

using input::KeyDown;
using input::KeyEscape;
using input::KeyReturn;

// Runs the started engine on null host and editor views, with the game and user folders inside one
// temporary folder. Tests set the keys in down, run whole frames, and read the outcome from
// MenuState, MessageBoxes, the files and the run log.
class MessageBoxSessionTest : public MessageBoxTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        InitializeSymbols();
        CurrentHost = HostProgram::Player;
        EnginePorts ports;
        ports.host = &host;
        ports.views = &views;
        ASSERT_TRUE(StartEngine(ports).empty());
        // Comes after StartEngine because the base fixture copies the installed ports and replaces
        // the render port alone; the host and views given above stay in place.
        MessageBoxTest::SetUp();
        GameUserFolder = folder.filePath(QStringLiteral("game"));
        UserFolder = folder.filePath(QStringLiteral("user"));
        ASSERT_TRUE(QDir().mkpath(GameUserFolder));
        ASSERT_TRUE(QDir().mkpath(UserFolder));
        ASSERT_TRUE(OpenLog(folder.filePath(QStringLiteral("log.txt"))));
        PlayingFlag = true;
        InitializeData(true);
        // InitializeData has run since the base fixture sized the players, so the size is set
        // again; the key checks read Players[0].
        Players.resize(1);
        InitializeMessageBoxes(true);
        // No key may count as held from an earlier test, or the first press here would not be a
        // new one.
        KeyStates = {};
        PreviousKeyStates = {};
        KeyboardDevice = std::make_unique<KeyFrames>(down);
    }
    void TearDown() override {
        CloseLog();
        // The device keeps a reference to down, a member of this fixture, so it has to go before
        // the fixture does.
        KeyboardDevice.reset();
        PlayingFlag = false;
        InitializeData(true);
        GameUserFolder.clear();
        UserFolder.clear();
        CurrentHost = HostProgram::Editor;
        MessageBoxTest::TearDown();
    }

    // One pass of the frame update with these keys down.
    void Frame(std::initializer_list<int32_t> keys = {}) {
        // The set is replaced, not added to: a key missing from the list is let go. The same key
        // in two successive calls is one long press, not two.
        down = keys;
        FrameElapsed = 16;
        UpdateFrame();
    }
    // A key pressed for one frame and let go in the next.
    void Tap(int32_t key) {
        // The empty second frame releases the key, so that a following Tap of the same key is a
        // new press.
        Frame({key});
        Frame();
    }
    // Enough frames for the selector to arrive.
    void Glide() {
        // A 16 ms update moves the selector 0.16 of a row, so seven cover one row and ten leave
        // some to spare.
        for (int i = 0; i < 10; ++i) Frame();
    }
    QString RunLog() const {
        QFile file(folder.filePath(QStringLiteral("log.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // A saved game at the path, from the running game.
    void SaveAt(const QString& path) { ASSERT_NO_THROW(SaveGame(path)); }

    // The installed ports point at these two members; the base TearDown installs empty ports
    // before they are destroyed.
    NullHost host;
    NullEditorViews views;
    QTemporaryDir folder;
    std::set<int32_t> down;
};

TEST_F(MessageBoxSessionTest, AChoiceIsPickedWithTheArrowsOnceTheSelectorArrives) {
    SetMessageBoxText(QStringLiteral("Pick\\QRed\\QGreen\\QBlue"));
    const BuiltInMessageBox& box = MessageBoxes[0];
    Tap(KeyDown);
    EXPECT_EQ(box.SelectedOption, 1);
    EXPECT_LT(box.CursorRow, 1.0f) << "the selector is still gliding";
    Glide();
    EXPECT_EQ(box.CursorRow, 1.0f);
    Frame({KeyReturn});
    // Choice numbers count from 0, so the second choice, "Green", is number 1.
    EXPECT_EQ(box.Options[size_t(box.SelectedOption)].Number, 1);
    EXPECT_TRUE(Players[0].EnterDown && !Players[0].EnterHeld) << "confirm is left to the script that asked";
    EXPECT_EQ(MenuState, 0);
}

TEST_F(MessageBoxSessionTest, APagedTextTurnsOnEachPressOfConfirm) {
    BuiltInMessageBox& box = MessageBoxes[0];
    box.HeightSetting = 4;
    LayoutMessageBox(QString::fromUtf8("l1\xC2\xB6l2\xC2\xB6l3\xC2\xB6l4\xC2\xB6l5\xC2\xB6l6"), {}, false, QString());
    // Each frame is updated, then drawn: the drawing reveals the text.
    const auto frame = [&](std::initializer_list<int32_t> keys) {
        Frame(keys);
        RevealMessageBoxText(box, FrameElapsed, TextInterval);
    };
    frame({KeyReturn});  // pressed before the page is full: swallowed
    // Thirty frames of 16 ms are 480 ms, time enough for the first page to be revealed and wait
    // for confirm.
    for (int i = 0; i < 30; ++i) frame({});
    ASSERT_TRUE(box.PageFull);
    EXPECT_EQ(box.FirstLine, 0);
    // Each round presses for one frame and releases in the next, so one confirm moves the text by
    // one line. The ten frames after it reveal the line that came in, which the next confirm
    // needs.
    for (int32_t page = 1; page <= 2; ++page) {
        frame({KeyReturn});
        frame({});
        EXPECT_EQ(box.FirstLine, page);
        for (int i = 0; i < 10; ++i) frame({});
    }
    // The last page does not count as full, since nothing is left to turn to; TextRevealed is what
    // marks the end of the text.
    EXPECT_FALSE(box.PageFull);
    EXPECT_TRUE(box.TextRevealed);
}

TEST_F(MessageBoxSessionTest, TheSaveMenuNamesTheSlotAndSavesIt) {
    OpenSlotMenu(SaveSlotListBox);
    // Frame and not Tap: the key stays down into the name box, which the next confirm frame relies
    // on.
    Frame({KeyReturn});
    ASSERT_EQ(MenuState, SlotNameBox);
    const BuiltInMessageBox& name = MessageBoxes[SlotNameBox];
    EXPECT_TRUE(name.Visible);
    EXPECT_EQ(name.Text, QStringLiteral("New name for slot 1:"));
    EXPECT_EQ(name.InputText, QStringLiteral("Slot 1"));
    // Still the same press, as no frame without the key came between.
    Frame({KeyReturn});
    EXPECT_EQ(MenuState, SlotNameBox) << "the held key does not confirm the name";

    Frame();
    // Quotes and a trailing space are what an ini file easily loses; the checks below want the
    // name back from the settings file character for character.
    MessageBoxes[size_t(MenuState)].InputText = QStringLiteral("\"Inn\" ");  // typed on the game window
    Frame({KeyReturn});
    ASSERT_EQ(MenuState, SavedNoticeBox);
    // The menu counts slots from 1 but files and keys from 0: "slot 1" is SAVE0.qSV and the key
    // Slot0.
    EXPECT_TRUE(QFile::exists(QDir(GameUserFolder).filePath(QStringLiteral("SAVE0.qSV"))));
    EXPECT_EQ(ReadIniString(UserSettingsPath(), QStringLiteral("Save"), QStringLiteral("Slot0"), QString()),
              QStringLiteral("\"Inn\" "));
    // The load menu must show the new name at once, without being opened again.
    EXPECT_EQ(MessageBoxes[LoadSlotListBox].Options[0].Glyphs, CharacterGlyphs(QStringLiteral("\"Inn\" ")));
    EXPECT_EQ(MessageBoxes[SavedNoticeBox].Text, SavedNoticeText);
    Frame();
    Frame({KeyEscape});
    EXPECT_EQ(MenuState, 0);
    for (int32_t index : {SaveSlotListBox, SlotNameBox, SavedNoticeBox})
        EXPECT_FALSE(MessageBoxes[size_t(index)].Visible) << index;
}

// The reason is shown in the message log and kept in the error log; a disk
// that takes no line for the error log either still shows it, and the run
// log keeps it.
TEST_F(MessageBoxSessionTest, AFailedSaveIsShownAsSuch) {
    // A folder in the way of the slot's file.
    ASSERT_TRUE(QDir().mkpath(SlotFilePath(1)));
    // The order matters: the first round writes the error log, and the second replaces that file
    // with a folder of the same name. The remove succeeds only if the first round did leave a
    // file.
    for (const bool errorLogWritable : {true, false}) {
        SCOPED_TRACE(errorLogWritable ? "the error log takes the line" : "the error log cannot be written");
        const QString errorLog = QDir(GameUserFolder).filePath(ErrorLogName);
        if (!errorLogWritable) {
            ASSERT_TRUE(QFile::remove(errorLog) && QDir().mkpath(errorLog));
        }
        // Emptied so that the single entry counted below comes from this round.
        MessageLog.clear();
        OpenSlotMenu(SaveSlotListBox);
        // Down moves from the first slot to the second, whose path, SAVE1.qSV, is the one blocked
        // by a folder.
        Tap(KeyDown);
        Glide();
        Tap(KeyReturn);
        ASSERT_EQ(MenuState, SlotNameBox);
        Frame({KeyReturn});
        ASSERT_EQ(MenuState, SavedNoticeBox);
        EXPECT_EQ(MessageBoxes[SavedNoticeBox].Text, SaveFailedText);
        EXPECT_TRUE(MessageBoxes[SavedNoticeBox].Visible);
        ASSERT_EQ(MessageLog.size(), 1u);
        EXPECT_TRUE(MessageLog[0].Text.contains(QStringLiteral("SAVE1.qSV"))) << MessageLog[0].Text.toStdString();
        // With a folder in place of the error log, the line is looked for in the run log instead.
        QFile file(errorLogWritable ? errorLog : folder.filePath(QStringLiteral("log.txt")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("SAVE1.qSV"));
        Frame();
        Frame({KeyEscape});
        ASSERT_EQ(MenuState, 0);
    }
}

// Escape steps back one menu at a time: from the name to the slot list, then out. Each key is
// released in between so that it counts again, and no slot file may be written on the way.
TEST_F(MessageBoxSessionTest, EscapeInTheNameEntryGoesBackToTheSlots) {
    OpenSlotMenu(SaveSlotListBox);
    Tap(KeyReturn);
    Tap(KeyEscape);
    EXPECT_EQ(MenuState, SaveSlotListBox);
    EXPECT_FALSE(MessageBoxes[SlotNameBox].Visible);
    Tap(KeyEscape);
    EXPECT_EQ(MenuState, 0);
    EXPECT_FALSE(QFile::exists(SlotFilePath(0)));
}

TEST_F(MessageBoxSessionTest, ALoadedSlotClosesTheMenuAndDropsTheBackup) {
    SaveAt(SlotFilePath(0));
    OpenSlotMenu(LoadSlotListBox);
    Frame({KeyReturn});
    EXPECT_EQ(MenuState, 0);
    EXPECT_FALSE(MessageBoxes[LoadSlotListBox].Visible);
    EXPECT_FALSE(QFile::exists(BackupFilePath()));
    // The backup file is already gone at this point, so the run log is the evidence that it was
    // made before the load.
    EXPECT_TRUE(RunLog().contains(QStringLiteral("Saving game to \"%1\"").arg(BackupFilePath())));
}

TEST_F(MessageBoxSessionTest, ABrokenSlotRestoresTheRunningGameFromTheBackup) {
    QFile broken(SlotFilePath(1));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a saved game");
    broken.close();
    // A recognisable play time marks the running game; if the restore failed or the broken slot
    // left its traces, it would be lost.
    PlayTime = 123456;
    OpenSlotMenu(LoadSlotListBox);
    Tap(KeyDown);
    Glide();
    Frame({KeyReturn});
    ASSERT_EQ(MenuState, LoadFailureBox);
    EXPECT_EQ(MessageBoxes[LoadFailureBox].Text, LoadFailureText);
    const QString log = RunLog();
    const qsizetype backup = log.indexOf(QStringLiteral("Saving game to \"%1\"").arg(BackupFilePath()));
    const qsizetype slot = log.indexOf(QStringLiteral("Loading game from \"%1\"").arg(SlotFilePath(1)));
    const qsizetype restore = log.indexOf(QStringLiteral("Loading game from \"%1\"").arg(BackupFilePath()));
    // A missing line gives -1, so the chain of comparisons fails if any of the three steps did not
    // happen or came out of order.
    EXPECT_TRUE(backup >= 0 && backup < slot && slot < restore) << log.toStdString();
    EXPECT_FALSE(QFile::exists(BackupFilePath()));
    EXPECT_GE(PlayTime, 123456) << "the running game goes on";

    MessageBoxes[LoadSlotListBox].Visible = false;  // as a rebuilding load leaves it
    // The confirm that chose the slot is still down; it must be let go before the next press can
    // close the failure box.
    Frame();
    Frame({KeyReturn});
    EXPECT_EQ(MenuState, LoadSlotListBox);
    EXPECT_TRUE(MessageBoxes[LoadSlotListBox].Visible) << "the menu that has the keys is shown";
    EXPECT_FALSE(MessageBoxes[LoadFailureBox].Visible);
}

TEST_F(MessageBoxSessionTest, AFailedBackupRefusesTheLoad) {
    SaveAt(SlotFilePath(0));
    // A folder in the way of the backup.
    ASSERT_TRUE(QDir().mkpath(BackupFilePath()));
    OpenSlotMenu(LoadSlotListBox);
    Frame({KeyReturn});
    ASSERT_EQ(MenuState, LoadFailureBox);
    EXPECT_EQ(MessageBoxes[LoadFailureBox].Text, BackupFailedText);
    EXPECT_FALSE(RunLog().contains(QStringLiteral("Loading game from \"%1\"").arg(SlotFilePath(0))))
        << "the slot was not loaded";
    // Slot 0 exists, so the call gets as far as the blocked backup.
    EXPECT_EQ(LoadGameWithBackup(SlotFilePath(0)), SlotLoad::BackupFailed);
    // The backup is blocked here as well, yet the answer is Missing: the slot is looked for before
    // a backup is tried.
    EXPECT_EQ(LoadGameWithBackup(SlotFilePath(3)), SlotLoad::Missing);
}

// A path that merely exists is not enough for a slot. The load has to stop before the backup, so
// the run log must hold no saving line.
TEST_F(MessageBoxSessionTest, AFolderInPlaceOfASlotIsNoSavedGame) {
    ASSERT_TRUE(QDir().mkpath(SlotFilePath(2)));
    EXPECT_EQ(LoadGameWithBackup(SlotFilePath(2)), SlotLoad::Missing);
    EXPECT_FALSE(RunLog().contains(QStringLiteral("Saving game to \"%1\"").arg(BackupFilePath())))
        << "the running game was not backed up and reloaded";
}

TEST_F(MessageBoxSessionTest, BoxesZeroToSixHoldThePlayersControls) {
    // What the world's input step asks of the started engine.
    EXPECT_FALSE(Shell().BuiltInMessageBoxOpen());
    // Box 7 is the first that does not hold the controls, and it stays visible to the end, so the
    // later answers come from boxes 6 and 0.
    MessageBoxes[7].Visible = true;
    EXPECT_FALSE(Shell().BuiltInMessageBoxOpen());
    MessageBoxes[6].Visible = true;
    EXPECT_TRUE(Shell().BuiltInMessageBoxOpen());
    // Hidden first, so that box 0, shown by SetMessageBoxText, is alone responsible for the last
    // answer.
    MessageBoxes[6].Visible = false;
    SetMessageBoxText(QStringLiteral("Hello"));
    EXPECT_TRUE(Shell().BuiltInMessageBoxOpen());
}

}  // namespace
}  // namespace tk::testing
