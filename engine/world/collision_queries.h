#pragma once

// The run-time collision queries of a map: which of its objects take part,
// in which order they are tested against the geometry library, what counts
// as a hit and what is reported back. Each result index is -1 when nothing
// of its kind was hit, else the last one hit in list order. The queries
// change nothing and hold indices only; an actor or map index no list holds
// is taken as none.

#include "engine/model/game_map.h"

#include <array>
#include <cstdint>

namespace tk {

struct BoxCollision {
    bool Hit = false;
    int32_t Actor = -1, Door = -1, PickUp = -1, Zone = -1;
};

// Box and angle as the geometry library takes them. mover and otherActor
// are never tested (-1 none); the mover's own flags decide what may block it.
BoxCollision TestBoxCollision(int32_t mapIndex, const CollisionBox& box, float angle, int32_t mover,
                              int32_t otherActor, int32_t excludedDoor, int32_t excludedPickUp,
                              bool skipActorsAndDoors);

struct ShapeCollision {
    bool Hit = false;
    int32_t Actor = -1, Door = -1, Zone = -1;
};

// The shape placed at (x, y, z), turned and scaled.
ShapeCollision TestShapeCollision(int32_t mapIndex, const CollisionShape& shape, float x, float y, float z,
                                  float angle, float scaleX, float scaleY, float scaleZ, int32_t mover,
                                  int32_t otherActor, int32_t excludedDoor);

// What a line test looks at. On entry each index is a switch: -1 tests that
// kind, below -1 (callers use -2) leaves it out and unchanged. On return the
// tested kinds hold the last index hit (-1 none); tiles, zones and the grid
// report no index.
struct LineCollision {
    bool Hit = false;
    int32_t Actor = -1, Door = -1, PickUp = -1, BlockingBox = -1;
    int32_t Tiles = -1, Zones = -1, Grid = -1;
};

// The segment at a height. Actors of an excluded team are left out; a team
// below 0 excludes nobody.
void TestLineCollision(int32_t mapIndex, const CollisionRect& segment, float height,
                       const std::array<int32_t, 3>& excludedActors, const std::array<int32_t, 2>& excludedTeams,
                       int32_t excludedDoor, int32_t excludedPickUp, LineCollision& result);

struct ActorStep {
    bool Hit = false;     // the step is blocked
    CollisionBox Swept;   // the actor's box before and after the step
    int32_t Door = -1;    // the door hit
};

// Whether a step of an actor by distance in a direction (0 west, clockwise;
// diagonals move the full distance on both axes) is blocked. It moves
// nothing. faceDirection turns the shape to the step's direction;
// keepInBounds blocks a step whose box leaves the actor's RegionBox.
ActorStep MoveActorStep(int32_t mapIndex, int32_t actor, int32_t direction, float distance, float heightOffset,
                        bool faceDirection, bool keepInBounds, int32_t otherActor);

}  // namespace tk
