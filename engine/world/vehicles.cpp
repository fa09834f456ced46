/*
 * Puts actors into vehicles and turrets and takes them out again. The link has two sides: the
 * vehicle's Child names one rider, and the rider's InVehicle or InTurret names the vehicle, so
 * entering sets both and leaving clears both. A player's party shares a vehicle, with InVehicle
 * set on its members but Child naming only the actor that boarded. ExitVehicle looks for a free
 * spot before it changes anything, then unlinks, places and lands each rider. RunVehicleMain is
 * the way in from scripts and checks the vehicle's key before boarding.
 */
#include "engine/world/vehicles.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/language/builtin_symbols.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/character_ai.h"
#include "engine/world/collision_queries.h"
#include "engine/world/placement.h"
#include "engine/world/sprite_pose.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace tk {
namespace {

constexpr float HalfTurn = std::numbers::pi_v<float>;

// The sign is tested before the cast, since -1 as a size_t would be a huge index.
bool Holds(const GameMap& map, int32_t index) { return index >= 0 && size_t(index) < map.Actors.size(); }

// The player of an actor in a party, -1 none.
int32_t PartyPlayer(const Actor& actor) {
    return actor.PlayerIndex >= 0 && size_t(actor.PlayerIndex) < Players.size() ? actor.PlayerIndex : -1;
}

// A negative index means no set and is skipped. The old set goes off before the new one goes on,
// so if both name the same set it ends enabled.
void SwitchInputSet(int32_t player, const Reference& off, const Reference& on) {
    if (off.Index >= 0) World().EnableInputSet(player, off.Index, false);
    if (on.Index >= 0) World().EnableInputSet(player, on.Index, true);
}

// Requires both sides of the link to be free, so that entering cannot overwrite another rider or
// leave an actor in two places.
bool CanBoard(const GameMap& map, int32_t actorIndex, int32_t vehicleIndex) {
    if (!Holds(map, actorIndex) || !Holds(map, vehicleIndex) || actorIndex == vehicleIndex) return false;
    const Actor& actor = map.Actors[size_t(actorIndex)];
    const Actor& vehicle = map.Actors[size_t(vehicleIndex)];
    return actor.InVehicle < 0 && actor.InTurret < 0 && vehicle.Child < 0 && !vehicle.NonExistent;
}

struct Point {
    float x, y;
};

// Half the width and half the height of the pose the vehicle's body shows
// facing its way.
std::pair<float, float> HalfPoseSize(int32_t mapIndex, int32_t vehicleIndex) {
    const Actor& vehicle = Maps[mapIndex].Actors[size_t(vehicleIndex)];
    const int32_t body = vehicle.SpritePartIndex[PartBody];
    int32_t pose = 0, frame = 0;
    ChooseSpritePose(mapIndex, vehicleIndex, PartBody, body, AngleToDirection(vehicle.Direction), pose, frame,
                     PartArms);
    const std::vector<SpriteSet>& bodies = SpriteSets[PartBody];
    // Without such a body or pose the half sizes are 0, and SearchExit then steps out by
    // ExitMargin alone.
    if (body < 0 || size_t(body) >= bodies.size() || pose < 0 || size_t(pose) >= bodies[size_t(body)].Poses.size())
        return {0, 0};
    const SpritePose& shown = bodies[size_t(body)].Poses[size_t(pose)];
    return {float(shown.FrameWidth) / 2, float(shown.FrameHeight) / 2};
}

// Nothing stands on the way from the vehicle to the point, and the rider's
// shape fits there at the vehicle's height, turned and scaled as it is.
bool FreeExit(int32_t mapIndex, int32_t riderIndex, int32_t vehicleIndex, Point p) {
    const Actor& vehicle = Maps[mapIndex].Actors[size_t(vehicleIndex)];
    const CollisionRect segment{ClampedRoundedLong(vehicle.X), ClampedRoundedLong(vehicle.Y), ClampedRoundedLong(p.x), ClampedRoundedLong(p.y)};
    LineCollision line;
    line.Zones = -2;
    TestLineCollision(mapIndex, segment, 0, {riderIndex, vehicleIndex, -1}, {-1, -1}, -1, -1, line);
    if (line.Hit) return false;
    const Actor& rider = Maps[mapIndex].Actors[size_t(riderIndex)];
    return !TestShapeCollision(mapIndex, rider.BodyShape, p.x, p.y, vehicle.Z, vehicle.Direction, vehicle.ScaleX,
                               vehicle.ScaleY, vehicle.ScaleZ, riderIndex, -1, -1)
                .Hit;
}

// The first free side the vehicle lets riders out on: left, right, back,
// front.
std::optional<Point> SearchExit(int32_t mapIndex, int32_t riderIndex, int32_t vehicleIndex) {
    const auto [halfWidth, halfHeight] = HalfPoseSize(mapIndex, vehicleIndex);
    const Actor& vehicle = Maps[mapIndex].Actors[size_t(vehicleIndex)];
    const float a = vehicle.Direction, x = vehicle.X, y = vehicle.Y;
    const int32_t exits = vehicle.Exits;
    struct Side {
        int32_t bit;
        float angle, distance;
    };
    // Tried in this order, not in the order of the bits. Angles are relative to the vehicle's
    // direction, with y growing downwards. For direction 0 and a pose 64 wide and 32 high, left is
    // angle -pi/2, so the point is (x, y - 16 - ExitMargin); front is (x + 32 + ExitMargin, y).
    const Side sides[] = {
        {1, a - HalfTurn / 2, halfHeight + ExitMargin},
        {4, a + HalfTurn / 2, halfHeight + ExitMargin},
        {8, a + HalfTurn, halfWidth + ExitMargin},
        {2, a, halfWidth + ExitMargin},
    };
    for (const Side& side : sides) {
        // Exits is a bit mask: the value 5 allows left and right only.
        if ((exits & side.bit) == 0) continue;
        const Point p{x + side.distance * std::cos(side.angle), y + side.distance * std::sin(side.angle)};
        if (FreeExit(mapIndex, riderIndex, vehicleIndex, p)) return p;
    }
    return std::nullopt;
}

bool HitPointsUsedUp(const Actor& actor) {
    if (actor.StatisticValues.empty()) return false;
    const StatisticValue& hp = actor.StatisticValues[0];
    // Statistic 0 counts as the hit points; with a maximum of 0 there are none to use up, so the
    // answer is false.
    return hp.Current <= 0 && hp.Maximum > 0;
}

// How a rider comes down from the vehicle it left.
void LandRider(Actor& rider, const Actor& vehicle, bool searched) {
    rider.Z = vehicle.Z;
    // Only a searched exit from a vehicle with a body and higher than 32 comes here, and both
    // returns skip the hit-point rule below. Without a JumpOutExits bit the rider just keeps the
    // exit spot at the vehicle's height; with one it is moved from that spot to the vehicle's X
    // and 96 less in Y, and given a VelocityZ.
    if (searched && vehicle.SpritePartIndex[PartBody] >= 0 && vehicle.Z > 32) {
        if ((vehicle.Exits & JumpOutExits) == 0) return;
        rider.X = vehicle.X;
        rider.Y = vehicle.Y - 96;
        rider.VelocityZ = 0.16f;
        rider.LifeState = 1;
        return;
    }
    // Reached by low vehicles and unsearched exits: a vehicle with no hit points left changes a
    // rider in LifeState 0 to 1, unless its VehicleType has the NeverJumps bit.
    if (HitPointsUsedUp(vehicle) && rider.LifeState == 0 && (rider.VehicleType & NeverJumps) == 0) rider.LifeState = 1;
}

bool HoldsItem(const std::vector<InventoryEntry>& entries, int32_t item) {
    for (const InventoryEntry& entry : entries)
        if (entry.ItemIndex == item) return true;
    return false;
}

bool HasKey(const Actor& actor, int32_t key) {
    // The inventory searched is the local player's, whoever the actor is; the equipment below is
    // the actor's own.
    if (LocalPlayer >= 0 && size_t(LocalPlayer) < Players.size() && HoldsItem(Players[size_t(LocalPlayer)].Inventory, key))
        return true;
    for (const EquipmentSlot& slot : actor.Equipment)
        if (slot.ItemIndex == key) return true;
    return false;
}

}  // namespace

