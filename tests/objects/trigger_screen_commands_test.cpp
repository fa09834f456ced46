// Pause, Error, the trigger commands over simulated frames, the screen
// commands with the shared interface "Menu" (whose map view keeps the Keep
// updated), the forwarding of other screen names to the visible map view,
// and TURRETMAIN and VEHICLEMAIN with the Guard and the Cart.

#include "objects/object_world.h"

#include "engine/base/error.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/session/interface_runtime.h"

#include <gtest/gtest.h>

#include <QString>

#include <utility>
#include <vector>

namespace tk::testing {
namespace {

Variant Text(const char* text) { return Variant(QString::fromUtf8(text)); }
Variant L(int32_t value) { return Variant(value); }

// A custom event "Custom.<name>" with the given parameters and script.
void AddCustomEvent(const char* name, const char* displayName, std::vector<const char*> parameters,
                    const char* text) {
    CustomEvent event;
    event.Name = QString::fromUtf8(name);
    event.DisplayName = QString::fromUtf8(displayName);
    // The symbol is interned from the full "Custom." name, which is how the scripts below call the
    // event; the bare Name and the DisplayName are kept beside it, and error messages quote the
    // DisplayName.
    event.Symbol = InternSymbol(QStringLiteral("Custom.") + event.Name);
    // A bar stands for a line end, so one C++ literal can hold a script of several statements.
    event.Script.Text = QString::fromUtf8(text).replace(u'|', QStringLiteral("\r\n"));
    for (const char* parameter : parameters)
        event.Script.Parameters.push_back({InternSymbol(QString::fromUtf8(parameter)), Variant()});
    CompileEventScript(event.Script);
    // A text that yields no statements leaves the event marked as not compiled. All this work
    // comes before the move below, after which the local event must not be used.
    event.Script.IsCompiled = !event.Script.Statements.empty();
    LinkEventScript(event.Script, true);
    CustomEvents.push_back(std::move(event));
}

// Scripts and test code exchange values through GlobalVariables: the test sets state, a frame or a
// direct run executes the Guard's script, and the script appends its answers to log.
class TriggerScreenCommandsTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        // The index is kept because the screen tests address the interface as Maps[menu]; the base
        // SetUp must already have built the world it is added to.
        menu = AddMenuInterface();
        // The scripts below talk to the test through these globals.
        GlobalVariables = {{InternSymbol(u"state"), Variant()},
                           {InternSymbol(u"log"), Text("")},
                           {InternSymbol(u"runs"), L(0)}};
    }

    // The index is the position in the list filled by SetUp: 0 is state, 1 is log, 2 is runs.
    // Reordering that list breaks the accessors below.
    static Variant& Global(int index) { return GlobalVariables.at(size_t(index)).Value; }
    static void SetState(Variant value) { Global(0) = std::move(value); }
    static QString Log() { return ValueText(Global(1)); }

    // The Guard's one trigger, which the character update runs every frame.
    static EventScript& GiveGuardEveryFrame(const char* text) {
        // The whole trigger list is replaced, so the Guard has this one script at index 0. The
        // returned reference lasts only until the list is assigned again, as RunAsGuard does.
        ActorAt(GuardActor).Triggers = {{BuiltInSymbols.TriggerActorInterval, {}, CompiledScript(text)}};
        return ActorAt(GuardActor).Triggers[0].Script;
    }

    // Runs the text once as the Guard's own trigger related to the actor;
    // answers the first error line.
    QString RunAsGuard(const char* text, int32_t related) {
        // The script is started directly by RunEventScript below and not by the frames, so it runs
        // once per call.
        ActorAt(GuardActor).Triggers = {{BuiltInSymbols.TriggerActorLoaded, {}, CompiledScript(text)}};
        RelatedValues relatedValues = NoRelated;
        // The other related values stay as in NoRelated; passing -1 for the actor means that none
        // is related.
        relatedValues[RelatedActor] = related;
        RunEventScript(ScriptOwnerKind::Actor, GuardActor, 0, -1, KeepMap, relatedValues, true, true);
        return FirstErrorLine();
    }

    int32_t menu = -1;
};

TEST_F(TriggerScreenCommandsTest, ToggleAnswersOneWhenTheStateTurnsTrue) {
    const EventScript& script = GiveGuardEveryFrame("SET log = log & Trigger.Toggle(state)");
    // The first "true" already counts as a turn, the second repeats it, "false" answers 0 and the
    // last "true" turns again, giving 1, 0, 0, 1.
    for (const char* state : {"true", "true", "false", "true"}) {
        SetState(Text(state));
        RunFrames(1, 16);
    }
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(Log(), QStringLiteral("1001"));
    EXPECT_EQ(script.MemoryValue, Variant(uint8_t(1))) << "the run's value went back to the script";
}

