// The Inn commands (Inn.Show focuses the inn interface, the Menu, and waits
// until Inn.Done is set), the Loading values, LoadMap on maps loaded and read
// from the game folder, and DOORACTION from a door's script.

#include "objects/object_world.h"

#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/io/game_files.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/map_objects.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/session/interface_runtime.h"
#include "engine/session/loading_progress.h"
#include "engine/session/menu_state.h"
#include "engine/world/frame_update.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace tk::testing {
namespace {

Variant Text(const char* text) { return Variant(QString::fromUtf8(text)); }
// A currency Variant counts ten-thousandths, so callers pass the scaled number: 12.5 is
// Money(125000) and 2.5 is Money(25000).
Variant Money(int64_t scaled) { return Variant::MakeCurrency(scaled); }

class InnCommandsTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        menu = AddMenuInterface();
        GameSettings.InnInterface.Kind = menu;
    }
    int32_t menu = -1;
};

TEST_F(InnCommandsTest, ShowStoresTheInnFocusesItAndWaitsUntilDone) {
    // Both flags start set, so the zeros read back further down show that Inn.Show cleared them.
    Assign("Inn.Done", Text("yes"));
    Assign("Inn.Transaction", Text("yes"));
    // The statement after Inn.Show marks progress: the Guard's AIState stays 0 while the script
    // waits and turns 9 once it goes on.
    RunScript("Inn.Show(\"Welcome\", 12.5, \"Stay\", \"Leave\", \"Sleep well\", \"No money\", \"Lullaby\")|"
              "SET Char(\"Guard\").AIState = 9");
    ASSERT_EQ(FirstErrorLine(), QString());
    ASSERT_EQ(CallBacks.size(), 1u);
    EXPECT_EQ(Call("Inn.Greeting"), Text("Welcome"));
    EXPECT_EQ(Call("Inn.Price"), Money(125000));
    EXPECT_EQ(Call("Inn.Yes"), Text("Stay"));
    EXPECT_EQ(Call("Inn.No"), Text("Leave"));
    EXPECT_EQ(Call("Inn.Night"), Text("Sleep well"));
    EXPECT_EQ(Call("Inn.Poor"), Text("No money"));
    EXPECT_EQ(Call("Inn.Music"), Text("Lullaby"));
    EXPECT_EQ(Call("Inn.Transaction"), Variant(uint8_t(0)));
    EXPECT_EQ(FocusedInterface, menu);

    RunFrames(3, 16);
    EXPECT_EQ(Call("Inn.Done"), Variant(uint8_t(0)));
    EXPECT_EQ(CallBacks.size(), 1u);
    EXPECT_EQ(ActorAt(GuardActor).AIState, 0);

    // The text becomes the boolean byte 1, and one further frame is enough to notice it, drop the
    // callback and run the rest of the script.
    Assign("Inn.Done", Text("yes"));
    EXPECT_EQ(Call("Inn.Done"), Variant(uint8_t(1)));
    RunFrames(1, 16);
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_TRUE(CallBacks.empty());
    EXPECT_EQ(ActorAt(GuardActor).AIState, 9);
}