void EnterVehicle(int32_t mapIndex, int32_t actorIndex, int32_t vehicleIndex, bool keepInput) {
    GameMap& map = Maps[mapIndex];
    if (!CanBoard(map, actorIndex, vehicleIndex)) return;
    Actor& actor = map.Actors[size_t(actorIndex)];
    const int32_t player = PartyPlayer(actor);
    ForgetLookOutRiders();
    if (player < 0) {
        actor.InVehicle = vehicleIndex;
    } else {
        // This loop also sets InVehicle of the boarding actor itself, which therefore has to be in
        // its player's party list. Members without an actor on this map are passed over.
        for (const PartyMemberRecord& member : Players[size_t(player)].Party)
            if (Holds(map, member.ActorIndex)) map.Actors[size_t(member.ActorIndex)].InVehicle = vehicleIndex;
        if (!keepInput) SwitchInputSet(player, GameSettings.GameInput, GameSettings.VehicleInput);
    }
    // Names the boarding actor alone; ExitVehicle starts from it when no rider is given.
    map.Actors[size_t(vehicleIndex)].Child = actorIndex;
}

void EnterTurret(int32_t mapIndex, int32_t actorIndex, int32_t turretIndex) {
    GameMap& map = Maps[mapIndex];
    if (!CanBoard(map, actorIndex, turretIndex)) return;
    Actor& actor = map.Actors[size_t(actorIndex)];
    // Unlike a vehicle, a turret takes just this actor; the rest of its party stays outside.
    actor.InTurret = turretIndex;
    if (const int32_t player = PartyPlayer(actor); player >= 0) {
        map.Actors[size_t(turretIndex)].Turning = 0;
        SwitchInputSet(player, GameSettings.GameInput, GameSettings.TurretInput);
    }
    map.Actors[size_t(turretIndex)].Child = actorIndex;
}

