/*
 * Finds what a global name in a script stands for, then reads it, sets it or runs it. A bare name
 * without a dot is first sought among variables, switches, collections and tables; after that come
 * commands, custom events, old names and the Screen properties, and a name that matches nothing
 * raises an error. InitializeGlobalCommands has to build the symbol-indexed tables before any
 * command can be found. A handler answers through its CommandCall with a plain Value, a binding to
 * storage or a finished Result, and RunCommand turns that into the result or the write.
 */
#include "engine/script/global_commands.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/language/keyword_parsers.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/command_libraries.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"

#include <algorithm>
#include <utility>

namespace tk {

namespace {

// The name is kept as text and interned only in Enter, so an entry can be made before the table
// exists and entered again at each build.
struct Registration {
    QString Name;
    CommandHandler Handler;
};

// The libraries register while the table is built (this layer's and those
// handed to the build); a name registered outside a build keeps its place
// across a rebuild.
std::vector<Registration> ownRegistrations;
std::vector<Registration> otherRegistrations;
// While this is set, RegisterGlobalCommand only collects; the entries reach the table once all
// libraries have registered.
bool building = false;
// Once this is set, a name registered outside a build is entered at once instead of waiting for
// the next one.
bool tableBuilt = false;

// Indexed by symbol; symbols interned after the build have no command.
std::vector<CommandHandler> handlers;
// One flag per symbol known at the build, 1 when its name contains a dot, so that HasDot need not
// search the text at each access.
std::vector<uint8_t> dottedNames;

// Old command names, each with the symbol of its current name.
std::vector<std::pair<int32_t, int32_t>> oldNames;
int32_t mainNameSymbol = -1;

void Enter(const Registration& registration) {
    const int32_t symbol = InternSymbol(registration.Name);
    // Interning may just have created the symbol, so the table grows to reach it and the gap is
    // filled with null.
    if (symbol >= static_cast<int32_t>(handlers.size())) handlers.resize(size_t(symbol) + 1, nullptr);
    // The first handler entered for a name stays; a later registration of the same name has no
    // effect.
    if (handlers[size_t(symbol)] == nullptr) handlers[size_t(symbol)] = registration.Handler;
}

// Symbols interned after the build have no flag, so their name is searched instead.
bool HasDot(int32_t symbol) {
    if (symbol >= 0 && symbol < static_cast<int32_t>(dottedNames.size())) return dottedNames[size_t(symbol)] != 0;
    return SymbolName(symbol).contains(u'.');
}

CommandHandler HandlerOf(int32_t symbol) {
    if (symbol < 0 || symbol >= static_cast<int32_t>(handlers.size())) return nullptr;
    return handlers[size_t(symbol)];
}

// ---------------------------------------------------------------- field bindings

int32_t ClampLong(int32_t value, const FieldBinding& binding) {
    // The bounds are kept as doubles and converted back here. The upper bound is applied last and
    // wins if the two cross. With bounds 1 and 10, 0 becomes 1 and 15 becomes 10.
    if (binding.HasLower) value = std::max(value, ValueToLong(Variant(binding.Lower)));
    if (binding.HasUpper) value = std::min(value, ValueToLong(Variant(binding.Upper)));
    return value;
}

// Clamps as a Long and then narrows, so the bounds must themselves fit the type Whole. With bounds
// 0 and 100, a Byte of 250 is stored as 100.
template <class Whole>
Whole ClampWhole(Whole value, const FieldBinding& binding) {
    return Whole(ClampLong(value, binding));
}

float ClampSingle(float value, const FieldBinding& binding) {
    if (binding.HasLower) value = std::max(value, ValueToSingle(Variant(binding.Lower)));
    if (binding.HasUpper) value = std::min(value, ValueToSingle(Variant(binding.Upper)));
    return value;
}

// ---------------------------------------------------------------- unbound variables

ScriptVariable* FindVariable(std::vector<ScriptVariable>& list, int32_t symbol) {
    // The pointer leads into the list itself and holds only until the list is resized.
    for (ScriptVariable& variable : list)
        if (variable.Symbol == symbol) return &variable;
    return nullptr;
}

// The order makes locals hide statics, statics hide parameters, and all of these hide globals.
// Only the top frame is searched, so a caller's variables are not visible.
ScriptVariable* FindFrameOrGlobalVariable(int32_t symbol) {
    if (!CallStack.empty()) {
        CallFrame& frame = TopFrame();
        if (ScriptVariable* found = FindVariable(frame.LocalVariables, symbol)) return found;
        if (ScriptVariable* found = FindVariable(frame.StaticVariables, symbol)) return found;
        if (ScriptVariable* found = FindVariable(frame.Parameters, symbol)) return found;
    }
    return FindVariable(GlobalVariables, symbol);
}

template <typename List>
int32_t FindBySymbol(const List& list, int32_t symbol) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Symbol == symbol) return static_cast<int32_t>(i);
    return -1;
}

