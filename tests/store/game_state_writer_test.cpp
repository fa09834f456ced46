/*
 * Checks the serialised game state byte for byte: each test fills the engine's global lists and
 * settings, spells out the expected stream with Builder, and compares it with what WriteGameState
 * produced. Two forms are covered, the project form and the saved game form, which differ in their
 * leading values and in what follows each party member. Script blocks and actors are taken from
 * their own writers, so only their place and order are checked here. All state is global, so the
 * fixture clears it around each test. The last tests cover replacing a file on disk and keeping
 * the old one on failure.
 */
#include "engine/store/game_state_writer.h"

#include "engine/readers/resources.h"
#include "engine/script/event_script_block.h"
#include "engine/session/music_memory.h"
#include "engine/session/session.h"
#include "engine/script/symbol_table.h"
#include "engine/store/actor.h"
#include "engine/store/error.h"
#include "engine/store/game_map.h"
#include "engine/store/map_records.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <functional>
#include <string>

namespace tk {
namespace {

// Expected bytes, built from the documented layout of the state file.
struct Builder {
    Bytes bytes;

    Builder& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Emits the lowest byte first and only `width` bytes: le(0x1234, 2) gives 34 12. Negative
    // values come in through the signed helpers as two's complement, so i16(-1) gives FF FF.
    Builder& le(uint64_t v, int width) {
        for (int i = 0; i < width; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Builder& i16(int16_t v) { return le(static_cast<uint16_t>(v), 2); }
    Builder& i32(int32_t v) { return le(static_cast<uint32_t>(v), 4); }
    Builder& i64(int64_t v) { return le(static_cast<uint64_t>(v), 8); }
    Builder& f32(float v) { return le(std::bit_cast<uint32_t>(v), 4); }
    Builder& id(const UniqueId& v) {
        bytes.insert(bytes.end(), v.bytes.begin(), v.bytes.end());
        return *this;
    }
    Builder& raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    // The length counts bytes, not characters: "HP" is stored as the Long 4, then 48 00 50 00. An
    // empty text is just the Long 0.
    Builder& text(const std::u16string& s) {
        i32(static_cast<int32_t>(s.size() * 2));
        for (char16_t c : s) le(c, 2);
        return *this;
    }
    Builder& noGraphic() { return i32(0); }
    // A tagged Long: tag 1, then the 16-byte stored form.
    Builder& taggedLong(int32_t v) {
        // Type code in 2 bytes, 6 reserved zero bytes, then the value in the low half of an 8-byte
        // field; with the tag that makes 17 bytes.
        u8(1).le(Variant::Long, 2).le(0, 6);
        return i32(v).i32(0);
    }
    // Lists are stored with their highest index in front, not their count: one element writes 0,
    // two write 1, and a list without elements writes -1 and nothing more.
    Builder& empty() { return i32(-1); }
};

UniqueId Filled(uint8_t value) {
    UniqueId id;
    id.bytes.fill(value);
    return id;
}

std::string Hex(const Bytes& b) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % 32 == 0) out += "\n";
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
        out += ' ';
    }
    return out;
}

// Names the first differing offset, so a layout slip points at its field.
void ExpectBytes(const Bytes& expected, const Bytes& actual) {
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    EXPECT_EQ(expected, actual) << "first difference at offset " << at << " of " << expected.size()
                                << "\nexpected:" << Hex(expected) << "\nactual:" << Hex(actual);
}

// Makes the playing state depend on the sound index, so a test can tell which channel was asked:
// sound 2 reports position 1002 and loops, sound 0 reports 1000 and does not.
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

// Indexes into GlobalScripts in the order their blocks are stored, which is not ascending; slots
// 3, 4, 6 and 7 do not appear in the stream.
constexpr std::array<int, 9> ScriptOrder{0, 8, 5, 1, 2, 9, 10, 11, 12};

// The style colours a fresh settings record holds, by index.
constexpr std::array<int32_t, 14> DefaultStyleColors{
    int32_t(0xC00000FF), int32_t(0xFFFFFFFF), int32_t(0xFFFFFFFF), int32_t(0xFF909090), int32_t(0x80000000),
    int32_t(0xC0808080), int32_t(0xC0808080), int32_t(0xC0808080), int32_t(0xA0FFFFFF), int32_t(0xC0909090),
    int32_t(0xA0FFFFFF), int32_t(0xFFFF0000), int32_t(0xFF900000), int32_t(0xFFFFFFFF)};

class GameStateWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
    }
    void TearDown() override {
        ResetState();
        // A test may have installed a FakeChannels that lived on its own stack, so the pointer
        // must not outlive the test.
        SetMusicChannels(nullptr);
    }

    static void ResetState() {
        PlayingFlag = false;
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
        InputSets.clear();
        Items.clear();
        Effects.clear();
        Sounds.clear();
        ResetSessionValues();
        StepCount = 0;
        SaveDisabled = 0;
        FocusedInterfaceName.clear();
        CursorEffect = Reference{};
        // Map index -1 holds the actors that party members refer to through ActorIndex. Only its
        // actor list is cleared.
        Maps[-1].Actors.clear();
    }

    // The system script blocks come from the script writer, in stored order.
    static Bytes ScriptBlocks(bool savedGame) {
        ByteStream stream;
        for (int index : ScriptOrder) {
            // The writer gets a copy, so whatever it does to its argument leaves the global
            // scripts as they were for the real write.
            EventScript copy = GlobalScripts[static_cast<size_t>(index)];
            WriteEventScript(stream, copy, savedGame);
        }
        stream.Trim();
        return stream.buffer;
    }

    // With savedGame true each call also raises SaveCount, so two calls in a row give different
    // bytes. The project form can be repeated freely.
    static Bytes Write(bool savedGame) {
        ByteStream stream;
        WriteGameState(stream, savedGame);
        stream.Trim();
        return stream.buffer;
    }

    // Statistics, areas and controls empty, the scripts, no players.
    static Builder& EmptyMiddle(Builder& b, bool savedGame) {
        b.empty().empty().empty();
        b.raw(ScriptBlocks(savedGame));
        return b.empty();
    }
};

