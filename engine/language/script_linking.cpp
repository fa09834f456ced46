#include "engine/language/script_linking.h"
#include "engine/base/name_key.h"
#include "engine/hooks/ports.h"
#include "engine/language/builtin_symbols.h"

#include <cstdint>
#include <vector>

namespace tk {

namespace {

const NullGameVariableLists EmptyLists;

// Locals hide statics, statics parameters, and any of them the game state's
// lists; within a list the first entry of a name wins. The script's own
// variables are found through one open-addressing index by symbol.
class Bindings {
public:
    explicit Bindings(const EventScript& script) {
        const size_t count = script.LocalVariables.size() + script.StaticVariables.size() + script.Parameters.size();
        size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        slots_.assign(capacity, Slot{});
        Add(script.LocalVariables, TokenKind::LocalVariable);
        Add(script.StaticVariables, TokenKind::StaticVariable);
        Add(script.Parameters, TokenKind::Parameter);
    }

    // The bound kind and index of a name, or false when it names no variable.
    bool Find(int32_t symbol, TokenKind& kind, int32_t& index) const {
        const Slot& own = slots_[Place(symbol)];
        if (own.symbol >= 0) {
            kind = own.kind;
            index = own.index;
            return true;
        }
        // The lists of a game state; before one is installed they are all empty.
        const GameVariableLists* lists = InstalledPorts().variableLists;
        if (lists == nullptr) return false;
        static constexpr struct {
            GameListKind list;
            TokenKind kind;
        } Game[] = {{GameListKind::GlobalVariables, TokenKind::GlobalVariable},
                    {GameListKind::Switches, TokenKind::Switch},
                    {GameListKind::Collections, TokenKind::Collection},
                    {GameListKind::Tables, TokenKind::Table}};
        for (const auto& entry : Game) {
            if ((index = lists->Find(entry.list, symbol)) >= 0) {
                kind = entry.kind;
                return true;
            }
        }
        return false;
    }

private:
    struct Slot {
        int32_t symbol = -1;  // -1: a free place
        int32_t index = 0;
        TokenKind kind = TokenKind::LocalVariable;
    };

    // The symbol's place, or the free place where it would go.
    size_t Place(int32_t symbol) const {
        const size_t mask = slots_.size() - 1;
        size_t place = (static_cast<uint32_t>(symbol) * 2654435761u) & mask;
        while (slots_[place].symbol >= 0 && slots_[place].symbol != symbol) place = (place + 1) & mask;
        return place;
    }

    void Add(const std::vector<ScriptVariable>& list, TokenKind kind) {
        for (size_t i = 0; i < list.size(); ++i) {
            // A symbol below 0 names nothing and would read as a free place.
            if (list[i].Symbol < 0) continue;
            Slot& slot = slots_[Place(list[i].Symbol)];
            if (slot.symbol < 0) slot = Slot{list[i].Symbol, static_cast<int32_t>(i), kind};
        }
    }

    std::vector<Slot> slots_;
};

void BindVariables(EventScript& script) {
    const Bindings bindings(script);
    for (auto& statement : script.Statements.Edit()) {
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

// A name that finds the same actor whatever script runs it: no special ID,
// no map part, not empty, and for Actor no party number ("p" and up to two
// more characters).
bool IsPlainName(const QString& folded, bool actorCommand) {
    if (folded.isEmpty() || folded.startsWith(u'|')) return false;
    if (folded == u"main" || folded == u"this" || folded == u"relate" || folded == u"party") return false;
    return !(actorCommand && folded.size() < 4 && folded.startsWith(u'p'));
}

}  // namespace

const GameVariableLists& CurrentGameVariableLists() {
    const GameVariableLists* installed = InstalledPorts().variableLists;
    return installed != nullptr ? *installed : EmptyLists;
}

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

void FoldReferences(std::vector<ScriptStatement>& statements) {
    const BuiltInSymbolTable& s = BuiltInSymbols;
    for (ScriptStatement& statement : statements) {
        statement.References.clear();
        const std::vector<ScriptToken>& tokens = statement.Tokens;
        for (size_t t = 0; t + 2 < tokens.size(); ++t) {
            if (tokens[t].Kind != TokenKind::OpenArguments || tokens[t + 1].Kind != TokenKind::Text ||
                tokens[t + 2].Kind != TokenKind::CallWithArguments || !tokens[t + 1].Value.isText())
                continue;
            const int32_t command = tokens[t + 2].Value.asLong();
            if (command != s.Char && command != s.Actor && command != s.Vehicle && command != s.Turret) continue;
            KeptReference reference;
            reference.Token = static_cast<int32_t>(t);
            reference.Command = command;
            reference.Folded = NameKey(tokens[t + 1].Value.asText());
            if (IsPlainName(reference.Folded, command == s.Actor)) statement.References.push_back(std::move(reference));
        }
    }
}

void LinkEventScript(EventScript& script, bool bindVariables) {
    LinkJumpTargets(script.Statements.Edit());
    if (bindVariables) BindVariables(script);
    FoldReferences(script.Statements.Edit());
}

}  // namespace tk
