#pragma once

// Putting an actor somewhere: its collision box and the height of the ground
// under it follow (RegisterActorCollision), it can be put on the navigation
// grid at the nearest free point (SnapActorToGrid), and driven velocities
// grow toward a limit or fade back to zero (StepToward).

#include "engine/model/game_map.h"

#include <calvix/records.h>

#include <cstdint>

namespace tk {

// The ground under a box on the map: the highest of the terrain heights
// blended at its four corner points that lie on the map's cells; 0 for a box
// narrower than 2 units; with no corner on the cells 0 when the floor
// boundary is closed, else NoFloorHeight. A corner point whose blend leans
// on a grid point without ground has no ground itself.
float FloorUnder(const GameMap& map, const calvix::CollisionBox& box);

// Recomputes the actor's floor and marks it ActorMoved; its collision box
// follows unless an automatic step is under way, whose box stays while its
// buckets hold the actor's placed box. On the global map (-1) the floor is 0
// and the box empty. Nothing for a map or actor that is not there.
void RegisterActorCollision(int32_t mapIndex, int32_t actorIndex);

// While one lives, RegisterActorCollision gives a box of the same map and
// the same x and y extent as the one before the floor found for that one:
// for a fall and the landing that follow it with nothing run between, so
// that the ground cannot have changed. Not to be held across a script.
class FloorKeeping {
public:
    FloorKeeping();
    ~FloorKeeping();
    FloorKeeping(const FloorKeeping&) = delete;
    FloorKeeping& operator=(const FloorKeeping&) = delete;
};

// After a change of the actor's shape that renews nothing else (a new
// scale): the placed box becomes its box, with its buckets; mid-step the
// step's box stays while its buckets hold the placed box. Floor and
// ActorMoved stay.
// Nothing on the global map or for a map or actor that is not there.
void RenewActorBuckets(int32_t mapIndex, int32_t actorIndex);

// GridOffset + k x GridCellSize nearest to v, halves to even.
float SnapToGrid(float v);

// Moves the actor to the nearest free point of the navigation grid around
// it (its own snapped point, then the eight around, then the square of 32
// units around) and registers it there: true. False, and the actor stays,
// when none is free. otherActor (-1 none) is left out of the collision test.
bool SnapActorToGrid(int32_t mapIndex, int32_t actorIndex, int32_t otherActor);

// Hands the game's grid cell size and height limit (MinimumCeiling) to the
// geometry library; run when a game state is linked, whose cell size is
// always 16.
void LinkGridSettings();

// Moves value over this frame's FrameElapsed toward upper (input 1, at
// rateUp) or lower (input -1, at rateDown), or back toward 0 (input 0, at
// decayAbove from above and decayBelow from below); a rateUp of 0 jumps. Any
// other input changes nothing.
void StepToward(int32_t input, float& value, float upper, float lower, float rateUp, float rateDown,
                float decayAbove, float decayBelow);

}  // namespace tk
