/*
 * Checks how event scripts are found, started, made to wait and resumed. RunEventScript locates a
 * script by owner kind, owner index, script index and map, runs it on a new frame of CallStack and
 * copies lasting variables back to the stored script; FireEntityEvent does this for the triggers
 * of an owner that answer an event. A script that waits leaves a CallBack with its saved frames,
 * which Resume moves to ResumeStack before it runs the first frame's owner again. Afterwards
 * CallStack and ResumeStack must be empty and ResumeDepth -1, also when a run fails, since all of
 * these are global.
 */
#include "engine/script/trigger_runner.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/executor.h"
#include "script/script_world.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

using TriggerRunnerTest = ScriptWorldTest;

TEST_F(TriggerRunnerTest, RefusesToRunWhileNotPlaying) {
    // The trigger would log 1 if it ran, so the empty log below proves that the refusal came
    // before any statement.
    AddZoneTrigger(TownMap, "Log(1)");
    PlayingFlag = false;
    try {
        RunZone(0);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.text, QStringLiteral("Script attempted to execute while not playing."));
    }
    EXPECT_TRUE(CallStack.empty());
    EXPECT_TRUE(library.log.empty());
}

struct OwnerCase {
    const char* name;
    ScriptOwnerKind kind;
    // What the numbers mean depends on the kind. For System and Map scripts owner is itself the
    // script slot; for kinds such as Door or Item it is the entity, and script picks one of its
    // slots or triggers. The map is -1 where none is involved.
    int32_t owner, script, map;
};

// Every owner, trigger or slot index outside its list.
const OwnerCase badOwners[] = {
    {"SystemSlot", ScriptOwnerKind::System, 13, 0, -1},
    {"MapSlot", ScriptOwnerKind::Map, 6, 0, TownMap},
    {"MapIndex", ScriptOwnerKind::Map, 0, 0, 7},
    {"Zone", ScriptOwnerKind::Zone, 1, 0, TownMap},
    {"ZoneTrigger", ScriptOwnerKind::Zone, 0, 3, TownMap},
    {"Actor", ScriptOwnerKind::Actor, 5, 0, ForestMap},
    {"DoorSlot", ScriptOwnerKind::Door, 0, 10, TownMap},
    {"Item", ScriptOwnerKind::Item, 1, 0, -1},
    {"ItemSlot", ScriptOwnerKind::Item, 0, 4, -1},
    {"SpawnSlot", ScriptOwnerKind::Spawn, 0, -1, TownMap},
    {"Field", ScriptOwnerKind::Field, 2, 0, HudInterface},
    {"InputTrigger", ScriptOwnerKind::Input, 0, 2, -1},
    {"CustomEvent", ScriptOwnerKind::CustomEvent, 0, 0, -1},
};

TEST_F(TriggerRunnerTest, OwnerOutsideItsListRaisesAnIndexErrorAndPopsTheFrame) {
    CallStack.emplace_back();  // a caller's frame that must stay as it was
    for (const OwnerCase& c : badOwners) {
        SCOPED_TRACE(c.name);
        try {
            // The -1 before the map ends up in the frame's Spare field. The bad index must raise
            // out of this call to the caller, not become a script error report.
            RunEventScript(c.kind, c.owner, c.script, -1, c.map, NoRelated, true, false);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.number, 9);
        }
        // Exactly one frame may remain: two would mean the failed run left its own behind, none
        // that it also removed its caller's.
        EXPECT_EQ(CallStack.size(), 1u);
    }
}

TEST_F(TriggerRunnerTest, KindsWithoutScriptAndUncompiledScriptsRunNothing) {
    Maps[TownMap].Doors[0].Scripts[2] = CompileScript("");
    // These kinds have no script to look up. Unlike a bad index for a known kind, they must give
    // an empty result and raise nothing.
    for (int32_t kind : {4, 7, 12, -1}) {
        EXPECT_TRUE(RunEventScript(static_cast<ScriptOwnerKind>(kind), 0, 0, -1, TownMap, NoRelated, true, false)
                        .isEmpty());
    }
    // Here the owner and slot are valid, but the script compiled from an empty text has nothing to
    // run.
    EXPECT_TRUE(RunEventScript(ScriptOwnerKind::Door, 0, 2, -1, TownMap, NoRelated, true, false).isEmpty());
    EXPECT_TRUE(CallStack.empty());
    EXPECT_TRUE(hooks.errors.empty());
}

