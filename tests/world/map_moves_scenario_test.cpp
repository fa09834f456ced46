// Lights, speakers and fields moved between the maps and interfaces of a
// game read from files our writers made (the town, the harbour, the heads-up
// display and the menu, with the global map behind them), with recording
// audio; and a map reset with its party on it.

#include "world/world_test.h"

#include "engine/formats/map_buckets.h"
#include "engine/formats/map_file.h"
#include "engine/hooks/ports.h"
#include "engine/io/game_files.h"
#include "engine/load/map_file_loading.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/world/lighting.h"
#include "engine/world/map_preparation.h"
#include "engine/world/map_reset.h"
#include "engine/world/object_moves.h"
#include "engine/world/placement.h"
#include "engine/world/update_systems.h"
#include "engine/world/weather.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <numbers>
#include <vector>

namespace tk::testing {
namespace {

// Keeps starting, placing, moving and stopping a channel in separate lists, so a test can tell a
// sound that was moved while playing from one that was stopped and started again.
class RecordingAudio : public NullSessionPort {
public:
    uint32_t StartLoopingChannel(int32_t sound, float) override {
        started.push_back(sound);
        // Each start gets a new number, from 70 up. Two starts can thus be told apart, and none
        // gets 0, the value a speaker without a channel holds.
        return nextChannel++;
    }
    void StopChannel(uint32_t channel) override { stopped.push_back(channel); }
    void PlayChannelAt(uint32_t channel, const Vector3& at, float, float, float, float, float) override {
        placed.emplace_back(channel, at);
    }
    void MoveChannel(uint32_t channel, const Vector3& at) override { moved.emplace_back(channel, at); }
    void ReportError(const QString& text) override { errors.push_back(text); }
    std::vector<int32_t> started;
    std::vector<uint32_t> stopped;
    std::vector<std::pair<uint32_t, Vector3>> placed, moved;
    std::vector<QString> errors;
    uint32_t nextChannel = 70;
};

// The world's own preparation and placement behind the port.
class PreparingWorld : public NullWorldPort {
public:
    // The tk:: is needed: the bare name would find this member first and call itself without end.
    void PrepareMap(int32_t mapIndex, bool showProgress) override { tk::PrepareMap(mapIndex, showProgress); }
    void RegisterActorCollision(int32_t mapIndex, int32_t actorIndex) override {
        tk::RegisterActorCollision(mapIndex, actorIndex);
    }
};

constexpr int32_t Sun = int32_t(0xFF202020u);

// Shines in a full circle, red only and without fall-off, so a grid point it reaches differs
// clearly from Sun: red is 32 + 200 = 232 while green and blue stay 32.
Light MakeLight(const char* name, float x, float y, int32_t radius) {
    Light light;
    light.Name = name;
    light.X = x, light.Y = y, light.Z = 16;
    light.Radius = radius;
    light.On = 1;
    light.StartAngle = 0, light.EndAngle = float(2 * std::numbers::pi);
    light.Red = 200;
    light.Sharpness = 1;
    return light;
}

// A map of 16 x 16 cells and one level in the sun.
GameMap MakeMap(const char* name) {
    GameMap map;
    map.Name = name;
    map.UpperX = map.UpperY = 15;
    map.UpperZ = 0;
    map.SunColor = Sun;
    // The bounds are set before this, since the cell count comes from them: 16 x 16 x 1 = 256
    // slots in each layer.
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.assign(size_t(MapCellCount(map)), 0);
        layer.TileGrid.assign(size_t(MapCellCount(map)), 0);
    }
    return map;
}

// The parent is an index into the same map's Fields, or -1 for none. It means nothing on another
// map, which is why moving a field has to deal with its children.
InterfaceField MakeField(const char* name, int32_t parent) {
    InterfaceField field;
    field.Name = name;
    field.LookupName = QString::fromUtf8(name).toLower();
    field.Associated = parent;
    return field;
}

class MapMovesScenarioTest : public WorldTest {
protected:
    // These are indices into Maps and must match the order of the LoadMapFile calls in SetUp.
    enum : int32_t { Town = 0, Harbour = 1, Hud = 2, Menu = 3 };

    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        Sounds.resize(1);
        Sounds[0].Id.bytes = {7, 7, 7};

