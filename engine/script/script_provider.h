#pragma once

// The script layer's half of the ports: the trigger runner behind the events
// of objects just read and the entering script of an interface turned on.

#include "engine/load/script_port.h"

namespace tk {

class ScriptProvider final : public ScriptPort {
public:
    void FireEntityEvent(const EntityEvent& event) override;
    void RunMapScript(int32_t mapIndex, int32_t scriptIndex) override;
};

}  // namespace tk