// True when the name is a variable, switch, collection or table (and was
// read or assigned).
bool AccessUnboundVariable(int32_t symbol, ScriptValue& result, bool isSet, const Variant& newValue) {
    // A variable hides a switch, collection or table with the same symbol. Reading it fills in
    // only Value and leaves the ObjectType of result as it was.
    if (ScriptVariable* variable = FindFrameOrGlobalVariable(symbol)) {
        if (isSet)
            variable->Value = newValue;
        else
            result.Value = variable->Value;
        return true;
    }
    // A switch is stored as -1 or 0 but read as 1 or 0, and a new value goes through ParseBoolean
    // as text.
    if (const int32_t index = FindBySymbol(Switches, symbol); index >= 0) {
        Switch& entry = Switches[size_t(index)];
        if (isSet)
            entry.Value = ParseBoolean(ValueText(newValue), true) != 0 ? int16_t(-1) : int16_t(0);
        else
            result.Value = Variant(int32_t(entry.Value != 0 ? 1 : 0));
        return true;
    }
    if (const int32_t index = FindBySymbol(Collections, symbol); index >= 0) {
        // Reading gives a handle with the index, not the elements, so the handle is good only
        // while the collection keeps its place in the list.
        if (!isSet) {
            result.ObjectType = ObjectType::CollectionHandle;
            result.Value = Variant(index);
            return true;
        }
        // Setting replaces all elements at once and accepts only an array; any other value fails
        // before the collection is touched.
        if (!newValue.isArray()) Fail(QStringLiteral("Cannot set a collection to something that is not a collection."));
        Collections[size_t(index)].Elements = ArrayElements(newValue);
        return true;
    }
    // A table can be read by name as a handle but not set, since its cells are changed through
    // commands.
    if (const int32_t index = FindBySymbol(Tables, symbol); index >= 0) {
        if (isSet)
            Fail(QStringLiteral("Cannot set table \"%1\" by its name; use the Table commands to change its cells.")
                     .arg(SymbolName(symbol)));
        result.ObjectType = ObjectType::TableHandle;
        result.Value = Variant(index);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- commands

void RunCommand(CommandHandler handler, int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue, bool discardResult) {
    CommandCall call{symbol, object, arguments, lastArgument, result, isSet, newValue, discardResult};
    handler(call);
    // The handler has already filled in the result, as Signal, Refer and Wait do, and the steps
    // below would overwrite it.
    if (call.ResultReplaced) return;
    // A set is carried out through the binding. A handler that used NewValue itself, like
    // MainName, leaves the kind at None, and WriteBinding then does nothing.
    if (isSet) {
        WriteBinding(call.Binding, newValue);
        return;
    }
    // On a read, a binding takes precedence over whatever the handler put in Value.
    if (call.Binding.BindingKind != FieldBinding::Kind::None) call.Value = ReadBinding(call.Binding);
    result.ObjectType = ObjectType::Value;
    result.Value = std::move(call.Value);
    result.Container = -1;
}

// ---------------------------------------------------------------- custom events

bool CallCustomEvent(int32_t symbol, std::vector<ScriptValue>& arguments, int32_t lastArgument, ScriptValue& result,
                     bool discardResult) {
    // Finds the first event with this symbol; if there is none, false lets AccessCommand go on to
    // the old names.
    int32_t eventIndex = -1;
    for (size_t i = 0; i < CustomEvents.size(); ++i) {
        if (CustomEvents[i].Symbol == symbol) {
            eventIndex = static_cast<int32_t>(i);
            break;
        }
    }
    if (eventIndex < 0) return false;
    {
        CustomEvent& event = CustomEvents[size_t(eventIndex)];
        std::vector<ScriptVariable>& parameters = event.Script.Parameters;
        // lastArgument counts from 0, so 1 means two arguments, too few for an event with three
        // parameters. Surplus arguments are ignored. The sum is made in 64 bits so that adding 1
        // cannot overflow.
        if (static_cast<int64_t>(lastArgument) + 1 < static_cast<int64_t>(parameters.size())) {
            const QString& name = event.DisplayName.isEmpty() ? event.Name : event.DisplayName;
            Fail(QStringLiteral("Not enough parameters for custom event \"%1\".").arg(name));
        }
        // The values go into the event's own parameter list, where they must be before the script
        // runs. Only Value is passed on, not the argument's ObjectType.
        for (size_t j = 0; j < parameters.size() && j < arguments.size(); ++j) parameters[j].Value = arguments[j].Value;
    }
    // The event takes over the map and related values of the calling frame; without a frame it
    // runs with map -1 and NoRelated.
    int32_t mapIndex = -1;
    RelatedValues related = NoRelated;
    if (!CallStack.empty()) {
        mapIndex = TopFrame().MapIndex;
        related = TopFrame().Related;
    }
    // The event's script may change any list: nothing is held across the run.
    Variant value = RunEventScript(ScriptOwnerKind::CustomEvent, eventIndex, 0, -1, mapIndex, related, false,
                                   discardResult);
    result.ObjectType = ObjectType::Value;
    result.Value = std::move(value);
    return true;
}

// ---------------------------------------------------------------- old names

// Main.Name: the name of the local player's first party member.
Actor* FirstPartyActor() {
    // Each index is checked before it is used, so a missing player, an empty party, an unknown map
    // or an actor index out of range gives null. The pointer leads into the map's actor list and
    // should not be kept.
    if (LocalPlayer < 0 || LocalPlayer >= static_cast<int32_t>(Players.size())) return nullptr;
    const Player& player = Players[size_t(LocalPlayer)];
    if (player.Party.empty() || !Maps.Contains(player.MapIndex)) return nullptr;
    std::vector<Actor>& actors = Maps[player.MapIndex].Actors;
    const int32_t actor = player.Party.front().ActorIndex;
    if (actor < 0 || actor >= static_cast<int32_t>(actors.size())) return nullptr;
    return &actors[size_t(actor)];
}

// Without a first party actor a set is dropped silently, and a read yields the Value the call
// started with.
void MainName(CommandCall& call) {
    Actor* actor = FirstPartyActor();
    if (actor == nullptr) return;
    if (call.IsSet)
        actor->Name = ValueText(call.NewValue);
    else
        call.Value = Variant(actor->Name);
}

// The first map-view field of the visible interfaces, lowest interface first.
bool FindCameraView(ScriptValue& object) {
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m) {
        const GameMap& map = Maps[m];
        // Ordinary maps and hidden interfaces are passed over.
        if (!map.IsInterface || map.Shown == 0) continue;
        for (size_t f = 0; f < map.Fields.size(); ++f) {
            const InterfaceField& field = map.Fields[f];
            if (field.Kind == uint8_t(FieldKind::CameraView) && field.NoDraw == 0 && field.NonExistent == 0) {
                // A field reference holds the field's index in Value and its map's index in
                // Container.
                object.Value = Variant(static_cast<int32_t>(f));
                object.Container = m;
                return true;
            }
        }
    }
    return false;
}

// Treats Screen.Name as the property Name of the first visible camera view. The object passed in
// is overwritten with that field, and the property is then accessed through the installed library.
void AccessScreenProperty(const QString& name, ScriptValue& object, std::vector<ScriptValue>& arguments,
                          int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue) {
    object.ObjectType = ObjectType::ViewField;
    if (!FindCameraView(object)) Fail(QStringLiteral("Ambiguous camera view."));
    // "Screen." has 7 characters, so "Screen.Width" leaves the property name "Width".
    const int32_t property = InternSymbol(QStringView(name).mid(7));
    Library().AccessObjectProperty(property, object, arguments, lastArgument, result, isSet, newValue);
}

void BuildOldNames() {
    static const std::pair<const char*, const char*> table[] = {
        {"Random", "Math.Random"},
        {"DeviateP", "Math.DeviateP"},
        {"Command", "Zone"},
        {"Geography.Distance", "Geometry.Distance"},
        {"Geography.Direction", "Geometry.Direction"},
        {"Main.Cursor", "Cursor.Effect"},
        {"Main.CursorX", "Cursor.X"},
        {"Main.CursorY", "Cursor.Y"},
        {"CallByName", "Structure.CallByName"},
    };
    // Emptied first, so that a rebuild does not add the pairs a second time.
    oldNames.clear();
    for (const auto& [old, current] : table)
        oldNames.emplace_back(InternSymbol(QString::fromUtf8(old)), InternSymbol(QString::fromUtf8(current)));
    // Main.Name has no current name to lead to; AccessCommand compares with this symbol and runs
    // MainName directly.
    mainNameSymbol = InternSymbol(u"Main.Name");
}

int32_t CurrentNameOf(int32_t symbol) {
    for (const auto& [old, current] : oldNames)
        if (old == symbol) return current;
    return -1;
}

// Steps 3 to 6 of the look-up: commands, custom events, old names, error.
void AccessCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments, int32_t lastArgument,
                   ScriptValue& result, bool isSet, const Variant& newValue, bool discardResult) {
    if (CommandHandler handler = HandlerOf(symbol)) {
        RunCommand(handler, symbol, object, arguments, lastArgument, result, isSet, newValue, discardResult);
        return;
    }
    // Custom events come before old names, so an event named Random is run in place of the command
    // Math.Random.
    if (CallCustomEvent(symbol, arguments, lastArgument, result, discardResult)) return;
    // An old name starts the look-up again under its current name: Command becomes Zone and finds
    // that handler. No current name in the table is itself an old name, so this happens at most
    // once.
    if (const int32_t current = CurrentNameOf(symbol); current >= 0) {
        AccessCommand(current, object, arguments, lastArgument, result, isSet, newValue, discardResult);
        return;
    }
    if (symbol == mainNameSymbol) {
        RunCommand(&MainName, symbol, object, arguments, lastArgument, result, isSet, newValue, discardResult);
        return;
    }
    const QString& name = SymbolName(symbol);
    if (name.startsWith(u"Screen.")) {
        AccessScreenProperty(name, object, arguments, lastArgument, result, isSet, newValue);
        return;
    }
    RaiseUnknownIdentifier(symbol);
}

}  // namespace

