/*
 * Translates between symbols and positions in four game-state lists, in both directions, for the
 * linker. A list kind selects the global list, and two templates do the search or the checked
 * access.
 */
#include "engine/script/game_variable_lists.h"

#include "engine/language/script_linking.h"
#include "engine/model/game_state.h"

namespace tk {

namespace {

// With duplicate symbols the lowest index wins; -1 means not found.
template <typename List>
int32_t FindSymbol(const List& list, int32_t symbol) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Symbol == symbol) return static_cast<int32_t>(i);
    }
    return -1;
}

// An index outside the list gives -1 instead of an error: in a list of three, 3 and -1 both do.
template <typename List>
int32_t SymbolIn(const List& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Symbol : -1;
}

// Reads the lists as they stand at each call, so linking sees the state in force.
class GameStateVariableLists final : public GameVariableLists {
public:
    int32_t Find(GameListKind list, int32_t symbol) const override {
        switch (list) {
            case GameListKind::GlobalVariables: return FindSymbol(GlobalVariables, symbol);
            case GameListKind::Switches: return FindSymbol(Switches, symbol);
            case GameListKind::Collections: return FindSymbol(Collections, symbol);
            case GameListKind::Tables: return FindSymbol(Tables, symbol);
        }
        // Reached only by a kind outside the four cases, and answered like a symbol that is not
        // found.
        return -1;
    }
    int32_t SymbolAt(GameListKind list, int32_t index) const override {
        switch (list) {
            case GameListKind::GlobalVariables: return SymbolIn(GlobalVariables, index);
            case GameListKind::Switches: return SymbolIn(Switches, index);
            case GameListKind::Collections: return SymbolIn(Collections, index);
            case GameListKind::Tables: return SymbolIn(Tables, index);
        }
        return -1;
    }
};

const GameStateVariableLists gameStateLists;

}  // namespace

// The object has static lifetime, so the reference stays valid while the program runs.
const GameVariableLists& GameStateVariableLists() { return gameStateLists; }

}  // namespace tk