struct ThisCase {
    const char* name;
    ScriptOwnerKind kind;
    int32_t owner, script, map;
    // A pointer to member names a field of CallFrame without a frame at hand, so the test can
    // compare it with each slot in a loop.
    int32_t CallFrame::*slot;  // the "this" slot set, nullptr none
    int32_t expected;
};

// Returns the address of the stored script so that the test can overwrite it in place. Zone and
// actor triggers give null, as the test adds those with their code beforehand.
EventScript* OwnerScript(const ThisCase& c) {
    switch (c.kind) {
        case ScriptOwnerKind::System: return &GlobalScripts[static_cast<size_t>(c.owner)];
        case ScriptOwnerKind::Map: return &Maps[c.map].Scripts[static_cast<size_t>(c.owner)];
        case ScriptOwnerKind::Door: return &Maps[c.map].Doors[0].Scripts[static_cast<size_t>(c.script)];
        case ScriptOwnerKind::Item: return &Items[0].EventScripts[static_cast<size_t>(c.script)];
        case ScriptOwnerKind::Spawn: return &Maps[c.map].SpawnPoints[0].Scripts[static_cast<size_t>(c.script)];
        case ScriptOwnerKind::Field:
            return &Maps[c.map].Fields[static_cast<size_t>(c.owner)].Scripts[static_cast<size_t>(c.script)];
        case ScriptOwnerKind::Input: return &InputSets[0].Triggers[static_cast<size_t>(c.script)].Script;
        default: return nullptr;
    }
}

TEST_F(TriggerRunnerTest, EachOwnerKindRunsItsScriptWithItsThisSlot) {
    // This trigger comes first only to occupy index 0. The zone row runs trigger 1, so a runner
    // that ignored the script index would log instead of probing.
    AddZoneTrigger(ForestMap, "Log(0)");
    AddZoneTrigger(ForestMap, "Probe");
    AddActorTrigger(ForestMap, "Probe");
    // The two system rows differ only in their slot: in slot 4 the script argument 7 is taken as
    // an actor index and lands in ThisActor, in slot 5 the same 7 sets no slot.
    const ThisCase cases[] = {
        {"SystemNamingActor", ScriptOwnerKind::System, 4, 7, -1, &CallFrame::ThisActor, 7},
        {"SystemNotNamingActor", ScriptOwnerKind::System, 5, 7, -1, nullptr, 0},
        {"Map", ScriptOwnerKind::Map, 3, 0, ForestMap, nullptr, 0},
        {"Zone", ScriptOwnerKind::Zone, 0, 1, ForestMap, &CallFrame::ThisZone, 0},
        {"Actor", ScriptOwnerKind::Actor, 0, 0, ForestMap, &CallFrame::ThisActor, 0},
        {"Door", ScriptOwnerKind::Door, 0, 9, TownMap, &CallFrame::ThisDoor, 0},
        {"Item", ScriptOwnerKind::Item, 0, 3, -1, &CallFrame::ThisItem, 0},
        {"Spawn", ScriptOwnerKind::Spawn, 0, 3, ForestMap, &CallFrame::ThisSpawn, 0},
        {"Field", ScriptOwnerKind::Field, 1, 13, HudInterface, &CallFrame::ThisField, 1},
        {"Input", ScriptOwnerKind::Input, 0, 1, -1, nullptr, 0},
    };
    for (const ThisCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (EventScript* script = OwnerScript(c)) *script = CompileScript("Probe");
        // The expectations sit inside the callback, so a script that never ran would check
        // nothing. The count, which must be 1 at the end, rules that out.
        int32_t probes = 0;
        library.onProbe = [&] {
            ++probes;
            ASSERT_EQ(CallStack.size(), 1u);
            const CallFrame& frame = TopFrame();
            EXPECT_EQ(frame.OwnerKind, static_cast<int32_t>(c.kind));
            EXPECT_EQ(frame.OwnerIndex, c.owner);
            EXPECT_EQ(frame.ScriptIndex, c.script);
            EXPECT_EQ(frame.MapIndex, c.map);
            EXPECT_EQ(frame.Spare, -1);
            EXPECT_EQ(frame.Related[RelatedActor], 1);
            EXPECT_TRUE(frame.IsRoot);
            for (int32_t CallFrame::*slot : {&CallFrame::ThisZone, &CallFrame::ThisActor, &CallFrame::ThisDoor,
                                              &CallFrame::ThisSpawn, &CallFrame::ThisItem, &CallFrame::ThisField}) {
                // Only the slot named by the row may be set. With a null slot none of the six
                // matches, so all must be -1.
                EXPECT_EQ(frame.*slot, slot == c.slot ? c.expected : -1);
            }
        };
        RunEventScript(c.kind, c.owner, c.script, -1, c.map, {1, -1, -1, -1, -1}, true, true);
        EXPECT_EQ(probes, 1);
        EXPECT_TRUE(CallStack.empty());
    }
    EXPECT_TRUE(hooks.errors.empty());
}

