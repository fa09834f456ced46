// Driven movement: acceleration, braking and reversing under health and
// fuel, coasting without fuel, a turret's sweep, pushes, the seven ways a
// move slides along what blocks it, and an actor without speed.

#include "world/auto_movement_fixture.h"

#include "engine/world/driven_movement.h"
#include "engine/world/frame_update.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tk::testing {
namespace {

// Drives single actors through RunDrivenMovement with frame lengths in milliseconds and checks the
// velocity, place and flags left on them. A test adds an actor, sets its fields through At, runs
// one or more frames and reads the same actor again, so what a frame leaves behind, such as
// velocity, facing or the rest of a push, is the next frame's input. Tests that loop over cases
// clear map 0's actors first, which keeps one case's actor out of the next. Expected places are
// sums of velocity times frame length.
constexpr float Pi = std::numbers::pi_v<float>;

class DrivenMovementTest : public MovementTest {
protected:
    static CharacterFrame Frame(int32_t actor, int32_t ms) { return Run(RunDrivenMovement, actor, ms); }
    // A land vehicle facing east with the top speed 0.6 and acceleration 0.002.
    static int32_t AddVehicle() {
        const int32_t v = AddActor(100, 200);
        Actor& a = At(v);
        a.Name = QStringLiteral("Vehicle Cart");
        a.VehicleType = Physics::Land;
        // Speeds are units per ms, so 0.6 / 0.002 puts the top speed at 300 ms. The reverse speed
        // is negative because it is the lower bound of the same signed velocity.
        a.Speed = 0.6f, a.Acceleration = 0.002f, a.ReverseSpeed = -0.15f;
        return v;
    }
};

TEST_F(DrivenMovementTest, AVehicleReachesTopSpeedThenBrakesHardAndReversesGently) {
    const int32_t v = AddVehicle();
    At(v).Accelerating = 1;
    std::vector<float> speeds;
    for (int frame = 0; frame < 4; ++frame) {
        Frame(v, 100);
        speeds.push_back(At(v).Velocity);
    }
    EXPECT_NEAR(speeds[0], 0.2f, 1e-6);
    EXPECT_NEAR(speeds[1], 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(speeds[2], 0.6f);  // top speed at 300 ms
    EXPECT_FLOAT_EQ(speeds[3], 0.6f);
    // The velocity rises before the move, so the first frame already covers 0.2 * 100 = 20 units.
    EXPECT_NEAR(At(v).X, 100 + 20 + 40 + 60 + 60, 1e-3);
    EXPECT_EQ(At(v).Y, 200);

    // Braking takes twice the acceleration, reversing half of it, down to the reverse speed.
    At(v).Accelerating = -1;
    // 0.6 - 2 * 0.002 * 100 = 0.2.
    Frame(v, 100);
    EXPECT_NEAR(At(v).Velocity, 0.2f, 1e-6);
    // Starting from rest leaves braking out of it: a 50 ms frame then takes off 0.001 * 50 = 0.05,
    // and the fourth frame is held at -0.15.
    At(v).Velocity = 0;
    speeds.clear();
    for (int frame = 0; frame < 4; ++frame) {
        Frame(v, 50);
        speeds.push_back(At(v).Velocity);
    }
    const std::vector<float> expected = {-0.05f, -0.1f, -0.15f, -0.15f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(speeds[i], expected[i], 1e-6) << i;
}

// Health scales by the share left: 8 of 10 gives 0.48, while 5 of 10 would give 0.3 and is held at
// two thirds, 0.4. Fuel counts three times its share, up to 1: 3000 of 10000 gives 0.9 * 0.6 =
// 0.54.
TEST_F(DrivenMovementTest, HealthAndFuelScaleTheTopSpeedDownToTwoThirds) {
    struct Case {
        const char* name;
        int32_t maximum, current;
        float maxGas, gas;
        float top;
    };
    // A maximum of 0 lifts the limit, for hit points and for fuel alike, so the first four rows
    // test health alone and the last three fuel alone.
    const Case cases[] = {
        {"whole", 10, 10, 0, 0, 0.6f},
        {"half the hit points", 10, 5, 0, 0, 0.4f},
        {"eight tenths", 10, 8, 0, 0, 0.48f},
        {"infinite health", 0, 1, 0, 0, 0.6f},
        {"a tenth of the fuel", 10, 10, 10000, 1000, 0.4f},
        {"three tenths of the fuel", 10, 10, 10000, 3000, 0.54f},
        {"a third of the fuel and more", 10, 10, 10000, 5000, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Maps[0].Actors.clear();
        const int32_t v = AddVehicle();
        At(v).StatisticValues = {StatisticValue{c.maximum, c.current}};
        At(v).MaxGas = c.maxGas, At(v).Gas = c.gas;
        At(v).Accelerating = 1;
        // 400 ms is longer than the 300 ms to full speed, so the velocity read is the cap and not
        // a stage on the way to it.
        for (int frame = 0; frame < 4; ++frame) Frame(v, 100);
        EXPECT_NEAR(At(v).Velocity, c.top, 1e-3);
    }
}

TEST_F(DrivenMovementTest, OutOfFuelTheInputsDropAndTheVehicleCoastsToAStop) {
    const int32_t v = AddVehicle();
    // Only a tank that can hold fuel can be empty; with MaxGas 0 as well, the vehicle would drive.
    At(v).MaxGas = 10, At(v).Gas = 0;
    At(v).Velocity = 0.6f;
    At(v).Accelerating = 1, At(v).Turning = 1, At(v).Strafing = 1, At(v).MovementX = 1;
    // A 100 ms frame would turn it by 1 radian, so the Direction of 0 below shows that the turn
    // was dropped before it was applied.
    At(v).TurnSpeed = 0.01f;
    Frame(v, 100);
    EXPECT_EQ(At(v).Accelerating, 0);
    EXPECT_EQ(At(v).Turning, 0);
    EXPECT_EQ(At(v).Strafing, 0);
    EXPECT_EQ(At(v).MovementX, 0);
    EXPECT_NEAR(At(v).Velocity, 0.5f, 1e-6);  // half the acceleration
    EXPECT_EQ(At(v).Direction, 0);
    EXPECT_EQ(At(v).Gas, 0);
    for (int frame = 0; frame < 5; ++frame) Frame(v, 100);
    EXPECT_NEAR(At(v).Velocity, 0, 1e-6);
    // The velocity loses 0.1 a frame, from 0.5 in the first to 0 in the sixth, which adds no
    // distance.
    EXPECT_NEAR(At(v).X, 100 + 50 + 40 + 30 + 20 + 10, 1e-3);
}

TEST_F(DrivenMovementTest, AnAutomaticTurretSweepsBetweenItsLimitsAndAMannedOneStops) {
    // A negative Child leaves the turret unmanned; only then does it reverse at its limits.
    for (const int32_t gunner : {-1, 1}) {
        SCOPED_TRACE(gunner);
        Maps[0].Actors.clear();
        const int32_t t = AddActor(300, 300);
        Actor& turret = At(t);
        turret.Name = QStringLiteral("Turret Gun");
        turret.Speed = 0;
        turret.TurningRange = Pi, turret.TurningRangeMin = -Pi / 2, turret.TurningRangeMax = Pi / 2;
        turret.TurnSpeed = 0.01f;
        turret.AutomaticControl = 1;
        turret.Child = gunner;
        turret.Turning = 1;
        std::vector<float> facings;
        std::vector<int16_t> turning;
        for (int frame = 0; frame < 7; ++frame) {
            Frame(t, 100);
            facings.push_back(At(t).Direction);
            turning.push_back(At(t).Turning);
        }
        if (gunner < 0) {
            // Each frame turns 0.01 * 100 = 1 radian. The second would reach 2, is held at Pi / 2
            // and flips Turning at once, so the third already turns back; the sixth does the same
            // at the lower limit.
            const std::vector<float> expected = {1, Pi / 2, Pi / 2 - 1, Pi / 2 - 2, Pi / 2 - 3, -Pi / 2, 1 - Pi / 2};
            for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(facings[i], expected[i], 1e-5) << i;
            EXPECT_EQ(turning, (std::vector<int16_t>{1, -1, -1, -1, -1, 1, 1}));
        } else {
            // Exact equality holds because the facing is set to the limit itself rather than
            // summed up to it.
            EXPECT_EQ(facings.back(), Pi / 2);
            EXPECT_EQ(turning, (std::vector<int16_t>(7, 1)));
        }
        EXPECT_EQ(At(t).X, 300);
    }
}

TEST_F(DrivenMovementTest, APushEndingInsideAFrameMovesOnlyForItsShare) {
    const int32_t a = AddActor(100, 100);
    // The push moves 0.1 units per ms along x and has 50 ms left: the first frame uses 30 ms for 3
    // units, the second the last 20 ms for 2, and the spent push is removed.
    At(a).Supports = {Push{0.1f, 0, 0, 50}};
    Frame(a, 30);
    EXPECT_NEAR(At(a).X, 103, 1e-4);
    Frame(a, 30);
    EXPECT_NEAR(At(a).X, 105, 1e-4);
    EXPECT_TRUE(At(a).Supports.empty());
}

TEST_F(DrivenMovementTest, ABlockedMoveSlidesAlongTheFirstFreeOfSevenCandidates) {
    struct Case {
        const char* name;
        std::vector<CollisionBox> walls;
        bool climber;
        int16_t movementY;
        float rise;  // a push up, units per ms
        float x, y, z;
        bool blocked;
    };
    // The actor moves 10 units per axis, to 210. Each wall blocks that step on its own axis but
    // leaves the place at 200 free.
    const CollisionBox east{215, 150, 250, 260, 0, 64}, south{150, 220, 260, 250, 0, 64};
    // The corner blocks only the diagonal place (210, 210). Both single steps are free there, so
    // the result shows which is tried first. The ceiling stops a rise of 0.1 * 100 = 10 units.
    const CollisionBox corner{215, 220, 250, 250, 0, 64}, ceiling{0, 0, 512, 512, 70, 200};
    const Case cases[] = {
        {"open ground: all of the move", {}, true, 1, 0, 210, 210, 0, false},
        {"a wall east: x kept", {east}, true, 1, 0, 200, 210, 0, true},
        {"a wall south: y kept", {south}, true, 1, 0, 210, 200, 0, true},
        {"a corner: x kept before y", {corner}, true, 1, 0, 200, 210, 0, true},
        {"walls east and south: no move", {east, south}, true, 1, 0, 200, 200, 0, true},
        {"a ceiling: z kept", {ceiling}, true, 0, 0.1f, 210, 200, 0, true},
        {"a ceiling and a wall east: x and z kept", {ceiling, east}, true, 1, 0.1f, 200, 210, 0, true},
        {"a ceiling and a wall south: y and z kept", {ceiling, south}, true, 1, 0.1f, 210, 200, 0, true},
        {"no climber: the whole move or none", {east}, false, 1, 0, 200, 200, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Maps[0].Actors.clear();
        Maps[0].BlockingBoxes = c.walls;
        const int32_t a = AddActor(200, 200);
        At(a).Speed = 0.1f, At(a).Acceleration = 0;
        // Sliding depends on this flag: without it a blocked move is given up whole, as the last
        // row shows.
        At(a).VehicleType = c.climber ? Physics::AutoClimb : 0;
        At(a).MovementX = 1, At(a).MovementY = c.movementY;
        // The push outlasts the frame, so the full rise of 10 units is attempted.
        if (c.rise != 0) At(a).Supports = {Push{0, 0, c.rise, 1000}};
        const CharacterFrame f = Frame(a, 100);
        EXPECT_FLOAT_EQ(At(a).X, c.x);
        EXPECT_FLOAT_EQ(At(a).Y, c.y);
        EXPECT_FLOAT_EQ(At(a).Z, c.z);
        // Blocked reports that the whole move was refused, so it is true even where the actor slid
        // on.
        EXPECT_EQ(f.Blocked, c.blocked);
        const bool moved = c.x != 200 || c.y != 200;
        EXPECT_EQ(f.Moved, moved);
        EXPECT_EQ(f.WalkValue > 0, moved);
    }
}

TEST_F(DrivenMovementTest, AnActorWithoutSpeedDoesNotDriveAndItsClocksStand) {
    const int32_t a = AddActor(100, 100);
    At(a).Speed = 0;
    // Everything that would make a vehicle reverse, strafe and burn fuel is set, so the zero Speed
    // alone must hold it still.
    At(a).ReverseSpeed = -0.15f, At(a).Acceleration = 0.002f;
    At(a).MaxGas = 10, At(a).Gas = 5;
    At(a).Accelerating = -1, At(a).MovementX = 1, At(a).Strafing = 1;
    At(a).WalkTime = 40;
    At(a).Supports = {Push{0.1f, 0, 0, 1000}};
    for (int frame = 0; frame < 3; ++frame) Frame(a, 100);
    EXPECT_EQ(At(a).Velocity, 0);
    EXPECT_EQ(At(a).StrafeVelocity, 0);
    EXPECT_EQ(At(a).Gas, 5);
    EXPECT_EQ(At(a).WalkTime, 40);
    EXPECT_NEAR(At(a).X, 130, 1e-4);  // a push still moves it
    EXPECT_EQ(At(a).Y, 100);
}

TEST_F(DrivenMovementTest, APartyMemberStandsWhileABuiltInMenuIsOpenAndNoneDrivesUnlessCanMoveIsOne) {
    const int32_t a = AddActor(100, 100);
    At(a).Acceleration = 0, At(a).MovementX = 1, At(a).Accelerating = 1;
    At(a).PlayerIndex = 0;
    MenuState = 2;
    Frame(a, 100);
    EXPECT_EQ(At(a).X, 100);
    EXPECT_EQ(At(a).MovementX, 0);
    EXPECT_EQ(At(a).Accelerating, 0);

    At(a).PlayerIndex = -1;  // anyone else drives on
    // The frame before cleared the input, so it has to be given again.
    At(a).MovementX = 1;
    Frame(a, 100);
    EXPECT_FLOAT_EQ(At(a).X, 120);

    // A test for non-zero would let 255 pass.
    At(a).CanMove = 255;  // only 1 lets an actor move
    At(a).MovementX = 1;
    Frame(a, 100);
    EXPECT_FLOAT_EQ(At(a).X, 120);
    EXPECT_EQ(At(a).MovementX, 0);
}

TEST_F(DrivenMovementTest, TheFirstPlayersStepsCountWholeUnitsBetweenRoundedPlaces) {
    struct Case {
        float from;
        int32_t steps;
    };
    // 10.0 to 10.4 rounds to 10 at both ends and counts nothing; 10.3 to 10.7 goes from 10 to 11
    // and counts one step, though both moves are 0.4 long.
    for (const Case& c : {Case{10.0f, 0}, Case{10.3f, 1}}) {
        SCOPED_TRACE(c.from);
        Maps[0].Actors.clear();
        StepCount = 0;
        const int32_t a = AddActor(c.from, 100);
        At(a).PlayerIndex = 0;
        At(a).Acceleration = 0, At(a).Speed = 0.004f, At(a).MovementX = 1;
        Frame(a, 100);  // 0.4 units
        EXPECT_NEAR(At(a).X, c.from + 0.4f, 1e-5);
        EXPECT_EQ(StepCount, c.steps);
    }
}

}  // namespace
}  // namespace tk::testing
