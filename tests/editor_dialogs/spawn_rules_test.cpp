// The spawn point's position box and the actor it spawns.

#include "editor/dialogs/spawn_rules.h"

#include <gtest/gtest.h>

#include <array>

namespace tk {
namespace {

// Applies typed positions to a spawn point and looks up the actor standing on it. X and Y go to
// the highest cell centre not above the number and Z to a multiple of 32, and the result is then
// limited to the map. So 100 gives (100 - 16) / 32 = 2 whole cells and 2 * 32 + 16 = 80, while -40
// snaps to -16 and ends at 0.
TEST(SpawnRules, PositionTextSnapsEachGivenPartAndKeepsTheOthers) {
    struct Case {
        const char* text;
        std::array<float, 3> stored;
    };
    // The point starts at (1, 2, 3) on a map of 640 x 320 x 96.
    const Case cases[] = {
        {"100, 50, 40", {80, 48, 32}},
        {"-40, 10", {0, 16, 3}},  // 10 lies in the first cell, whose centre is 16
        {"100", {80, 2, 3}},
        {"abc, 50, 40", {1, 2, 3}},
        {"5000, 5000, 5000", {640, 320, 96}},
        {"16, 47, 31.5", {16, 16, 32}},  // 31 cells' worth rounds to 32
        {"48, 48, 63", {48, 48, 32}},
        {"1e30, -1e30, 0", {640, 0, 0}},
        {"", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SpawnPoint point;
        // None of these is a snapped value, so a part that was wrongly rewritten would show.
        point.X = 1, point.Y = 2, point.Z = 3;
        ApplySpawnPositionText(QString::fromLatin1(c.text), {640, 320, 96}, point);
        EXPECT_EQ((std::array{point.X, point.Y, point.Z}), c.stored) << c.text;
    }
}

TEST(SpawnRules, TheFirstActorStandingOnThePointIsSpawned) {
    GameMap map;
    SpawnPoint point;
    point.X = 80, point.Y = 48, point.Z = 0;
    EXPECT_EQ(SpawnedActorIndex(map, point), -1);
    EXPECT_EQ(SpawnedActorText(map, point),
              QStringLiteral("Place an actor on top of this object to have it be used for spawning."));

    auto actor = [](const char* name, float x, float y, float z) {
        Actor a;
        a.Name = QString::fromLatin1(name);
        a.X = x, a.Y = y, a.Z = z;
        return a;
    };
    // X and Y are compared after rounding, so 80.4 matches 80. "High" at 64 is just too far above
    // the point.
    map.Actors = {actor("Far", 112, 48, 0), actor("High", 80, 48, 64), actor("Near", 80.4f, 48, 10),
                  actor("Second", 80, 48, 0)};
    EXPECT_EQ(SpawnedActorIndex(map, point), 2);
    EXPECT_EQ(SpawnedActorText(map, point), QStringLiteral("Set to spawn actor \"Near\"."));
    map.Actors[2].X = 80.6f;  // rounds to 81
    EXPECT_EQ(SpawnedActorIndex(map, point), 3);
    // 63.5 is still below the limit of 64, and index 1 now comes before "Second".
    map.Actors[1].Z = 63.5f;
    EXPECT_EQ(SpawnedActorIndex(map, point), 1);
}

}  // namespace
}  // namespace tk
