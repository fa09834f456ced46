#pragma once

// The executor's short way for the statements of counting loops: a SET or a
// condition made only of whole numbers, numeric variables and switches and
// the whole-number operators is evaluated on plain integers, without the
// value stack. Anything else (a text, a fraction, an empty value, an
// overflow, a call, a pending timed change) is left to the general
// evaluation, which then starts the statement afresh: the short way changes
// nothing before its final assignment.

#include "engine/language/script_records.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"

#include <array>
#include <cstdint>

namespace tk {

// One step of a short form. Plain, so that a form's steps cost nothing
// until they are made. An operator whose right operand is a number or a
// variable carries it (ApplyTo): the usual "i + 1" is one step.
struct WholeNumberStep {
    enum Kind : uint8_t { Push, Negate, Not, Apply, ApplyTo };
    // The first four index WholeNumberLists::Variables.
    enum Source : uint8_t { Local, Static, Parameter, Global, Number, Switch };
    Kind StepKind;
    uint8_t Code;   // Apply, ApplyTo: the operator
    Source From;    // Push, ApplyTo: the operand's place
    int32_t Value;  // Number: the number; the others: the index in their list
};

// A statement's short form, made once from its tokens.
struct WholeNumberForm {
    static constexpr size_t MaxSteps = 32;
    enum class State : uint8_t { Unmade, None, Ready };
    State FormState = State::Unmade;
    bool IsSet = false;
    uint8_t StepCount = 0;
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
bool RunWholeNumberForm(const WholeNumberForm& form, CallFrame& frame, bool& condition);
// The same without the check for a timed change: the caller has made sure
// that none is under way when the form is a SET.
bool RunWholeNumberForm(const WholeNumberForm& form, const WholeNumberLists& lists, bool& condition);

}  // namespace tk