// Six arguments clear the music; without an inn interface the values are
// stored before the error and nothing waits.
TEST_F(InnCommandsTest, SixArgumentsAndAMissingInterface) {
    struct Row {
        const char* what;
        // Only the sign counts: a negative value takes the interface away, and 0 means the
        // fixture's menu, not map 0.
        int32_t inn;
        const char* error;
    };
    const Row rows[] = {
        {"inn interface", 0, ""},
        {"none", -1, "You need to have an Inn interface in order to use this."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameSettings.InnInterface.Kind = row.inn < 0 ? -1 : menu;
        // Focus, music and the done flag are set to stale values in each pass, so a result left by
        // the row before cannot satisfy the checks.
        FocusInterface(-1);
        InnState.Music = QStringLiteral("old tune");
        InnDone = 1;
        const std::vector<Variant> arguments = {Text("Hello"), Text("3"), Text("Y"), Text("N"), Text("Night"),
                                                Text("Poor")};
        EXPECT_EQ(CallError("Inn.Show", arguments), QString::fromUtf8(row.error));
        EXPECT_EQ(InnState.Music, QString());
        EXPECT_EQ(InnState.Poor, QStringLiteral("Poor"));
        // The price came as the text "3", converted to 3 x 10000. The stored values are the same
        // in both rows; of the state checked, the focus alone differs.
        EXPECT_EQ(InnState.Price, 30000);
        EXPECT_EQ(InnDone, 0);
        EXPECT_EQ(FocusedInterface, row.inn < 0 ? -1 : menu);
    }
}

// The first three assignments pass another type than the one stored: the text "2.5" becomes 25000,
// the integer 42 becomes the text "42", and "on" becomes 1. Reading InnState directly shows that
// the names write to the engine's own state and not to a copy.
TEST_F(InnCommandsTest, TheInnsValuesAreReadAndSetByName) {
    Assign("Inn.Price", Text("2.5"));
    EXPECT_EQ(Call("Inn.Price"), Money(25000));
    EXPECT_EQ(InnState.Price, 25000);
    Assign("Inn.Greeting", Variant(int32_t(42)));
    EXPECT_EQ(InnState.Greeting, QStringLiteral("42"));
    Assign("Inn.Transaction", Text("on"));
    EXPECT_EQ(InnState.Transaction, 1);
    Assign("Inn.Music", Text("Jig"));
    EXPECT_EQ(InnState.Music, QStringLiteral("Jig"));
}

// ---------------------------------------------------------------- loading

using LoadingCommandsTest = ObjectWorldTest;

TEST_F(LoadingCommandsTest, TheLoadingValuesReadWhatTheLoadersWrote) {
    LoadingMapName = QStringLiteral("Cellar");
    LoadingStatus = QStringLiteral("Loading sounds...");
    LoadingProgress = 0.375;
    EXPECT_EQ(Call("Loading.Map"), Text("Cellar"));
    EXPECT_EQ(Call("Loading.Task"), Text("Loading sounds..."));
    EXPECT_EQ(Call("Loading.Progress"), Variant(0.375));
    // Reads only: an assignment changes nothing.
    Assign("Loading.Task", Text("other"));
    EXPECT_EQ(LoadingStatus, QStringLiteral("Loading sounds..."));

    // The percentage is rounded, with halves going to the even neighbour: 0.125 gives 12.5 and so
    // 12, while 0.375 gives 37.5 and so 38. Truncating would fail the second, and rounding halves
    // up would fail the first.
    const struct {
        double progress;
        int32_t percent;
    } rows[] = {{0.0, 0}, {0.125, 12}, {0.375, 38}, {0.994, 99}, {1.0, 100}};
    for (const auto& row : rows) {
        LoadingProgress = row.progress;
        EXPECT_EQ(Call("Loading.Progress100"), Variant(row.percent)) << row.progress;
    }
}

// ---------------------------------------------------------------- LoadMap

// The game folder's files, with the names the loaders ask it for.
class WatchedFolder : public FolderFileSource {
public:
    using FolderFileSource::FolderFileSource;
    // The name is noted before the read is passed on, so a request for a file that does not exist
    // is recorded too.
    std::optional<Bytes> ReadFile(const QString& name, int32_t count = WholeFile) override {
        asked.push_back(name);
        return FolderFileSource::ReadFile(name, count);
    }
    std::vector<QString> asked;
};

// A game folder holding Town.qmp and sub/Town.qmp, with Secret.qmp beside
// it (outside the game's files).
class LoadMapTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        QDir root(folder.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("game/sub")));
        gameFolder = root.filePath(QStringLiteral("game"));
        WriteMap(gameFolder + QStringLiteral("/Town.qmp"), "Town");
        WriteMap(gameFolder + QStringLiteral("/sub/Town.qmp"), "Town");
        // A real file in this place matters: "../Secret" taken from the game folder would reach
        // it, so the error for that name comes from a refusal and not from a missing file.
        WriteMap(root.filePath(QStringLiteral("Secret.qmp")), "Secret");
        source = std::make_unique<WatchedFolder>(gameFolder);
        // The port gets a bare pointer; the fixture's source member keeps ownership and has to
        // live while the commands run.
        InstallPort(&EnginePorts::gameFiles, source.get());
    }

    static void WriteMap(const QString& path, const char* name) {
        GameMap map;
        map.Name = QString::fromUtf8(name);
        // As the flag is saved true but cleared on reading, a true flag after LoadMap was set by
        // LoadMap and not by the file.
        map.Preloaded = true;  // the reader clears it
        const Bytes bytes = BuildMapFile(map);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
                  qint64(bytes.size()));
    }

    QTemporaryDir folder;
    QString gameFolder;
    std::unique_ptr<WatchedFolder> source;
};

TEST_F(LoadMapTest, ALoadedMapOnlyGetsItsFlag) {
    // The change marks the state in memory: it survives only if LoadMap leaves the loaded map
    // alone.
    ActorAt(GuardActor).Name = QStringLiteral("Character Changed");
    Call("LoadMap", {Text(" keep ")});
    EXPECT_TRUE(Maps[KeepMap].Preloaded);
    EXPECT_EQ(Maps.UpperBound(), KeepMap);
    EXPECT_TRUE(source->asked.empty());
    EXPECT_EQ(ActorAt(GuardActor).Name, QStringLiteral("Character Changed"));
}

TEST_F(LoadMapTest, AMapNotLoadedIsReadFromTheGameFolderAndFlagged) {
    Call("LoadMap", {Text("town")});
    // The request carries the script's own spelling plus the extension, while the stored file is
    // Town.qmp, so the folder source has to match without regard to case.
    EXPECT_EQ(source->asked, std::vector<QString>{"town.qmp"});
    ASSERT_EQ(Maps.UpperBound(), KeepMap + 1);
    EXPECT_EQ(Maps[KeepMap + 1].Name.toLower(), QStringLiteral("town"));
    EXPECT_TRUE(Maps[KeepMap + 1].Preloaded);
    EXPECT_FALSE(Maps[KeepMap].Preloaded);
}

