#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_scene.h"

#include "editor/map/map_object_engine.h"
#include "editor/project/editor_state.h"
#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/world/game_loop.h"
#include "engine/world/loop_port.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

class PreviewSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Maps.Append();  // the edited map
        Maps.Append();  // the preview map
        ShownMap = PreviewMapSlot;
        PanelKind = 2;
        door.Name = QStringLiteral("Gate");
        door.X = 500;
        door.Y = 600;
        door.Z = 64;
        actor.Name = QStringLiteral("Guard");
        actor.X = actor.Y = 300;
        actor.Z = 32;
        // The preview map as the previous pass left it.
        GameMap& preview = Maps[PreviewMapSlot];
        preview.Doors.resize(3);
        preview.Actors.resize(2);
        preview.UpperX = preview.UpperY = 19;
        preview.UpperZ = 0;
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        GameDataGlobals::ResetAll();
        MapViewGlobals::Reset();
        EditorHookGlobals::Reset();
        EditorStateGlobals::Reset();
        PreviewSceneGlobals::Reset();
        MapObjectGlobals::Reset();
    }
    static GameMap& Preview() { return Maps[PreviewMapSlot]; }

    // The dialogs' working records.
    Door& door = CurrentObject.door;
    Actor& actor = CurrentObject.actor;
    PickUp& pickUp = CurrentObject.pickUp;
    InterfaceField& field = CurrentObject.field;
};

TEST_F(PreviewSceneTest, ADoorPreviewHoldsExactlyOneDoorAtItsPlace) {
    MapTool = 7;
    PreviewDepth = 1;
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(UpdatePreviewScene());
        ASSERT_EQ(Preview().Doors.size(), 1u);
        const Door& shown = Preview().Doors[0];
        EXPECT_EQ(shown.Name, QStringLiteral("Gate"));
        EXPECT_EQ(shown.X, 32);
        EXPECT_EQ(shown.Y, 32);
        EXPECT_EQ(shown.Z, 0);
        EXPECT_EQ(shown.DisableLighting, 1);
        EXPECT_TRUE(Preview().Actors.empty());
        EXPECT_EQ(Preview().UpperX, -1);
        EXPECT_EQ(Preview().UpperY, -1);
    }
    // Passes rebuild the scene; they open no preview of their own.
    EXPECT_EQ(PreviewDepth, 1);
    EXPECT_EQ(door.X, 500);  // the working record stays as the dialog left it
}

TEST_F(PreviewSceneTest, AnActorStandsOnTheFloorOrOverItsFlatBody) {
    SpriteSets[0].resize(2);
    SpriteSets[0][1].Options = 0x4;
    struct Case {
        int32_t body;
        size_t attached;
        float y, z;
    };
    const Case cases[] = {
        {-1, 0, 144, 0},   // no body
        {1, 0, 112, 10},   // a flat body
        {0, 0, 144, 0},    // a standing body
        {-1, 1, 112, 10},  // no body, but effects added in play
        {7, 0, 144, 0},    // a body set that is not there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        actor.SpritePartIndex[0] = c.body;
        actor.AttachedEffects.resize(c.attached);
        for (int32_t panel : {12, 16, 21, 2}) {
            PanelKind = panel;
            MapTool = panel == 2 ? 4 : 7;  // the actor panels show the actor whatever the tool
            UpdatePreviewScene();
            ASSERT_EQ(Preview().Actors.size(), 1u) << panel;
            const Actor& shown = Preview().Actors[0];
            EXPECT_EQ(shown.Name, QStringLiteral("Guard"));
            EXPECT_EQ(shown.X, 96);
            EXPECT_EQ(shown.Y, c.y);
            EXPECT_EQ(shown.Z, c.z);
            EXPECT_EQ(shown.DisableLighting, 1);
            EXPECT_TRUE(Preview().Doors.empty()) << panel;
        }
    }
}

TEST_F(PreviewSceneTest, TheFirstAppearanceEffectKeepsItsRunningState) {
    PanelKind = 12;
    actor.Effects.resize(1);
    UpdatePreviewScene();
    Preview().Actors[0].Effects[0].Elapsed = 1234;
    Preview().Actors[0].Effects[0].LayerPlayback.resize(2);
    UpdatePreviewScene();
    EXPECT_EQ(actor.Effects[0].Elapsed, 1234);
    EXPECT_EQ(actor.Effects[0].LayerPlayback.size(), 2u);
    EXPECT_EQ(Preview().Actors[0].Effects[0].Elapsed, 1234);
}

TEST_F(PreviewSceneTest, PickUpsAndFieldsStandAtTheOrigin) {
    pickUp.X = 40;
    pickUp.Points = 5;
    field.Name = QStringLiteral("Label");
    field.Y = 70;
    MapTool = 9;
    UpdatePreviewScene();
    ASSERT_EQ(Preview().PickUps.size(), 1u);
    EXPECT_EQ(Preview().PickUps[0].Points, 5);
    EXPECT_EQ(Preview().PickUps[0].X, 0);
    EXPECT_EQ(Preview().PickUps[0].DisableLighting, 1);
    MapTool = 1;
    UpdatePreviewScene();
    EXPECT_TRUE(Preview().PickUps.empty());
    ASSERT_EQ(Preview().Fields.size(), 1u);
    EXPECT_EQ(Preview().Fields[0].Name, QStringLiteral("Label"));
    EXPECT_EQ(Preview().Fields[0].Y, 0);
    EXPECT_EQ(Preview().Fields[0].DisableLighting, 1);
}

