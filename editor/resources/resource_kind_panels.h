#pragma once

// The panels through which the resource tools save the records of a kind:
// the main window's panel of that kind, made hidden when another one is
// shown, and unloaded by the tool when it is done.

#include <cstdint>

namespace tk {

class mdiMain;
class Panel;

// The panel shown when it is of the kind's panel kind (ResourceKindPanelKind);
// else the one made for it earlier, or a new one from the panel registry,
// kept hidden as a child of the main window until UnloadResourceKindPanels.
// Null for the environment kind, for a value that is no kind and for a
// panel kind that has no registered factory.
Panel* GetResourceKindPanel(mdiMain& main, int32_t bit);

// Deletes the hidden panels GetResourceKindPanel made (the shown panel
// stays); the next call makes new ones.
void UnloadResourceKindPanels(mdiMain& main);

}  // namespace tk
