// ReadMap over every file version: the header and settings of old files by
// their gates, the version classes, the play-mode steps, and a failed read
// leaving nothing behind.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/load/map_loading.h"
#include "engine/load/read_context.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/script_state.h"
#include "support/recording_ports.h"
#include "engine/language/builtin_symbols.h"
#include "formats/map_test_support.h"
#include "support/legacy_map_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tk::testing {
namespace {

// One object serves both the world and the script port, so a test finds all that a read asked of
// either in one place. Only the calls the tests look at are overridden.
class RecordingServices : public NullWorldPort, public NullScriptPort {
public:
    struct Event {
        int32_t owner, symbol, map;
    };
    void PrepareMap(int32_t map, bool progress) override { prepared.push_back({map, progress}); }
    void RefreshActiveMaps(int32_t which) override { refreshed.push_back(which); }
    void CreateWeather(int32_t map) override { weather.push_back(map); }
    // The parts that must be the same for every event are checked on arrival: an actor owns it and
    // all five related indices are -1. The tests then compare only owner, symbol and map.
    void FireEntityEvent(const EntityEvent& event) override {
        EXPECT_EQ(event.ownerKind, ScriptOwnerKind::Actor);
        EXPECT_EQ(event.related, (std::array<int32_t, 5>{-1, -1, -1, -1, -1}));
        events.push_back({event.ownerIndex, event.eventSymbol, event.mapIndex});
    }
    std::vector<std::pair<int32_t, bool>> prepared;
    std::vector<int32_t> refreshed, weather;
    std::vector<Event> events;
};

// The pointer and panel calls go into one list, so their order relative to each other can be
// compared as well as their number.
class MapHooks : public RecordingReports {
public:
    bool AskYesNo(const QString& text) override {
        questions.push_back(text);
        return answer;
    }
    void ShowBusyMousePointer() override { calls.push_back(QStringLiteral("start")); }
    void ResetPanelKind() override { calls.push_back(QStringLiteral("decline")); }
    // Adds the loading name as it stands at this moment. An expected entry of just "finish:"
    // therefore demands that the name is cleared before the pointer is restored, after a failed
    // read too.
    void RestoreMousePointer() override { calls.push_back(QStringLiteral("finish:") + LoadingMapName); }
    void WriteLog(const QString& line) override { log.push_back(line); }
    std::pair<int32_t, int32_t> DesignScreenSize() override { return {1280, 720}; }
    // A question is declined unless the test sets this.
    bool answer = false;
    std::vector<QString> questions, calls, log;
};

class MapReaderTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        hooks.Install();
        InstallPort(&EnginePorts::world, &services);
        InstallPort(&EnginePorts::script, &services);
        // Record 0 exists before each test. A read into index 0 replaces it, and a read with index
        // -1 gives index 1.
        Maps.Append();
        // The tile sets of the three layers get the identifiers 0x10, 0x11 and 0x12, so a slot
        // resolved against the wrong layer's list shows up as a wrong identifier.
        for (int t = 0; t < 3; ++t) SetListIds(ResourceList::TileSets, t, {IdOf(uint8_t(0x10 + t))});
    }
    void TearDown() override {
        // Clears every port at once, since the installed hooks and services are members that go
        // away with the fixture.
        InstallPorts({});
        MapTest::TearDown();
    }
    MapHooks hooks;
    RecordingServices services;
};

// Overwrites four bytes in place, in the machine's byte order. The caller must keep offset + 4
// within the buffer. At offset 0 it replaces the file's version.
void SetLong(Bytes& bytes, size_t offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }

// The header and settings carry distinct values while the object lists are empty, so the result is
// a complete file for the given version.
Bytes EmptyMapFile(int32_t version) {
    return BuildLegacyMap(version, DistinctLegacyMapValues(version), EmptyLegacyObjectLists(version));
}

