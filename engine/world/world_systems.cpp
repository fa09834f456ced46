#include "engine/world/update_systems.h"

namespace tk {

// One line per system the world builds, into its slot of the update.
void InstallWorldSystems() {
}

}  // namespace tk
