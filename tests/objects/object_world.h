#pragma once

// The property layer's test world, shared by the tests of the actor tables:
// one map "Keep" (16 x 16 cells, one level) holding "Character Guard" and
// "Character Scout" of the team "Watch" and "Vehicle Cart" of no team; the
// items "Sword", "Potion" and "Arrow"; the statistics "Health" (each actor
// 40 of 40) and "Strength" (5 of 5); the equipment area "Hand". The engine
// is started through StartEngine with a recording host and session, playing
// as the player, the clock pinned; every group of globals is reset before
// and after each test.

#include "engine/base/variant.h"
#include "engine/language/script_records.h"
#include "support/recording_ports.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace tk {
struct Actor;
}

namespace tk::testing {

inline constexpr int32_t KeepMap = 0;
inline constexpr int32_t GuardActor = 0;
inline constexpr int32_t ScoutActor = 1;
inline constexpr int32_t CartActor = 2;
inline constexpr int32_t LonersTeam = 0;
inline constexpr int32_t WatchTeam = 1;
inline constexpr int32_t SwordItem = 0, PotionItem = 1, ArrowItem = 2;
inline constexpr int32_t HealthStatistic = 0, StrengthStatistic = 1;
inline constexpr int32_t HandArea = 0;

// References as the resolvers make them.
ScriptValue CharacterOf(int32_t actor, int32_t map = KeepMap);
ScriptValue VehicleOf(int32_t actor, int32_t map = KeepMap);
ScriptValue ActorOf(int32_t actor, int32_t map = KeepMap);
// A team of the given actors of the map (Guard and Scout by default).
ScriptValue TeamOf(std::vector<int32_t> actors = {GuardActor, ScoutActor}, int32_t map = KeepMap);

// The text of the error the work raised, "" when it raised none.
QString ErrorOf(const std::function<void()>& work);
// The number of that error, 0 when it raised none.
int32_t ErrorNumberOf(const std::function<void()>& work);

// A script compiled and linked as the executor runs it; "|" breaks lines.
EventScript CompiledScript(const char* text);

// A second map "Yard" holding one actor of that stored name; its index.
int32_t AddYardWith(const char* actorName);

// The interface "Menu" (shown, design size 640 x 480), its fields in this
// order: "Heading" (text, value "Welcome"), "Score" (units, value 12),
// "Start" and "Quit" (selectable texts, "Start" selected, "Quit" the cancel
// field) and "View" (a camera view of the Keep, 320 x 240 at 16, 64). Each
// field's name key is set as the loader sets it. Answers the interface's
// index in Maps.
enum MenuField : int32_t { HeadingField = 0, ScoreField = 1, StartField = 2, QuitField = 3, ViewField = 4 };
int32_t AddMenuInterface();
// References to the interface and its fields as the resolvers make them.
ScriptValue InterfaceOf(int32_t interface);
ScriptValue FieldOf(int32_t interface, int32_t field);
ScriptValue ViewFieldOf(int32_t interface, int32_t field = ViewField);

class ObjectWorldTest : public ::testing::Test {
protected:
    // With null every table of the layer is there (StartEngine builds
    // them); otherwise the look-up is rebuilt with only registerTables'
    // names as the layer's own (an actor table's Register... function).
    // Names a test registers through RegisterProperty are there either way.
    explicit ObjectWorldTest(void (*registerTables)() = nullptr) : registerTables_(registerTables) {}

    void SetUp() override;
    void TearDown() override;

    // One access by property name, through AccessObjectProperty; the whole
    // result. The arguments are plain values.
    ScriptValue Access(ScriptValue target, const char* name, bool isSet, const Variant& value = Variant(),
                       std::vector<Variant> arguments = {});
    // Get mode: the value answered.
    Variant Get(const ScriptValue& target, const char* name, std::vector<Variant> arguments = {});
    // Set mode.
    void Set(const ScriptValue& target, const char* name, const Variant& value, std::vector<Variant> arguments = {});
    // The error text of a get or a set, "" when none was raised.
    QString GetError(const ScriptValue& target, const char* name, std::vector<Variant> arguments = {});
    QString SetError(const ScriptValue& target, const char* name, const Variant& value,
                     std::vector<Variant> arguments = {});

    // One global command by name (no object in front), through
    // AccessGlobalCommand; the whole result. The arguments are plain values.
    ScriptValue Command(const char* name, bool isSet, const Variant& value = Variant(),
                        std::vector<Variant> arguments = {});
    // A call or a read: the value answered.
    Variant Call(const char* name, std::vector<Variant> arguments = {});
    // An assignment.
    void Assign(const char* name, const Variant& value);
    // The error text of a call or an assignment, "" when none was raised.
    QString CallError(const char* name, std::vector<Variant> arguments = {});
    QString AssignError(const char* name, const Variant& value);
    // The number of the error a call raised, 0 when none.
    int32_t CallErrorNumber(const char* name, std::vector<Variant> arguments = {});

    // Runs count frames of the given milliseconds each through UpdateFrame.
    static void RunFrames(int32_t count, int32_t milliseconds);

    // Compiles the text ("|" a line break) and runs it through the executor
    // as a system script related to no actor; answers what it returned. An
    // error is reported to `reports` (FirstErrorLine).
    Variant RunScript(const char* text);
    // The first line of the first error report ("" without one).
    QString FirstErrorLine() const;

    // The actor of the Keep (or another map).
    static Actor& ActorAt(int32_t actor, int32_t map = KeepMap);

    RecordingReports reports;

private:
    void (*registerTables_)();
};

}  // namespace tk::testing

namespace tk {
// Readable values in failure messages.
void PrintTo(const Variant& value, std::ostream* out);
}  // namespace tk

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
