/*
 * Adds, renames, removes and adjusts the poses of sprite records and checks what carries over to
 * the paired record. Bodies pair with arms and shirts with sleeves: a pose added to the body or
 * shirt is also added to its partner, and frame counts are kept equal from either side, while
 * names and durations belong to one record. Custom poses begin at index 14, after the built-in
 * ones, and move down when an earlier one is removed. Results are read from the shared SpriteSets,
 * and the symbol count shows whether a call interned a name.
 */
#include "editor/resources/module/sprite_poses.h"

#include "sprite_fixture.h"

#include "engine/base/error.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using test::SpriteRecordsTest;

using SpritePosesTest = SpriteRecordsTest;

// The pose holds a symbol number, not text. The index is not checked, so the pose must exist.
QString NameOf(const SpriteSet& set, int32_t pose) { return KnownSymbolName(set.Poses[size_t(pose)].PoseName); }

TEST_F(SpritePosesTest, PoseListShowsTheBuiltInNamesTheCustomOnesAndTheAddingEntry) {
    QStringList entries = PoseListEntries(Body());
    // Fourteen built-in names and the adding entry, which stays last: a custom pose takes its
    // place at 14 and moves it to 15.
    ASSERT_EQ(entries.size(), 15);
    EXPECT_EQ(entries.mid(0, 4), (QStringList{"Walking", "Action", "Slashing", "Shooting"}));
    EXPECT_EQ(entries[6], "Wielding Firearm");
    EXPECT_EQ(entries[13], "Dying");
    EXPECT_EQ(entries[14], "Add New Custom Pose");
    EXPECT_EQ(StandardPoseName(14), QString());

    ASSERT_EQ(AddCustomPose(PartBody, 0, "Dance"), PoseNameCheck::Accepted);
    entries = PoseListEntries(Body());
    EXPECT_EQ(entries.size(), 16);
    EXPECT_EQ(entries[14], "Dance");
    EXPECT_EQ(entries[15], "Add New Custom Pose");
}

TEST_F(SpritePosesTest, AddingACustomPoseCopiesTheTemplateIntoTheRecordAndItsCompanion) {
    struct Case {
        int32_t category, companion;
    };
    // The order matters: adding to the body first gives the arms an unnamed pose 14, so their own
    // Wave becomes pose 15.
    for (const Case& c : {Case{PartBody, PartArms}, Case{PartShirt, PartSleeves}, Case{PartArms, -1}}) {
        ASSERT_EQ(AddCustomPose(c.category, 0, "Wave"), PoseNameCheck::Accepted) << c.category;
        const SpriteSet& set = SpriteSets[size_t(c.category)][0];
        // The arms already have the body's new pose.
        ASSERT_EQ(set.Poses.size(), c.category == PartArms ? 16u : 15u) << c.category;
        const SpritePose& pose = set.Poses.back();
        EXPECT_EQ(NameOf(set, int32_t(set.Poses.size()) - 1), "Wave");
        EXPECT_EQ(pose.FrameCount, 8);
        EXPECT_EQ(pose.FrameWidth, 32);
        EXPECT_EQ(pose.FrameHeight, 64);
        EXPECT_EQ(pose.FrameDuration, 100);
        EXPECT_EQ(pose.MirrorMask, 0);
        // The template's held-item layers depend on the direction: 9 for direction 0, 11 for
        // direction 6 and 0 for direction 2.
        EXPECT_EQ(pose.Directions[0].Frames[0].HoldingPoints[0].Layer, 9);
        EXPECT_EQ(pose.Directions[6].Frames[7].HoldingPoints[3].Layer, 11);
        EXPECT_EQ(pose.Directions[2].Frames[0].HoldingPoints[0].Layer, 0);
        // The arms are listed with -1 as companion, which must not be used as an index.
        if (c.companion >= 0) {
            const SpriteSet& companion = SpriteSets[size_t(c.companion)][0];
            ASSERT_EQ(companion.Poses.size(), 15u) << c.category;
            EXPECT_EQ(companion.Poses[14].PoseName, 0) << "the companion's pose is unnamed";
            EXPECT_EQ(companion.Poses[14].FrameCount, 8);
        }
    }
}

