#include "engine/script/executor_fast_path.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/language/expression_compiler.h"
#include "engine/model/game_state.h"
#include "engine/script/global_commands.h"
#include "engine/script/math_library.h"
#include "engine/script/executor_operators.h"
#include "engine/script/object_shortcuts.h"
#include "engine/script/value_ops.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <typeinfo>

namespace tk {

namespace {

bool FrameGone(int32_t frameIndex) { return CallStackTop() < frameIndex; }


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

// The operator on two whole numbers as the tagged rules compute it; false
// where they would give a Double or raise. 32-bit arithmetic with the
// overflow checks gives the same results as wider arithmetic and a range check.
[[gnu::always_inline]] inline bool Apply(uint8_t code, int32_t left, int32_t right, int32_t& result) {
    switch (code) {
        case '+': return !__builtin_add_overflow(left, right, &result);
        case '-': return !__builtin_sub_overflow(left, right, &result);
        case '*': return !__builtin_mul_overflow(left, right, &result);
        case '\\':
            if (right == 0 || (right == -1 && left == std::numeric_limits<int32_t>::min())) return false;
            result = left / right;
            return true;
        case OperatorCode::Mod:
            if (right == 0) return false;
            result = right == -1 ? 0 : left % right;
            return true;
        case '=': result = left == right; return true;
        case '<': result = left < right; return true;
        case '>': result = left > right; return true;
        case OperatorCode::LessEqual: result = left <= right; return true;
        case OperatorCode::GreaterEqual: result = left >= right; return true;
        case OperatorCode::Unequal: result = left != right; return true;
        case OperatorCode::And: result = left != 0 && right != 0; return true;
        case OperatorCode::Or: result = left != 0 || right != 0; return true;
        case OperatorCode::Xor: result = (left != 0) != (right != 0); return true;
        default: return false;
    }
}

// The push step of a token that gives a whole number, or false.
bool NumberStep(const ScriptToken& token, WholeNumberStep& step) {
    step.StepKind = WholeNumberStep::PushVariable;
    switch (token.Kind) {
        case TokenKind::Literal:
            step.StepKind = WholeNumberStep::PushNumber;
            step.From = WholeNumberStep::Number;
            break;
        case TokenKind::LocalVariable: step.From = WholeNumberStep::Local; break;
        case TokenKind::StaticVariable: step.From = WholeNumberStep::Static; break;
        case TokenKind::Parameter: step.From = WholeNumberStep::Parameter; break;
        case TokenKind::GlobalVariable: step.From = WholeNumberStep::Global; break;
        case TokenKind::Switch:
            step.StepKind = WholeNumberStep::PushSwitch;
            step.From = WholeNumberStep::Switch;
            break;
        default: return false;
    }
    return ReadLong(token.Value, step.Value);
}

bool IsVariable(WholeNumberStep::Source from) { return from < WholeNumberStep::Number; }

// While steps are made: the place of a call's arguments marker among the
// operands and operators (which are never this code).
constexpr uint8_t ArgumentsCode = 0xFF;

// A call's step, when it calls a whole-number Math command through this
// layer's own dispatcher with as many arguments, each one whole operand,
// as the command takes.
bool CallStep(const ScriptToken& token, const uint8_t* codes, size_t& depth, WholeNumberStep& step) {
    const ScriptLibrary& library = Library();
    if (typeid(library) != typeid(CommandLibrary)) return false;
    int32_t symbol = 0;
    if (!ReadLong(token.Value, symbol)) return false;
    const WholeNumberCommand command = WholeNumberCommandOf(symbol);
    const int32_t arity = WholeNumberCommandArity(command);
    if (arity < 1 || depth < size_t(arity) + 1 || codes[depth - size_t(arity) - 1] != ArgumentsCode) return false;
    for (size_t k = depth - size_t(arity); k < depth; ++k) {
        if (codes[k] != 0) return false;
    }
    depth -= size_t(arity) + 1;
    step.StepKind = WholeNumberStep::Call;
    step.Code = static_cast<uint8_t>(command);
    step.Value = arity;
    return true;
}

// An Apply whose right operand the step before pushed takes that operand in.
void AddApply(WholeNumberForm& form, size_t& count, uint8_t code) {
    if (code != OperatorCode::Not && count > 0) {
        WholeNumberStep& last = form.Steps[count - 1];
        if (last.StepKind == WholeNumberStep::PushNumber || last.StepKind == WholeNumberStep::PushVariable) {
            last.StepKind =
                last.StepKind == WholeNumberStep::PushNumber ? WholeNumberStep::ApplyNumber : WholeNumberStep::ApplyVariable;
            last.Code = code;
            return;
        }
    }
    WholeNumberStep step{};
    step.StepKind = code == OperatorCode::Not ? WholeNumberStep::Not : WholeNumberStep::Apply;
    step.Code = code;
    form.Steps[count++] = step;
}

WholeNumberStep::Fused FusedOf(const WholeNumberStep& step) {
    using S = WholeNumberStep;
    if (step.StepKind == S::PushVariable) return S::LoadVariable;
    if (step.StepKind == S::ApplyNumber) {
        switch (step.Code) {
            case '+': return S::AddNumber;
            case '-': return S::SubtractNumber;
            case '*': return S::MultiplyNumber;
            case '<': return S::LessNumber;
            case '>': return S::GreaterNumber;
            case '=': return S::EqualNumber;
            case OperatorCode::Mod:
                // A zero or -1 divisor keeps the general rule.
                return HasRemainderMagic(step.Value) ? S::ModNumber : S::Other;
            default: return S::Other;
        }
    }
    if (step.StepKind == S::Apply) {
        switch (step.Code) {
            case '+': return S::AddTwo;
            case '-': return S::SubtractTwo;
            case '*': return S::MultiplyTwo;
            default: return S::Other;
        }
    }
    return S::Other;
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
            case TokenKind::OpenArguments:
                codes[depth++] = ArgumentsCode;
                continue;
            case TokenKind::ArgumentSeparator:
                // Separators stand before the arguments they divide and hold no value.
                if (depth == 0 || (codes[depth - 1] != ArgumentsCode && codes[depth - 1] != 0)) return false;
                continue;
            case TokenKind::CallWithArguments:
                if (!CallStep(token, codes, depth, step)) return false;
                codes[depth++] = 0;
                break;
            case TokenKind::ApplyOperator: {
                if (depth < 2 || codes[depth - 1] != 0 || codes[depth - 2] == 0 || codes[depth - 2] == ArgumentsCode)
                    return false;
                const uint8_t code = codes[depth - 2];
                if (code == OperatorCode::Not) {
                    depth -= 1;
                } else {
                    if (depth < 3 || codes[depth - 3] != 0) return false;
                    depth -= 2;
                }
                codes[depth - 1] = 0;
                AddApply(form, count, code);
                continue;
            }
            default:
                if (!NumberStep(token, step)) return false;
                codes[depth++] = 0;
                break;
        }
        form.Steps[count++] = step;
    }
    if (count >= WholeNumberForm::MaxSteps) return false;
    form.StepCount = static_cast<uint8_t>(count);
    bool magicTaken = false;
    for (size_t k = 0; k < count; ++k) {
        WholeNumberStep& step = form.Steps[k];
        step.Op = FusedOf(step);
        if (step.Op != WholeNumberStep::ModNumber) continue;
        if (magicTaken) {
            step.Op = WholeNumberStep::Other;
        } else {
            form.Divisor = MakeRemainderDivisor(step.Value);
            magicTaken = true;
        }
    }
    for (size_t k = 0; k + 1 < count; ++k) {
        if (form.Steps[k].Op != WholeNumberStep::LoadVariable) continue;
        switch (form.Steps[k + 1].Op) {
            case WholeNumberStep::AddNumber: form.Steps[k].Op = WholeNumberStep::LoadAddNumber; break;
            case WholeNumberStep::SubtractNumber: form.Steps[k].Op = WholeNumberStep::LoadSubtractNumber; break;
            case WholeNumberStep::MultiplyNumber: form.Steps[k].Op = WholeNumberStep::LoadMultiplyNumber; break;
            default: break;
        }
    }
    form.Steps[count] = WholeNumberStep{};
    form.Steps[count].Op = WholeNumberStep::End;
    return depth == 1 && codes[0] == 0;
}

