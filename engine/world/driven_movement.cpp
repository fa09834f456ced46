#include "engine/world/driven_movement.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/world/collision_queries.h"
#include "engine/world/frame_update.h"
#include "engine/world/placement.h"
#include "engine/world/play_operations.h"
#include "engine/world/shell_port.h"
#include "engine/world/targets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tk {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float FullTurn = 2 * std::numbers::pi_v<float>;
// Fuel burnt per ms at top speed, as a share of the tank.
constexpr float FuelPerMs = 0.01f;

struct Point {
    float x = 0, y = 0, z = 0;
    bool operator==(const Point&) const = default;
};

void ClearInputs(Actor& a) {
    a.MovementX = a.MovementY = a.MovementZ = 0;
    a.Accelerating = a.Strafing = a.Turning = a.Rising = 0;
}

// A party member stands while a built-in menu or message box is open.
bool HeldByMenus(const Actor& a) { return a.PlayerIndex >= 0 && (MenuState != 0 || Shell().BuiltInMessageBoxOpen()); }

// Health and fuel scale the top speed, never below two thirds of it.
float PowerFactor(const Actor& a) {
    if (a.StatisticValues.empty() || a.StatisticValues[0].Maximum < 1) return 1;
    float f = float(a.StatisticValues[0].Current) / float(a.StatisticValues[0].Maximum);
    if (a.MaxGas > 0) f *= std::clamp(a.Gas * 3 / a.MaxGas, 0.0f, 1.0f);
    return std::clamp(f, 2.0f / 3.0f, 1.0f);
}

void DriveForward(Actor& a, float f, float e) {
    const float acc = a.Acceleration;
    if (a.Accelerating != 0) {
        if (acc == 0) {
            a.Velocity = a.Accelerating > 0 ? a.Speed : a.ReverseSpeed;
        } else if (a.Accelerating > 0) {
            a.Velocity = std::min(a.Velocity + acc * e, f * a.Speed);
        } else {
            // Braking bites twice as hard as reversing.
            a.Velocity -= a.Velocity > 0 ? 2 * acc * e : acc * e / 2;
            a.Velocity = std::max(a.Velocity, f * a.ReverseSpeed);
        }
    } else if (acc == 0) {
        a.Velocity = 0;
    } else if (a.Velocity > 0) {
        a.Velocity = std::max(a.Velocity - acc * e / 2, 0.0f);
    } else if (a.Velocity < 0) {
        a.Velocity = std::min(a.Velocity + acc * e / 2, 0.0f);
    }
}

// How far a turn goes this frame: a vehicle that accelerates steers by its
// own speed, best at a third to two thirds of the top speed.
float TurnAmount(const Actor& a, float e) {
    if (a.Acceleration == 0) return a.TurnSpeed * e;
    const float top = a.Speed, v = a.Velocity, size = std::abs(v);
    const float sign = v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
    float t = 0;
    if (size < top / 3) {
        t = v * e * a.TurnSpeed;
    } else if (size <= 2 * top / 3) {
        t = sign * (top - size) * e * a.TurnSpeed;
    } else {
        t = sign * 2 * top / 3 * e * a.TurnSpeed;
    }
    return std::min(t, Pi / 2);
}

// The facing after the turn, held in the arc; a gunless automatic turret
// sweeps back from either end.
float Turn(Actor& a, float e) {
    float angle = a.Direction + float(a.Turning) * TurnAmount(a, e);
    if (a.TurningRange == FullTurn) return angle;
    const bool sweeps = a.AutomaticControl != 0 && a.Child == -1;
    if (angle >= a.TurningRangeMax) {
        angle = a.TurningRangeMax;
        if (sweeps && a.Turning > 0) a.Turning = -1;
    } else if (angle <= a.TurningRangeMin) {
        angle = a.TurningRangeMin;
        if (sweeps && a.Turning < 0) a.Turning = 1;
    }
    return angle;
}

void Rise(const Actor& a, Point& p, float e) {
    if ((a.VehicleType & (Physics::Fly | Physics::Submerge)) == 0) return;
    const bool sustains = (a.VehicleType & Physics::Sustain) != 0;
    if ((a.VehicleType & Physics::Instant) != 0 || a.Velocity > a.Speed / 3) {
        if (a.Rising < 0) {
            p.z -= a.RiseSpeed * e;
        } else if (a.Rising > 0) {
            p.z += a.RiseSpeed * e;
        } else if (!sustains) {
            p.z -= a.FallSpeed * e;
        }
    } else if (!sustains) {
        p.z -= a.FallSpeed * e;
    }
}

