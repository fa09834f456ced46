// The waiting scripts and timed changes of the frame update, on the script
// tests' small world: waits on time, controls and an actor, paused copies,
// the change that raises, and the lists as scripts change them.

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/globals.h"
#include "engine/world/loop_port.h"
#include "engine/world/update_systems.h"
#include "script/script_world.h"

#include <set>

namespace tk::testing {
namespace {

// Runs scripts on the small world until they wait, then plays frames by hand with a chosen time,
// so that each test decides exactly when a wait is over.
class WaitingScriptTest : public ScriptWorldTest {
protected:
    void SetUp() override {
        ScriptWorldTest::SetUp();
        WorldGlobals::Reset();
        PlayingFlag = true;
    }
    void TearDown() override {
        WorldGlobals::Reset();
        ScriptWorldTest::TearDown();
    }

    // One frame of the Call Back System with this much time.
    void Frame(int32_t elapsed) {
        // Set by hand, as no game loop runs here to measure the time.
        FrameElapsed = StepElapsed = elapsed;
        RunCallBackSystem();
    }
};

TEST_F(WaitingScriptTest, AWaitResumesInTheFrameAfterWhichLessThanOneMillisecondRemains) {
    // The script runs at once up to the pause and logs "a"; the rest is kept as one entry in
    // CallBacks.
    RunSystemText("Log(\"a\")|Pause(500)|Log(\"b\")");
    ASSERT_EQ(CallBacks.size(), 1u);
    Frame(300);
    Frame(199);
    // 500 - 300 - 199 leaves 1, which still holds the script. The next frame brings it to 0 and
    // resumes it in that same frame.
    EXPECT_EQ(CallBacks[0].WaitTime, 1);
    EXPECT_EQ(library.log, (std::vector<QString>{"a"}));
    Frame(1);
    EXPECT_EQ(library.log, (std::vector<QString>{"a", "b"}));
    EXPECT_TRUE(CallBacks.empty());
    EXPECT_EQ(LoopStep, 0);
    EXPECT_EQ(LoopPhase, QStringLiteral("Call Back System"));
}

TEST_F(WaitingScriptTest, AllControlsAskedMustBePressedInOneFrame) {
    std::set<int32_t> pressed;
    // Reads pressed by reference, so the test can change the keys between frames. The player, kind
    // and edge are checked too, so a question about another kind of control is answered with no.
    InstallControlTest([&](int32_t player, int32_t kind, int32_t control, int32_t edge) {
        return player == LocalPlayer && kind == 1 && edge == 1 && pressed.count(control) > 0;
    });
    // Any condition (mode 0), no time, state 1: controls 4 and 7 both.
    RunSystemText("WaitSignal(0, 0, -1, 0, -1, -1, -1, 1, 4, 7)|Log(\"both\")");
    ASSERT_EQ(CallBacks.size(), 1u);
    pressed = {4};
    Frame(10);
    // Control 4 was down in the frame before and 7 is now, but presses do not add up over frames.
    pressed = {7};
    Frame(10);
    EXPECT_TRUE(library.log.empty());
    pressed = {4, 7};
    Frame(10);
    EXPECT_EQ(library.log, (std::vector<QString>{"both"}));
}

TEST_F(WaitingScriptTest, APausedCopyIsNeitherTimedNorResumed) {
    RunSystemText("Pause(100)|Log(\"on\")");
    // The 500 milliseconds of the next frame would end the wait five times over, yet the time left
    // stays at 100. Once the mark is gone it counts down as usual.
    CallBacks[0].IsPausedCopy = 1;
    Frame(500);
    EXPECT_EQ(CallBacks[0].WaitTime, 100);
    CallBacks[0].IsPausedCopy = 0;
    Frame(100);
    EXPECT_EQ(library.log, (std::vector<QString>{"on"}));
}

TEST_F(WaitingScriptTest, AWaitForAnActorThatLeftItsMapIsDroppedWithTheReport) {
    // Mode 1 (all): actor 0 of the Town done moving.
    RunSystemText("WaitSignal(1, 0, 0, 0, 0, -1, -1)|Log(\"arrived\")");
    ASSERT_EQ(CallBacks.size(), 1u);
    // A path with steps left means the actor is still moving, so the wait holds.
    Maps[TownMap].Actors[0].Path = {3};
    Frame(10);
    EXPECT_EQ(CallBacks.size(), 1u);
    // The path is still there, but an actor marked like this will never finish it. The wait is
    // dropped and reported, and the rest of the script does not run.
    Maps[TownMap].Actors[0].NonExistent = 1;  // the husk it left moving away
    Frame(10);
    EXPECT_TRUE(CallBacks.empty());
    EXPECT_TRUE(library.log.empty());
    EXPECT_EQ(FirstErrorLine(),
              QStringLiteral("Error: A waiting script cannot go on, as its saved place no longer fits its script."));

    // The same wait again with the actor present and its path empty: this time it ends normally,
    // so the drop above was due to the mark.
    RunSystemText("WaitSignal(1, 0, 0, 0, 0, -1, -1)|Log(\"arrived\")");
    Maps[TownMap].Actors[0].NonExistent = 0;
    Maps[TownMap].Actors[0].Path.clear();
    Frame(10);
    EXPECT_EQ(library.log, (std::vector<QString>{"arrived"}));
}

TEST_F(WaitingScriptTest, AResumedScriptThatEndsTheOthersLeavesTheWalkInBounds) {
    RunSystemText("Pause(10)|Log(\"first\")");
    GlobalScripts[6] = CompileScript("Pause(10)|Log(\"second\")|Restart");
    // Adds a second entry behind the first, due in the same frame.
    RunEventScript(ScriptOwnerKind::System, 6, 0, -1, -1, NoRelated, true, false);
    ASSERT_EQ(CallBacks.size(), 2u);
    // Restart empties the list while the walk stands at entry 1. The walk must look at the size
    // again before it goes on to entry 0, which no longer exists.
    Frame(10);
    // The last entry resumed first; nothing is left to walk afterwards.
    EXPECT_EQ(library.log, (std::vector<QString>{"second"}));
    EXPECT_TRUE(CallBacks.empty());
}

// Music still playing, as far as the session can tell.
class MusicPlaying : public NullLoopPort {
public:
    // With this answer the wait for music can end only by PlayingMusic being cleared.
    bool MusicOver() override { return false; }
};

TEST_F(WaitingScriptTest, EachFlagDisplayAndPanConditionHoldsTheScriptUntilItIsMet) {
    MusicPlaying music;
    // The port points to a local, so it is taken out again at the end of the test.
    InstallPort(&EnginePorts::loop, &music);
    // Each row waits on a single condition. In the first five the fourth argument selects it: 1
    // the menu, 4 the music, 8 the shop, 16 the inn, 32 the focused interface. The last two name a
    // field whose text or pan must finish.
    const struct {
        const char* script;
        std::function<void()> unmet, met;
    } cases[] = {
        {"WaitSignal(1, 0, -1, 1, -1, -1, -1)", [] { MenuState = 2; }, [] { MenuState = 0; }},
        {"WaitSignal(1, 0, -1, 4, -1, -1, -1)", [] { PlayingMusic = {3}; }, [] { PlayingMusic.clear(); }},
        {"WaitSignal(1, 0, -1, 8, -1, -1, -1)", [] { ShopDone = 0; }, [] { ShopDone = 1; }},
        {"WaitSignal(1, 0, -1, 16, -1, -1, -1)", [] { InnDone = 0; }, [] { InnDone = 1; }},
        {"WaitSignal(1, 0, -1, 32, -1, -1, -1)", [] { FocusedInterface = 2; }, [] { FocusedInterface = -1; }},
        // Typewriter text of 5 glyphs at 15 ms each: shown whole at 60 ms.
        {"WaitSignal(1, 0, -1, 0, 2, 0, -1)",
         [] {
             InterfaceField& field = Maps[HudInterface].Fields[0];
             field.DisplayStyle = 1;
             field.GlyphLines.assign(5, 1);
             field.DisplayTime = 59;
         },
         [] { Maps[HudInterface].Fields[0].DisplayTime = 60; }},
        {"WaitSignal(1, 0, -1, 0, 2, -1, 0)",
         [] {
             InterfaceField& field = Maps[HudInterface].Fields[0];
             field.Panning = 1;
             field.PanDuration = 100;
             field.PanTime = 50;
         },
         [] { Maps[HudInterface].Fields[0].PanTime = 100; }},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.script) + QStringLiteral("|Log(\"on\")");
        library.log.clear();
        RunSystemText(text.toLatin1().constData());
        ASSERT_EQ(CallBacks.size(), 1u) << c.script;
        // Set before the first frame, since that is when the condition is tested.
        c.unmet();
        // Only the waiting scripts run in this frame, so the display time of 59 and the pan time
        // of 50 do not move on by themselves.
        Frame(10);
        EXPECT_TRUE(library.log.empty()) << c.script;
        c.met();
        Frame(10);
        EXPECT_EQ(library.log, (std::vector<QString>{"on"})) << c.script;
        // An entry left by a failed row would upset the count in the next one.
        CallBacks.clear();
    }
    InstallPort(&EnginePorts::loop, nullptr);
}

TEST_F(WaitingScriptTest, AResumedScriptThatFailsEndsTheWalkForTheFrame) {
    RunSystemText("Pause(10)|Log(\"first\")");
    GlobalScripts[6] = CompileScript("Pause(10)|Fail(\"broken\")");
    RunEventScript(ScriptOwnerKind::System, 6, 0, -1, -1, NoRelated, true, false);
    // The later entry goes first and fails, which ends the walk before the first entry is reached.
    // The failed one is gone from the list, and the error is reported once.
    Frame(10);
    EXPECT_EQ(hooks.errors.size(), 1u);
    ASSERT_EQ(CallBacks.size(), 1u) << "the first waits for the next frame";
    EXPECT_TRUE(library.log.empty());
    EXPECT_EQ(CallBacks[0].WaitTime, 10) << "and was not timed in it";
    Frame(10);
    EXPECT_EQ(library.log, (std::vector<QString>{"first"}));
}

class TimedChangeTest : public WaitingScriptTest {
protected:
    // A change from 0 to 1 over 1000 milliseconds, so the value assigned is simply the share of
    // the time that has passed.
    Lerp Change(const char16_t* name, ScriptValue object) {
        Lerp lerp;
        lerp.LerpSymbol = InternSymbol(name);
        lerp.LerpObject = object;
        lerp.FromValue = Variant(0.0f);
        lerp.ToValue = Variant(1.0f);
        lerp.Duration = 1000;
        return lerp;
    }
};

// The fourth frame reaches 1200 milliseconds and is held to the end value, so it assigns exactly
// 1.0 and the change is dropped. The fifth assigns nothing, which makes four values from five
// frames.
TEST_F(TimedChangeTest, AChangeOf1000MillisecondsAt300MillisecondFrames) {
    Lerps.push_back(Change(u"Score", ScriptValue{}));
    std::vector<double> values;
    for (int frame = 0; frame < 5; ++frame) {
        FrameElapsed = 300;
        RunLerpSystem();
        if (!library.assignments.empty()) values.push_back(ToNumber(library.assignments.back().value));
        // Cleared so that a frame without an assignment does not count the last value again.
        library.assignments.clear();
    }
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 0.3, 1e-6);
    EXPECT_NEAR(values[1], 0.6, 1e-6);
    EXPECT_NEAR(values[2], 0.9, 1e-6);
    EXPECT_EQ(values[3], 1.0);
    EXPECT_TRUE(Lerps.empty());
}