ScriptVariable* VariableOf(const WholeNumberStep& step, const WholeNumberLists& lists) {
    const auto index = static_cast<uint32_t>(step.Value);  // a negative index is out of range too
    if (index >= lists.Sizes[step.From]) return nullptr;
    return &lists.Variables[step.From][index];
}

// The Long a variable holds; false for anything else or an index outside its list.
inline bool ReadVariable(const WholeNumberStep& step, const WholeNumberLists& lists, int32_t& number) {
    const auto index = static_cast<uint32_t>(step.Value);
    return index < lists.Sizes[step.From] && ReadLong(lists.Variables[step.From][index].Value, number);
}

inline bool ReadSwitch(const WholeNumberStep& step, const WholeNumberLists& lists, int32_t& number) {
    const auto index = static_cast<uint32_t>(step.Value);
    if (index >= lists.SwitchCount) return false;
    number = lists.Switches[index].Value != 0 ? 1 : 0;
    return true;
}

// An ApplyNumber step on the value: the fused operators at once, the others
// by the general rule.
[[gnu::always_inline]] inline bool ApplyWithNumber(const WholeNumberStep& step, int32_t& value) {
    switch (step.Op) {
        case WholeNumberStep::AddNumber: return !__builtin_add_overflow(value, step.Value, &value);
        case WholeNumberStep::SubtractNumber: return !__builtin_sub_overflow(value, step.Value, &value);
        case WholeNumberStep::LessNumber: value = value < step.Value; return true;
        case WholeNumberStep::GreaterNumber: value = value > step.Value; return true;
        default: return Apply(step.Code, value, step.Value, value);
    }
}

