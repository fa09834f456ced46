#include "editor/dialogs/windows/frm_effect_graphic.h"

namespace tk {

frmEffectGraphic::frmEffectGraphic(EditorMedia* media, QWidget* owner) : QDialog(owner), media_(media) {
    setWindowTitle(QStringLiteral("Effect Graphic"));
}

frmEffectGraphic::~frmEffectGraphic() = default;

bool EditEffectGraphic(QWidget* owner, EditorMedia* media) {
    frmEffectGraphic dialog(media, owner);
    dialog.exec();
    return dialog.DialogAccepted;
}

}  // namespace tk
