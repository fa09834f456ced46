/*
 * Readies a script's statements for running: it links the branches of If blocks and, on request,
 * turns names into variable slots. Names are looked up first in the script's own lists and then in
 * the game-wide ones, which are reached through a pointer set by SetGameVariableLists. Those lists
 * must be installed before binding, since a name found nowhere stays an identifier.
 */
#include "engine/script/script_linking.h"

namespace tk {

namespace {

class NoGameVariables : public GameVariableLists {
public:
    int32_t Find(GameListKind, int32_t) const override { return -1; }
    int32_t SymbolAt(GameListKind, int32_t) const override { return -1; }
};

// Stands in until real lists are installed and again after a null is passed, so InstalledLists can
// be followed without a test.
const NoGameVariables EmptyLists;
const GameVariableLists* InstalledLists = &EmptyLists;

int32_t FindVariable(const std::vector<ScriptVariable>& list, int32_t symbol) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Symbol == symbol) return static_cast<int32_t>(i);
    }
    return -1;
}

// The bound kind and index of a name, or false when it names no variable.
bool FindBinding(const EventScript& script, int32_t symbol, TokenKind& kind, int32_t& index) {
    // The order decides which variable wins when lists share a symbol: a local hides a static, a
    // parameter and any game-wide variable of that name.
    const struct {
        const std::vector<ScriptVariable>& list;
        TokenKind kind;
    } own[] = {{script.LocalVariables, TokenKind::LocalVariable},
               {script.StaticVariables, TokenKind::StaticVariable},
               {script.Parameters, TokenKind::Parameter}};
    for (const auto& entry : own) {
        if ((index = FindVariable(entry.list, symbol)) >= 0) {
            kind = entry.kind;
            return true;
        }
    }
    const struct {
        GameListKind list;
        TokenKind kind;
    } game[] = {{GameListKind::GlobalVariables, TokenKind::GlobalVariable},
                {GameListKind::Switches, TokenKind::Switch},
                {GameListKind::Collections, TokenKind::Collection},
                {GameListKind::Tables, TokenKind::Table}};
    for (const auto& entry : game) {
        if ((index = InstalledLists->Find(entry.list, symbol)) >= 0) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

void BindVariables(EventScript& script) {
    for (auto& statement : script.Statements) {
        auto& tokens = statement.Tokens;
        for (size_t t = 0; t < tokens.size(); ++t) {
            // A name right after a call's closing bracket is a member of the
            // object the call returned, never a variable.
            if (tokens[t].Kind != TokenKind::Identifier) continue;
            if (t > 0 && tokens[t - 1].Kind == TokenKind::CallWithArguments) continue;
            TokenKind kind;
            int32_t index;
            if (FindBinding(script, tokens[t].Value.asLong(), kind, index)) {
                // The value changes meaning along with the kind: symbol 57, if it is the third
                // local, becomes LocalVariable with value 2. Running the pass again leaves the
                // token alone, because it is no longer an Identifier.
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
    // The bottom entry stands for the level outside any If, so back() is valid throughout. With If
    // at 0, Else at 2 and EndIf at 4, statement 0 jumps to 2 and statement 2 to 4.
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
                // The bottom entry is cleared rather than popped, which keeps the stack from
                // becoming empty on an EndIf without an If.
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
    // What still waits belongs to a block without an EndIf. The lowest such index is returned, or
    // -1 when all blocks are closed: If at 0, If at 3 and EndIf at 5 give 0.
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
