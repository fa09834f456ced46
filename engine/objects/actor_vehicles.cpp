// The actor names that put actors into vehicles and turrets and take them out
// again, name the occupant, and read and set a vehicle's fuel. Boarding and
// leaving move riders and may run scripts, so they wait for the second stage.

#include "engine/objects/actor_items.h"

#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/resolver_rules.h"
#include "engine/script/value_ops.h"
#include "engine/world/vehicles.h"

namespace tk {
namespace {

// Another actor of the map as the target's kind names it: map-qualified for
// an Actor target, else the scripting ID of the named actor's kind; the
// empty text for none.
Variant NamedActor(const PropertyCall& call, int32_t index, ObjectType kind) {
    if (index < 0) return Variant(QString());
    const GameMap& map = call.TargetMap();
    if (size_t(index) >= map.Actors.size()) call.RaiseIndexOutOfRange();
    const QString& stored = map.Actors[size_t(index)].Name;
    if (call.Target.ObjectType == ObjectType::Actor) return Variant(FullScriptingId(map.Name, stored));
    return Variant(StripActorIdPrefix(stored, kind));
}

// The actor the new value names on this map, by the resolver of the seat's
// kind (any actor for an Actor target).
int32_t NamedByValue(const PropertyCall& call, const QString& text, ObjectType kind) {
    ScriptValue found;
    if (call.Target.ObjectType == ObjectType::Actor)
        found = ResolveActorId(text, call.MapIndex, true, false);
    else if (kind == ObjectType::Vehicle)
        found = ResolveVehicleId(text, call.MapIndex, true);
    else if (kind == ObjectType::Turret)
        found = ResolveTurretId(text, call.MapIndex, true);
    else
        found = ResolveCharacterId(text, call.MapIndex, true, false);
    return ActorOfTargetMap(call, found);
}

void InVehicle(PropertyCall& call) {
    if (!call.IsSet) {
        call.Get = NamedActor(call, call.TargetActor().InVehicle, ObjectType::Vehicle);
        return;
    }
    const QString text = ValueText(call.NewValue);
    if (text.isEmpty()) {
        call.Later = [](PropertyCall& later) { ExitVehicle(later.MapIndex, later.Index, -1, false, false); };
        return;
    }
    const int32_t vehicle = NamedByValue(call, text, ObjectType::Vehicle);
    call.Later = [vehicle](PropertyCall& later) { EnterVehicle(later.MapIndex, later.Index, vehicle, false); };
}

void InTurret(PropertyCall& call) {
    if (!call.IsSet) {
        call.Get = NamedActor(call, call.TargetActor().InTurret, ObjectType::Turret);
        return;
    }
    const QString text = ValueText(call.NewValue);
    if (text.isEmpty()) {
        call.Later = [](PropertyCall& later) { ExitTurret(later.MapIndex, later.Index, -1); };
        return;
    }
    const int32_t turret = NamedByValue(call, text, ObjectType::Turret);
    call.Later = [turret](PropertyCall& later) { EnterTurret(later.MapIndex, later.Index, turret); };
}

void Child(PropertyCall& call) {
    if (!call.IsSet) {
        call.Get = NamedActor(call, call.TargetActor().Child, ObjectType::Character);
        return;
    }
    const QString text = ValueText(call.NewValue);
    if (text.isEmpty()) {
        call.Later = [](PropertyCall& later) { ExitVehicle(later.MapIndex, -1, later.Index, false, false); };
        return;
    }
    const int32_t occupant = NamedByValue(call, text, ObjectType::Character);
    call.Later = [occupant](PropertyCall& later) { EnterVehicle(later.MapIndex, occupant, later.Index, false); };
}

// Whoever occupies this vehicle or turret leaves it; in place, at the
// vehicle's own spot instead of a searched free one.
void Exit(PropertyCall& call) {
    const bool inPlace = call.HasArgument(0) && call.BooleanArgument(0);
    call.Later = [inPlace](PropertyCall& later) {
        ExitVehicle(later.MapIndex, -1, later.Index, inPlace, false);
        ExitTurret(later.MapIndex, -1, later.Index);
    };
}

void MaxGas(PropertyCall& call) {
    call.Binding = FieldBinding::Of(call.TargetActor().MaxGas);
    // A lower bound only: the upper one stays open.
    call.Binding.HasLower = true;
    call.Binding.Lower = 0;
}

void Gas(PropertyCall& call) {
    Actor& actor = call.TargetActor();
    call.Binding = FieldBinding::Of(actor.Gas).Between(Variant(0.0f), Variant(actor.MaxGas));
}

}  // namespace

void RegisterActorVehicleProperties() {
    RegisterProperty(ObjectType::Actor, "InVehicle", InVehicle);
    RegisterProperty(ObjectType::Actor, "InTurret", InTurret);
    RegisterProperty(ObjectType::Actor, "Child", Child);
    RegisterProperty(ObjectType::Actor, "Exit", Exit);
    RegisterProperty(ObjectType::Actor, "MaxGas", MaxGas);
    RegisterProperty(ObjectType::Actor, "Gas", Gas);
}

}  // namespace tk
