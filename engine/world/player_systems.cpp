/*
 * Finds the character the local player controls, then works out what lies within its action and
 * whether it operates a turret. The action boxes are placed from the actor's current bounds and
 * tested against the map's collision grid, and the reach test then reads those stored boxes. The
 * order matters: a reach test made before the boxes are placed would use those of an earlier
 * position. The chosen icon lives on the player, while the boxes live on the actor.
 */
#include "engine/world/player_systems.h"

#include "engine/base/long_arithmetic.h"
#include "engine/formats/effect_timeline.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/world/collision_grid.h"
#include "engine/world/game_loop.h"
#include "engine/world/input_system.h"
#include "engine/world/item_use.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/shell_port.h"
#include "engine/world/targets.h"

#include <calvix/calvix.h>

#include <cmath>

namespace tk {

namespace {

enum LifeStates : int32_t { Normal = 0, Dying = 2, Dead = 3 };
// How much higher a box in front may be raised to pass over an obstacle,
// and how far beyond the action box the reach over it goes.
constexpr int32_t LowObstacleHeight = 48;
constexpr double ReachOverDistance = 32;

// The local player when it controls a member whose actor is on the
// player's current map, with that map and actor.
struct Controlled {
    Player* player = nullptr;
    int32_t map = -1;
    int32_t actor = -1;
};

// A null player in the result stands for every failure, so callers test that one field before
// using map or actor. The pointer refers into Players and is good only while that list keeps its
// storage.
Controlled ControlledCharacter() {
    if (LocalPlayer < 0 || size_t(LocalPlayer) >= Players.size()) return {};
    Player& p = Players[size_t(LocalPlayer)];
    const int32_t actor = LocalControlledActor(p.MapIndex);
    if (actor < 0) return {};
    return {&p, p.MapIndex, actor};
}

// The box moved by (dx, dy), each sum rounded.
CollisionBox Moved(const CollisionBox& box, double dx, double dy) {
    CollisionBox moved = box;
    moved.x1 = ClampedRoundedLong(box.x1 + dx);
    moved.x2 = ClampedRoundedLong(box.x2 + dx);
    moved.y1 = ClampedRoundedLong(box.y1 + dy);
    moved.y2 = ClampedRoundedLong(box.y2 + dy);
    return moved;
}

bool MeetsGrid(const GameMap& map, const CollisionBox& box) {
    return calvix::IntersectArrayRect(CollisionHead(map), box, 0) != 0;
}

void PlaceActionBoxes(int32_t mapIndex, Actor& a) {
    const double c = std::cos(double(a.Direction)), s = std::sin(double(a.Direction));
    const CollisionBox bounds = GetActorBounds(a);
    a.ActionBox = Moved(bounds, c * (double(bounds.x2) - bounds.x1), s * (double(bounds.y2) - bounds.y1));
    // Cleared before the early returns, so that an obstacle met at an earlier position no longer
    // extends the reach.
    a.ReachOverObstacle = 0;
    if (!MeetsGrid(Maps[mapIndex], a.ActionBox)) return;
    CollisionBox raised = a.ActionBox;
    raised.z1 = ClampedLong(int64_t(raised.z1) + LowObstacleHeight);
    raised.z2 = ClampedLong(int64_t(raised.z2) + LowObstacleHeight);
    // If the box still meets the grid 48 units higher, the obstacle is too tall to reach over. The
    // raised box serves for this test alone: ReachBox is made from the unraised one and keeps its
    // height.
    if (MeetsGrid(Maps[mapIndex], raised)) return;
    a.ReachBox = Moved(a.ActionBox, c * ReachOverDistance, s * ReachOverDistance);
    a.ReachOverObstacle = -1;
}

bool CanShowIcons(const Actor& a) {
    return a.CanMove == 1 && a.NoRect == 0 && a.InVehicle == -1 && a.LifeState == Normal;
}

// The icon of the last actor in reach that answers an action; -1 none.
int32_t ActionIconInReach(int32_t mapIndex, int32_t actorIndex) {
    const std::vector<Actor>& actors = Maps[mapIndex].Actors;
    const Actor& a = actors[size_t(actorIndex)];
    if (!CanShowIcons(a)) return -1;
    int32_t icon = -1;
    for (size_t j = 0; j < actors.size(); ++j) {
        const Actor& other = actors[j];
        if (other.NonExistent != 0 || int32_t(j) == actorIndex) continue;
        const bool dead = other.LifeState == Dead;
        // The dead skip these two tests, so a body without a collision rectangle or inside a
        // vehicle can still offer its icon.
        if (!dead && (other.NoRect != 0 || other.InVehicle != -1)) continue;
        const int32_t event = dead ? BuiltInSymbols.TriggerActorChecked : BuiltInSymbols.TriggerActorAction;
        if (!IsInList(other.Triggers, event) || !InActionReach(a, other)) continue;
        // The loop goes on after a match, so a later actor in the list replaces an earlier one,
        // whatever its distance.
        icon = dead ? other.DeadActionIconIndex : other.ActionIconIndex;
    }
    return icon;
}

}  // namespace

// Tests the other actor's transformed body shape, not its bounding box. ReachBox counts only while
// ReachOverObstacle is set, since it keeps old coordinates otherwise.
bool InActionReach(const Actor& a, const Actor& other) {
    auto meetsBox = [&other](const CollisionBox& box) {
        return calvix::IntersectCollisionRect(other.BodyShape, other.X, other.Y, other.Z, other.Direction,
                                              other.ScaleX, other.ScaleY, other.ScaleZ, box, 0) != 0;
    };
    return meetsBox(a.ActionBox) ||
           calvix::IntersectCollisionCollision(other.BodyShape, other.X, other.Y, other.Z, other.Direction,
                                               other.ScaleX, other.ScaleY, other.ScaleZ, a.BodyShape, a.X, a.Y,
                                               a.Z, a.Direction, a.ScaleX, a.ScaleY, a.ScaleZ) != 0 ||
           (a.ReachOverObstacle != 0 && meetsBox(a.ReachBox));
}

void RunActionRectsSystem() {
    const Controlled c = ControlledCharacter();
    if (c.player == nullptr) return;
    // The boxes are placed even when icons are switched off, because InActionReach depends on
    // them. ActionEffect then keeps its last value.
    PlaceActionBoxes(c.map, Maps[c.map].Actors[size_t(c.actor)]);
    if (GameSettings.MarkActionTargets == 0) return;
    Player& p = *c.player;
    const int32_t previous = p.ActionEffect;
    p.ActionEffect = ActionIconInReach(c.map, c.actor);
    // Playback restarts on a change only; resetting it on each call would hold the icon at its
    // beginning.
    if (p.ActionEffect == previous) return;
    ResetEffectPlayback(p.ActionEffectPlayback, p.ActionEffect);
    p.ActionEffectTime = 0;
}

void RunHeldItemsSystem() {
    const Controlled c = ControlledCharacter();
    if (c.player == nullptr) return;
    Actor& a = Maps[c.map].Actors[size_t(c.actor)];
    if (!a.Path.empty()) return;
    // This comes after the path test, so an actor walking a path keeps its WalkTime even when it
    // cannot act.
    if (a.CanMove != 1 || a.LifeState == Dying || a.LifeState == Dead || a.NonExistent != 0 ||
        Shell().BuiltInMessageBoxOpen()) {
        a.WalkTime = 0;
        return;
    }
    if (a.InTurret < 0) return;
    LoopStep = 2;
    // The turret must be on the same map, under manual control and able to move. The shot takes
    // the turret's facing, not the gunner's.
    const Actor* turret = MapActor(c.map, a.InTurret);
    if (turret == nullptr || turret->ManualControl != 1 || turret->CanMove == 0) return;
    UseHeldItem(c.map, a.InTurret, 0, turret->Direction, 1.0f, false, false);
}

}  // namespace tk
