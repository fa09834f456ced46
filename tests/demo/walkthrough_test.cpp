// The scripted walk-through: its driver on the player's test game (keys
// reaching the game's input states, the walk's own clock, a step that times
// out, a session that ends early, an empty save slot), and the demo played
// through from the start menu.

#include "examples/demo/walkthrough.h"

#include "examples/demo/demo_layout.h"
#include "examples/demo/demo_project.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/input/input_devices.h"
#include "engine/model/game_state.h"
#include "engine/session/audio_backend.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/globals.h"
#include "engine/model/game_map.h"
#include "engine/model/script_state.h"
#include "engine/world/frame_update.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/sprite_pose.h"
#include "engine/world/targets.h"
#include "platform/input/key_codes.h"
#include "player/frm_start.h"
#include "player/player_host.h"
#include "player/player_start.h"
#include "support/own_data_home.h"
#include "support/player_package.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace tk::demo {
namespace {

using testing::BuildPlayerPackage;
using testing::PlayerPackage;
using testing::PlayerPackageOptions;

// The player's start-up and its start menu on a game, as the walk-through
// program makes them; everything is put back afterwards.
class WalkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's user folder (its saved games) is the test's own.
        ASSERT_TRUE(dataHome.isValid());
        QString error;
        ASSERT_TRUE(StartSdl(error)) << error.toStdString();
        SessionGlobals::ResetAll();
        ASSERT_TRUE(StartPlayerEngine().empty());
        run.quit = [] {};
        run.openUrl = [](const QUrl&) { return false; };
    }
    void TearDown() override {
        DeleteMenuWindows();
        ReleaseAudio();
        SessionGlobals::ResetAll();
        InstallPorts({});
    }

    void OpenMenu(const QString& package) {
        ASSERT_TRUE(frmStart::Initialize(run, package));
        ASSERT_NE(frmStart::ShowMenu(run), nullptr);
    }

    testing::OwnDataHome dataHome;
    StartMenuRun run;
};

// The driver on the player's test game, whose start script pauses, then
// quits.
class WalkDriverTest : public WalkFixture {
protected:
    void OpenGame(const PlayerPackageOptions& options) {
        game = BuildPlayerPackage(options);
        ASSERT_NO_FATAL_FAILURE(OpenMenu(game->package));
    }

    std::unique_ptr<PlayerPackage> game;
};

constexpr int32_t LongPause = 600000;

PlayerPackageOptions Pausing(int32_t milliseconds) {
    PlayerPackageOptions options;
    options.quitAfterMilliseconds = milliseconds;
    return options;
}

bool KeyIsDown(uint8_t code) { return (KeyStates[code] & 0x80) != 0; }

WalkStep NewGame() {
    WalkStep step;
    step.name = QStringLiteral("new game");
    step.action = StepAction::NewGame;
    return step;
}

WalkStep CloseBox() {
    WalkStep step;
    step.name = QStringLiteral("close");
    step.action = StepAction::CloseBox;
    return step;
}

WalkStep Play(const QString& name, std::vector<KeyFrame> keys, KeyFrame hold, std::function<bool()> condition,
              int32_t frameLimit = 20) {
    WalkStep step;
    step.name = name;
    step.keys = std::move(keys);
    step.hold = std::move(hold);
    step.condition = std::move(condition);
    step.waitsFor = name;
    step.frameLimit = frameLimit;
    return step;
}

