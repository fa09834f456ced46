// A script that scales an actor, or moves it while a step of its own is
// under way, keeps the collision queries finding it where its new shape
// reaches: a bullet's hit test, the box test and the shape test.

#include "objects/actor_motion_world.h"

#include "engine/objects/object_properties.h"
#include "engine/world/bullet_hits.h"
#include "engine/world/collision_queries.h"

namespace tk::testing {
namespace {

void RegisterScaleAndPosition() {
    RegisterActorIdentityProperties();
    RegisterActorPositionProperties();
}

class ActorBucketsTest : public ActorMotionTest {
protected:
    ActorBucketsTest() : ActorMotionTest(RegisterScaleAndPosition) {}

    // The Keep five layers high (two layers of buckets), the guard alone
    // near it at (100, 100, 0), inside bucket (0, 0, 0).
    static void Stage() {
        GameMap& keep = Maps[KeepMap];
        keep.UpperZ = 4;
        for (TileLayer& layer : keep.TileLayers) {
            layer.SlotGrid.resize(layer.SlotGrid.size() * 5, 0);
            layer.TileGrid.resize(layer.TileGrid.size() * 5, 0);
        }
        keep.BucketGridMade = false;
        keep.BucketGrid = {};
        Guard().X = 100, Guard().Y = 100, Guard().Z = 0;
        Scout().X = 400, Scout().Y = 400;
        Cart().X = 400, Cart().Y = 300;
        Ground(KeepMap);
    }

    // Which queries find the guard in the small box around (x, y, z).
    static std::vector<bool> Found(int32_t x, int32_t y, int32_t z) {
        const CollisionBox box{x - 2, y - 2, x + 2, y + 2, z, z + 4};
        const CollisionShape shape{-2, -2, 2, 2, 0, 4, {}, 0, 0};
        const bool byBox = TestBoxCollision(KeepMap, box, 0, -1, -1, -1, -1, false).Actor == GuardActor;
        const bool byShape =
            TestShapeCollision(KeepMap, shape, float(x), float(y), float(z), 0, 1, 1, 1, -1, -1, -1).Actor ==
            GuardActor;
        const int32_t hp = Guard().StatisticValues[0].Current;
        const bool byBullet =
            HitTestBullet(KeepMap, box, 0, -1, 5, -1, -1, false) && Guard().StatisticValues[0].Current == hp - 5;
        return {byBox, byShape, byBullet};
    }
};

TEST_F(ActorBucketsTest, TheQueriesFindTheActorWhereAWriteTookItsShape) {
    struct Case {
        const char* what;
        const char* name;
        float value;
        bool midStep;
        int32_t x, y, z;  // a point the new shape reaches in another bucket
    };
    const Case cases[] = {
        {"ScaleX", "ScaleX", 4, false, 140, 104, 10},
        {"ScaleY", "ScaleY", 4, false, 100, 150, 10},
        {"ScaleZ", "ScaleZ", 4, false, 100, 104, 200},
        {"ScaleX while a step is under way", "ScaleX", 4, true, 140, 104, 10},
        {"X while a step is under way", "X", 300, true, 300, 104, 10},
        {"Y while a step is under way", "Y", 200, true, 100, 204, 10},
        {"Z while a step is under way", "Z", 140, true, 100, 104, 150},
    };
    const std::vector<bool> all = {true, true, true}, none = {false, false, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Stage();
        if (c.midStep) Guard().StepRemaining = 10;
        ASSERT_EQ(Found(c.x, c.y, c.z), none) << "the old shape reaches there already";
        Set(CharacterOf(GuardActor), c.name, Variant(c.value));
        EXPECT_EQ(Found(c.x, c.y, c.z), all);
        // Where the shape reached before: still found unless it moved away.
        const bool moved = c.name[0] != 'S';
        EXPECT_EQ(Found(100, 104, 10), moved ? none : all);
    }
}

TEST_F(ActorBucketsTest, AStepKeepsItsBoxWhileItsBucketsHoldTheActor) {
    Stage();
    Guard().StepRemaining = 10;
    const CollisionBox step = Guard().BodyBox;
    Set(CharacterOf(GuardActor), "X", Variant(102.0f));
    EXPECT_EQ(Guard().BodyBox, step);
    Set(CharacterOf(GuardActor), "ScaleX", Variant(2.0f));
    EXPECT_EQ(Guard().BodyBox, step);
    // Past the step's buckets the box is the placed shape's.
    Set(CharacterOf(GuardActor), "X", Variant(300.0f));
    EXPECT_EQ(Guard().BodyBox, (CollisionBox{300 - 24, 100 - 8, 300 + 24, 100 + 16, 0, 64}));
}

// Out of a step a smaller scale shrinks the box the queries test: the
// edge the old shape reached is no longer hit.
TEST_F(ActorBucketsTest, AShrunkActorIsNoLongerFoundWhereItsOldShapeReached) {
    Stage();
    const std::vector<bool> all = {true, true, true}, none = {false, false, false};
    ASSERT_EQ(Found(110, 104, 10), all);
    Set(CharacterOf(GuardActor), "ScaleX", Variant(0.25f));
    EXPECT_EQ(Guard().BodyBox, (CollisionBox{100 - 3, 100 - 8, 100 + 3, 100 + 16, 0, 64}));
    EXPECT_EQ(Found(110, 104, 10), none);
    EXPECT_EQ(Found(100, 104, 10), all);
}

}  // namespace
}  // namespace tk::testing
