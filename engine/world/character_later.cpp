/*
 * Carries out an actor's action request, its fall and landing, its contacts with actors, zones and
 * pick-ups, and its trigger scan. The four entry points share a CharacterFrame, which brings in
 * the results of the move and, through TouchReported, limits the frame to one reported touch.
 * RunTriggerScan reads that flag to forget the last touched actor, so it belongs after the steps
 * that report touches. Many steps fire events whose scripts may move or remove actors, doors and
 * zones; the code therefore works with indices and looks things up again after a script. Changes
 * of height are followed by RegisterActorCollision, so that the collision tests find the actor at
 * its new place.
 */
#include "engine/world/character_later.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/language/builtin_symbols.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/collision_grid.h"
#include "engine/world/collision_queries.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/map_moves.h"
#include "engine/world/pickups_doors.h"
#include "engine/world/placement.h"
#include "engine/world/player_systems.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/sprite_pose.h"
#include "engine/world/terraformation.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tk {

namespace {

enum LifeStates : int32_t { Normal = 0, Jumping = 1, Dying = 2, Dead = 3 };
constexpr int32_t DeadPose = 13;
// VehicleType bits: flying and sustaining actors are spared gravity, a
// submerging one may stay below height 0.
constexpr int32_t FliesBit = 4, SustainsBit = 0x20, SubmergesBit = 8;

[[gnu::always_inline]] inline GameMap* MapAt(int32_t map) {
    return map >= 0 && Maps.Contains(map) ? &Maps[map] : nullptr;
}

// Good only until anything runs a script. Asked at every step of every actor.
[[gnu::always_inline]] inline Actor* ActorAt(int32_t map, int32_t actor) {
    GameMap* m = MapAt(map);
    return m != nullptr && actor >= 0 && size_t(actor) < m->Actors.size() ? &m->Actors[size_t(actor)] : nullptr;
}

// An index beyond the player list gives nullptr as well, so such an actor is treated like one
// without a player: it needs no key for doors and collects nothing.
Player* PlayerOf(const Actor& actor) {
    const int32_t p = actor.PlayerIndex;
    return p >= 0 && size_t(p) < Players.size() ? &Players[size_t(p)] : nullptr;
}

// RunActionRequest reads ActionHandled once, before its four scans. Marking it here therefore does
// not stop the scans under way, and several things in reach can answer the same request.
void TakeUpAction(int32_t map, int32_t actor) {
    if (const Actor* a = ActorAt(map, actor))
        if (Player* player = PlayerOf(*a)) player->ActionHandled = true;
}

bool HasTrigger(const std::vector<EventTrigger>& triggers, int32_t event) {
    return std::any_of(triggers.begin(), triggers.end(), [event](const EventTrigger& t) { return t.Event == event; });
}

bool ShapeMeetsBox(const Actor& a, const CollisionBox& box) {
    return calvix::IntersectCollisionRect(a.BodyShape, a.X, a.Y, a.Z, a.Direction, a.ScaleX, a.ScaleY, a.ScaleZ, box,
                                          0) != 0;
}

bool BoxesMeet(const CollisionBox& a, const CollisionBox& b) { return calvix::IntersectRectRect(a, 0, b, 0) != 0; }

ShapeCollision TestPlacedShape(int32_t map, int32_t actor) {
    const Actor& a = Maps[map].Actors[size_t(actor)];
    return TestShapeCollision(map, a.BodyShape, a.X, a.Y, a.Z, a.Direction, a.ScaleX, a.ScaleY, a.ScaleZ, actor, -1,
                              -1);
}

// Visits the entries of a list of the map or of the actor by index, the
// map, the actor and the list looked up again before each entry, since the
// visit may run scripts that change any of them; ends when the actor or
// the entry is gone or the visit answers false.
template <typename List, typename Visit>
void WalkByIndex(int32_t map, int32_t actor, List list, Visit visit) {
    // Entries appended by a script during the walk are visited too, while one that slides down
    // into an index already passed is not. The references handed to visit hold only until it runs
    // a script; after that it must use the index.
    for (int32_t i = 0;; ++i) {
        Actor* a = ActorAt(map, actor);
        if (a == nullptr) return;
        auto& entries = list(Maps[map], *a);
        if (size_t(i) >= entries.size() || !visit(*a, entries[size_t(i)], i)) return;
    }
}

constexpr auto Doors = [](GameMap& m, Actor&) -> std::vector<Door>& { return m.Doors; };
constexpr auto PickUps = [](GameMap& m, Actor&) -> std::vector<PickUp>& { return m.PickUps; };
constexpr auto Zones = [](GameMap& m, Actor&) -> std::vector<Zone>& { return m.Zones; };
constexpr auto Actors = [](GameMap& m, Actor&) -> std::vector<Actor>& { return m.Actors; };

RelatedValues RelatedActorValue(int32_t actor) {
    RelatedValues related = NoRelated;
    related[RelatedActor] = actor;
    return related;
}

// Whether other stops the actor: it exists, has a hit rectangle and blocks,
// rides no vehicle, lives, and is not of the actor's own team.
bool Blocks(int32_t map, int32_t other, int32_t actor) {
    const Actor* o = ActorAt(map, other);
    const Actor* a = ActorAt(map, actor);
    if (o == nullptr || a == nullptr) return false;
    if (o->NonExistent != 0 || o->NoRect != 0 || o->Block == 0 || o->InVehicle >= 0) return false;
    if (o->LifeState == Dying || o->LifeState == Dead) return false;
    // An actor without a team (-1) stops everyone. Without the first test two actors of team -1
    // would count as team mates and pass through each other.
    return o->TeamIndex == -1 || o->TeamIndex != a->TeamIndex;
}

// The touch of other reported on both (only on other with OwnTouchOnly).
void ReportTouch(int32_t map, int32_t actor, int32_t other, CharacterFrame& frame) {
    // Both marks are set before the events fire, so that NewTouch turns down further touches in
    // this frame whatever the scripts do.
    frame.TouchReported = true;
    if (Actor* a = ActorAt(map, actor)) a->LastTouchedActor = other;
    FireEntityEvent(ScriptOwnerKind::Actor, other, BuiltInSymbols.TriggerActorTouchedActor, map,
                    RelatedActorValue(actor));
    if (GameSettings.LegacyCollisionOnResponsibleActor == 0)
        FireEntityEvent(ScriptOwnerKind::Actor, actor, BuiltInSymbols.TriggerActorTouchedActor, map,
                        RelatedActorValue(other));
}

bool NewTouch(const Actor& a, int32_t other, const CharacterFrame& frame) {
    return other >= 0 && !frame.TouchReported && other != a.LastTouchedActor;
}

// ---- Action request ----

bool HoldsKey(const Actor& a, int32_t key) {
    // A key worn as equipment opens a door as well as one in the inventory, and an actor without a
    // player can hold one only as equipment.
    const Player* player = PlayerOf(a);
    if (player != nullptr)
        for (const InventoryEntry& entry : player->Inventory)
            if (entry.ItemIndex == key) return true;
    return std::any_of(a.Equipment.begin(), a.Equipment.end(),
                       [key](const EquipmentSlot& slot) { return slot.ItemIndex == key; });
}

void RunSystemScript(int32_t map, int32_t script, const QString& first, const QString& second, int32_t actor,
                     int32_t door) {
    // The arguments are written into the script's own parameter list, which is widened to two
    // entries first if it declares fewer. The locked-door script gets the door reference and an
    // empty text, the code script gets the code and then the reference.
    std::vector<ScriptVariable>& parameters = GlobalScripts[size_t(script)].Parameters;
    if (parameters.size() < 2) parameters.resize(2);
    parameters[0].Value = Variant(first);
    parameters[1].Value = Variant(second);
    RelatedValues related = RelatedActorValue(actor);
    related[RelatedDoor] = door;
    RunEventScript(ScriptOwnerKind::System, script, 0, -1, map, related, true, true);
}

void ActOnDoor(int32_t map, int32_t actor, int32_t d) {
    // The door's own script runs first and may remove the door or the actor, so both are looked up
    // again before the lock is considered.
    RunEventScript(ScriptOwnerKind::Door, d, 0, -1, map, RelatedActorValue(actor), true, true);
    GameMap* m = MapAt(map);
    const Actor* a = ActorAt(map, actor);
    // m is null only when the map is gone; then a is null too, and the test ends before m is read.
    if (a == nullptr || size_t(d) >= m->Doors.size()) return;
    const Door& door = m->Doors[size_t(d)];
    // An actor without a player opens the door regardless of key and code.
    if (PlayerOf(*a) == nullptr) {
        OpenDoor(map, d, a->Direction, actor);
        return;
    }
    // Door "D" on map "M" becomes "|M:D".
    const QString reference = QStringLiteral("|") + m->Name + QStringLiteral(":") + door.Name;
    // The key comes before the code: on a door with both, an actor lacking the key gets the locked
    // script and is not asked for the code.
    if (door.KeyItemIndex >= 0 && !HoldsKey(*a, door.KeyItemIndex)) {
        RunSystemScript(map, DoorLockedSystemScript, reference, QString(), actor, d);
        TakeUpAction(map, actor);
        return;
    }
    const QString code = door.RequiredCode.trimmed();
    if (code.isEmpty()) {
        OpenDoor(map, d, a->Direction, actor);
        return;
    }
    RunSystemScript(map, DoorCodeSystemScript, code, reference, actor, d);
    TakeUpAction(map, actor);
}

void ActOnDoors(int32_t map, int32_t actor) {
    LoopStep = 10;
    WalkByIndex(map, actor, Doors, [&](const Actor& a, const Door& door, int32_t d) {
        if (door.NoRect == 0 && BoxesMeet(door.Box, a.ActionBox)) ActOnDoor(map, actor, d);
        return true;
    });
}

void ActOnChests(int32_t map, int32_t actor) {
    LoopStep = 9;
    WalkByIndex(map, actor, PickUps, [&](const Actor& a, const PickUp& chest, int32_t p) {
        // A pick-up whose ReturnTimer is 1 or more is passed over. The EffectIndex test applies to
        // the action request alone; TakeTouchedPickUps does not make it.
        if (chest.EffectIndex >= 0 && chest.ReturnTimer < 1 && BoxesMeet(chest.Box, a.ActionBox)) {
            TakePickUp(map, actor, p);
            TakeUpAction(map, actor);
        }
        return true;
    });
}

void FireZoneAction(int32_t map, int32_t actor, int32_t zone, int32_t event) {
    FireEntityEvent(ScriptOwnerKind::Zone, zone, event, map, RelatedActorValue(actor));
    TakeUpAction(map, actor);
}

void ActOnZones(int32_t map, int32_t actor) {
    LoopStep = 8;
    WalkByIndex(map, actor, Zones, [&](const Actor& a, const Zone& zone, int32_t z) {
        if (zone.NoRect != 0) return true;
        // Read before any event fires, because the zone reference may no longer hold once the
        // script of the action above has run.
        const bool beside = HasTrigger(zone.Triggers, BuiltInSymbols.TriggerZoneActionBeside);
        // The action above tests the actor's body shape against the zone, the one beside tests its
        // ActionBox. A zone with both triggers can fire both in one request, the second judged by
        // the places after the first script.
        if (HasTrigger(zone.Triggers, BuiltInSymbols.TriggerZoneActionAbove) && ShapeMeetsBox(a, ZoneBox(zone))) {
            FireZoneAction(map, actor, z, BuiltInSymbols.TriggerZoneActionAbove);
            // The script may have moved the actor or changed the zones.
            const Actor* after = ActorAt(map, actor);
            const std::vector<Zone>& zones = Maps[map].Zones;
            if (after == nullptr || size_t(z) >= zones.size()) return false;
            if (beside && BoxesMeet(ZoneBox(zones[size_t(z)]), after->ActionBox))
                FireZoneAction(map, actor, z, BuiltInSymbols.TriggerZoneActionBeside);
        } else if (beside && BoxesMeet(ZoneBox(zone), a.ActionBox)) {
            FireZoneAction(map, actor, z, BuiltInSymbols.TriggerZoneActionBeside);
        }
        return true;
    });
}

void ActOnActors(int32_t map, int32_t actor) {
    LoopStep = 7;
    WalkByIndex(map, actor, Actors, [&](const Actor& a, const Actor& other, int32_t o) {
        if (other.NonExistent != 0) return true;
        const bool dead = other.LifeState == Dead;
        const int32_t event = dead ? BuiltInSymbols.TriggerActorChecked : BuiltInSymbols.TriggerActorAction;
        // A dead actor can be checked even without a hit rectangle or while in a vehicle; a living
        // one must have a rectangle and ride nothing.
        if (!HasTrigger(other.Triggers, event) || (!dead && (other.NoRect != 0 || other.InVehicle != -1)))
            return true;
        if (InActionReach(a, other)) {
            FireEntityEvent(ScriptOwnerKind::Actor, o, event, map, RelatedActorValue(actor));
            TakeUpAction(map, actor);
        }
        return true;
    });
}

// ---- Vertical motion ----

int32_t HitPoints(const Actor& a) { return a.StatisticValues.empty() ? 0 : a.StatisticValues[0].Current; }

// The length of the body sprite's dead pose when the actor shows it, else 0.
int32_t DeadPoseLength(int32_t map, int32_t actor) {
    const Actor& a = Maps[map].Actors[size_t(actor)];
    const int32_t body = a.SpritePartIndex[PartBody];
    if (body < 0) return 0;
    int32_t pose = -1, frame = 0;
    ChooseSpritePose(map, actor, PartBody, body, AngleToDirection(a.Direction), pose, frame, PartArms);
    const std::vector<SpriteSet>& bodies = SpriteSets[PartBody];
    if (pose != DeadPose || size_t(body) >= bodies.size() || bodies[size_t(body)].Poses.size() <= size_t(DeadPose))
        return 0;
    const SpritePose& dead = bodies[size_t(body)].Poses[size_t(DeadPose)];
    // Multiplied in 64 bits before clamping: 8 frames of 100 give 800, and a product too large for
    // 32 bits does not wrap.
    return ClampedLong(int64_t(dead.FrameCount) * int64_t(dead.FrameDuration));
}

// What touching ground does to the actor's state: the dying without hit
// points die (and play their dead pose), the dead with hit points and
// everyone else stand again.
void ChangeStateOnLanding(int32_t map, int32_t actor) {
    Actor& a = Maps[map].Actors[size_t(actor)];
    if (a.LifeState == Dying && HitPoints(a) < 1) {
        // The state changes before the length is asked for, since DeadPoseLength answers 0 unless
        // the pose chosen for the actor is already the dead one.
        a.LifeState = Dead;
        a.DyingTime = DeadPoseLength(map, actor);
    } else if (a.LifeState != Dead || HitPoints(a) > 0) {
        a.LifeState = Normal;
    }
}

bool SparedGravity(const Actor& a) {
    // Flying and sustaining count only in the states Normal and Jumping, so a dying flier falls.
    // An actor on a support that moves vertically is spared too, whatever its state.
    if ((a.LifeState == Normal || a.LifeState == Jumping) && (a.VehicleType & (FliesBit | SustainsBit)) != 0)
        return true;
    return std::any_of(a.Supports.begin(), a.Supports.end(), [](const Push& p) { return p.VelocityZ != 0; });
}

void Fall(int32_t map, int32_t actor) {
    Actor& a = Maps[map].Actors[size_t(actor)];
    // A jump is pulled at an eighth of the usual rate. Over a frame of 10, VelocityZ drops by 5
    // GravityUnit while jumping and by 40 otherwise, and Z then moves with the velocity already
    // lowered.
    const double g = a.LifeState == Jumping ? 0.5 : 4.0;
    a.VelocityZ = float(double(a.VelocityZ) - g * GravityUnit * FrameElapsed);
    a.Z = float(double(a.Z) + double(a.VelocityZ) * FrameElapsed);
    RegisterActorCollision(map, actor);
}

// Puts the actor back on its ground or the floor boundary: true when it
// was put back.
bool PutOnGround(int32_t map, int32_t actor) {
    Actor& a = Maps[map].Actors[size_t(actor)];
    const bool belowFloor = a.Z < a.Floor;
    // The boundary at height 0 holds up only actors in the state Normal that do not submerge;
    // jumping, dying and dead ones can pass below it.
    const bool belowBoundary = Maps[map].Boundaries[SideFloor] != 0 && a.Z < 0 && (a.VehicleType & SubmergesBit) == 0 &&
                               a.LifeState == Normal;
    if (!belowFloor && !belowBoundary) return false;
    // The actor's own floor goes before the boundary. With Z 20 and Floor 30 it is put at 30; with
    // Z -3, Floor -10 and the floor boundary set, it is put at 0.
    a.Z = belowFloor ? a.Floor : 0;
    RegisterActorCollision(map, actor);
    Maps[map].Actors[size_t(actor)].VelocityZ = 0;
    return true;
}

// With nothing under it the actor stops at the fall-out height, once.
bool FallOut(int32_t map, int32_t actor) {
    Actor& a = Maps[map].Actors[size_t(actor)];
    const float limit = FallOutHeight(a);
    if (!(a.Z < limit)) return false;
    a.Z = limit;
    a.VelocityZ = 0;
    // MoveVertically returns early while this is set and the actor is not above the limit, so the
    // error is reported once for each fall.
    a.FallenOut = 1;
    RegisterActorCollision(map, actor);
    const Actor& fallen = Maps[map].Actors[size_t(actor)];
    Session().ReportError(QStringLiteral("Actor \"%1\" (%2) fell out of map \"%3\" at (%4, %5); it stays there until "
                                         "a script moves it.")
                              .arg(fallen.Name)
                              .arg(actor)
                              .arg(Maps[map].Name)
                              .arg(double(fallen.X))
                              .arg(double(fallen.Y)));
    return true;
}

// The collision after the move: touches reported, a fall onto something
// stopped on top of it, a rise into something undone. The rise out of an
// obstacle ends at the top of the map.
void SettleAfterMove(int32_t map, int32_t actor, float z0, bool landed, CharacterFrame& frame) {
    // The limit that ends the loop below: each climbing pass raises Z, and at this height the
    // actor goes back to z0 instead of climbing on.
    const float top = float((int64_t(Maps[map].UpperZ) + 2) * CellUnits);
    for (;;) {
        Actor* a = ActorAt(map, actor);
        if (a == nullptr) return;
        const ShapeCollision hit = TestPlacedShape(map, actor);
        const int32_t touched = hit.Actor;
        if (!hit.Hit) {
            if (!landed && NewTouch(*a, touched, frame)) ReportTouch(map, actor, touched, frame);
            return;
        }
        if (!landed) {
            if (NewTouch(*a, touched, frame)) {
                ReportTouch(map, actor, touched, frame);
                // The script may have made the other actor passable, so the place is tested again.
                // This cannot repeat without end: ReportTouch set TouchReported, and NewTouch is
                // false from then on.
                if (!Blocks(map, touched, actor)) continue;
                if ((a = ActorAt(map, actor)) == nullptr) return;
            }
            // The speed is halved once, in the pass that lands. A fall at -0.6 becomes -0.3 and
            // climbs out below; one at -0.1 becomes -0.05, is set to 0 and goes back to z0.
            a->VelocityZ /= 2;
            if (std::fabs(a->VelocityZ) < 0.1f) a->VelocityZ = 0;
            ChangeStateOnLanding(map, actor);
            if ((a = ActorAt(map, actor)) == nullptr) return;
        }
        // Only an actor still moving down climbs on top of the obstacle. One that was rising, or
        // has no vertical speed left, is returned to the height it had before the move.
        if (a->VelocityZ < 0 && a->Z < top) {
            // Climbs to the next whole height and tests again: from 12.4, trunc gives 12 and the
            // sum 13, then 14 if 13 still collides.
            a->Z = float(RoundUp(std::trunc(double(a->Z)) + 1));
            RegisterActorCollision(map, actor);
            if (!landed) {
                ChangeStateOnLanding(map, actor);
                landed = true;
            }
            continue;
        }
        a->Z = z0;
        RegisterActorCollision(map, actor);
        return;
    }
}

void MoveVertically(int32_t map, int32_t actor, CharacterFrame& frame) {
    Actor& a = Maps[map].Actors[size_t(actor)];
    if (a.FallenOut != 0) {
        // Inert until a script lifts it back.
        if (!(a.Z > FallOutHeight(a))) return;
        a.FallenOut = 0;
    }
    const bool down = a.LifeState == Dying || a.LifeState == Dead;
    // An actor that already overlaps something before the move is left at its height. The dying
    // and the dead skip this test, so that they can still come down.
    if (!down && TestPlacedShape(map, actor).Hit) return;
    const float z0 = a.Z;
    bool put = false;
    {
        // The fall and the landing see the same ground.
        FloorKeeping keep;
        if (!SparedGravity(a)) Fall(map, actor);
        put = PutOnGround(map, actor);
    }
    bool landed = false;
    if (put) {
        const Actor& b = Maps[map].Actors[size_t(actor)];
        const bool lying = (b.LifeState == Dying || b.LifeState == Dead) && HitPoints(b) < 1;
        // The ordinary case of an actor at rest: with Z and Floor both 32, gravity pulls it below
        // 32, PutOnGround returns it to 32, and nothing has changed. The jumping, and the dying or
        // dead without hit points, go on, since landing may still change their state.
        if (z0 == b.Floor && b.LifeState != Jumping && !lying) return;
        ChangeStateOnLanding(map, actor);
        landed = true;
    } else if (FallOut(map, actor)) {
        return;
    }
    SettleAfterMove(map, actor, z0, landed, frame);
}

// ---- Contacts ----

void ReportMoveResults(int32_t map, int32_t actor, CharacterFrame& frame) {
    LoopStep = 4;
    bool stopped = frame.Blocked;
    const int32_t met = frame.FirstActorTouched;
    if (const Actor* a = ActorAt(map, actor); a != nullptr && NewTouch(*a, met, frame)) {
        ReportTouch(map, actor, met, frame);
        // Asked after the touch events: a script that makes the other actor passable also cancels
        // the report of a solid obstacle. The zone test below does the same for a zone that has
        // lost its rectangle.
        if (!Blocks(map, met, actor)) stopped = false;
    }
    const int32_t zone = frame.FirstZoneTouched;
    if (zone >= 0 && GameSettings.LegacyNoTouchInBlockingZones == 0) {
        FireEntityEvent(ScriptOwnerKind::Zone, zone, BuiltInSymbols.TriggerZoneTouchedActor, map,
                        RelatedActorValue(actor));
        const GameMap* m = MapAt(map);
        if (m != nullptr && size_t(zone) < m->Zones.size() && m->Zones[size_t(zone)].NoRect != 0) stopped = false;
    }
    if (stopped) {
        FireEntityEvent(ScriptOwnerKind::Actor, actor, BuiltInSymbols.TriggerActorTouchedSolid, map, NoRelated);
    } else if (met >= 0) {
        // Reached when an actor was met but nothing stops the mover any more; its walk time is
        // then taken from the frame.
        if (Actor* a = ActorAt(map, actor)) a->WalkTime = frame.WalkValue;
    }
}

void TakeTouchedPickUps(int32_t map, int32_t actor) {
    LoopStep = 3;
    WalkByIndex(map, actor, PickUps, [&](const Actor& a, const PickUp& pickUp, int32_t p) {
        // Checked anew at each pick-up, because the script of the one before may have taken the
        // actor's rectangle or its player away. Answering false ends the whole walk.
        if (a.NoRect != 0 || PlayerOf(a) == nullptr) return false;
        if (pickUp.ReturnTimer < 1 && ShapeMeetsBox(a, pickUp.Box)) TakePickUp(map, actor, p);
        return true;
    });
    LoopStep = 2;
}

// The zone sees the actor leave from every entry that holds it.
void LeaveZone(int32_t map, int32_t actor, int32_t z) {
    constexpr auto inside = [](GameMap&, Actor& a) -> std::vector<int32_t>& { return a.Zones; };
    WalkByIndex(map, actor, inside, [&](const Actor&, int32_t& entry, int32_t) {
        if (entry != z) return true;
        // Freed before the event, so the script finds the actor already out of the zone. The entry
        // is set to -1 rather than erased, which keeps the walk's indices in step and leaves a
        // place for EnterZone to reuse.
        entry = -1;
        FireEntityEvent(ScriptOwnerKind::Zone, z, BuiltInSymbols.TriggerZoneLeftActor, map, RelatedActorValue(actor));
        return true;
    });
}

// The actor enters the zone; true when the zone took it to its target map.
bool EnterZone(int32_t map, int32_t actor, int32_t z) {
    // The zone is noted before its event fires. Freed entries are filled first, so going in and
    // out repeatedly does not lengthen the list.
    std::vector<int32_t>& zones = Maps[map].Actors[size_t(actor)].Zones;
    const auto freed = std::find(zones.begin(), zones.end(), -1);
    if (freed != zones.end()) *freed = z;
    else zones.push_back(z);
    FireEntityEvent(ScriptOwnerKind::Zone, z, BuiltInSymbols.TriggerZoneTouchedActor, map, RelatedActorValue(actor));
    const GameMap* m = MapAt(map);
    Actor* a = ActorAt(map, actor);
    if (a == nullptr || size_t(z) >= m->Zones.size() || PlayerOf(*a) == nullptr) return false;
    const Zone& zone = m->Zones[size_t(z)];
    const int32_t target = zone.Destination.Kind;
    if (target < 0) return false;
    // The new position is set before the change of map, and zone is not used after it.
    a->X = float(zone.DestinationX), a->Y = float(zone.DestinationY), a->Z = float(zone.DestinationZ);
    MoveActorToMap(actor, map, target, false, false);
    return true;
}

void UpdateZones(int32_t map, int32_t actor) {
    LoopStep = 1;
    WalkByIndex(map, actor, Zones, [&](const Actor& a, const Zone& zone, int32_t z) {
        // A zone that neither carries this actor nor listens for touching or leaving is skipped,
        // and so is not entered in the actor's list.
        const bool carries = PlayerOf(a) != nullptr && zone.Destination.Kind >= 0;
        if (!carries && !HasTrigger(zone.Triggers, BuiltInSymbols.TriggerZoneLeftActor) &&
            !HasTrigger(zone.Triggers, BuiltInSymbols.TriggerZoneTouchedActor))
            return true;
        // A zone without a rectangle counts as outside, so an actor standing in one that loses its
        // rectangle leaves it at the next update.
        const bool inside = zone.NoRect == 0 && ShapeMeetsBox(a, ZoneBox(zone));
        const bool known = std::find(a.Zones.begin(), a.Zones.end(), z) != a.Zones.end();
        if (!inside) LeaveZone(map, actor, z);
        // Taken to another place, it is done with this map's zones.
        else if (!known) return !EnterZone(map, actor, z);
        return true;
    });
}

// ---- Trigger scan ----

struct EdgeTests {
    bool map = false, camera = false;
};

EdgeTests OfferTriggers(int32_t map, int32_t actor) {
    EdgeTests asked;
    constexpr auto triggers = [](GameMap&, Actor& a) -> std::vector<EventTrigger>& { return a.Triggers; };
    WalkByIndex(map, actor, triggers, [&](const Actor&, const EventTrigger& trigger, int32_t t) {
        // Interval, condition and changed triggers go to RunEventScript at once. Edge triggers are
        // merely noted, so several of a kind lead to one test after the walk.
        const int32_t event = trigger.Event;
        if (event == BuiltInSymbols.TriggerActorInterval || event == BuiltInSymbols.TriggerActorCondition ||
            event == BuiltInSymbols.TriggerActorChanged)
            RunEventScript(ScriptOwnerKind::Actor, actor, t, -1, map, NoRelated, true, true);
        else if (event == BuiltInSymbols.TriggerActorCrossedMapEdge || event == BuiltInSymbols.TriggerActorLeftEnteredMap)
            asked.map = true;
        else if (event == BuiltInSymbols.TriggerActorCrossedCameraEdge ||
                 event == BuiltInSymbols.TriggerActorLeftEnteredCamera)
            asked.camera = true;
        return true;
    });
    return asked;
}

// Converting a float beyond the int32_t range is undefined, hence the clamp first: -5 gives 0 and
// 3e9 gives 2147483647.
int32_t Extent(float units) { return int32_t(std::clamp(double(units), 0.0, 2147483647.0)); }

// Fires the crossing event when the actor newly straddles the edge, and
// the left-or-entered event when it comes to lie on the other side of it.
void ReportEdge(int32_t map, int32_t actor, bool touching, bool outsidePart, uint8_t Actor::*crossing,
                uint8_t Actor::*inside, int32_t crossedEvent, int32_t leftEnteredEvent) {
    Actor* a = ActorAt(map, actor);
    if (a == nullptr) return;
    // The crossing flag stays set while the actor straddles the edge, so the event fires once per
    // crossing. It is set before the event, and the actor is looked up again afterwards for the
    // second test.
    if (touching && outsidePart) {
        if (a->*crossing == 0) {
            a->*crossing = 1;
            FireEntityEvent(ScriptOwnerKind::Actor, actor, crossedEvent, map, NoRelated);
        }
    } else {
        a->*crossing = 0;
    }
    a = ActorAt(map, actor);
    if (a == nullptr || a->*inside == uint8_t(touching ? 1 : 0)) return;
    a->*inside = touching ? 1 : 0;
    FireEntityEvent(ScriptOwnerKind::Actor, actor, leftEnteredEvent, map, NoRelated);
}

void TestMapEdge(int32_t map, int32_t actor, const CollisionBox& box, const CharacterFrame& frame) {
    const int32_t w = Extent(frame.MapWidth), h = Extent(frame.MapHeight), d = Extent(frame.MapDepth);
    const CollisionBox mapBox{0, 0, w, h, 0, d};
    const bool touching = BoxesMeet(mapBox, box);
    // Touching the limit exactly is still inside. On a map 640 wide, a box from x 600 to 640 lies
    // within, while one from 630 to 650 straddles the edge.
    const bool outsidePart = box.x1 < 0 || box.y1 < 0 || box.z1 < 0 || box.x2 > w || box.y2 > h || box.z2 > d;
    ReportEdge(map, actor, touching, outsidePart || !touching, &Actor::CrossingMapEdge, &Actor::InMap,
               BuiltInSymbols.TriggerActorCrossedMapEdge, BuiltInSymbols.TriggerActorLeftEnteredMap);
}

// A point projected through a view's last drawing, as D3DX projects it.
std::array<double, 2> Project(const InterfaceField& view, double x, double y, double z) {
    // Multiplies a row vector by a matrix stored row by row, so world, view and projection apply
    // in the order written.
    auto times = [](const std::array<double, 4>& v, const std::array<float, 16>& m) {
        std::array<double, 4> r{};
        for (size_t c = 0; c < 4; ++c)
            for (size_t k = 0; k < 4; ++k) r[c] += v[k] * double(m[k * 4 + c]);
        return r;
    };
    std::array<double, 4> v = times(times(times({x, y, z, 1}, view.LastWorld), view.LastView), view.LastProjection);
    const FieldViewport& port = view.LastViewport;
    // Dividing by the fourth component gives -1 to 1 across the view, with y pointing up. In a
    // viewport at 0, 0 of 800 by 600, the values 0 and 0.5 give x 400 and y 150.
    return {port.X + (1 + v[0] / v[3]) * port.Width / 2, port.Y + (1 - v[1] / v[3]) * port.Height / 2};
}

void TestCameraEdge(int32_t map, int32_t actor, const CollisionBox& box) {
    bool visible = false, outsidePart = false;
    // An empty list to refer to when the map has no entry in Viewers, so the loop binds a
    // reference instead of copying. Without a usable viewer both flags stay false and ReportEdge
    // takes the actor as out of the camera.
    static const std::vector<Viewer> none;
    // Nothing below runs a script.
    for (const Viewer& viewer : size_t(map) < Viewers.size() ? Viewers[size_t(map)] : none) {
        if (viewer.Interface < 0 || !Maps.Contains(viewer.Interface)) continue;
        const std::vector<InterfaceField>& fields = Maps[viewer.Interface].Fields;
        if (viewer.Field < 0 || size_t(viewer.Field) >= fields.size()) continue;
        const InterfaceField& view = fields[size_t(viewer.Field)];
        if (view.ViewMatricesValid == 0) continue;
        // The bits of corner choose between the box's limits: 1 for x, 2 for y, 4 for z. Corner 5
        // is x2, y1, z2.
        for (int corner = 0; corner < 8; ++corner) {
            const std::array<double, 2> p =
                Project(view, (corner & 1) != 0 ? box.x2 : box.x1, (corner & 2) != 0 ? box.y2 : box.y1,
                        (corner & 4) != 0 ? box.z2 : box.z1);
            // A corner behind a perspective eye projects to no number: outside.
            const bool inside = p[0] >= 0 && p[1] >= 0 && p[0] < view.LastViewport.Width &&
                                p[1] < view.LastViewport.Height;
            (inside ? visible : outsidePart) = true;
        }
    }
    ReportEdge(map, actor, visible, outsidePart, &Actor::CrossingCameraEdge, &Actor::InCamera,
               BuiltInSymbols.TriggerActorCrossedCameraEdge, BuiltInSymbols.TriggerActorLeftEnteredCamera);
}

}  // namespace

