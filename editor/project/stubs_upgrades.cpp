// Placeholder until the project upgrades land; removed by them.
#include "editor/project/project_upgrades.h"

namespace tk {

ProjectUpgradeResult RunProjectUpgrades(int32_t, ProjectLoaderWindow&) { return {}; }

}  // namespace tk
