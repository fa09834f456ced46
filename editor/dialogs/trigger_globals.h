#pragma once

// The triggers a zone or actor dialog edits, the ones it only shows, and the
// trigger clipboard that every trigger list shares for as long as the editor
// runs.

#include "engine/language/script_records.h"

#include <vector>

namespace tk {

// Filled by the hosting dialog before it shows, taken back by its OK.
extern std::vector<EventTrigger> CurrentTriggers;
// Inherited from an actor template chain; shown read-only before CurrentTriggers.
extern std::vector<EventTrigger> InheritedTriggers;
extern EventTrigger TriggerClipboard;
extern bool TriggerClipboardFilled;

struct TriggerListGlobals {
    static void Reset();
};

}  // namespace tk