TEST_F(WalkDriverTest, KeysReachTheGameAsTheKeyboardReportsThem) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(Pausing(LongPause)));
    int32_t elapsed = 0;
    std::vector<WalkStep> steps{
        NewGame(),
        // Held until the game's own keyboard state shows it.
        Play(QStringLiteral("right held"), {}, {input::KeyRight}, [] { return KeyIsDown(input::KeyRight); }),
        // Down for one frame, up the next, while right stays held.
        Play(QStringLiteral("space tapped"), {{input::KeySpace, input::KeyRight}, {input::KeyRight}},
             {input::KeyRight},
             [] {
                 return !KeyIsDown(input::KeySpace) && (PreviousKeyStates[input::KeySpace] & 0x80) != 0 &&
                        KeyIsDown(input::KeyRight);
             }),
        Play(QStringLiteral("right let go"), {}, {}, [&elapsed] {
            elapsed = FrameElapsed;
            return !KeyIsDown(input::KeyRight);
        }),
        CloseBox(),
    };
    WalkOptions options;
    options.frameMilliseconds = 25;
    const WalkResult result = RunWalk(run, steps, options);
    ASSERT_TRUE(result.passed) << result.lines.back().toStdString();
    ASSERT_EQ(result.lines.size(), steps.size());
    EXPECT_EQ(result.lines[0], QStringLiteral("ok    new game"));
    EXPECT_TRUE(result.lines[2].startsWith(QStringLiteral("ok    space tapped: "))) << result.lines[2].toStdString();
    EXPECT_EQ(result.lines[4], QStringLiteral("ok    close"));
    // The game's time moved by the walk's frames alone.
    EXPECT_EQ(elapsed, 25);
    // Back at the start menu, with no key left held.
    EXPECT_NE(run.menu, nullptr);
    EXPECT_FALSE(KeyIsDown(input::KeyRight));
}

// A step may take its whole frame limit: a condition that first holds
// after that many frames passes; one frame fewer allowed times it out.
TEST_F(WalkDriverTest, AStepMayTakeExactlyItsFrameLimit) {
    constexpr int32_t Frames = 4;
    ASSERT_NO_FATAL_FAILURE(OpenGame(Pausing(LongPause)));
    // The condition is asked once after each frame: its nth answer comes
    // after n frames.
    int32_t exactChecks = 0, shortChecks = 0;
    WalkStep last = Play(QStringLiteral("short"), {}, {}, [&shortChecks] { return ++shortChecks >= Frames; }, Frames - 1);
    last.waitsFor = QStringLiteral("the frames");
    const std::vector<WalkStep> steps{
        NewGame(),
        Play(QStringLiteral("exact"), {}, {}, [&exactChecks] { return ++exactChecks >= Frames; }, Frames),
        last,
        CloseBox(),
    };
    const WalkResult result = RunWalk(run, steps);
    EXPECT_FALSE(result.passed);
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[1], QStringLiteral("ok    exact: 4 frames"));
    EXPECT_EQ(result.lines[2], QStringLiteral("FAIL  short: timed out after 3 frames waiting for the frames"));
}

// What the walk reports and where it stops, for each way a step fails.
TEST_F(WalkDriverTest, AFailedStepSaysWhatItWaitedForAndEndsTheWalk) {
    struct Case {
        const char* name;
        PlayerPackageOptions game;
        WalkStep step;
        QString line;
    };
    WalkStep never = Play(QStringLiteral("wait"), {}, {}, [] { return false; }, 5);
    never.waitsFor = QStringLiteral("the sky to fall");
    WalkStep early = never;
    early.frameLimit = 100000;
    WalkStep load;
    load.name = QStringLiteral("load");
    load.action = StepAction::LoadGame;
    load.slot = 2;
    PlayerPackageOptions broken;
    broken.gameState = testing::PlayerGameState::Broken;
    const Case cases[] = {
        {"timed out", Pausing(LongPause), never,
         QStringLiteral("FAIL  wait: timed out after 5 frames waiting for the sky to fall")},
        {"the game quit", Pausing(50), early,
         QStringLiteral("FAIL  wait: the session ended while waiting for the sky to fall")},
        {"an empty slot", Pausing(LongPause), load, QStringLiteral("FAIL  load: slot 3 holds no saved game")},
        // A box would wait for a user: it fails the walk instead.
        {"a box", broken, NewGame(),
         QStringLiteral("FAIL  new game: a message box \"State Error\" said: Cannot load game information from "
                        "file:\r\nINTRO.qst")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenGame(c.game));
        std::vector<WalkStep> steps{c.step, CloseBox()};
        if (c.step.action == StepAction::Play) steps.insert(steps.begin(), NewGame());
        std::vector<QString> printed;
        WalkOptions options;
        options.print = [&printed](const QString& line) { printed.push_back(line); };
        const WalkResult result = RunWalk(run, steps, options);
        EXPECT_FALSE(result.passed);
        ASSERT_FALSE(result.lines.empty());
        EXPECT_EQ(result.lines.back(), c.line);
        EXPECT_EQ(printed, result.lines);
        // The close box is never reached; the menu is back.
        EXPECT_EQ(result.lines.size(), steps.size() - 1);
        EXPECT_NE(run.menu, nullptr);
        DeleteMenuWindows();
    }
}

