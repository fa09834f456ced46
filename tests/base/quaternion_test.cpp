/*
 * Checks that spherical interpolation between two rotations turns evenly, takes the short way
 * round and copes with nearly equal ends. The rotations are all about z, so the expected result is
 * simply the rotation by the matching part of the angle.
 */
#include "engine/base/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tk {
namespace {

// Compares the components, so a result with all signs flipped fails although it is the same
// rotation.
void ExpectNear(const Quaternion& actual, const Quaternion& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-6) << what;
}

// A turn of angle about z.
Quaternion AboutZ(float angle) { return {0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)}; }

TEST(QuaternionTest, SlerpTurnsAtAnEvenRate) {
    const float quarter = float(M_PI) / 2;
    const Quaternion a = AboutZ(0);
    const Quaternion b = AboutZ(quarter);
    struct Case {
        const char* what;
        Quaternion from, to;
        float t;
        Quaternion expected;
    };
    const Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
    const Case cases[] = {
        {"start", a, b, 0.0f, a},
        {"end", a, b, 1.0f, b},
        {"a quarter of the way", a, b, 0.25f, AboutZ(quarter / 4)},
        {"halfway", a, b, 0.5f, AboutZ(quarter / 2)},
        // -b is the same rotation as b: the result takes the short way to it.
        {"towards the negated end", a, minusB, 0.5f, AboutZ(quarter / 2)},
        {"equal rotations", b, b, 0.3f, b},
    };
    for (const Case& c : cases) ExpectNear(QuaternionSlerp(c.from, c.to, c.t), c.expected, c.what);
}

// For 1e-4 the cosine of the half angle rounds to 1 as a Single, so the angle between the two can
// come out as zero, and dividing by its sine would give NaN.
TEST(QuaternionTest, NearlyEqualRotationsMixWithoutDividingByZero) {
    const Quaternion a = AboutZ(0.0f);
    const Quaternion b = AboutZ(1e-4f);
    const Quaternion half = QuaternionSlerp(a, b, 0.5f);
    EXPECT_FALSE(std::isnan(half.w));
    EXPECT_NEAR(half.z, std::sin(0.25e-4f), 1e-6);
}

}  // namespace
}  // namespace tk
