// Placeholder until the project tree lands; removed by it.
#include "editor/shell/project_tree.h"

namespace tk {

void BuildProjectTree(mdiMain&, bool) {}

}  // namespace tk
