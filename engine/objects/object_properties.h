#pragma once

// The property layer: every property and method a script writes after an
// object (Character Guard.HP, a door's OpenAmount, an actor's AddItem)
// reaches AccessObjectProperty, which finds the object's record, runs the
// handler of the name for the object's type and leaves the answer in the
// result. Each object type has one table from property symbol to handler,
// built once after the symbols are initialised; the actor kinds share one.

#include "engine/base/variant.h"
#include "engine/language/script_records.h"
#include "engine/script/global_commands.h"
#include "engine/script/object_shortcuts.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

struct Actor;
struct GameMap;
struct ObjectVariable;

// One access of one object; for a team, of one member at a time (the
// binding, the bounds and the get result are the whole call's).
struct PropertyCall {
    int32_t Symbol;
    ScriptValue& Target;  // as the script gave it (for a team, the team)
    std::vector<ScriptValue>& Arguments;
    int32_t LastArgument;  // -1 when there are none
    ScriptValue& Result;
    bool IsSet;
    const Variant& NewValue;
    // The object: its map (the target's container; for a Map target the
    // map itself) and its index in the list its type names (for a team, the
    // member's actor index).
    int32_t MapIndex = -1;
    int32_t Index = -1;

    // Set by the handler: a field for the common tail to write or read, with
    // its bounds (FieldBinding::Between), or a value read.
    FieldBinding Binding{};
    Variant Get{};
    // Set when the handler ended the call itself (a wait signal in Result):
    // no tail, no merge, no further team member.
    bool Ended = false;
    // The second stage: work that adds, removes or moves actors, damages,
    // equips or uses items. It runs after the handler returned, with no
    // reference into an actor list held; it looks its objects up again.
    std::function<void(PropertyCall&)> Later{};

    // The actor and its map, looked up afresh on every call (a script run by
    // a world operation may have moved the list); an index that no longer
    // exists raises the subscript error.
    Actor& TargetActor() const;
    GameMap& TargetMap() const;

    // Argument i, numbered from 0; one beyond the list raises the subscript
    // error.
    const Variant& Argument(int32_t i) const;
    bool HasArgument(int32_t i) const { return i <= LastArgument; }
    QString TextArgument(int32_t i) const;
    int32_t LongArgument(int32_t i) const;
    float SingleArgument(int32_t i) const;
    // Through ParseBoolean, errors raised.
    bool BooleanArgument(int32_t i) const;
    // Argument i as another actor of the target's map, errors raised:
    // ResolveActorId when the target is an Actor (30), ResolveCharacterId
    // for the other kinds. With allowEmpty an empty text gives -1.
    int32_t ActorArgument(int32_t i, bool allowEmpty = false) const;

    // Puts the wait signal into Result and ends the call; -1 where a target
    // is not used.
    void Wait(int32_t mode, int32_t milliseconds, int32_t actor, int32_t flags, int32_t map, int32_t controls,
              int32_t field1, int32_t field2);
    // From a second stage: the whole access starts over under another name
    // with the same target and arguments, its answer in Result; the call
    // ends (a team's later members are the new access's).
    void StartOver(const QString& name);
    // The symbol's text, for messages.
    QString Name() const;
    // For an index the script gave or the handler computed that lies outside
    // its list, where the property names no error of its own: raises
    // "The index given to <name> is out of range.".
    [[noreturn]] void RaiseIndexOutOfRange() const;
};

using PropertyHandler = void (*)(PropertyCall& call);

// Reads or writes, as the call's mode says, the variable of an object's list
// that argument 0 names (exactly, letter case included); false when the list
// holds none of that name, for the caller's own message.
bool AccessNamedVariable(PropertyCall& call, std::vector<ObjectVariable>& variables);

// Registers the handler of a name in the table of an object type; the actor
// kinds (Character, Team, Vehicle, Turret, DynamicObject, Actor) all use the
// table of ObjectType::Actor. The first registration of a name wins.
void RegisterProperty(ObjectType type, const char* name, PropertyHandler handler);
// An actor property's set as its handler makes it, from the actor's map and
// index (the actor is there) and the new value, without a call.
using PlainSetter = void (*)(int32_t mapIndex, int32_t actorIndex, const Variant& value);

// Registers a handler whose get does nothing but bind a field of the object
// (no argument read, no other effect), so that the executor's short steps
// may read the field through the binding alone; with a setter, they assign
// through it alone too.
void RegisterPlainProperty(ObjectType type, const char* name, PropertyHandler handler, PlainSetter setter = nullptr);
// Registered under this name, the handler of a type other than the actor
// kinds answers every name the type's table does not list (items and
// effects refuse any assignment).
inline constexpr const char OtherNames[] = "";

// The actor tables, each registering its names.
void RegisterActorIdentityProperties();  // identity and appearance
void RegisterActorPositionProperties();  // position and movement
void RegisterActorPathProperties();      // paths, AI and waits
void RegisterActorItemProperties();      // items, equipment and statistics
void RegisterActorVehicleProperties();   // vehicles and turrets

// The other tables. A Map target's names share one table: the map
// handlers answer for map records and do nothing for interfaces, except
// Color (the interface's colour) and SpawnActor/CreateActor (their second
// half runs for both).
void RegisterMapProperties();           // a map's appearance, size and queries
void RegisterMapMethodProperties();     // effects, pick-ups, spawned actors, tiles
void RegisterInterfaceProperties();     // interfaces and every map's variables
void RegisterFieldProperties();         // interface fields
void RegisterViewFieldProperties();     // a map view's camera
void RegisterMapObjectProperties();     // doors, lights, zones, spawn points, speakers
void RegisterPartyAndDataProperties();  // party members, items, effects, areas, statistics, inputs

// The handler the type's table lists under the symbol (the actor kinds
// share one table), null when it lists none; the handler of the names not
// listed is not answered.
PropertyHandler ObjectPropertyHandler(ObjectType type, int32_t symbol);

// Registers every table and builds the look-up by symbol; call after the
// symbols are initialised. Calling it again rebuilds it.
void InitializeObjectProperties();

// Builds the look-up with registerOwn's names first, as the layer's own
// tables (InitializeObjectProperties passes the actor tables; a test may pass
// only the tables it needs), then every name registered outside a build.
// A name registered after the build is entered at once.
void BuildObjectProperties(void (*registerOwn)());

// The property layer's entry: dispatch by the target's type, the team
// fan-out, the two stages, the binding tail and the merge of results.
void AccessObjectProperty(int32_t symbol, ScriptValue& target, std::vector<ScriptValue>& arguments,
                          int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue);

// The script library StartEngine installs: global commands through the
// command dispatcher, object properties through this layer.
class ObjectLibrary final : public CommandLibrary, public PropertyShortcuts {
public:
    void AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                              int32_t lastArgument, ScriptValue& result, bool isSet,
                              const Variant& newValue) override;
    FieldBinding PlainRead(int32_t symbol, const ScriptValue& object) override;
    void Assign(int32_t symbol, ScriptValue& object, const Variant& value) override;
};

}  // namespace tk