// Each conditional below states a gate: from that version on the stored value is expected, before
// it the default. The display name, for example, is stored from 100633 on, and an older file shows
// the name given to ReadMap. A new field in the format needs its line here.
TEST_F(MapReaderTest, EveryVersionReadsItsHeaderAndSettingsByTheGates) {
    // Tile 10t+3 of each set moved to 9 when old tile sets were renumbered.
    for (int t = 0; t < 3; ++t) TileSets[size_t(t)][0].Tiles[size_t(10 * t + 3)].Relocation = 10;
    // The names differ only in case, which shows the match that wins. Versions 100347 to 100404
    // must end with Music 1 and the identifier 0xD1, those of the later sound.
    Sounds.resize(2);
    Sounds[0].Name = QStringLiteral("theme");
    Sounds[0].Id = IdOf(0xD0);
    Sounds[1].Name = QStringLiteral("THEME");
    Sounds[1].Id = IdOf(0xD1);
    for (const int32_t v : LegacyMapVersions) {
        SCOPED_TRACE(v);
        const LegacyMapValues in = DistinctLegacyMapValues(v);
        // A fresh record, so a value read for the previous version cannot pass for a default of
        // this one.
        Maps[0] = GameMap{};
        ReadMap(BuildLegacyMap(v, in, EmptyLegacyObjectLists(v)), QStringLiteral("Town"), 0, true);
        const GameMap& m = Maps[0];
        // header
        if (v >= 100469) { EXPECT_EQ(m.Id, in.Id); }
        else EXPECT_NE(m.Id, UniqueIdNone);
        // Three eras: from 100667 the parent is stored by name and Kind is -2; from 100471 to
        // 100666 it is stored by identifier and Kind is -4; before that there is no parent and
        // Kind is -1.
        EXPECT_EQ(m.ParentMap.Kind, v >= 100667 ? -2 : v >= 100471 ? -4 : -1);
        EXPECT_EQ(m.ParentMap.Name, v >= 100667 ? in.ParentName : QString());
        EXPECT_EQ(m.ParentMap.Id, v >= 100667 || v < 100471 ? UniqueIdNone : in.ParentId);
        EXPECT_EQ(m.DisplayName, v >= 100633 ? in.DisplayName : QStringLiteral("Town"));
        EXPECT_EQ(m.SavedDisplayName, m.DisplayName);
        EXPECT_EQ(m.HeaderFlags, v >= 100676 ? in.HeaderFlags : 0);
        EXPECT_EQ(m.UpperX, 2);
        EXPECT_EQ(m.UpperY, 1);
        // Files with legacy walls take their levels from the walls: at least 5.
        EXPECT_EQ(m.UpperZ, v >= 100565 ? 1 : 4);
        // UpperX 2 and UpperY 1 give 3 x 2 = 6 cells a level. That makes 12 cells from 100565 on,
        // and 30 before it with the five levels.
        const size_t cells = 6 * size_t(m.UpperZ + 1);
        for (size_t t = 0; t < 3; ++t) {
            const TileLayer& layer = m.TileLayers[t];
            ASSERT_EQ(layer.SlotCount, 1);
            // From 100355 a slot holds an identifier and its index stays -2 in this fixture. An
            // older slot holds the index itself, here 0, and its identifier is taken from the
            // loaded tile set.
            EXPECT_EQ(layer.Slots[0], v >= 100355 ? -2 : 0);
            EXPECT_EQ(layer.SlotIds[0], IdOf(uint8_t(0x10 + t)));
            ASSERT_EQ(layer.SlotGrid.size(), cells);
            ASSERT_EQ(layer.TileGrid.size(), cells);
            for (size_t c = 0; c < cells; ++c) {
                // The file may store fewer cells than the map ends up with, because the levels
                // added for legacy walls have none. Those cells must be 0.
                const size_t stored = in.Layers[t].SlotGrid.size();
                EXPECT_EQ(layer.SlotGrid[c], c < stored ? in.Layers[t].SlotGrid[c] : 0) << c;
                uint8_t tile = c < stored ? in.Layers[t].TileGrid[c] : 0;
                // Relocation holds the new tile number plus one, so 10 means tile 9. The two top
                // bits of the byte are not part of the number and must survive the renumbering:
                // 0xC0 | 9 is 0xC9.
                if (v < 100446 && c == 3) tile = 0xC0 | 9;
                EXPECT_EQ(layer.TileGrid[c], tile) << c;
            }
        }
        // Both grids have four entries for each tile cell: 48 for 12 cells, 120 for 30.
        EXPECT_EQ(m.PathGrid.size(), 4 * cells);
        EXPECT_EQ(m.CollisionGrid.size(), 4 * cells);
        // settings
        EXPECT_EQ(m.Shown, v >= 100431 ? in.Shown : 0);
        EXPECT_FALSE(m.IsInterface);
        EXPECT_EQ(m.DesignWidth, v >= 100677 ? in.DesignWidth : 0);
        EXPECT_EQ(m.DesignHeight, v >= 100677 ? in.DesignHeight : 0);
        // Before 100474 the colour counts as opaque, so its top byte is FF whatever the file held.
        EXPECT_EQ(uint32_t(m.SunColor), v >= 100474 ? in.SunColor : 0xFF112233u);
        // The components follow the colour's bytes from the lowest up: 0x33 is the first, 0x11 the
        // third and the opacity the fourth, each divided by 255.
        EXPECT_FLOAT_EQ(m.SunComponents[0], float(0x33) / 255);
        EXPECT_FLOAT_EQ(m.SunComponents[2], float(0x11) / 255);
        EXPECT_FLOAT_EQ(m.SunComponents[3], v >= 100474 ? float(0x7F) / 255 : 1.0f);
        EXPECT_EQ(m.Priority, v >= 100669 ? in.Priority : 0);
        EXPECT_EQ(m.ChangeMusic, v >= 100568 ? in.ChangeMusic : 1);
        // From 100405 the music is stored by identifier and its index stays -2. Versions 100347 to
        // 100404 are looked up by name among the sounds. Older files have none.
        EXPECT_EQ(m.Music, v >= 100405 ? -2 : v >= 100347 ? 1 : -1);
        EXPECT_EQ(m.MusicId, v >= 100405 ? in.MusicId : v >= 100347 ? IdOf(0xD1) : UniqueIdNone);
        const bool clouds = v >= 100349, rain = v >= 100379;
        EXPECT_FLOAT_EQ(m.Wind, clouds ? in.Wind : 0);
        // From 100429 the amount is read as it is. Versions 100349 to 100428 go through a
        // division, expected here as 12 / 6 = 2; the rain below follows the same rule with 6 / 6 =
        // 1.
        EXPECT_FLOAT_EQ(m.Clouds, v >= 100429 ? in.Clouds : clouds ? 12.0f / 6 : 0);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(m.CloudEffects[i], v >= 100355 ? -2 : -1);
            EXPECT_EQ(m.CloudEffectIds[i], v >= 100355 ? in.CloudEffectIds[i] : UniqueIdNone);
        }
        EXPECT_FLOAT_EQ(m.CloudMaxSpeed, clouds ? in.CloudMaxSpeed : 0);
        EXPECT_EQ(m.CloudMaxOpacity, clouds ? in.CloudMaxOpacity : 255);
        EXPECT_FLOAT_EQ(m.CloudSizeVariation, clouds ? in.CloudSizeVariation : 0);
        EXPECT_EQ(m.CloudFlipVertical, clouds ? in.CloudFlipVertical : 0);
        EXPECT_EQ(m.CloudFlipHorizontal, clouds ? in.CloudFlipHorizontal : 0);
        EXPECT_FLOAT_EQ(m.Rain, v >= 100429 ? in.Rain : rain ? 6.0f / 6 : 0);
        EXPECT_EQ(m.RainEffectId, rain ? in.RainEffectId : UniqueIdNone);
        EXPECT_EQ(m.RainEffect, rain ? -2 : -1);
        EXPECT_FLOAT_EQ(m.RainMaxSpeed, rain ? in.RainMaxSpeed : 0.002f);
        EXPECT_FLOAT_EQ(m.RainSizeVariation, v >= 100556 ? in.RainSizeVariation : 0);
        EXPECT_FLOAT_EQ(m.RainMoveVariation, v >= 100556 ? in.RainMoveVariation : 0);
        EXPECT_EQ(m.RainMaxOpacity, rain ? in.RainMaxOpacity : 255);
        // The start lies beyond the end: files before 100487 have no fog then.
        EXPECT_EQ(m.FogOn, v >= 100487 ? in.FogOn : 0);
        EXPECT_EQ(m.FogColor, v >= 100420 ? in.FogColor : -1);
        EXPECT_FLOAT_EQ(m.FogStart, v >= 100420 ? in.FogStart : 400);
        EXPECT_FLOAT_EQ(m.FogEnd, v >= 100420 ? in.FogEnd : 800);
        EXPECT_EQ(m.FreeCamera, v >= 100496 ? in.FreeCamera : 0);
        EXPECT_EQ(m.Paused, v >= 100496 ? in.Paused : 0);
        EXPECT_EQ(m.AutoReload, v >= 100517 ? in.AutoReload : 0);
        // Must be a fatal check, since the next line indexes the list. The same holds for the
        // foregrounds below.
        ASSERT_EQ(m.Variables.size(), v >= 100507 ? 1u : 0u);
        if (v >= 100507) { EXPECT_EQ(m.Variables[0].Value, Variant(int32_t(31))); }
        EXPECT_EQ(m.SelectorField, v >= 100509 ? in.SelectorField : -1);
        EXPECT_EQ(m.CancelField, v >= 100576 ? in.CancelField : -1);
        EXPECT_EQ(m.SelectorOffsetY, v >= 100510 ? in.SelectorOffsetY : 0);
        // Two different defaults: 0.01 before 100511 and 0.1 for 100511 itself. The value is
        // stored only from 100512 on.
        EXPECT_FLOAT_EQ(m.SelectorSpeed, v >= 100512 ? in.SelectorSpeed : v >= 100511 ? 0.1f : 0.01f);
        EXPECT_EQ(m.ScrollingRectangle.y2, v >= 100520 ? in.ScrollingRectangle[3] : 0);
        EXPECT_EQ(m.BackgroundColor2, v >= 100534 ? in.BackgroundColor2 : int32_t(0xFF000000u));
        ASSERT_EQ(m.Foregrounds.size(), v >= 100533 ? 1u : 0u);
        if (v >= 100533) { EXPECT_EQ(m.Foregrounds[0].TileVertical, 47); }
        EXPECT_EQ(m.ViewMode, v >= 100568 ? in.ViewMode : 0);
        EXPECT_EQ(m.Boundaries[5], v >= 100686 ? in.Boundaries[5] : 1);
        // The scripts joined the format one after another, so a file of 100415 fills only the
        // first and the later ones must stay empty.
        EXPECT_EQ(m.Scripts[0].Text, v >= 100415 ? QStringLiteral("script 0") : QString());
        EXPECT_EQ(m.Scripts[1].Text, v >= 100500 ? QStringLiteral("script 1") : QString());
        EXPECT_EQ(m.Scripts[5].Text, v >= 100542 ? QStringLiteral("script 5") : QString());
        EXPECT_EQ(m.SelectedField, -1);
        EXPECT_EQ(m.Name, QStringLiteral("Town"));
        EXPECT_EQ(m.FileName, QStringLiteral("Town"));
        // Made anew for the size read, by the object lists.
        EXPECT_TRUE(m.BucketGridMade);
    }
    // Every read built the weather and prepared the map, with the progress flag.
    EXPECT_EQ(services.weather.size(), std::size(LegacyMapVersions));
    ASSERT_EQ(services.prepared.size(), std::size(LegacyMapVersions));
    // The first member is the record read and the second the progress flag, passed on unchanged
    // from the ReadMap call in the loop.
    EXPECT_EQ(services.prepared[0], (std::pair<int32_t, bool>{0, true}));
}

