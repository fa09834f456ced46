/*
 * Turns movement codes into steps and walks them frame by frame. One pass brings the standing box
 * up to date, lets the AI and the automatic turret act, takes a code if no step is under way, and
 * then moves the actor. StepRemaining above 0 is the shared sign of a step under way: setting one
 * up fills it, walking lowers it, a refusal clears it. A step finished within the frame can bring
 * a second pass for the time left. Actor pointers are fetched again after calls that may run AI or
 * scripts, as the actor list can change under them.
 */
#include "engine/world/auto_movement.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/keyword_parsers.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/collision_grid.h"
#include "engine/world/collision_queries.h"
#include "engine/world/driven_movement.h"
#include "engine/world/path_grid.h"
#include "engine/world/pickups_doors.h"
#include "engine/world/placement.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/targets.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace tk {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr int32_t NoDirection = 8;
// A failed path search waits this long before the code is tried again (ms).
constexpr int32_t SearchRetryWait = 500;
// A leader this close on both axes is not followed (units).
constexpr float LeaderNear = 48;

// Direction 0 is west and the numbers go clockwise: 2 north, 4 east, 6 south, with y growing
// southward. A diagonal moves the full distance on both axes, so it covers about 1.41 times the
// ground of a straight step.
constexpr std::array<int8_t, 8> StepX = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr std::array<int8_t, 8> StepY = {0, -1, -1, -1, 0, 1, 1, 1};

// Kept beside the code because it decides what using the code up means: Path and Route move on,
// AISub and AutoMove stay and give the same code again.
enum class CodeSource { None, Path, AISub, AutoMove, Route };

// Direction 0 gives -Pi (west), 4 gives 0 (east) and 6 gives Pi / 2 (south).
float FacingOf(int32_t direction) { return float(direction * Pi / 4 - Pi); }

// The fixed direction of the 0x3FC bits, a whole direction only after
// rounding when several are set.
double FixedDirection(int32_t code) { return std::log2(double(code & MoveCode::FixedDirections)) - 2.0; }

// A fraction of 0.6 gives int(2.4) = 2 and so direction 4; the doubling leaves out the diagonals.
int32_t RandomMainDirection() { return 2 * int32_t(RandomFraction() * 4); }

// Draws until the direction differs from the present one. An actor facing diagonally accepts the
// first draw, since main directions are even numbers.
int32_t RandomOtherMainDirection(float facing) {
    const int32_t current = AngleToDirection(facing);
    int32_t d = RandomMainDirection();
    while (d == current) d = RandomMainDirection();
    return d;
}

int32_t MovementCellSize() { return CellUnits / GridSubCells(); }

// The actor's box, with the buckets that find it kept in step.
void SetActorBox(int32_t mapIndex, int32_t self, const CollisionBox& box) {
    GameMap& map = Maps[mapIndex];
    Actor& a = map.Actors[size_t(self)];
    // The buckets are moved first, while BodyBox still holds the old box they must be taken out
    // of.
    if (mapIndex >= 0) MoveActorBuckets(map, self, a.BodyBox, box);
    a.BodyBox = box;
}

// While this holds, the AI and the actor's own codes pause; codes in Path are still walked.
bool ActionScriptRunning(const Actor& a) {
    for (const EventTrigger& trigger : a.Triggers)
        if (trigger.Event == BuiltInSymbols.TriggerActorAction && trigger.Script.IsRunning != 0) return true;
    return false;
}

// The vehicle an actor rides stands for it.
int32_t RiddenOrSelf(int32_t mapIndex, int32_t index) {
    const Actor* a = MapActor(mapIndex, index);
    if (a == nullptr) return -1;
    // A vehicle index that no longer finds an actor falls back to the rider itself.
    return a->InVehicle >= 0 && MapActor(mapIndex, a->InVehicle) != nullptr ? a->InVehicle : index;
}

float AngleToActor(const Actor& from, const Actor& to) {
    return AngleToPoint(ClampedRoundedLong(from.X), ClampedRoundedLong(from.Y), ClampedRoundedLong(to.X),
                        ClampedRoundedLong(to.Y));
}

