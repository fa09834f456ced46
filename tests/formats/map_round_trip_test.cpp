// Map and interface records read back what their writers store: every
// object kind and the whole map in both forms, every field distinct (write,
// read, write, compare bytes); the map file's errors name the file, the
// record and the field; tk-dump's JSON.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_fields_templates.h"
#include "engine/formats/map_file.h"
#include "engine/model/game_map.h"
#include "map_distinct_filler.h"
#include "map_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace tk {
namespace {

using testing::DistinctFiller;
using testing::Filled;
using testing::SameBytes;

// The saved-game form is written and read only while playing.
FieldForm FormOf(bool full) {
    // Both the stored form and the Playing flag come from the one argument, so they cannot
    // disagree. The rest of the context keeps its defaults, among them the screen size that
    // DistinctMap copies.
    return {FormatVersion, full ? StoredForm::Saved : StoredForm::Project, {.Playing = full}};
}

// A map of two columns, three rows and one level, whose selected field is
// one the map holds.
const std::map<std::string, int32_t> MapSize = {
    {"UpperX", 1}, {"UpperY", 2}, {"UpperZ", 0}, {"SlotCount", 2}, {"SelectedField", 1}};

// Fixture of the tests below. It installs lists with known identifiers, builds maps whose fields
// differ from one another and writes sections without a file around them. PlayingFlag outlives a
// test, so a test that needs the saved form calls Play first and relies on TearDown to switch it
// off.
class MapRoundTripTest : public testing::MapTest {
protected:
    // Two entries with different identifiers per list are enough for a swapped, skipped or doubled
    // entry to change the stored bytes.
    void SetUp() override {
        MapTest::SetUp();
        // Lists whose entries records store one by one, matched by identifier.
        testing::SetLists({
            {{ResourceList::Statistics, 0}, {Filled(0xA1), Filled(0xA2)}},
            {{ResourceList::EquipmentAreas, 0}, {Filled(0xB1), Filled(0xB2)}},
            {{ResourceList::ActorTemplates, 0}, {Filled(0x91), Filled(0x92)}},
        });
    }
    void TearDown() override {
        // Runs after a failed assertion too, so a test that stopped while playing does not leave
        // the flag set for the next one.
        PlayingFlag = false;
        MapTest::TearDown();
    }

    // The saved-game form is written and read only while playing.
    static void Play(bool full) { PlayingFlag = full; }

    // Fills a map by handing DistinctFiller to the description functions, so a field added to a
    // description is covered without a change here. MapSize pins by name the values that must
    // agree with other parts of the map: the bounds size the grids (UpperX 1 means two columns),
    // and SelectedField 1 has to be the second of the two fields.
    static GameMap DistinctMap(bool full) {
        GameMap map;
        DistinctFiller filler(FormOf(full), MapSize);
        DescribeMapHeader(filler, map);
        DescribeMapBody(filler, map);
        DescribeMapObjects(filler, map);
        // Designed for the game's screen, so that reading moves no field.
        const ReadContext context = FormOf(full).Context;
        map.DesignWidth = context.ScreenWidth;
        map.DesignHeight = context.ScreenHeight;
        // A field read from a project file shows its state's colours and
        // takes a colour style's from the game settings.
        for (InterfaceField& field : map.Fields) {
            // Slot 0 holds the colour shown and slot n + 1 the colour of state n: a field in state
            // 2 gets Color1[3] as Color1[0]. Styles 1 to 4 are the ones coloured from the
            // settings, so they are reset to 0. With both done beforehand, reading leaves the
            // record as it was filled; the saved form needs neither.
            if (full) continue;
            if (field.Style >= 1 && field.Style <= 4) field.Style = 0;
            field.Color1[0] = field.Color1[size_t(field.State) + 1];
            field.Color2[0] = field.Color2[size_t(field.State) + 1];
            field.ShadowColor[0] = field.ShadowColor[size_t(field.State) + 1];
        }
        return map;
    }