// A name from a script never reaches the game's files unless it is a plain
// file name: the loader's not-found error, nothing asked for, nothing read.
TEST_F(LoadMapTest, ANameThatIsNoPlainFileNameReadsNothing) {
    // The names cover a parent folder, a subfolder with either separator, an absolute path and the
    // bare dots. Several of them lead to files that SetUp really wrote.
    const QString names[] = {QStringLiteral("../Secret"), QStringLiteral("sub/Town"), QStringLiteral("sub\\Town"),
                             QDir(folder.path()).filePath(QStringLiteral("Secret")), QStringLiteral("..")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(CallError("LoadMap", {Variant(name)}),
                  QStringLiteral("Map file \"%1.qmp\" cannot be found.").arg(name));
        EXPECT_TRUE(source->asked.empty());
        EXPECT_EQ(Maps.UpperBound(), KeepMap);
    }
}

// ---------------------------------------------------------------- DOORACTION

constexpr float South = std::numbers::pi_v<float> / 2;
// Directions are radians. The two facings are opposite, so the gate's targets below have to be
// opposite too: 1 for South and -1 for North.
constexpr float North = -std::numbers::pi_v<float> / 2;

// The Keep's gate swings away from who opens it; its script 0 opens it and
// its script 1 (run by the opening) marks the Cart.
class DoorActionTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        Door gate;
        gate.Name = QStringLiteral("Gate");
        gate.OpenStyle = 1;
        gate.Scripts[0] = CompiledScript("DOORACTION");
        gate.Scripts[1] = CompiledScript("SET Vehicle(\"Cart\").AIState = 4");
        // The list is replaced, so the gate has index 0, the number the tests pass to
        // RunEventScript and RelatedDoor.
        Maps[KeepMap].Doors = {gate};
        ActorAt(GuardActor).Direction = South;
        ActorAt(ScoutActor).Direction = North;
    }
    static Door& Gate() { return Maps[KeepMap].Doors.at(0); }
};

TEST_F(DoorActionTest, TheActorActingOnTheDoorOpensItFromItsFacing) {
    const struct {
        const char* what;
        int32_t opener;
        float target;
    } rows[] = {{"facing south", GuardActor, 1.0f}, {"facing north", ScoutActor, -1.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a closed gate with no opener and a Cart at 0, or the second row
        // would inherit the first one's results.
        Gate().OpenTarget = 0;
        Gate().OpenedBy = -1;
        ActorAt(CartActor).AIState = 0;
        RelatedValues related = NoRelated;
        related[RelatedActor] = row.opener;
        RunEventScript(ScriptOwnerKind::Door, 0, 0, -1, KeepMap, related, true, true);
        EXPECT_EQ(FirstErrorLine(), QString());
        EXPECT_EQ(Gate().OpenedBy, row.opener);
        EXPECT_EQ(Gate().OpenTarget, row.target);
        // The 4 shows that the opening ran the gate's script 1 within the same call, with no frame
        // in between.
        EXPECT_EQ(ActorAt(CartActor).AIState, 4);
    }
}

// A system script that relates the door and its opener (the door code's)
// opens that door: it has no door of its own.
TEST_F(DoorActionTest, AScriptRelatingTheDoorOpensIt) {
    constexpr int32_t DoorCodeSlot = 11;
    GlobalScripts[DoorCodeSlot] = CompiledScript("DOORACTION");
    RelatedValues related = NoRelated;
    related[RelatedActor] = ScoutActor;
    // The script's owner is the system, so the door can be known only from this related index,
    // counted in the Keep's door list.
    related[RelatedDoor] = 0;
    RunEventScript(ScriptOwnerKind::System, DoorCodeSlot, 0, -1, KeepMap, related, true, true);
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(Gate().OpenedBy, ScoutActor);
    EXPECT_EQ(Gate().OpenTarget, -1.0f);
}

// Outside a door's context there is nothing to open: an error, not a
// silent nothing and never a read past the lists.
TEST_F(DoorActionTest, WithoutADoorOrAnOpenerItRaises) {
    RunScript("DOORACTION");
    EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: Incorrect usage of DOORACTION."));
    // The recorded errors are dropped, or FirstErrorLine would still return the first case's
    // message.
    reports.errors.clear();
    // The door's script, with no one acting on it.
    RunEventScript(ScriptOwnerKind::Door, 0, 0, -1, KeepMap, NoRelated, true, true);
    EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: Incorrect usage of DOORACTION."));
    // The refusal comes before any change: no opener is noted, and script 1 has not touched the
    // Cart.
    EXPECT_EQ(Gate().OpenedBy, -1);
    EXPECT_EQ(ActorAt(CartActor).AIState, 0);
}

}  // namespace
}  // namespace tk::testing