TEST_F(TriggerRunnerTest, CustomEventTakesTheThisSlotsAndRelatedValuesOfItsCaller) {
    AddCustomEvent({"Look", "Look Around", "Probe"});
    AddActorTrigger(TownMap, "Custom.Look");
    library.onProbe = [] {
        // The actor trigger's frame is at index 0 and the event it calls at index 1.
        ASSERT_EQ(CallStack.size(), 2u);
        const CallFrame& frame = CallStack[1];
        EXPECT_EQ(frame.OwnerKind, static_cast<int32_t>(ScriptOwnerKind::CustomEvent));
        EXPECT_EQ(frame.ThisActor, 0);
        EXPECT_EQ(frame.ThisZone, -1);
        EXPECT_EQ(frame.MapIndex, TownMap);
        // Five different numbers show that the values were taken over whole and in order.
        EXPECT_EQ(frame.Related, (RelatedValues{1, 2, 3, 4, 5}));
        // The event was started by another script, so its frame is not a root even though the run
        // that began it was.
        EXPECT_FALSE(frame.IsRoot);
    };
    RunEventScript(ScriptOwnerKind::Actor, 0, 0, -1, TownMap, {1, 2, 3, 4, 5}, true, true);
    EXPECT_TRUE(hooks.errors.empty());
}

TEST_F(TriggerRunnerTest, StaticsAndMemoryPersistWhileLocalsStartAfresh) {
    // The log joins s, n and Memory. In the third run s is 3, n is 1 again and Memory has grown to
    // "mmm", which gives "31mmm".
    AddZoneTrigger(TownMap, "STATIC s|LOCAL n|SET s = s + 1|SET n = n + 1|SET Memory = Memory & \"m\"|Log(s & n & Memory)");
    for (int i = 0; i < 3; ++i) RunZone(0);
    EXPECT_EQ(library.log, (std::vector<QString>{"11m", "21mm", "31mmm"}));
    const EventScript& stored = Maps[TownMap].Zones[0].Triggers[0].Script;
    EXPECT_EQ(stored.StaticVariables.at(0).Value, Variant(int32_t(3)));
    // The run worked on its own copy of the local variable, so the stored one still holds 0, while
    // the static and the memory value were written back.
    EXPECT_EQ(stored.LocalVariables.at(0).Value, Variant(int32_t(0)));
    EXPECT_EQ(stored.MemoryValue, Variant("mmm"));
}

