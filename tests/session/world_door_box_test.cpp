// The world's door leaves reach the map loader through the engine's start.

#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/formats/map_file.h"
#include "engine/language/symbol_table.h"
#include "engine/load/map_loading.h"
#include "engine/session/globals.h"
#include "engine/objects/start_engine.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

class WorldDoorBoxTest : public ::testing::Test {
protected:
    void SetUp() override { SessionGlobals::ResetAll(); }
    void TearDown() override {
        InstallPorts({});
        SessionGlobals::ResetAll();
    }
};

// While playing, the loader asks the world port for each door's box.
TEST_F(WorldDoorBoxTest, ADoorReadWhilePlayingGetsItsLeaf) {
    InitializeSymbols();
    NullHost host;
    EnginePorts ports;
    ports.host = &host;
    StartEngine(ports);
    GameMap map;
    map.UpperX = 7, map.UpperY = 7, map.UpperZ = 0;
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.assign(64, 0);
        layer.TileGrid.assign(64, 0);
    }
    Door door;
    door.X = 64, door.Y = 96, door.Z = 0;
    door.OpenStyle = 1;
    door.OpenAmount = 0.5f;
    map.Doors = {door};
    const Bytes file = BuildMapFile(map);
    PlayingFlag = true;
    Maps = MapList();
    Maps.Append();
    ReadMap(file, QStringLiteral("Gate"), 0, false);
    ASSERT_EQ(Maps[0].Doors.size(), 1u);
    EXPECT_EQ(Maps[0].Doors[0].Box, (CollisionBox{64, 154, 87, 183, 0, 64}));
}

}  // namespace
}  // namespace tk::testing
