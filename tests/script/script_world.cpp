/*
 * Fills the engine's global state with a tiny game and stands in for its command library, so that
 * scripts compiled from text can run for real. The fixture's SetUp builds that world and installs
 * the fake library. The Add functions then put compiled scripts into it, and the Run functions
 * start them through RunEventScript. While a script runs, its commands come back into the fake
 * library, which answers with values, starts nested scripts, or returns signal values for waiting
 * and leaving. Symbols are interned once per world build and compared as integers, so no command
 * is recognised before BuildScriptWorld has run.
 */
#include "script/script_world.h"

#include "engine/script/globals.h"
#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/load/data_defaults.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/executor.h"
#include "engine/script/game_variable_lists.h"
#include "engine/script/value_ops.h"
#include "support/recording_host.h"

namespace tk::testing {

namespace {

struct Names {
    int32_t Pause, WaitSignal, Return, Exit, Quit, Fail, Tick, Log, Probe, RunText, Restart, RunZone, Actor, Memory,
        Score, Health;
};

Names names;

// The values are matched to the fields of Names by position alone. All fields have the same type,
// so a name added or moved in one list but not in the other still compiles and shifts the commands
// after it.
void InternNames() {
    names = {InternSymbol(u"Pause"),  InternSymbol(u"WaitSignal"), InternSymbol(u"Return"), InternSymbol(u"Exit"),
             InternSymbol(u"Quit"),   InternSymbol(u"Fail"),       InternSymbol(u"Tick"),   InternSymbol(u"Log"),
             InternSymbol(u"Probe"),  InternSymbol(u"RunText"),    InternSymbol(u"Restart"),
             InternSymbol(u"RunZone"), InternSymbol(u"Actor"),     InternSymbol(u"Memory"), InternSymbol(u"Score"),
             InternSymbol(u"Health")};
}

// lastArgument is the index of the last argument given, -1 for a call without arguments. The check
// goes by it and not by the vector's size. The reference returned points into the caller's vector.
const Variant& Argument(const std::vector<ScriptValue>& arguments, int32_t lastArgument, int32_t n) {
    if (n > lastArgument) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return arguments[static_cast<size_t>(n)].Value;
}

ScriptValue Signal(std::vector<Variant> elements) {
    return {ObjectType::Signal, Variant(std::move(elements)), 0};
}

// Arguments 0 to 6 are required, and a shorter call raises the subscript error. The controls come
// last in the call but sit at element 6 of the signal, ahead of display and pan. With nine
// arguments, lastArgument is 8, so arguments 7 and 8 become the list [state, control], while
// arguments 5 and 6 land in elements 7 and 8.
ScriptValue WaitFromArguments(const std::vector<ScriptValue>& arguments, int32_t lastArgument) {
    auto at = [&](int32_t n) { return Argument(arguments, lastArgument, n); };
    Variant controls(int32_t(-1));
    if (lastArgument >= 7) {
        std::vector<Variant> list;
        for (int32_t n = 7; n <= lastArgument; ++n) list.push_back(at(n));
        controls = Variant(std::move(list));
    }
    return Signal({Variant(int32_t(SignalWait)), at(0), at(1), at(2), at(3), at(4), controls, at(5), at(6)});
}

// The arguments are written into the event's own entry in CustomEvents, so another call of the
// same event overwrites them. Too few arguments are reported with the event's display name;
// surplus ones are ignored.
Variant RunCustomEvent(int32_t index, const std::vector<ScriptValue>& arguments, int32_t lastArgument,
                       bool discardResult) {
    CustomEvent& event = CustomEvents[static_cast<size_t>(index)];
    if (lastArgument + 1 < static_cast<int32_t>(event.Parameters.size()))
        Fail(QStringLiteral("Not enough parameters for custom event \"%1\".").arg(event.DisplayName));
    // Bounded by both counts: with two parameters and three arguments, values 0 and 1 are copied
    // and the third is dropped.
    for (size_t i = 0; i < event.Script.Parameters.size() && static_cast<int32_t>(i) <= lastArgument; ++i)
        event.Script.Parameters[i].Value = arguments[i].Value;
    // The event runs with the map and related object of the script that called it, so a frame must
    // be on the stack here.
    const CallFrame& caller = TopFrame();
    return RunEventScript(ScriptOwnerKind::CustomEvent, index, 0, -1, caller.MapIndex, caller.Related, false,
                          discardResult);
}

// Returns -1 when no event has the symbol; with duplicates the lowest index wins.
int32_t FindCustomEvent(int32_t symbol) {
    for (size_t i = 0; i < CustomEvents.size(); ++i) {
        if (CustomEvents[i].Symbol == symbol) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FindGlobal(int32_t symbol) {
    for (size_t i = 0; i < GlobalVariables.size(); ++i) {
        if (GlobalVariables[i].Symbol == symbol) return static_cast<int32_t>(i);
    }
    return -1;
}

EventTrigger MakeTrigger(EventScript script, std::vector<QString> arguments = {}) {
    EventTrigger trigger;
    trigger.Event = EnterEvent();
    trigger.Arguments = std::move(arguments);
    trigger.Script = std::move(script);
    return trigger;
}

// Zone, door and spawn point share the name "Gate", so only the title, such as "Town Door", shows
// which kind a lookup found. The second actor is a default one without a name, which makes actor
// index 1 valid.
void AddObjects(GameMap& map, const QString& prefix) {
    Zone zone;
    zone.Name = QStringLiteral("Gate");
    zone.Title = prefix + QStringLiteral(" Gate");
    map.Zones.push_back(zone);
    Actor actor;
    actor.Name = QStringLiteral("Character Guard");
    actor.Title = prefix + QStringLiteral(" Guard");
    map.Actors.push_back(actor);
    map.Actors.push_back(Actor{});
    Door door;
    door.Name = QStringLiteral("Gate");
    door.Title = prefix + QStringLiteral(" Door");
    map.Doors.push_back(door);
    SpawnPoint spawn;
    spawn.Name = QStringLiteral("Gate");
    spawn.Title = prefix + QStringLiteral(" Spawn");
    map.SpawnPoints.push_back(spawn);
}

}  // namespace

// Health is kept by container and actor number, so Actor(2) used on map 0 has the key {0, 2}.
// Reading a key that was never set creates an empty value and returns it.
void FakeScriptLibrary::AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>&,
                                             int32_t, ScriptValue& result, bool isSet, const Variant& newValue) {
    if (object.ObjectType != ObjectType::Actor || symbol != names.Health) Fail(QStringLiteral("Invalid object type."));
    const std::pair<int32_t, int32_t> key{object.Container, ValueToLong(object.Value)};
    if (isSet) {
        assignments.push_back({symbol, object.ObjectType, newValue});
        health[key] = newValue;
    } else {
        result.Value = health[key];
    }
}

// The names are tried in a fixed order: the built-in commands, then custom events, then global
// variables. A global variable named like a command is therefore never reached here. Flow commands
// only place a signal in result; acting on it is left to the code that runs the script.
void FakeScriptLibrary::AccessGlobalCommand(int32_t symbol, ScriptValue&, std::vector<ScriptValue>& arguments,
                                            int32_t lastArgument, ScriptValue& result, bool isSet,
                                            const Variant& newValue, bool discardResult) {
    auto at = [&](int32_t n) -> const Variant& { return Argument(arguments, lastArgument, n); };
    if (symbol == names.Pause) {
        result = Signal({Variant(int32_t(SignalWait)), Variant(int32_t(1)), at(0), Variant(int32_t(-1)),
                         Variant(int32_t(0)), Variant(int32_t(-1)), Variant(int32_t(-1)), Variant(int32_t(-1)),
                         Variant(int32_t(-1))});
    } else if (symbol == names.WaitSignal) {
        result = WaitFromArguments(arguments, lastArgument);
    } else if (symbol == names.Return) {
        // Without an argument the signal's second element is an empty value, so the signal has two
        // elements either way.
        result = Signal({Variant(int32_t(SignalReturn)), lastArgument >= 0 ? at(0) : Variant()});
    } else if (symbol == names.Exit) {
        result = Signal({Variant(int32_t(SignalExit))});
    } else if (symbol == names.Quit) {
        QuitRequest = true;
        result = Signal({Variant(int32_t(SignalExit))});
    } else if (symbol == names.Fail) {
        Fail(ValueText(at(0)));
    } else if (symbol == names.Tick) {
        // From the 10000 set in SetUp, Tick(250) moves the count to 10250.
        SetTickCountOverride(TickCount() + ValueToLong(at(0)));
    } else if (symbol == names.Log) {
        log.push_back(ValueText(at(0)));
    } else if (symbol == names.Probe) {
        if (onProbe) onProbe();
    } else if (symbol == names.RunText) {
        QString text = ValueText(at(0));
        // The outer script's text has already had "|" turned into line breaks, so the nested text
        // needs a mark of its own: "Log(1)~Log(2)" becomes two lines.
        text.replace(u'~', QStringLiteral("\r\n"));
        result.Value = RunTextOnCurrentFrame(text, allowTextWait);
    } else if (symbol == names.Restart) {
        ResetScriptState();
    } else if (symbol == names.RunZone) {
        const int32_t map = TopFrame().MapIndex;
        // As the property layer does: the started script's answer is not the command's.
        RunEventScript(ScriptOwnerKind::Zone, ValueToLong(at(0)), ValueToLong(at(1)), -1, map, NoRelated, true, true);
    } else if (symbol == names.Actor) {
        result = {ObjectType::Actor, Variant(ValueToLong(at(0))), TopFrame().MapIndex};
    } else if (symbol == names.Memory) {
        if (isSet)
            TopFrame().MemoryValue = newValue;
        else
            result.Value = TopFrame().MemoryValue;
    } else if (symbol == names.Score) {
        // Score and Health record their writes in assignments; Memory and the global variables are
        // set without a record.
        if (isSet) {
            assignments.push_back({symbol, ObjectType::Value, newValue});
            score = newValue;
        } else {
            result.Value = score;
        }
    } else if (const int32_t event = FindCustomEvent(symbol); event >= 0) {
        result.Value = RunCustomEvent(event, arguments, lastArgument, discardResult);
    } else if (const int32_t global = FindGlobal(symbol); global >= 0) {
        if (isSet)
            GlobalVariables[static_cast<size_t>(global)].Value = newValue;
        else
            result.Value = GlobalVariables[static_cast<size_t>(global)].Value;
    } else {
        RaiseUnknownIdentifier(symbol);
    }
}

// The condition lines must be set before compiling, and linking comes last because it works on the
// compiled statements. Text that yields no statements leaves IsCompiled false. Build the world
// first, so that names can be linked to its variables.
EventScript CompileScript(const char* text, const char* prefix, const char* suffix) {
    EventScript script;
    script.Text = ScriptText(text);
    script.ConditionPrefix = QString::fromUtf8(prefix);
    script.ConditionSuffix = QString::fromUtf8(suffix);
    CompileEventScript(script);
    script.IsCompiled = !script.Statements.empty();
    LinkEventScript(script, true);
    return script;
}

int32_t EnterEvent() { return InternSymbol(u"Trigger.Zone.Enter"); }

void BuildScriptWorld() {
    InternNames();
    CurrentHost = HostProgram::Player;
    PlayingFlag = true;
    // Maps is only appended to below, so Town gets index 0 only if Maps is empty after this call.
    InitializeData(true);
    QuitRequest = false;
    GameSettings.LegacySuppressRetrieveErrors = 0;
    for (EventScript& script : GlobalScripts) script = EventScript{};
    GlobalVariables = {ScriptVariable{InternSymbol(u"Gold"), Variant(int32_t(0))}};
    Switches = {Switch{InternSymbol(u"Lamp"), 0}};
    Collections = {Collection{InternSymbol(u"Bag"), {Variant(int32_t(1)), Variant(int32_t(2)), Variant(int32_t(3))}},
                   Collection{InternSymbol(u"Box"), {}}};
    Tables = {Table{}};
    Tables[0].Symbol = InternSymbol(u"Grid");
    // From here on, names are looked up in the game state filled above, not in lists supplied by a
    // test. This has to precede the linking of scripts that use them.
    InstallPort(&EnginePorts::variableLists, &GameStateVariableLists());

    // The order of appending must agree with TownMap, ForestMap and HudInterface: Town 0, Forest
    // 1, then Hud 2.
    const char* mapNames[] = {"Town", "Forest"};
    for (const char* name : mapNames) {
        GameMap map;
        map.Name = QString::fromUtf8(name);
        AddObjects(map, map.Name);
        Maps.Append(std::move(map));
    }
    GameMap hud;
    hud.Name = QStringLiteral("Hud");
    hud.IsInterface = true;
    // Both fields have the same name, so a lookup by name meets a duplicate within one interface.
    for (const char* title : {"Gate Button", "Gate Label"}) {
        InterfaceField field;
        field.Name = QStringLiteral("Gate");
        field.Title = QString::fromUtf8(title);
        hud.Fields.push_back(field);
    }
    Maps.Append(std::move(hud));

    Items.assign(1, Item{});
    Items[0].Name = QStringLiteral("Potion");
    Items[0].DisplayName = QStringLiteral("Red Potion");
    InputSets.assign(1, InputSet{});
    InputSets[0].Name = QStringLiteral("Keys");
    InputSets[0].DisplayName = QStringLiteral("Keyboard");
    InputSets[0].Triggers.resize(2);
    // Starting from an empty list makes the first AddCustomEvent of a test return 0.
    CustomEvents.clear();
    ActorTemplates.clear();
}

int32_t AddZoneTrigger(int32_t map, const char* text, const char* prefix, const char* suffix) {
    std::vector<EventTrigger>& triggers = Maps[map].Zones[0].Triggers;
    triggers.push_back(MakeTrigger(CompileScript(text, prefix, suffix)));
    return static_cast<int32_t>(triggers.size()) - 1;
}

int32_t AddActorTrigger(int32_t map, const char* text, std::vector<QString> arguments) {
    std::vector<EventTrigger>& triggers = Maps[map].Actors[0].Triggers;
    triggers.push_back(MakeTrigger(CompileScript(text), std::move(arguments)));
    return static_cast<int32_t>(triggers.size()) - 1;
}

// A spec named "Add" is called from scripts as Custom.Add, since the prefix is part of the
// interned symbol.
int32_t AddCustomEvent(const CustomEventSpec& spec) {
    CustomEvent event;
    event.Name = QString::fromUtf8(spec.name);
    event.DisplayName = QString::fromUtf8(spec.displayName);
    event.Symbol = InternSymbol(QStringLiteral("Custom.") + event.Name);
    event.Possibilities = spec.possibilities;
    event.Script.Text = ScriptText(spec.text);
    // Each parameter is entered twice, in the same order: the event's list gives the count checked
    // on a call, the script's list receives the values. Both are filled before compiling and
    // linking, so the script's parameter names are known by then.
    for (const auto& [name, type] : spec.parameters) {
        event.Parameters.push_back({QString::fromUtf8(name), QString::fromUtf8(type)});
        event.Script.Parameters.push_back({InternSymbol(QString::fromUtf8(name)), Variant()});
    }
    CompileEventScript(event.Script);
    event.Script.IsCompiled = !event.Script.Statements.empty();
    LinkEventScript(event.Script, true);
    CustomEvents.push_back(std::move(event));
    return static_cast<int32_t>(CustomEvents.size()) - 1;
}

// The base SetUp comes first because it initialises the symbols that the world interns. It also
// clears PlayingFlag, which BuildScriptWorld then sets. Tick count and guard start are equal, so
// no time has passed when a test begins.
void ScriptWorldTest::SetUp() {
    ScriptTest::SetUp();
    ScriptRunGlobals::ResetAll();
    BuildScriptWorld();
    InstallPort(&EnginePorts::library, &library);
    SetTickCountOverride(10000);
    GuardStartTick = 10000;
}

// The port points at a member of the fixture, so it is cleared before that member is destroyed.
void ScriptWorldTest::TearDown() {
    InstallPort(&EnginePorts::library, nullptr);
    ScriptRunGlobals::ResetAll();
    ScriptTest::TearDown();
}

Variant ScriptWorldTest::RunZone(int32_t trigger, bool* aborted) {
    bool wasAborted = false;
    Variant result = RunEventScript(ScriptOwnerKind::Zone, 0, trigger, -1, TownMap, NoRelated, true, false, wasAborted);
    if (aborted != nullptr) *aborted = wasAborted;
    return result;
}

// Each call replaces system script 5. The script is started with map index -1, so commands that
// use the caller's map have no real map to work on.
Variant ScriptWorldTest::RunSystemText(const char* text) {
    GlobalScripts[5] = CompileScript(text);
    return RunEventScript(ScriptOwnerKind::System, 5, 0, -1, -1, NoRelated, true, false);
}

QString ScriptWorldTest::FirstErrorLine() const {
    if (hooks.errors.empty()) return QString();
    return hooks.errors.front().section(QStringLiteral("\r\n"), 0, 0);
}

// The entry is copied first, because erasing destroys it and moves later entries down by one. It
// is removed before the run, so a script that waits again is not mixed up with its old entry.
// ResumeDepth is the index of the last frame, 2 for three saved frames. At least one frame must
// have been saved, and an index out of range throws.
Variant Resume(size_t callBack) {
    CallBack waiting = CallBacks.at(callBack);
    CallBacks.erase(CallBacks.begin() + static_cast<std::ptrdiff_t>(callBack));
    ResumeStack = waiting.SavedFrames;
    ResumeDepth = static_cast<int32_t>(ResumeStack.size()) - 1;
    const CallFrame& first = ResumeStack[0];
    return RunEventScript(static_cast<ScriptOwnerKind>(first.OwnerKind), first.OwnerIndex, first.ScriptIndex,
                          first.Spare, first.MapIndex, first.Related, true, true);
}

}  // namespace tk::testing
