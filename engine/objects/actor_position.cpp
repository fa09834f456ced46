// The actor table's names that place an actor, turn it, drive its movement
// inputs and physics and test where it would collide.

#include "engine/objects/actor_position.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/language/keyword_parsers.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/objects/object_properties.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/support_procedures.h"
#include "engine/script/value_ops.h"
#include "engine/world/collision_grid.h"
#include "engine/world/collision_queries.h"
#include "engine/world/map_moves.h"
#include "engine/world/placement.h"
#include "engine/world/play_operations.h"
#include "engine/world/targets.h"

#include <array>

namespace tk {

// One code is an eighth of a turn: 2 gives 1.5708 - 3.1416 = -1.5708, and 4 gives 0. The range is
// not checked, and 8 comes out near +pi, the same facing as 0, so a caller for which 8 means "no
// direction" has to test for it first, as Position does.
float DirectionAngle(int32_t direction) { return float(direction) * 0.7853982f - 3.1415927f; }

QString DirectionName(int32_t direction) {
    // The order has to follow the direction codes, clockwise from west, because the code itself is
    // the index; opposite directions lie four apart.
    static const std::array<const char16_t*, 8> names = {u"Left",  u"LeftUp",    u"Up",   u"RightUp",
                                                         u"Right", u"RightDown", u"Down", u"LeftDown"};
    if (direction < 0 || direction > 7) return {};
    return QString::fromUtf16(names[size_t(direction)]);
}

namespace {

// Goes by the kind the call's target is addressed as, not by anything stored in the actor record.
bool IsVehicleOrTurret(const PropertyCall& call) {
    return call.Target.ObjectType == ObjectType::Vehicle || call.Target.ObjectType == ObjectType::Turret;
}

bool SetFlag(const PropertyCall& call) { return ParseBoolean(ValueText(call.NewValue), true) != 0; }

// A map a script names, loaded when it is not yet; errors raised.
int32_t MapArgument(const PropertyCall& call, int32_t i) {
    return ValueToLong(ResolveMapId(call.TextArgument(i), true, true).Value);
}

// A coordinate as the angle helpers take it: the script's rounding.
int32_t Whole(float v) { return ValueToLong(Variant(v)); }

// --- Position --------------------------------------------------------------

template <float Actor::*coordinate>
void PlaceCoordinate(int32_t map, int32_t actor, const Variant& value) {
    // Converted before the actor is touched, so a value that is refused leaves the coordinate as
    // it was.
    const float v = ValueToSingle(value);
    // The index is used unchecked here, so the actor has to exist already; Coordinate ensures that
    // by calling TargetActor first.
    Maps[map].Actors[size_t(actor)].*coordinate = v;
    // Comes after the write: the call is given only map and index, so the new coordinate has to be
    // in the record by then.
    RegisterActorCollision(map, actor);
}

// One handler per axis, chosen by the member pointer. A read binds the field itself, while a set
// goes through PlaceCoordinate so that the collision entry follows the actor.
template <float Actor::*coordinate>
void Coordinate(PropertyCall& call) {
    if (!call.IsSet) {
        call.Binding = FieldBinding::Of(call.TargetActor().*coordinate);
        return;
    }
    call.TargetActor();  // the subscript error for an actor that is not there
    PlaceCoordinate<coordinate>(call.MapIndex, call.Index, call.NewValue);
}

// A copy of where an actor stood and faced, held by value so that it outlives changes to the actor
// list between the two stages.
struct Place {
    float X, Y, Z, Angle;
};

// The second stage of placing: the actor goes to the named map with its new
// place; the record it leaves on another map gets its old place back.
void PlaceOnMap(PropertyCall& call, Place old) {
    const int32_t source = call.MapIndex, index = call.Index;
    const int32_t target = MapArgument(call, 0);
    const int32_t moved = MoveActorToMap(index, source, target, false, false);
    // With no change of map there is no record left behind, and after a failed move the actor
    // keeps the new place written in the first stage.
    if (target == source || moved < 0) return;
    // The move ran scripts that may have grown this list: looked up again.
    if (Actor* husk = MapActor(source, index)) {
        // The first stage wrote the new place into this very record. If X went from 100 to 516
        // before the move, the record left on the source map goes back to 100 here.
        husk->X = old.X, husk->Y = old.Y, husk->Z = old.Z;
        husk->Direction = old.Angle;
    }
}

Place Remember(const Actor& a) { return {a.X, a.Y, a.Z, a.Direction}; }

// The old place is captured by copy because the handler's locals are gone when the second stage
// runs; map and index come from the later call.
void LaterPlaceOnMap(PropertyCall& call, const Place& old) {
    call.Later = [old](PropertyCall& later) { PlaceOnMap(later, old); };
}

// The arguments depend on the target's kind. A DynamicObject gives three coordinates starting at
// argument 0 and stays on its map, with no second stage; the other kinds name a map in argument 0
// and are placed from argument 1 on.
void Position(PropertyCall& call) {
    Actor& a = call.TargetActor();
    // Has to be copied before the first assignment, since a refers to the live record.
    const Place old = Remember(a);
    switch (call.Target.ObjectType) {
        case ObjectType::DynamicObject:
            a.X = call.SingleArgument(0), a.Y = call.SingleArgument(1), a.Z = call.SingleArgument(2);
            return;
        case ObjectType::Vehicle:
            a.X = call.SingleArgument(1), a.Y = call.SingleArgument(2);
            a.Direction = call.SingleArgument(3);
            break;
        default: {
            // The centre of the cell whose corner the script gives.
            const float x = 16 + call.SingleArgument(1), y = 16 + call.SingleArgument(2);
            const float z = call.SingleArgument(3);
            // Parsed before anything is assigned, so a direction that raises an error leaves the
            // actor where it stood.
            const int32_t direction = ParseDirection(call.Argument(4), true, true);
            a.X = x, a.Y = y, a.Z = z;
            // Code 8 keeps the present facing; without the test DirectionAngle would turn the
            // actor west.
            if (direction != 8) a.Direction = DirectionAngle(direction);
        }
    }
    LaterPlaceOnMap(call, old);
}

// Takes X and Y exactly as given, without the 16 units Position adds for characters. For actors
// other than a DynamicObject, argument 3 says whether a height and a facing follow; when it is
// false, both keep their values.
void Position2(PropertyCall& call) {
    Actor& a = call.TargetActor();
    const Place old = Remember(a);
    a.X = call.SingleArgument(1), a.Y = call.SingleArgument(2);
    if (call.Target.ObjectType == ObjectType::DynamicObject) {
        a.Z = call.SingleArgument(3);
    } else if (call.BooleanArgument(3)) {
        const float z = call.SingleArgument(4);
        // A vehicle gives its facing as a plain angle, other kinds as a direction that is
        // converted to one.
        const float angle = call.Target.ObjectType == ObjectType::Vehicle
                                ? call.SingleArgument(5)
                                : DirectionAngle(ParseDirection(call.Argument(5), false, true));
        a.Z = z, a.Direction = angle;
    }
    LaterPlaceOnMap(call, old);
}

// Takes all three coordinates as given for every kind. The facing changes only when argument 4 is
// true, and argument 5 is then an angle in the stored unit, not a direction name.
void Position3(PropertyCall& call) {
    Actor& a = call.TargetActor();
    const Place old = Remember(a);
    a.X = call.SingleArgument(1), a.Y = call.SingleArgument(2), a.Z = call.SingleArgument(3);
    if (call.BooleanArgument(4)) call.TargetActor().Direction = call.SingleArgument(5);
    LaterPlaceOnMap(call, old);
}

void Map(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot change the map this way."));
    call.Get = Variant(call.TargetMap().Name);
}

void InMap(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetActor().InMap); }
void InCamera(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetActor().InCamera); }

