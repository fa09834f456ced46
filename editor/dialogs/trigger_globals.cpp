/*
 * Defines the two trigger lists and the clipboard as program-wide objects; Reset empties them all,
 * the clipboard included.
 */
#include "editor/dialogs/trigger_globals.h"

namespace tk {

std::vector<EventTrigger> CurrentTriggers;
std::vector<EventTrigger> InheritedTriggers;
EventTrigger TriggerClipboard;
bool TriggerClipboardFilled = false;

void TriggerListGlobals::Reset() {
    CurrentTriggers.clear();
    InheritedTriggers.clear();
    TriggerClipboard = EventTrigger{};
    TriggerClipboardFilled = false;
}

}  // namespace tk
