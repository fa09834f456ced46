/*
 * Builds a small fixed game world in the engine's globals and wraps the engine's entry points so
 * that a test can drive them by name. SetUp resets the globals, starts the engine with recording
 * ports and then fills in the world, and TearDown undoes this in a similar way. Property tests
 * pass a reference from CharacterOf, FieldOf and the like to Get or Set, which meet in Access,
 * while global commands meet in Command. The error helpers run those same wrappers inside ErrorOf
 * or ErrorNumberOf. World data is reached through indexes, so the order in which the lists are
 * filled must match the constants in the header.
 */
#include "objects/object_world.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/name_key.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/load/data_defaults.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/objects/start_engine.h"
#include "engine/script/global_commands.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/session/globals.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"

#include <utility>

namespace tk {

// GoogleTest finds this overload by argument-dependent lookup, which is why it stands in tk beside
// Variant. Arrays print element by element through recursion, so nested arrays show nested
// brackets. Null is handled before the last line, so ValueText is not asked for the text of a
// Null.
void PrintTo(const Variant& value, std::ostream* out) {
    if (value.isArray()) {
        *out << "[";
        const char* separator = "";
        for (const Variant& element : ArrayElements(value)) {
            *out << separator;
            PrintTo(element, out);
            separator = ", ";
        }
        *out << "]";
        return;
    }
    if (value.type() == Variant::Null) {
        *out << "Null";
        return;
    }
    *out << "type " << value.type() << " \"" << ValueText(value).toStdString() << '"';
}

}  // namespace tk

