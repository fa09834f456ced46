/*
 * Checks byte by byte how the engine's global state is written, as a project file or as a saved
 * game, and how the project form reaches the disk. The layout tests fill the globals, call
 * WriteGameState through the fixture and compare the stream with a layout built by hand; script
 * blocks and party actors in that layout come from the engine's own writers. Because the globals
 * are shared, the fixture resets them around each test. The form asked for must suit PlayingFlag,
 * and the save counter moves in a separate call after the write. The file tests build on the same
 * fixture.
 */
#include "support/read_context_support.h"
#include "engine/formats/game_state_file.h"

#include "engine/model/resources.h"
#include "engine/formats/event_script_block.h"
#include "engine/model/music_memory.h"
#include "engine/base/settings.h"
#include "engine/formats/globals.h"
#include "engine/language/symbol_table.h"
#include "engine/formats/map_file.h"
#include "engine/model/actor.h"
#include "engine/base/error.h"
#include "engine/model/game_map.h"
#include "engine/model/map_records.h"
#include "support/byte_builder.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <limits>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::Filled;
using testing::SameLayout;

// The position depends on the sound index, and just sound 2 loops, so an expected row shows which
// sound the writer asked about: sound 2 gives position 1002 with the loop set, sound 0 gives 1000
// without it.
class FakeChannels : public MusicChannels {
public:
    MusicChannelState ChannelState(int32_t soundIndex) override {
        MusicChannelState state;
        state.Volume = 0.5f;
        state.Frequency = 22050.0f;
        state.Position = 1000 + soundIndex;
        state.Loop = soundIndex == 2;
        return state;
    }
};

// The order in which the global scripts are stored, which is not that of their indexes. Indexes 3,
// 4, 6 and 7 have no block in the stream.
constexpr std::array<int, 9> ScriptOrder{0, 8, 5, 1, 2, 9, 10, 11, 12};

// The style colours a fresh settings record holds, by index.
constexpr std::array<int32_t, 14> DefaultStyleColors{
    int32_t(0xC00000FF), int32_t(0xFFFFFFFF), int32_t(0xFFFFFFFF), int32_t(0xFF909090), int32_t(0x80000000),
    int32_t(0xC0808080), int32_t(0xC0808080), int32_t(0xC0808080), int32_t(0xA0FFFFFF), int32_t(0xC0909090),
    int32_t(0xA0FFFFFF), int32_t(0xFFFF0000), int32_t(0xFF900000), int32_t(0xFFFFFFFF)};

// The state under test is global, so it is reset before a test as well as after it: a test starts
// clean even if something else in the program left values behind.
class GameStateWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
    }
    void TearDown() override {
        ResetState();
        // The channels installed by a test are a local of its body and are already destroyed here,
        // so the port must not keep pointing at them.
        InstallPort(&EnginePorts::musicChannels, nullptr);
    }

    static void ResetState() { FormatGlobals::ResetAll(); }

    // The system script blocks come from the script writer, in stored order.
    static Bytes ScriptBlocks(bool savedGame) {
        ByteStream stream;
        for (int index : ScriptOrder) {
            // The writer gets a copy, so the global script stays as it is for the WriteGameState
            // call it is compared with. The saved-game flag is passed for both switches of the
            // script writer.
            EventScript copy = GlobalScripts[static_cast<size_t>(index)];
            WriteEventScript(stream, copy, savedGame, savedGame);
        }
        stream.Trim();
        return stream.buffer;
    }

    // Each call starts a new stream, so a test can write the same state several times and compare
    // each result from its first byte.
    static Bytes Write(bool savedGame) {
        ByteStream stream;
        WriteGameState(stream, savedGame, testing::TestReadContext());
        stream.Trim();
        return stream.buffer;
    }

    // Statistics, areas and controls empty, the scripts, no players.
    static ByteBuilder& EmptyMiddle(ByteBuilder& b, bool savedGame) {
        // Lists are stored with their highest index in front, not their count: one element gives 0
        // and an empty list gives -1 with nothing after it.
        b.Long(-1, "Statistics upper bound").Long(-1, "EquipmentAreas upper bound");
        b.Long(-1, "InputControls upper bound");
        b.Raw(ScriptBlocks(savedGame), "GlobalScripts");
        return b.Long(-1, "Players upper bound");
    }
};

