#include "engine/script/executor_fast_path.h"

#include "engine/language/expression_compiler.h"
#include "engine/model/game_state.h"

#include <cstring>
#include <limits>

namespace tk {

namespace {


// A Long through the value's stored form, which texts and arrays leave Empty:
// the check and the read are both inline.
bool ReadLong(const Variant& value, int32_t& number) {
    const Variant::Raw& raw = value.raw();
    uint16_t type = 0;
    std::memcpy(&type, raw.data(), sizeof type);
    if (type != Variant::Long) return false;
    std::memcpy(&number, raw.data() + 8, sizeof number);
    return true;
}

bool ReadByte(const Variant& value, uint8_t& number) {
    const Variant::Raw& raw = value.raw();
    uint16_t type = 0;
    std::memcpy(&type, raw.data(), sizeof type);
    if (type != Variant::Byte) return false;
    number = raw[8];
    return true;
}

bool IsWholeNumberOperator(uint8_t code) {
    switch (code) {
        case '+':
        case '-':
        case '*':
        case '\\':
        case '=':
        case '<':
        case '>':
        case OperatorCode::LessEqual:
        case OperatorCode::GreaterEqual:
        case OperatorCode::Unequal:
        case OperatorCode::Mod:
        case OperatorCode::And:
        case OperatorCode::Or:
        case OperatorCode::Xor:
        case OperatorCode::Not: return true;
        default: return false;
    }
}

bool FitsLong(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// The operator on two whole numbers as the tagged rules compute it; false
// where they would give a Double or raise.
bool Apply(uint8_t code, int32_t left, int32_t right, int32_t& result) {
    int64_t value = 0;
    switch (code) {
        case '+': value = int64_t(left) + right; break;
        case '-': value = int64_t(left) - right; break;
        case '*': value = int64_t(left) * right; break;
        case '\\':
            if (right == 0) return false;
            value = int64_t(left) / right;
            break;
        case OperatorCode::Mod:
            if (right == 0) return false;
            value = int64_t(left) % right;
            break;
        case '=': value = left == right; break;
        case '<': value = left < right; break;
        case '>': value = left > right; break;
        case OperatorCode::LessEqual: value = left <= right; break;
        case OperatorCode::GreaterEqual: value = left >= right; break;
        case OperatorCode::Unequal: value = left != right; break;
        case OperatorCode::And: value = left != 0 && right != 0; break;
        case OperatorCode::Or: value = left != 0 || right != 0; break;
        case OperatorCode::Xor: value = (left != 0) != (right != 0); break;
        default: return false;
    }
    if (!FitsLong(value)) return false;
    result = static_cast<int32_t>(value);
    return true;
}

// The step of a token that pushes a whole number, or false.
bool NumberStep(const ScriptToken& token, WholeNumberStep& step) {
    switch (token.Kind) {
        case TokenKind::Literal: step.StepKind = WholeNumberStep::Number; break;
        case TokenKind::LocalVariable: step.StepKind = WholeNumberStep::Local; break;
        case TokenKind::StaticVariable: step.StepKind = WholeNumberStep::Static; break;
        case TokenKind::Parameter: step.StepKind = WholeNumberStep::Parameter; break;
        case TokenKind::GlobalVariable: step.StepKind = WholeNumberStep::Global; break;
        case TokenKind::Switch: step.StepKind = WholeNumberStep::Switch; break;
        default: return false;
    }
    return ReadLong(token.Value, step.Value);
}

bool IsVariableStep(WholeNumberStep::Kind kind) {
    return kind == WholeNumberStep::Local || kind == WholeNumberStep::Static || kind == WholeNumberStep::Parameter ||
           kind == WholeNumberStep::Global;
}

// The steps of the value tokens. The operators' places on the value stack
// are worked out here once: at run time the stack holds only numbers, and
// each Apply knows its operator.
bool MakeSteps(const std::vector<ScriptToken>& tokens, size_t end, WholeNumberForm& form) {
    if (end > WholeNumberForm::MaxSteps) return false;
    uint8_t codes[WholeNumberForm::MaxSteps];  // per entry its operator, 0 a number
    size_t depth = 0;
    size_t count = 0;
    for (size_t t = 0; t < end; ++t) {
        const ScriptToken& token = tokens[t];
        WholeNumberStep step{};
        switch (token.Kind) {
            case TokenKind::Operator: {
                uint8_t code = 0;
                if (!ReadByte(token.Value, code) || !IsWholeNumberOperator(code)) return false;
                codes[depth++] = code;
                continue;  // no step: the Apply carries the operator
            }
            case TokenKind::Negate:
                if (depth == 0 || codes[depth - 1] != 0) return false;
                step.StepKind = WholeNumberStep::Negate;
                break;
            case TokenKind::ApplyOperator: {
                if (depth < 2 || codes[depth - 1] != 0 || codes[depth - 2] == 0) return false;
                step.StepKind = WholeNumberStep::Apply;
                step.Code = codes[depth - 2];
                if (step.Code == OperatorCode::Not) {
                    depth -= 1;
                } else {
                    if (depth < 3 || codes[depth - 3] != 0) return false;
                    depth -= 2;
                }
                codes[depth - 1] = 0;
                break;
            }
            default:
                if (!NumberStep(token, step)) return false;
                codes[depth++] = 0;
                break;
        }
        form.Steps[count++] = step;
    }
    form.StepCount = static_cast<uint8_t>(count);
    return depth == 1 && codes[0] == 0;
}

ScriptVariable* VariableOf(const WholeNumberStep& step, CallFrame& frame) {
    std::vector<ScriptVariable>* list = nullptr;
    switch (step.StepKind) {
        case WholeNumberStep::Local: list = &frame.LocalVariables; break;
        case WholeNumberStep::Static: list = &frame.StaticVariables; break;
        case WholeNumberStep::Parameter: list = &frame.Parameters; break;
        case WholeNumberStep::Global: list = &GlobalVariables; break;
        default: return nullptr;
    }
    if (step.Value < 0 || static_cast<size_t>(step.Value) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(step.Value)];
}

// The number a push step reads; false for a variable that holds anything
// but a Long, or an index outside its list.
bool ReadStep(const WholeNumberStep& step, CallFrame& frame, int32_t& number) {
    const auto index = static_cast<size_t>(step.Value);
    switch (step.StepKind) {
        case WholeNumberStep::Number: number = step.Value; return true;
        case WholeNumberStep::Switch:
            if (step.Value < 0 || index >= Switches.size()) return false;
            number = Switches[index].Value != 0 ? 1 : 0;
            return true;
        default: {
            const ScriptVariable* variable = VariableOf(step, frame);
            return variable != nullptr && ReadLong(variable->Value, number);
        }
    }
}

}  // namespace

void MakeWholeNumberForm(const ScriptStatement& statement, WholeNumberForm& form) {
    form.FormState = WholeNumberForm::State::None;
    const std::vector<ScriptToken>& tokens = statement.Tokens;
    size_t end = tokens.size();
    form.IsSet = statement.Kind == StatementKind::Set;
    if (form.IsSet) {
        if (end < 3 || tokens[end - 2].Kind != TokenKind::SetMarker) return;
        if (!NumberStep(tokens[end - 1], form.Target) || !IsVariableStep(form.Target.StepKind)) return;
        end -= 2;
    } else if (statement.Kind != StatementKind::If && statement.Kind != StatementKind::ElseIf) {
        return;
    }
    if (MakeSteps(tokens, end, form)) form.FormState = WholeNumberForm::State::Ready;
}

bool RunWholeNumberForm(const WholeNumberForm& form, CallFrame& frame, bool& condition) {
    if (form.FormState != WholeNumberForm::State::Ready) return false;
    // An assignment a LERP may turn into a timed change goes the general way.
    if (form.IsSet && (!Lerps.empty() || PendingLerpDuration != 0)) return false;
    int32_t stack[WholeNumberForm::MaxSteps];
    size_t depth = 0;
    for (size_t s = 0; s < form.StepCount; ++s) {
        const WholeNumberStep& step = form.Steps[s];
        switch (step.StepKind) {
            case WholeNumberStep::Negate: {
                int32_t& value = stack[depth - 1];
                if (value == std::numeric_limits<int32_t>::min()) return false;
                value = -value;
                break;
            }
            case WholeNumberStep::Apply:
                if (step.Code == OperatorCode::Not) {
                    stack[depth - 1] = stack[depth - 1] == 0 ? 1 : 0;
                } else {
                    if (!Apply(step.Code, stack[depth - 2], stack[depth - 1], stack[depth - 2])) return false;
                    depth -= 1;
                }
                break;
            default:
                if (!ReadStep(step, frame, stack[depth])) return false;
                ++depth;
                break;
        }
    }
    if (!form.IsSet) {
        condition = stack[0] != 0;
        return true;
    }
    ScriptVariable* target = VariableOf(form.Target, frame);
    if (target == nullptr) return false;
    target->Value.setLong(stack[0]);
    return true;
}

}  // namespace tk