// Version 100400 is older than the stored identifier, which starts at 100469, so the identifier
// can come only from the name given to ReadMap.
TEST_F(MapReaderTest, OldFilesOfTheBuiltInInterfacesGetTheirFixedIdentifiers) {
    const std::pair<const char*, uint8_t> cases[] = {{"HUD", 1}, {"Loading", 2}, {"char", 3}, {"VEHICLE", 4}};
    for (const auto& [name, fill] : cases) {
        ReadMap(EmptyMapFile(100400), QString::fromLatin1(name), 0, false);
        EXPECT_EQ(Maps[0].Id, IdOf(fill)) << name;
    }
    ReadMap(EmptyMapFile(100400), QStringLiteral("Town"), 0, false);
    const UniqueId first = Maps[0].Id;
    ReadMap(EmptyMapFile(100400), QStringLiteral("Town"), 0, false);
    EXPECT_NE(Maps[0].Id, first);  // a new identifier on every read
}

TEST_F(MapReaderTest, OldInterfacesTakeTheDesignScreenSize) {
    // 100500 stores no design size, 100677 is the first version that does, and 100711 is the
    // current one.
    for (const int32_t v : {100500, 100677, 100711}) {
        LegacyMapValues in = DistinctLegacyMapValues(v);
        in.IsInterface = true;
        if (v == 100677) in.DesignHeight = 0;  // a stored 0 also takes the design size
        Maps[0] = GameMap{};
        ReadMap(BuildLegacyMap(v, in, EmptyLegacyObjectLists(v)), QStringLiteral("Menu"), 0, false);
        const bool stored = v == 100711;
        // For 100677 only the height was set to 0, yet both width and height are expected from the
        // host: one missing side replaces the pair.
        EXPECT_EQ(Maps[0].DesignWidth, stored ? in.DesignWidth : 1280) << v;
        EXPECT_EQ(Maps[0].DesignHeight, stored ? in.DesignHeight : 720) << v;
        // Interfaces before 100463 have no music; a 100500 interface keeps its own.
        EXPECT_EQ(Maps[0].Music, -2) << v;
    }
}