// Inlined into the loop of short forms, which runs little else. The top of
// the value stack stays in a register: a result feeds the next step without
// a round trip through memory. Entries below the top lie in below[1..];
// below[0] takes the empty top of the first push.
[[gnu::noinline]] bool Evaluate(const WholeNumberForm& form, const WholeNumberLists& lists,
                                            bool& condition) {
    int32_t below[WholeNumberForm::MaxSteps + 2];
    size_t depth = 0;  // the entries in below, the empty one included
    int32_t top = 0;
    size_t s = 0;
    // The counters' usual shape, "i + 1" or "i < 10", without the step loop.
    if (form.StepCount == 2 && form.Steps[0].StepKind == WholeNumberStep::PushVariable &&
        form.Steps[1].StepKind == WholeNumberStep::ApplyNumber) {
        if (!ReadVariable(form.Steps[0], lists, top) || !ApplyWithNumber(form.Steps[1], top)) return false;
        s = 2;
        depth = 1;
    }
    // Each step jumps to the next one's code itself: one indirect jump per
    // step place, which the branch predictor tells apart.
    static constexpr void* Code[] = {
        &&other,    &&addNumber, &&subtractNumber, &&multiplyNumber, &&modNumber,    &&lessNumber, &&greaterNumber,
        &&equalNumber, &&addTwo, &&subtractTwo,    &&multiplyTwo,    &&loadVariable, &&loadAddNumber,
        &&loadSubtractNumber, &&loadMultiplyNumber, &&done,
    };
    static_assert(std::size(Code) == WholeNumberStep::End + 1);
    const WholeNumberStep* step = &form.Steps[s];
#define TK_NEXT_STEP()   \
    step = step + 1;     \
    goto* Code[step->Op]
    goto* Code[step->Op];
loadVariable: {
    int32_t value = 0;
    if (!ReadVariable(*step, lists, value)) return false;
    below[depth++] = top;
    top = value;
    TK_NEXT_STEP();
}
    // The variable pushed and the next step's number applied to it.
#define TK_LOAD_THEN(operation)                               \
    {                                                         \
        int32_t value = 0;                                    \
        if (!ReadVariable(*step, lists, value)) return false; \
        below[depth++] = top;                                 \
        ++step;                                               \
        if (operation(value, step->Value, &top)) return false; \
        TK_NEXT_STEP();                                       \
    }
loadAddNumber:
    TK_LOAD_THEN(__builtin_add_overflow)
loadSubtractNumber:
    TK_LOAD_THEN(__builtin_sub_overflow)
loadMultiplyNumber:
    TK_LOAD_THEN(__builtin_mul_overflow)
#undef TK_LOAD_THEN
addNumber:
    if (__builtin_add_overflow(top, step->Value, &top)) return false;
    TK_NEXT_STEP();
subtractNumber:
    if (__builtin_sub_overflow(top, step->Value, &top)) return false;
    TK_NEXT_STEP();
multiplyNumber:
    if (__builtin_mul_overflow(top, step->Value, &top)) return false;
    TK_NEXT_STEP();
modNumber:
    top = RemainderOf(top, form.Divisor);
    TK_NEXT_STEP();
lessNumber:
    top = top < step->Value;
    TK_NEXT_STEP();
greaterNumber:
    top = top > step->Value;
    TK_NEXT_STEP();
equalNumber:
    top = top == step->Value;
    TK_NEXT_STEP();
addTwo:
    if (__builtin_add_overflow(below[depth - 1], top, &top)) return false;
    --depth;
    TK_NEXT_STEP();
subtractTwo:
    if (__builtin_sub_overflow(below[depth - 1], top, &top)) return false;
    --depth;
    TK_NEXT_STEP();
multiplyTwo:
    if (__builtin_mul_overflow(below[depth - 1], top, &top)) return false;
    --depth;
    TK_NEXT_STEP();
other:
    switch (step->StepKind) {
        case WholeNumberStep::PushNumber:
            below[depth++] = top;
            top = step->Value;
            break;
        case WholeNumberStep::PushVariable:
        case WholeNumberStep::PushSwitch: {
            int32_t value = 0;
            const bool read = step->StepKind == WholeNumberStep::PushVariable ? ReadVariable(*step, lists, value)
                                                                               : ReadSwitch(*step, lists, value);
            if (!read) return false;
            below[depth++] = top;
            top = value;
            break;
        }
        case WholeNumberStep::ApplyNumber:
            if (!Apply(step->Code, top, step->Value, top)) return false;
            break;
        case WholeNumberStep::ApplyVariable: {
            int32_t right = 0;
            if (!ReadVariable(*step, lists, right)) return false;
            if (!Apply(step->Code, top, right, top)) return false;
            break;
        }
        case WholeNumberStep::Apply:
            if (!Apply(step->Code, below[depth - 1], top, top)) return false;
            depth -= 1;
            break;
        case WholeNumberStep::Not: top = top == 0 ? 1 : 0; break;
        case WholeNumberStep::Call: {
            // The command takes its arguments in a row: the top joins them.
            const auto arity = static_cast<size_t>(step->Value);
            below[depth] = top;
            int32_t* first = &below[depth + 1 - arity];
            if (!ApplyWholeNumberCommand(static_cast<WholeNumberCommand>(step->Code), first, *first)) return false;
            top = *first;
            depth -= arity - 1;
            break;
        }
        case WholeNumberStep::Negate:
            if (top == std::numeric_limits<int32_t>::min()) return false;
            top = -top;
            break;
    }
    TK_NEXT_STEP();
#undef TK_NEXT_STEP
done:
    if (!form.IsSet) {
        condition = top != 0;
        return true;
    }
    ScriptVariable* target = VariableOf(form.Target, lists);
    if (target == nullptr) return false;
    target->Value.setLong(top);
    return true;
}