TEST_F(GameStateWriterTest, EmptyStateWritesEveryListAsMinusOne) {
    ByteBuilder b;
    b.Long(100711, "version");
    b.Push("settings");
    b.Text("", "GenreKey");
    b.Integer(0, "MarkActionTargets").Integer(0, "ShowFloatingNumbers").Integer(0, "DrawShadows");
    // The seventeen legacy flags are written even when they are all zero, as the fields have no
    // names or tags in the file and a reader can find them by position alone.
    for (int i = 0; i < 17; ++i) b.Integer(0, "legacy flag");
    b.Integer(0, "FreezeWhenInactive").Integer(0, "ConstrainMouse");
    b.Single(0.0f, "ProcessingRadius").Long(0, "MinimumCeiling").Long(0, "MinimumFramerate");
    for (int32_t color : DefaultStyleColors) b.Long(color, "StyleColors");
    b.Text("", "StartMap").Long(0, "StartX").Long(0, "StartY").Long(0, "StartZ");
    for (int i = 0; i < 8; ++i) b.Text("", "interface");
    // An unset reference still takes its full 16 bytes, as the empty identifier.
    for (int i = 0; i < 5; ++i) b.Id(UniqueIdNone, "input sets and default team");
    // A fresh record is not all zeros: the grid cell size starts at 16, like the style colours
    // above with their own defaults.
    b.Long(16, "GridCellSize").Long(0, "GameIcon (none)");
    b.Pop();
    EmptyMiddle(b, false);
    b.Long(-1, "GlobalVariables upper bound").Long(-1, "Switches upper bound");
    b.Long(-1, "Collections upper bound").Long(-1, "Tables upper bound");
    b.Long(-1, "Teams upper bound");
    EXPECT_TRUE(SameLayout(Write(false), b));
}

