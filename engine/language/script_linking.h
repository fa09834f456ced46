#pragma once

// Completes compiled statements: the jump targets of the IF family and, while
// a game is played, the binding of identifier tokens that name a variable to
// that variable's list and index.

#include "engine/language/script_records.h"

#include <cstdint>
#include <vector>

namespace tk {

// The game state's named lists that identifiers bind to.
enum class GameListKind { GlobalVariables, Switches, Collections, Tables };

// How the linker and the block writer reach the game state's lists: a port
// the script layer provides; its null form (NullGameVariableLists) has
// every list empty.
class GameVariableLists {
public:
    virtual ~GameVariableLists() = default;
    // Index of the first entry named by the symbol, -1 when none is.
    virtual int32_t Find(GameListKind list, int32_t symbol) const = 0;
    // Symbol of the entry at the index, -1 when the list has no such entry.
    virtual int32_t SymbolAt(GameListKind list, int32_t index) const = 0;
};

class NullGameVariableLists : public GameVariableLists {
public:
    int32_t Find(GameListKind, int32_t) const override { return -1; }
    int32_t SymbolAt(GameListKind, int32_t) const override { return -1; }
};

// The lists in force; never null.
const GameVariableLists& CurrentGameVariableLists();

// Gives every If, ElseIf and Else the index of the next ElseIf, Else or EndIf
// of its own depth; one without a successor keeps its JumpTarget. Returns the
// index of the first such statement, -1 when every one has its successor.
int32_t LinkJumpTargets(std::vector<ScriptStatement>& statements);

// Finds the actors each statement names by a constant scripting ID and
// folds their names (ScriptStatement::References).
void FoldReferences(std::vector<ScriptStatement>& statements);

// Jump targets, and with bindVariables (callers pass PlayingFlag) identifiers
// bound to the script's locals, statics and parameters, then to the game
// state's variables, switches, collections and tables, first match winning;
// then the folded names.
void LinkEventScript(EventScript& script, bool bindVariables);

}  // namespace tk