bool IsToken(const ScriptToken& token, TokenKind kind) { return token.Kind == kind; }

bool SameSymbol(const ScriptToken& a, const ScriptToken& b) {
    return a.Value.type() == Variant::Long && b.Value.type() == Variant::Long && a.Value.asLong() == b.Value.asLong();
}

// SET o.P = o.P + n: Open Text Call P, Operator n Apply, SetMarker, Open
// Text Call P, the two texts folded alike and the calls the same command.
bool MakePropertyForm(const ScriptStatement& statement, WholeNumberForm& form) {
    const std::vector<ScriptToken>& t = statement.Tokens;
    const std::vector<KeptReference>& kept = statement.References;
    if (statement.Kind != StatementKind::Set || t.size() != 12 || kept.size() != 2) return false;
    if (kept[0].Token != 0 || kept[1].Token != 8 || kept[0].Command != kept[1].Command ||
        kept[0].Folded != kept[1].Folded)
        return false;
    if (!IsToken(t[3], TokenKind::Identifier) || !IsToken(t[11], TokenKind::Identifier) || !SameSymbol(t[3], t[11]))
        return false;
    uint8_t code = 0;
    int32_t number = 0;
    if (!IsToken(t[4], TokenKind::Operator) || !ReadByte(t[4].Value, code) || (code != '+' && code != '-'))
        return false;
    if (!IsToken(t[5], TokenKind::Literal) || !ReadLong(t[5].Value, number)) return false;
    if (!IsToken(t[6], TokenKind::ApplyOperator) || !IsToken(t[7], TokenKind::SetMarker)) return false;
    form.IsProperty = true;
    form.IsSet = true;
    form.Target.Value = t[3].Value.asLong();
    form.Target.Code = code;
    form.Steps[0].Value = number;
    form.StepCount = 1;
    return true;
}

