// A map read while playing is prepared through the engine's start: its
// collision painted and its light grid made.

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

class WorldPrepareMapTest : public ::testing::Test {
protected:
    void SetUp() override { SessionGlobals::ResetAll(); }
    void TearDown() override {
        // The ports given to StartEngine point at a NullHost local to the test body, which is
        // already destroyed when TearDown runs, so empty ports take their place here.
        InstallPorts({});
        SessionGlobals::ResetAll();
    }
};

TEST_F(WorldPrepareMapTest, AMapReadWhilePlayingIsPrepared) {
    InitializeSymbols();
    NullHost host;
    EnginePorts ports;
    ports.host = &host;
    StartEngine(ports);
    GameMap map;
    // Upper bounds are inclusive: 7 and 7 give 8 x 8 = 64 tiles, the size of each layer's grids
    // below.
    map.UpperX = 7, map.UpperY = 7, map.UpperZ = 0;
    map.SunColor = int32_t(0xFF202020u);
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.assign(64, 0);
        layer.TileGrid.assign(64, 0);
    }
    Light light;
    light.X = 100, light.Y = 100, light.Z = 16, light.Radius = 80, light.On = 1;
    light.EndAngle = 6.3f, light.Sharpness = 1, light.Red = 200;
    map.Lights = {light};
    const Bytes file = BuildMapFile(map);
    PlayingFlag = true;
    Maps = MapList();
    Maps.Append();
    ReadMap(file, QStringLiteral("Lit"), 0, false);
    const GameMap& read = Maps[0];
    EXPECT_TRUE(read.Prepared);
    ASSERT_EQ(read.LightGrid.size(), size_t(9 * 9 * 2));
    // The index picks layer 0, row 3, column 3 of a grid with 9 points a side. Red goes from 0x20
    // to 0x20 + 200 = 232 = 0xE8, while green and blue keep the sun's 0x20.
    EXPECT_EQ(uint32_t(read.LightGrid[(0 * 9 + 3) * 9 + 3]), 0xFFE82020u);  // (96, 96): 32 + 200
    EXPECT_FALSE(read.CollisionGrid.empty());
}

}  // namespace
}  // namespace tk::testing
