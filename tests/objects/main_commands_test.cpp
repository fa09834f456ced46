// The Main commands through the dispatcher, on the Keep with a party of
// Guard, Scout and Ranger: saved games in a game user folder of their own,
// the user's settings, money and time, the party, controls pressed through
// a keyboard of the test's frames, and the waits resumed by those frames.

#include "objects/actor_motion_world.h"
#include "objects/object_world.h"
#include "session/message_box_fixture.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/input/input_devices.h"
#include "engine/io/ini.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/message_log.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/saved_games.h"
#include "engine/script/value_ops.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/interface_runtime.h"
#include "engine/world/frame_update.h"
#include "engine/world/input_system.h"
#include "platform/input/key_codes.h"

#include <calvix/calvix.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tk::testing {
namespace {

// Each test assigns or calls a Main command by name and then checks both what the script reads
// back and the engine state behind it, such as Players, Maps, MessageLog or files on disk. SetUp
// builds one shared world: three actors linked both ways with a party, two controls bound to keys,
// and user folders inside a temporary directory. Time passes through Frame, which replaces the set
// of held keys and runs one frame, so a wait started by RunScript resumes only when a test calls
// it. The constants below are positions in lists that SetUp fills, so its order of insertion must
// match them.
constexpr int32_t RangerActor = 3;
constexpr int32_t GuardMember = 0, ScoutMember = 1, RangerMember = 2;
constexpr int32_t JumpControl = 0, FireControl = 1;

Variant L(int32_t v) { return Variant(v); }
Variant T(const char* v) { return Variant(v); }
Variant Texts(std::vector<QString> v) { return Variant(std::move(v)); }

// The key goes into the first binding list as its sole entry, so a control made here answers to
// exactly one key.
InputControl ControlOn(const char* name, int32_t key) {
    InputControl control;
    control.Name = QString::fromUtf8(name);
    control.Bindings[0] = {ControlBinding{KindKey, key}};
    return control;
}

class MainCommandsTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The settings group's reset puts both folders back.
        GameUserFolder = folder.filePath(QStringLiteral("game"));
        UserFolder = folder.filePath(QStringLiteral("user"));
        ASSERT_TRUE(QDir().mkpath(GameUserFolder));
        ASSERT_TRUE(QDir().mkpath(UserFolder));

        // Ranger begins as a full copy of Guard, so statistics and whatever else is not
        // overwritten here are equal for both. It has to be appended before the loops below, which
        // reach it at index 3; this relies on the base world holding three actors.
        Actor ranger = ActorAt(GuardActor);
        ranger.Name = QStringLiteral("Character Ranger");
        ranger.Title = QStringLiteral("Ranger");
        ranger.X = 9 * 16;
        Maps[KeepMap].Actors.push_back(ranger);
        // A change of control snaps the member controlled before to the
        // movement grid: the members fly over ground on a grid of 16.
        calvix::MathInit(16, 256);
        for (int32_t actor : {GuardActor, ScoutActor, RangerActor}) {
            ActorAt(actor).VehicleType = 4;
            ActorAt(actor).BodyShape = {-4, -4, 4, 4, 0, 32, {}, 0, 0};
        }
        Ground(KeepMap);
        // Assigning fresh players drops party, money and points of an earlier test. The list is
        // not resized afterwards in SetUp, so the reference taken on the next line stays valid.
        Players.assign(size_t(PlayerCount), Player{});
        Player& player = Players[0];
        player.MapIndex = KeepMap;
        player.ControlledMember = GuardMember;
        for (int32_t actor : {GuardActor, ScoutActor, RangerActor}) {
            PartyMemberRecord member;
            member.ActorIndex = actor;
            player.Party.push_back(member);
            ActorAt(actor).PlayerIndex = 0;
            // The record is already in the party here, so size minus one is its own position:
            // Guard gets 0, Scout 1 and Ranger 2, the values of the member constants. Actor and
            // party record thus point at each other, and a test that moves one side must keep the
            // other in step.
            ActorAt(actor).PartySlot = int32_t(player.Party.size()) - 1;
        }
        LocalPlayer = 0;