void ExitTurret(int32_t mapIndex, int32_t gunnerIndex, int32_t turretIndex) {
    GameMap& map = Maps[mapIndex];
    // Either index may be negative and is then read from the other side of the link. If both are,
    // nothing resolves and the Holds test returns.
    if (gunnerIndex < 0 && Holds(map, turretIndex)) gunnerIndex = map.Actors[size_t(turretIndex)].Child;
    if (turretIndex < 0 && Holds(map, gunnerIndex)) turretIndex = map.Actors[size_t(gunnerIndex)].InTurret;
    if (!Holds(map, gunnerIndex) || !Holds(map, turretIndex)) return;
    Actor& gunner = map.Actors[size_t(gunnerIndex)];
    Actor& turret = map.Actors[size_t(turretIndex)];
    // Both sides must agree before either is cut, so a mismatched pair cannot free a turret that
    // another gunner holds.
    if (gunner.InTurret != turretIndex || turret.Child != gunnerIndex) return;
    turret.Child = -1;
    gunner.InTurret = -1;
    if (const int32_t player = PartyPlayer(gunner); player >= 0)
        SwitchInputSet(player, GameSettings.TurretInput, GameSettings.GameInput);
}

void ExitVehicle(int32_t mapIndex, int32_t riderIndex, int32_t vehicleIndex, bool noSearch, bool keepControls) {
    if (!Maps.Contains(mapIndex)) return;
    {
        const GameMap& map = Maps[mapIndex];
        if (riderIndex < 0 && Holds(map, vehicleIndex)) riderIndex = map.Actors[size_t(vehicleIndex)].Child;
        if (vehicleIndex < 0 && Holds(map, riderIndex)) vehicleIndex = map.Actors[size_t(riderIndex)].InVehicle;
        if (!Holds(map, riderIndex) || !Holds(map, vehicleIndex)) return;
        // Only the rider's side is compared, so any party member aboard can be the one named, not
        // just the vehicle's Child.
        if (map.Actors[size_t(riderIndex)].InVehicle != vehicleIndex) return;
    }
    // Without a body there is no pose to measure, so the riders come out at the vehicle's own
    // position, as with noSearch.
    const bool search = !noSearch && Maps[mapIndex].Actors[size_t(vehicleIndex)].SpritePartIndex[PartBody] >= 0;
    Point spot{Maps[mapIndex].Actors[size_t(vehicleIndex)].X, Maps[mapIndex].Actors[size_t(vehicleIndex)].Y};
    if (search) {
        const std::optional<Point> found = SearchExit(mapIndex, riderIndex, vehicleIndex);
        // Nothing has been changed yet, so with no free side the riders stay aboard with their
        // controls as they were.
        if (!found) {
            if (PlayingFlag && Session().SpeechEnabled()) Session().Speak(NoWayOutText, SpeakAtOnceFlags);
            return;
        }
        spot = *found;
    }
    GameMap& map = Maps[mapIndex];
    Actor& vehicle = map.Actors[size_t(vehicleIndex)];
    // Clears the rider's last steering, so that it does not go on acting on the empty vehicle;
    // keepControls leaves it and the input sets alone.
    if (!keepControls) vehicle.Accelerating = vehicle.Turning = vehicle.Strafing = vehicle.Rising = 0;
    vehicle.Child = -1;
    const int32_t player = PartyPlayer(map.Actors[size_t(riderIndex)]);
    if (player >= 0 && !keepControls) SwitchInputSet(player, GameSettings.VehicleInput, GameSettings.GameInput);
    // The named rider comes first and is left out of the party loop, so it is listed once; members
    // that are not in this vehicle are dropped in the loop below.
    std::vector<int32_t> riders{riderIndex};
    if (player >= 0)
        for (const PartyMemberRecord& member : Players[size_t(player)].Party)
            if (member.ActorIndex != riderIndex && Holds(map, member.ActorIndex)) riders.push_back(member.ActorIndex);
    for (const int32_t index : riders) {
        Actor& rider = Maps[mapIndex].Actors[size_t(index)];
        if (rider.InVehicle != vehicleIndex) continue;
        rider.InVehicle = -1;
        rider.X = spot.x, rider.Y = spot.y;
        rider.Z = Maps[mapIndex].Actors[size_t(vehicleIndex)].Z;
        // A quarter turn, pi/2, faces towards growing y.
        rider.Direction = HalfTurn / 2;
        // Only the named rider is tried on the grid. The other riders, and a named rider whose
        // snap returns false, have their collision registered at the spot as it is.
        if (index != riderIndex || !SnapActorToGrid(mapIndex, index, vehicleIndex))
            RegisterActorCollision(mapIndex, index);
        Actor& landing = Maps[mapIndex].Actors[size_t(index)];
        // Taken after the snap, so that collision is registered again only if LandRider itself
        // moved the actor, as jumping out does.
        const float x = landing.X, y = landing.Y;
        LandRider(landing, Maps[mapIndex].Actors[size_t(vehicleIndex)], search);
        if (landing.X != x || landing.Y != y) RegisterActorCollision(mapIndex, index);
    }
    // Fired once for the whole party, after every rider has been placed; exits without a search
    // and riders outside a party raise no event.
    if (search && player >= 0) {
        RelatedValues related = NoRelated;
        related[RelatedActor] = riderIndex;
        FireEntityEvent(ScriptOwnerKind::Actor, vehicleIndex, BuiltInSymbols.TriggerActorExited, mapIndex, related);
    }
}

