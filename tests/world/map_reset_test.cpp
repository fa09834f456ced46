// Resetting a map: read again from its file in its own slot, its waiting
// scripts and actor timed changes dropped, its party parked and returned;
// a failed read leaves the map and the party as they were.

#include "world/world_test.h"

#include "engine/base/error.h"
#include "engine/formats/map_file.h"
#include "engine/hooks/ports.h"
#include "engine/io/game_files.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/world/map_reset.h"
#include "engine/world/update_systems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace tk {
namespace {

using testing::WorldTest;

// Keeps two versions of one map: the file holds two guards, while the live map in slot 0 has a
// renamed guard and two party members the file knows nothing of. What a test finds afterwards
// therefore tells whether it came from the file or was carried over.
class MapResetTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        GameMap stored;
        stored.Name = "Town";
        stored.Actors.resize(2);
        stored.Actors[0].Name = "Character Guard A";
        stored.Actors[1].Name = "Character Guard B";
        // The script writes to the log when the map is entered, so the log shows whether a reset
        // ran the enter event.
        stored.Scripts[0] = testing::Script("Log(\"entered\")");
        // Written before the live copy is changed, so the file keeps the original names and the
        // two actors.
        Write(BuildMapFile(stored));
        source = std::make_unique<FolderFileSource>(folder.path());
        EnginePorts ports;
        ports.library = &library;
        ports.gameFiles = source.get();
        InstallPorts(ports);