// The actor a 0x10000 code steps toward, -1 none; friendsPass when it is
// the leader.
int32_t GoalActor(int32_t mapIndex, int32_t self, bool& friendsPass) {
    const Actor& a = *MapActor(mapIndex, self);
    const bool unarmed = a.Equipment.empty() || a.Equipment[0].ItemIndex < 0;
    int32_t goal = -1;
    // A focus wins, except for an actor with a PlayerIndex and no item in its first slot, which
    // looks to its leader. If that one has a focus but no leader, it gets no goal at all; the
    // locally controlled actor is the goal where both are missing.
    if (a.AIFocusActor < 0 || (a.PlayerIndex >= 0 && unarmed)) {
        if (a.FollowActor < 0) {
            if (a.AIFocusActor < 0) goal = LocalControlledActor(mapIndex);
        } else if (const Actor* leader = MapActor(mapIndex, a.FollowActor)) {
            // One axis beyond the limit is enough: a leader 50 away in x and 10 in y is followed,
            // one 40 away on both is not.
            if (std::abs(leader->X - a.X) > LeaderNear || std::abs(leader->Y - a.Y) > LeaderNear) {
                goal = a.FollowActor;
                friendsPass = true;
            }
        }
    } else {
        goal = a.AIFocusActor;
    }
    goal = RiddenOrSelf(mapIndex, goal);
    // The goal can turn out to be the actor itself, for instance when it is the vehicle the goal
    // rides in.
    return goal == self ? -1 : goal;
}

// The direction of a stepping code, 8 none; goal is the actor stepped
// toward. A path search that finds no way makes the actor wait.
int32_t CodeStepDirection(int32_t mapIndex, int32_t self, int32_t code, int32_t& goal) {
    const Actor& a = *MapActor(mapIndex, self);
    // The first matching bit decides and later ones are ignored. Code 17 has bit 4 set, so 4 - 2 =
    // 2, north; bits 2 and 3 together give log2(12) - 2 = 1.58, which rounds to 2.
    if ((code & MoveCode::FixedDirections) != 0) return int32_t(std::nearbyint(FixedDirection(code)));
    if ((code & MoveCode::TurnLeft) != 0) return AngleToDirection(float(a.Direction - Pi / 4));
    if ((code & MoveCode::TurnRight) != 0) return AngleToDirection(float(a.Direction + Pi / 4));
    if ((code & MoveCode::Ahead) != 0) return AngleToDirection(a.Direction);
    if ((code & MoveCode::Backward) != 0) return AngleToDirection(float(a.Direction + Pi));
    if ((code & MoveCode::RandomMain) != 0) return RandomMainDirection();
    if ((code & MoveCode::RandomOtherMain) != 0) return RandomOtherMainDirection(a.Direction);
    int32_t found = NoDirection;
    if ((code & MoveCode::TowardGoal) != 0) {
        bool friendsPass = false;
        goal = GoalActor(mapIndex, self, friendsPass);
        if (goal < 0) return NoDirection;
        found = FindPathToActor(mapIndex, self, goal, friendsPass);
    } else if ((code & MoveCode::AwayFromPlayer) != 0) {
        const int32_t member = LocalControlledActor(mapIndex);
        if (member < 0) return NoDirection;
        // Adding 4 of the 8 directions reverses the way to the member: 2 north becomes 6 south,
        // and 6 wraps to 2.
        return (AngleToQuarter(AngleToActor(a, *MapActor(mapIndex, member))) + 4) % 8;
    } else if ((code & MoveCode::TowardPost) != 0) {
        found = FindActorPath(mapIndex, self, true, a.NavCellX, a.NavCellY, ClampedRoundedLong(a.Z), NoDirection,
                              false, false, false);
    } else {
        return NoDirection;
    }
    if (found < 0 || found >= NoDirection) {
        MapActor(mapIndex, self)->WaitTime = SearchRetryWait;
        return NoDirection;
    }
    return found;
}

// The last trial is kept even when refused: an accepted one supplies the swept box, a refused one
// the door that stood in the way.
struct StepTrial {
    bool accepted = false;
    ActorStep last;
};