TEST_F(GameStateWriterTest, EmptyStateWritesEveryListAsMinusOne) {
    Builder b;
    b.i32(100711);
    b.text(u"");
    b.i16(0).i16(0).i16(0);
    // The seventeen legacy flags, 2 bytes each; the project form test gives each its own value to
    // pin down their order.
    for (int i = 0; i < 17; ++i) b.i16(0);
    b.i16(0).i16(0);
    b.f32(0.0f).i32(0).i32(0);
    for (int32_t color : DefaultStyleColors) b.i32(color);
    b.text(u"").i32(0).i32(0).i32(0);
    for (int i = 0; i < 8; ++i) b.text(u"");
    // The four input set references and then the default team. A reference to nothing still takes
    // its full 16 bytes, so the layout stays fixed.
    for (int i = 0; i < 5; ++i) b.id(UniqueIdNone);
    b.i32(16).noGraphic();
    EmptyMiddle(b, false);
    b.empty().empty().empty().empty();  // variables, switches, collections, tables
    b.empty();                          // teams
    ExpectBytes(b.bytes, Write(false));
}

TEST_F(GameStateWriterTest, ProjectFormWritesSettingsListsAndPartyActors) {
    GameSettings.GenreKey = QStringLiteral("RPG Pro");
    GameSettings.MarkActionTargets = -1;
    GameSettings.DrawShadows = -1;
    // Distinct values, set by name, show the stored order of the legacy flags.
    GameSettingsRecord& s = GameSettings;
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
    // Only the name reaches the stream; neither the index 3 nor the identifier of nines appears in
    // the expected bytes.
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
    // The four references cover the cases of an index. 1 is looked up, so the stream gets 0x11
    // from InputSets[1] and not the stale 0x77; -1 writes the none identifier; -2 keeps the stored
    // 0x42; any other negative value, here -5, writes the none identifier and drops 0x43.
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
    // With two teams, two relations are expected for each, whatever the vector holds: the missing
    // second one is written as 0.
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
    // Each binding is a pair of Longs, and each of the four slots is a list of its own. Slots 1
    // and 3 stay empty and must still write their -1.
    InputControls[0].Bindings[0] = {{2, 57}};
    InputControls[0].Bindings[2] = {{4, 1}, {8, 3}};

    Items.resize(1);
    Items[0].Id = Filled(0x40);
    Player player;
    player.Money = 123456;
    player.Points = 7;
    player.ControlledMember = 0;
    InventoryEntry potion;
    potion.ItemIndex = 0;
    potion.Count = 3;
    potion.LoadedAmmo = 2;
    player.Inventory = {potion};
    PartyMemberRecord member;
    member.ActorIndex = 0;
    member.Level = 2;
    member.StartLevel = 2;
    member.LastLevel = 3;
    // One inner list per statistic, one value per level from StartLevel to LastLevel: levels 2 and
    // 3 give the two values 10 and 20. LevelMagic below follows the same range with one spell list
    // per level.
    member.StatisticProgression = {{10, 20}};
    InventoryEntry spell;
    // An index of -2 marks an item that could not be resolved, so the kept ItemId is written. The
    // potion, with index 0, gets the identifier of Items[0] instead.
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
    // Upper bounds again: 2 x 1 x 3 = 6 cells. The value x * 10 + z makes each cell recognisable,
    // which shows that z runs fastest and x slowest in the stream.
    grid.Resize(1, 0, 2);
    for (int x = 0; x <= 1; ++x) {
        for (int z = 0; z <= 2; ++z) grid.Cell(x, 0, z) = Variant(int32_t(x * 10 + z));
    }
    Table flat;
    flat.Symbol = InternSymbol(u"flat");
    // An upper bound of -1 leaves no room along the second axis, so 3 x 0 x 4 = 0 cells: the name
    // and the three bounds are written and no values follow.
    flat.Bounds = {2, -1, 3};
    Tables = {grid, flat};

    Builder b;
    b.i32(100711);
    b.text(u"RPG Pro");
    b.i16(-1).i16(0).i16(-1);
    for (int16_t i = 1; i <= 17; ++i) b.i16(i);
    b.i16(-1).i16(0);
    b.f32(2048.5f).i32(256).i32(10);
    for (int i = 0; i < 13; ++i) b.i32(DefaultStyleColors[static_cast<size_t>(i)]);
    b.i32(0x01020304);
    b.text(u"Start").i32(1).i32(2).i32(3);
    b.text(u"Hud").text(u"Load").text(u"").text(u"").text(u"").text(u"").text(u"Inn").text(u"Full Screen");
    b.id(Filled(0x11)).id(UniqueIdNone).id(Filled(0x42)).id(UniqueIdNone);  // game, vehicle, turret, interface
    b.id(Filled(0x21));                                                     // default team
    // A graphic is stored as its byte count and then its bytes, here 3 and 7 8 9; noGraphic is the
    // same form with a count of 0.
    b.i32(16).i32(3).u8(7).u8(8).u8(9);
    b.i32(0).id(Filled(0x30)).noGraphic().text(u"HP").text(u"Health").text(u"r");
    b.i32(0).id(Filled(0x31)).noGraphic().text(u"Weapon").text(u"Hand").i32(0);
    // The closing 3 is the highest index of the four binding slots, whose lists follow.
    b.i32(0).id(Filled(0x32)).noGraphic().text(u"jump").text(u"Jump").i32(3);
    b.i32(0).i32(2).i32(57);
    b.empty();
    b.i32(1).i32(4).i32(1).i32(8).i32(3);
    b.empty();
    b.raw(ScriptBlocks(false));
    b.i32(0);  // one player
    b.i64(123456).i32(7);
    // Inventory entries carry count and loaded ammunition after the identifier; the magic lists
    // further down store the identifier alone.
    b.i32(0).id(Filled(0x40)).i32(3).i32(2);
    b.i32(0);  // controlled member
    b.i32(0);  // one member
    b.i32(0).i32(2).i32(2).i32(3).i32(5).i32(100).i32(50);
    b.i32(0).id(Filled(0x30)).i32(10).i32(20);
    b.i32(0).id(Filled(0x41));  // level 2's magic
    b.empty();                  // level 3's magic
    b.i32(0).id(Filled(0x41));  // learnt magic
    // The member's PlayerNumber, followed directly by the complete actor it refers to. The saved
    // game form has neither.
    b.i32(1);
    {
        ByteStream actor;
        Actor copy = Maps[-1].Actors[0];
        WriteActor(copy, actor, false);
        actor.Trim();
        b.raw(actor.buffer);
    }
    b.i32(0).text(u"gold").taggedLong(50);
    b.i32(0).text(u"door").i16(-1);
    b.i32(0).text(u"bag").i32(1).taggedLong(4).u8(0).text(u"x");
    b.i32(1);
    b.text(u"grid").i32(1).i32(0).i32(2);
    for (int32_t v : {0, 1, 2, 10, 11, 12}) b.taggedLong(v);  // (0,0,0) (0,0,1) (0,0,2) (1,0,0) ...
    b.text(u"flat").i32(2).i32(-1).i32(3);                    // no cells
    b.i32(1);
    b.id(Filled(0x20)).text(u"Heroes").i32(1).i32(-1);
    b.id(Filled(0x21)).text(u"Monsters").i32(-1).i32(0);
    ExpectBytes(b.bytes, Write(false));
}

