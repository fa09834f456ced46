#pragma once

// "Preview Graphic": a picture shown at its own size from the top-left corner
// of a 512 x 512 area. The opener sets the picture, then shows the window
// modally.

#include <QDialog>
#include <QImage>

class QLabel;

namespace tk {

class frmViewPicture : public QDialog {
    Q_OBJECT

public:
    explicit frmViewPicture(QWidget* owner = nullptr);

    // A null picture leaves the area empty.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

private:
    QImage picture_;
    // Unnamed, so the translation leaves it alone.
    QLabel* view_;
};

}  // namespace tk
