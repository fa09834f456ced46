#pragma once

// The texts that name a running script in error reports.

#include "engine/model/script_state.h"

#include <QString>

namespace tk {

// Where the frame's script belongs: "Map: "name" Zone: "door" Trigger: ..."
// and the like. Owners that no longer exist give empty names; never raises.
QString ScriptLocation(const CallFrame& frame);

}  // namespace tk