TEST_F(GameStateWriterTest, SavedGameFormWritesSessionValuesAndCountsEachSave) {
    PlayingFlag = true;
    FakeChannels channels;
    SetMusicChannels(&channels);
    Sounds.resize(3);
    for (size_t i = 0; i < Sounds.size(); ++i) Sounds[i].Id = Filled(uint8_t(0x50 + i));
    Effects.resize(1);
    Effects[0].Id = Filled(0x60);
    InputSets.resize(1);
    InputSets[0].Id = Filled(0x10);
    InputSets[0].Enabled = {1, 0, 1, 0};
    GameSettings.GenreKey = QStringLiteral("not written in a save");

    PlayTime = 60000;
    // The count is raised before it is written, so starting from 4 the first save stores 5.
    SaveCount = 4;
    StepCount = 12;
    SaveDisabled = 1;
    GamePaused = true;
    // Stored as sound identifiers in this order, each with the state FakeChannels reports for it:
    // 0x52 first, then 0x50.
    PlayingMusic = {2, 0};
    MusicMemoryEntry kept;
    // A memorised entry without a sound writes the none identifier but keeps its volume,
    // frequency, position and loop flag.
    kept.SoundIndex = -1;
    kept.Volume = 1.0f;
    kept.Frequency = 44100.0f;
    kept.Position = 9;
    kept.Loop = 1;
    MemorizedMusic = {kept};
    MusicLocked = 1;
    FocusedInterfaceName = QStringLiteral("Menu");
    CursorEffect = {-2, Filled(0x61)};
    CursorColor = -1;
    GameSpeed = 1.5f;

    Player player;
    player.MapIndex = 4;
    // ActorIndex is left unset and is written as -1. That is accepted here because this form
    // stores no actor, while the project form throws for such a member.
    PartyMemberRecord member;
    member.StartLevel = 1;
    member.LastLevel = 1;
    member.StatisticProgression = {{33}};
    player.Party = {member};
    Statistics.resize(1);
    Statistics[0].Id = Filled(0x30);
    Players = {player};

    // The save count is a parameter instead of being read from SaveCount: the order in which
    // ExpectBytes' arguments are evaluated is unspecified, and Write changes that global.
    auto expected = [&](int32_t saveCount) {
        Builder b;
        b.i32(100711);
        b.i32(60000).i32(saveCount).i32(12);
        b.u8(1).u8(1);
        b.i32(1);
        b.id(Filled(0x52)).f32(0.5f).f32(22050.0f).i32(1002).u8(1);
        b.id(Filled(0x50)).f32(0.5f).f32(22050.0f).i32(1000).u8(0);
        b.i32(0).id(UniqueIdNone).f32(1.0f).f32(44100.0f).i32(9).u8(1);
        b.u8(1).text(u"Menu");
        b.id(Filled(0x61)).i32(-1).f32(1.5f);
        b.i32(0).id(Filled(0x30)).noGraphic().text(u"").text(u"").text(u"");
        b.empty().empty();
        b.raw(ScriptBlocks(true));
        b.i32(0);
        b.i64(0).i32(0).empty().i32(-1);
        b.i32(0);
        // StartLevel equals LastLevel: one value per statistic and one magic list.
        b.i32(-1).i32(0).i32(1).i32(1).i32(0).i32(0).i32(0);
        b.i32(0).id(Filled(0x30)).i32(33);
        b.empty();  // the level's magic
        b.empty();  // learnt magic
        b.i32(4);  // the player's map
        b.empty().empty().empty().empty().empty();
        b.i32(0).id(Filled(0x10)).u8(1).u8(0).u8(1).u8(0);
        return b.bytes;
    };
    ExpectBytes(expected(5), Write(true));
    EXPECT_EQ(5, SaveCount);
    // Apart from the count the second save must match the first, so writing may not disturb the
    // music lists or any other state it stores.
    ExpectBytes(expected(6), Write(true));
    EXPECT_EQ(6, SaveCount);
}