void KeepToGround(const Actor& a, Point& p) {
    const int32_t mode = a.VehicleType & (Physics::Land | Physics::Water);
    if (mode == Physics::Land) {
        p.z = std::max(p.z, 0.0f);
    } else if (mode == Physics::Water) {
        p.z = (a.VehicleType & Physics::Submerge) != 0 ? std::min(p.z, -1.0f) : std::max(p.z, 0.0f);
    }
}

// The shape test of this movement; the first actor and zone any of them
// meets stay the frame's.
bool Collides(int32_t mapIndex, int32_t self, const Point& p, float angle, CharacterFrame& frame) {
    const Actor& a = *MapActor(mapIndex, self);
    const ShapeCollision hit =
        TestShapeCollision(mapIndex, a.BodyShape, p.x, p.y, p.z, angle, a.ScaleX, a.ScaleY, a.ScaleZ, self, -1, -1);
    if (frame.FirstActorTouched < 0) frame.FirstActorTouched = hit.Actor;
    if (frame.FirstZoneTouched < 0) frame.FirstZoneTouched = hit.Zone;
    return hit.Hit;
}

// Timed pushes add their velocity; one that ends within the frame adds only
// its share of it, then goes.
void ApplyPushes(Actor& a, Point& v, float e) {
    for (size_t i = a.Supports.size(); i-- > 0;) {
        Push& push = a.Supports[i];
        push.TimeLeft = ClampedLong(int64_t(push.TimeLeft) - FrameElapsed);
        v.x += push.VelocityX, v.y += push.VelocityY, v.z += push.VelocityZ;
        if (push.TimeLeft >= 1) continue;
        if (e > 0) {
            const float share = float(push.TimeLeft) / e;
            v.x += push.VelocityX * share, v.y += push.VelocityY * share, v.z += push.VelocityZ * share;
        }
        a.Supports.erase(a.Supports.begin() + std::ptrdiff_t(i));
    }
}

// The first of the seven ways to place the move that is free: all of it,
// then with x, y, x and y, z, x and z, y and z kept where they were. Only a
// climber slides; the others try the whole move alone.
void Slide(int32_t mapIndex, int32_t self, Point& p, float angle, std::array<bool, 3>& moving, float e,
           CharacterFrame& frame) {
    const Actor& a = *MapActor(mapIndex, self);
    const Point here{a.X, a.Y, a.Z};
    const bool climber = (a.VehicleType & Physics::AutoClimb) != 0;
    const int32_t last = climber ? 6 : 0;
    for (int32_t k = 0; k <= last; ++k) {
        const std::array<bool, 3> kept = {(k & 1) != 0, ((k >> 1) & 1) != 0, ((k >> 2) & 1) != 0};
        const Point c{kept[0] ? here.x : p.x, kept[1] ? here.y : p.y, kept[2] ? here.z : p.z};
        if (c == here) continue;
        const bool free = !Collides(mapIndex, self, c, angle, frame) ||
                          (climber && !Collides(mapIndex, self, {c.x, c.y, c.z + 4}, angle, frame));
        if (!free) {
            frame.Blocked = true;
            continue;
        }
        p = c;
        for (size_t axis = 0; axis < 3; ++axis)
            if (kept[axis]) moving[axis] = false;
        return;
    }
    p = here;
    if (e != 0) moving = {false, false, false};
}

// The walking clock grows by the distance covered against the top speed; a
// standing actor (no speed) keeps its clock.
void CountWalk(Actor& a, const std::array<bool, 3>& moving, float e, CharacterFrame& frame) {
    const bool anyAxis = moving[0] || moving[1] || moving[2];
    if (!anyAxis && ClampedRoundedLong(a.Velocity) == 0 && ClampedRoundedLong(a.StrafeVelocity) == 0) {
        if (!(a.StepRemaining > 0)) a.WalkTime = 0;
        frame.WalkValue = 0;
        return;
    }
    if (a.Speed > 0) {
        float share = 0;
        if (a.Velocity != 0) {
            share = std::abs(a.Velocity);
        } else if (a.StrafeVelocity != 0) {
            share = std::abs(a.StrafeVelocity);
        } else if (moving[0] && moving[1]) {
            share = (std::abs(a.VelocityX) + std::abs(a.VelocityY)) / 2;
        } else if (moving[0]) {
            share = std::abs(a.VelocityX);
        } else if (moving[1]) {
            share = std::abs(a.VelocityY);
        }
        a.WalkTime = ClampedLong(int64_t(a.WalkTime) + ClampedRoundedLong(double(share) / a.Speed * e));
    }
    a.IdleTime = 0;
    frame.WalkValue = a.WalkTime;
}