        Maps = MapList();
        GameMap town = stored;
        town.Actors[0].Name = "Character Changed";
        town.Actors.resize(4);
        town.Actors[2].Name = "Character Hero";
        town.Actors[3].Name = "Character Mate";
        // Set on the live map after the file was written, so finding it after a reset means it was
        // carried over.
        town.Shown = 1;
        Maps.Append(town);
        GameMap other;
        other.Name = "Other";
        Maps.Append(other);
        Players.resize(1);
        LocalPlayer = 0;
        Players[0].MapIndex = 0;
        Players[0].ControlledMember = 0;
        // The link has two sides: the party record holds the actor's index and the actor holds the
        // player's. Both must agree again after a reset.
        for (int32_t index : {2, 3}) {
            Players[0].Party.emplace_back().ActorIndex = index;
            Maps[0].Actors[size_t(index)].PlayerIndex = 0;
        }
        CallBacks.resize(3);
        CallBacks[0].SavedFrames.emplace_back().MapIndex = 0;  // called into the map: dropped
        CallBacks[1].SavedFrames.emplace_back().MapIndex = 1;  // elsewhere: stays
        // The number serves as a tag by which the tests recognise the surviving entry.
        CallBacks[1].WaitActor = 11;
        CallBacks[2].WaitMap = 0;  // waits on the map: dropped
        // The two differ in object type alone, so the type decides that the character's change is
        // dropped and the door's stays.
        Lerps.resize(2);
        Lerps[0].LerpObject = {ObjectType::Character, Variant(int32_t(0)), 0};
        Lerps[1].LerpObject = {ObjectType::Door, Variant(int32_t(0)), 0};
    }
    // The file name is the map's name plus the extension, which is how ResetMap finds it again.
    void Write(const Bytes& bytes) {
        QFile file(QDir(folder.path()).filePath("Town.qmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    std::vector<QString> Names(int32_t map) {
        std::vector<QString> names;
        for (const Actor& actor : Maps[map].Actors) names.push_back(actor.Name);
        return names;
    }
    std::vector<int32_t> Party() {
        std::vector<int32_t> party;
        for (const PartyMemberRecord& member : Players[0].Party) party.push_back(member.ActorIndex);
        return party;
    }

    QTemporaryDir folder;
    std::unique_ptr<FolderFileSource> source;
};

TEST_F(MapResetTest, TheMapIsReadAgainAndItsPartyComesBack) {
    ResetMap(0, true, false, false);
    // The first name is the file's again, and the party follows the two guards from the file,
    // which puts it back at indices 2 and 3.
    EXPECT_EQ(Names(0), (std::vector<QString>{"Character Guard A", "Character Guard B", "Character Hero",
                                              "Character Mate"}));
    EXPECT_EQ(Players[0].MapIndex, 0);
    EXPECT_EQ(Players[0].ResetMapIndex, -1);
    EXPECT_EQ(Party(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Maps[0].Actors[3].PlayerIndex, 0);
    EXPECT_EQ(Maps[0].Shown, 1);
    EXPECT_EQ(Maps[0].FieldsRefresh, 1);
    ASSERT_EQ(CallBacks.size(), 1u);
    EXPECT_EQ(CallBacks[0].WaitActor, 11);
    ASSERT_EQ(Lerps.size(), 1u);
    EXPECT_EQ(Lerps[0].LerpObject.ObjectType, ObjectType::Door);
    // Still two maps: the file was read into slot 0 and not appended.
    EXPECT_EQ(Maps.UpperBound(), 1);
}

// The newest waiting script is the last entry of CallBacks. Entry 2 waits on the map and would be
// dropped, yet it survives when the legacy setting and the end of the frame come together. Entry 0
// is dropped in all three cases.
TEST_F(MapResetTest, AtTheEndOfTheFrameTheLegacyResetKeepsOnlyTheNewestWaitingScript) {
    struct Case {
        bool legacy, fromEndOfFrame;
        std::vector<int32_t> kept;  // by WaitActor
    };
    const Case cases[] = {
        {true, true, {11, 22}},
        {true, false, {11}},
        {false, true, {11}},
    };
    for (const Case& c : cases) {
        CallBacks.resize(3);
        // Resizing keeps the entries that survived the case before, so each one is emptied before
        // it is filled.
        CallBacks[0] = {};
        CallBacks[0].SavedFrames.emplace_back().MapIndex = 0;
        CallBacks[1] = {};
        CallBacks[1].WaitActor = 11;
        CallBacks[2] = {};
        CallBacks[2].WaitMap = 0;
        CallBacks[2].WaitActor = 22;
        GameSettings.LegacyImmediateResetMap = c.legacy ? -1 : 0;
        ResetMap(0, true, c.fromEndOfFrame, false);
        std::vector<int32_t> kept;
        for (const CallBack& callBack : CallBacks) kept.push_back(callBack.WaitActor);
        EXPECT_EQ(kept, c.kept) << c.legacy << c.fromEndOfFrame;
    }
}

// ResetWanted alone decides whether a reset happens. ResetWithoutEnterEvent merely silences the
// enter event, and by itself it does nothing.
TEST_F(MapResetTest, TheEndOfTheFrameResetsAsTheRequestAsks) {
    InstallWorldSystems();
    GameSettings.LegacyImmediateResetMap = -1;
    struct Case {
        uint8_t request;
        bool reset;
        std::vector<QString> log;
    };
    const Case cases[] = {
        {0, false, {}},
        {ResetWithoutEnterEvent, false, {}},
        {ResetWanted, true, {"entered"}},
        {ResetWanted | ResetWithoutEnterEvent, true, {}},
    };
    for (const Case& c : cases) {
        // Renamed before each case, because an earlier reset has brought the file's name back.
        Maps[0].Actors[0].Name = "Character Changed";
        Maps[0].ResetRequest = c.request;
        // The single entry is also the newest one, so the legacy rule keeps it although it waits
        // on the map being reset.
        CallBacks.resize(1);
        CallBacks[0] = {};
        CallBacks[0].WaitMap = 0;
        RunSystem(SystemSlot::MapReset, 0);
        EXPECT_EQ(Maps[0].Actors[0].Name, c.reset ? "Character Guard A" : "Character Changed") << int(c.request);
        // Take also empties the log: the last case expects nothing although the one before it
        // logged the event.
        EXPECT_EQ(library.Take(), c.log) << int(c.request);
        // A reset uses up the whole request, while a request without ResetWanted stays as it was.
        EXPECT_EQ(Maps[0].ResetRequest, c.reset ? 0 : c.request);
        EXPECT_EQ(CallBacks.size(), 1u);  // the newest waiting script is kept at the end of the frame
    }
}

TEST_F(MapResetTest, AFailedReadLeavesTheMapAsItWasWithItsPartyOnIt) {
    ASSERT_TRUE(QFile::remove(QDir(folder.path()).filePath("Town.qmp")));
    // Stays empty if nothing is raised, so the comparison with the message below also fails when
    // ResetMap returns normally.
    QString error;
    try {
        ResetMap(0, true, false, false);
    } catch (const Error& e) {
        error = e.text;
    }
    EXPECT_EQ(error, "Map file \"Town.qmp\" cannot be found.");
    EXPECT_EQ(Maps[0].Actors[0].Name, "Character Changed");
    EXPECT_EQ(Players[0].MapIndex, 0);
    ASSERT_EQ(Party().size(), 2u);
    // The party may come back at other indices, so each actor is looked up through the party
    // record and not at a fixed 2 or 3. The bound is asserted first because the next lines index
    // with it.
    for (int32_t index : Party()) {
        ASSERT_LT(size_t(index), Maps[0].Actors.size());
        EXPECT_EQ(Maps[0].Actors[size_t(index)].NonExistent, 0);
        EXPECT_EQ(Maps[0].Actors[size_t(index)].PlayerIndex, 0);
    }
    EXPECT_EQ(Names(0)[size_t(Party()[0])], "Character Hero");
    EXPECT_EQ(Maps.UpperBound(), 1);
}

}  // namespace
}  // namespace tk
