/*
 * Checks four small helpers that work on plain values: comparing collision shapes, moving a point
 * by a route word, shifting the indexes in a list and printing an identifier as hex. The tests
 * share no state and can run in any order. Tables of cases carry most of the checks, and each
 * failure prints the case it came from.
 */
#include "engine/formats/editor_map_helpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace tk {
namespace {

TEST(EditorMapHelpersTest, ShapesAreEqualOnlyWhenEveryFieldIs) {
    const CollisionShape base{1, 2, 3, 4, 5, 6, {{7, 8}, {9, 10}}, 11, 1};
    struct Case {
        const char* what;
        CollisionShape other;
        bool equal;
    };
    // Copies the base and applies one change, so a case that wrongly compares equal points at a
    // single field.
    auto with = [&](auto change) {
        CollisionShape shape = base;
        change(shape);
        return shape;
    };
    const Case cases[] = {
        {"the same", base, true},
        {"rotate flag", with([](CollisionShape& s) { s.rotates = 0; }), false},
        {"polygon height", with([](CollisionShape& s) { s.polygonHeight = 0; }), false},
        {"x1", with([](CollisionShape& s) { s.x1 = 0; }), false},
        {"z2", with([](CollisionShape& s) { s.z2 = 0; }), false},
        {"a point's y", with([](CollisionShape& s) { s.points[1].y = 0; }), false},
        {"one point fewer", with([](CollisionShape& s) { s.points.pop_back(); }), false},
    };
    for (const Case& c : cases) EXPECT_EQ(CollisionShapesEqual(base, c.other), c.equal) << c.what;
}

TEST(EditorMapHelpersTest, RouteWordsStepByTheirOneDirectionBit) {
    struct Case {
        int32_t word;
        int32_t step;
        int32_t x, y;
    };
    // From 4 to 512 the bits go round from smaller x through smaller y. 65 is 1 | 64, so a step of
    // -32 takes x to 68. 97 has two direction bits, 64 lacks the 1, and the last word has an extra
    // top bit: none of them moves the point.
    const Case cases[] = {
        {1 | 4, 32, 68, 100},    {1 | 8, 32, 68, 68},     {1 | 16, 32, 100, 68},   {1 | 32, 32, 132, 68},
        {1 | 64, 32, 132, 100},  {1 | 128, 32, 132, 132}, {1 | 256, 32, 100, 132}, {1 | 512, 32, 68, 132},
        {65, -32, 68, 100},      {97, 32, 100, 100},      {64, 32, 100, 100},      {1, 32, 100, 100},
        {int32_t(0x80000041), 32, 100, 100},
    };
    for (const Case& c : cases) {
        int32_t x = 100, y = 100;
        OffsetByDirectionFlag(c.word, x, y, c.step);
        EXPECT_EQ(x, c.x) << c.word;
        EXPECT_EQ(y, c.y) << c.word;
    }
}

TEST(EditorMapHelpersTest, ShiftsTheIndexesAtOrAfterTheFirst) {
    std::vector<int32_t> list{0, 3, 5};
    // The arguments are the last position to visit, the lowest value to shift and the amount: 3
    // and 5 drop by one, 0 stays.
    ShiftIndexesFrom(list, 2, 3, -1);
    EXPECT_EQ(list, (std::vector<int32_t>{0, 2, 4}));
    // Only up to the bound given, and never past the list.
    std::vector<int32_t> partial{4, 4, 4};
    ShiftIndexesFrom(partial, 1, 0, 1);
    EXPECT_EQ(partial, (std::vector<int32_t>{5, 5, 4}));
    // Position 10 lies beyond the list, so the walk stops at its end; the 4 is below 5 and stays.
    ShiftIndexesFrom(partial, 10, 5, 1);
    EXPECT_EQ(partial, (std::vector<int32_t>{6, 6, 4}));
}

TEST(EditorMapHelpersTest, IdentifiersShowAsUpperCaseHex) {
    UniqueId id;
    id.bytes[0] = 0x0A;
    id.bytes[1] = 0xFF;
    EXPECT_EQ(FormatUniqueIdHex(id), QStringLiteral("0AFF") + QString(28, QLatin1Char('0')));
}

}  // namespace
}  // namespace tk