TEST_F(TriggerRunnerTest, ActorTriggerRunsItsTemplatesCodeWithItsOwnVariables) {
    ActorTemplates.resize(1);
    EventTrigger shared;
    shared.Script = CompileScript("STATIC s|SET s = s + 10|Log(\"template \" & s)");
    ActorTemplates[0].BaseActor.Triggers.push_back(shared);
    AddActorTrigger(TownMap, "STATIC s|Log(\"own\")");
    EventScript& own = Maps[TownMap].Actors[0].Triggers[0].Script;
    // Starting at 5, unlike the template's 0, shows whose variable is used: adding 10 gives 15 and
    // then 25, and the template's own static stays 0.
    own.StaticVariables[0].Value = Variant(int32_t(5));
    // These two indices lead to the template trigger whose code runs in place of the actor's, so
    // "own" is never logged.
    own.TemplateIndex = 0;
    own.TemplateTrigger = 0;
    RunEventScript(ScriptOwnerKind::Actor, 0, 0, -1, TownMap, NoRelated, true, true);
    RunEventScript(ScriptOwnerKind::Actor, 0, 0, -1, TownMap, NoRelated, true, true);
    EXPECT_EQ(library.log, (std::vector<QString>{"template 15", "template 25"}));
    EXPECT_EQ(Maps[TownMap].Actors[0].Triggers[0].Script.StaticVariables[0].Value, Variant(int32_t(25)));
    EXPECT_EQ(ActorTemplates[0].BaseActor.Triggers[0].Script.StaticVariables[0].Value, Variant(int32_t(0)));

    // The template has one trigger, so index 4 raises. IsRunning must be 0 afterwards, or the
    // trigger would count as still waiting and could not start again.
    own.TemplateTrigger = 4;
    EXPECT_THROW(RunEventScript(ScriptOwnerKind::Actor, 0, 0, -1, TownMap, NoRelated, true, true), Error);
    EXPECT_EQ(own.IsRunning, 0);
    EXPECT_TRUE(CallStack.empty());
}

// The resumer's part: the waiting script's frames go to the resume stack and
// the first one's owner runs again.
Variant Resume(size_t callBack) {
    // Taken as a copy, because the erase below removes the entry from CallBacks.
    CallBack waiting = CallBacks.at(callBack);
    CallBacks.erase(CallBacks.begin() + static_cast<std::ptrdiff_t>(callBack));
    ResumeStack = waiting.SavedFrames;
    // The depth is the index of the last saved frame, so two frames give 1. The value -1 means
    // that no resume is under way.
    ResumeDepth = static_cast<int32_t>(ResumeStack.size()) - 1;
    const CallFrame& first = ResumeStack[0];
    return RunEventScript(static_cast<ScriptOwnerKind>(first.OwnerKind), first.OwnerIndex, first.ScriptIndex,
                          first.Spare, first.MapIndex, first.Related, true, true);
}

TEST_F(TriggerRunnerTest, WaitingZoneTriggerIsNotStartedAgainUntilItHasFinished) {
    AddZoneTrigger(TownMap, "Log(\"start\")|Pause(100)|Log(\"end\")");
    AddZoneTrigger(TownMap, "Log(\"other\")");
    const RelatedValues related{0, -1, -1, -1, -1};
    FireEntityEvent(ScriptOwnerKind::Zone, 0, EnterEvent(), TownMap, related);
    const EventScript& script = Maps[TownMap].Zones[0].Triggers[0].Script;
    EXPECT_EQ(script.IsRunning, 1);
    // The first trigger is still waiting and is skipped, but that does not hold back the second
    // one, which logs "other" again.
    FireEntityEvent(ScriptOwnerKind::Zone, 0, EnterEvent(), TownMap, related);
    EXPECT_EQ(library.log, (std::vector<QString>{"start", "other", "other"}));
    ASSERT_EQ(CallBacks.size(), 1u);

    // The script goes on after its Pause, so it logs "end" without a second "start".
    EXPECT_TRUE(Resume(0).isEmpty());
    EXPECT_EQ(Maps[TownMap].Zones[0].Triggers[0].Script.IsRunning, 0);
    EXPECT_EQ(ResumeDepth, -1);
    EXPECT_TRUE(ResumeStack.empty());
    // With IsRunning back at 0 the trigger starts from its first statement again.
    FireEntityEvent(ScriptOwnerKind::Zone, 0, EnterEvent(), TownMap, related);
    EXPECT_EQ(library.log, (std::vector<QString>{"start", "other", "other", "end", "start", "other"}));
}

