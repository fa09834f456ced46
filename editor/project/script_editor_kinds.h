#pragma once

// The kinds of script the script editor edits, which every opener names.

#include <cstdint>

namespace tk {

// What the script editor window edits (its ScriptEditorKind).
enum ScriptEditorKindValue : int32_t {
    ScriptKindZone = 0,
    ScriptKindActor = 1,
    ScriptKindVehicle = 2,
    ScriptKindObject = 3,
    ScriptKindDoor = 4,
    ScriptKindItem = 5,
    ScriptKindTest = 6,
    ScriptKindSystem = 7,
    ScriptKindTurret = 8,
    ScriptKindSpawn = 9,
    ScriptKindMap = 10,
    ScriptKindInput = 11,
    ScriptKindCustomEvent = 12,
    ScriptKindField = 13,
};

}  // namespace tk
