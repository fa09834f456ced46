// Placeholder until the editor's service procedures land; removed by them.
#include "editor/shell/resource_reload.h"

namespace tk {

void ReloadResources(mdiMain&) {}

}  // namespace tk
