#include "engine/script/executor_fast_path.h"

#include "engine/language/expression_compiler.h"
#include "engine/model/game_state.h"

#include <cstring>
#include <limits>

namespace tk {

namespace {

// Left uninitialised in bulk: only entries below the depth are read.
struct Entry {
    int32_t Value;
    uint8_t Code;  // an operator waiting for its right operand, 0 a number
};

constexpr size_t MaxDepth = 32;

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

bool IsVariable(TokenKind kind) {
    return kind == TokenKind::LocalVariable || kind == TokenKind::StaticVariable || kind == TokenKind::Parameter ||
           kind == TokenKind::GlobalVariable;
}

ScriptVariable* VariableOf(CallFrame& frame, const ScriptToken& token) {
    int32_t index = 0;
    if (!ReadLong(token.Value, index)) return nullptr;
    std::vector<ScriptVariable>* list = nullptr;
    switch (token.Kind) {
        case TokenKind::LocalVariable: list = &frame.LocalVariables; break;
        case TokenKind::StaticVariable: list = &frame.StaticVariables; break;
        case TokenKind::Parameter: list = &frame.Parameters; break;
        case TokenKind::GlobalVariable: list = &GlobalVariables; break;
        default: return nullptr;
    }
    if (index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(index)];
}

// A whole number the token pushes; false for anything else.
bool ReadNumber(CallFrame& frame, const ScriptToken& token, int32_t& number) {
    if (token.Kind == TokenKind::Literal) return ReadLong(token.Value, number);
    if (token.Kind == TokenKind::Switch) {
        int32_t index = 0;
        if (!ReadLong(token.Value, index)) return false;
        if (index < 0 || static_cast<size_t>(index) >= Switches.size()) return false;
        number = Switches[static_cast<size_t>(index)].Value != 0 ? 1 : 0;
        return true;
    }
    const ScriptVariable* variable = VariableOf(frame, token);
    return variable != nullptr && ReadLong(variable->Value, number);
}

}  // namespace

bool TryWholeNumberStatement(const ScriptStatement& statement, CallFrame& frame, bool& condition) {
    const std::vector<ScriptToken>& tokens = statement.Tokens;
    const bool isSet = statement.Kind == StatementKind::Set;
    size_t end = tokens.size();
    if (isSet) {
        if (end < 3 || tokens[end - 2].Kind != TokenKind::SetMarker || !IsVariable(tokens[end - 1].Kind)) return false;
        // An assignment a LERP may turn into a timed change goes the general way.
        if (!Lerps.empty() || PendingLerpDuration != 0) return false;
        end -= 2;
    }
    Entry stack[MaxDepth];
    size_t depth = 0;
    for (size_t t = 0; t < end; ++t) {
        const ScriptToken& token = tokens[t];
        switch (token.Kind) {
            case TokenKind::Operator: {
                uint8_t code = 0;
                if (depth == MaxDepth || !ReadByte(token.Value, code) || !IsWholeNumberOperator(code)) return false;
                stack[depth++] = {0, code};
                break;
            }
            case TokenKind::Negate: {
                if (depth == 0 || stack[depth - 1].Code != 0) return false;
                int32_t& value = stack[depth - 1].Value;
                if (value == std::numeric_limits<int32_t>::min()) return false;
                value = -value;
                break;
            }
            case TokenKind::ApplyOperator: {
                if (depth < 2 || stack[depth - 1].Code != 0 || stack[depth - 2].Code == 0) return false;
                const int32_t right = stack[depth - 1].Value;
                const uint8_t code = stack[depth - 2].Code;
                if (code == OperatorCode::Not) {
                    stack[depth - 2] = {right == 0 ? 1 : 0, 0};
                    depth -= 1;
                    break;
                }
                if (depth < 3 || stack[depth - 3].Code != 0) return false;
                int32_t result = 0;
                if (!Apply(code, stack[depth - 3].Value, right, result)) return false;
                stack[depth - 3] = {result, 0};
                depth -= 2;
                break;
            }
            default: {
                int32_t number = 0;
                if (depth == MaxDepth || !ReadNumber(frame, token, number)) return false;
                stack[depth++] = {number, 0};
                break;
            }
        }
    }
    if (depth != 1 || stack[0].Code != 0) return false;
    if (!isSet) {
        condition = stack[0].Value != 0;
        return true;
    }
    ScriptVariable* target = VariableOf(frame, tokens.back());
    if (target == nullptr) return false;
    // Through the stored form: cheaper than building a value and moving it in.
    Variant::Raw raw{};
    const uint16_t type = Variant::Long;
    std::memcpy(raw.data(), &type, sizeof type);
    std::memcpy(raw.data() + 8, &stack[0].Value, sizeof stack[0].Value);
    Variant::FromRaw(raw.data(), target->Value);
    return true;
}

}  // namespace tk