        // The order fixes the indices JumpControl 0 and FireControl 1, which the wait signals are
        // expected to carry.
        InputControls = {ControlOn("Jump", input::KeyJ), ControlOn("Fire", input::KeyF)};
        // Frame changes the keys by assigning to the member alone, so the device has to read that
        // set itself and not a copy taken here.
        KeyboardDevice = std::make_unique<KeyFrames>(down);
    }
    void TearDown() override {
        // SetUp chose a grid of 16 for the library, a setting that outlasts the fixture object; 32
        // is set for whatever runs next.
        calvix::MathInit(32, 256);
        ObjectWorldTest::TearDown();
    }

    // One frame of 16 ms with these keys down.
    void Frame(std::initializer_list<int32_t> keys = {}) {
        // The set is replaced, not added to. A key held over two frames must be named in both
        // calls, and a call without keys releases everything, which is what lets the next call
        // count as a new press.
        down = keys;
        RunFrames(1, 16);
    }

    // Money is stored as a whole number of ten-thousandths, so an amount of 5 reads as 50000 here
    // and can be compared exactly.
    static int64_t Money() { return Players[0].Money; }
    // The member counts as absent from the party while its record stays in place, so the positions
    // of the others do not shift.
    static void Out(int32_t actor) { ActorAt(actor).NonExistent = 1; }

    QTemporaryDir folder;
    std::set<int32_t> down;
};

// ---------------------------------------------------------------- saved games

TEST_F(MainCommandsTest, SaveToThenLoadFromBringsBackTheSlotsGame) {
    // The saved values 7 and 70 differ from the later 3 and 30, so a load that did nothing would
    // show. After the load the script adds 1 to the restored 7, giving 8, or 80000 in stored
    // units; 40000 would mean it had counted on in the old game.
    Assign("Main.Money", L(7));
    Assign("Main.Points", L(70));
    Call("Main.SaveTo", {L(1)});
    ASSERT_EQ(reports.errors, std::vector<QString>{});
    EXPECT_TRUE(QFile::exists(QDir(GameUserFolder).filePath(QStringLiteral("SAVE1.qSV"))));
    EXPECT_EQ(Call("Main.Saves"), L(1));

    Assign("Main.Money", L(3));
    Assign("Main.Points", L(30));
    // The script goes on in the loaded game.
    RunScript("Main.LoadFrom(1)|SET Main.Money = Main.Money + 1");
    EXPECT_EQ(reports.errors, std::vector<QString>{});
    EXPECT_EQ(Call("Main.Money"), Variant::MakeCurrency(80000));
    EXPECT_EQ(Call("Main.Points"), L(70));
    EXPECT_FALSE(QFile::exists(BackupFilePath())) << "the backup is removed after the load";
}

// The slot file exists but its content cannot be read as a game. The amount set just before the
// call must survive, the backup must be gone afterwards, and the unreadable file itself is left
// where it was.
TEST_F(MainCommandsTest, LoadFromABrokenSlotKeepsTheRunningGame) {
    QFile broken(SlotFilePath(2));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a saved game");
    broken.close();
    Assign("Main.Money", L(5));
    Call("Main.LoadFrom", {L(2)});
    EXPECT_EQ(Money(), 50000);
    EXPECT_EQ(Call("Main.PrimaryMember"), L(GuardMember));
    EXPECT_FALSE(QFile::exists(BackupFilePath()));
    EXPECT_TRUE(QFile::exists(SlotFilePath(2)));
}

// Slot 0 holds a valid game with 9 while the running one has 4. Ending at 40000 and not 90000
// shows that a load gives up before touching the slot when it has no backup to fall back on.
TEST_F(MainCommandsTest, AFailedBackupLoadsNothingAndIsReported) {
    Assign("Main.Money", L(9));
    Call("Main.SaveTo", {L(0)});
    Assign("Main.Money", L(4));
    // A folder where the backup would go: the backup cannot be written.
    ASSERT_TRUE(QDir().mkpath(BackupFilePath()));
    Call("Main.LoadFrom", {L(0)});
    EXPECT_EQ(Money(), 40000) << "the slot was not loaded";
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_TRUE(reports.errors[0].contains(BackupFilePath())) << reports.errors[0].toStdString();
}

// Unlike a failed save, a load from a slot without a file is no error: the second statement still
// runs and sets the points.
TEST_F(MainCommandsTest, LoadFromAMissingSlotDoesNothingAndTheScriptGoesOn) {
    Assign("Main.Money", L(6));
    RunScript("Main.LoadFrom(3)|SET Main.Points = 11");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(Call("Main.Points"), L(11));
    EXPECT_EQ(Money(), 60000);
    EXPECT_FALSE(QFile::exists(BackupFilePath())) << "no backup was written";
}

TEST_F(MainCommandsTest, AFailedSaveIsAScriptErrorAndNotCounted) {
    // A folder at the slot's path makes the file impossible to write, which forces the failure
    // without depending on access rights.
    ASSERT_TRUE(QDir().mkpath(SlotFilePath(1)));
    RunScript("Main.SaveTo(1)|SET Main.Points = 1");
    EXPECT_NE(FirstErrorLine(), QString()) << "the failure reaches the script";
    // Points start at 0 in the fresh player, so 0 here means the statement after the save did not
    // run.
    EXPECT_EQ(Call("Main.Points"), L(0)) << "the script stopped at the save";
    EXPECT_EQ(Call("Main.Saves"), L(0));
}

