// The undo ring on the fixture map: the slots of a small ring as records
// come and go, redo steps dropped by a new record, and objects changed,
// added and deleted put back and done again.

#include "editor/map/undo_ring.h"

#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_options.h"
#include "editor_map/fixture_map.h"
#include "engine/model/game_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

namespace kinds = object_kind;

using UndoRingTest = FixtureMapTest;

// A record of light i as it is now, then the light's radius changed.
void ChangeLight(int32_t i, int32_t radius) {
    MapTool = kinds::Light;
    UndoRecord& r = PushUndoRecord();
    r.index = i;
    r.map.Lights = {Maps[0].Lights[size_t(i)]};
    Maps[0].Lights[size_t(i)].Radius = radius;
}

TEST_F(UndoRingTest, ASmallRingKeepsTheNewestRecordsInTheirSlots) {
    UndoRedoCount = 3;
    for (int32_t i = 0; i < 5; ++i) ChangeLight(0, 100 + i);
    EXPECT_EQ(UndoOldest, 2);
    EXPECT_EQ(UndoNewest, 4);
    EXPECT_EQ(UndoPosition, 4);
    ASSERT_EQ(UndoRing.size(), 3u);
    // Running numbers 4, 3, 2 in slots 1, 0, 2: each holds the radius before it.
    EXPECT_EQ(UndoRing[1].map.Lights[0].Radius, 103);
    EXPECT_EQ(UndoRing[0].map.Lights[0].Radius, 102);
    EXPECT_EQ(UndoRing[2].map.Lights[0].Radius, 101);
    int32_t undone = 0;
    while (CanUndo()) Undo(), ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(Maps[0].Lights[0].Radius, 101);
    EXPECT_TRUE(MapDirty);
    while (CanRedo()) Redo();
    EXPECT_EQ(Maps[0].Lights[0].Radius, 104);
}

TEST_F(UndoRingTest, ANewRecordAfterUndoingDropsTheRedoSteps) {
    for (int32_t i = 0; i < 3; ++i) ChangeLight(1, 200 + i);
    Undo();
    Undo();
    EXPECT_TRUE(CanRedo());
    ChangeLight(1, 300);
    EXPECT_EQ(UndoNewest, UndoPosition);
    EXPECT_FALSE(CanRedo());
    EXPECT_EQ(UndoPosition, 1);
}

TEST_F(UndoRingTest, AnAddedAndADeletedObjectComeAndGo) {
    MapTool = kinds::Light;
    const size_t lights = Maps[0].Lights.size();
    // Light 1 deleted, as the Edit command records it.
    const Light deleted = Maps[0].Lights[1];
    UndoRecord& r = PushUndoRecord();
    r.action = UndoDeleted;
    r.index = 1;
    r.map.Lights = {deleted};
    Maps[0].Lights.erase(Maps[0].Lights.begin() + 1);
    Undo();
    ASSERT_EQ(Maps[0].Lights.size(), lights);
    EXPECT_EQ(Maps[0].Lights[1].Name, deleted.Name);
    Redo();
    ASSERT_EQ(Maps[0].Lights.size(), lights - 1);
    EXPECT_NE(Maps[0].Lights[1].Name, deleted.Name);

    // A door added at the end and taken away again.
    MapTool = kinds::Door;
    const size_t doors = Maps[0].Doors.size();
    Door added;
    added.Name = QStringLiteral("New door");
    Maps[0].Doors.push_back(added);
    UndoRecord& a = PushUndoRecord();
    a.action = UndoAdded;
    a.index = int32_t(doors);
    a.map.Doors = {added};
    Undo();
    EXPECT_EQ(Maps[0].Doors.size(), doors);
    Redo();
    ASSERT_EQ(Maps[0].Doors.size(), doors + 1);
    EXPECT_EQ(Maps[0].Doors.back().Name, QStringLiteral("New door"));
}

TEST_F(UndoRingTest, TheWholeMapAndTheBlockingListSwapPlaces) {
    MapTool = 0;
    UndoRecord& whole = PushUndoRecord();
    whole.map = Maps[0];
    Maps[0].Name = QStringLiteral("Renamed");
    MapTool = kinds::Blocking;
    UndoRecord& boxes = PushUndoRecord();
    boxes.map.BlockingBoxes = Maps[0].BlockingBoxes;
    const size_t count = Maps[0].BlockingBoxes.size();
    Maps[0].BlockingBoxes.clear();
    Undo();
    EXPECT_EQ(Maps[0].BlockingBoxes.size(), count);
    Undo();
    EXPECT_NE(Maps[0].Name, QStringLiteral("Renamed"));
    Redo();
    EXPECT_EQ(Maps[0].Name, QStringLiteral("Renamed"));
    EXPECT_EQ(Maps[0].BlockingBoxes.size(), count) << "the blocking list came with the map";
}

TEST_F(UndoRingTest, EmptyingLeavesNothingToUndo) {
    ChangeLight(0, 5);
    EmptyUndoRing();
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());
    EXPECT_TRUE(UndoRing.empty());
    EXPECT_EQ(UndoPosition, -1);
    EXPECT_EQ(UndoOldest, 0);
}

}  // namespace
}  // namespace tk