        GameMap town = MakeMap("Town");
        town.Lights = {MakeLight("Lamp", 400, 400, 64)};
        Speaker fountain;
        fountain.Name = "Fountain";
        fountain.X = 100, fountain.Y = 100;
        fountain.On = 1;
        fountain.Radius = 300;
        fountain.SoundIndex = 0;
        town.Speakers = {fountain};
        town.Actors.resize(2);
        town.Actors[0].Name = "Character Guard";
        town.Actors[1].Name = "Character Hero";
        town.Scripts[0] = Script("Log(\"entered\")");
        GameMap harbour = MakeMap("Harbour");
        harbour.Lights = {MakeLight("Beacon", 48, 480, 32)};
        GameMap hud = MakeMap("Hud");
        hud.IsInterface = true;
        hud.Fields = {MakeField("Panel", -1), MakeField("Label", 0), MakeField("Start", -1)};
        hud.Fields[0].Selectable = 1;
        GameMap menu = MakeMap("Menu");
        menu.IsInterface = true;
        menu.Fields = {MakeField("Title", -1)};
        Write("Town.qmp", town);
        Write("Harbour.qmp", harbour);
        Write("Hud.qui", hud);
        Write("Menu.qui", menu);

        source = std::make_unique<FolderFileSource>(folder.path());
        EnginePorts ports;
        ports.library = &library;
        ports.gameFiles = source.get();
        ports.session = &audio;
        ports.world = &world;
        InstallPorts(ports);
        // Emptied first, so that the loads fill slots 0 to 3 in the order of the enum; the check
        // of UpperBound below confirms that four maps were added.
        Maps = MapList();
        LoadMapFile("Town", false, -1, false);
        LoadMapFile("Harbour", false, -1, false);
        LoadMapFile("Hud", true, -1, false);
        LoadMapFile("Menu", true, -1, false);
        ASSERT_EQ(Maps.UpperBound(), Menu);
        // The tests read light grids and buckets of these two maps only, so the interfaces are
        // left unprepared.
        for (const int32_t map : {Town, Harbour}) {
            PrepareMap(map, false);
        }
    }
    void Write(const char* name, const GameMap& map) {
        const Bytes bytes = BuildMapFile(map);
        QFile file(QDir(folder.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
    }
    // The light grid's colour at the corner point (i, j) of level 0.
    static int32_t GridAt(int32_t map, int32_t i, int32_t j) {
        return Maps[map].LightGrid[LightPointIndex(Maps[map], i, j, 0)];
    }
    static bool BucketLists(int32_t map, int64_t x, int64_t y, int32_t light) {
        // Count is the highest index in use, not a length, so Count + 1 entries are searched.
        // Entries may be longer than that, and what lies past the end is not part of the list.
        // With Count at -1 the range is empty and the answer false.
        const BucketIndexList& list = BucketAt(Maps[map], x, y, 0)->Lights;
        return std::find(list.Entries.begin(), list.Entries.begin() + (list.Count + 1), light) !=
               list.Entries.begin() + (list.Count + 1);
    }

    QTemporaryDir folder;
    std::unique_ptr<FolderFileSource> source;
    RecordingAudio audio;
    PreparingWorld world;
};

TEST_F(MapMovesScenarioTest, ALightMovedToTheHarbourGoesOutInTheTownAndIsLitInTheHarbour) {
    ASSERT_NE(GridAt(Town, 12, 12), Sun);  // (384, 384), by the lamp
    // Point (5, 5) is (160, 160), the very spot the lamp is about to be moved to. It has to be
    // dark now for the later check to mean anything.
    ASSERT_EQ(GridAt(Harbour, 5, 5), Sun);

    // The result is the light's index on the target map: the beacon holds 0, so the lamp becomes
    // 1.
    EXPECT_EQ(MoveLight(0, Town, Harbour, 160, 160, 16), 1);

    EXPECT_EQ(GridAt(Town, 12, 12), Sun);
    EXPECT_FALSE(BucketLists(Town, 3, 3, 0));
    // The old slot is emptied but not removed, so the indices of other lights on the town map
    // would stay valid.
    const Light& husk = Maps[Town].Lights[0];
    EXPECT_TRUE(husk.Name.isEmpty());
    EXPECT_EQ(husk.On, 0);
    ASSERT_EQ(Maps[Harbour].Lights.size(), 2u);
    const Light& lamp = Maps[Harbour].Lights[1];
    EXPECT_EQ(lamp.Name, "Lamp");
    EXPECT_EQ(lamp.On, 1);
    EXPECT_EQ(lamp.X, 160);
    EXPECT_NE(GridAt(Harbour, 5, 5), Sun);
    EXPECT_TRUE(BucketLists(Harbour, 1, 1, 1));
    // Nothing stands in its way: no point needs a line test any more.
    EXPECT_EQ(lamp.LightingCache[0], 64.0f * 64 + 1);
    EXPECT_EQ(lamp.LightingCache[1], 64.0f * 64 + 1);
    // The point is (32, 480) at height 0, 16 units from the beacon on x and on z, about 22.6 in
    // all and within its radius of 32. Lighting the lamp must not wipe it.
    EXPECT_NE(GridAt(Harbour, 1, 15), Sun);  // the beacon's light stays
}

TEST_F(MapMovesScenarioTest, OnItsOwnMapALightRelightsOnlyWhenItMovesByHalfAUnitOrMore) {
    // A mark in the grid that only a rebuild around the lamp would overwrite.
    Maps[Town].LightGrid[LightPointIndex(Maps[Town], 12, 12, 0)] = 0x12345678;
    // Each axis changes by 0.4, less than half a unit. The new position is stored all the same,
    // but the mark stays, so no grid was rebuilt.
    EXPECT_EQ(MoveLight(0, Town, Town, 400.4f, 399.6f, 16.4f), 0);
    EXPECT_EQ(Maps[Town].Lights[0].X, 400.4f);
    EXPECT_EQ(GridAt(Town, 12, 12), 0x12345678);

    EXPECT_EQ(MoveLight(0, Town, Town, 64, 64, 16), 0);
    // The mark is gone: the place the lamp left was worked out again and holds only the sun. Point
    // (2, 2) is (64, 64), where the lamp now stands.
    EXPECT_EQ(GridAt(Town, 12, 12), Sun);
    EXPECT_NE(GridAt(Town, 2, 2), Sun);
    EXPECT_EQ(Maps[Town].Lights[0].Name, "Lamp");
    EXPECT_EQ(Maps[Town].Lights[0].On, 1);
    // It left the buckets of the place it left and entered those of its new place.
    EXPECT_FALSE(BucketLists(Town, 3, 3, 0));
    EXPECT_TRUE(BucketLists(Town, 0, 0, 0));
    EXPECT_EQ(Maps[Town].Lights.size(), 1u);

    // Switched off, it moves without lighting anything.
    Maps[Town].Lights[0].On = 0;
    // Relights the town with the lamp off, so that its glow is out of the grid before it leaves.
    BuildLighting(Town, 0, true);
    EXPECT_EQ(MoveLight(0, Town, Harbour, 300, 300, 16), 1);
    EXPECT_EQ(Maps[Harbour].Lights[1].On, 0);
    // The point (288, 288) is about 23 units from the lamp, well inside its radius of 64, so it
    // would be lit if the lamp were on. The lamp is entered in the buckets all the same.
    EXPECT_EQ(GridAt(Harbour, 9, 9), Sun);
    EXPECT_TRUE(BucketLists(Harbour, 2, 2, 1));
}

TEST_F(MapMovesScenarioTest, ASpeakerMovedToTheHarbourStopsInTheTownAndStartsThere) {
    Speaker& fountain = Maps[Town].Speakers[0];
    // Read back unresolved (-2): the game's sounds are not linked here.
    fountain.SoundIndex = 0;
    // Starts the channel now that the sound is known. The list checked next holds this one start,
    // so loading and preparing the map started none.
    RefreshSpeaker(Town, 0, false);
    ASSERT_EQ(audio.started, std::vector<int32_t>{0});
    const uint32_t first = Maps[Town].Speakers[0].Channel;

    // On its own map the playing channel is just told its new position: nothing is stopped or
    // started, and the index stays 0.
    EXPECT_EQ(MoveSpeaker(0, Town, Town, 110, 120, 4), 0);
    ASSERT_EQ(audio.moved.size(), 1u);
    EXPECT_EQ(audio.moved[0].first, first);
    EXPECT_EQ(audio.moved[0].second, (Vector3{110, 120, 4}));
    EXPECT_TRUE(audio.stopped.empty());

    EXPECT_EQ(MoveSpeaker(0, Town, Harbour, 10, 20, 30), 0);  // the harbour's first speaker
    // A channel does not follow its speaker to another map. The old one is stopped and the same
    // sound started on a new one, so sound 0 now appears twice in the starts.
    EXPECT_EQ(audio.stopped, std::vector<uint32_t>{first});
    EXPECT_EQ(audio.started, (std::vector<int32_t>{0, 0}));
    ASSERT_EQ(Maps[Harbour].Speakers.size(), 1u);
    const Speaker& moved = Maps[Harbour].Speakers[0];
    EXPECT_EQ(moved.Name, "Fountain");
    EXPECT_EQ(moved.On, 1);
    EXPECT_NE(moved.Channel, first);
    // The first placing came from RefreshSpeaker above, the second from the move, at the new
    // position.
    ASSERT_EQ(audio.placed.size(), 2u);
    EXPECT_EQ(audio.placed[1].first, moved.Channel);
    EXPECT_EQ(audio.placed[1].second, (Vector3{10, 20, 30}));
    const Speaker& husk = Maps[Town].Speakers[0];
    EXPECT_TRUE(husk.Name.isEmpty());
    EXPECT_EQ(husk.On, 0);
    // The husk must give up its channel number, or it would still refer to a sound that has been
    // stopped.
    EXPECT_EQ(husk.Channel, 0u);

    // A silent speaker moves silently.
    Maps[Harbour].Speakers[0].On = 0;
    RefreshSpeaker(Harbour, 0, false);
    audio.started.clear();
    // The town's slot 0 still holds the husk and is not used again, so the speaker comes back as
    // index 1.
    EXPECT_EQ(MoveSpeaker(0, Harbour, Town, 1, 2, 3), 1);
    EXPECT_TRUE(audio.started.empty());
    EXPECT_EQ(Maps[Town].Speakers[1].On, 0);
}

TEST_F(MapMovesScenarioTest, AFieldMovedToTheMenuLeavesItsChildrenAndTheSelectionInTheDisplay) {
    Maps[Hud].SelectedField = 2;
    Maps[Hud].Fields[0].State = 2;  // shown selected

    // A move within the display changes the position only; the child still names field 0 as its
    // parent.
    EXPECT_EQ(MoveField(0, Hud, Hud, 5, 6, 0), 0);
    EXPECT_EQ(Maps[Hud].Fields[0].X, 5);
    EXPECT_EQ(Maps[Hud].Fields[1].Associated, 0);

    // The menu's title holds index 0, so the panel arrives as 1. Its selectable and selected state
    // go with the copy, while the husk is made unselectable, disabled and undrawn.
    EXPECT_EQ(MoveField(0, Hud, Menu, 40, 50, 0), 1);

    const InterfaceField& copy = Maps[Menu].Fields[1];
    EXPECT_EQ(copy.Name, "Panel");
    EXPECT_EQ(copy.X, 40);
    EXPECT_EQ(copy.Y, 50);
    EXPECT_EQ(copy.Selectable, 1);
    EXPECT_EQ(copy.State, 2);
    EXPECT_EQ(copy.Associated, -1);
    const InterfaceField& husk = Maps[Hud].Fields[0];
    EXPECT_TRUE(husk.Name.isEmpty());
    EXPECT_TRUE(husk.LookupName.isEmpty());
    EXPECT_EQ(husk.Selectable, 0);
    EXPECT_EQ(husk.Disabled, 1);
    EXPECT_EQ(husk.NoDraw, 1);
    EXPECT_EQ(husk.NonExistent, 1);
    // The child keeps its slot and loses its parent.
    EXPECT_EQ(Maps[Hud].Fields[1].Name, "Label");
    EXPECT_EQ(Maps[Hud].Fields[1].Associated, -1);
    // No index of the display moved: its selection still names "Start".
    EXPECT_EQ(Maps[Hud].SelectedField, 2);
    EXPECT_EQ(Maps[Hud].Fields[2].Name, "Start");
    // The emptied field still takes up its slot. Removing it would shift Label and Start down by
    // one, and SelectedField and Associated would then name the wrong fields.
    EXPECT_EQ(Maps[Hud].Fields.size(), 3u);
}

TEST_F(MapMovesScenarioTest, AResetTownReadsItsFileTakesItsPartyBackAndRunsItsSystemsAfterwards) {
    Players.resize(1);
    LocalPlayer = 0;
    Players[0].MapIndex = Town;
    Players[0].ControlledMember = 0;
    Players[0].Party.emplace_back().ActorIndex = 1;
    Maps[Town].Actors[1].PlayerIndex = 0;
    // Only in memory, not in the file: if the old name is back after the reset, the map was really
    // read again.
    Maps[Town].Actors[0].Name = "Character Changed";
    CallBacks.resize(2);
    // One call waits on the harbour and one on the town. The reset drops the town's, and WaitActor
    // 5 identifies the one that is left.
    CallBacks[0].WaitMap = Harbour;
    CallBacks[0].WaitActor = 5;
    CallBacks[1].WaitMap = Town;
    std::vector<std::vector<QString>> seen;  // the town's actors when each system ran
    std::vector<int32_t> ranOn;
    // The handlers hold ranOn and seen by reference, so they may run only while this test does.
    // Each notes the actors at the time of its call, which shows whether the party was back by
    // then.
    for (SystemSlot slot : {SystemSlot::Spawn, SystemSlot::Field, SystemSlot::Navigation})
        InstallSystem(slot, [&](int32_t map) {
            ranOn.push_back(map);
            std::vector<QString> names;
            for (const Actor& actor : Maps[Town].Actors) names.push_back(actor.Name);
            seen.push_back(names);
        });

    ResetMap(Town, false, false, false);

    EXPECT_EQ(ranOn, (std::vector<int32_t>{Town, Town, Town}));
    ASSERT_EQ(seen.size(), 3u);
    // Read again with the hero back (its copy at the end of the list).
    EXPECT_EQ(seen[0], (std::vector<QString>{"Character Guard", "Character Hero", "Character Hero"}));
    EXPECT_EQ(Players[0].MapIndex, Town);
    // The file brings back two actors, the guard at 0 and its own hero at 1. The returning hero is
    // appended as 2, and the party has to name that copy rather than the one from the file.
    EXPECT_EQ(Players[0].Party[0].ActorIndex, 2);
    // The entering script from the file ran exactly once.
    EXPECT_EQ(library.Take(), std::vector<QString>{"entered"});
    ASSERT_EQ(CallBacks.size(), 1u);
    EXPECT_EQ(CallBacks[0].WaitActor, 5);
    // The hero waited on the global map, whose husk is left there.
    ASSERT_EQ(Maps[-1].Actors.size(), 1u);
    EXPECT_EQ(Maps[-1].Actors[0].NonExistent, 1);
}

}  // namespace
}  // namespace tk::testing
