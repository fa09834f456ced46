// A combination drawn into a picture: the cells side by side from x 0, the
// marker band at the row's top + 24, "No combination." for none.

#include "editor/shell/input_combination_drawing.h"

#include "editor/project/input_steps.h"
#include "editor/resources/module/graphic_previews.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tk {
namespace {

constexpr QRgb Paper = 0xFFFFFFFFu;

class InputCombinationDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { GameDataGlobals::ResetAll(); }
    void TearDown() override { GameDataGlobals::ResetAll(); }

    // The steps drawn on white at the top, in red as the own colour.
    static QImage Drawn(const std::vector<InputBinding>& steps, int32_t top) {
        QImage image(200, 80, QImage::Format_ARGB32);
        image.fill(Paper);
        QPainter painter(&image);
        painter.setPen(QColor(Qt::red));
        DrawInputCombination(painter, steps, top);
        return image;
    }

    // The smallest rectangle holding every pixel that is not white.
    static QRect Inked(const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != Paper) box |= QRect(x, y, 1, 1);
        return box;
    }

    static InputBinding Step(int32_t kind, int32_t code = 0) {
        InputBinding step;
        step.Kind = kind;
        step.Code = code;
        return step;
    }
};

TEST_F(InputCombinationDrawingTest, EachStepFillsItsOwnCell) {
    // Three steps of no kind draw nothing; the fourth is a key at x 96.
    const std::vector<InputBinding> steps{Step(0), Step(0), Step(0), Step(StepKey, 30)};
    const QRect box = Inked(Drawn(steps, 10));
    ASSERT_FALSE(box.isNull());
    EXPECT_GE(box.left(), 96);
    EXPECT_LT(box.right(), 128);
    EXPECT_GE(box.top(), 10);
    EXPECT_LT(box.bottom(), 10 + 32);
    EXPECT_LE(box.left(), 98);
}

TEST_F(InputCombinationDrawingTest, OneEdgeBitDrawsItsMarkerInTheBand) {
    const int32_t top = 20;
    const struct {
        int32_t kind;
        int32_t marker;
    } cases[] = {{512, 1}, {256, 2}, {768, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QImage image = Drawn({Step(0), Step(c.kind)}, top);
        const QRect box = Inked(image);
        if (c.marker == 0) {
            EXPECT_TRUE(box.isNull());
            continue;
        }
        ASSERT_FALSE(box.isNull());
        EXPECT_GE(box.top(), top + 24);
        EXPECT_LT(box.bottom(), top + 32);
        EXPECT_GE(box.left(), 32);
        EXPECT_LT(box.right(), 64);
        // The marker's own picture, drawn unscaled at (32, top + 24).
        QImage expected(200, 80, QImage::Format_ARGB32);
        expected.fill(Paper);
        QPainter(&expected).drawImage(32, top + 24, InputActionPicture(c.marker));
        EXPECT_EQ(image, expected);
    }
    EXPECT_NE(InputActionPicture(1), InputActionPicture(2));
}

TEST_F(InputCombinationDrawingTest, AnEmptyCombinationSaysSoInTheOwnColour) {
    const QImage image = Drawn({}, 30);
    const QRect box = Inked(image);
    ASSERT_FALSE(box.isNull());
    EXPECT_GE(box.left(), 8);
    EXPECT_GE(box.top(), 38);
    bool red = false;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) red |= qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60;
    EXPECT_TRUE(red);
}

TEST_F(InputCombinationDrawingTest, NamedControlsPastTheEndDrawAsUnknown) {
    InputControls.resize(1);
    InputControls[0].Name = QStringLiteral("Jump");
    // Index 1 is past the end: drawn as a negative one, no read beyond.
    const QImage stale = Drawn({Step(StepNamedControl, 1)}, 0);
    const QImage none = Drawn({Step(StepNamedControl, -1)}, 0);
    EXPECT_EQ(stale, none);
    EXPECT_FALSE(Inked(stale).isNull());
    EXPECT_NE(Drawn({Step(StepNamedControl, 0)}, 0), none);
}

TEST_F(InputCombinationDrawingTest, AControlIconIsDrawnWithMagentaLeftOut) {
    QImage icon(40, 40, QImage::Format_RGB32);
    icon.fill(QColor(255, 0, 255));
    icon.setPixel(5, 6, qRgb(0, 0, 200));
    icon.setPixel(35, 6, qRgb(0, 0, 200));  // outside the 32 x 32 drawn
    InputControls.resize(1);
    InputControls[0].Icon = PictureToGraphic(icon, false);
    ASSERT_FALSE(InputControls[0].Icon.tgPicture.empty());
    const QImage image = Drawn({Step(0), Step(StepNamedControl | 512, 0)}, 4);
    EXPECT_EQ(image.pixel(32 + 5, 4 + 6), qRgb(0, 0, 200));
    // The rest of the icon left the paper as it was, but for the marker.
    QImage cleared = image;
    cleared.setPixel(32 + 5, 4 + 6, Paper);
    QImage expected(200, 80, QImage::Format_ARGB32);
    expected.fill(Paper);
    QPainter(&expected).drawImage(32, 4 + 24, InputActionPicture(1));
    EXPECT_EQ(cleared, expected);
}

TEST_F(InputCombinationDrawingTest, EveryKindHasAPictureOfItsOwn) {
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(InputHardwarePicture(i).size(), QSize(32, 32)) << i;
        for (int32_t j = 1; j < i; ++j) EXPECT_NE(InputHardwarePicture(i), InputHardwarePicture(j));
    }
    EXPECT_TRUE(InputHardwarePicture(0).isNull());
    EXPECT_TRUE(InputHardwarePicture(5).isNull());
    EXPECT_EQ(InputActionPicture(1).size(), QSize(32, 8));
}

}  // namespace
}  // namespace tk