TEST_F(GameStateWriterTest, ProjectFormWritesSettingsListsAndPartyActors) {
    GameSettings.GenreKey = QStringLiteral("RPG Pro");
    GameSettings.MarkActionTargets = -1;
    GameSettings.DrawShadows = -1;
    // Distinct values, set by name, show the stored order of the legacy flags.
    GameSettingsRecord& s = GameSettings;
    // The values 1 to 17 follow the stored order, so the expected layout can count upwards and two
    // swapped flags would show.
    s.LegacyStableLighting = 1;
    s.LegacyTurnOnMovementChange = 2;
    s.LegacyWallTileFullBlock = 3;
    s.LegacyBulletsFromFirearmPose = 4;
    s.LegacyEffectsLightUp = 5;
    s.LegacyRefreshActiveInterfaces = 6;
    s.LegacyCollisionOnResponsibleActor = 7;
    s.LegacyPathIgnoresZ = 8;
    s.LegacyWeaponDamageScript = 9;
    s.LegacyTypedEvents = 10;
    s.LegacyJumpWhenDisabled = 11;
    s.LegacyNoTouchInBlockingZones = 12;
    s.LegacyAttackInfiniteHealth = 13;
    s.LegacyImmediateResetMap = 14;
    s.LegacySuppressRetrieveErrors = 15;
    s.LegacyMainIsFirstMember = 16;
    s.LegacyActorPWildcard = 17;
    GameSettings.FreezeWhenInactive = -1;
    GameSettings.ProcessingRadius = 2048.5f;
    GameSettings.MinimumCeiling = 256;
    GameSettings.MinimumFramerate = 10;
    GameSettings.StyleColors[13] = 0x01020304;
    // Of this reference just the name goes into the file; the index 3 and the identifier do not
    // appear in the expected bytes.
    GameSettings.StartMap = MapReference{3, QStringLiteral("Start"), Filled(9)};
    GameSettings.StartX = 1;
    GameSettings.StartY = 2;
    GameSettings.StartZ = 3;
    GameSettings.HudInterface.Name = QStringLiteral("Hud");
    GameSettings.LoadingInterface.Name = QStringLiteral("Load");
    GameSettings.InnInterface.Name = QStringLiteral("Inn");
    GameSettings.DefaultInterface.Name = QStringLiteral("Full Screen");
    InputSets.resize(2);
    InputSets[0].Id = Filled(0x10);
    InputSets[1].Id = Filled(0x11);
    // The index decides what is written. 1 is a valid set, so its identifier 0x11 goes out and the
    // 0x77 held here is ignored; -1 gives the empty identifier although 0x77 is held; -2 writes
    // the held 0x42. Another negative index such as -5 gives the empty identifier too.
    GameSettings.GameInput = {1, Filled(0x77)};     // resolved: the set's own identifier
    GameSettings.VehicleInput = {-1, Filled(0x77)};  // none
    GameSettings.TurretInput = {-2, Filled(0x42)};   // unresolved: kept identifier
    GameSettings.InterfaceInput = {-5, Filled(0x43)};  // stray: still 16 bytes
    Teams.resize(2);
    Teams[0].Id = Filled(0x20);
    Teams[0].Name = QStringLiteral("Heroes");
    Teams[0].Relations = {1, -1};
    Teams[1].Id = Filled(0x21);
    Teams[1].Name = QStringLiteral("Monsters");
    // A team's relations are stored without a count, one for each team, so a list that is too
    // short has to be filled up. With two teams, this one is written as -1 and then 0.
    Teams[1].Relations = {-1};  // lacks its relation toward itself
    GameSettings.DefaultTeam = {1, UniqueIdNone};
    GameSettings.GameIcon.tgKind = calvix::GraphicPicture;
    GameSettings.GameIcon.tgPicture = {7, 8, 9};

    Statistics.resize(1);
    Statistics[0].Id = Filled(0x30);
    Statistics[0].Name = QStringLiteral("HP");
    Statistics[0].Title = QStringLiteral("Health");
    Statistics[0].Relationship = QStringLiteral("r");
    EquipmentAreas.resize(1);
    EquipmentAreas[0].Id = Filled(0x31);
    EquipmentAreas[0].Name = QStringLiteral("Weapon");
    EquipmentAreas[0].Title = QStringLiteral("Hand");
    EquipmentAreas[0].HoldingPoint = 0;
    InputControls.resize(1);
    InputControls[0].Id = Filled(0x32);
    InputControls[0].Name = QStringLiteral("jump");
    InputControls[0].Title = QStringLiteral("Jump");
    InputControls[0].Bindings[0] = {{2, 57}};
    // The bindings have four slots, each with its own highest index. Slot 0 gives 0, 2, 57; slot 2
    // gives 1, 4, 1, 8, 3; the empty slots 1 and 3 give -1.
    InputControls[0].Bindings[2] = {{4, 1}, {8, 3}};

    Items.resize(1);
    Items[0].Id = Filled(0x40);
    Player player;
    player.Money = 123456;
    player.Points = 7;
    player.ControlledMember = 0;
    InventoryEntry potion;
    // A resolved item: index 0 makes the writer store the identifier 0x40 of Items[0], followed by
    // the count and the ammunition.
    potion.ItemIndex = 0;
    potion.Count = 3;
    potion.LoadedAmmo = 2;
    player.Inventory = {potion};
    PartyMemberRecord member;
    member.ActorIndex = 0;
    member.Level = 2;
    // Levels 2 to 3 are two levels, so each statistic has two values and there are two lists of
    // magic, the second of them empty.
    member.StartLevel = 2;
    member.LastLevel = 3;
    member.StatisticProgression = {{10, 20}};
    InventoryEntry spell;
    // An unresolved item, stored through the identifier it kept. The same entry serves for level
    // magic and learnt magic; in both places just the identifier is written, without count or
    // ammunition.
    spell.ItemIndex = -2;
    spell.ItemId = Filled(0x41);
    member.LevelMagic = {{spell}, {}};
    member.Experience = 5;
    member.FirstLevelExperience = 100;
    member.ExperienceProgression = 50;
    member.LearntMagic = {spell};
    member.PlayerNumber = 1;
    player.Party = {member};
    Players = {player};
    // The member's actor index refers to the actors of map -1. The project form stores that actor
    // along with the member, so it has to exist here.
    Maps[-1].Actors.resize(1);
    Maps[-1].Actors[0].Name = QStringLiteral("Character Hero");

    ScriptVariable gold;
    gold.Symbol = InternSymbol(u"gold");
    gold.Value = Variant(int32_t(50));
    GlobalVariables = {gold};
    Switches = {Switch{InternSymbol(u"door"), -1}};
    Collection bag;
    bag.Symbol = InternSymbol(u"bag");
    bag.Elements = {Variant(int32_t(4)), Variant(QStringLiteral("x"))};
    Collections = {bag};
    Table grid;
    grid.Symbol = InternSymbol(u"grid");
    // The arguments are highest indexes, so this is 2 x 1 x 3 = 6 cells. Each value names its
    // cell: x = 1 and z = 2 give 12.
    grid.Resize(1, 0, 2);
    for (int x = 0; x <= 1; ++x) {
        for (int z = 0; z <= 2; ++z) grid.Cell(x, 0, z) = Variant(int32_t(x * 10 + z));
    }
    Table flat;
    flat.Symbol = InternSymbol(u"flat");
    // A bound of -1 in one dimension leaves no cells whatever the others are, but all three bounds
    // are still stored.
    flat.Bounds = {2, -1, 3};
    Tables = {grid, flat};

    ByteBuilder b;
    b.Long(100711, "version");
    b.Push("settings");
    b.Text("RPG Pro", "GenreKey");
    b.Integer(-1, "MarkActionTargets").Integer(0, "ShowFloatingNumbers").Integer(-1, "DrawShadows");
    // The flags in stored order; each must carry the number given to it by name above.
    for (int16_t i = 1; i <= 17; ++i) b.Integer(i, "legacy flag");
    b.Integer(-1, "FreezeWhenInactive").Integer(0, "ConstrainMouse");
    b.Single(2048.5f, "ProcessingRadius").Long(256, "MinimumCeiling").Long(10, "MinimumFramerate");
    for (int i = 0; i < 13; ++i) b.Long(DefaultStyleColors[static_cast<size_t>(i)], "StyleColors");
    b.Long(0x01020304, "StyleColors[13]");
    b.Text("Start", "StartMap").Long(1, "StartX").Long(2, "StartY").Long(3, "StartZ");
    b.Text("Hud", "HudInterface").Text("Load", "LoadingInterface");
    for (int i = 0; i < 4; ++i) b.Text("", "character, vehicle, message box and shop interfaces");
    b.Text("Inn", "InnInterface").Text("Full Screen", "DefaultInterface");
    // The four input references set above, in the order game, vehicle, turret and interface,
    // followed by the default team, whose index 1 gives the identifier of the second team.
    b.Id(Filled(0x11), "GameInput").Id(UniqueIdNone, "VehicleInput");
    b.Id(Filled(0x42), "TurretInput (kept)").Id(UniqueIdNone, "InterfaceInput (stray)");
    b.Id(Filled(0x21), "DefaultTeam");
    b.Long(16, "GridCellSize").Long(3, "GameIcon byte count").Raw({7, 8, 9}, "GameIcon");
    b.Pop();
    b.Push("Statistics").Long(0).Id(Filled(0x30)).Long(0, "no icon").Text("HP").Text("Health").Text("r").Pop();
    b.Push("EquipmentAreas").Long(0).Id(Filled(0x31)).Long(0, "no icon").Text("Weapon").Text("Hand").Long(0).Pop();
    b.Push("InputControls").Long(0).Id(Filled(0x32)).Long(0, "no icon").Text("jump").Text("Jump");
    b.Long(3, "Bindings upper bound");
    b.Long(0).Long(2).Long(57);
    b.Long(-1);
    b.Long(1).Long(4).Long(1).Long(8).Long(3);
    b.Long(-1);
    b.Pop();
    b.Raw(ScriptBlocks(false), "GlobalScripts");
    b.Push("Players");
    b.Long(0, "upper bound");  // one player
    b.Currency(123456, "Money").Long(7, "Points");
    b.Long(0, "Inventory upper bound").Id(Filled(0x40)).Long(3).Long(2);
    b.Long(0, "ControlledMember");
    b.Long(0, "Party upper bound");  // one member
    // The highest index of the party is followed by the member's actor index, level, start level,
    // last level, experience, first-level experience and experience progression.
    b.Long(0).Long(2).Long(2).Long(3).Long(5).Long(100).Long(50);
    // The statistic is named by its identifier, not its index, and has one value for each level:
    // 10 for level 2 and 20 for level 3.
    b.Long(0).Id(Filled(0x30)).Long(10).Long(20);
    b.Long(0).Id(Filled(0x41), "level 2's magic");
    b.Long(-1, "level 3's magic");
    b.Long(0).Id(Filled(0x41), "learnt magic");
    b.Long(1, "PlayerNumber");
    {
        ByteStream actor;
        Actor copy = Maps[-1].Actors[0];
        // The actor is written on its own and spliced in as raw bytes, so this test depends on
        // where the actor stands and not on its inner layout. The copy keeps the map's actor
        // unchanged for the write under test.
        WriteActor(copy, actor, false);
        actor.Trim();
        b.Raw(actor.buffer, "the member's actor");
    }
    b.Pop();
    b.Push("GlobalVariables").Long(0).Text("gold").TaggedLong(50).Pop();
    b.Push("Switches").Long(0).Text("door").Integer(-1).Pop();
    b.Push("Collections").Long(0).Text("bag").Long(1).TaggedLong(4).TaggedText("x").Pop();
    b.Push("Tables").Long(1, "upper bound");
    b.Text("grid").Long(1).Long(0).Long(2);
    // The last dimension runs fastest: z goes from 0 to 2 for x = 0 before x moves to 1.
    for (int32_t v : {0, 1, 2, 10, 11, 12}) b.TaggedLong(v);  // (0,0,0) (0,0,1) (0,0,2) (1,0,0) ...
    b.Text("flat").Long(2).Long(-1).Long(3);                  // no cells
    b.Pop();
    b.Push("Teams").Long(1, "upper bound");
    b.Id(Filled(0x20)).Text("Heroes").Long(1).Long(-1);
    b.Id(Filled(0x21)).Text("Monsters").Long(-1).Long(0);
    b.Pop();
    EXPECT_TRUE(SameLayout(Write(false), b));
}

