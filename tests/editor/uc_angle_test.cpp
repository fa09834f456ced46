/*
 * Checks the angle control by calling its pointer-to-angle function directly, setting properties
 * while counting Change signals, sending mouse events and reading pixels of a grabbed picture.
 * PointerAngle gives whole degrees while value() is in radians, and FromDegrees bridges the two.
 * Angles start at the right and grow clockwise on screen, since y grows downward. A press or drag
 * turns the pointer's position into such an angle, which the control stores and announces.
 */
#include "editor/shell/controls/uc_angle.h"

#include "editor_test_support.h"

#include "engine/base/conversions.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace tk {
namespace {

float FromDegrees(double degrees) { return static_cast<float>(double{Pi} / 180.0 * degrees); }

TEST(AngleControl, PointerAngles) {
    // A 34 x 34 surface: the centre is (17, 17).
    const struct {
        float x, y;
        // Bits 1, 2 and 4 each turn on rounding to 15 degrees and 8 does not: 359.43 (y 16.9)
        // becomes 360 with 1 or 4 but stays 359 with 8.
        int16_t shift;
        int32_t snap;
        // Whole-degree rounding wraps, so 359.71 (y 16.95) gives 0, but the later 15-degree and
        // snap steps do not: 350 at snap 45 gives 360. The centre itself counts as 90.
        int32_t degrees;
    } cases[] = {
        {17, 5, 0, 0, 270},  {17, 30, 0, 0, 90},   {17, 17, 0, 0, 90},  {27, 27, 0, 0, 45},
        {7, 7, 0, 0, 225},   {7, 17, 0, 0, 180},   {27, 17, 0, 0, 0},   {27, 16.9f, 0, 0, 359},
        {27, 16.95f, 0, 0, 0}, {27, 16.9f, 1, 0, 360}, {27, 16.9f, 4, 0, 360}, {27, 16.9f, 8, 0, 359},
        // 37 degrees: Shift rounds to 30; a snap step rounds after the 15-degree rule.
        {17 + 10 * std::cos(FromDegrees(37)), 17 + 10 * std::sin(FromDegrees(37)), 0, 0, 37},
        {17 + 10 * std::cos(FromDegrees(37)), 17 + 10 * std::sin(FromDegrees(37)), 1, 0, 30},
        {17 + 10 * std::cos(FromDegrees(23)), 17 + 10 * std::sin(FromDegrees(23)), 0, 10, 20},
        {17 + 10 * std::cos(FromDegrees(23)), 17 + 10 * std::sin(FromDegrees(23)), 2, 10, 30},
        {17 + 10 * std::cos(FromDegrees(350)), 17 + 10 * std::sin(FromDegrees(350)), 0, 45, 360},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ucAngle::PointerAngle(c.x, c.y, 34, 34, c.shift, c.snap), c.degrees)
            << c.x << ", " << c.y << " shift " << c.shift << " snap " << c.snap;
}

TEST(AngleControl, TicksFollowTheSizeAndTheSnapStep) {
    const struct {
        int size;
        int32_t snap;
        // Without a step the count follows the size: 8 below 24 pixels, 16 up to 63, 24 at 64. A
        // positive step gives 360 / snap ticks, so 10 gives 36; a negative one gives none.
        size_t ticks;
    } cases[] = {{20, 0, 8}, {23, 0, 8}, {24, 0, 16}, {34, 0, 16}, {63, 0, 16}, {64, 0, 24}, {34, 10, 36}, {34, 90, 4},
                 {64, -5, 0}};
    for (const auto& c : cases) {
        ucAngle angle;
        angle.resize(c.size, c.size);
        angle.setSnap(c.snap);
        EXPECT_EQ(angle.TickAngles().size(), c.ticks) << c.size << " snap " << c.snap;
    }
    // A border takes its line from the surface.
    ucAngle framed;
    framed.setBorderStyle(1);
    // Unframed, this size would have 24 ticks; 16 means the border leaves a surface below 64.
    framed.resize(65, 65);
    EXPECT_EQ(framed.TickAngles().size(), 16u);
}

TEST(AngleControl, SettingTheValueKeepsItAndAlwaysRaisesChange) {
    ucAngle angle;
    int changes = 0;
    QObject::connect(&angle, &ucAngle::Change, [&] { ++changes; });
    // 7 is past a full turn (about 6.283), so a wrapping setter would leave about 0.717. The
    // second, equal call must raise Change too.
    angle.setValue(7);
    angle.setValue(7);
    EXPECT_EQ(angle.value(), 7.0f) << "no wrapping";
    EXPECT_EQ(changes, 2);

    angle.setValue(FromDegrees(44));
    changes = 0;
    // Setting a step also rounds the value already held: 44 / 10 is 4.4, so it becomes 40 and
    // raises one Change.
    angle.setSnap(10);
    EXPECT_FLOAT_EQ(angle.value(), FromDegrees(40));
    EXPECT_EQ(changes, 1);
    angle.setValue(FromDegrees(56));
    EXPECT_FLOAT_EQ(angle.value(), FromDegrees(60)) << "a set value is snapped";
    changes = 0;
    angle.setSnap(0);
    EXPECT_EQ(changes, 0);
}

TEST(AngleControl, ThePressIgnoresModifiersAndTheDragRoundsWithShift) {
    ucAngle angle;
    angle.resize(34, 34);
    QStringList events;
    QObject::connect(&angle, &ucAngle::MouseDown, [&](int16_t b, int16_t s, float, float) {
        events += QStringLiteral("down %1 %2").arg(b).arg(s);
    });
    QObject::connect(&angle, &ucAngle::MouseMove, [&](int16_t b, int16_t s, float, float) {
        events += QStringLiteral("move %1 %2").arg(b).arg(s);
    });
    QObject::connect(&angle, &ucAngle::MouseUp, [&](int16_t b, int16_t s, float, float) {
        events += QStringLiteral("up %1 %2").arg(b).arg(s);
    });
    QObject::connect(&angle, &ucAngle::Click, [&] { events += QStringLiteral("click"); });
    QObject::connect(&angle, &ucAngle::Change, [&] { events += QStringLiteral("change"); });

    const QPointF at37(17 + 10 * std::cos(FromDegrees(37)), 17 + 10 * std::sin(FromDegrees(37)));
    // The press takes the raw 37 degrees although Shift is held; the move at the same point then
    // rounds to 30, as 37 / 15 is 2.47.
    test::SendMouse(&angle, QEvent::MouseButtonPress, at37, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(angle.value(), FromDegrees(37));
    test::SendMouse(&angle, QEvent::MouseMove, at37, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(angle.value(), FromDegrees(30));
    test::SendMouse(&angle, QEvent::MouseButtonRelease, at37, Qt::LeftButton, Qt::NoButton);
    // Moving without a button after the release changes nothing.
    test::SendMouse(&angle, QEvent::MouseMove, QPointF(17, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_FLOAT_EQ(angle.value(), FromDegrees(30));
    // A press first runs the move step with shift 0 and then reports MouseDown with the real
    // shift, so Change and MouseMove come before it.
    EXPECT_EQ(events, (QStringList{QStringLiteral("change"), QStringLiteral("move 1 0"), QStringLiteral("down 1 1"),
                                   QStringLiteral("change"), QStringLiteral("move 1 1"), QStringLiteral("up 1 0"),
                                   QStringLiteral("click"), QStringLiteral("move 0 0")}));

    // A drag to straight above gives 3pi/2.
    test::SendMouse(&angle, QEvent::MouseButtonPress, QPointF(17, 2), Qt::RightButton, Qt::RightButton);
    EXPECT_FLOAT_EQ(angle.value(), FromDegrees(270));
}

bool IsNavy(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.blue() > 100 && c.red() < 60 && c.green() < 60;
}

TEST(AngleControl, RotationModeTurnsThePictureClockwise) {
    ucAngle angle;
    angle.resize(64, 64);
    angle.setRotation(true);
    // In this mode 0 points up, unlike the dial, where 0 lies to the right.
    angle.setValue(0);
    QImage upright = angle.grab().toImage();
    EXPECT_TRUE(IsNavy(upright, 31, 21)) << "the arrow's head is up";
    EXPECT_FALSE(IsNavy(upright, 42, 31));
    EXPECT_EQ(upright.pixelColor(62, 32), DisplayColor(SystemButtonFace, angle.palette())) << "no dial";

    // A clockwise quarter turn about 31.5 takes pixel (31, 21) to (42, 31): the offset (-0.5,
    // -10.5) becomes (10.5, -0.5).
    angle.setValue(HalfPi);
    QImage right = angle.grab().toImage();
    EXPECT_TRUE(IsNavy(right, 42, 31)) << "a quarter turn points right";
    EXPECT_FALSE(IsNavy(right, 31, 21));
}

}  // namespace
}  // namespace tk