TEST_F(TimedChangeTest, AChangeWhosePropertyRaisesIsReportedOnceAndDropped) {
    // Health of a door: the property layer raises "Invalid object type.".
    Lerps.push_back(Change(u"Score", ScriptValue{}));
    Lerps.push_back(Change(u"Health", ScriptValue{ObjectType::Door, Variant(int32_t(0)), TownMap}));
    // Less than the whole duration, so the good change is still in the list after both runs.
    FrameElapsed = 100;
    RunLerpSystem();
    // A second run shows that the failed change is gone, as it would otherwise raise again and be
    // reported twice.
    RunLerpSystem();
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_EQ(hooks.errors[0], QStringLiteral("Error: Invalid object type."));
    ASSERT_EQ(Lerps.size(), 1u);
    EXPECT_EQ(Lerps[0].Elapsed, 200) << "the others go on";
    // The mark must be taken back even when the assignment raises.
    EXPECT_FALSE(LerpApplying);
}

TEST_F(TimedChangeTest, APausedChangeStandsStill) {
    Lerps.push_back(Change(u"Score", ScriptValue{}));
    Lerps[0].IsPausedCopy = 1;
    FrameElapsed = 300;
    RunLerpSystem();
    // Neither the time nor the property moves, as the whole entry is passed over.
    EXPECT_EQ(Lerps[0].Elapsed, 0);
    EXPECT_TRUE(library.assignments.empty());
}

}  // namespace
}  // namespace tk::testing
