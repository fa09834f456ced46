/*
 * Holds the access to the table of update steps and runs them by slot. RunSystem writes a slot's
 * phase text into LoopPhase and then calls its step, while UpdateMapSystems runs three of the
 * slots with the attached-interface globals set around them. The install functions replace what a
 * slot or the control test held before.
 */
#include "engine/world/update_systems.h"

#include "engine/base/settings.h"
#include "engine/model/script_state.h"

#include <array>

namespace tk {

namespace {

constexpr size_t SlotCount = static_cast<size_t>(SystemSlot::Count);

const std::array<QString, SlotCount>& Phases() {
    // Indexed by SystemSlot, so the order must follow the enum; the two empty texts at the end
    // belong to ActorRemoval and MapReset.
    static const std::array<QString, SlotCount> phases = {
        QStringLiteral("Input System"),
        QStringLiteral("Message Box System"),
        QStringLiteral("Main Character's ActionRects"),
        QStringLiteral("HI System"),
        QStringLiteral("Cloud System"),
        QStringLiteral("Rain System"),
        QStringLiteral("Spawn System"),
        QStringLiteral("Field System"),
        QStringLiteral("Navigation System"),
        QStringLiteral("Light System"),
        QStringLiteral("Speaker System"),
        QStringLiteral("Door System"),
        QStringLiteral("Bullet System"),
        QStringLiteral("Pick-Up System"),
        QStringLiteral("Character System"),
        QString(),
        QString(),
    };
    return phases;
}

size_t At(SystemSlot slot) { return static_cast<size_t>(slot); }

}  // namespace

void InstallSystem(SystemSlot slot, SystemStep step) { InstalledSystems[At(slot)] = std::move(step); }

bool IsSystemInstalled(SystemSlot slot) { return static_cast<bool>(InstalledSystems[At(slot)]); }

void InstallControlTest(ControlTest test) { InstalledControlTest = std::move(test); }

bool TestInstalledControl(int32_t player, int32_t kind, int32_t code, int32_t edge) {
    const ControlTest& test = InstalledControlTest;
    // Calling an empty std::function throws, hence the test before the call.
    return test && test(player, kind, code, edge);
}

const QString& SystemPhase(SystemSlot slot) { return Phases()[At(slot)]; }

void RunSystem(SystemSlot slot, int32_t map) {
    // A copy: the step may install another into its own slot while it runs.
    const SystemStep step = InstalledSystems[At(slot)];
    if (!step) return;
    const QString& phase = SystemPhase(slot);
    // Written before the step, so LoopPhase names the system while it runs; a slot without text
    // leaves the previous phase standing.
    if (!phase.isEmpty()) LoopPhase = phase;
    step(map);
}

void UpdateMapSystems(int32_t map, int32_t ownerMap, int32_t ownerActor, bool fieldsOnly) {
    AttachedInterfaceActorMap = ownerMap;
    AttachedInterfaceActor = ownerActor;
    // The destructor clears both globals on every way out, also when a step throws.
    struct Restore {
        ~Restore() {
            AttachedInterfaceActorMap = -1;
            AttachedInterfaceActor = -1;
        }
    } restore;
    if (!fieldsOnly) RunSystem(SystemSlot::Spawn, map);
    RunSystem(SystemSlot::Field, map);
    RunSystem(SystemSlot::Navigation, map);
}

}  // namespace tk