// ---------------------------------------------------------------- public

void WriteBinding(const FieldBinding& binding, const Variant& value) {
    // Storage is an untyped pointer, so BindingKind must match the type of the variable it points
    // to; a wrong kind would write the wrong number of bytes or corrupt a string. Each value is
    // converted to that type before it is clamped and stored.
    switch (binding.BindingKind) {
        case FieldBinding::Kind::None: return;
        case FieldBinding::Kind::Long:
            *static_cast<int32_t*>(binding.Storage) = ClampLong(ValueToLong(value), binding);
            return;
        case FieldBinding::Kind::Byte:
            *static_cast<uint8_t*>(binding.Storage) = ClampWhole(ValueToByte(value), binding);
            return;
        case FieldBinding::Kind::Integer:
            *static_cast<int16_t*>(binding.Storage) = ClampWhole(ValueToInteger(value), binding);
            return;
        case FieldBinding::Kind::Single:
            *static_cast<float*>(binding.Storage) = ClampSingle(ValueToSingle(value), binding);
            return;
        // Currency, BooleanByte and Text ignore any bounds set on the binding.
        case FieldBinding::Kind::Currency: *static_cast<int64_t*>(binding.Storage) = ValueToCurrency(value); return;
        case FieldBinding::Kind::BooleanByte:
            *static_cast<uint8_t*>(binding.Storage) = ParseBoolean(ValueText(value), true) != 0 ? 1 : 0;
            return;
        case FieldBinding::Kind::Text: *static_cast<QString*>(binding.Storage) = ValueText(value); return;
    }
}