    // Writes header, body and objects in the order ReadMapHeader, ReadMapBody and ReadMapObjects
    // must be called. There is no version in front, as a map file has.
    static Bytes WriteSections(const GameMap& map, bool full) {
        ByteStream stream;
        WriteMapHeader(stream, map);
        WriteMapBody(stream, map, full);
        WriteMapObjects(stream, map, full);
        // Must come before the buffer is taken: callers compare the buffer over its whole length
        // and expect a reader to finish exactly at its end.
        stream.Trim();
        return stream.buffer;
    }
};

// One object kind: fill a record through its description, write it, read
// it back, write that, and compare.
struct RecordCase {
    // Used in failure messages, where the record type itself is no longer known.
    const char* kind;
    // Hides the record type, so that cases for different types fit in one array and run in one
    // loop.
    std::function<void(bool full)> roundTrip;
};

// Builds the round trip for record type T. The same describe is called with a filler, a writer and
// a reader, so it must be generic in its first argument and accept a const record as well as a
// mutable one. Both captures are copies, because the returned function runs after this call has
// ended.
template <typename T, typename Describe>
RecordCase Case(const char* kind, Describe describe) {
    return {kind, [kind, describe](bool full) {
                const FieldForm form = FormOf(full);
                T record{};
                DistinctFiller filler(form);
                describe(filler, record);

                ByteStream first;
                FieldWriter writer(first, form);
                // The const reference makes a description that changes the record while writing
                // fail to compile, rather than alter what is compared later.
                describe(writer, static_cast<const T&>(record));
                first.Trim();

                ByteStream in(first.buffer);
                FieldReader reader(in, form);
                T back{};
                describe(reader, back);
                // Catches a reader that stops early. The byte comparison further down could miss
                // that if the fields left unread happened to be written back the same.
                EXPECT_TRUE(in.atEnd()) << kind << " full " << full << ": read " << in.cursor << " of "
                                        << first.buffer.size() << " bytes";

                ByteStream second;
                FieldWriter again(second, form);
                describe(again, static_cast<const T&>(back));
                second.Trim();
                // Comparing bytes instead of members needs no equality operator on the records. It
                // covers what is stored; working values that are not written do not count.
                EXPECT_TRUE(SameBytes(second.buffer, first.buffer)) << kind << " full " << full;

                // The record's fields are away from their defaults: the round
                // trip could not pass with a field left at its default.
                const T defaultRecord{};
                ByteStream defaults;
                FieldWriter plain(defaults, form);
                describe(plain, defaultRecord);
                defaults.Trim();
                EXPECT_NE(defaults.buffer, first.buffer) << kind;
            }};
}

TEST_F(MapRoundTripTest, EveryObjectKindReadsBackWhatItsWriterStoresInBothForms) {
    // The description functions are wrapped in generic lambdas because a function template cannot
    // be passed as a value without choosing its types, and Case calls it with several.
    const RecordCase cases[] = {
        Case<Door>("door", [](auto& io, auto& r) { DescribeDoor(io, r); }),
        Case<Zone>("zone", [](auto& io, auto& r) { DescribeZone(io, r); }),
        Case<BlockingBox>("blocking box", [](auto& io, auto& r) { DescribeBlockingBox(io, r); }),
        Case<Actor>("actor", [](auto& io, auto& r) { DescribeActor(io, r); }),
        Case<PickUp>("pick-up", [](auto& io, auto& r) { DescribePickUp(io, r); }),
        Case<Light>("light", [](auto& io, auto& r) { DescribeLight(io, r); }),
        Case<Speaker>("speaker", [](auto& io, auto& r) { DescribeSpeaker(io, r); }),
        Case<Bullet>("bullet", [](auto& io, auto& r) { DescribeBullet(io, r); }),
        Case<SpawnPoint>("spawn point", [](auto& io, auto& r) { DescribeSpawnPoint(io, r); }),
        Case<InterfaceField>("field", [](auto& io, auto& r) { DescribeField(io, r); }),
    };
    for (bool full : {false, true}) {
        // Has to match the form the cases are about to use, since FormOf only describes the form
        // and does not set the global flag.
        Play(full);
        for (const RecordCase& c : cases) c.roundTrip(full);
    }
}

TEST_F(MapRoundTripTest, BulletReadsTheFixedFormAndDropsTheDerivedBytes) {
    Bullet bullet;
    bullet.ItemIndex = 0x1234;
    bullet.ItemByte = 2;
    ByteStream stream;
    WriteBullet(stream, bullet);
    stream.Trim();
    // An assertion rather than an expectation, because the next lines index into the buffer.
    ASSERT_EQ(stream.buffer.size(), size_t(BulletStoredSize));
    // Whatever the derived bytes hold, the reader takes ItemIndex from its own field.
    stream.buffer[50] = 7;
    // Neither 7 nor 0x99 occurs in 0x1234 or 2, so a reader that took the item from these bytes
    // would fail the checks below.
    stream.buffer[52] = 0x99;
    ByteStream in(stream.buffer);
    FieldReader reader(in, FormOf(true));
    Bullet back;
    DescribeBullet(reader, back);
    EXPECT_EQ(back.ItemIndex, 0x1234);
    EXPECT_EQ(back.ItemByte, 2);
    // The derived bytes are ignored but still consumed: the cursor has to end at the full record
    // size, or the next bullet of a list would start at the wrong place.
    EXPECT_EQ(in.cursor, BulletStoredSize);
}

TEST_F(MapRoundTripTest, MapFileReadsBackWhatItsWriterStores) {
    const GameMap map = DistinctMap(false);
    const Bytes first = BuildMapFile(map);
    const GameMap back = ReadMapFile(first, QStringLiteral("Village.qmp"));
    EXPECT_TRUE(SameBytes(BuildMapFile(back), first));
    // The name comes from the file name passed in, without its extension, and not from the stored
    // bytes.
    EXPECT_EQ(back.Name, "Village");
    EXPECT_EQ(back.FileName, "Village");
    EXPECT_EQ(back.SavedDisplayName, back.DisplayName);
    EXPECT_EQ(back.Doors.size(), 2u);
    EXPECT_EQ(back.Fields.size(), 2u);
    EXPECT_TRUE(back.Bullets.empty());
    EXPECT_EQ(back.SelectedField, -1) << "a map file stores no selected field";
    // References come back unresolved, with the identifier they were stored with.
    EXPECT_EQ(back.Music, -2);
    EXPECT_EQ(back.MusicId, map.MusicId);
    // Two slots because MapSize pins SlotCount to 2.
    EXPECT_EQ(back.TileLayers[1].Slots, (std::vector<int32_t>{-2, -2}));
    EXPECT_EQ(back.TileLayers[1].SlotIds, map.TileLayers[1].SlotIds);
}

TEST_F(MapRoundTripTest, SavedSectionsWithBulletsReadBackWhatTheirWritersStore) {
    Play(true);
    const GameMap map = DistinctMap(true);
    // Without bullets in the filled map, the rest of the test would pass without touching the part
    // that sets the saved form apart.
    ASSERT_EQ(map.Bullets.size(), 2u);
    const Bytes first = WriteSections(map, true);

    ByteStream in(first);
    GameMap back;
    ReadMapHeader(in, back, FormOf(true));
    ReadMapBody(in, back, FormOf(true));
    ReadMapObjects(in, back, FormOf(true));
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(SameBytes(WriteSections(back, true), first));
    EXPECT_EQ(back.Bullets.size(), 2u);
    // Kept because 1 is a valid index into the two fields read.
    EXPECT_EQ(back.SelectedField, 1);
}

TEST_F(MapRoundTripTest, MapWithoutCellsOrLevelsReadsBack) {
    struct Size {
        int32_t x, y, z;
    };
    // No columns: no tile layers at all; no levels: the slots without grids.
    for (const Size size : {Size{-1, 3, 0}, Size{2, -1, 0}, Size{1, 1, -1}}) {
        GameMap map;
        map.UpperX = size.x, map.UpperY = size.y, map.UpperZ = size.z;
        map.TileLayers[2].SlotCount = 1;
        // Index -2 with a kept identifier makes the slot an unresolved reference, so the writer
        // needs no tile set list to store it.
        map.TileLayers[2].Slots = {-2};
        map.TileLayers[2].SlotIds = {Filled(0x44)};
        const Bytes first = BuildMapFile(map);
        EXPECT_TRUE(SameBytes(BuildMapFile(ReadMapFile(first, QStringLiteral("Small.qmp"))), first)) << size.x;
    }
}

// Checks values that are computed while reading. The inputs are chosen so that a value merely left
// alone would give a different result from a computed one.
TEST_F(MapRoundTripTest, ReaderSetsTheWorkingValuesThatFollowFromTheStoredOnes) {
    GameMap map;
    map.Doors.resize(1);
    map.Doors[0].OpenAmount = 0.75f;
    // Differs from OpenAmount on purpose: reading back 0.75 shows that the target is taken from
    // the stored amount.
    map.Doors[0].OpenTarget = -1;  // not stored in a map file
    map.SpawnPoints.resize(2);
    // Zero has to be raised to 1, while the second spawn point's 40 shows that ordinary intervals
    // pass unchanged.
    map.SpawnPoints[0].Interval = 0;
    map.SpawnPoints[1].Interval = 40;
    map.Fields.resize(1);
    // The spaces around the name and its capitals must be gone from LookupName, while the space
    // between the words stays.
    map.Fields[0].Name = QStringLiteral("  Health Bar ");
    map.Lights.resize(1);
    map.Lights[0].Radius = 3;
    map.Speakers.resize(1);
    map.DisplayName = QStringLiteral("Shown name");

    const GameMap back = ReadMapFile(BuildMapFile(map), QStringLiteral("Village.qmp"));
    EXPECT_EQ(back.Doors[0].OpenAmountAtLoad, 0.75f);
    EXPECT_EQ(back.Doors[0].OpenTarget, 0.75f) << "a door of a map file is at rest";
    EXPECT_EQ(back.SpawnPoints[0].Interval, 1) << "a spawn point ticks at least every millisecond";
    EXPECT_EQ(back.SpawnPoints[1].Interval, 40);
    EXPECT_EQ(back.Fields[0].LookupName, "health bar");
    EXPECT_EQ(back.Lights[0].LightingCache[1], 10.0f);
    EXPECT_EQ(back.Lights[0].Amplitude, 1.0f);
    EXPECT_EQ(back.Speakers[0].Volume, 1.0f);
    EXPECT_EQ(back.SavedDisplayName, "Shown name");

    // A saved game's selected field is kept while the map holds it.
    Play(true);
    map.SelectedField = 0;
    map.Doors.clear();
    // With one field, index 0 is valid and is kept. With none, the same stored 0 points at nothing
    // and must come back as -1.
    for (int32_t fields : {1, 0}) {
        map.Fields.resize(size_t(fields));
        ByteStream stream;
        WriteMapBody(stream, map, true);
        WriteMapObjects(stream, map, true);
        // The stream just written is read in place, so its cursor has to go back to the start.
        stream.cursor = 0;
        GameMap saved;
        ReadMapBody(stream, saved, FormOf(true));
        ReadMapObjects(stream, saved, FormOf(true));
        EXPECT_EQ(saved.SelectedField, fields == 1 ? 0 : -1) << fields << " fields";
    }
}

// ---- errors ---------------------------------------------------------------

TEST_F(MapRoundTripTest, TruncatedFileFailsNamingTheFileAtEveryLength) {
    const Bytes whole = BuildMapFile(DistinctMap(false));
    // Shows that the uncut file can be read, so the errors in the loop are due to the cut and not
    // to the map.
    ASSERT_NO_THROW(ReadMapFile(whole, QStringLiteral("Sample.qmp")));
    int unnamed = 0;
    // Runs from the empty file to one byte short of the whole. It stops at the first wrong
    // outcome, since one mistake would otherwise be reported for thousands of lengths.
    for (size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        try {
            ReadMapFile(cut, QStringLiteral("Sample.qmp"));
            ADD_FAILURE() << "a file cut at " << length << " bytes was read";
            return;
        } catch (const Error& error) {
            if (error.text.startsWith(u"Sample.qmp: ")) continue;
            // The script block reader's own checks do not know the place yet.
            ++unnamed;
            if (!error.text.startsWith(u"Corrupt script block: ")) {
                ADD_FAILURE() << "cut at " << length << ": " << error.what();
                return;
            }
        }
    }
    // Bounds the exception made above to under one cut in twenty: a file of 2000 bytes may have at
    // most 99 errors without the file name.
    EXPECT_LT(unnamed, int(whole.size()) / 20) << "most cuts fall outside the statement counts of script blocks";
}

// Where a Long field stands in the file: after the unique bytes of the field
// written before it.
size_t OffsetAfter(const Bytes& bytes, float marker) {
    // Searches for the float's raw bytes and takes the first match, so the marker must be in the
    // file and its bytes must not occur earlier. Both this and PutLong use the machine's byte
    // order, which has to be the file's.
    uint8_t pattern[4];
    std::memcpy(pattern, &marker, 4);
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    EXPECT_NE(at, bytes.end());
    return size_t(at - bytes.begin()) + 4;
}

void PutLong(Bytes& bytes, size_t offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }

TEST_F(MapRoundTripTest, HugeUpperBoundFailsBeforeAnythingIsAllocated) {
    GameMap map;
    // Four actors, so that the index 3 in the message can only come from counting records and is
    // not a default of zero.
    map.Actors.resize(4);
    map.Actors[3].Name = QStringLiteral("Guard");
    map.Actors[3].WeaponInterval = 1234.5f;  // stored just before the inventory's upper bound
    Bytes bytes = BuildMapFile(map);
    // Replaces the inventory's bound only. The file holds nowhere near 70001 entries, so the error
    // must come from checking the bound and not from running out of bytes on the way.
    PutLong(bytes, OffsetAfter(bytes, 1234.5f), 70000);
    try {
        ReadMapFile(bytes, QStringLiteral("Sample.qmp"));
        FAIL() << "read an inventory of 70001 entries";
    } catch (const Error& error) {
        EXPECT_TRUE(error.text.startsWith(
            u"Sample.qmp: actor 3 \"Guard\": Inventory: upper bound 70000 exceeds the "))
            << error.what();
    }

    // A list of the map itself, at the largest bound a file can hold.
    Bytes doors = BuildMapFile(GameMap{});
    // An empty list is stored as its four-byte upper bound alone, so the nine lists take the last
    // 36 bytes, and the first of them belongs to the doors.
    const size_t objects = doors.size() - 9 * 4;  // the nine empty lists end the file
    // This is 2147483646, which makes a count of 2147483647, the largest an int32_t holds. One
    // more would overflow when the count is formed from the bound.
    PutLong(doors, objects, 0x7FFFFFFE);
    try {
        ReadMapFile(doors, QStringLiteral("Sample.qmp"));
        FAIL() << "read 2^31 doors";
    } catch (const Error& error) {
        EXPECT_TRUE(error.text.startsWith(u"Sample.qmp: Doors: upper bound 2147483646 exceeds")) << error.what();
    }
}

TEST_F(MapRoundTripTest, VersionsOutsideTheReadableRangeAreRefused) {
    struct VersionCase {
        int32_t version;
        const char16_t* error;
    };
    // The first two lie just outside either end of the range, to catch a comparison that is off by
    // one. The third is too small to be a map version at all and gets a message of its own.
    const VersionCase cases[] = {
        {100299, u"Sample.qmp: Version: Map version 100299 cannot be read: this reader reads versions 100300 to 100711."},
        {100712, u"Sample.qmp: Version: Map version 100712 cannot be read: this reader reads versions 100300 to 100711."},
        {7, u"Sample.qmp: Version: Corrupt/empty map (version 7)."},
    };
    for (const VersionCase& c : cases) {
        Bytes bytes = BuildMapFile(GameMap{});
        // The version is the first value of the file, hence offset 0.
        PutLong(bytes, 0, c.version);
        try {
            ReadMapFile(bytes, QStringLiteral("Sample.qmp"));
            ADD_FAILURE() << "read version " << c.version;
        } catch (const Error& error) {
            EXPECT_EQ(error.text, QString::fromUtf16(c.error));
        }
    }
    // The sections refuse another version too, rather than misread it.
    ByteStream stream(BuildMapFile(GameMap{}));
    // Steps over the version, since the header section starts with the field after it.
    stream.cursor = 4;
    GameMap map;
    // The version refused here is the one in the form the caller passes; the bytes themselves are
    // those of a readable map.
    EXPECT_THROW(ReadMapHeader(stream, map, {100800, StoredForm::Project}), Error);
}

TEST_F(MapRoundTripTest, SectionReaderInsideAnotherReaderNamesItsPlace) {
    // The header opens with a 16-byte identifier, so ten bytes fail in its first field and the
    // expected place is Id.
    ByteStream stream(Bytes(10, 0));
    // Nothing is read through this reader and it is not passed on, yet it must stay alive during
    // the call: the error has to carry its name although ReadMapHeader receives just the stream.
    FieldReader outer(stream, {}, QStringLiteral("Save.qsv"));
    GameMap map;
    try {
        ReadMapHeader(stream, map, {});
        FAIL() << "read a header from 10 bytes";
    } catch (const Error& error) {
        EXPECT_TRUE(error.text.startsWith(u"Save.qsv: Id: ")) << error.what();
    }
}

// ---- what changes before a save ---------------------------------------------

TEST_F(MapRoundTripTest, PrepareMapForSaveReachesEveryScriptAndTriggerList) {
    GameMap map;
    map.Name = QStringLiteral("Village");
    map.DisplayName = QStringLiteral("The Village");
    map.Doors.resize(1);
    map.Zones.resize(1);
    map.Actors.resize(1);
    map.SpawnPoints.resize(1);
    map.Fields.resize(1);
    // Returns a new list per call, so the zone and the actor each own a trigger with a script of
    // its own.
    const auto trigger = [] {
        EventTrigger trigger;
        trigger.Event = BuiltInSymbols.TriggerZoneTouchedActor;
        trigger.Arguments = {QStringLiteral("Character")};
        return std::vector<EventTrigger>{trigger};
    };
    map.Zones[0].Triggers = trigger();
    map.Actors[0].Triggers = trigger();
    // These point into the map's vectors, so they are taken after the resizing and the triggers
    // are in place. Growing one of those vectors later would leave them dangling.
    std::vector<EventScript*> scripts = {&map.Scripts[5], &map.Doors[0].Scripts[9], &map.SpawnPoints[0].Scripts[3],
                                         &map.Fields[0].Scripts[13], &map.Zones[0].Triggers[0].Script,
                                         &map.Actors[0].Triggers[0].Script};
    for (EventScript* script : scripts) {
        script->Text = QStringLiteral("x = 1");
        script->NeedsCompile = true;
    }

    PrepareMapForSave(map);
    // The flag was set on each script above, so finding it cleared shows that preparation reached
    // that script. The index in the message follows the order of the list.
    for (size_t i = 0; i < scripts.size(); ++i) EXPECT_FALSE(scripts[i]->NeedsCompile) << "script " << i;
    // The test never sets the prefix, so it can only have been filled in by the preparation.
    EXPECT_FALSE(map.Zones[0].Triggers[0].Script.ConditionPrefix.isEmpty());
    EXPECT_FALSE(map.Actors[0].Triggers[0].Script.ConditionPrefix.isEmpty());
    EXPECT_EQ(map.FileName, "Village");
    EXPECT_EQ(map.SavedDisplayName, "The Village");
}

TEST_F(MapRoundTripTest, SavedGameHeaderStepOnlyRecordsTheDisplayName) {
    GameMap map;
    map.Name = QStringLiteral("Village");
    map.DisplayName = QStringLiteral("The Village");
    map.Fields.resize(1);
    // The camera field and the uncompiled script give the header step something to act on;
    // HeaderFlags staying 0 and NeedsCompile staying true show that it leaves both alone.
    map.Fields[0].Kind = uint8_t(FieldKind::CameraView);
    map.Scripts[0].Text = QStringLiteral("x = 1");
    map.Scripts[0].NeedsCompile = true;
    PrepareMapHeaderForSave(map);
    EXPECT_EQ(map.SavedDisplayName, "The Village");
    EXPECT_TRUE(map.FileName.isEmpty());
    EXPECT_EQ(map.HeaderFlags, 0);
    EXPECT_TRUE(map.Scripts[0].NeedsCompile);

    // Writing changes nothing; reading the header records the name read.
    map.SavedDisplayName.clear();
    ByteStream stream;
    WriteMapHeader(stream, map);
    EXPECT_TRUE(map.SavedDisplayName.isEmpty());
    stream.cursor = 0;
    GameMap back;
    ReadMapHeader(stream, back, {});
    EXPECT_EQ(back.SavedDisplayName, "The Village");
}

// ---- tk-dump ----------------------------------------------------------------

// The member names of the outermost object, in the order the text has them.
QStringList TopLevelNames(const QString& json) {
    QStringList names;
    // Relies on the printed indentation: a quote right after two spaces is a member of the
    // outermost object, while deeper members have more spaces there. The multiline option lets the
    // anchor match at each line. The text is searched because QJsonObject sorts its keys and so
    // loses the stored order.
    static const QRegularExpression member(QStringLiteral("^  \"([^\"]+)\": "), QRegularExpression::MultilineOption);
    for (auto it = member.globalMatch(json); it.hasNext();) names << it.next().captured(1);
    return names;
}

TEST_F(MapRoundTripTest, PrintedMapFileIsJsonOfEveryStoredFieldInStoredOrder) {
    GameMap map;
    map.Id = Filled(0x01);
    // An unresolved reference with a name; the printed text should show the name, not the index.
    map.ParentMap = {-2, QStringLiteral("World"), {}};
    // The quotes inside the name must be escaped, or the text would not parse as JSON.
    map.DisplayName = QStringLiteral("The \"Village\"");
    map.UpperX = 1, map.UpperY = 0, map.UpperZ = 0;
    // Two columns, one row and one level make two cells, so each grid needs exactly two entries.
    for (TileLayer& layer : map.TileLayers) layer.SlotGrid = layer.TileGrid = {0, 0};
    map.TileLayers[0].TileGrid = {5, 7};
    // Negative, so a colour printed as an unsigned number would be caught.
    map.SunColor = -16777216;
    // This and the door's -0.25 are exact in binary, which is why the checks can compare for
    // equality.
    map.Wind = 0.5f;
    Door door;
    door.Name = QStringLiteral("Gate");
    door.OpenAmount = -0.25f;
    door.Scripts[4].Text = QStringLiteral("D4");
    map.Doors = {door};

    const QString json = PrintMapFile(BuildMapFile(map), QStringLiteral("Village.qmp"));
    QJsonParseError parsed;
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8(), &parsed).object();
    ASSERT_EQ(parsed.error, QJsonParseError::NoError) << parsed.errorString().toStdString();