TEST_F(TriggerRunnerTest, WaitingActorDoorAndSpawnScriptsAreNotStartedAgain) {
    AddActorTrigger(TownMap, "Log(\"actor\")|Pause(5)");
    Maps[TownMap].Doors[0].Scripts[1] = CompileScript("Log(\"door\")|Pause(5)");
    Maps[TownMap].SpawnPoints[0].Scripts[0] = CompileScript("Log(\"spawn\")|Pause(5)");
    // The second round must add nothing: three log entries and three callbacks, not six.
    for (int round = 0; round < 2; ++round) {
        RunEventScript(ScriptOwnerKind::Actor, 0, 0, -1, TownMap, NoRelated, true, true);
        RunEventScript(ScriptOwnerKind::Door, 0, 1, -1, TownMap, NoRelated, true, true);
        RunEventScript(ScriptOwnerKind::Spawn, 0, 0, -1, TownMap, NoRelated, true, true);
    }
    EXPECT_EQ(library.log, (std::vector<QString>{"actor", "door", "spawn"}));
    EXPECT_EQ(CallBacks.size(), 3u);
}

TEST_F(TriggerRunnerTest, ItemScriptsRunAgainWhileOneWaits) {
    Items[0].EventScripts[1] = CompileScript("Log(\"use\")|Pause(100)");
    RunEventScript(ScriptOwnerKind::Item, 0, 1, -1, -1, NoRelated, true, true);
    // Item scripts have no such lock, so the second use starts while the first still waits, and
    // each has its own callback.
    RunEventScript(ScriptOwnerKind::Item, 0, 1, -1, -1, NoRelated, true, true);
    EXPECT_EQ(library.log, (std::vector<QString>{"use", "use"}));
    EXPECT_EQ(CallBacks.size(), 2u);
}

TEST_F(TriggerRunnerTest, FireEntityEventRunsTheTriggersThatAnswerTheEvent) {
    AddActorTrigger(TownMap, "Log(\"a\")");
    AddActorTrigger(TownMap, "Log(\"b\")");
    AddActorTrigger(TownMap, "Log(\"c\")");
    // The second trigger now answers another event, so "b" is missing from the log.
    Maps[TownMap].Actors[0].Triggers[1].Event = InternSymbol(u"Trigger.Actor.Attacked");
    FireEntityEvent(ScriptOwnerKind::Actor, 0, EnterEvent(), TownMap, NoRelated);
    EXPECT_EQ(library.log, (std::vector<QString>{"a", "c"}));
    FireEntityEvent(ScriptOwnerKind::Door, 0, EnterEvent(), TownMap, NoRelated);
    // An actor index outside the map is passed over quietly here, whereas RunEventScript raises
    // for one.
    FireEntityEvent(ScriptOwnerKind::Actor, 9, EnterEvent(), TownMap, NoRelated);
    EXPECT_EQ(library.log.size(), 2u);
}

TEST_F(TriggerRunnerTest, EnteringScriptIsSeenOnTheStack) {
    std::vector<bool> seen;
    library.onProbe = [&] {
        seen.push_back(IsEnteringScriptRunning(HudInterface));
        seen.push_back(IsEnteringScriptRunning(TownMap));
    };
    Maps[HudInterface].Scripts[0] = CompileScript("Probe");
    Maps[HudInterface].Scripts[1] = CompileScript("Probe");
    RunEventScript(ScriptOwnerKind::Map, 0, 0, -1, HudInterface, NoRelated, true, true);
    RunEventScript(ScriptOwnerKind::Map, 1, 0, -1, HudInterface, NoRelated, true, true);
    // Each run adds two answers, first for the HUD map and then for the town. Only slot 0 of the
    // map asked about counts as its entering script, so the run of slot 1 gives false twice.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(IsEnteringScriptRunning(HudInterface));
}

TEST_F(TriggerRunnerTest, ClearedStackSetsTheAbortedFlagAndCopiesNothingBack) {
    // Restart clears the call stack while the script runs. The line after it is not reached, and
    // the value 1 given to s is not copied back to the stored trigger.
    AddZoneTrigger(TownMap, "STATIC s|SET s = 1|Restart|Log(\"after\")");
    bool aborted = false;
    RunZone(0, &aborted);
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(CallStack.empty());
    EXPECT_TRUE(library.log.empty());
    EXPECT_EQ(Maps[TownMap].Zones[0].Triggers[0].Script.StaticVariables[0].Value, Variant(int32_t(0)));

    // Starts as true, so the check below shows that a normal run sets the flag to false and does
    // not merely leave it alone.
    bool again = true;
    AddZoneTrigger(TownMap, "Log(1)");
    RunZone(1, &again);
    EXPECT_FALSE(again);
}

