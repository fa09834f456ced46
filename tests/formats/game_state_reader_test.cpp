// The game state read back through its one description: round trips in both
// forms, what the reader sets up for a game, bad files, the JSON print and
// when a save is counted.

#include "support/read_context_support.h"
#include "engine/formats/globals.h"
#include "engine/formats/game_state_file.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/fields.h"
#include "engine/io/project_files.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/music_memory.h"
#include "engine/model/resources.h"
#include "support/byte_builder.h"
#include "support/recording_host.h"
#include "support/read_script_test.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <string>

namespace tk {
namespace {

using testing::Filled;
using testing::SameBytes;

// Channels that play what the loader gave them.
class KeptChannels : public MusicChannels {
public:
    // Indexing the map adds a zeroed or default state for a sound it has not seen, so asking about
    // an unprepared sound gives that default and raises no error. A test that cares about the
    // state must fill the entry before the writer asks for it.
    MusicChannelState ChannelState(int32_t soundIndex) override { return states[soundIndex]; }
    std::map<int32_t, MusicChannelState> states;
};

Graphic Picture(std::initializer_list<uint8_t> bytes) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture = bytes;
    return graphic;
}

// With keptId left at 0 the entry carries no identifier and is known by its index alone. Item(-2,
// 0x4F) is the other kind: index -2 marks it as unresolved, and the identifier, all bytes 0x4F, is
// what has to survive a save and a read.
InventoryEntry Item(int32_t index, uint8_t keptId = 0) {
    InventoryEntry entry;
    entry.ItemIndex = index;
    entry.ItemId = keptId ? Filled(keptId) : UniqueIdNone;
    return entry;
}

// PrepareEventScriptForSave turns the text into statements, which is what makes the script
// compiled; the expectation catches a text that yields none. The value goes into the text, so
// scripts built with different values differ in their bytes and two swapped ones show up in a
// comparison.
EventScript CompiledScript(int32_t value) {
    EventScript script;
    const std::string text = "LOCAL n|SET n = " + std::to_string(value);
    script.Text = testing::ScriptText(text.c_str());
    script.NodeClusters = {NodeCluster{{}, true}};  // edited as text
    script.NeedsCompile = true;
    PrepareEventScriptForSave(script);
    script.IsCompiled = !script.Statements.empty();  // as a game that read it holds it
    EXPECT_TRUE(script.IsCompiled);
    return script;
}

// Gives the offset of the first match only, so a pattern must not occur earlier in the data than
// the place meant. When nothing matches, the expectation is recorded but the function still
// returns, with the size of the data as the offset.
size_t Find(const Bytes& bytes, const Bytes& pattern) {
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(at, bytes.end()) << "pattern not found";
    return size_t(at - bytes.begin());
}

// Copies the value in the machine's own byte order, as PatchLong does, so the result can be
// searched for in written data and values put in by either helper look alike.
Bytes LongBytes(int32_t value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The assertion leaves this helper only, not the test that called it: after a bad offset the test
// goes on with its bytes unpatched.
void PatchLong(Bytes& bytes, size_t at, int32_t value) {
    ASSERT_LE(at + 4, bytes.size());
    std::memcpy(bytes.data() + at, &value, 4);
}

// The engine's state is global, so the fixture resets it before and after a test. Most tests then
// run the same path: fill the globals, Write them to bytes, clear them, Read the bytes back and
// compare the globals or a second Write.
class GameStateReaderTest : public testing::ReadScriptTest {
protected:
    void SetUp() override {
        ReadScriptTest::SetUp();
        FormatGlobals::ResetAll();
        InstallPort(&EnginePorts::musicChannels, &channels);
    }
    void TearDown() override {
        FormatGlobals::ResetAll();
        // The port holds a pointer to this fixture's own channels, so it has to be taken back
        // before the fixture is destroyed.
        InstallPort(&EnginePorts::musicChannels, nullptr);
        ReadScriptTest::TearDown();
    }

    // The globals a state fills.
    static void ClearStateGlobals() {
        // Clears what a read is expected to fill, so that a value found afterwards comes from the
        // bytes and not from the earlier fill. Items, effects, sounds and the input sets
        // themselves stay, because stored identifiers are matched against them.
        GameSettings = GameSettingsRecord{};
        Statistics.clear();
        EquipmentAreas.clear();
        InputControls.clear();
        GlobalScripts = {};
        Players.clear();
        GlobalVariables.clear();
        Switches.clear();
        Collections.clear();
        Tables.clear();
        Teams.clear();
        ResetSessionValues();
        StepCount = 0;
        SaveDisabled = 0;
        FocusedInterfaceName.clear();
        CursorEffect = Reference{};
        SavedPlayingMusic.clear();
        Maps = MapList();
        // Only the enabled states belong to the saved state. The sets and their identifiers have
        // to remain, or the reader would have nothing to give the stored states back to.
        for (InputSet& set : InputSets) set.Enabled = {};
    }
    static void ClearAll() {
        // Goes further than ClearStateGlobals: the lists that references point into are emptied
        // and the session flags dropped, so a test can fill a second, different state from the
        // start.
        ClearStateGlobals();
        InputSets.clear();
        Items.clear();
        Effects.clear();
        Sounds.clear();
        PlayingFlag = false;
        WorldFrozen = false;
    }

    static Bytes Write(bool saved) {
        ByteStream stream;
        WriteGameState(stream, saved, testing::TestReadContext());
        // The buffer is taken after trimming because tests compare whole buffers and count offsets
        // back from their end.
        stream.Trim();
        return stream.buffer;
    }
    static void Read(const Bytes& bytes, bool saved) {
        ByteStream in(bytes);
        ReadGameState(in, saved, GameStateFile, false, testing::TestReadContext());
        // A read that stops early would leave its values looking right, so the stream must also be
        // used up to its last byte.
        EXPECT_TRUE(in.atEnd());
    }
    // An empty result means that the read succeeded. Only Error is caught, so an exception of
    // another type still fails the test. Unlike Read, this does not look for bytes left over.
    static QString ReadError(const Bytes& bytes, bool saved) {
        try {
            ByteStream in(bytes);
            ReadGameState(in, saved, GameStateFile, false, testing::TestReadContext());
        } catch (const Error& error) {
            return error.text;
        }
        return {};
    }

    // What the loader does with a saved game's music: plays it again.
    void RestoreMusic() {
        // The reader leaves the music in SavedPlayingMusic, whereas the writer asks PlayingMusic
        // and the channels. Without this step a second Write would not store the same music. The
        // entries are added in their stored order, since that order is part of the bytes.
        for (const MusicMemoryEntry& entry : SavedPlayingMusic) {
            // A sound the game no longer has was read as -1 and has no channel to play on.
            if (entry.SoundIndex < 0) continue;
            channels.states[entry.SoundIndex] = {entry.Volume, entry.Frequency, entry.Position, entry.Loop != 0};
            PlayingMusic.push_back(entry.SoundIndex);
        }
    }

    static PartyMemberRecord Member(int32_t actorIndex, int32_t startLevel, std::vector<std::vector<int32_t>> table,
                                    std::vector<std::vector<InventoryEntry>> magic, int32_t base) {
        // The level range follows from the number of magic lists. With startLevel 2 and three
        // lists the member has levels 2, 3 and 4 and stands at level 3. Rows of the table need one
        // value per level, so they must be as long as the list of magic. A base of 50 gives the
        // experience fields 51, 52 and 53.
        PartyMemberRecord member;
        member.ActorIndex = actorIndex;
        member.Level = startLevel + 1;
        member.StartLevel = startLevel;
        member.LastLevel = startLevel + int32_t(magic.size()) - 1;
        member.StatisticProgression = std::move(table);
        member.LevelMagic = std::move(magic);
        member.Experience = base + 1;
        member.FirstLevelExperience = base + 2;
        member.ExperienceProgression = base + 3;
        return member;
    }

    // Every field distinct and away from its default. The project form's
    // members agree with what the reader gives a member that starts a game:
    // its actor is the one at its position, with its first level's values
    // and no equipment, and it has learnt its first level's magic.
    void FillDistinctState(bool saved) {
        // The lists that have identifiers come first, because later entries refer to them by
        // index. Their identifiers use separate ranges, 0x10 for input sets, 0x40 for items, 0x50
        // for sounds and 0x60 for effects, so a reference resolved against the wrong list cannot
        // match by chance.
        InputSets.resize(2);
        InputSets[0].Id = Filled(0x10);
        InputSets[0].Enabled = {1, 0, 1, 1};
        InputSets[1].Id = Filled(0x11);
        InputSets[1].Enabled = {0, 1, 0, 0};
        Items.resize(3);
        for (size_t i = 0; i < Items.size(); ++i) Items[i].Id = Filled(uint8_t(0x40 + i));
        Effects.resize(2);
        for (size_t i = 0; i < Effects.size(); ++i) Effects[i].Id = Filled(uint8_t(0x60 + i));
        Sounds.resize(3);
        for (size_t i = 0; i < Sounds.size(); ++i) Sounds[i].Id = Filled(uint8_t(0x50 + i));

        GameSettingsRecord& s = GameSettings;
        s.GenreKey = QStringLiteral("RPG Pro");
        s.MarkActionTargets = -1;
        s.ShowFloatingNumbers = 2;
        s.DrawShadows = 3;
        int16_t flag = 10;
        // Walks the fields in the order of their list and numbers them from 10, so the first holds
        // 10 and the eighth 17. Two fields exchanged on the way through the file would therefore
        // be noticed.
        for (Flag GameSettingsRecord::*field : LegacyFlagFields) s.*field = flag++;
        s.FreezeWhenInactive = 30;
        s.ConstrainMouse = 31;
        s.ProcessingRadius = 2048.5f;
        s.MinimumCeiling = 256;
        s.MinimumFramerate = 12;
        // Both the top byte and the low part depend on the index: colour 13 becomes 14 *
        // 0x01000000 + 13, which is 0x0E00000D, the value the print test looks for.
        for (int32_t i = 0; i < StyleColorCount; ++i) s.StyleColors[size_t(i)] = 0x01000000 * (i + 1) + i;
        s.StartMap = {-2, QStringLiteral("Start"), {}};
        s.StartX = 1;
        s.StartY = 2;
        s.StartZ = 3;
        s.HudInterface.Name = QStringLiteral("Hud");
        s.LoadingInterface.Name = QStringLiteral("Load");
        s.CharacterHudInterface.Name = QStringLiteral("Character");
        s.VehicleHudInterface.Name = QStringLiteral("Vehicle");
        s.MessageBoxInterface.Name = QStringLiteral("Box");
        s.InnInterface.Name = QStringLiteral("Inn");
        s.DefaultInterface.Name = QStringLiteral("*");
        // The input references cover the cases a file can hold: an index into the list, which is
        // stored as that set's identifier, an unresolved one with an identifier that no set has
        // (0x77), the first index 0, and none at all (-1).
        s.GameInput = {1, {}};
        s.VehicleInput = {-2, Filled(0x77)};
        s.TurretInput = {0, {}};
        s.InterfaceInput = {-1, {}};
        // Index 2 is valid only once the three teams exist. They are made further down, before
        // anything is written.
        s.DefaultTeam = {2, {}};
        s.GameIcon = Picture({7, 8, 9});

        Statistics.resize(2);
        Statistics[0] = {Filled(0x30), QStringLiteral("HP"), QStringLiteral("Health"), QStringLiteral("r0"),
                         Picture({1, 2}), false};
        Statistics[1] = {Filled(0x31), QStringLiteral("MP"), QStringLiteral("Magic"), QStringLiteral("r1"), {}, false};
        EquipmentAreas.resize(2);
        EquipmentAreas[0] = {Filled(0x32), QStringLiteral("Weapon"), QStringLiteral("Hand"), Picture({3}), 2, false};
        EquipmentAreas[1] = {Filled(0x33), QStringLiteral("Shield"), QStringLiteral("Arm"), {}, -1, false};
        InputControls.resize(2);
        InputControls[0].Id = Filled(0x34);
        InputControls[0].Name = QStringLiteral("jump");
        InputControls[0].Title = QStringLiteral("Jump");
        InputControls[0].Icon = Picture({4, 5});
        // The four slots differ in length, with one, none, two and one bindings, so a slot skipped
        // or shifted by the reader changes the result.
        InputControls[0].Bindings = {{{{2, 57}}, {}, {{4, 1}, {8, 3}}, {{1, 1}}}};
        InputControls[1].Id = Filled(0x35);
        InputControls[1].Name = QStringLiteral("fire");
        InputControls[1].Title = QStringLiteral("Fire");
        InputControls[1].Bindings[1] = {{2, 30}};

        // The order in which the file stores these scripts, not the order of their indices. The
        // tests that rebuild the script blocks on their own repeat this list and have to be
        // changed together with it.
        constexpr int32_t stored[] = {0, 8, 5, 1, 2, 9, 10, 11, 12};
        for (int32_t index : stored) GlobalScripts[size_t(index)] = CompiledScript(100 + index);

        Player first;
        first.Money = 123456;
        first.Points = 7;
        InventoryEntry potion = Item(0);
        potion.Count = 3;
        potion.LoadedAmmo = 2;
        // An item that is not in Items: the identifiers there run from 0x40 to 0x42. It can be
        // carried through only by its kept identifier.
        InventoryEntry kept = Item(-2, 0x4F);
        kept.Count = 4;
        kept.LoadedAmmo = 5;
        first.Inventory = {potion, kept};
        first.ControlledMember = 1;
        first.Party = {Member(0, 2, {{101, 102, 103}, {111, 112, 113}}, {{Item(0)}, {Item(1), Item(-2, 0x4E)}, {}}, 50),
                       Member(1, 1, {{201}, {211}}, {{Item(2)}}, 60)};
        first.Party[0].LearntMagic = first.Party[0].LevelMagic[0];
        first.Party[1].LearntMagic = first.Party[1].LevelMagic[0];
        // Differs from the player that holds the member, yet the round trip must leave the member
        // where it is, because the parties are only shared out in a play session.
        first.Party[1].PlayerNumber = 3;
        Player second;
        second.Money = 99;
        second.Points = 8;
        Players = {first, second};

        // Map -1 is the global map, where the party's actors live. The actor at a position belongs
        // to the member at that position, and the project form stores it inside that member.
        Maps[-1].Actors.resize(2);
        Actor& hero = Maps[-1].Actors[0];
        hero.Name = QStringLiteral("Character Hero");
        hero.Title = QStringLiteral("Leader");
        hero.X = 1.5f;
        // The first column of the member's table, as current and maximum value. Other numbers
        // would be replaced by the reader, and the second write would then differ from the first.
        hero.StatisticValues = {{101, 101}, {111, 111}};
        hero.Inventory = {InventoryEntry{-2, Filled(0xA1), 50, 2, 3}};
        Actor& mage = Maps[-1].Actors[1];
        mage.Name = QStringLiteral("Character Mage");
        mage.Speed = 2.5f;
        mage.StatisticValues = {{201, 201}, {211, 211}};

        ScriptVariable gold{InternSymbol(u"gold"), Variant(int32_t(50)), false};
        ScriptVariable name{InternSymbol(u"heroName"), Variant(QStringLiteral("Ann")), false};
        GlobalVariables = {gold, name};
        Switches = {Switch{InternSymbol(u"door"), -1}, Switch{InternSymbol(u"lever"), 5}};
        Collections = {Collection{InternSymbol(u"bag"), {Variant(int32_t(4)), Variant(QStringLiteral("x"))}},
                       Collection{InternSymbol(u"chest"), {}}};
        Table grid;
        grid.Symbol = InternSymbol(u"grid");
        // The bounds are the highest indices, so this makes 2 * 1 * 2 = 4 cells. The loop gives
        // them 1, 2, 11 and 12, the last one at x 1 and z 1.
        grid.Resize(1, 0, 1);
        for (int x = 0; x <= 1; ++x)
            for (int z = 0; z <= 1; ++z) grid.Cell(x, 0, z) = Variant(int32_t(10 * x + z + 1));
        Table flat;
        flat.Symbol = InternSymbol(u"flat");
        // A bound of -1 means no index in that direction, so the table has no cells although its
        // other bounds are positive. The bounds must still come back.
        flat.Bounds = {2, -1, 3};
        Tables = {grid, flat};
        Teams.resize(3);
        for (size_t t = 0; t < Teams.size(); ++t) {
            Teams[t].Id = Filled(uint8_t(0x20 + t));
            Teams[t].Name = QStringLiteral("Team %1").arg(t);
            // Derived from the team's position, with a negative value in the middle: team 2 gets
            // 7, -8 and 9.
            Teams[t].Relations = {int32_t(t * 3 + 1), -int32_t(t * 3 + 2), int32_t(t * 3 + 3)};
        }

        // What follows exists only in a saved game. It also undoes some of the agreement set up
        // above, since the saved form does not start its members afresh.
        if (!saved) return;
        PlayingFlag = true;
        PlayTime = 60000;
        SaveCount = 4;
        StepCount = 12;
        SaveDisabled = 1;
        GamePaused = true;
        // Not in index order, so that a writer or reader that sorts the sounds would be caught.
        PlayingMusic = {2, 0};
        channels.states[2] = {0.5f, 22050.0f, 1002, true};
        channels.states[0] = {0.25f, 11025.0f, 1000, false};
        MemorizedMusic = {MusicMemoryEntry{1, 0.75f, 44100.0f, 9, 1}, MusicMemoryEntry{-1, 0.125f, 8000.0f, 10, 0}};
        MusicLocked = 1;
        FocusedInterfaceName = QStringLiteral("Menu");
        CursorEffect = {-2, Filled(0x6F)};
        CursorColor = 0x12345678;
        GameSpeed = 1.5f;
        GlobalScripts[8].IsRunning = 1;
        GlobalScripts[9].RunStateByte = 3;
        // A saved game keeps the run-time party as it stands.
        Players[0].MapIndex = 4;
        // There is no actor 7 on the global map. The saved form has to return the number as it is,
        // where the project form would replace it with the member's position.
        Players[0].Party[0].ActorIndex = 7;
        Players[0].Party[0].LearntMagic = {Item(1)};
        Players[1].MapIndex = 5;
        // The first level's magic is empty and the second holds an item, so an empty list in front
        // must not shift the levels after it.
        Players[1].Party = {Member(9, 5, {{301, 302}, {311, 312}}, {{}, {Item(2)}}, 70)};
        Maps[-1].Actors.clear();
    }

    KeptChannels channels;
};

TEST_F(GameStateReaderTest, ProjectFormRoundTrips) {
    FillDistinctState(false);
    const Bytes first = Write(false);
    ClearStateGlobals();
    // Deliberately not the values the reader sets, 16 and 0. Without this the checks on the grid
    // below could pass on what the globals held already.
    GameSettings.GridCellSize = 32;
    GameSettings.GridOffset = 16;
    Read(first, false);
    EXPECT_TRUE(SameBytes(Write(false), first));

    // What the reader gives, beyond the bytes: references unresolved for the
    // linkers, maps by name, the members' actors on the global map.
    const GameSettingsRecord& s = GameSettings;
    // The writer was given index 1 and stored the identifier of that set. The reader keeps the
    // identifier and sets -2; turning it back into an index is left to a later step.
    EXPECT_EQ(s.GameInput.Index, -2);
    EXPECT_EQ(s.GameInput.Id, Filled(0x11));
    EXPECT_EQ(s.InterfaceInput.Index, -1);
    EXPECT_EQ(s.DefaultTeam.Id, Filled(0x22));
    EXPECT_EQ(s.StartMap.Kind, -2);
    EXPECT_EQ(s.StartMap.Name, "Start");
    // No name was set for this interface, and an empty name reads as none (-1). The default
    // interface was named with a star, which reads as -3, while an ordinary name gives -2 as for
    // the start map.
    EXPECT_EQ(s.ShopInterface.Kind, -1);
    EXPECT_EQ(s.DefaultInterface.Kind, -3);
    EXPECT_EQ(s.GridCellSize, 16);
    EXPECT_EQ(s.GridOffset, 0);
    EXPECT_EQ(InputControls[0].Bindings[2], (std::vector<ControlBinding>{{4, 1}, {8, 3}}));
    EXPECT_TRUE(InputControls[1].Bindings[0].empty());
    ASSERT_EQ(Players.size(), 2u);
    EXPECT_EQ(Players[0].Inventory[0].ItemIndex, -2);
    EXPECT_EQ(Players[0].Inventory[0].ItemId, Filled(0x40));
    EXPECT_EQ(Players[0].MapIndex, -1);
    EXPECT_EQ(Players[0].Party[1].PlayerNumber, 3);
    ASSERT_EQ(Maps[-1].Actors.size(), 2u);
    EXPECT_EQ(Maps[-1].Actors[1].Name, "Character Mage");
    EXPECT_EQ(Maps[-1].Actors[1].PlayerIndex, 0);
    EXPECT_EQ(Maps[-1].Actors[1].PartySlot, 1);
    // Cell x 1, z 1 was filled with 10 * 1 + 1 + 1 = 12, so a mix-up of the two directions would
    // show here as another number.
    EXPECT_EQ(Tables[0].Cell(1, 0, 1).asLong(), 12);
    EXPECT_TRUE(Tables[1].Cells.empty());
    ASSERT_EQ(GlobalScripts[12].Parameters.size(), 2u);
    EXPECT_EQ(SymbolName(GlobalScripts[12].Parameters[1].Symbol), "relateVehicle");
    EXPECT_EQ(GlobalScripts[10].Parameters.size(), 8u);
    EXPECT_EQ(GlobalScripts[5].Parameters.size(), 3u);
}

TEST_F(GameStateReaderTest, SavedGameFormRoundTripsAndCountsTheNextSave) {
    FillDistinctState(true);
    const Bytes first = Write(true);
    ClearStateGlobals();
    // The saved form does not carry this setting, so a read has to leave the value in place and
    // not reset it.
    GameSettings.GenreKey = QStringLiteral("left alone");
    Read(first, true);
    // The count was 4 when the state was written and the file holds 5, the count with that save
    // included. The reader takes 5 over as it stands, so the next write stores 6.
    EXPECT_EQ(SaveCount, 5) << "the count the save included";
    RestoreMusic();
    // Saving the loaded game again is the sixth save; everything else is as read.
    Bytes expected = first;
    // The save count is the long at offset 8. It is the one value allowed to differ, so the
    // expected bytes are the first file with only this long changed.
    PatchLong(expected, 8, 6);
    EXPECT_TRUE(SameBytes(Write(true), expected));

    EXPECT_EQ(GameSettings.GenreKey, "left alone");
    EXPECT_EQ(FocusedInterface, -2);
    EXPECT_TRUE(GamePaused);
    ASSERT_EQ(SavedPlayingMusic.size(), 2u);
    EXPECT_EQ(SavedPlayingMusic[0].SoundIndex, 2);
    EXPECT_EQ(SavedPlayingMusic[1].Position, 1000);
    EXPECT_EQ(MemorizedMusic[1].SoundIndex, -1);
    EXPECT_EQ(CursorEffect.Index, -2);
    EXPECT_EQ(CursorEffect.Id, Filled(0x6F));
    EXPECT_EQ(InputSets[0].Enabled, (std::array<uint8_t, 4>{1, 0, 1, 1}));
    EXPECT_EQ(InputSets[1].Enabled, (std::array<uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(Players[1].MapIndex, 5);
    EXPECT_EQ(Players[0].Party[0].ActorIndex, 7) << "the saved form keeps the party as it stood";
    EXPECT_TRUE(Maps[-1].Actors.empty()) << "a saved game's actors come with its map states";
}

// Input-set states and statistic rows of sets and statistics the game no
// longer has are read and dropped; a music sound it lacks becomes none.
TEST_F(GameStateReaderTest, EntriesOfUnknownIdentifiersAreDropped) {
    FillDistinctState(true);
    const Bytes first = Write(true);
    ClearStateGlobals();
    // Changing identifiers after the write makes the file refer to a set (0x10) and a sound (0x52)
    // that the game does not have any more.
    InputSets[0].Id = Filled(0x19);
    Sounds[2].Id = Filled(0x59);
    Read(first, true);
    EXPECT_EQ(InputSets[0].Enabled, (std::array<uint8_t, 4>{})) << "not in the file";
    EXPECT_EQ(InputSets[1].Enabled, (std::array<uint8_t, 4>{0, 1, 0, 0}));
    // The entry keeps its place with -1 instead of being removed, so the entry for sound 0 is
    // still the second.
    EXPECT_EQ(SavedPlayingMusic[0].SoundIndex, -1);
    EXPECT_EQ(SavedPlayingMusic[1].SoundIndex, 0);

    // A file whose second statistic has another identifier than the rows
    // stored for it: those rows are dropped, and the member's table still
    // covers every statistic and level.
    Bytes renamed = Write(true);
    const Bytes statisticId(16, 0x31);
    // The first run of sixteen such bytes is the statistic's own record, since the statistics are
    // stored before the players. Only that run is changed; the members' rows further on keep 0x31
    // and so no longer match a statistic.
    const size_t at = Find(renamed, statisticId);
    std::fill(renamed.begin() + std::ptrdiff_t(at), renamed.begin() + std::ptrdiff_t(at + 16), uint8_t(0x39));
    ClearStateGlobals();
    Read(renamed, true);
    ASSERT_EQ(Statistics.size(), 2u);
    EXPECT_EQ(Statistics[1].Id, Filled(0x39));
    EXPECT_EQ(Players[0].Party[0].StatisticProgression,
              (std::vector<std::vector<int32_t>>{{101, 102, 103}, {0, 0, 0}}));
}

// Two statistics sharing one identifier: the k-th entry stored with it is
// the k-th statistic holding it, so the actors' values and the members'
// tables keep both rows through a save and a read.
TEST_F(GameStateReaderTest, StatisticsSharingAnIdentifierKeepTheirOwnValues) {
    FillDistinctState(false);
    // Changed after the fill, so the two statistics still have different names and rows. A lookup
    // that took the first match for a shared identifier would give both rows to HP and leave MP
    // with zeros.
    Statistics[1].Id = Statistics[0].Id;
    const Bytes first = Write(false);
    ClearStateGlobals();
    Read(first, false);
    ASSERT_EQ(Statistics.size(), 2u);
    EXPECT_EQ(Statistics[1].Name, "MP");
    ASSERT_EQ(Maps[-1].Actors.size(), 2u);
    const auto& hero = Maps[-1].Actors[0].StatisticValues;
    ASSERT_EQ(hero.size(), 2u);
    EXPECT_EQ(hero[0].Current, 101);
    EXPECT_EQ(hero[1].Current, 111);
    EXPECT_EQ(Players[0].Party[0].StatisticProgression,
              (std::vector<std::vector<int32_t>>{{101, 102, 103}, {111, 112, 113}}));
    EXPECT_TRUE(SameBytes(Write(false), first));
}

TEST_F(GameStateReaderTest, ProjectFormStartsEachMemberWithItsFirstLevel) {
    FillDistinctState(false);
    PartyMemberRecord& member = Players[0].Party[0];
    // These values disagree with what the project form gives a starting member. The read must
    // replace them: actor 5 by position 0, the learnt item 2 by item 0 of the start level, and the
    // odd statistics by 101 and 111.
    member.ActorIndex = 5;
    member.LearntMagic = {Item(2)};
    Actor& hero = Maps[-1].Actors[0];
    hero.StatisticValues = {{1, 2}, {3, 4}};
    hero.Equipment.resize(2);
    hero.Equipment[1].ItemIndex = 1;
    Read(Write(false), false);

    const PartyMemberRecord& back = Players[0].Party[0];
    EXPECT_EQ(back.ActorIndex, 0);
    ASSERT_EQ(back.LearntMagic.size(), 1u);
    EXPECT_EQ(back.LearntMagic[0].ItemId, Filled(0x40)) << "the magic of the start level";
    const Actor& actor = Maps[-1].Actors[0];
    ASSERT_EQ(actor.StatisticValues.size(), 2u);
    EXPECT_EQ(actor.StatisticValues[0].Maximum, 101);
    EXPECT_EQ(actor.StatisticValues[0].Current, 101);
    EXPECT_EQ(actor.StatisticValues[1].Maximum, 111);
    // One place per equipment area, both empty: the item worn when the file was written is not
    // kept for a new game.
    ASSERT_EQ(actor.Equipment.size(), 2u);
    EXPECT_EQ(actor.Equipment[1].ItemIndex, -1);
}

TEST_F(GameStateReaderTest, PlaySessionGivesMembersToTheirPlayersAndLinksFollowers) {
    FillDistinctState(false);
    Players.resize(1);
    // The party and the actor list grow together, because a member is paired with its actor by
    // position. The result is one player with three members, the last two alike.
    Players[0].Party.push_back(Players[0].Party[1]);
    Players[0].Party[1].PlayerNumber = 0;
    Players[0].Party[2].PlayerNumber = 0;
    Maps[-1].Actors.push_back(Maps[-1].Actors[1]);
    // Makes the first member unfit to be controlled, so control has to pass to member 1 and the
    // followers have to line up behind it.
    Maps[-1].Actors[0].NonExistent = 1;
    // The three files are written before play is switched on and differ only in the player number
    // of member 1: 0, 2 and 4. Later reads replace the globals, so the files could not be made
    // afterwards from the same state.
    const Bytes threeMembers = Write(false);
    Players[0].Party[1].PlayerNumber = 2;
    const Bytes movedMember = Write(false);
    Players[0].Party[1].PlayerNumber = 4;
    const Bytes strayNumber = Write(false);

    PlayingFlag = true;
    Read(threeMembers, false);
    ASSERT_EQ(Players.size(), 1u);
    // The reference is used again after the next read, so it relies on the reader filling the
    // global map's actor list in place.
    const std::vector<Actor>& actors = Maps[-1].Actors;
    EXPECT_EQ(Players[0].ControlledMember, 1) << "the first member that exists";
    EXPECT_EQ(actors[0].FollowActor, -1);
    EXPECT_EQ(actors[1].FollowActor, -1);
    EXPECT_EQ(actors[1].AutoMoveStyle, 0);
    EXPECT_EQ(actors[2].FollowActor, 1);
    EXPECT_EQ(actors[2].AutoMoveStyle, 65539);
    EXPECT_EQ(actors[2].AIFlags, 1);

    Read(movedMember, false);
    // Member 1 asks for player 2, so the list grows to three and player 1 comes into being with an
    // empty party and nobody to control.
    ASSERT_EQ(Players.size(), 3u);
    EXPECT_TRUE(Players[1].Party.empty());
    EXPECT_EQ(Players[1].ControlledMember, -1);
    ASSERT_EQ(Players[2].Party.size(), 1u);
    EXPECT_EQ(Players[2].Party[0].ActorIndex, 1);
    EXPECT_EQ(actors[1].PlayerIndex, 2);
    EXPECT_EQ(actors[1].PartySlot, 0);
    ASSERT_EQ(Players[0].Party.size(), 2u);
    EXPECT_EQ(actors[2].PartySlot, 1) << "moved down into the freed place";
    EXPECT_EQ(Players[2].ControlledMember, 0);

    const QString error = ReadError(strayNumber, false);
    EXPECT_TRUE(error.startsWith(u"INTRO.qst: ")) << error.toStdString();
    EXPECT_TRUE(error.contains(u"player 4")) << error.toStdString();

    // The editor and a frozen world read the parties as stored.
    for (bool frozen : {false, true}) {
        PlayingFlag = frozen;
        WorldFrozen = frozen;
        Read(movedMember, false);
        EXPECT_EQ(Players.size(), 1u);
        EXPECT_EQ(Players[0].Party.size(), 3u);
    }
}

TEST_F(GameStateReaderTest, AnotherVersionFailsNamingIt) {
    const Bytes current = Write(false);
    // The version is the first long of the file. The values lie below, just above and far from the
    // one that is accepted, 100711, so a newer file is refused like an older one.
    for (int32_t version : {100299, 100712, 0}) {
        Bytes bytes = current;
        PatchLong(bytes, 0, version);
        const QString error = ReadError(bytes, false);
        EXPECT_TRUE(error.startsWith(u"INTRO.qst: Version: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::number(version))) << error.toStdString();
    }
}

// Every cut fails with tk::Error naming the file. The event-script block
// raises a few of its own errors without the reader's place (it does not
// use the stream's failure); inside the system scripts a cut only has to
// fail cleanly.
TEST_F(GameStateReaderTest, TruncatedStateFailsNamingTheFile) {
    for (bool saved : {false, true}) {
        // The first pass leaves its state and the following reads change it further, so the second
        // pass has to begin with everything cleared.
        ClearAll();
        FillDistinctState(saved);
        const Bytes whole = Write(saved);
        ByteStream blocks;
        // Writes the script blocks alone, with the same flags, to learn where they lie in the
        // file. This has to happen before the cut reads below, which overwrite the scripts.
        for (int32_t index : {0, 8, 5, 1, 2, 9, 10, 11, 12})
            WriteEventScript(blocks, GlobalScripts[size_t(index)], saved, saved);
        blocks.Trim();
        const size_t scriptsStart = Find(whole, blocks.buffer);
        const size_t scriptsEnd = scriptsStart + blocks.buffer.size();
        for (size_t length = 0; length < whole.size(); ++length) {
            const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
            const QString error = ReadError(cut, saved);
            ASSERT_FALSE(error.isEmpty()) << "saved " << saved << ", " << length << " bytes read without failing";
            // Both comparisons are strict: a cut exactly before the first script or exactly after
            // the last one is outside the exception and must name the file.
            if (length > scriptsStart && length < scriptsEnd) continue;
            ASSERT_TRUE(error.startsWith(u"INTRO.qst: ")) << "saved " << saved << ", " << length << " of "
                                                          << whole.size() << " bytes: " << error.toStdString();
        }
    }
}

TEST_F(GameStateReaderTest, TruncatedStateNamesTheRecordAndField) {
    FillDistinctState(false);
    // Values that do not turn up elsewhere in the file, so the first match Find returns is the
    // field meant. The speed is searched for by its bit pattern.
    Players[0].Party[1].ExperienceProgression = 0x0BADF00D;
    Maps[-1].Actors[1].Speed = 2.71828f;
    const Bytes whole = Write(false);
    struct Case {
        Bytes value;
        const char* place;
    };
    const Case cases[] = {
        {LongBytes(0x0BADF00D), "INTRO.qst: player 0: party member 1: ExperienceProgression: "},
        {LongBytes(std::bit_cast<int32_t>(2.71828f)), "INTRO.qst: player 0: party member 1: Actor \"Character Mage\": Speed: "},
    };
    for (const Case& c : cases) {
        const size_t at = Find(whole, c.value);
        // Cuts two bytes into a four-byte value. The reader has then begun this field and cannot
        // finish it, so the message must name this field and not the one before or after.
        const QString error = ReadError(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(at + 2)), false);
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.place))) << error.toStdString();
    }
}

TEST_F(GameStateReaderTest, HugeCountsFailBeforeAnythingIsAllocated) {
    // The empty state ends with the scripts and six empty lists.
    const Bytes empty = Write(false);
    ByteStream scripts;
    for (int32_t index : {0, 8, 5, 1, 2, 9, 10, 11, 12}) WriteEventScript(scripts, GlobalScripts[size_t(index)], false, false);
    // Offsets are counted from the end. Six empty lists take 24 bytes, the scripts come before
    // them, and before those the counts of input controls, equipment areas and statistics. With
    // scripts of S bytes the equipment count therefore starts 24 + S + 8 from the end, the input
    // controls 4 nearer and the statistics 4 further away.
    const size_t tail = 24 + size_t(scripts.cursor) + 8;
    struct Case {
        size_t fromEnd;
        const char* field;
    };
    const Case lists[] = {{tail + 4, "Statistics"}, {tail, "EquipmentAreas"}, {tail - 4, "InputControls"},
                          {24, "Players"},          {20, "GlobalVariables"}, {16, "Switches"},
                          {12, "Collections"},      {8, "Tables"},           {4, "Teams"}};
    for (const Case& c : lists) {
        Bytes bytes = empty;
        // A positive count close to the largest long. It passes a check for negative numbers and
        // can only be refused by comparing it with what the file still holds.
        PatchLong(bytes, bytes.size() - c.fromEnd, 0x7FFFFFFE);
        const QString error = ReadError(bytes, false);
        EXPECT_TRUE(error.startsWith(QStringLiteral("INTRO.qst: %1: ").arg(QLatin1String(c.field))))
            << c.field << ": " << error.toStdString();
    }

    // A member's levels and a table's cells are counts too: with statistics
    // the member's tables are refused, without them its magic lists.
    PlayingFlag = true;
    for (bool withStatistics : {true, false}) {
        Statistics.clear();
        if (withStatistics) Statistics.push_back(Statistic{Filled(0x30), {}, {}, {}, {}, false});
        PartyMemberRecord member;
        // A marker to find the member by. The long stored right before it takes part in the number
        // of levels, and patching that one makes the number huge.
        member.Experience = 0x5A5A5A5A;
        Players = {Player{}};
        Players[0].Party = {member};
        Bytes bytes = Write(true);
        PatchLong(bytes, Find(bytes, LongBytes(0x5A5A5A5A)) - 4, 0x7FFFFFF0);
        const QString error = ReadError(bytes, true);
        EXPECT_TRUE(error.startsWith(u"INTRO.qst: player 0: party member 0: ")) << error.toStdString();
    }
    Players.clear();
    Table table;
    table.Symbol = InternSymbol(u"huge");
    table.Resize(0, 0, 0);
    Tables = {table};
    Bytes bytes = Write(true);
    // The name is stored with two bytes per character, so its four letters take 8 bytes and the
    // three bounds follow directly.
    const size_t bounds = Find(bytes, Bytes{'h', 0, 'u', 0, 'g', 0, 'e', 0}) + 8;
    // Bounds are inclusive, so three of 0x7FFFFFFF ask for 2^31 * 2^31 * 2^31 = 2^93 cells. That
    // does not fit into 64 bits, so a plain product could wrap round to a small number and be
    // accepted.
    for (size_t i = 0; i < 3; ++i) PatchLong(bytes, bounds + 4 * i, 0x7FFFFFFF);
    const QString error = ReadError(bytes, true);
    EXPECT_TRUE(error.startsWith(u"INTRO.qst: table 0 \"huge\": ")) << error.toStdString();
}

TEST_F(GameStateReaderTest, PrintShowsEveryFieldInStoredOrder) {
    FillDistinctState(false);
    const Bytes file = Write(false);
    // The print has to come from the file's bytes. With the globals still filled, a printer that
    // showed them instead would pass.
    ClearStateGlobals();
    const QString text = PrintGameStateFile(file, GameStateFile);

    // Members appear in the order the file stores them.
    auto inOrder = [&](const std::vector<const char*>& keys, const QString& indent) {
        qsizetype last = -1;
        for (const char* key : keys) {
            const qsizetype at = text.indexOf(QStringLiteral("\n%1\"%2\": ").arg(indent, QLatin1String(key)));
            if (at <= last) return ::testing::AssertionFailure() << key << " out of order or missing";
            last = at;
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(inOrder({"Version", "GameSettings", "Statistics", "EquipmentAreas", "InputControls", "GlobalScripts",
                         "Players", "GlobalVariables", "Switches", "Collections", "Tables", "Teams"},
                        QStringLiteral("  ")));
    EXPECT_TRUE(inOrder({"GenreKey", "MarkActionTargets", "ShowFloatingNumbers", "DrawShadows", "LegacyStableLighting",
                         "LegacyActorPWildcard", "FreezeWhenInactive", "ConstrainMouse", "ProcessingRadius",
                         "MinimumCeiling", "MinimumFramerate", "StyleColors", "StartMap", "StartX", "StartY", "StartZ",
                         "HudInterface", "DefaultInterface", "GameInput", "VehicleInput", "TurretInput",
                         "InterfaceInput", "DefaultTeam", "GridCellSize", "GameIcon"},
                        QStringLiteral("    ")));

    // A printer that writes JSON which does not parse fails here, before the
    // values are looked at.
    JsonWriter probe;
    probe.BeginObject();
    probe.Number("a", int64_t(1));
    probe.EndObject();
    ASSERT_FALSE(QJsonDocument::fromJson(probe.text().toUtf8()).isNull()) << "JsonWriter writes invalid members";
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << parseError.errorString().toStdString();
    const QJsonObject root = document.object();
    EXPECT_EQ(root["Version"].toInt(), 100711);

    const QJsonObject settings = root["GameSettings"].toObject();
    EXPECT_EQ(settings["GenreKey"].toString(), "RPG Pro");
    // The eighth of the flags numbered from 10, so its value is 10 + 7.
    EXPECT_EQ(settings["LegacyPathIgnoresZ"].toInt(), 17);
    EXPECT_EQ(settings["StyleColors"].toArray().size(), StyleColorCount);
    EXPECT_EQ(settings["StyleColors"].toArray()[13].toInteger(), 0x0E00000D);
    // An identifier is printed as hexadecimal digits, two for each of its 16 bytes, even though no
    // input set has this one.
    EXPECT_EQ(settings["VehicleInput"].toString(), QString(32, QLatin1Char('7')));
    EXPECT_EQ(settings["StartMap"].toString(), "Start");

    const QJsonArray controls = root["InputControls"].toArray();
    const QJsonArray bindings = controls[0].toObject()["Bindings"].toArray();
    ASSERT_EQ(bindings.size(), 4);
    EXPECT_EQ(bindings[2].toObject()["ControlBindings"].toArray()[1].toObject()["Code"].toInt(), 3);

    const QJsonObject member = root["Players"].toArray()[0].toObject()["Party"].toArray()[0].toObject();
    const QJsonArray rows = member["StatisticProgression"].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toObject()["Id"].toString(), QStringLiteral("31").repeated(16));
    EXPECT_EQ(rows[1].toObject()["Levels"].toArray()[2].toInt(), 113);
    EXPECT_EQ(member["LevelMagic"].toArray()[1].toArray().size(), 2);
    EXPECT_EQ(member["Actor"].toObject()["Name"].toString(), "Character Hero");

    const QJsonObject grid = root["Tables"].toArray()[0].toObject();
    EXPECT_EQ(grid["Symbol"].toString(), "grid");
    EXPECT_EQ(grid["Bounds"].toArray().size(), 3);
    // The last of the four cells, x 1 and z 1, whose value is 10 + 1 + 1.
    EXPECT_EQ(grid["Cells"].toArray()[3].toObject()["Value"].toInt(), 12);
    EXPECT_EQ(root["Teams"].toArray()[2].toObject()["Relations"].toArray()[1].toInt(), -8);
    EXPECT_EQ(root["Collections"].toArray()[0].toObject()["Elements"].toArray()[1].toObject()["Value"].toObject()["Value"].toString(),
              "x");
}

TEST_F(GameStateReaderTest, PrintFailsWithTheReadersError) {
    FillDistinctState(false);
    Bytes file = Write(false);
    // The cut at 100 bytes falls within the settings, so the message has to name that record. It
    // also has to use the file name passed in rather than the usual one.
    const Bytes truncated(file.begin(), file.begin() + 100);
    EXPECT_THROW(
        {
            try {
                PrintGameStateFile(truncated, QStringLiteral("Mine.qst"));
            } catch (const Error& error) {
                EXPECT_TRUE(error.text.startsWith(u"Mine.qst: GameSettings: ")) << error.what();
                // Thrown on so that the outer expectation sees the exception after its text has
                // been checked.
                throw;
            }
        },
        Error);
    // One byte too many: the print must refuse data left over after the state, not ignore it.
    file.push_back(0);
    EXPECT_THROW(PrintGameStateFile(file, QStringLiteral("Mine.qst")), Error);
}

// The saving operation stores the count that includes its save and counts
// the save only once its file is committed.
TEST_F(GameStateReaderTest, AFailedSaveLeavesTheCountAsItWas) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An ordinary file used as if it were a folder. No file can be made beneath it, so the save
    // fails at the commit, after the state was written to memory.
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto save = [&](const QString& path) {
        ByteStream stream;
        WriteGameState(stream, true, testing::TestReadContext());
        stream.Trim();
        int32_t stored = 0;
        std::memcpy(&stored, stream.buffer.data() + 8, 4);
        EXPECT_EQ(stored, SaveCount + 1) << "the stored count includes this save";
        // The order matters: if this throws, the count below is never reached. After the first
        // failure the count is still 4, so the next attempt stores 5 again and not 6.
        SaveFileAtomic(path, stream.buffer);
        CountCommittedSave();
    };
    PlayingFlag = true;
    SaveCount = 4;
    EXPECT_THROW(save(blocker + QStringLiteral("/save.sav")), Error);
    EXPECT_EQ(SaveCount, 4);

    // A state that cannot be written fails before anything is counted.
    Tables = {Table{}};
    // Bounds of zero call for one cell, but the table has none, so the writer itself refuses it
    // and no file is begun.
    Tables[0].Bounds = {0, 0, 0};
    EXPECT_THROW(save(folder.filePath(QStringLiteral("save.sav"))), Error);
    EXPECT_EQ(SaveCount, 4);

    Tables.clear();
    save(folder.filePath(QStringLiteral("save.sav")));
    EXPECT_EQ(SaveCount, 5);
}

TEST_F(GameStateReaderTest, ProjectFileIsPreparedBeforeItIsWritten) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GlobalScripts[8].Text = testing::ScriptText("LOCAL n|SET n = 8");
    GlobalScripts[8].NodeClusters = {NodeCluster{{}, true}};
    GlobalScripts[8].NeedsCompile = true;
    // The actor is stored with the member at its position, so the trigger reaches the file only if
    // a player with one member is there too.
    Players.resize(1);
    Players[0].Party.resize(1);
    Maps[-1].Actors.resize(1);
    EventTrigger trigger;
    trigger.Event = InternSymbol(u"Trigger.Actor.Killed");
    trigger.Script.Text = testing::ScriptText("LOCAL n|SET n = 2");
    trigger.Script.NodeClusters = {NodeCluster{{}, true}};
    trigger.Script.NeedsCompile = true;
    Maps[-1].Actors[0].Triggers = {trigger};
    const QString path = folder.filePath(GameStateFile);
    WriteGameStateFile(path);
    // Preparing works on the globals themselves, not on a copy, and covers the system scripts as
    // well as the scripts in the actors' triggers.
    EXPECT_FALSE(GlobalScripts[8].NeedsCompile);
    EXPECT_FALSE(Maps[-1].Actors[0].Triggers[0].Script.NeedsCompile);

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray data = written.readAll();
    // Without this the checks below could be met by the scripts just compiled in memory instead of
    // those read from the file.
    ClearStateGlobals();
    Read(Bytes(data.begin(), data.end()), false);
    EXPECT_TRUE(GlobalScripts[8].IsCompiled);
    ASSERT_EQ(Maps[-1].Actors.size(), 1u);
    ASSERT_EQ(Maps[-1].Actors[0].Triggers.size(), 1u);
    EXPECT_TRUE(Maps[-1].Actors[0].Triggers[0].Script.IsCompiled);
}

}  // namespace
}  // namespace tk