// The tests of a step about to be set up: a climber also takes a small
// ledge, or a stair rising over the step's length.
StepTrial TryStep(int32_t mapIndex, int32_t self, int32_t code, int32_t d, float length, int32_t partner) {
    const bool bounded = (code & MoveCode::KeepInBounds) != 0;
    StepTrial trial;
    trial.last = MoveActorStep(mapIndex, self, d, length, 0, false, bounded, partner);
    // A forced step is still tried first, because its swept box is needed afterwards.
    if ((code & MoveCode::Forced) != 0 || !trial.last.Hit) {
        trial.accepted = true;
        return trial;
    }
    if ((MapActor(mapIndex, self)->VehicleType & Physics::AutoClimb) == 0) return trial;
    trial.last = MoveActorStep(mapIndex, self, d, length, 4, false, bounded, partner);
    if (!trial.last.Hit) {
        trial.accepted = true;
        return trial;
    }
    // Pairs of a share of the length and a height. A step of 32 is tested at 8 units with height
    // 4, 16 with 10, 24 with 16 and 32 with 22; one hit refuses it. The full length comes last, so
    // the kept trial covers the whole step.
    static constexpr std::array<std::pair<float, float>, 4> Stair = {{{0.25f, 4}, {0.5f, 10}, {0.75f, 16}, {1, 22}}};
    for (const auto& [fraction, height] : Stair) {
        trial.last = MoveActorStep(mapIndex, self, d, length * fraction, height, false, bounded, partner);
        if (trial.last.Hit) return trial;
    }
    trial.accepted = true;
    return trial;
}

// A refused step opens the door in the way; a door that opens only toward
// the actor makes it back off three steps and come back.
void RefuseStep(int32_t mapIndex, int32_t self, int32_t door, int32_t& d) {
    if (door >= 0) {
        OpenDoor(mapIndex, door, FacingOf(d), self);
        GameMap* map = Maps.Contains(mapIndex) ? &Maps[mapIndex] : nullptr;
        if (map != nullptr && size_t(door) < map->Doors.size() && MapActor(mapIndex, self) != nullptr) {
            const int32_t style = map->Doors[size_t(door)].OpenStyle;
            // Diagonals count with their north or south side; due west (0) and due east (4) bring
            // no backing off.
            const bool north = d >= 1 && d <= 3, south = d >= 5 && d <= 7;
            if ((north && (style == 4 || style == 6)) || (south && (style == 3 || style == 5))) {
                const int32_t away = north ? MoveCode::StepSouth : MoveCode::StepNorth;
                const int32_t back = north ? MoveCode::StepNorth : MoveCode::StepSouth;
                std::vector<int32_t>& path = MapActor(mapIndex, self)->Path;
                // Path is read from its back, so the three steps away, put in last, are walked
                // first. A Path code that was refused has not been used up and lies below these
                // six, to be tried once they are done.
                path.insert(path.end(), {back, back, back, away, away, away});
            }
        }
    }
    Actor* a = MapActor(mapIndex, self);
    if (a == nullptr) return;
    a->WalkTime = 0;
    a->StepRemaining = 0;
    // The caller turns the actor to d when the code also has Face; going back to the present
    // facing keeps it from turning the refused way.
    d = AngleToDirection(a->Direction);
}

// Sets up the step in direction d; false when it was refused. Codes that
// look for a way round turn clockwise until all eight were tried.
bool SetUpStep(int32_t mapIndex, int32_t self, int32_t code, CodeSource source, int32_t& d, int32_t goal) {
    const bool turns = (code & (MoveCode::RandomMain | MoveCode::RandomOtherMain | MoveCode::AwayFromPlayer)) != 0;
    // Path codes and searched ways advance by one movement cell, to stay on the search's grid;
    // other steps take a full CellUnits. With GridSubCells at 2 the former are half as long.
    const bool cellLong = (code & (MoveCode::TowardGoal | MoveCode::TowardPost)) != 0 || source == CodeSource::Path;
    const float length = cellLong ? float(MovementCellSize()) : float(CellUnits);
    StepTrial trial;
    for (int32_t tried = 1;; ++tried) {
        Actor& a = *MapActor(mapIndex, self);
        a.StepDirection = d;
        a.StepRemaining = length;
        a.StepPartner = goal;
        // The goal is passed as the partner, so it does not stand in the way here. ContinueStep
        // tests without a partner, and that is where the goal blocks and gets touched.
        trial = TryStep(mapIndex, self, code, d, length, goal);
        if (trial.accepted) {
            // From the start of the step the actor's box takes in the whole way; MovementPass sets
            // it back to the standing bounds once no step is left.
            SetActorBox(mapIndex, self, trial.last.Swept);
            return true;
        }
        // The count is checked before turning, so d stays at the direction whose trial is in hand.
        // Starting at 6, the tries go 6, 7, 0 and on to 5.
        if (!turns || tried == 8) break;
        d = (d + 1) % 8;
    }
    RefuseStep(mapIndex, self, trial.last.Door, d);
    return false;
}