// Reads the stored value as it is: bounds act only on writing, so a value already outside them is
// returned unchanged.
Variant ReadBinding(const FieldBinding& binding) {
    switch (binding.BindingKind) {
        // Nothing is bound, so the empty Variant at the end is returned.
        case FieldBinding::Kind::None: break;
        case FieldBinding::Kind::Long: return Variant(*static_cast<const int32_t*>(binding.Storage));
        case FieldBinding::Kind::Byte: return Variant(*static_cast<const uint8_t*>(binding.Storage));
        case FieldBinding::Kind::Integer: return Variant(*static_cast<const int16_t*>(binding.Storage));
        case FieldBinding::Kind::Single: return Variant(*static_cast<const float*>(binding.Storage));
        // MakeCurrency keeps the value tagged as Currency, matching the raw 64-bit number that
        // WriteBinding stores.
        case FieldBinding::Kind::Currency: return Variant::MakeCurrency(*static_cast<const int64_t*>(binding.Storage));
        case FieldBinding::Kind::BooleanByte: return Variant(*static_cast<const uint8_t*>(binding.Storage));
        case FieldBinding::Kind::Text: return Variant(*static_cast<const QString*>(binding.Storage));
    }
    return {};
}


// Sets both bounds, inclusive, and returns the binding so that the call can be chained onto its
// creation.
FieldBinding& FieldBinding::Between(Variant lower, Variant upper) {
    HasLower = HasUpper = true;
    Lower = ValueToDouble(lower);
    Upper = ValueToDouble(upper);
    return *this;
}

