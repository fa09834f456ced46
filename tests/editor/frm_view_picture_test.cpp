// The picture preview window.

#include "editor/resources/frm_view_picture.h"

#include "editor_test_support.h"

#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Each quadrant a distinct colour, so a scaled or shifted picture cannot pass.
QImage Quadrants(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    const QRgb colours[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, colours[(y * 2 / height) * 2 + x * 2 / width]);
    return picture;
}

TEST(ViewPicture, ShowsThePictureAtItsOwnSizeFromTheTopLeft) {
    frmViewPicture view;
    EXPECT_EQ(view.objectName(), QStringLiteral("frmViewPicture"));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Preview Graphic"));
    const QImage picture = Quadrants(40, 20);
    view.SetPicture(picture);
    view.show();
    EXPECT_EQ(view.size(), QSize(512, 512));

    auto* shown = view.findChild<QLabel*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->geometry(), QRect(0, 0, 40, 20));
    EXPECT_EQ(shown->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), picture);

    // Drawn as the window shows it: the picture at the corner, nothing scaled.
    const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), QSize(512, 512));
    for (const QPoint at : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 19), QPoint(39, 19), QPoint(25, 5)})
        EXPECT_EQ(drawn.pixel(at), picture.pixel(at)) << at.x() << "," << at.y();
    EXPECT_NE(drawn.pixel(40, 0), picture.pixel(39, 0));
    EXPECT_NE(drawn.pixel(0, 20), picture.pixel(0, 19));

    // A picture larger than the area is cut off, never shrunk.
    view.SetPicture(Quadrants(600, 600));
    EXPECT_EQ(shown->size(), QSize(600, 600));
    view.SetPicture(QImage());
    EXPECT_TRUE(view.Picture().isNull());
    EXPECT_TRUE(shown->pixmap().isNull());
}

TEST(ViewPicture, IsModalOverItsOwnerUntilClosed) {
    QWidget owner;
    owner.show();
    frmViewPicture view(&owner);
    view.SetPicture(Quadrants(8, 8));
    bool shown = false;
    test::OnModal<frmViewPicture>([&](frmViewPicture* modal) {
        shown = modal == &view && modal->parentWidget() == &owner;
        modal->close();
    });
    view.exec();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace tk