// A facing code without a step.
void FaceWithoutStep(int32_t mapIndex, int32_t self, int32_t code) {
    Actor& a = *MapActor(mapIndex, self);
    if ((code & MoveCode::FixedDirections) != 0) {
        // Unlike a step, the facing is not rounded: two neighbouring bits give an angle between
        // directions.
        a.Direction = float(FixedDirection(code) * Pi / 4 - Pi);
    } else if ((code & MoveCode::TurnLeft) != 0) {
        a.Direction = float(a.Direction - Pi / 4);
    } else if ((code & MoveCode::TurnRight) != 0) {
        a.Direction = float(a.Direction + Pi / 4);
    } else if ((code & MoveCode::Ahead) != 0) {
    } else if ((code & MoveCode::Backward) != 0) {
        a.Direction = float(a.Direction + Pi);
    } else if ((code & MoveCode::RandomMain) != 0) {
        a.Direction = FacingOf(RandomMainDirection());
    } else if ((code & MoveCode::RandomOtherMain) != 0) {
        a.Direction = FacingOf(RandomOtherMainDirection(a.Direction));
    } else if ((code & (MoveCode::TowardGoal | MoveCode::AwayFromPlayer)) != 0) {
        const bool toward = (code & MoveCode::TowardGoal) != 0;
        // No leader is looked for here, unlike in GoalActor: turning toward uses the focus, then
        // the locally controlled actor. Turning away goes straight to the latter.
        int32_t other = toward && MapActor(mapIndex, a.AIFocusActor) != nullptr ? a.AIFocusActor : -1;
        if (other < 0) other = LocalControlledActor(mapIndex);
        other = RiddenOrSelf(mapIndex, other);
        if (other >= 0 && other != self) {
            const float angle = AngleToActor(a, *MapActor(mapIndex, other));
            a.Direction = toward ? angle : float(angle + Pi);
        }
    } else if ((code & MoveCode::TowardPost) != 0) {
        a.Direction = AngleToPoint(ClampedRoundedLong(a.X - 16), ClampedRoundedLong(a.Y - 16), a.NavCellX, a.NavCellY);
    }
    a.WalkTime = 0;
}

void UseUpCode(Actor& a, CodeSource source) {
    if (source == CodeSource::Path && !a.Path.empty()) a.Path.pop_back();
    if (source == CodeSource::Route && !a.Route.empty())
        a.RoutePosition = int32_t((int64_t(a.RoutePosition) + 1) % int64_t(a.Route.size()));
}

// The caller must test source, not the result: 0 is returned when there is nothing to do, but a
// list may hold a 0 as well. Path comes first and is read even when CanMove is not 1.
int32_t NextCode(Actor& a, bool actionRunning, CodeSource& source) {
    source = CodeSource::None;
    if (!a.Path.empty()) {
        source = CodeSource::Path;
        return a.Path.back();
    }
    if (a.CanMove != 1 || actionRunning) return 0;
    if (a.AISub != 0) {
        source = CodeSource::AISub;
        return a.AISub;
    }
    if (a.AutoMoveStyle != 0) {
        source = CodeSource::AutoMove;
        return a.AutoMoveStyle;
    }
    if (a.Route.empty()) return 0;
    // A saved position past a shorter route starts it again.
    if (a.RoutePosition < 0 || size_t(a.RoutePosition) >= a.Route.size()) a.RoutePosition = 0;
    source = CodeSource::Route;
    return a.Route[size_t(a.RoutePosition)];
}

// Takes the next code when the actor waits for none: a wait, a step set up
// or refused, a turn.
void TakeNextCode(int32_t mapIndex, int32_t self, bool actionRunning) {
    Actor* a = MapActor(mapIndex, self);
    if (a->WaitTime >= 1) {
        // The frame that ends the wait takes no code, and its surplus is lost. With frames of 20
        // ms a wait of 30 goes to 10, then -10, and the third frame takes the code.
        a->WaitTime = ClampedLong(int64_t(a->WaitTime) - FrameElapsed);
        return;
    }
    CodeSource source = CodeSource::None;
    const int32_t code = NextCode(*a, actionRunning, source);
    if (source == CodeSource::None) return;
    if (code < 0) {
        // The sign bit marks a wait and the other 31 bits are its length in ms: 0x800001F4 waits
        // 500.
        a->WaitTime = code & 0x7FFFFFFF;
        UseUpCode(*a, source);
        return;
    }
    int32_t d = NoDirection, goal = -1;
    bool refused = false;
    if ((code & MoveCode::Step) != 0) {
        d = CodeStepDirection(mapIndex, self, code, goal);
        // Having no direction is not a refusal, so the code is then used up like a completed one.
        if (d != NoDirection) refused = !SetUpStep(mapIndex, self, code, source, d, goal);
    }
    a = MapActor(mapIndex, self);
    if (a == nullptr) return;
    if ((code & MoveCode::Face) != 0) {
        if ((code & MoveCode::Step) == 0) {
            FaceWithoutStep(mapIndex, self, code);
        } else if (d != NoDirection) {
            a->Direction = FacingOf(d);
        }
    }
    // A refused Path or Route code stays in place and is tried again on a later pass.
    if (!refused) UseUpCode(*a, source);
}