void Floor(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot change the percieved level of the floor."));
    call.Get = Variant(call.TargetActor().Floor);
}

// Loading the map may run scripts, so the test is a second stage.
void TestCollision(PropertyCall& call) {
    const int32_t target = MapArgument(call, 0);
    const float x = call.SingleArgument(1), y = call.SingleArgument(2), z = call.SingleArgument(3);
    const float rotation = call.SingleArgument(4);
    // Looked up only after the map argument is resolved: scripts run by loading a map may grow the
    // actor list, and an earlier reference could then dangle.
    const Actor& a = call.TargetActor();
    // The actor's own body never counts on its own map.
    const int32_t ignored = target == call.MapIndex ? call.Index : -1;
    const ShapeCollision hit =
        TestShapeCollision(target, a.BodyShape, x, y, z, rotation, a.ScaleX, a.ScaleY, a.ScaleZ, ignored, -1, -1);
    call.Get = Variant(int32_t(hit.Hit ? 1 : 0));
}
void Collision(PropertyCall& call) { call.Later = TestCollision; }

// --- Facing ----------------------------------------------------------------

void Direction(PropertyCall& call) {
    // Vehicles and turrets read and set the angle itself. Other kinds work in the eight
    // directions, so an angle between two of them reads back as a direction name and its exact
    // value is lost.
    Actor& a = call.TargetActor();
    const bool turnsFreely = IsVehicleOrTurret(call);
    if (call.IsSet) {
        a.Direction = turnsFreely ? ParseRotation(call.NewValue, true)
                                  : DirectionAngle(ParseDirection(call.NewValue, false, true));
    } else {
        call.Get = turnsFreely ? Variant(a.Direction) : Variant(DirectionName(AngleToDirection(a.Direction)));
    }
}