TEST_F(GameStateWriterTest, SavedGameFormWritesSessionValuesAndTheCountIncludingTheSave) {
    // The saved-game form belongs to a running game, so the flag is set before writing.
    PlayingFlag = true;
    FakeChannels channels;
    InstallPort(&EnginePorts::musicChannels, &channels);
    Sounds.resize(3);
    for (size_t i = 0; i < Sounds.size(); ++i) Sounds[i].Id = Filled(uint8_t(0x50 + i));
    Effects.resize(1);
    Effects[0].Id = Filled(0x60);
    InputSets.resize(1);
    // The enabled flags of the input sets are session state: they come at the very end of a saved
    // game, as four bytes after the identifier of the set.
    InputSets[0].Id = Filled(0x10);
    InputSets[0].Enabled = {1, 0, 1, 0};
    GameSettings.GenreKey = QStringLiteral("not written in a save");

    PlayTime = 60000;
    SaveCount = 4;
    StepCount = 12;
    SaveDisabled = 1;
    GamePaused = true;
    // Two sounds play, listed as 2 and then 0. The writer keeps this order and does not sort by
    // index, and it takes volume, frequency, position and loop from the installed channels.
    PlayingMusic = {2, 0};
    MusicMemoryEntry kept;
    // An entry without a sound is not dropped: it is stored with the empty identifier, and its
    // volume, frequency, position and loop flag follow as usual.
    kept.SoundIndex = -1;
    kept.Volume = 1.0f;
    kept.Frequency = 44100.0f;
    kept.Position = 9;
    kept.Loop = 1;
    MemorizedMusic = {kept};
    MusicLocked = 1;
    FocusedInterfaceName = QStringLiteral("Menu");
    // An unresolved effect keeps its identifier in the save, so 0x61 is expected although the one
    // loaded effect is 0x60.
    CursorEffect = {-2, Filled(0x61)};
    CursorColor = -1;
    GameSpeed = 1.5f;

    Player player;
    player.MapIndex = 4;
    PartyMemberRecord member;
    member.StartLevel = 1;
    member.LastLevel = 1;
    member.StatisticProgression = {{33}};
    player.Party = {member};
    Statistics.resize(1);
    Statistics[0].Id = Filled(0x30);
    Players = {player};

    // The expected bytes depend on the save count alone, so one layout serves for all the writes
    // below.
    auto expected = [&](int32_t saveCount) {
        ByteBuilder b;
        b.Long(100711, "version");
        // Session values take the place of the settings block, which is why the genre key set
        // above does not appear.
        b.Push("session");
        b.Long(60000, "PlayTime").Long(saveCount, "SaveCount").Long(12, "StepCount");
        b.Byte(1, "SaveDisabled").Byte(1, "GamePaused");
        b.Long(1, "playing music upper bound");
        // Sound 2 has the identifier 0x50 + 2 = 0x52.
        b.Id(Filled(0x52)).Single(0.5f).Single(22050.0f).Long(1002).Byte(1);
        b.Id(Filled(0x50)).Single(0.5f).Single(22050.0f).Long(1000).Byte(0);
        b.Long(0, "MemorizedMusic upper bound").Id(UniqueIdNone).Single(1.0f).Single(44100.0f).Long(9).Byte(1);
        b.Byte(1, "MusicLocked").Text("Menu", "FocusedInterfaceName");
        b.Id(Filled(0x61), "CursorEffect").Long(-1, "CursorColor").Single(1.5f, "GameSpeed");
        b.Pop();
        b.Push("Statistics").Long(0).Id(Filled(0x30)).Long(0, "no icon").Text("").Text("").Text("").Pop();
        b.Long(-1, "EquipmentAreas upper bound").Long(-1, "InputControls upper bound");
        b.Raw(ScriptBlocks(true), "GlobalScripts");
        b.Push("Players");
        b.Long(0, "upper bound");
        b.Currency(0, "Money").Long(0, "Points").Long(-1, "Inventory upper bound").Long(-1, "ControlledMember");
        b.Long(0, "Party upper bound");
        // StartLevel equals LastLevel: one value per statistic and one magic list.
        b.Long(-1).Long(0).Long(1).Long(1).Long(0).Long(0).Long(0);
        b.Long(0).Id(Filled(0x30)).Long(33);
        // The member's list of level magic was left empty, yet the level still gets its own -1,
        // since the number of lists follows from the levels.
        b.Long(-1, "the level's magic");
        b.Long(-1, "learnt magic");
        // A saved game has the player's map right after the learnt magic, where the project form
        // has the player number and the actor.
        b.Long(4, "MapIndex");
        b.Pop();
        // Global variables, switches, collections, tables and teams, all empty.
        b.Long(-1).Long(-1).Long(-1).Long(-1).Long(-1);
        b.Push("InputSets").Long(0).Id(Filled(0x10)).Byte(1).Byte(0).Byte(1).Byte(0).Pop();
        return b;
    };
    // The state stores the count that includes the save; the count itself
    // moves once the save is committed.
    EXPECT_TRUE(SameLayout(Write(true), expected(5)));
    EXPECT_EQ(4, SaveCount);
    CountCommittedSave();
    EXPECT_EQ(5, SaveCount);
    EXPECT_TRUE(SameLayout(Write(true), expected(6)));
    CountCommittedSave();
    EXPECT_EQ(6, SaveCount);
    // A count read as the largest Long stays there.
    SaveCount = std::numeric_limits<int32_t>::max() - 1;
    // From the largest value less one, the first write stores the largest. The next write and both
    // commits must stay there, as adding one more would overflow a signed 32-bit integer.
    EXPECT_TRUE(SameLayout(Write(true), expected(std::numeric_limits<int32_t>::max())));
    CountCommittedSave();
    EXPECT_TRUE(SameLayout(Write(true), expected(std::numeric_limits<int32_t>::max())));
    CountCommittedSave();
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), SaveCount);
}

