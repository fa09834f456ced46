#pragma once

// What reading and loading ask of the script runner (script/): the events of
// objects just read and the entering script of an interface turned on. The
// null form (NullScriptPort) runs nothing.

#include "engine/model/script_state.h"

#include <array>
#include <cstdint>

namespace tk {

// One event of one object of a map: every trigger of the owner that answers
// the event symbol runs.
struct EntityEvent {
    ScriptOwnerKind ownerKind = ScriptOwnerKind::Actor;
    int32_t ownerIndex = -1;
    int32_t eventSymbol = -1;
    int32_t mapIndex = -1;
    // The frame's related actor, extra, door, turret and item (-1 none).
    std::array<int32_t, RelatedCount> related{-1, -1, -1, -1, -1};
};

class ScriptPort {
public:
    virtual ~ScriptPort() = default;

    virtual void FireEntityEvent(const EntityEvent& event) = 0;
    // Runs one event script of a map or interface (script 0: its entering
    // script).
    virtual void RunMapScript(int32_t mapIndex, int32_t scriptIndex) = 0;
};

class NullScriptPort : public ScriptPort {
public:
    void FireEntityEvent(const EntityEvent&) override {}
    void RunMapScript(int32_t, int32_t) override {}
};

// The script port in force; never null.
ScriptPort& Scripts();

}  // namespace tk