void RunVehicleMain() {
    if (CallStack.empty()) Fail(QStringLiteral("Incorrect usage of VEHICLEMAIN."));
    // The top call frame supplies both sides: its own actor boards, and its related actor is the
    // vehicle.
    const CallFrame& frame = TopFrame();
    const int32_t mapIndex = frame.MapIndex, actorIndex = frame.ThisActor, vehicleIndex = frame.Related[RelatedActor];
    if (!Maps.Contains(mapIndex) || !Holds(Maps[mapIndex], actorIndex) || !Holds(Maps[mapIndex], vehicleIndex))
        Fail(QStringLiteral("Incorrect usage of VEHICLEMAIN."));
    const GameMap& map = Maps[mapIndex];
    const Actor& vehicle = map.Actors[size_t(vehicleIndex)];
    const int32_t key = vehicle.KeyItemIndex;
    // A negative KeyItemIndex means the vehicle needs no key.
    if (key >= 0 && !HasKey(map.Actors[size_t(actorIndex)], key)) {
        std::vector<ScriptVariable>& parameters = GlobalScripts[LockedSystemScript].Parameters;
        // Grows the list to the two entries written below but never shortens it, so further
        // parameters are kept.
        if (parameters.size() < 2) parameters.resize(2);
        parameters[0].Value = Variant(QString());
        // For map "Harbour" and vehicle "Truck" the text is "|Harbour:Truck".
        parameters[1].Value = Variant(QStringLiteral("|") + map.Name + QStringLiteral(":") + vehicle.Name);
        RelatedValues related = NoRelated;
        related[RelatedActor] = actorIndex;
        // Runs in place of boarding: the return below leaves the actor outside the vehicle.
        RunEventScript(ScriptOwnerKind::System, LockedSystemScript, 0, -1, mapIndex, related, true, true);
        return;
    }
    // Boarding can still be declined by CanBoard, for instance when the vehicle already has a
    // rider; nothing is then changed.
    EnterVehicle(mapIndex, actorIndex, vehicleIndex, false);
}

}  // namespace tk