// The binding of the form's property for the object, made again only when
// the reference finds another actor record than the one it was made from.
FieldBinding BindingFor(const WholeNumberForm& form, PropertyShortcuts& shortcuts, const ScriptValue& object) {
    const void* actor = &Maps[object.Container].Actors[static_cast<size_t>(object.Value.asLong())];
    if (actor != form.BoundActor || form.Bound.BindingKind == FieldBinding::Kind::None) {
        form.Bound = shortcuts.PlainRead(form.Target.Value, object);
        form.BoundActor = actor;
    }
    return form.Bound;
}

// The field plus or minus the number as the operator computes it, for the
// kinds whose value needs no Variant to be read; false for the others.
bool Combine(const FieldBinding& binding, uint8_t code, int32_t number, Variant& value) {
    switch (binding.BindingKind) {
        case FieldBinding::Kind::Single: {
            const double field = *static_cast<const float*>(binding.Storage);
            const double v = code == '+' ? field + double(number) : field - double(number);
            if (!std::isfinite(v)) return false;  // the general way raises the overflow
            value.setDouble(v);
            return true;
        }
        case FieldBinding::Kind::Long: {
            const int64_t field = *static_cast<const int32_t*>(binding.Storage);
            const int64_t v = code == '+' ? field + number : field - number;
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                value.setLong(static_cast<int32_t>(v));
            else
                value.setDouble(static_cast<double>(v));
            return true;
        }
        default: return false;
    }
}

// The property form's step; false, having changed nothing, where the
// general way must do the statement. Both references of the statement name
// the same actor and nothing runs between them but the plain read: the
// object found once serves as the target too. Object and value are the
// step's to overwrite: what they held before does not matter.
[[gnu::noinline]] bool RunPropertyForm(const WholeNumberForm& form, const ScriptStatement& statement,
                                       int32_t index, CallFrame& frame, ScriptValue& object, Variant& value) {
    PropertyShortcuts* shortcuts = Shortcuts();
    if (shortcuts == nullptr || !Lerps.empty() || PendingLerpDuration != 0 || LerpApplying) return false;
    if (!KeptObject(statement.References[0], object)) return false;
    const FieldBinding binding = BindingFor(form, *shortcuts, object);
    if (binding.BindingKind == FieldBinding::Kind::None) return false;
    // From here on an error is this statement's, as it is the general way's.
    frame.StatementIndex = index;
    if (!Combine(binding, form.Target.Code, form.Steps[0].Value, value))
        value = ApplyBinaryOperator(form.Target.Code, ReadBinding(binding), Variant(form.Steps[0].Value));
    shortcuts->Assign(form.Target.Value, object, value);
    return true;
}

// The property step in the loop of short forms, with the run's object and
// value.
[[gnu::noinline]] bool RunLoopedPropertyForm(const WholeNumberForm& form, const ScriptStatement& statement,
                                             int32_t index, CallFrame& frame,
                                             std::unique_ptr<PropertyScratch>& scratch) {
    if (!scratch) scratch = std::make_unique<PropertyScratch>();
    return RunPropertyForm(form, statement, index, frame, scratch->Object, scratch->Value);
}

// A GOTO's form: its target when that is a plain whole number, else none
// (the general loop raises the error).
void MakeGotoForm(const ScriptStatement& statement, WholeNumberForm& form) {
    form.FormState = WholeNumberForm::State::None;
    if (statement.Tokens.empty() || !ReadLong(statement.Tokens[0].Value, form.Target.Value)) return;
    if (form.Target.Value >= 0) form.FormState = WholeNumberForm::State::Ready;
}

