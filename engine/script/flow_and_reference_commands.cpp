// Exit, Quit and Return, and the commands that turn a scripting ID into an
// object reference.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/model/script_state.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/command_libraries.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/global_commands.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/script_library.h"

#include <utility>

namespace tk {

namespace {

// Puts a Signal in the result, with the signal code as element 0 and any data after it.
// ResultReplaced makes RunCommand stop after the handler; without it the Signal would be
// overwritten by an ordinary value.
void Signal(CommandCall& call, std::vector<Variant> elements) {
    call.Result = ScriptValue{ObjectType::Signal, Variant(std::move(elements)), 0};
    call.ResultReplaced = true;
}

void ExitCommand(CommandCall& call) { Signal(call, {Variant(int32_t(SignalExit))}); }

// Sends the same signal as Exit; only QuitRequest tells the two apart.
void QuitCommand(CommandCall& call) {
    QuitRequest = true;
    Signal(call, {Variant(int32_t(SignalExit))});
}

// Return needs an argument: with none, Argument(1) raises the subscript error before any signal is
// made.
void ReturnCommand(CommandCall& call) {
    const ScriptValue& argument = call.Argument(1);
    if (argument.ObjectType == ObjectType::TableHandle) Fail(QStringLiteral("You cannot return a table."));
    // A collection handle holds only an index into Collections, so the elements themselves are
    // fetched as the value to return.
    Variant value = argument.ObjectType == ObjectType::CollectionHandle ? Variant(CollectionItems(argument))
                                                                        : argument.Value;
    Signal(call, {Variant(int32_t(SignalReturn)), std::move(value)});
}

// Hands back the whole reference, with its ObjectType and Container, which RunCommand would
// otherwise reset to Value and -1.
void Refer(CommandCall& call, ScriptValue reference) {
    call.Result = std::move(reference);
    call.ResultReplaced = true;
}

// This and the following reference commands share one path: the first argument is read as text, a
// resolver turns it into a reference, and Refer makes that the result. Further arguments and IsSet
// are not looked at, and a missing first argument raises an error.
void ActorCommand(CommandCall& call) { Refer(call, ResolveActorId(call.TextArgument(1), -1, true, false)); }
void CharCommand(CommandCall& call) { Refer(call, ResolveCharacterId(call.TextArgument(1), -1, true, false)); }
void CharTeamCommand(CommandCall& call) { Refer(call, ResolveTeamId(call.TextArgument(1), true)); }
void VehicleCommand(CommandCall& call) { Refer(call, ResolveVehicleId(call.TextArgument(1), -1, true)); }
void TurretCommand(CommandCall& call) { Refer(call, ResolveTurretId(call.TextArgument(1), -1, true)); }
void ObjectCommand(CommandCall& call) { Refer(call, ResolveDynamicObjectId(call.TextArgument(1), true)); }
void ZoneCommand(CommandCall& call) { Refer(call, ResolveZoneId(call.TextArgument(1), true)); }
void DoorCommand(CommandCall& call) { Refer(call, ResolveDoorId(call.TextArgument(1), true)); }
void LightCommand(CommandCall& call) { Refer(call, ResolveLightId(call.TextArgument(1), true)); }
void SpeakerCommand(CommandCall& call) { Refer(call, ResolveSpeakerId(call.TextArgument(1), true)); }
void SpawnCommand(CommandCall& call) { Refer(call, ResolveSpawnId(call.TextArgument(1), true)); }
void FieldCommand(CommandCall& call) { Refer(call, ResolveFieldId(call.TextArgument(1), -1, true)); }

// Resolves the ID just as Field does and changes only the type, so Value and Container still point
// at the same field.
void ViewFieldCommand(CommandCall& call) {
    ScriptValue field = ResolveFieldId(call.TextArgument(1), -1, true);
    field.ObjectType = ObjectType::ViewField;
    Refer(call, std::move(field));
}

void MapCommand(CommandCall& call) { Refer(call, ResolveMapId(call.TextArgument(1), true, true)); }
void InterfaceCommand(CommandCall& call) { Refer(call, ResolveInterfaceId(call.TextArgument(1), true)); }
void ItemCommand(CommandCall& call) { Refer(call, ResolveItemId(call.TextArgument(1), true, false)); }
void EffectCommand(CommandCall& call) { Refer(call, ResolveEffectId(call.TextArgument(1), true, false)); }
void EquipmentCommand(CommandCall& call) { Refer(call, ResolveEquipmentAreaId(call.TextArgument(1), true)); }
void StatCommand(CommandCall& call) { Refer(call, ResolveStatisticId(call.TextArgument(1), true)); }
void InputCommand(CommandCall& call) { Refer(call, ResolveInputSetId(call.TextArgument(1), true)); }

// The member is sought in the party of LocalPlayer, the player whose first member Main.Name also
// uses.
void MainMemberCommand(CommandCall& call) {
    Refer(call, ResolvePartyMemberId(call.TextArgument(1), LocalPlayer, true));
}

}  // namespace

// Tells which kind of reference a command yields by comparing handler addresses, so another name
// registered with the same handler gives the same answer. Other symbols give Value, whether they
// have no command or belong to a reference command not tested here, such as Zone. Before the
// command table is built there are no handlers, and each symbol gives Value.
ObjectType ReferenceCommandKind(int32_t symbol) {
    const CommandHandler handler = GlobalCommandHandler(symbol);
    if (handler == &CharCommand) return ObjectType::Character;
    if (handler == &ActorCommand) return ObjectType::Actor;
    if (handler == &VehicleCommand) return ObjectType::Vehicle;
    if (handler == &TurretCommand) return ObjectType::Turret;
    return ObjectType::Value;
}

// InitializeGlobalCommands calls this ahead of the other registrars. As the first handler entered
// for a name stays, these names win over equal ones from later libraries.
void RegisterFlowAndReferenceCommands() {
    // Item and Magic share a handler and so resolve IDs alike. A name without a dot, such as Map,
    // reaches its command only when it has arguments or no variable, switch, collection or table
    // bears that name; Exit, Quit and Return are exempt from this.
    static const std::pair<const char*, CommandHandler> commands[] = {
        {"Exit", &ExitCommand},
        {"Quit", &QuitCommand},
        {"Return", &ReturnCommand},
        {"Actor", &ActorCommand},
        {"Char", &CharCommand},
        {"CharTeam", &CharTeamCommand},
        {"Vehicle", &VehicleCommand},
        {"Turret", &TurretCommand},
        {"Object", &ObjectCommand},
        {"Zone", &ZoneCommand},
        {"Door", &DoorCommand},
        {"Light", &LightCommand},
        {"Speaker", &SpeakerCommand},
        {"Spawn", &SpawnCommand},
        {"Field", &FieldCommand},
        {"ViewField", &ViewFieldCommand},
        {"Map", &MapCommand},
        {"Interface", &InterfaceCommand},
        {"Item", &ItemCommand},
        {"Magic", &ItemCommand},
        {"Effect", &EffectCommand},
        {"Equipment", &EquipmentCommand},
        {"Stat", &StatCommand},
        {"Input", &InputCommand},
        {"Main.Member", &MainMemberCommand},
    };
    for (const auto& [name, handler] : commands) RegisterGlobalCommand(name, handler);
}

}  // namespace tk