// The version number decides alone: 100100 to 100299 is too old, 100300 to 100711 is read, 100712
// to 100999 is too new, and anything outside 100100 to 100999 is no map. While playing a refusal
// is reported as an error; in the editor it is a question, and a yes reads the file after all.
TEST_F(MapReaderTest, VersionClasses) {
    // A null report or questionStart means that none may appear, and the checks below count on
    // that.
    struct Case {
        int32_t version;
        bool playing;
        bool answer;
        bool read;                 // the record was filled
        const char* report;        // while playing
        const char* questionStart; // in the editor
    };
    // For files that are too old the required version is given as 100299, the last of its class,
    // even when the file says 100100.
    const Case cases[] = {
        {100299, true, false, false, "Older version of Drovane required to play this map.\u00B6  Current: 100711\u00B6  Required: 100299", nullptr},
        {100100, true, false, false, "Older version of Drovane required to play this map.\u00B6  Current: 100711\u00B6  Required: 100299", nullptr},
        {100712, true, false, false, "Newer version of Drovane required to play this map.\u00B6  Current: 100711\u00B6  Required: 100712", nullptr},
        {100999, false, false, false, nullptr, "Newer version of Tessark required to view and edit this map.\r\n  Current: 100711\r\n  Required: 100999\r\n\r\nWould you like Tessark to try to open the map anyway?"},
        {100250, false, false, false, nullptr, "Older version of Tessark required to view and edit this map.\r\n  Current: 100711\r\n  Required: 100299\r\n\r\n"},
        {100712, false, true, true, nullptr, "Newer version of Tessark"},
        {100300, false, false, true, nullptr, nullptr},
        {100711, true, false, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        PlayingFlag = false;
        Maps = MapList();
        Maps.Append();
        Maps[0].Name = QStringLiteral("Before");
        // Assigning a new value empties the records but leaves the object where it is, so the
        // installed hooks stay valid.
        hooks = MapHooks();
        hooks.answer = c.answer;
        QuitRequest = false;
        // A newer file that is read anyway is read as the current form.
        Bytes file = EmptyMapFile(c.version >= 100712 ? 100711 : c.version >= 100300 ? c.version : 100300);
        // The builder is asked only for versions from 100300 to 100711. The case's own version is
        // then written over the first four bytes, so 100250 has the body of a 100300 file.
        SetLong(file, 0, c.version);
        // Set only now, so the file is built outside play and just the read sees the mode of the
        // case.
        PlayingFlag = c.playing;
        ReadMap(file, QStringLiteral("Town"), 0, false);
        // The old name shows that a refused read left the record alone.
        EXPECT_EQ(Maps[0].Name, c.read ? QStringLiteral("Town") : QStringLiteral("Before"));
        EXPECT_EQ(Maps.UpperBound(), 0);
        ASSERT_EQ(hooks.errors.size(), c.report ? 1u : 0u);
        if (c.report) { EXPECT_EQ(hooks.errors[0], QString::fromUtf8(c.report)); }
        ASSERT_EQ(hooks.questions.size(), c.questionStart ? 1u : 0u);
        if (c.questionStart) { EXPECT_TRUE(hooks.questions[0].startsWith(QString::fromUtf8(c.questionStart))); }
        // Only a question answered with no asks the program to quit. A version reported while
        // playing does not.
        const bool declined = c.questionStart && !c.answer;
        EXPECT_EQ(QuitRequest, declined);
        // The pointer is restored in every case, refused or read, and the panel is reset between
        // the two pointer calls only after a no.
        std::vector<QString> calls = {QStringLiteral("start")};
        if (declined) calls.push_back(QStringLiteral("decline"));
        calls.push_back(QStringLiteral("finish:"));
        EXPECT_EQ(hooks.calls, calls);
        EXPECT_TRUE(LoadingMapName.isEmpty());
    }
    // Not a map at all, and too short to hold a version.
    PlayingFlag = false;
    // 100099 and 101000 lie just outside the accepted range on either side.
    for (const int32_t version : {100099, 101000, 0, -1}) {
        Bytes file = EmptyMapFile(100711);
        SetLong(file, 0, version);
        try {
            ReadMap(file, QStringLiteral("Town"), -1, false);
            ADD_FAILURE() << version;
        } catch (const Error& error) {
            EXPECT_EQ(error.text, QStringLiteral("Corrupt/empty map.")) << version;
        }
        // The read was asked to append, so a record added before the version check would make this
        // 1.
        EXPECT_EQ(Maps.UpperBound(), 0);
    }
    EXPECT_THROW(ReadMap(Bytes{1, 2, 3}, QStringLiteral("Town"), -1, false), Error);
    EXPECT_EQ(Maps.UpperBound(), 0);
}

TEST_F(MapReaderTest, AFailedReadLeavesNothingHalfRead) {
    const Bytes file = EmptyMapFile(100500);
    Maps[0].Name = QStringLiteral("Kept");
    Maps[0].UpperX = 7;
    // Cut in the version, the header, and the settings' last script.
    const size_t settingsEnd = file.size() - EmptyLegacyObjectLists(100500).size();
    for (const size_t cut : {size_t(3), size_t(4), size_t(30), file.size() / 2, settingsEnd - 1}) {
        SCOPED_TRACE(cut);
        const Bytes part(file.begin(), file.begin() + ptrdiff_t(cut));
        // Index -1 must not leave an added record behind, and index 0 must not lose the one that
        // was there.
        for (const int32_t index : {-1, 0}) {
            hooks.calls.clear();
            EXPECT_THROW(ReadMap(part, QStringLiteral("Town"), index, false), Error);
            EXPECT_EQ(Maps.UpperBound(), 0);
            EXPECT_EQ(Maps[0].Name, QStringLiteral("Kept"));
            // UpperX belongs to the header, which the later cuts get past. The 7 survives only if
            // nothing reaches the record before the whole read has succeeded.
            EXPECT_EQ(Maps[0].UpperX, 7);
            EXPECT_EQ(hooks.calls, (std::vector<QString>{QStringLiteral("start"), QStringLiteral("finish:")}));
            EXPECT_TRUE(LoadingMapName.isEmpty());
        }
    }
}

// A map of the current form with actors, spawn points and lights, for play.
GameMap PlayMap() {
    GameMap map;
    map.UpperX = 9;
    map.UpperY = 9;
    map.UpperZ = 0;
    for (TileLayer& layer : map.TileLayers) {
        // The grids must match the bounds: (9 + 1) x (9 + 1) x (0 + 1) = 100 cells.
        layer.SlotGrid.assign(100, 0);
        layer.TileGrid.assign(100, 0);
    }
    auto actorAt = [](float x, float y, float z, uint8_t nonExistent) {
        Actor actor;
        actor.X = x, actor.Y = y, actor.Z = z;
        actor.NonExistent = nonExistent;
        return actor;
    };
    // Actors 1 and 2 both stand at about 100, 50, so the order of the search decides which one a
    // spawn point gets. Actor 3 starts out as non-existent.
    map.Actors = {actorAt(300, 300, 64, 0), actorAt(100.4f, 50, 0, 0), actorAt(100, 50, 0, 0),
                  actorAt(200, 80, 0, 1), actorAt(200.5f, 80, 63.5f, 0)};
    auto spawnAt = [](float x, float y, float z) {
        SpawnPoint spawn;
        spawn.X = x, spawn.Y = y, spawn.Z = z;
        return spawn;
    };
    // Spawn 0 takes actor 1 (x 100.4 rounds to 100); spawn 1 at z -64 is too far
    // from actor 0's z; spawn 2 shares actor 1; spawn 3 takes actor 4 (200.5 rounds to 200).
    map.SpawnPoints = {spawnAt(100, 50, 0), spawnAt(300, 300, 0), spawnAt(100, 50, 10), spawnAt(200, 80, 1)};
    return map;
}

TEST_F(MapReaderTest, PlayModeStepsMatchSpawnPointsAndFireTheStartEvents) {
    const Bytes file = BuildMapFile(PlayMap());
    PlayingFlag = true;
    Players.resize(1);
    // Record 0 is already there, so the append below gives index 1. The first player stands on
    // that very map, which is the condition for the refresh.
    Players[0].MapIndex = 1;
    ReadMap(file, QStringLiteral("Field"), -1, true);
    ASSERT_EQ(Maps.UpperBound(), 1);
    const GameMap& m = Maps[1];
    EXPECT_EQ(hooks.log, (std::vector<QString>{QStringLiteral("Loading map: Field.")}));
    EXPECT_EQ(services.refreshed, (std::vector<int32_t>{0}));
    std::vector<int32_t> spawnActors;
    for (const SpawnPoint& spawn : m.SpawnPoints) spawnActors.push_back(spawn.SpawnActor);
    // The first actor that fits wins: spawns 0 and 2 both take actor 1, and actor 2 on the same
    // spot stays free. Spawn 1 finds nobody, as actor 0 is 64 higher.
    EXPECT_EQ(spawnActors, (std::vector<int32_t>{1, -1, 1, 3}));
    std::vector<int32_t> spawnIndex;
    std::vector<int> nonExistent;
    for (const Actor& actor : m.Actors) {
        spawnIndex.push_back(actor.SpawnPointIndex);
        nonExistent.push_back(actor.NonExistent);
    }
    // An actor remembers the last spawn point that took it: actor 1 is taken by 0 and then by 2,
    // so 2 remains. -1 means no spawn point.
    EXPECT_EQ(spawnIndex, (std::vector<int32_t>{-1, 2, -1, 3, -1}));
    // Being taken by a spawn point makes an actor non-existent until it is spawned. Actor 1 was
    // stored as existing and changes here; actor 3 was non-existent before.
    EXPECT_EQ(nonExistent, (std::vector<int>{0, 1, 0, 1, 0}));
    // Loaded on every actor, ExistenceChanged on those that exist, actor by actor.
    const int32_t loaded = BuiltInSymbols.TriggerActorLoaded, changed = BuiltInSymbols.TriggerActorExistenceChanged;
    std::vector<std::pair<int32_t, int32_t>> events;
    for (const auto& event : services.events) {
        EXPECT_EQ(event.map, 1);
        events.push_back({event.owner, event.symbol});
    }
    EXPECT_EQ(events, (std::vector<std::pair<int32_t, int32_t>>{
                          {0, loaded}, {0, changed}, {1, loaded}, {2, loaded}, {2, changed}, {3, loaded},
                          {4, loaded}, {4, changed}}));
    EXPECT_GT(GuardStartTick, -1);
    // Another map index is not the first player's: nothing to refresh.
    services.refreshed.clear();
    // The player is still on map 1 while this read goes into record 0.
    ReadMap(file, QStringLiteral("Field"), 0, false);
    EXPECT_TRUE(services.refreshed.empty());
    // In the editor none of the play steps run, and inspecting prepares nothing.
    PlayingFlag = false;
    // Assigned in place, so both ports still point to the same, now empty, recorder.
    services = RecordingServices();
    ReadContext inspecting = SessionReadContext();
    // Needed for the empty list of prepared maps below: leaving play mode stops the play steps,
    // but an ordinary editor read still prepares the map.
    inspecting.InspectOnly = true;
    ReadMap(file, QStringLiteral("Field"), 0, false, inspecting);
    EXPECT_TRUE(services.events.empty());
    EXPECT_TRUE(services.prepared.empty());
    EXPECT_EQ(Maps[0].SpawnPoints[0].SpawnActor, PlayMap().SpawnPoints[0].SpawnActor);
    EXPECT_EQ(Maps[0].Actors[1].NonExistent, 0);
}

TEST_F(MapReaderTest, SkippingPreparationReadsTheMapAndStartsNothingEvenWhilePlaying) {
    const Bytes file = BuildMapFile(PlayMap());
    PlayingFlag = true;
    Players.resize(1);
    // The player stands on the map being read and play is on, so an ordinary read would refresh,
    // match spawn points and fire events. Only the function called keeps them away.
    Players[0].MapIndex = 0;
    ReadMapSkippingPreparation(file, QStringLiteral("Field"), 0);
    ASSERT_EQ(Maps.UpperBound(), 0);
    EXPECT_EQ(Maps[0].Actors.size(), 5u);
    EXPECT_EQ(Maps[0].Name, QStringLiteral("Field"));
    EXPECT_TRUE(services.prepared.empty());
    EXPECT_TRUE(services.refreshed.empty());
    EXPECT_TRUE(services.events.empty());
    EXPECT_TRUE(hooks.questions.empty());
    // No play step: spawn points keep their actors and actors exist.
    EXPECT_EQ(Maps[0].SpawnPoints[0].SpawnActor, PlayMap().SpawnPoints[0].SpawnActor);
    EXPECT_EQ(Maps[0].Actors[1].NonExistent, 0);
}

// Calls the two play steps directly on a record put together by hand, so no file and no other step
// takes part.
TEST_F(MapReaderTest, PlayModeFillsClipsAndStartsLights) {
    PlayingFlag = true;
    EquipmentAreas.resize(3);
    Items.resize(2);
    Items[0].ClipSize = 12;
    // A clip size of 0 leaves the loaded ammunition alone: entry 1 keeps its 3, while entry 0 goes
    // from 2 to the full 12.
    Items[1].ClipSize = 0;
    GameMap map = PlayMap();
    map.Actors.resize(1);
    map.Actors[0].Equipment.resize(3);
    map.Actors[0].Equipment[0].ItemIndex = 0;
    map.Actors[0].Equipment[0].LoadedAmmo = 2;
    map.Actors[0].Equipment[1].ItemIndex = 1;
    map.Actors[0].Equipment[1].LoadedAmmo = 3;
    map.Actors[0].Equipment[2].LoadedAmmo = 4;  // empty entry
    Maps[0] = map;
    FillClips(0);
    EXPECT_EQ(Maps[0].Actors[0].Equipment[0].LoadedAmmo, 12);
    EXPECT_EQ(Maps[0].Actors[0].Equipment[1].LoadedAmmo, 3);
    EXPECT_EQ(Maps[0].Actors[0].Equipment[2].LoadedAmmo, 4);
    Maps[0].Lights.resize(2);
    Maps[0].Lights[0].On = 1;
    // A light that is on gets the second cache entry copied into the first, so 0 becomes 401. The
    // light left off keeps its 0.
    Maps[0].Lights[0].LightingCache = {0, 401};
    Maps[0].Lights[1].LightingCache = {0, 402};
    StartLights(0);
    EXPECT_EQ(Maps[0].Lights[0].LightingCache[0], 401);
    EXPECT_EQ(Maps[0].Lights[1].LightingCache[0], 0);
}

}  // namespace
}  // namespace tk::testing