    EXPECT_EQ(root["Version"].toInt(), 100711);
    EXPECT_EQ(root["Id"].toString(), "01010101010101010101010101010101");
    EXPECT_EQ(root["ParentMap"].toString(), "World");
    EXPECT_EQ(root["DisplayName"].toString(), "The \"Village\"");
    EXPECT_EQ(root["SunColor"].toInteger(), -16777216);
    EXPECT_EQ(root["Wind"].toDouble(), 0.5);
    EXPECT_EQ(root["TileLayers"][0]["TileGrid"].toArray(), (QJsonArray{5, 7}));
    // An empty list must still be printed, as an empty array.
    EXPECT_EQ(root["TileLayers"][0]["SlotIds"].toArray(), QJsonArray{});
    const QJsonObject gate = root["Doors"][0].toObject();
    EXPECT_EQ(gate["Name"].toString(), "Gate");
    EXPECT_EQ(gate["OpenAmount"].toDouble(), -0.25);
    EXPECT_EQ(gate["Scripts"][4]["Text"].toString(), "D4");
    EXPECT_FALSE(gate.contains("OpenTarget")) << "run-time state of a saved game";
    EXPECT_FALSE(root.contains("Bullets"));

    // The header's fields open the text in their stored order, the object
    // lists close it in theirs.
    const QStringList names = TopLevelNames(json);
    const QStringList header = {"Version", "Id",     "ParentMap", "DisplayName",   "HeaderFlags",   "UpperX",
                                "UpperY",  "UpperZ", "TileLayers", "Shown"};
    const QStringList objects = {"Doors", "Zones", "BlockingBoxes", "Actors", "PickUps",
                                 "Lights", "Speakers", "SpawnPoints", "Fields"};
    // Strictly more, because the body's fields stand between the header and the object lists.
    ASSERT_GT(names.size(), header.size() + objects.size());
    EXPECT_EQ(names.mid(0, header.size()), header);
    EXPECT_EQ(names.mid(names.size() - objects.size()), objects);
    EXPECT_EQ(root["TileLayers"].toArray().size(), 3);
    EXPECT_EQ(root["Scripts"].toArray().size(), MapScriptCount);
    EXPECT_EQ(names.indexOf("Scripts"), names.indexOf("Boundaries") + 1);
    // The door's fields in stored order.
    const qsizetype doorAt = json.indexOf(QStringLiteral("\"Doors\""));
    // Finds the first occurrence after the door list begins. Starting there matters for names such
    // as Scripts, which the map itself also has further up.
    const auto doorField = [&](const char* name) {
        return json.indexOf(QStringLiteral("\"%1\"").arg(QLatin1String(name)), doorAt);
    };
    EXPECT_LT(doorField("Title"), doorField("DisableLighting"));
    EXPECT_LT(doorField("DisableLighting"), doorField("Scripts"));
    EXPECT_LT(doorField("Scripts"), doorField("NoDraw"));