TEST_F(MainCommandsTest, SlotNumbersRoundHalfToEvenAndOnlyFilesCount) {
    // Opening for writing is enough to create empty files: existence is tested by path, not by
    // content. The second name shows that a negative slot number is an ordinary one.
    for (const char* name : {"SAVE2.qSV", "SAVE-1.qSV"}) {
        QFile file(QDir(GameUserFolder).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder named like a slot must not count as a saved game. It serves two cases: slot 4
    // directly, and 3.5, which rounds to the even 4.
    ASSERT_TRUE(QDir().mkpath(SlotFilePath(4)));
    const struct {
        Variant slot;
        int32_t exists;
    } cases[] = {{Variant(1.5), 1}, {Variant(2.5), 1}, {L(2), 1}, {Variant(3.5), 0}, {L(1), 0},
                 {L(-1), 1},        {T("2"), 1},       {L(4), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Call("Main.SaveExists", {c.slot}), L(c.exists)) << ValueText(c.slot).toStdString();

    EXPECT_EQ(CallError("Main.Delete", {L(7)}), QString()) << "a missing file is no error";
    // 2.5 rounds to 2, so the file created above as slot 2 is the one deleted.
    Call("Main.Delete", {Variant(2.5)});
    EXPECT_FALSE(QFile::exists(SlotFilePath(2)));
    EXPECT_EQ(CallError("Main.SaveExists", {T("two")}), QStringLiteral("Type mismatch"));
}

TEST_F(MainCommandsTest, SaveAndLoadOpenTheirMenuAndWaitUntilItCloses) {
    const std::pair<const char*, int32_t> menus[] = {{"Main.Save", SaveSlotListBox}, {"Main.Load", LoadSlotListBox}};
    for (const auto& [command, box] : menus) {
        SCOPED_TRACE(command);
        BuiltInMessageBox& menu = MessageBoxes[size_t(box)];
        // Stale values are planted so that opening has something to reset: the selection and the
        // cursor must go to the default 2, and the reveal time from 500 back to 0.
        menu.DefaultOption = 2;
        menu.SelectedOption = 0;
        menu.RevealTime = 500;
        ActorAt(GuardActor).MovementX = 1;
        Assign("Main.Points", L(0));
        RunScript((std::string(command) + "|SET Main.Points = 1").c_str());
        ASSERT_EQ(FirstErrorLine(), QString());
        EXPECT_EQ(MenuState, box);
        EXPECT_TRUE(menu.Visible);
        EXPECT_EQ(menu.RevealTime, 0);
        EXPECT_EQ(menu.SelectedOption, 2);
        EXPECT_EQ(menu.CursorRow, 2.0f);
        EXPECT_EQ(ActorAt(GuardActor).MovementX, 0) << "the controlled member stops";
        // The rest of the script is parked as one callback; its statement has not run yet.
        ASSERT_EQ(CallBacks.size(), 1u);

        Frame();
        Frame();
        EXPECT_EQ(Call("Main.Points"), L(0)) << "waits while the menu is open";
        // Closing the menu and resuming the script happen within this one frame, since no further
        // frame runs before the points are read.
        Frame({input::KeyEscape});
        EXPECT_EQ(MenuState, 0);
        EXPECT_TRUE(CallBacks.empty());
        EXPECT_EQ(Call("Main.Points"), L(1));
        // A frame without keys releases Escape. Without it the second pass would find the key
        // still held and not newly pressed.
        Frame();
    }
}

// ---------------------------------------------------------------- settings

TEST_F(MainCommandsTest, SettingsReadBackAndRefuseNamesThatBreakTheFile) {
    // Nothing is stored yet, so the third argument comes back as the default. The read after the
    // save uses other letter case to show that section and key ignore it.
    EXPECT_EQ(Call("Main.LoadSetting", {T("Game"), T("Level"), T("none")}), T("none"));
    Call("Main.SaveSetting", {T("Game"), T("Level"), L(4)});
    EXPECT_EQ(Call("Main.LoadSetting", {T("game"), T("LEVEL"), T("none")}), T("4"));
    // A line break inside a value would start a new line in the file and could damage the next
    // key. Each break becomes one space, and the pair \r\n counts as a single break.
    Call("Main.SaveSetting", {T("Game"), T("Note"), T("first\r\nsecond\nthird")});
    EXPECT_EQ(Call("Main.LoadSetting", {T("Game"), T("Note"), T("")}), T("first second third"));
    EXPECT_EQ(Call("Main.LoadSetting", {T("Game"), T("Level"), T("")}), T("4")) << "the next key is whole";
    // An empty value is stored as an entry of its own, so the default "none" is not returned for
    // it.
    Call("Main.SaveSetting", {T("Game"), T("Level"), Variant()});
    EXPECT_EQ(Call("Main.LoadSetting", {T("Game"), T("Level"), T("none")}), T("")) << "an empty value is kept";

    QFile file(UserSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept to compare the whole file after the refused calls. A check of single
    // settings would miss a stray line written before the refusal.
    const QByteArray before = file.readAll();
    file.close();
    const struct {
        const char *section, *key, *error;
    } refused[] = {
        {"Game", "a=b", "The setting key \"a=b\" cannot hold \"]\", \"=\" or a line break."},
        {"Game", "a]", "The setting key \"a]\" cannot hold \"]\", \"=\" or a line break."},
        {"Game", "a\nb", "The setting key \"a\nb\" cannot hold \"]\", \"=\" or a line break."},
        {"Game", "a\rb", "The setting key \"a\rb\" cannot hold \"]\", \"=\" or a line break."},
        {"Ga]me", "Level", "The setting section \"Ga]me\" cannot hold \"]\", \"=\" or a line break."},
        {"Ga=me", "Level", "The setting section \"Ga=me\" cannot hold \"]\", \"=\" or a line break."},
        {"Ga\r\nme", "Level", "The setting section \"Ga\r\nme\" cannot hold \"]\", \"=\" or a line break."},
    };
    // The section and the key are held to the same characters, and the message names the one at
    // fault with its text unchanged, line breaks included.
    for (const auto& c : refused)
        EXPECT_EQ(CallError("Main.SaveSetting", {T(c.section), T(c.key), T("x")}), QString::fromUtf8(c.error));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "nothing was written";
}

// ---------------------------------------------------------------- money, time and game values

TEST_F(MainCommandsTest, MoneyIsNeverNegativeAndKeepsFourDecimals) {
    Assign("Main.Money", L(-5));
    EXPECT_EQ(Money(), 0);
    // Four decimals are kept by rounding: 12.34567 times 10000 is 123456.7, stored as 123457. The
    // formatted text then rounds 12.3457 to two decimals, giving $12.35.
    Assign("Main.Money", Variant(12.34567));
    EXPECT_EQ(Money(), 123457);
    EXPECT_EQ(Call("Main.Money"), Variant::MakeCurrency(123457));
    EXPECT_EQ(Call("Main.MoneyFormatted"), T("$12.35"));
    EXPECT_EQ(AssignError("Main.MoneyFormatted", L(3)),
              QStringLiteral("You cannot change the amount of money through this formatted command."));
    EXPECT_EQ(Money(), 123457);
}

// The first case is 25 hours, 3 minutes, 4 seconds and a half: 90184.5 seconds less a day of 86400
// leaves 3784.5, shown as 01:03:04 with the fraction dropped. Exactly one day gives zero again,
// while one second less still shows 23:59:59.
TEST_F(MainCommandsTest, PlayTimeIsATimeOfDayThatWrapsAfterADay) {
    const struct {
        int32_t milliseconds;
        const char *semicolon, *slash;
    } cases[] = {
        {((25 * 60 + 3) * 60 + 4) * 1000 + 500, "01:03:04", "01h 03m 04s"},
        {86399000, "23:59:59", "23h 59m 59s"},
        {86400000, "00:00:00", "00h 00m 00s"},
        {0, "00:00:00", "00h 00m 00s"},
        {(9 * 60 + 7) * 1000, "00:09:07", "00h 09m 07s"},
    };
    for (const auto& c : cases) {
        PlayTime = c.milliseconds;
        EXPECT_EQ(Call("Main.PlayTimeSemicolon"), T(c.semicolon)) << c.milliseconds;
        EXPECT_EQ(Call("Main.PlayTimeSlash"), T(c.slash)) << c.milliseconds;
    }
}

TEST_F(MainCommandsTest, BoundValuesAndPlainReads) {
    // Speed is held at zero or above, whereas points, a few lines on, may go negative.
    Assign("Main.Speed", L(-1));
    EXPECT_EQ(GameSpeed, 0.0f);
    Assign("Main.Speed", Variant(2.5));
    EXPECT_EQ(Call("Main.Speed"), Variant(2.5f));
    Assign("Main.Points", L(-40));
    EXPECT_EQ(Players[0].Points, -40);
    Assign("Main.SaveDisabled", T("yes"));
    EXPECT_EQ(SaveDisabled, 1);
    // The flag reads back as a byte with value 1, not as the text assigned; words such as "yes"
    // and "on" are converted on the way in.
    EXPECT_EQ(Call("Main.SaveDisabled"), Variant(uint8_t(1)));
    EXPECT_EQ(AssignError("Main.SaveDisabled", T("maybe")), QStringLiteral("Boolean \"maybe\" is invalid."));
    StepCount = 321;
    // The assignment leaves the count alone: the read still gives 321, not 5.
    Assign("Main.Steps", L(5));
    EXPECT_EQ(Call("Main.Steps"), L(321));
    SaveCount = 4;
    EXPECT_EQ(Call("Main.Saves"), L(4));

    Assign("Main.Paused", T("on"));
    EXPECT_TRUE(GamePaused);
    EXPECT_EQ(Call("Main.Paused"), Variant(uint8_t(1)));
    Assign("Main.Paused", L(0));
    EXPECT_EQ(Call("Main.Paused"), Variant(uint8_t(0)));
}

// The session's game definition is read again for the new game, with a
// partial reset of the data.
class CountedReload : public RecordingReports {
public:
    // Only a partial reload is counted. A full one adds 0, so the expected total of 1 fails both
    // when no reload happens and when the wrong kind is asked for.
    void LoadGameInformation(bool full) override { reloads += full ? 0 : 1; }
    int32_t reloads = 0;
};

TEST_F(MainCommandsTest, RestartBeginsTheGameAgain) {
    CountedReload session;
    // The ports are copied so that the session can be swapped and the rest kept. The object is
    // local to the test, so the fixture's reports must be installed again before it goes out of
    // scope, or the port would be left pointing at a destroyed object.
    EnginePorts ports = InstalledPorts();
    ports.session = &session;
    InstallPorts(ports);
    Call("Main.Restart");
    // An expectation and not an assertion, so that a failure still reaches the lines that put the
    // port back.
    EXPECT_EQ(session.reloads, 1);
    ports.session = &reports;
    InstallPorts(ports);
}

TEST_F(MainCommandsTest, NamesOfStatisticsAndEquipmentAreas) {
    EXPECT_EQ(Call("Main.Statistics"), Texts({QStringLiteral("Health"), QStringLiteral("Strength")}));
    EXPECT_EQ(Call("Main.EquipmentAreas"), Texts({QStringLiteral("Hand")}));
    // With the lists emptied the commands answer with an empty array of texts, not with an error
    // or an empty value.
    Statistics.clear();
    EquipmentAreas.clear();
    EXPECT_EQ(Call("Main.Statistics"), Texts({}));
    EXPECT_EQ(Call("Main.EquipmentAreas"), Texts({}));
}

// Two equal texts in a row must give two entries; one entry would mean the second was folded into
// the first.
TEST_F(MainCommandsTest, SystemMessagesAreNotMerged) {
    Call("Main.SystemMessage", {T("Door locked")});
    Call("Main.SystemMessage", {T("Door locked")});
    ASSERT_EQ(MessageLog.size(), 2u);
    EXPECT_EQ(MessageLog[1].Text, QStringLiteral("Door locked"));
}

// ---------------------------------------------------------------- the party

TEST_F(MainCommandsTest, PartyListsTheMembersInThePartyByNameOrPosition) {
    Out(ScoutActor);
    // With the wildcard setting on, members are named by party position. Ranger stays P2 although
    // Scout is left out, so the numbers are not closed up.
    EXPECT_EQ(Call("Main.Party"), Texts({QStringLiteral("Character Guard"), QStringLiteral("Character Ranger")}));
    GameSettings.LegacyActorPWildcard = -1;
    EXPECT_EQ(Call("Main.Party"), Texts({QStringLiteral("P0"), QStringLiteral("P2")}));
    for (int32_t actor : {GuardActor, RangerActor}) Out(actor);
    EXPECT_EQ(Call("Main.Party"), Texts({}));
}

// The bounds are tried just outside the valid range 0 to 2, on both sides. A member that exists
// but is absent is refused with a different message, and after the three refusals control is still
// with Guard.
TEST_F(MainCommandsTest, PrimaryMemberRefusesMissingAndAbsentMembers) {
    EXPECT_EQ(Call("Main.PrimaryMember"), L(GuardMember));
    Out(ScoutActor);
    EXPECT_EQ(AssignError("Main.PrimaryMember", L(-1)), QStringLiteral("Party member \"-1\" does not exist."));
    EXPECT_EQ(AssignError("Main.PrimaryMember", L(3)), QStringLiteral("Party member \"3\" does not exist."));
    EXPECT_EQ(AssignError("Main.PrimaryMember", L(ScoutMember)),
              QStringLiteral("Party member \"1\" (Character Scout) is currently not in the party, and therefore can't "
                             "be controlled."));
    EXPECT_EQ(Players[0].ControlledMember, GuardMember);
    // The last position is there; 1.5 rounds to the even 2.
    Assign("Main.PrimaryMember", Variant(1.5));
    EXPECT_EQ(Players[0].ControlledMember, RangerMember);
    EXPECT_EQ(Call("Main.PrimaryMember"), L(RangerMember));
}

// The search walks the party in one direction from the current member, wraps at the ends and takes
// the first member that is present and has health. From Guard at 0, backward wraps to Ranger at 2;
// with Ranger fallen it goes on to Scout at 1. If no other qualifies, control stays where it was.
TEST_F(MainCommandsTest, SwitchPrimaryMemberSkipsAbsentAndFallenMembers) {
    const struct {
        const char* what;
        std::vector<int32_t> out, fallen;
        int32_t start;
        Variant backward;
        int32_t controlled;
    } cases[] = {
        {"forward", {}, {}, GuardMember, T("no"), ScoutMember},
        {"forward past an absent member", {ScoutActor}, {}, GuardMember, L(0), RangerMember},
        {"forward past a fallen member", {}, {ScoutActor}, GuardMember, L(0), RangerMember},
        {"forward wraps", {}, {}, RangerMember, L(0), GuardMember},
        {"backward wraps", {}, {}, GuardMember, T("yes"), RangerMember},
        {"backward past a fallen member", {}, {RangerActor}, GuardMember, L(1), ScoutMember},
        {"nobody else qualifies", {ScoutActor}, {RangerActor}, GuardMember, L(0), GuardMember},
    };
    for (const auto& c : cases) {
        // Absence and health left by the previous case are undone first, so the cases do not
        // depend on their order.
        for (int32_t actor : {GuardActor, ScoutActor, RangerActor}) {
            ActorAt(actor).NonExistent = 0;
            ActorAt(actor).StatisticValues[HealthStatistic].Current = 40;
        }
        for (int32_t actor : c.out) Out(actor);
        for (int32_t actor : c.fallen) ActorAt(actor).StatisticValues[HealthStatistic].Current = 0;
        // The start is written directly, not through Main.PrimaryMember, which would refuse an
        // absent member and run the change of control.
        Players[0].ControlledMember = c.start;
        EXPECT_EQ(CallError("Main.SwitchPrimaryMember", {c.backward}), QString()) << c.what;
        EXPECT_EQ(Players[0].ControlledMember, c.controlled) << c.what;
    }
    // An HP of exactly 1 is enough.
    ActorAt(ScoutActor).NonExistent = 0;
    // The last case left Ranger at 0 health, so Scout is the sole candidate. If 1 were too low,
    // control would remain with Guard.
    ActorAt(ScoutActor).StatisticValues[HealthStatistic].Current = 1;
    Players[0].ControlledMember = GuardMember;
    Call("Main.SwitchPrimaryMember", {L(0)});
    EXPECT_EQ(Players[0].ControlledMember, ScoutMember);
}

// With no controlled member and everyone absent, the search has no starting member to come back to
// and nobody to find. It must still end, without an error and with -1 unchanged.
TEST_F(MainCommandsTest, SwitchPrimaryMemberEndsWithoutAControlledMember) {
    Players[0].ControlledMember = -1;
    for (int32_t actor : {GuardActor, ScoutActor, RangerActor}) Out(actor);
    EXPECT_EQ(CallError("Main.SwitchPrimaryMember", {L(0)}), QString());
    EXPECT_EQ(Players[0].ControlledMember, -1);
    Players[0].Party.resize(1);
    Players[0].ControlledMember = GuardMember;
    ActorAt(GuardActor).NonExistent = 0;
    Call("Main.SwitchPrimaryMember", {L(0)});
    EXPECT_EQ(Players[0].ControlledMember, GuardMember) << "a party of one has no one to switch to";
}

// Each present member gets the whole amount, not a share of it, and the absent one gets nothing.
// The record holds whole numbers: 12.5 is credited as 12.
TEST_F(MainCommandsTest, ExperienceGoesToTheMembersInTheParty) {
    Out(ScoutActor);
    Call("Main.Experience", {Variant(12.5)});
    EXPECT_EQ(Players[0].Party[GuardMember].Experience, 12);
    EXPECT_EQ(Players[0].Party[ScoutMember].Experience, 0);
    EXPECT_EQ(Players[0].Party[RangerMember].Experience, 12);
}

// ---------------------------------------------------------------- controls and waits

TEST_F(MainCommandsTest, ControlsAnswerDownPressedAndReleased) {
    // The three reads happen without a frame between them, so they describe the same moment. Over
    // the frames below, Control stays 1 while the key is held, ControlDown is 1 just in the frame
    // of the press, and ControlUp just in the frame of the release.
    const auto states = [&] {
        return std::vector<Variant>{Call("Main.Control", {T("jump")}), Call("Main.ControlDown", {T("Jump")}),
                                    Call("Main.ControlUp", {T("Jump")})};
    };
    // A first frame without keys gives a known state before the press, since a press is a change
    // from one frame to the next.
    Frame();
    EXPECT_EQ(states(), (std::vector<Variant>{L(0), L(0), L(0)}));
    Frame({input::KeyJ});
    EXPECT_EQ(states(), (std::vector<Variant>{L(1), L(1), L(0)}));
    Frame({input::KeyJ});
    EXPECT_EQ(states(), (std::vector<Variant>{L(1), L(0), L(0)}));
    Frame();
    EXPECT_EQ(states(), (std::vector<Variant>{L(0), L(0), L(1)}));
    for (const char* command : {"Main.Control", "Main.ControlDown", "Main.ControlUp"}) {
        EXPECT_EQ(ErrorOf([&] { Command(command, true, L(1), {T("Jump")}); }),
                  QStringLiteral("You cannot alter a control's pressed state."));
    }
    EXPECT_EQ(CallError("Main.Control", {T("Duck")}), QStringLiteral("Control \"Duck\" does not exist."));
}

TEST_F(MainCommandsTest, WaitControlSignalsNameTheControls) {
    // Builds the nine values expected of a wait signal. What varies is the seventh: a single
    // control stands there bare, while several values are nested as an array of their own. For
    // WaitControl2 that array begins with the all-or-any flag, followed by control indices in the
    // order of the arguments.
    const auto signal = [](std::vector<Variant> controls) {
        return Variant(std::vector<Variant>{L(SignalWait), L(WaitAll), L(0), L(-1), L(0), L(-1),
                                            controls.size() == 1 ? controls[0] : Variant(std::move(controls)), L(-1),
                                            L(-1)});
    };
    const ScriptValue one = Command("Main.WaitControl", false, {}, {T("Fire")});
    EXPECT_EQ(one.ObjectType, ObjectType::Signal);
    EXPECT_EQ(one.Value, signal({L(FireControl)}));
    EXPECT_EQ(Command("Main.WaitControl2", false, {}, {T("yes"), T("Fire"), T("Jump")}).Value,
              signal({Variant(uint8_t(1)), L(FireControl), L(JumpControl)}));
    // Names may also come as one array of texts, which is spread out as if they had been given one
    // by one.
    EXPECT_EQ(Command("Main.WaitControl2", false, {}, {L(0), Texts({QStringLiteral("Jump")})}).Value,
              signal({Variant(uint8_t(0)), L(JumpControl)}));
    // This signal has no control in the seventh place; the condition sits in the fifth, as
    // WaitNoFocus.
    EXPECT_EQ(Command("Main.WaitInterfaces", false).Value,
              Variant(std::vector<Variant>{L(SignalWait), L(WaitAll), L(0), L(-1), L(WaitNoFocus), L(-1), L(-1),
                                           L(-1), L(-1)}));
}

TEST_F(MainCommandsTest, WaitControlResumesOnThePress) {
    RunScript("Main.WaitControl(\"Jump\")|SET Main.Points = 1");
    ASSERT_EQ(FirstErrorLine(), QString());
    // A press of another control must leave the script waiting, and the empty frame after it shows
    // that the release does not resume it either.
    Frame({input::KeyF});
    Frame();
    EXPECT_EQ(Players[0].Points, 0);
    Frame({input::KeyJ});
    EXPECT_EQ(Players[0].Points, 1);
    EXPECT_TRUE(CallBacks.empty());
}

TEST_F(MainCommandsTest, WaitControl2WaitsForAllInOneFrameOrForAny) {
    RunScript("Main.WaitControl2(1, \"Jump\", \"Fire\")|SET Main.Points = 1");
    ASSERT_EQ(FirstErrorLine(), QString());
    // Both keys end up down, but Jump was pressed in this frame and Fire in the next, so the wait
    // for all is not met. The empty frame that follows releases both, which makes the next frame a
    // press of both together.
    Frame({input::KeyJ});
    Frame({input::KeyJ, input::KeyF});  // Jump is held, not pressed, in this frame
    Frame();
    EXPECT_EQ(Players[0].Points, 0);
    Frame({input::KeyJ, input::KeyF});
    EXPECT_EQ(Players[0].Points, 1);

    // Jump and Fire are still held from the last frame; they are released so that the second wait
    // starts with no key down.
    Frame();
    RunScript("Main.WaitControl2(\"no\", \"Jump\", \"Fire\")|SET Main.Points = 2");
    Frame();
    EXPECT_EQ(Players[0].Points, 1);
    Frame({input::KeyF});
    EXPECT_EQ(Players[0].Points, 2);
    EXPECT_TRUE(CallBacks.empty());
}

// ---------------------------------------------------------------- interfaces

class MainInterfaceTest : public MainCommandsTest {
protected:
    void SetUp() override {
        MainCommandsTest::SetUp();
        menu = AddMenuInterface();
        // Options is a copy of the menu interface, hidden so that a test can see it being shown
        // when it takes the focus. Both indices are kept because the tests compare them with
        // FocusedInterface.
        GameMap options = Maps[menu];
        options.Name = QStringLiteral("Options");
        options.Shown = 0;
        optionsMap = Maps.Append(std::move(options));
    }
    int32_t menu = -1, optionsMap = -1;
};

// With no focus the name reads as an empty text. Assigning looks the name up without regard to
// case, shows the hidden interface and focuses it; the read then gives the stored spelling.
TEST_F(MainInterfaceTest, InterfaceNamesAndTakesTheFocus) {
    EXPECT_EQ(Call("Main.Interface"), T(""));
    Assign("Main.Interface", T("options"));
    EXPECT_EQ(FocusedInterface, optionsMap);
    EXPECT_EQ(Maps[optionsMap].Shown, 1);
    EXPECT_EQ(Call("Main.Interface"), T("Options"));
}

TEST_F(MainInterfaceTest, ChangeInterfaceSwitchesTheFocusedOneOffUnlessKept) {
    // Without a focus keep is not read.
    Call("Main.ChangeInterface", {T("Options")});
    EXPECT_EQ(FocusedInterface, optionsMap);
    // The menu is visible but did not have the focus, so there was no interface to switch off.
    EXPECT_EQ(Maps[menu].Shown, 1);

    Call("Main.ChangeInterface", {T("Menu"), L(1)});
    EXPECT_EQ(FocusedInterface, menu);
    EXPECT_EQ(Maps[optionsMap].Shown, 1) << "kept";

    Call("Main.ChangeInterface", {T("Options"), T("no")});
    EXPECT_EQ(FocusedInterface, optionsMap);
    EXPECT_EQ(Maps[menu].Shown, 0) << "switched off";

    // The name is resolved before anything is switched off. Otherwise a mistyped name would leave
    // the player with Options hidden and nothing in its place.
    EXPECT_EQ(CallError("Main.ChangeInterface", {T("Nowhere"), L(0)}),
              QStringLiteral("Interface file \"Nowhere.qui\" cannot be found."));
    EXPECT_EQ(FocusedInterface, optionsMap);
    EXPECT_EQ(Maps[optionsMap].Shown, 1) << "an unknown name changes nothing";
}

TEST_F(MainInterfaceTest, ChangeInterfaceLeavesTheInterfaceInputOnAndRunsNoTrigger) {
    // The interface input set waits for J's release: disabling it on the
    // way would complete the release and run its trigger.
    InputBinding release;
    release.Kind = KindKey | BindingOnPress | BindingOnRelease;
    release.Code = input::KeyJ;
    // The binding is put in the state of a press already seen, with the release still to come.
    release.States[0] = 1;
    InputTrigger trigger;
    trigger.Bindings = {release};
    trigger.Script = CompiledScript("SET Main.Points = 5");
    InputSet set;
    set.Triggers = {trigger};
    InputSets.push_back(set);
    GameSettings.InterfaceInput.Index = int32_t(InputSets.size()) - 1;
    FocusInterface(menu);
    // An assertion, because the test proves nothing unless focusing the menu has switched the
    // input set on.
    ASSERT_EQ(InputSets.back().Enabled[0], 1);
    KeyStates[input::KeyJ] = 0x80;

    Call("Main.ChangeInterface", {T("Options"), L(0)});
    EXPECT_EQ(Players[0].Points, 0) << "no trigger ran";
    // The state is still 1, so the wait for the release outlived the switch; points at 5 would
    // mean the trigger's script had run.
    EXPECT_EQ(InputSets.back().Triggers[0].Bindings[0].States[0], 1);
    EXPECT_EQ(FocusedInterface, optionsMap);
    EXPECT_EQ(Maps[menu].Shown, 0);
    KeyStates[input::KeyJ] = 0;
}

TEST_F(MainInterfaceTest, WaitInterfacesResumesOnceNoInterfaceHasTheFocus) {
    FocusInterface(menu);
    RunScript("Main.WaitInterfaces|SET Main.Points = 1");
    ASSERT_EQ(FirstErrorLine(), QString());
    Frame();
    EXPECT_EQ(Players[0].Points, 0);
    // Dropping the focus does not resume the script by itself; the condition is tested in the
    // frame that follows.
    FocusInterface(-1);
    Frame();
    EXPECT_EQ(Players[0].Points, 1);
}

}  // namespace
}  // namespace tk::testing
