/*
 * Finds and runs the handler behind a script's access to an object's property, chosen by the
 * object's type and the symbol of the property's name. Registrations are kept in two lists, from
 * which BuildObjectProperties fills tables indexed by symbol; before that build no look-up finds a
 * handler. An access goes through Dispatch, and for actor kinds AccessActor, to RunHandler, which
 * calls the handler, follows the binding it left and merges the answer into the result.
 * PropertyCall carries the target, arguments and answer along this path, and its Wait and
 * StartOver end it early. PlainRead and Assign are short cuts for single actors.
 */
#include "engine/objects/object_properties.h"

#include "engine/base/error.h"
#include "engine/language/keyword_parsers.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/script_state.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/script_library.h"
#include "engine/script/value_ops.h"

#include <array>
#include <utility>

namespace tk {

namespace {

// One table per ObjectType code; the actor kinds share the Actor slot.
constexpr size_t TypeSlots = size_t(ObjectType::ViewField) + 1;

// Keeps the name as text, because its symbol is looked up only when Enter puts it in the tables.
// That lets the same registration be entered again at a rebuild.
struct Registration {
    size_t Slot;
    QString Name;
    PropertyHandler Handler;
    bool Plain = false;  // RegisterPlainProperty
    PlainSetter Setter = nullptr;
};

// The layer's own tables register while the look-up is built; others (a
// later library, a test) before or after, and keep their place across a
// rebuild.
std::vector<Registration> ownRegistrations;
std::vector<Registration> otherRegistrations;
// While set, Register files into the layer's own list.
bool building = false;
// Once set, a late registration is entered at once, as no build may follow to do it.
bool built = false;

// Indexed by symbol; symbols interned after the build name no property.
std::array<std::vector<PropertyHandler>, TypeSlots> tables;
// Per symbol, whether the handler entered is a plain read.
std::array<std::vector<uint8_t>, TypeSlots> plainReads;
// Per symbol, the setter of the handler entered, if it has one.
std::array<std::vector<PlainSetter>, TypeSlots> plainSets;

// Team and DynamicObject count as actor kinds too, but AccessActor treats them apart.
bool IsActorKind(ObjectType type) {
    switch (type) {
        case ObjectType::Character:
        case ObjectType::Team:
        case ObjectType::Vehicle:
        case ObjectType::Turret:
        case ObjectType::DynamicObject:
        case ObjectType::Actor: return true;
        default: return false;
    }
}

// A property registered for one actor kind is thereby registered for them all: one given for
// Character also answers for Vehicle and Team.
size_t SlotOf(ObjectType type) { return IsActorKind(type) ? size_t(ObjectType::Actor) : size_t(type); }

void Enter(const Registration& registration) {
    const int32_t symbol = InternSymbol(registration.Name);
    std::vector<PropertyHandler>& table = tables[registration.Slot];
    std::vector<uint8_t>& plain = plainReads[registration.Slot];
    std::vector<PlainSetter>& sets = plainSets[registration.Slot];
    // Interning may create a symbol past the end of the tables. Symbol 120 in a table of 100 grows
    // it to 121, with the gap left empty.
    if (symbol >= static_cast<int32_t>(table.size())) table.resize(size_t(symbol) + 1, nullptr);
    if (symbol >= static_cast<int32_t>(plain.size())) plain.resize(size_t(symbol) + 1, 0);
    if (symbol >= static_cast<int32_t>(sets.size())) sets.resize(size_t(symbol) + 1, nullptr);
    // The first registration of a name wins and later ones are dropped. The three entries are
    // written together, so the plain mark and the setter belong to the handler that won.
    if (table[size_t(symbol)] == nullptr) {
        table[size_t(symbol)] = registration.Handler;
        plain[size_t(symbol)] = registration.Plain ? 1 : 0;
        sets[size_t(symbol)] = registration.Setter;
    }
}

bool IsPlainRead(size_t slot, int32_t symbol) {
    const std::vector<uint8_t>& plain = plainReads[slot];
    return symbol >= 0 && symbol < static_cast<int32_t>(plain.size()) && plain[size_t(symbol)] != 0;
}

PlainSetter SetterOf(size_t slot, int32_t symbol) {
    const std::vector<PlainSetter>& sets = plainSets[slot];
    return symbol >= 0 && symbol < static_cast<int32_t>(sets.size()) ? sets[size_t(symbol)] : nullptr;
}

// Null stands both for a symbol outside the table and for one without a handler; each caller
// decides whether that is an error.
PropertyHandler HandlerOf(size_t slot, int32_t symbol) {
    const std::vector<PropertyHandler>& table = tables[slot];
    if (symbol < 0 || symbol >= static_cast<int32_t>(table.size())) return nullptr;
    return table[size_t(symbol)];
}

// The types that have a table of their own (their tables may still be empty).
bool HasTable(ObjectType type) {
    // The actor kinds are absent because Dispatch sends them to AccessActor before it asks here.
    switch (type) {
        case ObjectType::Map:
        case ObjectType::PartyMember:
        case ObjectType::Door:
        case ObjectType::Light:
        case ObjectType::Zone:
        case ObjectType::Spawn:
        case ObjectType::Item:
        case ObjectType::Effect:
        case ObjectType::Field:
        case ObjectType::EquipmentArea:
        case ObjectType::Statistic:
        case ObjectType::Input:
        case ObjectType::Speaker:
        case ObjectType::ViewField: return true;
        default: return false;
    }
}

// The first result becomes the answer as it is; each later one (a team's
// next member) is joined to it as text.
void Merge(ScriptValue& result, const Variant& value) {
    // Emptiness marks the first answer, so the result must come in empty or its old value is
    // joined in front. Members answering 10 and 20 give the text "1020".
    if (result.Value.isEmpty()) {
        result.Value = value;
        result.Container = -1;
        return;
    }
    result.Value = Variant(ValueText(result.Value) + ValueText(value));
}

// One object (for a team, one member): the handler, the binding's tail, the
// second stage and the merge. The binding is dropped once used, so that no
// reference into a list outlives the member.
void RunHandler(PropertyHandler handler, PropertyCall& call) {
    // A null handler is no error here: a set changes nothing, and a read merges call.Get as it
    // stands. Callers that want an error raise it beforehand.
    if (handler != nullptr) handler(call);
    // Wait and StartOver have already written the result, and going on would merge a second answer
    // into it.
    if (call.Ended) return;
    if (call.Binding.BindingKind != FieldBinding::Kind::None) {
        if (call.IsSet)
            WriteBinding(call.Binding, call.NewValue);
        else
            call.Get = ReadBinding(call.Binding);
    }
    call.Binding = FieldBinding{};
    if (call.Later) {
        // The function is moved out and the field cleared before it runs, so the next member of a
        // team does not run it again. It sees call.Get as the binding filled it.
        const std::function<void(PropertyCall&)> later = std::move(call.Later);
        call.Later = nullptr;
        later(call);
        if (call.Ended) return;
    }
    if (!call.IsSet) Merge(call.Result, call.Get);
}

// The actor exists, or the subscript error.
void RequireActor(int32_t map, int32_t actor) {
    // The map is tested first because the actor count is read from it. With 5 actors, indexes 0 to
    // 4 pass.
    if (!Maps.Contains(map) || actor < 0 || actor >= static_cast<int32_t>(Maps[map].Actors.size()))
        RaiseRuntimeError(ErrorSubscriptOutOfRange);
}

[[noreturn]] void RaiseNotActorProperty(int32_t symbol) {
    Fail(QStringLiteral("Identifier \"%1\" is not a property of actors.").arg(SymbolName(symbol)));
}

void AccessActor(PropertyCall& call) {
    const ScriptValue& target = call.Target;
    call.MapIndex = target.Container;
    // On an interface map a dynamic object stands for a field, so it uses the Field table, and its
    // index is not checked against the map's actors.
    if (target.ObjectType == ObjectType::DynamicObject && Maps.Contains(call.MapIndex) &&
        Maps[call.MapIndex].IsInterface) {
        call.Index = ValueToLong(target.Value);
        RunHandler(HandlerOf(size_t(ObjectType::Field), call.Symbol), call);
        return;
    }
    const PropertyHandler handler = HandlerOf(size_t(ObjectType::Actor), call.Symbol);
    if (target.ObjectType != ObjectType::Team) {
        call.Index = ValueToLong(target.Value);
        // The actor is checked before the name, so a missing actor raises the subscript error even
        // when the property is unknown as well.
        RequireActor(call.MapIndex, call.Index);
        if (handler == nullptr) RaiseNotActorProperty(call.Symbol);
        RunHandler(handler, call);
        return;
    }
    // The members are copied: a member's handler may change the team's value.
    const std::vector<Variant> members = ArrayElements(target.Value);
    // An empty team runs no handler, so its result stays untouched and even an unknown name raises
    // nothing.
    for (const Variant& member : members) {
        call.Index = ValueToLong(member);
        RequireActor(call.MapIndex, call.Index);
        if (handler == nullptr) RaiseNotActorProperty(call.Symbol);
        RunHandler(handler, call);
        // The members after this one are not visited, while what was done to the earlier ones
        // stays.
        if (call.Ended) return;
    }
}

void Dispatch(PropertyCall& call) {
    const ObjectType type = call.Target.ObjectType;
    if (IsActorKind(type)) {
        AccessActor(call);
        return;
    }
    if (!HasTable(type)) Fail(QStringLiteral("Invalid object type."));
    call.Index = ValueToLong(call.Target.Value);
    // A map's own value is its map index; the other types find their map in Container.
    call.MapIndex = type == ObjectType::Map ? call.Index : call.Target.Container;
    PropertyHandler handler = HandlerOf(size_t(type), call.Symbol);
    // The empty name, symbol 0, holds the handler of the names not listed.
    if (handler == nullptr) handler = HandlerOf(size_t(type), 0);
    RunHandler(handler, call);
}

}  // namespace

// ---------------------------------------------------------------- PropertyCall

Actor& PropertyCall::TargetActor() const {
    // Checked at each call, so a handler that has removed the actor or its map gets the subscript
    // error and not a stale element.
    RequireActor(MapIndex, Index);
    return Maps[MapIndex].Actors[size_t(Index)];
}

GameMap& PropertyCall::TargetMap() const {
    if (!Maps.Contains(MapIndex)) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return Maps[MapIndex];
}

const Variant& PropertyCall::Argument(int32_t i) const {
    // Arguments count from 0 here, and both limits must hold: LastArgument says how many were
    // given, whatever the length of the list. With LastArgument -1 every index raises.
    if (i < 0 || i > LastArgument || size_t(i) >= Arguments.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return Arguments[size_t(i)].Value;
}

QString PropertyCall::TextArgument(int32_t i) const { return ValueText(Argument(i)); }
int32_t PropertyCall::LongArgument(int32_t i) const { return ValueToLong(Argument(i)); }
float PropertyCall::SingleArgument(int32_t i) const { return ValueToSingle(Argument(i)); }
// The value goes through its text, so booleans and words are read by the same parser.
bool PropertyCall::BooleanArgument(int32_t i) const { return ParseBoolean(TextArgument(i), true) != 0; }

int32_t PropertyCall::ActorArgument(int32_t i, bool allowEmpty) const {
    const QString text = TextArgument(i);
    // A target of type Actor takes the general actor resolver, and the more specific kinds take
    // the character one. MapIndex goes along as the map to resolve in.
    const ScriptValue found = Target.ObjectType == ObjectType::Actor ? ResolveActorId(text, MapIndex, true, allowEmpty)
                                                                     : ResolveCharacterId(text, MapIndex, true, allowEmpty);
    // An empty answer becomes -1, which is no valid index, so callers that pass allowEmpty must
    // test for it before using it.
    if (found.Value.isEmpty()) return -1;
    return ValueToLong(found.Value);
}

void PropertyCall::Wait(int32_t mode, int32_t milliseconds, int32_t actor, int32_t flags, int32_t map,
                        int32_t controls, int32_t field1, int32_t field2) {
    std::vector<Variant> elements;
    elements.reserve(9);
    // The order is the signal's layout: the kind comes first, then the parameters as declared,
    // which puts the actor at position 3 and the controls at position 6.
    for (int32_t element : {int32_t(SignalWait), mode, milliseconds, actor, flags, map, controls, field1, field2})
        elements.emplace_back(element);
    Result = ScriptValue{ObjectType::Signal, Variant(std::move(elements)), 0};
    // Keeps RunHandler from merging a value into the signal just stored.
    Ended = true;
}

void PropertyCall::StartOver(const QString& name) {
    // The new access answers for the whole target: a team is not walked on.
    AccessObjectProperty(InternSymbol(name), Target, Arguments, LastArgument, Result, IsSet, NewValue);
    Ended = true;
}

QString PropertyCall::Name() const { return SymbolName(Symbol); }

void PropertyCall::RaiseIndexOutOfRange() const {
    Fail(QStringLiteral("The index given to %1 is out of range.").arg(Name()));
}

// Answers whether the name was found and leaves the error to the caller. Assigning changes an
// existing variable but does not create one.
bool AccessNamedVariable(PropertyCall& call, std::vector<ObjectVariable>& variables) {
    // A name the symbol table never held is in no object's list.
    const int32_t symbol = Symbols.Find(call.TextArgument(0));
    if (symbol < 0) return false;
    for (ObjectVariable& variable : variables) {
        if (variable.Symbol != symbol) continue;
        if (call.IsSet)
            variable.Value = call.NewValue;
        else
            call.Get = variable.Value;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- tables

namespace {

void Register(Registration registration) {
    if (building) {
        ownRegistrations.push_back(std::move(registration));
        return;
    }
    otherRegistrations.push_back(std::move(registration));
    // The stored entry is used because the parameter has been moved from. Before the first build
    // it simply waits in the list.
    if (built) Enter(otherRegistrations.back());
}

}  // namespace

void RegisterProperty(ObjectType type, const char* name, PropertyHandler handler) {
    Register(Registration{SlotOf(type), QString::fromUtf8(name), handler});
}

void RegisterPlainProperty(ObjectType type, const char* name, PropertyHandler handler, PlainSetter setter) {
    Register(Registration{SlotOf(type), QString::fromUtf8(name), handler, true, setter});
}

PropertyHandler ObjectPropertyHandler(ObjectType type, int32_t symbol) {
    // Symbol 0 holds the fallback for unlisted names, which is not a property in its own right, so
    // it is not given out.
    return symbol == 0 ? nullptr : HandlerOf(SlotOf(type), symbol);
}

void BuildObjectProperties(void (*registerOwn)()) {
    // Only the own list is emptied, since registerOwn fills it again; without this a rebuild would
    // hold each entry twice.
    ownRegistrations.clear();
    building = true;
    if (registerOwn != nullptr) registerOwn();
    building = false;
    // The old entries have to be wiped, because Enter does not replace a handler that is already
    // there.
    for (std::vector<PropertyHandler>& table : tables) table.assign(size_t(Symbols.Count()), nullptr);
    for (std::vector<uint8_t>& plain : plainReads) plain.assign(size_t(Symbols.Count()), 0);
    for (std::vector<PlainSetter>& sets : plainSets) sets.assign(size_t(Symbols.Count()), nullptr);
    // The own registrations go in first and so win over another with the same slot and name.
    for (const Registration& registration : ownRegistrations) Enter(registration);
    for (const Registration& registration : otherRegistrations) Enter(registration);
    built = true;
}

void AccessObjectProperty(int32_t symbol, ScriptValue& target, std::vector<ScriptValue>& arguments,
                          int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue) {
    PropertyCall call{symbol, target, arguments, lastArgument, result, isSet, newValue};
    Dispatch(call);
}

void ObjectLibrary::AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                                         int32_t lastArgument, ScriptValue& result, bool isSet,
                                         const Variant& newValue) {
    // The qualifier picks the free function; the bare name would find this method and call it
    // again.
    tk::AccessObjectProperty(symbol, object, arguments, lastArgument, result, isSet, newValue);
}

}  // namespace tk

namespace tk {

// Gives the binding itself and reads nothing through it. An empty binding means that this short
// cut does not apply.
FieldBinding ObjectLibrary::PlainRead(int32_t symbol, const ScriptValue& object) {
    const ObjectType type = object.ObjectType;
    // A team needs its members walked, and a dynamic object may be a field, so both are left to
    // the general access.
    if (!IsActorKind(type) || type == ObjectType::Team || type == ObjectType::DynamicObject) return {};
    // Only a value that is already a Long is taken, so no conversion is done here that could
    // raise.
    if (!IsPlainRead(size_t(ObjectType::Actor), symbol) || object.Value.type() != Variant::Long) return {};
    const int32_t map = object.Container, actor = object.Value.asLong();
    // A missing actor gives an empty binding and no error, unlike RequireActor.
    if (!Maps.Contains(map) || actor < 0 || actor >= static_cast<int32_t>(Maps[map].Actors.size())) return {};
    // The handler gets no arguments, a copy of the target and a result that is thrown away. A
    // property may therefore be registered as plain only if its handler answers through the
    // binding alone.
    std::vector<ScriptValue> noArguments;
    ScriptValue result;
    ScriptValue target = object;
    static const Variant noValue;
    PropertyCall call{symbol, target, noArguments, -1, result, false, noValue};
    // Dispatch is skipped, so the map and index it would have set are filled in by hand.
    call.MapIndex = map;
    call.Index = actor;
    // Enter writes the plain mark together with the handler, so the mark tested above stands for
    // an entry in this table.
    HandlerOf(size_t(ObjectType::Actor), symbol)(call);
    return call.Binding;
}

void ObjectLibrary::Assign(int32_t symbol, ScriptValue& object, const Variant& value) {
    // An actor named by its index takes a setter's assignment straight: the
    // general way would check the actor and run the handler's set, which is
    // the setter, and nothing else.
    const ObjectType type = object.ObjectType;
    const bool single = IsActorKind(type) && type != ObjectType::Team && type != ObjectType::DynamicObject;
    if (single && object.Value.type() == Variant::Long) {
        if (const PlainSetter set = SetterOf(size_t(ObjectType::Actor), symbol)) {
            const int32_t map = object.Container, actor = object.Value.asLong();
            RequireActor(map, actor);
            set(map, actor, value);
            return;
        }
    }
    // Teams, dynamic objects, values that are not a Long and names without a setter come here. For
    // a team the general access assigns to each member in turn, and the result is dropped.
    std::vector<ScriptValue> noArguments;
    ScriptValue result;
    tk::AccessObjectProperty(symbol, object, noArguments, -1, result, true, value);
}

}  // namespace tk
