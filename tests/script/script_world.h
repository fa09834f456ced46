#pragma once

// A small play session for the script tests: two maps and an interface whose
// objects share scripting identifiers, a custom event or two, and a fake
// command library with a wait, Return, Exit, Quit, custom-event calls and
// one actor property. Scripts are compiled from text ("|" for a line break)
// and linked as while playing.

#include "engine/language/script_records.h"
#include "engine/model/script_state.h"
#include "engine/script/script_library.h"
#include "engine/script/trigger_runner.h"
#include "support/script_test.h"

#include <QString>

#include <functional>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

// Readable texts in the failure messages of the script tests.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk::testing {

// The commands of the fake library (names as scripts write them):
//   Pause(ms)              waits: [0, 1, ms, -1, 0, -1, -1, -1, -1]
//   WaitSignal(mode, time, actor, flags, map, display, pan[, state, control...])
//                          waits with every element given; the controls are
//                          [state, control...] when given, else -1
//   Return(value), Exit, Quit   the flow signals (Quit sets QuitRequest)
//   Custom.<name>(args)    runs the custom event, as the library does
//   Fail(text)             raises the text
//   Tick(ms)               moves the pinned tick count on
//   Log(value)             appends the value's text to log
//   Probe                  runs onProbe (tests look at the stack from inside)
//   RunText(text)          RunTextOnCurrentFrame(text, allowTextWait), "~" a line break
//   Restart                empties the call stack, as loading a game does
//   RunZone(zone, trigger) runs a zone trigger of the caller's map as a root;
//                          answers nothing
//   Actor(n)               an Actor reference on the caller's map
//   Memory                 the top frame's memory value, read and set
//   Score                  a settable global value
//   Actor(n).Health        the one property, kept per map and actor
// and any global variable by name (as the dispatcher reads unbound names).
class FakeScriptLibrary : public NullScriptLibrary {
public:
    void AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                              int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue) override;
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override;

    struct Assignment {
        int32_t symbol;
        ObjectType objectType;
        Variant value;
    };

    std::vector<QString> log;
    std::vector<Assignment> assignments;
    std::function<void()> onProbe;
    bool allowTextWait = false;
    Variant score;
    std::map<std::pair<int32_t, int32_t>, Variant> health;
};

// The world's maps and the objects on them.
inline constexpr int32_t TownMap = 0;
inline constexpr int32_t ForestMap = 1;
inline constexpr int32_t HudInterface = 2;

// Compiles and links the script text; condition lines as given.
EventScript CompileScript(const char* text, const char* prefix = "", const char* suffix = "");

// Builds the world into the game's globals (the symbols initialised): maps "Town" and "Forest" each
// with a zone "Gate", an actor "Guard", a door "Gate" and a spawn point
// "Gate" (titled "<map> Gate", "<map> Guard", "<map> Door", "<map> Spawn"),
// the interface "Hud" with fields "Gate" titled "Gate Button" and "Gate
// Label", the item "Potion" ("Red Potion"), the input set "Keys"
// ("Keyboard") with two triggers, the global variable Gold, the switch Lamp,
// the collection Bag (1, 2, 3) and the table Grid.
void BuildScriptWorld();

// The event symbol the world's triggers answer unless told otherwise.
int32_t EnterEvent();

// Adds a trigger to zone 0 or actor 0 of the map; returns its index.
int32_t AddZoneTrigger(int32_t map, const char* text, const char* prefix = "", const char* suffix = "");
int32_t AddActorTrigger(int32_t map, const char* text, std::vector<QString> arguments = {});

struct CustomEventSpec {
    const char* name;
    const char* displayName;
    const char* text;
    // Parameter names and type texts.
    std::vector<std::pair<const char*, const char*>> parameters = {};
    int32_t possibilities = 0;
};
// Adds a custom event; returns its index in CustomEvents.
int32_t AddCustomEvent(const CustomEventSpec& spec);

// The resumer's part: the waiting script's frames go to the resume stack,
// the CallBack is removed and the first frame's owner runs again.
Variant Resume(size_t callBack);

// The fixture: the world built, the fake library installed, playing as the
// player, the tick count pinned to 10000 and the guard started there.
class ScriptWorldTest : public ScriptTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a zone trigger of the Town as a root, result used.
    Variant RunZone(int32_t trigger, bool* aborted = nullptr);
    // Runs the script as system script 5.
    Variant RunSystemText(const char* text);
    // The first line of the first report ("Error: ..."), empty without one.
    QString FirstErrorLine() const;

    FakeScriptLibrary library;
};

}  // namespace tk::testing