TEST_F(TriggerRunnerTest, GuardTrippedIsClearedWhenTheStackEmpties) {
    AddZoneTrigger(TownMap, "Log(1)");
    // Set before the run, the flag makes the script end with one error before it logs. It has to
    // be cleared once the stack is empty, or every later script would fail the same way.
    GuardTripped = true;
    RunZone(0);
    EXPECT_FALSE(GuardTripped);
    EXPECT_TRUE(library.log.empty());
    EXPECT_EQ(hooks.errors.size(), 1u);
}

// A saved place that no longer fits the script is dropped, reported, and
// leaves no resume under way.
TEST_F(TriggerRunnerTest, ResumeThatNoLongerFitsItsScriptIsDropped) {
    struct DamageCase {
        const char* name;
        void (*damage)(CallBack&);
    };
    // Saved frame 0 is the zone trigger, which stands in the middle of an expression at its call,
    // and frame 1 is the custom event. The trigger has two statements, so statement 7 does not
    // exist, and neither does statement 12 of the event.
    const DamageCase cases[] = {
        {"StatementBeyondTheScript", [](CallBack& c) { c.SavedFrames[0].StatementIndex = 7; }},
        {"NegativeStatement", [](CallBack& c) { c.SavedFrames[0].StatementIndex = -2; }},
        {"CallerTokenBeyondStatement", [](CallBack& c) { c.SavedFrames[0].TokenIndex = 40; }},
        {"CallerTokenNotACall", [](CallBack& c) { c.SavedFrames[0].TokenIndex = 0; }},
        {"CallerStackTopBeyondStack", [](CallBack& c) { c.SavedFrames[0].StackTop = 90; }},
        {"InnerStatementBeyondEvent", [](CallBack& c) { c.SavedFrames[1].StatementIndex = 12; }},
        {"RelatedActorBeyondMap", [](CallBack& c) { c.SavedFrames[0].Related[RelatedActor] = 2; }},
    };
    AddCustomEvent({"Wait", "Wait Here", "Pause(5)|Return(3)"});
    // Undamaged, the resumed event would return 3 and the trigger would log 4. A log that holds
    // only "go" shows that nothing went on.
    AddZoneTrigger(TownMap, "Log(\"go\")|Log(1 + Custom.Wait)");
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.errors.clear();
        library.log.clear();
        CallBacks.clear();
        // Cleared by hand so that one failing row cannot keep the trigger locked and make the rows
        // after it fail as well.
        Maps[TownMap].Zones[0].Triggers[0].Script.IsRunning = 0;
        RunZone(0);
        ASSERT_EQ(CallBacks.size(), 1u);
        c.damage(CallBacks[0]);
        const Variant result = Resume(0);
        // A place that no longer fits is reported and comes back as an error value; the call does
        // not throw.
        EXPECT_EQ(result.type(), Variant::ErrorCode);
        ASSERT_FALSE(hooks.errors.empty());
        EXPECT_TRUE(hooks.errors[0].startsWith(
            "Error: A waiting script cannot go on, as its saved place no longer fits its script.\r\n  in "));
        EXPECT_EQ(library.log, std::vector<QString>{"go"});
        EXPECT_EQ(ResumeDepth, -1);
        EXPECT_TRUE(ResumeStack.empty());
        EXPECT_TRUE(CallStack.empty());
        EXPECT_EQ(Maps[TownMap].Zones[0].Triggers[0].Script.IsRunning, 0);
    }
}

TEST_F(TriggerRunnerTest, ResumeWhoseOwnerIsGoneRaisesAndEndsTheResume) {
    AddZoneTrigger(TownMap, "Pause(5)");
    RunZone(0);
    Maps[TownMap].Zones[0].Triggers.clear();
    // With the trigger removed there is no script to report against, so the lookup itself raises.
    // The saved frames must still be dropped, or they would remain on the resume stack for a later
    // run.
    EXPECT_THROW(Resume(0), Error);
    EXPECT_EQ(ResumeDepth, -1);
    EXPECT_TRUE(ResumeStack.empty());
    EXPECT_TRUE(CallStack.empty());
}

}  // namespace
}  // namespace tk::testing