// The quick shape of statement i's made form.
void SetQuickShape(const std::vector<ScriptStatement>& statements, int32_t i, WholeNumberForm& form) {
    using Q = WholeNumberForm::Quick;
    form.QuickShape = Q::None;
    const ScriptStatement& statement = statements[static_cast<size_t>(i)];
    if (statement.Kind == StatementKind::Goto) {
        if (form.FormState == WholeNumberForm::State::Ready) form.QuickShape = Q::Goto;
        return;
    }
    if (form.FormState != WholeNumberForm::State::Ready || form.IsProperty) return;
    if (static_cast<size_t>(i) + 1 < statements.size()) {
        WholeNumberForm jump;
        if (statements[static_cast<size_t>(i) + 1].Kind == StatementKind::Goto)
            MakeGotoForm(statements[static_cast<size_t>(i) + 1], jump);
        if (jump.FormState == WholeNumberForm::State::Ready) form.GotoAfter = jump.Target.Value;
    }
    const bool isSet = statement.Kind == StatementKind::Set;
    if (!isSet && (statement.Kind != StatementKind::If || statement.JumpTarget < 0)) return;
    if (!isSet) {
        bool inPlace = false;
        form.FalseNext = AfterCondition(statements, i, false, inPlace);
        form.FalseInPlace = inPlace;
    }
    form.QuickShape = Q::Steps;
    if (form.StepCount != 2) return;
    const WholeNumberStep& first = form.Steps[0];
    const WholeNumberStep& second = form.Steps[1];
    if (first.StepKind != WholeNumberStep::PushVariable || second.StepKind != WholeNumberStep::ApplyNumber) return;
    if (isSet) {
        const bool counts = second.Op == WholeNumberStep::AddNumber || second.Op == WholeNumberStep::SubtractNumber;
        if (counts && form.Target.From == first.From && form.Target.Value == first.Value) form.QuickShape = Q::Count;
        return;
    }
    const bool compares = second.Op == WholeNumberStep::LessNumber || second.Op == WholeNumberStep::GreaterNumber ||
                          second.Op == WholeNumberStep::EqualNumber;
    if (compares) form.QuickShape = Q::Compare;
}

}  // namespace

// Inline in the loop of short forms, which takes the lists again after
// every property step.
[[gnu::always_inline]] inline WholeNumberLists ListsInline(CallFrame& frame) {
    return WholeNumberLists{{frame.LocalVariables.data(), frame.StaticVariables.data(), frame.Parameters.data(),
                             GlobalVariables.data()},
                            {frame.LocalVariables.size(), frame.StaticVariables.size(), frame.Parameters.size(),
                             GlobalVariables.size()},
                            Switches.data(),
                            Switches.size()};
}

WholeNumberLists ListsOf(CallFrame& frame) { return ListsInline(frame); }

void MakeWholeNumberForm(const ScriptStatement& statement, WholeNumberForm& form) {
    if (MakePropertyForm(statement, form)) {
        form.FormState = WholeNumberForm::State::Ready;
        return;
    }
    form.FormState = WholeNumberForm::State::None;
    const std::vector<ScriptToken>& tokens = statement.Tokens;
    size_t end = tokens.size();
    form.IsSet = statement.Kind == StatementKind::Set;
    if (form.IsSet) {
        if (end < 3 || tokens[end - 2].Kind != TokenKind::SetMarker) return;
        if (!NumberStep(tokens[end - 1], form.Target) || !IsVariable(form.Target.From)) return;
        end -= 2;
    } else if (statement.Kind != StatementKind::If && statement.Kind != StatementKind::ElseIf) {
        return;
    }
    if (MakeSteps(tokens, end, form)) form.FormState = WholeNumberForm::State::Ready;
}

