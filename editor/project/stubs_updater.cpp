// Placeholders until the resource update lands; removed by it.
#include "editor/project/resource_update.h"

namespace tk {

std::vector<ResourceUpdateEntry> ScanResourceUpdates(bool) { return {}; }
void DoResourceUpdate(const std::vector<ResourceUpdateEntry>&,
                      const std::function<void(const QString&, const QString&)>&) {}

}  // namespace tk