class DemoWalkTest : public WalkFixture {};

// The index of the first passed line of the step after the given one; -1
// when there is none.
qsizetype LineOf(const std::vector<QString>& lines, const QString& step, qsizetype after = -1) {
    for (qsizetype i = after + 1; i < qsizetype(lines.size()); ++i)
        if (lines[size_t(i)].startsWith(QStringLiteral("ok    ") + step)) return i;
    return -1;
}

QString At(const std::vector<QString>& lines, qsizetype index) {
    return index >= 0 && index < qsizetype(lines.size()) ? lines[size_t(index)] : QString();
}

// "on <map> at (x, y)" of a line; empty when it names no place.
QString Place(const QString& line) {
    const QRegularExpression place(QStringLiteral("on \\S+ at \\([^)]*\\)"));
    return place.match(line).captured(0);
}

// The whole demo from the start menu, each step's condition holding within
// its frames; the lines say what the world showed: the reply of each
// choice, the house reached through the door, the item and its log line,
// and the loaded game where it was saved with the item.
TEST_F(DemoWalkTest, PlaysThroughFromNewGameToTheLoadedSave) {
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    const DemoProject project = BuildDemoProject(output.path());
    ASSERT_NO_FATAL_FAILURE(OpenMenu(project.paths.package));
    const std::vector<WalkStep> steps = DemoWalk();
    const WalkResult result = RunWalk(run, steps);
    const std::vector<QString>& lines = result.lines;
    QString all;
    for (const QString& line : lines) all += line + QLatin1Char('\n');
    ASSERT_TRUE(result.passed) << all.toStdString();
    ASSERT_EQ(lines.size(), steps.size());
    EXPECT_TRUE(QFileInfo(SlotFilePath(SaveSlot)).isFile());

    // Each answer's reply is the one of its choice.
    const qsizetype yes = LineOf(lines, QStringLiteral("choose \"%1\"").arg(ChoiceYes));
    const qsizetype no = LineOf(lines, QStringLiteral("choose \"%1\"").arg(ChoiceNo));
    ASSERT_GE(yes, 0);
    ASSERT_GT(no, yes);
    EXPECT_TRUE(At(lines, LineOf(lines, QStringLiteral("answer"), yes)).contains(ReplyYes)) << all.toStdString();
    EXPECT_TRUE(At(lines, LineOf(lines, QStringLiteral("answer"), no)).contains(ReplyNo)) << all.toStdString();

    const struct {
        QString step;
        QString shows;
    } outcomes[] = {
        {QStringLiteral("open the door"), QStringLiteral("on %1 at").arg(HouseMapName)},
        {QStringLiteral("walk up to the pick-up"),
         QStringLiteral("%1 held: %2 (was 0), the log says \"%3\"").arg(ItemName).arg(ItemCountGiven).arg(PickUpLogLine)},
        {QStringLiteral("check the items"), QStringLiteral("%1 held: %2").arg(ItemName).arg(ItemCountGiven)},
    };
    for (const auto& outcome : outcomes)
        EXPECT_TRUE(At(lines, LineOf(lines, outcome.step)).contains(outcome.shows)) << outcome.step.toStdString();

    // Loaded where it was saved: the same map and position.
    const QString saved = Place(At(lines, LineOf(lines, QStringLiteral("choose \"%1\"").arg(MenuSave))));
    EXPECT_TRUE(saved.startsWith(QStringLiteral("on %1 at (").arg(HouseMapName))) << all.toStdString();
    EXPECT_EQ(Place(At(lines, LineOf(lines, QStringLiteral("load the saved game")))), saved);
}