TEST_F(SpritePosesTest, EmptyAndDuplicateNamesAreRefusedAndNothingIsInterned) {
    ASSERT_EQ(AddCustomPose(PartBody, 0, "Wave"), PoseNameCheck::Accepted);
    ASSERT_EQ(AddCustomPose(PartBody, 0, "Bow"), PoseNameCheck::Accepted);
    // Counted after both names have been interned, so any later rise comes from the calls under
    // test.
    const int32_t symbols = Symbols.Count();
    struct Case {
        QString name;
        PoseNameCheck check;
    };
    for (const Case& c : {Case{"", PoseNameCheck::Empty}, Case{"Wave", PoseNameCheck::Duplicate}}) {
        EXPECT_EQ(AddCustomPose(PartBody, 0, c.name), c.check) << c.name.toStdString();
        // Pose 15 is Bow, so renaming it to Wave collides with pose 14.
        EXPECT_EQ(RenameCustomPose(PartBody, 0, 15, c.name), c.check) << c.name.toStdString();
        EXPECT_FALSE(PoseNameRefusal(c.check).isEmpty());
    }
    EXPECT_EQ(Body().Poses.size(), 16u);
    EXPECT_EQ(Arms().Poses.size(), 16u);
    EXPECT_EQ(NameOf(Body(), 15), "Bow");
    EXPECT_EQ(Symbols.Count(), symbols);

    // Checking a name as it is typed interns nothing either.
    EXPECT_EQ(CheckCustomPoseName(Body(), "Bo", 15), PoseNameCheck::Accepted);
    // The index passed in leaves that pose out of the comparison, so a pose may keep the name it
    // has.
    EXPECT_EQ(CheckCustomPoseName(Body(), "Bow", 15), PoseNameCheck::Accepted) << "its own name";
    EXPECT_EQ(CheckCustomPoseName(Body(), "bow"), PoseNameCheck::Accepted) << "names compare exactly";
    EXPECT_EQ(Symbols.Count(), symbols);

    EXPECT_EQ(RenameCustomPose(PartBody, 0, 3, "Jab"), PoseNameCheck::BuiltIn);
    EXPECT_EQ(RenameCustomPose(PartBody, 0, 15, "Curtsy"), PoseNameCheck::Accepted);
    EXPECT_EQ(NameOf(Body(), 15), "Curtsy");
    // Only Curtsy was added; the refused Jab was not interned.
    EXPECT_EQ(Symbols.Count(), symbols + 1);
    EXPECT_TRUE(PoseNameRefusal(PoseNameCheck::Accepted).isEmpty());
}

TEST_F(SpritePosesTest, RemovingACustomPoseShiftsTheLaterOnesInBothRecords) {
    for (const char* name : {"A", "B", "C"}) ASSERT_EQ(AddCustomPose(PartBody, 0, name), PoseNameCheck::Accepted);
    Arms().Poses[15].FrameCount = 5;  // marks the arms' pose behind the removed one
    // The result is the pose to select next, the last one remaining: 17 poses become 16, so it is
    // 15.
    EXPECT_EQ(RemoveCustomPose(PartBody, 0, 14), 15);
    ASSERT_EQ(Body().Poses.size(), 16u);
    ASSERT_EQ(Arms().Poses.size(), 16u);
    EXPECT_EQ(NameOf(Body(), 14), "B");
    EXPECT_EQ(NameOf(Body(), 15), "C");
    // The marked pose moved from 15 to 14, so the arms lost the same position as the body and the
    // two lists still match.
    EXPECT_EQ(Arms().Poses[14].FrameCount, 5);

    EXPECT_EQ(RemoveCustomPose(PartBody, 0, 13), -1) << "a built-in pose stays";
    EXPECT_EQ(RemoveCustomPose(PartBody, 0, 15), 14);
    EXPECT_EQ(RemoveCustomPose(PartBody, 0, 14), 13) << "Dying is selected when none is left";
    EXPECT_EQ(Body().Poses.size(), 14u);
    EXPECT_EQ(Arms().Poses.size(), 14u);
    // An index past the end or a missing record throws, whereas a built-in pose is refused with
    // -1.
    EXPECT_THROW(RemoveCustomPose(PartBody, 0, 14), Error);
    EXPECT_THROW(RemoveCustomPose(PartBody, 1, 14), Error);
}

