#include "engine/language/script_linking.h"

#include <unordered_map>

namespace tk {

namespace {

class NoGameVariables : public GameVariableLists {
public:
    int32_t Find(GameListKind, int32_t) const override { return -1; }
    int32_t SymbolAt(GameListKind, int32_t) const override { return -1; }
};

const NoGameVariables EmptyLists;
const GameVariableLists* InstalledLists = &EmptyLists;

// The first index of each name in one of the script's own lists.
class OwnList {
public:
    OwnList(const std::vector<ScriptVariable>& list, TokenKind kind) : kind(kind) {
        for (size_t i = list.size(); i-- > 0;) first_[list[i].Symbol] = static_cast<int32_t>(i);
    }
    int32_t Find(int32_t symbol) const {
        auto found = first_.find(symbol);
        return found == first_.end() ? -1 : found->second;
    }
    const TokenKind kind;

private:
    std::unordered_map<int32_t, int32_t> first_;
};

// Locals hide statics, statics parameters, and any of them the game state's
// lists; within a list the first entry of a name wins.
class Bindings {
public:
    explicit Bindings(const EventScript& script)
        : own_{OwnList(script.LocalVariables, TokenKind::LocalVariable),
               OwnList(script.StaticVariables, TokenKind::StaticVariable),
               OwnList(script.Parameters, TokenKind::Parameter)} {}

    // The bound kind and index of a name, or false when it names no variable.
    bool Find(int32_t symbol, TokenKind& kind, int32_t& index) const {
        for (const auto& list : own_) {
            if ((index = list.Find(symbol)) >= 0) {
                kind = list.kind;
                return true;
            }
        }
        static constexpr struct {
            GameListKind list;
            TokenKind kind;
        } Game[] = {{GameListKind::GlobalVariables, TokenKind::GlobalVariable},
                    {GameListKind::Switches, TokenKind::Switch},
                    {GameListKind::Collections, TokenKind::Collection},
                    {GameListKind::Tables, TokenKind::Table}};
        for (const auto& entry : Game) {
            if ((index = InstalledLists->Find(entry.list, symbol)) >= 0) {
                kind = entry.kind;
                return true;
            }
        }
        return false;
    }

private:
    OwnList own_[3];
};

void BindVariables(EventScript& script) {
    const Bindings bindings(script);
    for (auto& statement : script.Statements) {
        auto& tokens = statement.Tokens;
        for (size_t t = 0; t < tokens.size(); ++t) {
            // A name right after a call's closing bracket is a member of the
            // object the call returned, never a variable.
            if (tokens[t].Kind != TokenKind::Identifier) continue;
            if (t > 0 && tokens[t - 1].Kind == TokenKind::CallWithArguments) continue;
            TokenKind kind;
            int32_t index;
            if (bindings.Find(tokens[t].Value.asLong(), kind, index)) {
                tokens[t].Kind = kind;
                tokens[t].Value = Variant(index);
            }
        }
    }
}

}  // namespace

void SetGameVariableLists(const GameVariableLists* lists) { InstalledLists = lists ? lists : &EmptyLists; }

const GameVariableLists& CurrentGameVariableLists() { return *InstalledLists; }

// One pass with a stack of depths: each depth holds the statement still
// waiting for its successor there. This gives the same targets as walking on
// from each statement with a nesting count.
int32_t LinkJumpTargets(std::vector<ScriptStatement>& statements) {
    std::vector<int32_t> waiting{-1};
    auto resolve = [&](int32_t target) {
        if (waiting.back() >= 0) statements[static_cast<size_t>(waiting.back())].JumpTarget = target;
    };
    for (size_t i = 0; i < statements.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        switch (statements[i].Kind) {
            case StatementKind::If:
                waiting.push_back(index);
                break;
            case StatementKind::ElseIf:
            case StatementKind::Else:
                resolve(index);
                waiting.back() = index;
                break;
            case StatementKind::EndIf:
                resolve(index);
                if (waiting.size() > 1) {
                    waiting.pop_back();
                } else {
                    waiting.back() = -1;
                }
                break;
            default:
                break;
        }
    }
    int32_t first = -1;
    for (int32_t index : waiting) {
        if (index >= 0 && (first < 0 || index < first)) first = index;
    }
    return first;
}

void LinkEventScript(EventScript& script, bool bindVariables) {
    LinkJumpTargets(script.Statements);
    if (bindVariables) BindVariables(script);
}

}  // namespace tk