namespace tk::testing {

namespace {

constexpr int32_t Cells = 16;
constexpr int32_t CellSize = 16;
// A system script slot that no system of the world runs (the level change,
// the party's death, pick-ups and the others have theirs), so that a test
// script crossing a level does not run itself again.
constexpr int32_t SystemSlot = 7;

// The title is all that follows the first space of the name: "Character Guard" gives "Guard", and
// a name without a space gives an empty title. The two statistic values stand in the order of
// HealthStatistic and StrengthStatistic, and the one equipment slot matches the single equipment
// area.
Actor MakeActor(const char* name, float x, float y, int32_t team) {
    Actor actor = ActorDefaults;
    actor.Name = QString::fromUtf8(name);
    actor.Title = actor.Name.section(u' ', 1);
    actor.X = x;
    actor.Y = y;
    actor.TeamIndex = team;
    actor.StatisticValues = {StatisticValue{40, 40}, StatisticValue{5, 5}};
    actor.Equipment.assign(1, EquipmentSlot{});
    return actor;
}

GameMap MakeKeep() {
    GameMap map;
    map.Name = QStringLiteral("Keep");
    // The upper bounds are the last valid cell, not the count: 16 cells give 15.
    map.UpperX = Cells - 1;
    map.UpperY = Cells - 1;
    map.UpperZ = 0;
    for (TileLayer& layer : map.TileLayers) {
        // One entry for each cell, 16 * 16 = 256. A change of Cells resizes the bounds and both
        // grids together.
        layer.SlotGrid.assign(size_t(Cells * Cells), 0);
        layer.TileGrid.assign(size_t(Cells * Cells), 0);
    }
    // The order gives the actors their indexes, so it must follow GuardActor, ScoutActor and
    // CartActor. Positions are cells times the cell size: the Guard at cell 2, 3 stands at 32, 48.
    map.Actors = {MakeActor("Character Guard", 2 * CellSize, 3 * CellSize, WatchTeam),
                  MakeActor("Character Scout", 5 * CellSize, 3 * CellSize, WatchTeam),
                  MakeActor("Vehicle Cart", 8 * CellSize, 8 * CellSize, LonersTeam)};
    map.Actors[CartActor].MaxGas = 100;
    map.Actors[CartActor].Gas = 50;
    return map;
}

Item MakeItem(const char* name, const char* title) {
    Item item;
    item.Name = QString::fromUtf8(name);
    item.DisplayName = QString::fromUtf8(title);
    return item;
}

// Runs after StartEngine and fills the globals anew. The Keep is expected at index KeepMap, 0, so
// Maps must be empty when it is appended.
void BuildObjectWorld() {
    CurrentHost = HostProgram::Player;
    PlayingFlag = true;
    InitializeData(true);
    QuitRequest = false;
    // Clears what an earlier RunScript may have left in its slot.
    for (EventScript& script : GlobalScripts) script = EventScript{};
    Teams.assign(2, Team{});
    Teams[LonersTeam].Name = QStringLiteral("Loners");
    Teams[WatchTeam].Name = QStringLiteral("Watch");
    // Needs the final number of teams: each of the two gets two relations, all 0. A team added
    // later would need a longer list in every team.
    for (Team& team : Teams) team.Relations.assign(Teams.size(), 0);
    Items = {MakeItem("Sword", "Short Sword"), MakeItem("Potion", "Red Potion"), MakeItem("Arrow", "Arrow")};
    Statistics.assign(2, Statistic{});
    Statistics[HealthStatistic].Name = QStringLiteral("Health");
    Statistics[HealthStatistic].Title = QStringLiteral("Health");
    Statistics[StrengthStatistic].Name = QStringLiteral("Strength");
    Statistics[StrengthStatistic].Title = QStringLiteral("Strength");
    EquipmentAreas.assign(1, EquipmentArea{});
    EquipmentAreas[HandArea].Name = QStringLiteral("Hand");
    EquipmentAreas[HandArea].Title = QStringLiteral("Hand");
    Maps.Append(MakeKeep());
}

// The list is taken by value, so its elements can be moved out without touching the caller's.
std::vector<ScriptValue> Plain(std::vector<Variant> values) {
    std::vector<ScriptValue> arguments;
    for (Variant& value : values) arguments.push_back({ObjectType::Value, std::move(value), 0});
    return arguments;
}

}  // namespace

// In these references the value holds the actor's index and the last member the index of its map;
// a team holds a list of actor indexes instead.
ScriptValue CharacterOf(int32_t actor, int32_t map) { return {ObjectType::Character, Variant(actor), map}; }
ScriptValue VehicleOf(int32_t actor, int32_t map) { return {ObjectType::Vehicle, Variant(actor), map}; }
ScriptValue ActorOf(int32_t actor, int32_t map) { return {ObjectType::Actor, Variant(actor), map}; }
ScriptValue TeamOf(std::vector<int32_t> actors, int32_t map) {
    return {ObjectType::Team, Variant(std::move(actors)), map};
}

// Sets just the name and the actor; the rest, tile grids included, stays at the GameMap defaults.
// Appended right after the Keep, the map gets index 1.
int32_t AddYardWith(const char* actorName) {
    GameMap yard;
    yard.Name = QStringLiteral("Yard");
    Actor actor = ActorDefaults;
    actor.Name = QString::fromUtf8(actorName);
    yard.Actors = {actor};
    return Maps.Append(std::move(yard));
}

namespace {

InterfaceField MakeField(const char* name, FieldKind kind, float x, float y, int32_t width, int32_t height) {
    InterfaceField field;
    field.Name = QString::fromUtf8(name);
    // Derived from the name, so a test that renames a field must set this key again.
    field.LookupName = NameKey(field.Name);
    field.Kind = uint8_t(kind);
    field.X = x;
    field.Y = y;
    field.Width = width;
    field.Height = height;
    field.FittedHeight = height;
    return field;
}

}  // namespace

int32_t AddMenuInterface() {
    GameMap menu;
    menu.Name = QStringLiteral("Menu");
    menu.IsInterface = true;
    menu.Shown = 1;
    menu.DesignWidth = 640;
    menu.DesignHeight = 480;
    // The order must match the MenuField enum, since the lines below and the tests index the
    // fields by it.
    menu.Fields = {MakeField("Heading", FieldKind::TextGraphic, 16, 16, 200, 24),
                   MakeField("Score", FieldKind::Units, 16, 40, 100, 16),
                   MakeField("Start", FieldKind::TextGraphic, 400, 100, 120, 20),
                   MakeField("Quit", FieldKind::TextGraphic, 400, 140, 120, 20),
                   MakeField("View", FieldKind::CameraView, 16, 64, 320, 240)};
    menu.Fields[HeadingField].Value = Variant(QStringLiteral("Welcome"));
    menu.Fields[ScoreField].Value = Variant(12.0);
    for (int32_t selectable : {StartField, QuitField}) {
        menu.Fields[size_t(selectable)].Selectable = 1;
        menu.Fields[size_t(selectable)].CurrentSelectable = 1;
    }
    menu.Fields[ViewField].FocusMap = KeepMap;
    menu.SelectedField = StartField;
    menu.CancelField = QuitField;
    return Maps.Append(std::move(menu));
}

// An interface is itself a map, so its index goes into the value and the map member stays 0. A
// field reference holds the field's index as value and the interface in the map member.
ScriptValue InterfaceOf(int32_t interface) { return {ObjectType::Map, Variant(interface), 0}; }
ScriptValue FieldOf(int32_t interface, int32_t field) { return {ObjectType::Field, Variant(field), interface}; }
ScriptValue ViewFieldOf(int32_t interface, int32_t field) {
    return {ObjectType::ViewField, Variant(field), interface};
}

// Every "|" turns into a line break, so a script text cannot hold a literal one. A text that
// yields no statements leaves IsCompiled false, yet is still linked.
EventScript CompiledScript(const char* text) {
    EventScript script;
    script.Text = QString::fromUtf8(text).replace(u'|', QStringLiteral("\r\n"));
    CompileEventScript(script);
    script.IsCompiled = !script.Statements.empty();
    LinkEventScript(script, true);
    return script;
}

// Catches Error alone; any other exception passes through to the test. An Error with an empty text
// looks the same as no error.
QString ErrorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const Error& error) {
        return error.text;
    }
    return QString();
}