// Arguments count from 1 while LastArgument counts from 0: when it is 1, Argument(1) and
// Argument(2) exist and Argument(3) raises the error. The size of the list is checked as well,
// because LastArgument is handed over separately.
const ScriptValue& CommandCall::Argument(int32_t n) const {
    if (n < 1 || n - 1 > LastArgument || static_cast<size_t>(n - 1) >= Arguments.size())
        RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return Arguments[size_t(n - 1)];
}

// These typed readers all go through Argument, so a missing argument raises an error and never
// becomes a default value.
QString CommandCall::TextArgument(int32_t n) const { return ValueText(Argument(n).Value); }
int32_t CommandCall::LongArgument(int32_t n) const { return ValueToLong(Argument(n).Value); }
float CommandCall::SingleArgument(int32_t n) const { return ValueToSingle(Argument(n).Value); }
double CommandCall::NumberArgument(int32_t n) const { return ToNumber(Argument(n).Value); }
bool CommandCall::BooleanArgument(int32_t n) const { return ParseBoolean(TextArgument(n), true) != 0; }

// Builds a Signal of nine elements whose meaning lies in their position, so inserting or moving
// one shifts what the others stand for. Like the other signals, it replaces the command's result.
void CommandCall::Wait(const CommandWait& wait) {
    std::vector<Variant> elements = {Variant(int32_t(SignalWait)), Variant(int32_t(WaitAll)), wait.Milliseconds,
                                     Variant(wait.Actor),          Variant(wait.Flags),       Variant(wait.Map),
                                     wait.Controls,                Variant(wait.TextField),   Variant(wait.PanField)};
    Result = ScriptValue{ObjectType::Signal, Variant(std::move(elements)), 0};
    ResultReplaced = true;
}

