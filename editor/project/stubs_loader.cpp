// Placeholders until the project loader lands; removed by it.
#include "editor/project/project_loader.h"

namespace tk {

void LoadProject(bool, bool, ProjectLoaderWindow&) {}

}  // namespace tk