TEST_F(TriggerScreenCommandsTest, TimePassedAnswersOncePerIntervalOfFrameTime) {
    const EventScript& script =
        GiveGuardEveryFrame("SET runs = runs + 1|IF Trigger.TimePassed(state, 1000)|SET log = log & runs & \",\"|ENDIF");
    SetState(Text("yes"));
    // At 16 ms a frame, run 63 reaches 1008 ms and carries 8 over, run 125 reaches exactly 2000,
    // which is enough, and run 188 reaches 3008, again leaving 8.
    RunFrames(188, 16);
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(Log(), QStringLiteral("63,125,188,"));

    // Disabled, it never answers 1 and keeps the 8 ms left over.
    SetState(Text("no"));
    // The script still runs and counts these 100 frames, so runs stands at 288, but their time is
    // not added to the remembered value.
    RunFrames(100, 16);
    EXPECT_EQ(Log(), QStringLiteral("63,125,188,"));
    EXPECT_EQ(script.MemoryValue, L(8));
    SetState(Text("yes"));
    // The 62 frames give 992 ms, which with the 8 kept make exactly 1000, so the answer comes in
    // run 288 + 62 = 350.
    RunFrames(62, 16);
    EXPECT_EQ(Log(), QStringLiteral("63,125,188,350,"));
}

TEST_F(TriggerScreenCommandsTest, TimePassedTakesOneIntervalPerCallAfterALongFrame) {
    GiveGuardEveryFrame("SET runs = runs + 1|IF Trigger.TimePassed(\"on\", 1000)|SET log = log & runs & \",\"|ENDIF");
    // The long frame holds two intervals. Run 1 takes 1000 of the 2500 ms, run 2 takes another
    // from 1516, and runs 3 and 4 see 532 and 548, too little for a third.
    RunFrames(1, 2500);
    RunFrames(3, 16);
    EXPECT_EQ(Log(), QStringLiteral("1,2,"));
}

TEST_F(TriggerScreenCommandsTest, ChangeAnswersOneOnlyWhenTheValueDiffers) {
    GiveGuardEveryFrame("SET log = log & Trigger.Change(state)");
    // The first run only remembers; "7" equals 7 as the script's <> has it.
    const Variant states[] = {L(5), L(5), L(7), Text("7"), L(7), Text("x"), Text("X"), Variant(7.5)};
    // Going by the expected text, 5 to 7 is a change, 7 to "7" and back is not, "x" is a change
    // but "X" after it is not since case is ignored, and 7.5 is a change again.
    for (const Variant& state : states) {
        SetState(state);
        RunFrames(1, 16);
    }
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(Log(), QStringLiteral("00100101"));
}

TEST_F(TriggerScreenCommandsTest, TheTriggerValueLastsThroughAWait) {
    SetState(L(5));
    // Pause(0) splits one run in two. The first half remembers 5 and logs 0; state becomes 9
    // during the wait, so the resumed half logs 1 only if the remembered 5 travelled with the
    // waiting run.
    RunAsGuard("SET log = log & Trigger.Change(state)|Pause(0)|SET log = log & Trigger.Change(state)", -1);
    EXPECT_EQ(Log(), QStringLiteral("0"));
    SetState(L(9));
    RunFrames(1, 16);
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(Log(), QStringLiteral("01"));
    EXPECT_EQ(ActorAt(GuardActor).Triggers[0].Script.MemoryValue, L(9))
        << "the resumed run's value went back to the script";
}

TEST_F(TriggerScreenCommandsTest, TriggerCommandsNeedARunningScript) {
    for (const char* name : {"Trigger.Toggle", "Trigger.Change", "Trigger.TimePassed"})
        EXPECT_EQ(CallError(name, {Text("on"), L(10)}), QStringLiteral("Trigger commands work only inside a running script."))
            << name;
    // This call is outside a script too, yet it reports the bad boolean, so the argument is
    // checked before the running script is looked for.
    EXPECT_EQ(CallError("Trigger.Toggle", {Text("maybe")}), QStringLiteral("Boolean \"maybe\" is invalid."));
}