    // A bad file fails as the reader does.
    Bytes cut = BuildMapFile(map);
    // One byte less leaves the bound of the last list incomplete.
    cut.resize(cut.size() - 1);
    EXPECT_THROW(PrintMapFile(cut, QStringLiteral("Village.qmp")), Error);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// A writer looks each game list up once and keeps its identifiers; every
// reference it stores must still be the one the rule gives for it alone,
// from its first reference into a list to the last, in range or not.
TEST_F(MapRoundTripTest, KeptListIdentifiersStoreWhatTheRuleGivesForEachReference) {
    // Puts list and entry into separate bytes, so a wrong identifier in the output tells which
    // list and entry it came from. The set last byte shows that all 16 bytes are stored.
    auto id = [](uint8_t list, uint8_t entry) {
        UniqueId made;
        made.bytes[0] = list;
        made.bytes[1] = entry;
        made.bytes[15] = 0xA5;
        return made;
    };
    // TileSets appears with two categories, so identifiers kept by list alone, without the
    // category, would be mixed up.
    const std::pair<ResourceList, int32_t> lists[] = {
        {ResourceList::TileSets, 0}, {ResourceList::TileSets, 2}, {ResourceList::SpriteSets, 5},
        {ResourceList::Effects, 0},  {ResourceList::Items, 0},    {ResourceList::Fonts, 0},
        {ResourceList::Statistics, 0}, {ResourceList::Sounds, 0}};
    // Serves as both the size of a list and its mark in the identifiers: the lists get 1, 3, 5 and
    // so on up to 13 entries, and Sounds is left without any.
    uint8_t n = 1;
    for (const auto& [list, category] : lists) {
        std::vector<UniqueId> ids;
        for (uint8_t i = 0; i < n; ++i) ids.push_back(id(n, i));
        if (list != ResourceList::Sounds) testing::SetListIds(list, category, ids);  // Sounds stays empty
        n = uint8_t(n + 2);
    }
    // Belongs to no list, so it can be told apart in the output from an identifier that was looked
    // up.
    const UniqueId kept = id(0xEE, 0xEE);
    // Mixes valid, negative and too large indices and repeats 0. Since the lists differ in size, 4
    // is out of range for those of 1 and 3 entries and valid from the one with 5.
    const int32_t indices[] = {0, -1, 1, -2, 4, -3, 2, 5, 100, 3, 0, -7};

    ByteStream written;
    FieldWriter writer(written, {});
    Bytes expected;
    // The later rounds return to lists already looked up, with other lists used in between, so the
    // kept identifiers are what gets tested there.
    for (int round = 0; round < 3; ++round)
        for (const auto& [list, category] : lists)
            for (int32_t index : indices)
                for (InheritRule rule : {InheritRule::NoInherit, InheritRule::InheritAsAny}) {
                    writer.Reference("Id", list, category, index, kept, rule);
                    // Works out the identifier for this one reference without the writer, which
                    // makes it an independent yardstick.
                    const UniqueId one = StoredReferenceId(list, category, index, kept, rule);
                    expected.insert(expected.end(), one.bytes.begin(), one.bytes.end());
                }
    written.Trim();
    EXPECT_TRUE(SameBytes(written.buffer, expected));

    // Entries by identifier: the list's bound, then per entry its identifier.
    const std::vector<StatisticValue> values{{3, 4}};
    ByteStream entries;
    FieldWriter again(entries, {});
    // The second round uses the same writer, so it takes the identifiers kept from the first and
    // must store the same bytes again.
    for (int round = 0; round < 2; ++round)
        again.EntriesById("StatisticValues", "statistic value", ResourceList::Statistics, values, 8,
                          [&](const StatisticValue& value) {
                              again.Long("Current", value.Current);
                              again.Long("Maximum", value.Maximum);
                          });
    entries.Trim();
    testing::ByteBuilder b;
    const int32_t statistics = 13;  // the seventh list above holds 13 entries
    for (int round = 0; round < 2; ++round) {
        // The bound stored is the list's own, 12 for 13 entries, and not that of the single value
        // passed in.
        b.Long(statistics - 1);
        for (int32_t i = 0; i < statistics; ++i) {
            b.Id(id(uint8_t(statistics), uint8_t(i)));
            b.Long(i == 0 ? 4 : 0).Long(i == 0 ? 3 : 0);  // Current, then Maximum
        }
    }
    EXPECT_TRUE(SameBytes(entries.buffer, b.bytes()));
}

}  // namespace
}  // namespace tk
