#pragma once

// The grid a search runs on and the searches of actors. Before each search
// the map's PathGrid is the CollisionGrid with everything the mover could run
// into painted in: other actors, doors that never open, pick-ups, the map's
// own blocking boxes, the zones it may not pass and the tiles of the
// buckets. The AI searches at every cell step, so the painted grid of a map
// is kept between searches and only what changed since the last one is
// painted again; the result is the same grid a full repaint gives. The
// PathGrid belongs to these searches: other code only replaces or clears it
// whole (a map read), which the kept grid notices.

#include "engine/model/game_map.h"

#include <calvix/records.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

// Path codes: a step in direction d (0 west, clockwise) moves and faces; a
// final turn only faces.
inline constexpr int32_t PathStepCode(int32_t d) { return (1 << (d + 2)) + 3; }
inline constexpr int32_t PathFaceCode(int32_t d) { return (1 << (d + 2)) + 2; }

// Rebuilds the map's PathGrid for the mover; otherActor (-1 none) is left
// out like the mover. With ignoreFriends a mover with a team does not see
// the actors of teams it is friendly toward.
void PreparePathGrid(int32_t mapIndex, int32_t mover, int32_t otherActor, bool ignoreFriends);

// The same grid painted from scratch, with nothing kept (to check the kept
// grid against).
void RepaintPathGrid(int32_t mapIndex, int32_t mover, int32_t otherActor, bool ignoreFriends);

// The direction (0 to 7) of the first step of the mover toward the target
// actor, or 8 when there is none.
int32_t FindPathToActor(int32_t mapIndex, int32_t mover, int32_t target, bool ignoreFriends);

// With nextStepOnly the direction of the first step toward the point, or 8.
// Otherwise the actor's Path becomes the steps to the point (top of the
// stack first), with a last face-only turn when finalDirection is 0 to 7:
// 8 when a path was stored, 0 when none was (no way there, or the actor
// stands in the point's cell, which empties its path). With raiseError a
// point it cannot reach raises an error naming the actor and both points.
int32_t FindActorPath(int32_t mapIndex, int32_t actor, bool nextStepOnly, int32_t targetX, int32_t targetY,
                      int32_t targetZ, int32_t finalDirection, bool ignoreFriends, bool closest, bool raiseError);

// The painted grids kept between searches, a few maps at a time.
struct PathGridCache;
struct PathGridCaches {
    std::vector<std::shared_ptr<PathGridCache>> Kept;
    uint64_t Uses = 0;  // the searches so far, to drop the longest unused
};
extern PathGridCaches KeptPathGrids;

}  // namespace tk