// The local player's controlled character: its map and index.
struct PartyActor {
    int32_t map = -1;
    int32_t actor = -1;
};

std::optional<PartyActor> ControlledCharacter() {
    if (LocalPlayer < 0 || size_t(LocalPlayer) >= Players.size()) return std::nullopt;
    const int32_t map = Players[size_t(LocalPlayer)].MapIndex;
    if (!Maps.Contains(map)) return std::nullopt;
    const int32_t actor = LocalControlledActor(map);
    if (MapActor(map, actor) == nullptr) return std::nullopt;
    return PartyActor{map, actor};
}

// The new game past its title screen, the character free to move.
std::vector<WalkStep> PastTheTitle() {
    std::vector<WalkStep> steps{NewGame()};
    steps[0].condition = [] { return ControlledCharacter().has_value(); };
    steps[0].waitsFor = QStringLiteral("the party on its map");
    steps.push_back(Play(QStringLiteral("leave the title screen"), Tap(KeyAction), {}, [] {
        const std::optional<PartyActor> party = ControlledCharacter();
        return party && MapActor(party->map, party->actor)->CanMove != 0;
    }));
    return steps;
}

// The walking key held until the character's centre has passed the centre
// of the cell along the key's axis.
WalkStep WalkInto(uint8_t key, Cell cell) {
    return Play(QStringLiteral("walk to (%1, %2)").arg(cell.x).arg(cell.y), {}, {key}, [key, cell] {
        const std::optional<PartyActor> party = ControlledCharacter();
        if (!party) return false;
        const Actor& a = *MapActor(party->map, party->actor);
        switch (key) {
            case KeyWalkLeft: return a.X <= float(CellCentre(cell.x));
            case KeyWalkRight: return a.X >= float(CellCentre(cell.x));
            case KeyWalkUp: return a.Y <= float(CellCentre(cell.y));
            default: return a.Y >= float(CellCentre(cell.y));
        }
    }, 120);
}

// Every key let go, then the character's drawn direction after one frame.
WalkStep DrawnDirection(int32_t& direction) {
    return Play(QStringLiteral("stand"), {}, {}, [&direction] {
        const std::optional<PartyActor> party = ControlledCharacter();
        if (!party) return false;
        direction = ChooseSpriteDirection(party->map, party->actor);
        return true;
    });
}

// Directions 0 to 7 clockwise from west; a new game starts facing south.
TEST_F(DemoWalkTest, TheHeroFacesTheWayHeWalked) {
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    const DemoProject project = BuildDemoProject(output.path());
    ASSERT_NO_FATAL_FAILURE(OpenMenu(project.paths.package));
    const struct {
        const char* name;
        uint8_t key;
        Cell to;
        int32_t direction;
    } walks[] = {
        {"left", KeyWalkLeft, {StartCell.x - 1, StartCell.y}, 0},
        {"up", KeyWalkUp, {StartCell.x - 1, StartCell.y - 1}, 2},
        {"right", KeyWalkRight, {StartCell.x, StartCell.y - 1}, 4},
        {"down", KeyWalkDown, StartCell, 6},
    };
    std::vector<int32_t> drawn(std::size(walks), -1);
    int32_t atStart = -1;
    std::vector<WalkStep> steps = PastTheTitle();
    steps.push_back(DrawnDirection(atStart));
    for (size_t i = 0; i < std::size(walks); ++i) {
        steps.push_back(WalkInto(walks[i].key, walks[i].to));
        steps.push_back(DrawnDirection(drawn[i]));
    }
    steps.push_back(CloseBox());
    const WalkResult result = RunWalk(run, steps);
    ASSERT_TRUE(result.passed) << result.lines.back().toStdString();
    EXPECT_EQ(atStart, 6);
    for (size_t i = 0; i < std::size(walks); ++i) EXPECT_EQ(drawn[i], walks[i].direction) << walks[i].name;
}

