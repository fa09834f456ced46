/*
 * Shows one picture unscaled in a fixed window, through a label that SetPicture sizes to the
 * picture.
 */
#include "editor/resources/frm_view_picture.h"

#include "editor/shell/translate_form.h"

#include <QLabel>
#include <QPixmap>

namespace tk {

namespace {
constexpr int PreviewSide = 512;
}

frmViewPicture::frmViewPicture(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmViewPicture"));
    setWindowTitle(QStringLiteral("Preview Graphic"));
    setFixedSize(PreviewSide, PreviewSide);
    view_ = new QLabel(this);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_->move(0, 0);
    // Until a picture is set, the label takes up no room.
    view_->resize(0, 0);
    TranslateForm(this);
}

// Each call replaces the previous picture; a null one also clears the label, so no old pixels
// stay.
void frmViewPicture::SetPicture(const QImage& picture) {
    picture_ = picture;
    if (picture.isNull()) {
        view_->clear();
        view_->resize(0, 0);
        return;
    }
    view_->setPixmap(QPixmap::fromImage(picture));
    // Its own size, never scaled; what lies beyond the area is cut off.
    view_->resize(picture.size());
}

}  // namespace tk
