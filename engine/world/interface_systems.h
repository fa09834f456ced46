#pragma once

// The systems UpdateMapSystems runs for one map or interface: spawn points
// tick on their clocks and copy their source actor; interface fields take
// their values, looks and sizes from their Retrieve scripts and spawn one
// field per element of a collection; the selector glides to the selected
// field. Scripts run from inside them may append actors and fields: each
// walks by index and reads its bounds again after every script.

#include <cstdint>

namespace tk {

void RunSpawnSystem(int32_t mapIndex);
// Interfaces only.
void RunFieldSystem(int32_t mapIndex);
// Interfaces only.
void RunNavigationSystem(int32_t mapIndex);

// The input system and the three systems above into their slots of the
// frame update, and TestControl as the waiting scripts' control test
// (StartEngine calls it).
void InstallInputAndInterfaceSystems();

}  // namespace tk