// Binds the raw angle whatever the target's kind, so a character's exact facing can be read and
// set here, unlike through Direction.
void DirectionAngleX(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Direction); }
void DirectionAngleY(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().DirectionAngleY); }

// Axis 0 turns the actor on the ground, 1 tilts it up or down.
void FaceToward(PropertyCall& call, int32_t axis, int32_t x, int32_t y, int32_t z) {
    Actor& a = call.TargetActor();
    if (axis == 0) a.Direction = AngleToPoint(Whole(a.X), Whole(a.Y), x, y);
    // The tilt is measured in the X-Z plane; the Y distance plays no part in it.
    if (axis == 1) a.DirectionAngleY = AngleToPoint(Whole(a.X), Whole(a.Z), x, z);
}

void FaceActor(PropertyCall& call) {
    // A character whatever the target's kind.
    const int32_t other = ValueToLong(ResolveCharacterId(call.TextArgument(0), call.MapIndex, true, false).Value);
    const int32_t axis = ParseAxis(call.TextArgument(1), true);
    const Actor* o = MapActor(call.MapIndex, other);
    // Has to come before the coordinates are read, as the lookup gives null for an index that is
    // not on the map.
    if (o == nullptr) call.RaiseIndexOutOfRange();
    FaceToward(call, axis, Whole(o->X), Whole(o->Y), Whole(o->Z));
}

void FaceLocation(PropertyCall& call) {
    const int32_t x = call.LongArgument(0), y = call.LongArgument(1), z = call.LongArgument(2);
    FaceToward(call, ParseAxis(call.TextArgument(3), true), x, y, z);
}

void MovementToDirection(PropertyCall& call) {
    const float angle = GetMovementAngle(call.MapIndex, call.Index);
    call.TargetActor().Direction = angle;
}

// --- Movement inputs and physics -------------------------------------------

void Accelerating(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Accelerating); }
void MovementX(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().MovementX); }
void MovementY(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().MovementY); }
void MovementZ(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().MovementZ); }
void Turning(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Turning); }
void Strafing(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Strafing); }
void Rising(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Rising); }

// Omitted arguments do not all mean the same. With one argument turning and rising both become 0;
// with two, rising keeps its current value; with three, all are set. Everything is converted
// before the first field is written.
void ChangeKeyMove(PropertyCall& call) {
    const int16_t accelerating = ValueToInteger(call.Argument(0));
    const int16_t turning = call.HasArgument(1) ? ValueToInteger(call.Argument(1)) : int16_t{0};
    Actor& a = call.TargetActor();
    const int16_t rising = call.HasArgument(2) ? ValueToInteger(call.Argument(2)) : call.HasArgument(1) ? a.Rising
                                                                                                        : int16_t{0};
    a.Accelerating = accelerating, a.Turning = turning, a.Rising = rising;
}

void Speed(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Speed); }
void Velocity(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Velocity); }

// An actor that cannot move may still leave the ground when the legacy setting is on. Jump and
// setting VelocityZ share this rule, and both do nothing, without an error, when it fails.
bool MayLeaveGround(const Actor& a) { return a.CanMove != 0 || GameSettings.LegacyJumpWhenDisabled != 0; }

void VelocityZ(PropertyCall& call) {
    Actor& a = call.TargetActor();
    // Not a binding like its neighbours, because a bound field would be written without asking
    // MayLeaveGround.
    if (!call.IsSet) {
        call.Get = Variant(a.VelocityZ);
        return;
    }
    const float velocity = ValueToSingle(call.NewValue);
    if (MayLeaveGround(a)) a.VelocityZ = velocity;
}

void Jump(PropertyCall& call) {
    Actor& a = call.TargetActor();
    if (MayLeaveGround(a)) a.VelocityZ = 0.36f;
}

void CanMove(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetActor().CanMove); }
void AutoMoveStyle(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().AutoMoveStyle); }