// Each closed door, walked into from the side where it is met: the
// village's from the south, where its leaf at the picture's foot stops the
// character in front of the picture; the house's from the room to its
// north, where the wall stops him above the picture's head. He comes within
// one frame's way of that line and never crosses it, so he is never behind
// the door's picture.
TEST_F(DemoWalkTest, AClosedDoorStopsTheHeroOutsideItsPictureFromEitherSide) {
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    const DemoProject project = BuildDemoProject(output.path());
    ASSERT_NO_FATAL_FAILURE(OpenMenu(project.paths.package));
    constexpr int32_t PushFrames = 12;
    WalkOptions options;
    // The character's way in one frame: his speed (units per ms) times this.
    options.frameMilliseconds = 60;
    struct Push {
        int32_t nearest = 0;  // toward the door: the least top edge, or the greatest bottom edge
        float way = 0;
    };
    Push village{INT32_MAX, 0}, house{INT32_MIN, 0};
    const auto pushing = [&options](uint8_t key, Push& push) {
        return Play(QStringLiteral("push against the door"), {}, {key},
                    [&options, key, &push, frames = 0]() mutable {
                        const std::optional<PartyActor> party = ControlledCharacter();
                        if (!party) return false;
                        const Actor& a = *MapActor(party->map, party->actor);
                        const CollisionBox box = GetActorBounds(a);
                        push.nearest =
                            key == KeyWalkUp ? std::min(push.nearest, box.y1) : std::max(push.nearest, box.y2);
                        push.way = a.Speed * float(options.frameMilliseconds);
                        return ++frames >= PushFrames;
                    },
                    PushFrames);
    };
    std::vector<WalkStep> steps = PastTheTitle();
    steps.push_back(WalkInto(KeyWalkRight, {VillageDoorUseCell.x, StartCell.y}));
    steps.push_back(WalkInto(KeyWalkUp, VillageDoorUseCell));
    steps.push_back(pushing(KeyWalkUp, village));
    steps.push_back(Play(QStringLiteral("open the door"), Tap(KeyAction), {},
                         [] {
                             const std::optional<PartyActor> party = ControlledCharacter();
                             return party && Maps[party->map].Name == HouseMapName;
                         },
                         300));
    steps.push_back(pushing(KeyWalkDown, house));
    // Where the wall stopped him, the house's door still takes him out.
    steps.push_back(Play(QStringLiteral("open the house's door"), Tap(KeyAction), {},
                         [] {
                             const std::optional<PartyActor> party = ControlledCharacter();
                             if (!party || Maps[party->map].Name != VillageMapName) return false;
                             const Actor& a = *MapActor(party->map, party->actor);
                             return int32_t(a.X) / CellUnits == VillageArrivalCell.x &&
                                    int32_t(a.Y) / CellUnits == VillageArrivalCell.y;
                         },
                         300));
    steps.push_back(CloseBox());
    const WalkResult result = RunWalk(run, steps, options);
    ASSERT_TRUE(result.passed) << result.lines.back().toStdString();

    const int32_t villagePictureFoot = (VillageDoorCell.y + 1) * CellUnits;
    EXPECT_GE(village.nearest, villagePictureFoot);
    EXPECT_LT(float(village.nearest), float(villagePictureFoot) + village.way + 1);
    const int32_t housePictureHead = (HouseDoorCell.y + 1 - DoorPictureRows) * CellUnits;
    EXPECT_LE(house.nearest, housePictureHead);
    EXPECT_GT(float(house.nearest), float(housePictureHead) - house.way - 1);
}

}  // namespace
}  // namespace tk::demo
