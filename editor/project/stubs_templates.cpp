// Placeholders until the template upgrade lands; removed by it.
#include "editor/project/template_upgrade.h"

#include "editor/project/editor_paths.h"

namespace tk {

QString TemplateFolder() { return EditorShareFolder() + QStringLiteral("/Template"); }
void UpgradeProjectFromTemplate(int32_t) {}

}  // namespace tk