int32_t ErrorNumberOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const Error& error) {
        return error.number;
    }
    return 0;
}

// The globals are reset before the engine starts, and the world is built after it, so that
// starting cannot overwrite the world. The ports point at the fixture's own reports, which are
// emptied first.
void ObjectWorldTest::SetUp() {
    SessionGlobals::ResetAll();
    PortGlobals::Reset();
    InitializeSymbols();
    reports.errors.clear();
    EnginePorts ports;
    ports.host = &reports;
    ports.session = &reports;
    StartEngine(ports);
    BuildObjectWorld();
    // StartEngine has built every table.
    if (registerTables_ != nullptr) BuildObjectProperties(registerTables_);
    // Both ticks are equal, so no time has passed when the test body begins. RunFrames does not
    // move this clock itself.
    SetTickCountOverride(10000);
    GuardStartTick = 10000;
}

// The ports go first, because they point at reports, which is destroyed with the fixture.
void ObjectWorldTest::TearDown() {
    InstallPorts({});
    SetTickCountOverride(std::nullopt);
    SessionGlobals::ResetAll();
    PortGlobals::Reset();
}

ScriptValue ObjectWorldTest::Access(ScriptValue target, const char* name, bool isSet, const Variant& value,
                                    std::vector<Variant> arguments) {
    std::vector<ScriptValue> list = Plain(std::move(arguments));
    ScriptValue result;
    // The engine takes the index of the last argument, not the count: two arguments give 1, none
    // gives -1.
    AccessObjectProperty(InternSymbol(QString::fromUtf8(name)), target, list, static_cast<int32_t>(list.size()) - 1,
                         result, isSet, value);
    return result;
}

Variant ObjectWorldTest::Get(const ScriptValue& target, const char* name, std::vector<Variant> arguments) {
    return Access(target, name, false, Variant(), std::move(arguments)).Value;
}

void ObjectWorldTest::Set(const ScriptValue& target, const char* name, const Variant& value,
                          std::vector<Variant> arguments) {
    Access(target, name, true, value, std::move(arguments));
}

QString ObjectWorldTest::GetError(const ScriptValue& target, const char* name, std::vector<Variant> arguments) {
    return ErrorOf([&] { Get(target, name, std::move(arguments)); });
}

QString ObjectWorldTest::SetError(const ScriptValue& target, const char* name, const Variant& value,
                                  std::vector<Variant> arguments) {
    return ErrorOf([&] { Set(target, name, value, std::move(arguments)); });
}

// The default-constructed object stands for having none in front. The last argument's index is
// passed as in Access.
ScriptValue ObjectWorldTest::Command(const char* name, bool isSet, const Variant& value,
                                     std::vector<Variant> arguments) {
    std::vector<ScriptValue> list = Plain(std::move(arguments));
    ScriptValue object;
    ScriptValue result;
    AccessGlobalCommand(InternSymbol(QString::fromUtf8(name)), object, list, static_cast<int32_t>(list.size()) - 1,
                        result, isSet, value, false);
    return result;
}

Variant ObjectWorldTest::Call(const char* name, std::vector<Variant> arguments) {
    return Command(name, false, Variant(), std::move(arguments)).Value;
}

void ObjectWorldTest::Assign(const char* name, const Variant& value) { Command(name, true, value); }

QString ObjectWorldTest::CallError(const char* name, std::vector<Variant> arguments) {
    return ErrorOf([&] { Call(name, std::move(arguments)); });
}

QString ObjectWorldTest::AssignError(const char* name, const Variant& value) {
    return ErrorOf([&] { Assign(name, value); });
}

int32_t ObjectWorldTest::CallErrorNumber(const char* name, std::vector<Variant> arguments) {
    return ErrorNumberOf([&] { Call(name, std::move(arguments)); });
}

void ObjectWorldTest::RunFrames(int32_t count, int32_t milliseconds) {
    for (int32_t i = 0; i < count; ++i) {
        // Set again before each frame, so a change made during UpdateFrame does not carry over.
        // RunFrames(3, 20) runs three updates of 20 ms; a count of 0 runs none.
        FrameElapsed = StepElapsed = milliseconds;
        UpdateFrame();
    }
}

// Each call replaces the script in SystemSlot, and the script stays there after the run until the
// next call or the next SetUp.
Variant ObjectWorldTest::RunScript(const char* text) {
    GlobalScripts[SystemSlot] = CompiledScript(text);
    return RunEventScript(ScriptOwnerKind::System, SystemSlot, 0, -1, -1, NoRelated, true, false);
}

QString ObjectWorldTest::FirstErrorLine() const {
    if (reports.errors.empty()) return QString();
    return reports.errors.front().section(QStringLiteral("\r\n"), 0, 0);
}

// The reference points into the map's actor list, so fetch it again after anything that may add or
// remove actors. A negative index becomes a huge size_t and fails the check in at().
Actor& ObjectWorldTest::ActorAt(int32_t actor, int32_t map) { return Maps[map].Actors.at(size_t(actor)); }

}  // namespace tk::testing