namespace tk::testing {
namespace {

TEST_F(MapReaderTest, OldSlotsThatNameNoTileSetAreNone) {
    // Before 100355 slots hold tile-set indices: 0 is loaded, 5 and -7 are not.
    for (int t = 0; t < 3; ++t) TileSets[size_t(t)][0].Tiles[3].Relocation = 10;
    LegacyMapValues values = DistinctLegacyMapValues(100339);
    // The grid counts slots from 1. Cells 0 and 5 use the first slot, whose set 0 is loaded; cells
    // 1 and 2 use the slots holding 5 and -7, which name no set.
    for (LegacyTileLayerValues& layer : values.Layers) {
        layer.RawSlots = {0, 5, -7};
        layer.SlotGrid = {1, 2, 3, 4, 255, 1};  // 4 and 255 name no slot
        // Every cell holds tile 3, the one that moves to 9, so any difference in the result comes
        // from the slot alone.
        layer.TileGrid = {3, 3, 3, 3, 3, 3};
    }
    ReadMap(BuildLegacyMap(100339, values, EmptyLegacyObjectLists(100339)), QStringLiteral("Old"), 0, false);
    const TileLayer& layer = Maps[0].TileLayers[0];
    EXPECT_EQ(layer.Slots, (std::vector<int32_t>{0, -1, -1}));
    EXPECT_EQ(layer.SlotIds, (std::vector<UniqueId>{IdOf(0x10), UniqueIdNone, UniqueIdNone}));
    // Only the cells of the loaded set take the moved tile number.
    EXPECT_EQ(Bytes(layer.TileGrid.begin(), layer.TileGrid.begin() + 6), (Bytes{9, 3, 3, 3, 3, 9}));
}

}  // namespace
}  // namespace tk::testing

namespace tk::testing {
namespace {

TEST_F(MapReaderTest, OldFilesPrintInTheCurrentFormUnderTheirOwnVersion) {
    // Version 100400 stores no display name, so the printed one comes from the file name, without
    // its extension.
    const QString text = PrintMapFile(EmptyMapFile(100400), QStringLiteral("Old.qmp"));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Version\": 100400"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"DisplayName\": \"Old\"")));
    // The levels a file with legacy walls gets, not the header's 11.
    EXPECT_TRUE(text.contains(QStringLiteral("\"UpperZ\": 4")));
}

}  // namespace
}  // namespace tk::testing
