/*
 * Maps mouse presses on a picture box to graphic actions and paints a Graphic into the box. The
 * two are separate steps: after a press that returns true, the caller must call ShowGraphic
 * itself.
 */
#include "editor/resources/graphic_box.h"

#include "editor/resources/module/graphic_previews.h"
#include "engine/base/error.h"

#include <QLabel>
#include <QPixmap>

namespace tk {

bool GraphicBoxPressed(ResourceActionWindows& windows, Qt::MouseButton button, Graphic& graphic,
                       int32_t requiredWidth, int32_t requiredHeight, int32_t flags) {
    const int32_t action = button == Qt::LeftButton ? resource_action::Default : resource_action::Popup;
    return DoGraphicAction(windows, action, graphic, requiredWidth, requiredHeight, flags);
}

void ShowGraphic(QLabel* box, const Graphic& graphic, bool keepAspect) {
    const QRect inner = box->contentsRect();
    QImage picture;
    try {
        picture = PaintGraphic(graphic, inner.width(), inner.height(), keepAspect);
    } catch (const Error&) {
        // A picture beyond what the editor decodes shows nothing.
    }
    // An Error caught above leaves the picture null, so a failed decode also clears what the box
    // showed before.
    if (picture.isNull()) {
        box->clear();
        return;
    }
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace tk
