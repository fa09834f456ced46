#pragma once

// The system table of the frame update: every system the update runs that
// is not its own global step is a slot, filled by the module that builds it
// and empty until then (an empty slot runs nothing, and its phase text is
// not written). UpdateFrame runs the slots in the order of SystemSlot,
// writing the slot's phase text into LoopPhase just before it calls it.
//
// A slot is installed once at start-up, as a port is: the world's own
// systems by InstallWorldSystems (world_systems.cpp, one line each), the
// session's message-box system by StartEngine. Resetting the data keeps the
// table; it belongs to the world's group of globals (WorldGlobals), whose
// Reset empties every slot as the program starts. Tests install recording
// steps and put the table back through that group.
//
//   InstallSystem(SystemSlot::Input, [](int32_t) { RunInputSystem(); });
//   InstallSystem(SystemSlot::Field, RunFieldSystem);  // void(int32_t map)

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tk {

// In the order of the update. Global slots are called with map index -1;
// per-map slots with the index of the map or interface being updated.
enum class SystemSlot : int {
    // Global, before the global steps of the update (playing, not loading).
    Input,              // "Input System"
    MessageBox,         // "Message Box System"
    ActionRects,        // "Main Character's ActionRects" (PlayingFlag true)
    HeldItems,          // "HI System" (also not while the game is paused)
    // Per active map: the weather (maps only, playing or not).
    Cloud,              // "Cloud System"
    Rain,               // "Rain System"
    // Per active map or interface while playing, through UpdateMapSystems.
    Spawn,              // "Spawn System"
    Field,              // "Field System"
    Navigation,         // "Navigation System"
    // Per active map while playing (maps only).
    Light,              // "Light System"
    Speaker,            // "Speaker System"
    Door,               // "Door System"
    Bullet,             // "Bullet System"
    PickUp,             // "Pick-Up System"
    Character,          // "Character System"
    // Per updated map, playing and not loading, with no phase text of their
    // own: actors marked for removal are removed, then the map's reset
    // request is carried out.
    ActorRemoval,
    MapReset,
    Count,
};

// One system's step. map is -1 for a global slot.
using SystemStep = std::function<void(int32_t map)>;

// Fills the slot; an empty step empties it.
void InstallSystem(SystemSlot slot, SystemStep step);
bool IsSystemInstalled(SystemSlot slot);

// The text written into LoopPhase before the slot runs; empty for a slot
// that leaves LoopPhase as it is.
const QString& SystemPhase(SystemSlot slot);

// Writes the slot's phase text and runs it; nothing when it is empty.
void RunSystem(SystemSlot slot, int32_t map);

// The Spawn (unless fieldsOnly), Field and Navigation slots of one map or
// interface, on behalf of an actor whose attached interface it is
// (ownerMap and ownerActor, -1 none: AttachedInterfaceActorMap and
// AttachedInterfaceActor for the duration, -1 afterwards).
void UpdateMapSystems(int32_t map, int32_t ownerMap, int32_t ownerActor, bool fieldsOnly);

// The input system's TestControl (player, kind, code, edge), which the
// waiting scripts ask; with none installed no control is pressed. It
// belongs to WorldGlobals as the slots do.
//
//   InstallControlTest(TestControl);
using ControlTest = std::function<bool(int32_t player, int32_t kind, int32_t code, int32_t edge)>;
void InstallControlTest(ControlTest test);
bool TestInstalledControl(int32_t player, int32_t kind, int32_t code, int32_t edge);

// The installed steps by slot and the control test, written only by the
// two install functions (declared here for WorldGlobals' list).
using SystemTable = std::array<SystemStep, size_t(SystemSlot::Count)>;
extern SystemTable InstalledSystems;
extern ControlTest InstalledControlTest;

// Installs the world's own systems into their slots (StartEngine calls it).
void InstallWorldSystems();

}  // namespace tk