bool RunWholeNumberForm(const WholeNumberForm& form, const ScriptStatement& statement, int32_t index,
                        CallFrame& frame, bool& condition) {
    if (!ShortWaysOn()) return false;
    // An assignment a LERP may turn into a timed change goes the general way.
    if (form.IsSet && (!Lerps.empty() || PendingLerpDuration != 0)) return false;
    if (form.FormState != WholeNumberForm::State::Ready) return false;
    if (form.IsProperty) {
        ScriptValue object;
        Variant value;
        return RunPropertyForm(form, statement, index, frame, object, value);
    }
    return Evaluate(form, ListsOf(frame), condition);
}

// Where a branch that was taken continues at its ELSEIF or ELSE: after the
// ENDIF its jump targets lead to.
int32_t AfterEndIf(const std::vector<ScriptStatement>& statements, int32_t index) {
    const auto count = static_cast<int32_t>(statements.size());
    for (int32_t steps = 0; steps <= count; ++steps) {
        const StatementKind kind = statements[static_cast<size_t>(index)].Kind;
        if (kind != StatementKind::ElseIf && kind != StatementKind::Else) return index + 1;
        const int32_t next = statements[static_cast<size_t>(index)].JumpTarget;
        if (next < 0 || next >= count) return count;
        index = next;
    }
    return count;
}

// Where an IF or ELSEIF continues: the next statement when its condition
// holds; else its jump target, evaluated there when it is an ELSEIF, passed
// when it is an ELSE or ENDIF.
int32_t AfterCondition(const std::vector<ScriptStatement>& statements, int32_t index, bool holds,
                       bool& evaluateTarget) {
    if (holds) return index + 1;
    const int32_t target = statements[static_cast<size_t>(index)].JumpTarget;
    if (target < 0) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    if (static_cast<size_t>(target) < statements.size() &&
        statements[static_cast<size_t>(target)].Kind == StatementKind::ElseIf) {
        evaluateTarget = true;
        return target;
    }
    return target + 1;
}


