#pragma once

// The executor's short way for the statements of counting loops: a SET or a
// condition made only of whole numbers, numeric variables and switches, the
// whole-number operators and the Math commands that give whole numbers
// (Abs, Max, Min) is evaluated on plain integers, without the value stack. Anything else (a text, a fraction, an empty value, an
// overflow, a call, a pending timed change) is left to the general
// evaluation, which then starts the statement afresh: the short way changes
// nothing before its final assignment.

#include "engine/language/script_records.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/constant_remainder.h"
#include "engine/script/global_commands.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

// One step of a short form. Plain, so that a form's steps cost nothing
// until they are made. An operator whose right operand is a number or a
// variable carries it (ApplyNumber, ApplyVariable): "i + 1" is one step.
struct WholeNumberStep {
    enum Kind : uint8_t { PushNumber, PushVariable, PushSwitch, ApplyNumber, ApplyVariable, Apply, Negate, Not, Call };
    // The first four index WholeNumberLists::Variables.
    enum Source : uint8_t { Local, Static, Parameter, Global, Number, Switch };
    // The most frequent operator steps as one kind each, so that running a
    // step takes one dispatch; set once the steps are made.
    enum Fused : uint8_t {
        Other,
        AddNumber,
        SubtractNumber,
        MultiplyNumber,
        ModNumber,
        LessNumber,
        GreaterNumber,
        EqualNumber,
        AddTwo,
        SubtractTwo,
        MultiplyTwo,
        LoadVariable,  // a PushVariable
        // A PushVariable whose next step adds, subtracts or multiplies by a
        // number: both in one jump.
        LoadAddNumber,
        LoadSubtractNumber,
        LoadMultiplyNumber,
        End,           // after the last step, so that the step loop tests nothing else
    };
    Kind StepKind;
    uint8_t Code;   // the Apply kinds: the operator; Call: the WholeNumberCommand
    Source From;    // the operand's place
    Fused Op = Other;
    int32_t Value;  // Number: the number; Call: its arguments; the others: the index in their list
};

// The property step's object and value in the loop of short forms, made
// once for a run of a frame's statements: a fresh pair costs more than the
// rest of the step.
struct PropertyScratch {
    ScriptValue Object;
    Variant Value;
};

// A statement's short form, made once from its tokens. A GOTO's form holds
// its target in Target.Value.
struct WholeNumberForm {
    static constexpr size_t MaxSteps = 32;  // the End step included
    enum class State : uint8_t { Unmade, None, Ready };
    State FormState = State::Unmade;
    bool IsSet = false;
    // SET o.P = o.P + n (or - n), o named by a constant scripting ID (the
    // statement's two kept references) and P a plain read of the property
    // layer: Target.Value holds P's symbol, Target.Code the operator,
    // Steps[0].Value n.
    bool IsProperty = false;
    // The commonest shapes, run without the step loop: SET v = v + n (or
    // - n) and IF v < n (or > n, = n) with a jump target, and GOTO; any
    // other SET, or IF with a jump target, through the steps (Steps).
    // Worked out once the form is made, in the loop of short forms.
    enum class Quick : uint8_t { Unset, None, Count, Compare, Goto, Steps };
    Quick QuickShape = Quick::Unset;
    bool FalseInPlace = false;   // an IF's: where a false condition continues
    int32_t FalseNext = 0;
    // The target of a GOTO right after the statement (-1 none): the loop of
    // short forms takes both in one round, counting both.
    int32_t GotoAfter = -1;
    // The property form's last binding and the actor record it was made
    // from: kept while the reference finds that same record.
    mutable const void* BoundActor = nullptr;
    mutable FieldBinding Bound{};
    uint8_t StepCount = 0;
    // The divisor of the form's ModNumber step made ready (one per form: a
    // further constant divisor takes the general rule).
    RemainderDivisor Divisor{};
    std::array<WholeNumberStep, MaxSteps> Steps;
    WholeNumberStep Target{};  // a SET's variable
};

// The lists a form reads, taken once for a run of statements in which
// nothing can resize them.
struct WholeNumberLists {
    ScriptVariable* Variables[4];
    size_t Sizes[4];
    const tk::Switch* Switches;
    size_t SwitchCount;
};

WholeNumberLists ListsOf(CallFrame& frame);

// Makes the form; State None when the statement has none.
void MakeWholeNumberForm(const ScriptStatement& statement, WholeNumberForm& form);

// True when the statement was done: a SET's assignment made, or a
// condition's truth in condition. False changes nothing.
bool RunWholeNumberForm(const WholeNumberForm& form, const ScriptStatement& statement, int32_t index,
                        CallFrame& frame, bool& condition);

// Where a branch that was taken continues at its ELSEIF or ELSE: after the
// ENDIF its jump targets lead to.
int32_t AfterEndIf(const std::vector<ScriptStatement>& statements, int32_t index);

// Where an IF or ELSEIF continues: the next statement when its condition
// holds; else its jump target, evaluated there when it is an ELSEIF
// (evaluateTarget set), passed when it is an ELSE or ENDIF.
int32_t AfterCondition(const std::vector<ScriptStatement>& statements, int32_t index, bool holds,
                       bool& evaluateTarget);

// Runs from statement i of a looping script (forms: one per statement)
// what needs no general evaluation: short forms, GOTOs and the statements
// that only pass. Nothing here calls out, so the lists stay in place and the
// loop guard changes only by its countdown, which stops short of a clock
// read. Returns where the general loop takes over, with that statement not
// yet counted; evaluateInPlace as the general loop keeps it.
// A property form calls out to the property layer: the caller then finds
// the frame at frameIndex afresh, and returns at once when it is gone.
// The scratch is the run's own, made at the first property step.
int32_t RunShortForms(const std::vector<ScriptStatement>& statements, std::vector<WholeNumberForm>& forms,
                      int32_t frameIndex, int32_t i, bool& evaluateInPlace, int32_t& guardCountdown,
                      std::unique_ptr<PropertyScratch>& scratch);

// The loop guard: a script running longer than GuardLimit ms since
// GuardStartTick aborts; pure computation reads the clock only every
// GuardSampleStatements statements, and the statement after any call out
// of the executor (where time can really pass) reads it.
inline constexpr uint32_t GuardLimit = 3000;
inline constexpr int32_t GuardSampleStatements = 256;
// The loop of short forms runs its statements several times as fast as the
// general loop and reads the clock as often in time: every
// ShortFormSampleStatements of them, a few microseconds apart.
inline constexpr int32_t ShortFormSampleStatements = 1024;

}  // namespace tk
