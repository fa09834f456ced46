// The tile and box tools together on the painting fixture's map, through
// the view's mouse pipeline as the panel installs them: a stroke painted,
// the map widened from its east border, a blocking box drawn, and every step
// undone back to the map as it was and done again.

#include "editor_map/pointer_drags.h"
#include "editor_map/tile_paint_fixture.h"

#include "editor/map/box_tools.h"
#include "editor/map/map_resizing.h"
#include "editor/map/object_references.h"
#include "editor/map/undo_ring.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

class MapEditingTest : public TilePaintTest {
protected:
    void SetUp() override {
        TilePaintTest::SetUp();
        EnginePorts ports = InstalledPorts();
        ports.host = &host_;
        InstallPorts(ports);
        InstallTileDrawingTools();
        InstallMapResizingTools();
        InstallBoxTools();
        LightWarningShown = true;
        // The grown-down fixture keeps only what lies inside its 10 x 10 cells.
        std::erase_if(Maps[0].Doors, [](const Door& d) { return d.X >= 320 || d.Y >= 320; });
        RefreshMapObject(3, -1);
    }

    // What the tools change, side by side.
    struct Snapshot {
        int32_t upperX, upperY, upperZ;
        std::array<TileLayer, TileSetTypeCount> layers;
        Bytes collision;
        std::vector<BlockingBox> boxes;
        bool operator==(const Snapshot& o) const {
            return upperX == o.upperX && upperY == o.upperY && upperZ == o.upperZ && collision == o.collision &&
                   boxes.size() == o.boxes.size() && LayersEqual(o);
        }
        bool LayersEqual(const Snapshot& o) const {
            for (size_t t = 0; t < layers.size(); ++t)
                if (layers[t].TileGrid != o.layers[t].TileGrid || layers[t].SlotGrid != o.layers[t].SlotGrid ||
                    layers[t].Slots != o.layers[t].Slots)
                    return false;
            return true;
        }
    };
    static Snapshot Take() {
        const GameMap& m = Maps[0];
        return {m.UpperX, m.UpperY, m.UpperZ, m.TileLayers, m.CollisionGrid, m.BlockingBoxes};
    }

    RecordingHost host_;
};

TEST_F(MapEditingTest, PaintingResizingAndABoxAreUndoneStepByStepAndDoneAgain) {
    const Snapshot original = Take();

    MapTool = 2;
    Stamp(1, 1, 1, FloorA);
    PointerDrag({48, 48, 0}, {112, 48, 0});
    ASSERT_EQ(CellOf(1, 1, 0).first, FloorA);
    ASSERT_EQ(CellOf(3, 1, 0).first, FloorA);
    const Snapshot painted = Take();

    // The draw tool takes the east border as the dimension tool does.
    PointerDrag({319, 160, 0}, {400, 160, 0});
    ASSERT_EQ(Maps[0].UpperX, original.upperX + 3);
    EXPECT_EQ(CellOf(1, 1, 0).first, FloorA) << "the painted cells keep their place";
    const Snapshot widened = Take();

    MapTool = 13;
    PointerDrag({32, 224, 0}, {96, 288, 0});
    ASSERT_EQ(Maps[0].BlockingBoxes.size(), original.boxes.size() + 1);
    const Snapshot boxed = Take();

    EXPECT_EQ(UndoPosition, 2) << "one record a step";
    Undo();
    EXPECT_TRUE(Take() == widened);
    Undo();
    EXPECT_TRUE(Take() == painted);
    Undo();
    EXPECT_TRUE(Take() == original) << "the map as it was, byte for byte";
    EXPECT_FALSE(CanUndo());

    Redo();
    Redo();
    Redo();
    EXPECT_TRUE(Take() == boxed);
    EXPECT_TRUE(host_.messages.empty()) << host_.messages.front().text.toStdString();
}

}  // namespace
}  // namespace tk