int32_t RunShortForms(const std::vector<ScriptStatement>& statements, std::vector<WholeNumberForm>& forms,
                      int32_t frameIndex, int32_t i, bool& evaluateInPlace, int32_t& guardCountdown,
                      std::unique_ptr<PropertyScratch>& scratch) {
    CallFrame* frame = &CallStack[static_cast<size_t>(frameIndex)];
    if (GuardTripped || QuitRequest || frame->StackTop != -1 || guardCountdown <= 1) return i;
    if (i >= 0 && static_cast<size_t>(i) < statements.size()) {
        // A statement without a short form (a call, say) costs no setting up.
        const StatementKind kind = statements[static_cast<size_t>(i)].Kind;
        const bool usesForm = kind == StatementKind::Set || kind == StatementKind::If ||
                              (kind == StatementKind::ElseIf && evaluateInPlace);
        if (usesForm && forms[static_cast<size_t>(i)].FormState == WholeNumberForm::State::None) return i;
    }
    bool setsTakeShortForm = Lerps.empty() && PendingLerpDuration == 0;
    WholeNumberLists lists = ListsOf(*frame);
    const auto count = static_cast<int32_t>(statements.size());
    int32_t countdown = guardCountdown;
    int32_t last = -1;
    // Set after a call out: the next statement reads the clock first, as
    // the general loop's guard does.
    bool clockDue = false;
    while (i >= 0 && i < count) {
        // The clock is read here when it is due, as the general loop's guard
        // reads it; only a guard that acts leaves the loop.
        if (clockDue || countdown <= 1) [[unlikely]] {
            if (GuardTripped || QuitRequest ||
                static_cast<uint32_t>(TickCount()) - static_cast<uint32_t>(GuardStartTick) > GuardLimit) {
                countdown = 0;  // the general loop reads it again and acts
                break;
            }
            countdown = ShortFormSampleStatements + 1;
            clockDue = false;
        }
        WholeNumberForm& form = forms[static_cast<size_t>(i)];
        bool nextInPlace = false;
        int32_t next = -1;  // the general loop does this statement
        switch (form.QuickShape) {
            case WholeNumberForm::Quick::Count: {
                if (!setsTakeShortForm) break;
                const auto index = static_cast<uint32_t>(form.Steps[0].Value);
                if (index >= lists.Sizes[form.Steps[0].From]) break;
                Variant& variable = lists.Variables[form.Steps[0].From][index].Value;
                int32_t value = 0;
                if (!ReadLong(variable, value)) break;
                // The shape is made of these two operators only.
                const int32_t number = form.Steps[1].Value;
                if (form.Steps[1].Op == WholeNumberStep::AddNumber ? __builtin_add_overflow(value, number, &value)
                                                                   : __builtin_sub_overflow(value, number, &value))
                    break;
                variable.setLong(value);
                next = i + 1;
                break;
            }
            case WholeNumberForm::Quick::Compare: {
                int32_t value = 0;
                if (!ReadVariable(form.Steps[0], lists, value)) break;
                const WholeNumberStep& step = form.Steps[1];
                const bool holds = step.Op == WholeNumberStep::LessNumber      ? value < step.Value
                                   : step.Op == WholeNumberStep::GreaterNumber ? value > step.Value
                                                                               : value == step.Value;
                next = holds ? i + 1 : form.FalseNext;
                nextInPlace = !holds && form.FalseInPlace;
                break;
            }
            case WholeNumberForm::Quick::Goto: next = form.Target.Value; break;
            case WholeNumberForm::Quick::Steps: {
                if (form.IsSet && !setsTakeShortForm) break;
                bool holds = false;
                if (!Evaluate(form, lists, holds)) break;
                next = form.IsSet || holds ? i + 1 : form.FalseNext;
                nextInPlace = !form.IsSet && !holds && form.FalseInPlace;
                break;
            }
            default: break;
        }
        if (next >= 0) {
            --countdown;
            last = i;
            if (next == i + 1 && form.GotoAfter >= 0 && countdown > 1) {
                --countdown;
                last = next;
                next = form.GotoAfter;
                nextInPlace = false;
            }
            i = next;
            evaluateInPlace = nextInPlace;
            continue;
        }
        const ScriptStatement& statement = statements[static_cast<size_t>(i)];
        switch (statement.Kind) {
            case StatementKind::ElseIf:
                if (!evaluateInPlace) {
                    next = AfterEndIf(statements, i);
                    break;
                }
                [[fallthrough]];
            case StatementKind::Set:
            case StatementKind::If: {
                if (form.FormState == WholeNumberForm::State::Unmade) MakeWholeNumberForm(statement, form);
                if (form.QuickShape == WholeNumberForm::Quick::Unset) SetQuickShape(statements, i, form);
                if (form.FormState != WholeNumberForm::State::Ready || (form.IsSet && !setsTakeShortForm)) break;
                if (form.IsProperty) [[unlikely]] {
                    if (!RunLoopedPropertyForm(form, statement, i, *frame, scratch)) break;
                    // The property layer may have run scripts: the frame,
                    // its lists and the timed changes are found afresh.
                    last = i;
                    i = i + 1;
                    evaluateInPlace = false;
                    clockDue = true;
                    if (FrameGone(frameIndex)) {
                        guardCountdown = 0;
                        return i;
                    }
                    frame = &CallStack[static_cast<size_t>(frameIndex)];
                    lists = ListsInline(*frame);
                    setsTakeShortForm = Lerps.empty() && PendingLerpDuration == 0;
                    continue;
                }
                bool holds = false;
                if (!Evaluate(form, lists, holds)) break;
                if (form.IsSet) {
                    next = i + 1;
                } else if (holds || statement.JumpTarget >= 0) {
                    next = AfterCondition(statements, i, holds, nextInPlace);
                }  // else the general loop raises the error
                break;
            }
            case StatementKind::Goto:
                if (form.FormState == WholeNumberForm::State::Unmade) MakeGotoForm(statement, form);
                if (form.QuickShape == WholeNumberForm::Quick::Unset) SetQuickShape(statements, i, form);
                if (form.FormState == WholeNumberForm::State::Ready) next = form.Target.Value;
                break;
            case StatementKind::Else: next = AfterEndIf(statements, i); break;
            case StatementKind::Expression:
            case StatementKind::Lerp: break;
            default: next = i + 1; break;
        }
        if (next < 0) break;
        --countdown;
        last = i;
        i = next;
        evaluateInPlace = nextInPlace;
    }
    // A clock reading still due falls to the general loop's guard.
    guardCountdown = clockDue ? 0 : countdown;
    if (last >= 0) frame->StatementIndex = last;
    return i;
}

}  // namespace tk
