// Captions, trailing numbers, drag boxes and object dialogs, and how the
// buckets and cell lights of the edited map follow a changed, deleted or
// inserted door or light.

#include "editor/map/object_references.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_captions.h"
#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "editor_map/fixture_map.h"
#include "engine/base/error.h"
#include "engine/formats/map_buckets.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "support/recording_host.h"
#include "support/recording_speakers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace tk {
namespace {

namespace place = object_place;
namespace area = object_area;
namespace kinds = object_kind;

using Lists = std::vector<std::vector<int32_t>>;

// Takes one kind of list, lights or doors, out of the buckets as plain vectors that can be
// compared. Count holds the last used index and not a number of entries, so Count + 1 entries are
// taken and a Count of -1 gives an empty list. Entries behind it are left out.
Lists ListsOf(BucketIndexList MapBucket::*lists) {
    Lists result;
    for (const MapBucket& bucket : Maps[0].BucketGrid.Buckets) {
        const BucketIndexList& list = bucket.*lists;
        result.emplace_back(list.Entries.begin(), list.Entries.begin() + (list.Count + 1));
    }
    return result;
}

// The lists with every index changed by the mapping; -1 drops it.
Lists Renumbered(Lists lists, const std::function<int32_t(int32_t)>& map) {
    // The lists are a copy, so the caller's snapshot stays as it was. Order is kept: dropping 2
    // and lowering what lies above turns {1, 2, 4} into {1, 3}.
    for (std::vector<int32_t>& list : lists) {
        std::vector<int32_t> kept;
        for (int32_t v : list)
            if (map(v) >= 0) kept.push_back(map(v));
        list = kept;
    }
    return lists;
}

bool Listed(const Lists& lists, size_t bucket, int32_t value) {
    return std::find(lists[bucket].begin(), lists[bucket].end(), value) != lists[bucket].end();
}

// Overwrites one object of map 0 with another of the same kind. Bucket and cell references are not
// renumbered by this; the tests call ShiftObjectReferences for that.
void CopyObject(int32_t kind, int32_t to, int32_t from) {
    TransferMapObject(0, to, area::Whole, Variant(), 0, from, area::None, kind);
}
// Index -1 addresses the list itself. The value is the last valid index, so an upper bound of 3
// leaves four objects.
void SetUpperBound(int32_t kind, int32_t upper) {
    TransferMapObject(0, -1, area::None, Variant(upper), place::Value, -1, area::None, kind);
}

TEST(ObjectCaptions, CaptionsOfTextAndId) {
    struct Case {
        const char* text;
        const char* id;
        const char* on;
        const char* off;
    };
    // An empty text falls back to the id under either setting. The comparison respects letter
    // case, so "door1" still gets "(Door1)" appended while "Door1" does not.
    const Case cases[] = {
        {"Front Door", "Door1", "Front Door (Door1)", "Front Door"},
        {"", "Door1", "Door1", "Door1"},
        {"Door1", "Door1", "Door1", "Door1"},
        {"door1", "Door1", "door1 (Door1)", "door1"},
    };
    for (const Case& c : cases) {
        ScriptingIdDifferentName = true;
        EXPECT_EQ(FormatObjectCaption(QString::fromLatin1(c.text), QString::fromLatin1(c.id)), QString::fromLatin1(c.on));
        ScriptingIdDifferentName = false;
        EXPECT_EQ(FormatObjectCaption(QString::fromLatin1(c.text), QString::fromLatin1(c.id)),
                  QString::fromLatin1(c.off));
    }
    // The option is global and would otherwise carry over into later tests.
    EditorOptionGlobals::Reset();
}

TEST(ObjectCaptions, TrailingNumbersAndTheNextId) {
    // The digits count only as a whole last word, or as the whole text: "Guard 12" has a number,
    // "Guard12" and "Guard 12a" have none. Leading zeros are returned as written.
    const std::pair<const char*, const char*> trailing[] = {
        {"", ""},           {"Guard 0", "0"}, {"9", "9"},         {"Guard 12", "12"},
        {"Room 007", "007"}, {"Guard12", ""},  {"Guard 12a", ""}, {"Guard ", ""},
    };
    for (const auto& [text, number] : trailing)
        EXPECT_EQ(TrailingNumber(QString::fromLatin1(text)), QString::fromLatin1(number)) << text;
    // A text without a number of its own continues with 2, after blanks at its end are dropped.
    // "Guard5" therefore becomes "Guard5 2" and not "Guard6".
    const std::pair<const char*, const char*> next[] = {
        {"Guard 09", "Guard 10"}, {"Guard 99", "Guard 100"}, {"7", "8"},
        {"Guard", "Guard 2"},     {"Guard5", "Guard5 2"},    {"Gate  ", "Gate 2"},
    };
    for (const auto& [text, following] : next)
        EXPECT_EQ(NextScriptingId(QString::fromLatin1(text)), QString::fromLatin1(following)) << text;
}

TEST(ObjectReferences, DragBoxesCoverBothCellsWhicheverWay) {
    MapTool = kinds::Zone;
    const CollisionBox forward = MakeDragBox({100, 40, 0}, {160, 40, 0});
    // The box reaches one cell past the farther point, and a zone's cell is 16 wide here: 160 + 16
    // = 176 and 40 + 16 = 56. An actor's cell, below, is 32.
    EXPECT_EQ(forward, (CollisionBox{100, 40, 176, 56, 0, 16}));
    const CollisionBox back = MakeDragBox({160, 40, 0}, {100, 40, 0});
    EXPECT_EQ(back.x1, 100);
    EXPECT_EQ(back.x2, 176);
    MapTool = kinds::Actor;
    EXPECT_EQ(MakeDragBox({0, 0, 0}, {0, 0, 0}), (CollisionBox{0, 0, 32, 32, 0, 32}));
    MapViewGlobals::Reset();
}

TEST(ObjectReferences, ObjectDialogs) {
    EXPECT_EQ(GetObjectDialog(kinds::Door), QStringLiteral("frmDoor"));
    EXPECT_EQ(GetObjectDialog(kinds::Field), QStringLiteral("frmField"));
    // A route has no dialog and gives an empty name, while blocking raises an error.
    EXPECT_EQ(GetObjectDialog(kinds::ActorRoute), QString());
    EXPECT_EQ(RaisedText([] { GetObjectDialog(kinds::Blocking); }), QStringLiteral("No form for blocking."));
    // The kind Current stands for whatever MapTool holds, so the tool is set first.
    MapTool = kinds::Light;
    EXPECT_EQ(GetObjectDialog(kinds::Current), QStringLiteral("frmLight"));
    MapViewGlobals::Reset();
}

using MapReferences = FixtureMapTest;

TEST_F(MapReferences, DeletingALightRenumbersCellsAndBuckets) {
    const Lists before = ListsOf(&MapBucket::Lights);
    // References are shifted while the light is still in the list, because an index outside the
    // list raises an error. After shrinking first, deleting the last light would fail.
    ShiftObjectReferences(2, -1, kinds::Light);
    // Runs upwards so that a light is copied before it is overwritten: 3 goes to 2, then 4 to 3.
    // The last place, now a duplicate, is cut off afterwards.
    for (int32_t j = 2; j < FixtureLightCount - 1; ++j) CopyObject(kinds::Light, j, j + 1);
    SetUpperBound(kinds::Light, FixtureLightCount - 2);

    GameMap& map = Maps[0];
    // The cell held {1, 2, 4, -1}: 2 is gone, 4 became 3, and the gap is closed with -1 at the
    // end.
    EXPECT_EQ(map.CellLights[FixtureLightCell], (std::array<int32_t, 4>{1, 3, -1, -1}));
    EXPECT_EQ(map.CellLights[22], (std::array<int32_t, 4>{2, -1, -1, -1}));
    EXPECT_EQ(map.CellLights[0], (std::array<int32_t, 4>{0, -1, -1, -1}));
    const Lists expected = Renumbered(before, [](int32_t v) { return v == 2 ? -1 : v > 2 ? v - 1 : v; });
    EXPECT_EQ(ListsOf(&MapBucket::Lights), expected);
    EXPECT_EQ(map.Lights.size(), 4u);
    // The object moved together with its number: the former light 3 is now at index 2.
    EXPECT_EQ(map.Lights[2].Name, QStringLiteral("Light 3"));
}

TEST_F(MapReferences, InsertingALightRaisesTheLaterIndexes) {
    const Lists before = ListsOf(&MapBucket::Lights);
    // Deletion in reverse: the list grows first, so that the copies have a place to go.
    SetUpperBound(kinds::Light, FixtureLightCount);
    // Runs downwards, from 4 to 5 until 1 to 2; upwards, light 1 would be copied over all the
    // later ones.
    for (int32_t j = FixtureLightCount; j > 1; --j) CopyObject(kinds::Light, j, j - 1);
    ShiftObjectReferences(1, 1, kinds::Light);
    // {1, 2, 4} became {2, 3, 5}. The old light 1 is raised as well, since it now stands at 2, and
    // the new light 1 is in no list until it is refreshed.
    EXPECT_EQ(Maps[0].CellLights[FixtureLightCell], (std::array<int32_t, 4>{2, 3, 5, -1}));
    EXPECT_EQ(Maps[0].CellLights[0], (std::array<int32_t, 4>{0, -1, -1, -1}));
    EXPECT_EQ(ListsOf(&MapBucket::Lights), Renumbered(before, [](int32_t v) { return v >= 1 ? v + 1 : v; }));
}

TEST_F(MapReferences, OtherKindsLeaveTheReferencesAlone) {
    const Lists lights = ListsOf(&MapBucket::Lights), doors = ListsOf(&MapBucket::Doors);
    const auto cells = Maps[0].CellLights;
    for (int32_t kind : {kinds::Actor, kinds::Zone, kinds::PickUp, kinds::SpawnPoint, kinds::Speaker, kinds::Field,
                         kinds::Blocking})
        for (int32_t delta : {-1, 0, 1}) ShiftObjectReferences(0, delta, kind);
    EXPECT_EQ(ListsOf(&MapBucket::Lights), lights);
    EXPECT_EQ(ListsOf(&MapBucket::Doors), doors);
    EXPECT_EQ(Maps[0].CellLights, cells);
    // A shift by 0 with the light kind would have switched this light off, so the value shows that
    // no other kind was taken for a light.
    EXPECT_EQ(Maps[0].Lights[0].On, 1);
}

TEST_F(MapReferences, AnIndexOutsideTheListIsTheSubscriptError) {
    // Five lights and three doors make 5 and 3 the first indexes past the end; -1 lies before the
    // start.
    const std::function<void()> calls[] = {
        [] { ShiftObjectReferences(5, -1, kinds::Light); }, [] { ShiftObjectReferences(3, 0, kinds::Door); },
        [] { RefreshMapObject(kinds::Light, -1); },         [] { RefreshMapObject(kinds::Door, 3); },
    };
    for (const auto& call : calls) EXPECT_EQ(RaisedText(call), QStringLiteral("Subscript out of range"));
    // The error comes before a change is made, so the cell still holds its three lights.
    EXPECT_EQ(Maps[0].CellLights[FixtureLightCell], (std::array<int32_t, 4>{1, 2, 4, -1}));
}

TEST_F(MapReferences, AChangedDoorLeavesAndReentersItsBucket) {
    GameMap& map = Maps[0];
    // The distance from the first bucket gives an index that fits the lists of ListsOf.
    const size_t bucket = size_t(DoorBucket(map, map.Doors[0]) - map.BucketGrid.Buckets.data());
    ASSERT_TRUE(Listed(ListsOf(&MapBucket::Doors), bucket, 0));
    // A delta of 0 means "about to change": the door leaves its bucket and the others keep their
    // numbers. RefreshMapObject enters it again, so the two calls belong around a change.
    ShiftObjectReferences(0, 0, kinds::Door);
    EXPECT_EQ(map.Doors[0].NoRect, 1);
    EXPECT_FALSE(Listed(ListsOf(&MapBucket::Doors), bucket, 0));
    RefreshMapObject(kinds::Door, 0);
    EXPECT_TRUE(Listed(ListsOf(&MapBucket::Doors), bucket, 0));

    // A door outside the grid has no bucket to leave.
    map.Doors[0].Y = 5000;
    EXPECT_EQ(RaisedText([] { ShiftObjectReferences(0, 0, kinds::Door); }), QStringLiteral("(none)"));
    map.Doors[0].Y = 96;

    // Deleting door 1 lowers door 2 in its bucket.
    const size_t gate = size_t(DoorBucket(map, map.Doors[2]) - map.BucketGrid.Buckets.data());
    // Only the references shift here; the door list itself keeps its three doors.
    ShiftObjectReferences(1, -1, kinds::Door);
    EXPECT_TRUE(Listed(ListsOf(&MapBucket::Doors), gate, 1));
    EXPECT_FALSE(Listed(ListsOf(&MapBucket::Doors), gate, 2));
}

TEST_F(MapReferences, AMovedLightEntersTheBucketsOfItsNewReach) {
    GameMap& map = Maps[0];
    // The light must leave its buckets before it moves, as they are found from its position. The
    // shift also switches it off, which is why On is set again before the refresh.
    ShiftObjectReferences(0, 0, kinds::Light);
    EXPECT_EQ(map.Lights[0].On, 0);
    TransferMapObject(0, 0, area::X, Variant(600.0f), place::Value, -1, area::None, kinds::Light);
    map.Lights[0].On = 1;
    RefreshMapObject(kinds::Light, 0);
    const auto index = [&](int32_t x, int32_t y, int32_t z) {
        return size_t(BucketAt(map, x, y, z) - map.BucketGrid.Buckets.data());
    };
    const Lists lights = ListsOf(&MapBucket::Lights);
    EXPECT_FALSE(Listed(lights, index(0, 0, 0), 0));
    // Buckets are 128 wide, so x = 600 falls into bucket 4, which covers 512 to 639.
    EXPECT_TRUE(Listed(lights, index(4, 0, 0), 0));
    EXPECT_EQ(map.Lights[0].LightingCache[1], 96.0f * 96.0f + 1);
    EXPECT_EQ(map.Lights[0].LightingCache[0], 0.0f);
}

TEST_F(MapReferences, RouteAndSpeakerRefreshesGoToThePanel) {
    std::vector<int32_t> routes;
    int32_t songs = 0;
    MapPanel.setRoute = [&](int32_t actor) { routes.push_back(actor); };
    MapPanel.playJukeSong = [&] { ++songs; };
    RefreshMapObject(kinds::ActorRoute, 0);
    // The panel is told -1 and not the index 0 that was passed in.
    EXPECT_EQ(routes, std::vector<int32_t>{-1});
    JukeMode = 1;
    RefreshMapObject(kinds::Speaker, 0);
    EXPECT_EQ(songs, 1);
    // Outside juke mode a refresh no longer asks for the song, so the count stays at 1.
    JukeMode = 0;
    RefreshSpeakers();
    EXPECT_EQ(songs, 1);
}

// With "speaker" pressed the edited map's speakers sound where they stand,
// each refresh starting them anew; released, none is started.
TEST_F(MapReferences, TheSpeakerPreviewPlaysTheEditedMapsSpeakers) {
    test::SpeakerAudio audio;
    InstallPort(&EnginePorts::session, static_cast<SessionPort*>(&audio));  // taken back by the fixture
    GameMap& map = Maps[0];
    map.ChangeMusic = 0;
    map.Speakers.resize(3);
    // Y is twice X, so a placed position with swapped axes would not match the expected {100, 200,
    // 32}.
    const auto speaker = [&](size_t i, float x, uint8_t on, int32_t radius, int32_t sound) {
        Speaker& s = map.Speakers[i];
        s.X = x, s.Y = 2 * x, s.Z = 32, s.On = on, s.Radius = radius, s.SoundIndex = sound, s.Volume = 0.5f;
    };
    speaker(0, 100, 1, 200, 3);
    speaker(1, 150, 0, 200, 4);  // switched off
    speaker(2, 300, 1, 0, 5);    // of no reach
    DisplayToggles[size_t(DisplayToggle::Speaker)] = true;
    RefreshSpeakers();
    ASSERT_EQ(audio.started, (std::vector<std::pair<int32_t, float>>{{3, 0.5f}}));
    ASSERT_EQ(audio.placed.size(), 1u);
    EXPECT_EQ(audio.placed[0].channel, 40u);
    EXPECT_EQ(audio.placed[0].at, (Vector3{100, 200, 32}));
    // The channel is kept in the speaker itself; the next refresh needs it to stop the old sound
    // before starting another.
    EXPECT_EQ(map.Speakers[0].Channel, 40u);
    RefreshSpeakers();
    EXPECT_EQ(audio.stopped, std::vector<uint32_t>{40}) << "the old channel goes first";
    EXPECT_EQ(map.Speakers[0].Channel, 41u);

    DisplayToggles[size_t(DisplayToggle::Speaker)] = false;
    RefreshSpeakers();
    // Still the two starts from the refreshes before the toggle was released.
    EXPECT_EQ(audio.started.size(), 2u);
    EXPECT_TRUE(audio.errors.empty());
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST_F(MapReferences, AWholeMapRefreshRebuildsTheBucketsAtTheMapsSize) {
    GameMap& map = Maps[0];
    map.UpperX = 39;
    int32_t layouts = 0;
    std::vector<int32_t> routes;
    MapPanel.layout = [&] { ++layouts; };
    MapPanel.setRoute = [&](int32_t actor) { routes.push_back(actor); };
    // The cell lists hold one entry a cell, so they are sized again for the wider map before the
    // refresh.
    map.CellLights.assign(size_t(MapCellCount(map)), {-1, -1, -1, -1});
    // Kind 0 with index -1 refreshes the map as a whole. The extent follows the new bound: 40
    // columns of 32 make 1280.
    RefreshMapObject(0, -1);
    EXPECT_EQ(MapExtent.width, 1280);
    EXPECT_EQ(MapExtent.height, 640);
    EXPECT_EQ(MapExtent.depth, 256);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(routes, std::vector<int32_t>{-1});
    // The last column starts at 39 * 32 = 1248, which falls into bucket 9, so there are ten.
    EXPECT_EQ(map.BucketGrid.UpperX + 1, 39 * 32 / 128 + 1);  // buckets along x
    const Lists doors = ListsOf(&MapBucket::Doors);
    for (int32_t d = 0; d < 3; ++d) {
        // Looked up after the refresh, because a bucket's index depends on the width of the grid
        // and one from before would be stale.
        const size_t bucket = size_t(DoorBucket(map, map.Doors[size_t(d)]) - map.BucketGrid.Buckets.data());
        EXPECT_TRUE(Listed(doors, bucket, d)) << d;
    }
}

}  // namespace
}  // namespace tk