void RegisterGlobalCommand(const char* name, CommandHandler handler) {
    Registration registration{QString::fromUtf8(name), handler};
    if (building) {
        ownRegistrations.push_back(std::move(registration));
        return;
    }
    // Kept in its own list, which a build does not clear, so the command is entered again after
    // each rebuild.
    otherRegistrations.push_back(std::move(registration));
    if (tableBuilt) Enter(otherRegistrations.back());
}

// May be called again to rebuild everything. The order matters: collect the names, enter them,
// intern the old names, then flag the dotted ones.
void InitializeGlobalCommands(void (*registerAbove)()) {
    ownRegistrations.clear();
    building = true;
    RegisterFlowAndReferenceCommands();
    RegisterMathCommands();
    RegisterColorCommands();
    RegisterCollectionCommands();
    RegisterTextCommands();
    // Runs while building is still set, so the caller's commands are collected with this layer's
    // and come after them.
    if (registerAbove != nullptr) registerAbove();
    building = false;

    // Starts from an empty table, so handlers from an earlier build do not linger and block new
    // ones in Enter.
    handlers.assign(size_t(Symbols.Count()), nullptr);
    // These go in first and therefore win over a name registered outside the build.
    for (const Registration& registration : ownRegistrations) Enter(registration);
    for (const Registration& registration : otherRegistrations) Enter(registration);
    BuildOldNames();
    // Sized only now, because entering commands and building the old names can both intern new
    // symbols.
    dottedNames.assign(size_t(Symbols.Count()), 0);
    for (int32_t symbol = 0; symbol < Symbols.Count(); ++symbol)
        dottedNames[size_t(symbol)] = SymbolName(symbol).contains(u'.') ? 1 : 0;
    tableBuilt = true;
}

// Gives null for a symbol without a command, including one that is only an old name.
CommandHandler GlobalCommandHandler(int32_t symbol) { return HandlerOf(symbol); }

// Gives -1 when the symbol is not an old name.
int32_t CurrentCommandName(int32_t symbol) { return CurrentNameOf(symbol); }

void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                         int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                         bool discardResult) {
    // These three are looked up as commands first, so a variable with such a name cannot hide
    // them.
    if (symbol == BuiltInSymbols.Exit || symbol == BuiltInSymbols.Quit || symbol == BuiltInSymbols.Return) {
        if (CommandHandler handler = HandlerOf(symbol)) {
            RunCommand(handler, symbol, object, arguments, lastArgument, result, isSet, newValue, discardResult);
            return;
        }
    }
    // lastArgument is -1 when there are no arguments. A name with arguments or a dot cannot be a
    // variable here and goes straight to the commands.
    if (lastArgument == -1 && !HasDot(symbol) && AccessUnboundVariable(symbol, result, isSet, newValue)) return;
    AccessCommand(symbol, object, arguments, lastArgument, result, isSet, newValue, discardResult);
}

// The base library knows no object types, so any property access fails until a derived library
// overrides this.
void CommandLibrary::AccessObjectProperty(int32_t, ScriptValue&, std::vector<ScriptValue>&, int32_t, ScriptValue&,
                                          bool, const Variant&) {
    RaiseInvalidObjectType();
}

// The tk:: prefix is needed: without it the name would find this member again, and the call would
// recurse without end.
void CommandLibrary::AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                                         int32_t lastArgument, ScriptValue& result, bool isSet,
                                         const Variant& newValue, bool discardResult) {
    tk::AccessGlobalCommand(symbol, object, arguments, lastArgument, result, isSet, newValue, discardResult);
}

}  // namespace tk