void Physics(PropertyCall& call) {
    const int32_t bits = ParseDrivingSpecification(call.TextArgument(0), true);
    if (!call.IsSet) {
        // Yields 1 if at least one of the named bits is set, not only when all are.
        call.Get = Variant(int32_t((call.TargetActor().VehicleType & bits) != 0 ? 1 : 0));
        return;
    }
    const bool on = SetFlag(call);
    Actor& a = call.TargetActor();
    // Touches only the named bits: with a type of 5 and bits 2, on gives 7; with bits 4, off gives
    // 1.
    a.VehicleType = on ? a.VehicleType | bits : a.VehicleType & ~bits;
}

void SetVehicleType(PropertyCall& call) {
    const Variant specifications = PackArguments(call.Arguments, call.LastArgument, 0);
    // Starts over from 64, so bits set earlier are dropped. Specifications worth 1 and 4 end in
    // 69, and an empty list leaves 64.
    call.TargetActor().VehicleType = 64;
    for (const Variant& item : specifications.asList()) {
        const int32_t bit = ParseDrivingSpecification(ValueText(item), true);
        call.TargetActor().VehicleType |= bit;
    }
}

// Each step of 32 units is as many path entries as movement cells fit in
// it; the first step lies at the top, where the path is consumed from.
void Move(PropertyCall& call) {
    const Variant packed = PackArguments(call.Arguments, call.LastArgument, 0);
    const std::vector<Variant>& steps = packed.asList();
    const int64_t perStep = GridSubCells();
    // Multiplied in 64 bits so that a long list cannot overflow before the limit below is tested.
    const int64_t entries = int64_t(steps.size()) * perStep;
    if (entries > int64_t(INT32_MAX)) call.RaiseIndexOutOfRange();
    std::vector<int32_t> path(size_t(entries), 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        const int32_t word = ValueToLong(steps[i]);
        // Steps fill the path downward from its end. With 4 cells per step and two steps there are
        // 8 entries: the first step takes 7 to 4, the second 3 to 0. An empty list never gets
        // here, so the subtraction cannot wrap.
        const size_t top = path.size() - 1 - i * size_t(perStep);
        for (size_t k = 0; k < size_t(perStep); ++k) path[top - k] = word;
    }
    // Replaces whatever path was left, and only once the new one is complete; a call without steps
    // clears it.
    call.TargetActor().Path = std::move(path);
}

// Only leaves a request on the actor; nothing is run here.
void Action(PropertyCall& call) { call.TargetActor().ActionRequest = -1; }

}  // namespace

void RegisterActorPositionProperties() {
    const auto add = [](const char* name, PropertyHandler handler) {
        RegisterProperty(ObjectType::Actor, name, handler);
    };
    const auto plain = [](const char* name, PropertyHandler handler) {
        RegisterPlainProperty(ObjectType::Actor, name, handler);
    };
    // The extra setter is the same PlaceCoordinate the handler uses, so a coordinate written
    // through either one renews the collision entry.
    RegisterPlainProperty(ObjectType::Actor, "X", Coordinate<&Actor::X>, PlaceCoordinate<&Actor::X>);
    RegisterPlainProperty(ObjectType::Actor, "Y", Coordinate<&Actor::Y>, PlaceCoordinate<&Actor::Y>);
    RegisterPlainProperty(ObjectType::Actor, "Z", Coordinate<&Actor::Z>, PlaceCoordinate<&Actor::Z>);
    add("Position", Position);
    add("Position2", Position2);
    add("Position3", Position3);
    add("Map", Map);
    add("InMap", InMap);
    add("InCamera", InCamera);
    add("Floor", Floor);
    add("Collision", Collision);
    add("Direction", Direction);
    // Both names share one handler and one field, so a write through either is seen through the
    // other.
    add("DirectionAngle", DirectionAngleX);
    add("Rotation", DirectionAngleX);
    add("DirectionAngleY", DirectionAngleY);
    add("FaceActor", FaceActor);
    add("FaceLocation", FaceLocation);
    add("MovementToDirection", MovementToDirection);
    // Another name for the Accelerating field, though entered as an ordinary property and not a
    // plain one.
    add("Movement", Accelerating);
    plain("Accelerating", Accelerating);
    plain("MovementX", MovementX);
    plain("MovementY", MovementY);
    plain("MovementZ", MovementZ);
    plain("Turning", Turning);
    plain("Strafing", Strafing);
    plain("Rising", Rising);
    add("ChangeKeyMove", ChangeKeyMove);
    plain("Speed", Speed);
    plain("Velocity", Velocity);
    add("VelocityZ", VelocityZ);
    add("Jump", Jump);
    add("CanMove", CanMove);
    add("AutoMoveStyle", AutoMoveStyle);
    add("Physics", Physics);
    add("SetVehicleType", SetVehicleType);
    add("Move", Move);
    add("Action", Action);
}

}  // namespace tk
