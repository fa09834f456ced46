#pragma once

// The executor's short way for the statements of counting loops: a SET or a
// condition made only of whole numbers, numeric variables and switches and
// the whole-number operators is evaluated on plain integers, without the
// value stack. Anything else (a text, a fraction, an empty value, an
// overflow, a call, a pending timed change) is left to the general
// evaluation, which then starts the statement afresh: the short way changes
// nothing before its final assignment.

#include "engine/language/script_records.h"
#include "engine/model/script_state.h"

#include <array>
#include <cstdint>

namespace tk {

// One step of a short form. Plain, so that a form's steps cost nothing
// until they are made.
struct WholeNumberStep {
    enum Kind : uint8_t { Number, Local, Static, Parameter, Global, Switch, Negate, Apply };
    Kind StepKind;
    uint8_t Code;   // Apply: the operator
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

// Makes the form; State None when the statement has none.
void MakeWholeNumberForm(const ScriptStatement& statement, WholeNumberForm& form);

// True when the statement was done: a SET's assignment made, or a
// condition's truth in condition. False changes nothing.
bool RunWholeNumberForm(const WholeNumberForm& form, CallFrame& frame, bool& condition);

}  // namespace tk