// The limit is one cell below height 0, or the actor's floor where that is lower. With C for
// CellUnits, a floor at -3C gives -3C, while a floor at 2C or none gives -C.
float FallOutHeight(const Actor& actor) {
    const float belowLowest = -float(CellUnits);
    return HasFloor(actor.Floor) ? std::min(actor.Floor, belowLowest) : belowLowest;
}

void RunActionRequest(int32_t map, int32_t actor, CharacterFrame& /*frame*/) {
    const Actor* a = ActorAt(map, actor);
    if (a == nullptr || a->CanMove != 1 || a->ActionRequest == 0) return;
    const Player* player = PlayerOf(*a);
    if (player == nullptr || !player->ActionHandled) {
        ActOnDoors(map, actor);
        ActOnChests(map, actor);
        ActOnZones(map, actor);
        ActOnActors(map, actor);
    }
    // The request is cleared even when nothing was in reach or the player's action was already
    // handled. An actor that cannot move returns earlier and keeps its request.
    if (Actor* after = ActorAt(map, actor)) after->ActionRequest = 0;
}

void RunVerticalMotion(int32_t map, int32_t actor, CharacterFrame& frame) {
    if (ActorAt(map, actor) == nullptr) return;
    LoopStep = 12;
    MoveVertically(map, actor, frame);
    // Runs after the landing, so a dead pose begun in this frame already loses the frame's time:
    // 800 becomes 784 after 16. A negative FrameElapsed takes nothing off.
    if (Actor* a = ActorAt(map, actor); a != nullptr && a->DyingTime > 0)
        a->DyingTime = std::max(0, a->DyingTime - std::max(FrameElapsed, 0));
}