TEST_F(GameStateWriterTest, NoMusicPlayingWritesAnEmptyList) {
    PlayingFlag = true;
    ByteStream stream;
    WriteMusicMemoryList(stream, {});
    stream.Trim();
    EXPECT_TRUE(SameLayout(stream.buffer, ByteBuilder().Long(-1, "upper bound")));

    std::vector<MusicMemoryEntry> memorized{MusicMemoryEntry{}};
    // With nothing playing, the memorized list is replaced by an empty one; the entry put in
    // beforehand shows that old contents are dropped, not added to.
    MemorizeMusic(memorized);
    EXPECT_TRUE(memorized.empty());
}

TEST_F(GameStateWriterTest, ProjectFormWhilePlayingIsAnInternalError) {
    PlayingFlag = true;
    SaveCount = 3;
    ByteStream stream;
    // The refusal must come before the first byte and before any change to the counter, so a
    // caller that catches the error has an empty stream and an unchanged state.
    EXPECT_THROW(WriteGameState(stream, false, testing::TestReadContext()), Error);
    EXPECT_EQ(0, stream.cursor);
    EXPECT_EQ(3, SaveCount);
}

// Deriving from the writer fixture brings the reset of the globals and Write, whose stream is the
// reference for what must be in the file.
class GameStateFileTest : public GameStateWriterTest {
protected:
    static Bytes ReadAll(const QString& path) {
        QFile file(path);
        // A missing file reads as no bytes, so it fails the comparison with the expected contents
        // instead of stopping the test here.
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray data = file.readAll();
        return Bytes(data.begin(), data.end());
    }
    static void WriteAll(const QString& path, const QByteArray& data) {
        QFile file(path);
        // An ASSERT leaves just this helper, not the test that called it; the test goes on, though
        // it is marked as failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
};

TEST_F(GameStateFileTest, WritesTheProjectFormAsTheWholeFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(GameStateFile);
    // The path already holds a file, so the write has to replace it and not add to it.
    WriteAll(path, "old state");
    GameSettings.GenreKey = QStringLiteral("Blank");
    WriteGameStateFile(path);
    EXPECT_EQ(Write(false), ReadAll(path));
    // Hidden files are listed too, so any temporary file left in the folder would show up here.
    EXPECT_EQ(QStringList{GameStateFile}, QDir(folder.path()).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(GameStateFileTest, AFailedWriteLeavesTheOldFileIntact) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(GameStateFile);
    WriteAll(path, "old state");

    // The state cannot be serialised: a party member without its actor.
    Players.resize(1);
    // The new member has no valid actor index, and the project form must store its actor, so
    // writing the state fails before the old file may be touched.
    Players[0].Party.resize(1);
    EXPECT_THROW(WriteGameStateFile(path), Error);
    EXPECT_EQ(Bytes({'o', 'l', 'd', ' ', 's', 't', 'a', 't', 'e'}), ReadAll(path));
    EXPECT_EQ(QStringList{GameStateFile}, QDir(folder.path()).entryList(QDir::Files | QDir::Hidden));

    // The file cannot be created: its folder is a regular file.
    Players.clear();
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    WriteAll(blocker, "not a folder");
    // A regular file cannot hold other files, so nothing can be created below it. The state file
    // beside it must come through this failure unchanged as well.
    EXPECT_THROW(WriteGameStateFile(blocker + QStringLiteral("/") + GameStateFile), Error);
    EXPECT_EQ(Bytes({'o', 'l', 'd', ' ', 's', 't', 'a', 't', 'e'}), ReadAll(path));
}

}  // namespace
}  // namespace tk
