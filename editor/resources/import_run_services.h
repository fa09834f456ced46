#pragma once

// The import run's reach into the editor: the main window's object
// clipboard and icon lists, the resource panels that save what was
// imported, and the export dialog of a legacy environment object's graphic.
// The window's own label and list are left for the caller to fill in.

#include "editor/resources/module/import_run.h"

namespace tk {

class mdiMain;

ImportRunServices ImportRunServicesFor(mdiMain& main);

}  // namespace tk