TEST_F(TriggerScreenCommandsTest, PauseResumesOnceItsTimeOfFramesHasPassed) {
    // A wait ends in the first pass where the summed frame time reaches the pause: five frames of
    // 100 ms make exactly 500, while 31 frames of 16 ms make 496 and the 32nd is needed.
    const struct {
        const char* text;
        int32_t frameMs;
        int32_t framesWaiting;  // passes that leave it waiting
    } rows[] = {
        {"Pause(500)", 100, 4},
        {"Pause(500)", 16, 31},
        {"Pause(0)", 16, 0},
        {"Pause(-20)", 16, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        Global(1) = Text("");
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid during the RunScript call.
        RunScript((QString::fromUtf8(row.text) + QStringLiteral("|SET log = \"resumed\"")).toUtf8().constData());
        RunFrames(row.framesWaiting, row.frameMs);
        // For pauses of zero or less no frame has run yet, so the empty log shows that even these
        // leave the run and resume in the next pass.
        EXPECT_EQ(Log(), QString());
        RunFrames(1, row.frameMs);
        EXPECT_EQ(Log(), QStringLiteral("resumed"));
        EXPECT_TRUE(CallBacks.empty());
    }
    EXPECT_EQ(FirstErrorLine(), QString());
}

TEST_F(TriggerScreenCommandsTest, ErrorRaisesItsArgumentsText) {
    RunScript("Error(\"The gate is \" & 42)");
    EXPECT_NE(FirstErrorLine().indexOf(QStringLiteral("The gate is 42")), -1) << FirstErrorLine().toStdString();

    // Answers the raised error as number and text, or 0 and an empty text when nothing is raised.
    // Both returns must deduce the same pair type.
    const auto numberOf = [this](std::vector<Variant> arguments) {
        try {
            Call("Error", std::move(arguments));
        } catch (const Error& error) {
            return std::make_pair(error.number, error.text);
        }
        return std::make_pair(0, QString());
    };
    // An argument that is not text is converted, and the error carries the number -1; without
    // arguments the missing first one is a subscript error.
    EXPECT_EQ(numberOf({Variant(2.5)}), std::make_pair(-1, QStringLiteral("2.5")));
    EXPECT_EQ(numberOf({}).first, int32_t(ErrorSubscriptOutOfRange));
}

TEST_F(TriggerScreenCommandsTest, ScreenHudTurnsTheHeadsUpDisplayOnAndOff) {
    // Without a heads-up display both do nothing.
    Maps[menu].Shown = 0;
    // Without a display the read answers an empty value, not 0, and the assignment below leaves
    // the menu hidden.
    EXPECT_EQ(Call("Screen.HUD"), Variant());
    Assign("Screen.HUD", Text("on"));
    EXPECT_EQ(Maps[menu].Shown, 0);

    GameSettings.HudInterface.Kind = menu;
    // This script logs each entry. Turning the display on runs it once, and the last check of the
    // log shows that neither turning it off nor the refused value runs it again.
    Maps[menu].Scripts[0] = CompiledScript("SET log = log & \"entered \"");
    Assign("Screen.HUD", Text("yes"));
    EXPECT_EQ(Maps[menu].Shown, 1);
    EXPECT_EQ(Log(), QStringLiteral("entered "));
    EXPECT_EQ(Call("Screen.HUD"), Variant(uint8_t(1)));

    // The menu gets the focus first, so that the -1 below can only come from turning the display
    // off.
    FocusInterface(menu);
    Assign("Screen.HUD", L(0));
    EXPECT_EQ(Maps[menu].Shown, 0);
    EXPECT_EQ(FocusedInterface, -1) << "turned off, it loses the focus";
    EXPECT_EQ(Call("Screen.HUD"), Variant(uint8_t(0)));
    EXPECT_EQ(AssignError("Screen.HUD", Text("maybe")), QStringLiteral("Boolean \"maybe\" is invalid."));
    EXPECT_EQ(Log(), QStringLiteral("entered "));
}

TEST_F(TriggerScreenCommandsTest, ScreenSizeIsTheScreensPixels) {
    ScreenWidth = 1024;
    ScreenHeight = 768;
    EXPECT_EQ(Call("Screen.SizeX"), L(1024));
    EXPECT_EQ(Call("Screen.SizeY"), L(768));
}

TEST_F(TriggerScreenCommandsTest, ScreenNamesReachTheLowestVisibleMapView) {
    const int32_t second = AddMenuInterface();
    // The third argument of Screen.Shake, the count, lands in ShakeValue2. The calls use 2 and 3,
    // so the value tells which call reached which view.
    const auto shakes = [&](int32_t interface) { return Maps[interface].Fields[ViewField].ShakeValue2; };

    RunScript("Screen.Shake(0.5, 4, 2, 300)");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(shakes(menu), 2);
    EXPECT_EQ(Maps[menu].Fields[ViewField].ShakePeriod, 300);
    EXPECT_EQ(shakes(second), 0);

    Maps[menu].Shown = 0;
    Call("Screen.Shake", {Variant(0.5), L(4), L(3), L(300)});
    EXPECT_EQ(shakes(second), 3);
    EXPECT_EQ(shakes(menu), 2);

    // With no visible map view left there is no target, and the command raises an error instead of
    // doing nothing.
    Maps[second].Shown = 0;
    EXPECT_EQ(CallError("Screen.Shake", {Variant(0.5), L(4), L(3), L(300)}), QStringLiteral("Ambiguous camera view."));
}

TEST_F(TriggerScreenCommandsTest, TurretMainAndVehicleMainBoardTheRelatedActor) {
    // The Guard owns the script and the Cart is the related actor, so the Guard boards the Cart.
    // The link is stored at both ends, in InTurret and in the Cart's Child.
    EXPECT_EQ(RunAsGuard("TURRETMAIN", CartActor), QString());
    EXPECT_EQ(ActorAt(GuardActor).InTurret, CartActor);
    EXPECT_EQ(ActorAt(CartActor).Child, GuardActor);

    // Both ends of the first boarding are undone, so the checks below see the work of VEHICLEMAIN
    // alone.
    ActorAt(GuardActor).InTurret = ActorAt(CartActor).Child = -1;
    EXPECT_EQ(RunAsGuard("VEHICLEMAIN", CartActor), QString());
    EXPECT_EQ(ActorAt(GuardActor).InVehicle, CartActor);
    EXPECT_EQ(ActorAt(CartActor).Child, GuardActor);
}

TEST_F(TriggerScreenCommandsTest, TurretMainAndVehicleMainNeedBothActors) {
    const struct {
        const char* text;
        const char* message;
    } rows[] = {{"TURRETMAIN", "Incorrect usage of TURRETMAIN."}, {"VEHICLEMAIN", "Incorrect usage of VEHICLEMAIN."}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        reports.errors.clear();
        RunScript(row.text);  // no actor of its own
        EXPECT_NE(FirstErrorLine().indexOf(QString::fromUtf8(row.message)), -1) << FirstErrorLine().toStdString();
        // FirstErrorLine answers the earliest report, so the list is emptied before the next run.
        // That run has the Guard as its owner but no related actor.
        reports.errors.clear();
        EXPECT_NE(RunAsGuard(row.text, -1).indexOf(QString::fromUtf8(row.message)), -1);
        EXPECT_EQ(CallError(row.text), QString::fromUtf8(row.message)) << "outside any script";
    }
    // The refused commands leave no half-made boarding on the Guard.
    EXPECT_EQ(ActorAt(GuardActor).InTurret, -1);
    EXPECT_EQ(ActorAt(GuardActor).InVehicle, -1);
}

TEST_F(TriggerScreenCommandsTest, CustomEventsAndOldNamesWithEveryLibraryRegistered) {
    AddCustomEvent("Man", "Man the turret", {}, "TURRETMAIN");
    AddCustomEvent("Pay", "Pay the toll", {"amount", "who", "why"}, "Return(amount)");
    // A custom event runs in its caller's context.
    EXPECT_EQ(RunAsGuard("Custom.Man", CartActor), QString());
    EXPECT_EQ(ActorAt(GuardActor).InTurret, CartActor);

    reports.errors.clear();
    // Two arguments for three parameters are refused, and the message quotes the display name "Pay
    // the toll" and not "Pay".
    RunScript("Return(Custom.Pay(1, 2))");
    EXPECT_NE(FirstErrorLine().indexOf(QStringLiteral("Not enough parameters for custom event \"Pay the toll\".")), -1)
        << FirstErrorLine().toStdString();

    reports.errors.clear();
    // Random between 3 and 3 must be 3, and Pay returns its first argument 4, so the sum is 7 and
    // comes back as a double.
    EXPECT_EQ(RunScript("Return(Random(3, 3) + Custom.Pay(4, 5, 6))"), Variant(7.0));
    EXPECT_EQ(FirstErrorLine(), QString());
    // The name is translated to "Cursor.X" before it is looked up, which is why the message quotes
    // a name the caller did not write.
    EXPECT_EQ(CallError("Main.CursorX"),
              QStringLiteral("Identifier \"Cursor.X\" is not a variable, switch, custom event or internal command."));
}

}  // namespace
}  // namespace tk::testing