// The first player's steps count the whole units between the two places.
void CountSteps(const Actor& a, const Point& p) {
    if (a.PlayerIndex != 0) return;
    const double dx = double(ClampedRoundedLong(p.x)) - ClampedRoundedLong(a.X);
    const double dy = double(ClampedRoundedLong(p.y)) - ClampedRoundedLong(a.Y);
    const double dz = double(ClampedRoundedLong(p.z)) - ClampedRoundedLong(a.Z);
    StepCount = ClampedRoundedLong(double(StepCount) + std::sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace

void RunDrivenMovement(int32_t map, int32_t actor, CharacterFrame& frame) {
    Actor* a = MapActor(map, actor);
    if (a == nullptr) return;
    frame.WalkValue = 0;
    if (a->CanMove != 1 || HeldByMenus(*a)) {
        ClearInputs(*a);
        return;
    }
    const float e = float(FrameElapsed);
    if (a->MaxGas > 0 && !(a->Gas > 0)) ClearInputs(*a);
    const float f = PowerFactor(*a);
    DriveForward(*a, f, e);
    StepToward(a->Strafing, a->StrafeVelocity, f * a->Speed, -f * a->Speed, a->Acceleration, -a->Acceleration,
               -a->Acceleration / 2, a->Acceleration / 2);
    // An actor without speed does not move by itself.
    if (!(a->Speed > 0)) a->Velocity = a->StrafeVelocity = 0;
    if (a->Z >= 1 && a->Velocity < 0 && a->StrafeVelocity == 0) a->Velocity = a->StrafeVelocity = 0;

    Point p{a->X, a->Y, a->Z};
    float angle = a->Direction;
    if (a->Velocity != 0 || a->StrafeVelocity != 0 || (a->Turning != 0 && a->Acceleration == 0) ||
        (a->VehicleType & Physics::Fly) != 0) {
        const float top = f * a->Speed;
        if (a->MaxGas > 0 && top > 0)
            a->Gas = std::max(a->Gas - std::abs(a->Velocity / top) * FuelPerMs * e, 0.0f);
        if (a->Turning != 0) angle = Turn(*a, e);
    }
    p.x += a->Velocity * std::cos(a->Direction) * e;
    p.y += a->Velocity * std::sin(a->Direction) * e;
    p.x += a->StrafeVelocity * std::cos(a->Direction + Pi / 2) * e;
    p.y += a->StrafeVelocity * std::sin(a->Direction + Pi / 2) * e;
    Rise(*a, p, e);
    KeepToGround(*a, p);

    if (Collides(map, actor, p, angle, frame)) {
        a = MapActor(map, actor);
        p = {a->X, a->Y, a->Z};
        angle = a->Direction;
        frame.Blocked = true;
    }
    a = MapActor(map, actor);
    if (GameSettings.LegacyTurnOnMovementChange != 0 && (a->MovementX != 0 || a->MovementY != 0))
        angle = GetMovementAngle(map, actor);
    StepToward(a->MovementX, a->VelocityX, a->Speed, -a->Speed, a->Acceleration, -a->Acceleration,
               -a->Acceleration / 2, a->Acceleration / 2);
    StepToward(a->MovementY, a->VelocityY, a->Speed, -a->Speed, a->Acceleration, -a->Acceleration,
               -a->Acceleration / 2, a->Acceleration / 2);
    Point v{a->VelocityX, a->VelocityY, 0};
    ApplyPushes(*a, v, e);
    std::array<bool, 3> moving = {v.x != 0, v.y != 0, v.z != 0};
    p.x += v.x * e, p.y += v.y * e, p.z += v.z * e;
    if (moving[0] || moving[1] || moving[2]) Slide(map, actor, p, angle, moving, e, frame);

    a = MapActor(map, actor);
    CountWalk(*a, moving, e, frame);
    if (p == Point{a->X, a->Y, a->Z} && angle == a->Direction) return;
    CountSteps(*a, p);
    a->X = p.x, a->Y = p.y, a->Z = p.z;
    a->Direction = angle;
    if ((a->VehicleType & Physics::AutoClimb) != 0 && a->Z < a->Floor) {
        a->Z = a->Floor;
        if (Collides(map, actor, {a->X, a->Y, a->Z}, a->Direction, frame)) MapActor(map, actor)->Z += 4;
    }
    RegisterActorCollision(map, actor);
    frame.Moved = true;
}

}  // namespace tk