TEST_F(SpritePosesTest, FrameCountIsClampedAndKeptEqualInTheSubLayerPair) {
    struct Case {
        int32_t category, count, stored;
    };
    // The count is limited to 1 to 32, so 40 is stored as 32 and 0 as 1. Each pair is changed from
    // both of its sides in turn.
    for (const Case& c : {Case{PartArms, 10, 10}, Case{PartBody, 40, 32}, Case{PartSleeves, 0, 1},
                          Case{PartShirt, 3, 3}}) {
        EXPECT_TRUE(SetFrameCount(c.category, 0, 2, c.count)) << c.category;
        const int32_t partner = SubLayerPartner(c.category);
        for (int32_t category : {c.category, partner}) {
            const SpritePose& pose = SpriteSets[size_t(category)][0].Poses[2];
            EXPECT_EQ(pose.FrameCount, c.stored) << category;
            // The frame list of every direction has to match the count, or the pose would claim
            // frames it does not have.
            for (const SpriteDirection& direction : pose.Directions)
                EXPECT_EQ(direction.Frames.size(), size_t(c.stored)) << category;
        }
    }
    // The body already holds 32 from the clamped 40, so this changes nothing and returns false.
    EXPECT_FALSE(SetFrameCount(PartBody, 0, 2, 32)) << "unchanged";
}

TEST_F(SpritePosesTest, NewFramesTakeTheHeldItemLayersOfTheLastFrame) {
    // Growing the frame list may move its elements, so this reference is not used after the
    // SetFrameCount call.
    SpriteFrame& last = Body().Poses[0].Directions[1].Frames[7];
    last.HoldingPoints[2].Layer = 4;
    last.HoldingPoints[2].X = 17;
    ASSERT_TRUE(SetFrameCount(PartBody, 0, 0, 10));
    for (int32_t f : {8, 9}) {
        const SpriteFrame& added = Body().Poses[0].Directions[1].Frames[size_t(f)];
        // Only the layer is copied from frame 7, and each direction takes it from its own last
        // frame: direction 1 gets the edited 4, direction 5 its 11, and the arms' direction 0 its
        // 9.
        EXPECT_EQ(added.HoldingPoints[2].Layer, 4);
        EXPECT_EQ(added.HoldingPoints[2].X, 0) << "the point itself is unset";
        EXPECT_EQ(added.HoldingPoints[0].Layer, 0);
        EXPECT_EQ(Body().Poses[0].Directions[5].Frames[size_t(f)].HoldingPoints[0].Layer, 11);
        EXPECT_EQ(Arms().Poses[0].Directions[0].Frames[size_t(f)].HoldingPoints[0].Layer, 9);
    }
}

TEST_F(SpritePosesTest, DurationIsThisRecordsAlone) {
    EXPECT_TRUE(SetFrameDuration(PartBody, 0, 1, 250));
    EXPECT_EQ(Body().Poses[1].FrameDuration, 250);
    EXPECT_EQ(Arms().Poses[1].FrameDuration, 100);
    EXPECT_TRUE(SetFrameDuration(PartBody, 0, 1, 0));
    EXPECT_EQ(Body().Poses[1].FrameDuration, 1);
    // Durations are limited to 1 to 65535. The value stored here is already the maximum, so asking
    // for 65535 afterwards reports no change.
    EXPECT_TRUE(SetFrameDuration(PartBody, 0, 1, 70000));
    EXPECT_EQ(Body().Poses[1].FrameDuration, 65535);
    EXPECT_FALSE(SetFrameDuration(PartBody, 0, 1, 65535));
}

TEST_F(SpritePosesTest, FlatShadowIndividualDirectionsAndShadowDistance) {
    SetFlatShadow(0, true);
    // Turning the shadow flat sets option 4, makes the collision shape rotate and changes the
    // shadow distance to 8; turning it off brings back 32.
    EXPECT_EQ(Body().Options, 4);
    EXPECT_EQ(Body().Collision.rotates, 1);
    EXPECT_EQ(Body().ShadowDistance, 8);
    // A flat body shows all directions only when option 16 is set too, while a body that is not
    // flat shows them anyway.
    EXPECT_FALSE(ShowsAllDirections(Body()));
    SetIndividualDirections(0, true);
    EXPECT_EQ(Body().Options, 4 | 16);
    EXPECT_TRUE(ShowsAllDirections(Body()));
    SetFlatShadow(0, false);
    EXPECT_EQ(Body().Options, 0) << "individual directions go with flat";
    EXPECT_EQ(Body().Collision.rotates, 0);
    EXPECT_EQ(Body().ShadowDistance, 32);
    EXPECT_TRUE(ShowsAllDirections(Body()));
    // The distance is limited to 2048 either way and keeps its sign.
    for (const auto& [typed, stored] : {std::pair{5000, 2048}, std::pair{-5000, -2048}, std::pair{-7, -7}}) {
        SetShadowDistance(0, typed);
        EXPECT_EQ(Body().ShadowDistance, stored) << typed;
    }
}

}  // namespace
}  // namespace tk