TEST_F(PreviewSceneTest, OtherToolsShowNothing) {
    for (int32_t tool : {0, 6, 10, 12, 13}) {
        MapTool = tool;
        UpdatePreviewScene();
        EXPECT_TRUE(Preview().Doors.empty() && Preview().Actors.empty() && Preview().PickUps.empty() &&
                    Preview().Fields.empty())
            << tool;
    }
}

TEST_F(PreviewSceneTest, TheTileSetPanelPreviewsSixBySixCellsWithTheToolsObject) {
    TileSets[FloorsAndWalls].resize(2);
    SpareFloorSet = 1;
    TerraformationGraphic& entry = EditedTerraformation;
    entry.NeighbourSet = 0;
    entry.NeighbourTile = 9;
    entry.Style = 2;
    PanelKind = 14;
    MapTool = 7;
    UpdatePreviewScene();
    EXPECT_EQ(Preview().UpperX, 5);
    EXPECT_EQ(Preview().UpperY, 5);
    EXPECT_EQ(Preview().Doors.size(), 1u);
    // The spare set's tile had no graphic yet: the preview sizes the list.
    const std::vector<TerraformationGraphic>& graphics =
        TileSets[FloorsAndWalls][1].Tiles[0].TerraformationGraphics;
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics[0].NeighbourSet, -1);
    EXPECT_EQ(graphics[0].NeighbourTile, 9);
    EXPECT_EQ(graphics[0].Style, 2);
    EXPECT_TRUE(TileSets[FloorsAndWalls][0].Tiles[0].TerraformationGraphics.empty());
    EXPECT_GE(Preview().BucketGrid.UpperX, 0);  // the buckets are made for the cells
    // No spare set up: the real sets are left alone.
    SpareFloorSet = -1;
    entry.Style = 1;
    UpdatePreviewScene();
    EXPECT_EQ(graphics[0].Style, 2);
    EXPECT_EQ(Preview().UpperX, 5);
}

TEST_F(PreviewSceneTest, TimeStandsStillOnlyInThePanelsOwnViewWithoutAnimate) {
    struct Case {
        int32_t map, panel;
        bool animate, runs;
    };
    const Case cases[] = {
        {0, 2, false, false}, {0, 4, false, false}, {0, 2, true, true}, {0, 12, false, true},
        {1, 2, false, true},  {2, 4, false, true},  {4, 2, false, true},
    };
    for (const Case& c : cases) {
        ShownMap = c.map;
        PanelKind = c.panel;
        DisplayToggles[size_t(DisplayToggle::Animate)] = c.animate;
        EXPECT_EQ(UpdatePreviewScene(), c.runs) << c.map << " " << c.panel;
    }
    // Only the preview map is rebuilt.
    Preview().Doors.resize(3);
    MapTool = 7;
    ShownMap = 0;
    UpdatePreviewScene();
    EXPECT_EQ(Preview().Doors.size(), 3u);
}

// A loop whose display is 321 wide, so forwarding shows.
class WideLoop : public NullLoopPort {
public:
    int32_t DisplayWidth() override { return 321; }
    int32_t PacingRate() override { return 50; }
    void Sleep(int32_t milliseconds) override { slept.push_back(milliseconds); }
    std::vector<int32_t> slept;
};

TEST_F(PreviewSceneTest, TheEditorsLoopMeasuresTimeAsThePreviewSceneSays) {
    WideLoop engineLoop;
    EditorLoopHooks loop(engineLoop);
    InstallPort(&EnginePorts::loop, static_cast<LoopPort*>(&loop));
    PlayingFlag = false;
    SetTickCountOverride(5000);
    LastFrameTick = 4990;
    ShownMap = EditedMapSlot;
    MeasureFrameTime();
    EXPECT_EQ(FrameElapsed, 0);  // the panel's own view stands still
    ShownMap = PreviewMapSlot;
    MapTool = 7;
    LastFrameTick = 4990;
    MeasureFrameTime();
    EXPECT_EQ(FrameElapsed, 10);
    EXPECT_EQ(Preview().Doors.size(), 1u);  // the pass rebuilt the preview
    EXPECT_EQ(loop.DisplayWidth(), 321);
    // Outside play a pass lasts at least a frame at the display's rate.
    loop.Sleep(10);            // long after the last pass
    SetTickCountOverride(5005);
    loop.Sleep(10);            // 5 ms of work: 15 ms more
    SetTickCountOverride(5030);
    loop.Sleep(1);             // 25 ms of work: the least sleep
    PlayingFlag = true;
    loop.Sleep(1);             // playing, the engine paces itself
    PlayingFlag = false;
    EXPECT_EQ(engineLoop.slept, (std::vector<int32_t>{10, 15, 1, 1}));
    SetTickCountOverride(std::nullopt);
    PortGlobals::Reset();
    LastFrameTick = 0;
    FrameElapsed = 0;
}

}  // namespace
}  // namespace tk