bool Solid(const Actor& other, const Actor& self) {
    // A team of -1 is no team, so two actors without one still block each other; members of the
    // same team do not.
    return other.NonExistent == 0 && other.NoRect == 0 && other.Block != 0 && other.InVehicle < 0 &&
           other.LifeState != 2 && other.LifeState != 3 && !(other.TeamIndex >= 0 && other.TeamIndex == self.TeamIndex);
}

void FireTouch(int32_t mapIndex, int32_t owner, int32_t related) {
    RelatedValues values = NoRelated;
    values[RelatedActor] = related;
    FireEntityEvent(ScriptOwnerKind::Actor, owner, BuiltInSymbols.TriggerActorTouchedActor, mapIndex, values);
}

// A blocked step that only its partner stands in touches the partner.
void TouchPartner(int32_t mapIndex, int32_t self, float distance) {
    const Actor& a = *MapActor(mapIndex, self);
    const int32_t partner = a.StepPartner;
    if (partner < 0 || MapActor(mapIndex, partner) == nullptr) return;
    const int32_t d = a.StepDirection;
    // The blocked move is repeated with the partner left out. If it still hits, something else is
    // in the way and no touch is reported.
    bool free = !MoveActorStep(mapIndex, self, d, distance, 0, false, false, partner).Hit;
    if (!free && (a.VehicleType & Physics::AutoClimb) != 0)
        free = !MoveActorStep(mapIndex, self, d, distance, 4, false, false, partner).Hit;
    if (!free) return;
    if (GameSettings.LegacyCollisionOnResponsibleActor == 0) FireTouch(mapIndex, partner, self);
    FireTouch(mapIndex, self, partner);
    // The events may have run scripts, so both actors are looked up again before they are
    // compared.
    Actor* mover = MapActor(mapIndex, self);
    const Actor* other = MapActor(mapIndex, partner);
    if (mover != nullptr && other != nullptr && Solid(*other, *mover)) mover->WalkTime = 0;
}

