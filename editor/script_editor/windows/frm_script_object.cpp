#include "editor/script_editor/windows/frm_script_object.h"

namespace tk {

bool PickValue(const QString&, QString&, QWidget*) { return false; }

}  // namespace tk
