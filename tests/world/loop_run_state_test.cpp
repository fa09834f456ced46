// Every reset of the data restarts the game loop's frame clock, through the
// world's side of the world port.

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/load/data_defaults.h"
#include "engine/world/game_loop.h"
#include "engine/world/globals.h"
#include "engine/world/world_provider.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(LoopRunState, AResetOfTheDataRestartsTheFrameClock) {
    WorldGlobals::ResetAll();
    WorldProvider world;
    EnginePorts ports;
    ports.world = &world;
    InstallPorts(ports);
    for (const bool full : {false, true}) {
        LastFrameTick = 5;
        SetTickCountOverride(123456);
        InitializeData(full);
        EXPECT_EQ(LastFrameTick, 123456) << full;
    }
    InstallPorts({});
    WorldGlobals::ResetAll();
}

}  // namespace
}  // namespace tk