// The step under way goes on for t ms; true when it was completed and the
// pass is to run again with the time left in t.
bool ContinueStep(int32_t mapIndex, int32_t self, CharacterFrame& frame, int32_t& t) {
    // Moves along StepDirection; a blocked step keeps its StepRemaining, so the same stretch is
    // tried again next frame.
    Actor* a = MapActor(mapIndex, self);
    // A standing actor (no speed) keeps its step and its clocks.
    if (!(a->Speed > 0) || a->StepDirection < 0 || a->StepDirection >= NoDirection) return false;
    const float planned = a->Speed * float(t);
    float distance = planned;
    // A step that ends exactly at the frame's end leaves no time for another.
    if (distance >= a->StepRemaining) {
        distance = a->StepRemaining;
        // With speed 0.25, a frame of 20 ms and 2 units left, the step ends after 2 / 0.25 = 8 ms
        // and t becomes 12. A step that does not end leaves t alone.
        t = int32_t(std::max(0.0, std::floor(double(FrameElapsed) - double(distance) / double(a->Speed))));
    }
    const int32_t d = a->StepDirection;
    const bool climber = (a->VehicleType & Physics::AutoClimb) != 0;
    bool blocked = MoveActorStep(mapIndex, self, d, distance, 0, false, false, -1).Hit;
    bool climbed = false;
    // Both flags come from the raised trial: blocked takes its result and climbed the opposite.
    if (blocked && climber) climbed = !(blocked = MoveActorStep(mapIndex, self, d, distance, 4, false, false, -1).Hit);
    if (blocked) {
        TouchPartner(mapIndex, self, distance);
        return false;
    }
    a = MapActor(mapIndex, self);
    // The planned distance is taken off, not the shortened one, so a finished step may end below
    // 0: 2 - 5 = -3 in the case above.
    a->StepRemaining -= planned;
    a->X += float(StepX[size_t(d)]) * distance;
    a->Y += float(StepY[size_t(d)]) * distance;
    // The walk clock also runs on when another code is waiting, so it does not start over between
    // two steps.
    if (a->StepRemaining > 0 || !a->Path.empty() || a->AutoMoveStyle != 0 || a->AISub != 0 || !a->Route.empty()) {
        a->WalkTime = ClampedLong(int64_t(a->WalkTime) + FrameElapsed);
        a->IdleTime = 0;
    } else {
        a->WalkTime = 0;
    }
    // Taken before RegisterActorCollision, after which the height is no longer relied on to be the
    // old one.
    const float zBefore = a->Z;
    RegisterActorCollision(mapIndex, self);
    a = MapActor(mapIndex, self);
    if (climbed) {
        if (a->Z < a->Floor) a->Z = a->Floor;
        // If the raised actor collides at its floor, it goes up by 4 from its old height instead,
        // the rise the step was tested with.
        if (TestShapeCollision(mapIndex, a->BodyShape, a->X, a->Y, a->Z, a->Direction, a->ScaleX, a->ScaleY,
                               a->ScaleZ, self, -1, -1)
                .Hit)
            a->Z = zBefore + 4;
    }
    const bool firstMove = !frame.Moved;
    frame.Moved = true;
    // Moved is set by the first advance of the frame, so a second completed step cannot ask for
    // yet another pass.
    return firstMove && a->StepRemaining <= 0;
}

// One movement pass; true when a completed step asks for a second.
bool MovementPass(int32_t mapIndex, int32_t self, CharacterFrame& frame, int32_t& t) {
    Actor* a = MapActor(mapIndex, self);
    if (a == nullptr) return false;
    if (!(a->StepRemaining > 0)) {
        SetActorBox(mapIndex, self, GetActorBounds(*a));
        // The same order as in NextCode: the post moves only when the route is what drives the
        // actor. Under other codes it stays put, which gives TowardPost a place to return to.
        if (a->Path.empty() && a->AutoMoveStyle == 0 && a->AISub == 0 && !a->Route.empty()) {
            // The post follows an actor walking its route.
            const double size = MovementCellSize(), offset = GameSettings.GridOffset;
            a->NavDirection = a->Direction;
            // Snaps to the movement grid: with size 32 and offset 0, x = 100 gives cell 3 and so
            // 96.
            a->NavCellX = ClampedLong(int64_t(ClampedRoundedLong((a->X - offset) / size)) * int64_t(size) + int64_t(offset));
            a->NavCellY = ClampedLong(int64_t(ClampedRoundedLong((a->Y - offset) / size)) * int64_t(size) + int64_t(offset));
        }
    }
    const bool actionRunning = ActionScriptRunning(*a);
    // Runs before a code is taken, so what the AI puts into Path or AISub can be used in this same
    // pass.
    if (a->CanMove == 1 && !actionRunning && (a->AIFlags & 1) != 0 && a->AIState != AISuspended)
        RunCharacterAI(mapIndex, self, frame);
    a = MapActor(mapIndex, self);
    if (a == nullptr) return false;
    if (a->Child < 0 && a->AutomaticControl == 1) RunAutoTurret(mapIndex, self, frame);
    a = MapActor(mapIndex, self);
    if (a == nullptr) return false;
    // Asked again after the AI and the turret, which may have changed the step. A step set up here
    // starts moving at once below.
    if (!(a->StepRemaining > 0)) TakeNextCode(mapIndex, self, actionRunning);
    a = MapActor(mapIndex, self);
    frame.StepUnderWay = a != nullptr && a->StepRemaining > 0;
    if (!frame.StepUnderWay) return false;
    return ContinueStep(mapIndex, self, frame, t);
}

}  // namespace

void RunMovementPass(int32_t map, int32_t actor, CharacterFrame& frame) {
    int32_t t = FrameElapsed;
    // The second pass gets the time left in t, and its own result is dropped, so an actor makes at
    // most two passes a frame.
    if (MovementPass(map, actor, frame, t)) MovementPass(map, actor, frame, t);
}

}  // namespace tk