void RunContactSteps(int32_t map, int32_t actor, CharacterFrame& frame) {
    if (ActorAt(map, actor) == nullptr) return;
    ReportMoveResults(map, actor, frame);
    Actor* a = ActorAt(map, actor);
    // An actor that stood still skips the pick-up and zone scans. ActorMoved stands in for
    // frame.Moved when the actor was displaced outside its own step.
    if (a == nullptr || (!frame.Moved && (a->RunFlags & ActorMoved) == 0)) return;
    TakeTouchedPickUps(map, actor);
    if ((a = ActorAt(map, actor)) == nullptr) return;
    // Cleared before the zones are updated, so a move flagged by a zone's script survives and is
    // scanned at the next call.
    a->RunFlags &= ~ActorMoved;
    UpdateZones(map, actor);
}

void RunTriggerScan(int32_t map, int32_t actor, CharacterFrame& frame) {
    if (ActorAt(map, actor) == nullptr) return;
    const EdgeTests asked = OfferTriggers(map, actor);
    if (asked.map || asked.camera) {
        const Actor* a = ActorAt(map, actor);
        if (a == nullptr) return;
        // Measured after the triggers above have run, so it includes their moves. Both edge tests
        // share this box, even if a script of the map test moves the actor.
        const CollisionBox box = GetActorBounds(*a);
        if (asked.map) TestMapEdge(map, actor, box, frame);
        if (asked.camera && ActorAt(map, actor) != nullptr) TestCameraEdge(map, actor, box);
    }
    // After a frame without a reported touch the memory is cleared, so touching the same actor
    // later counts as new again.
    if (Actor* a = ActorAt(map, actor); a != nullptr && !frame.TouchReported) a->LastTouchedActor = -1;
}

}  // namespace tk