TEST_F(GameStateWriterTest, NoMusicPlayingWritesAnEmptyList) {
    PlayingFlag = true;
    ByteStream stream;
    WriteMusicMemoryList(stream, {});
    stream.Trim();
    ExpectBytes(Builder{}.empty().bytes, stream.buffer);

    // Starts with one entry, so an empty result shows that MemorizeMusic replaces earlier contents
    // instead of adding to them.
    std::vector<MusicMemoryEntry> memorized{MusicMemoryEntry{}};
    MemorizeMusic(memorized);
    EXPECT_TRUE(memorized.empty());
}

TEST_F(GameStateWriterTest, ProjectFormWhilePlayingIsAnInternalError) {
    PlayingFlag = true;
    SaveCount = 3;
    ByteStream stream;
    EXPECT_THROW(WriteGameState(stream, false), Error);
    // The form is rejected before the first byte is written and before the save count is touched,
    // so a caller that catches the error finds both unchanged.
    EXPECT_EQ(0, stream.cursor);
    EXPECT_EQ(3, SaveCount);
}

class GameStateFileTest : public GameStateWriterTest {
protected:
    static Bytes ReadAll(const QString& path) {
        QFile file(path);
        // A file that cannot be opened looks like an empty one; the callers compare with non-empty
        // bytes, so it still fails their check.
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray data = file.readAll();
        return Bytes(data.begin(), data.end());
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, not
    // the calling test. The file is flushed and closed when the local QFile is destroyed.
    static void WriteAll(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
};

TEST_F(GameStateFileTest, WritesTheProjectFormAsTheWholeFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(GameStateFile);
    WriteAll(path, "old state");
    GameSettings.GenreKey = QStringLiteral("Blank");
    WriteGameStateFile(path);
    EXPECT_EQ(Write(false), ReadAll(path));
    // Hidden files are listed too, so a temporary file left beside the target would be noticed.
    EXPECT_EQ(QStringList{GameStateFile}, QDir(folder.path()).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(GameStateFileTest, AFailedWriteLeavesTheOldFileIntact) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(GameStateFile);
    WriteAll(path, "old state");

    // The state cannot be serialised: a party member without its actor.
    Players.resize(1);
    // The new member has no actor index, which makes the project form throw during serialisation,
    // before the target may be replaced.
    Players[0].Party.resize(1);
    EXPECT_THROW(WriteGameStateFile(path), Error);
    EXPECT_EQ(Bytes({'o', 'l', 'd', ' ', 's', 't', 'a', 't', 'e'}), ReadAll(path));
    EXPECT_EQ(QStringList{GameStateFile}, QDir(folder.path()).entryList(QDir::Files | QDir::Hidden));

    // The file cannot be created: its folder is a regular file.
    Players.clear();
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    WriteAll(blocker, "not a folder");
    EXPECT_THROW(WriteGameStateFile(blocker + QStringLiteral("/") + GameStateFile), Error);
    EXPECT_EQ(Bytes({'o', 'l', 'd', ' ', 's', 't', 'a', 't', 'e'}), ReadAll(path));
}

}  // namespace
}  // namespace tk
