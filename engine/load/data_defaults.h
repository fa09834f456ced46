#pragma once

// The starting state of the global data model: the default records that new
// objects are made from, the precedence table of the script compiler, and
// empty lists for everything a running game accumulates. Tests reset the
// globals through it as the programs do.

namespace tk {

// full: the start and the end of a game, loading a saved game and the
// editor opening a project; the default records and the players are made
// afresh. Otherwise the partial reset of a restart and of the editor's
// reload and close, which keeps them.
//
// While a game is playing (PlayingFlag) Maps is cut back to the global map
// alone; otherwise it is resized to -1..4 keeping what it holds. The editor
// (CurrentHost) also interns the script symbols again, gives the default
// actor and zone their triggers, resets maps -1..2 and gives the global map
// one field. What layers above this one keep is reset through their ports.
void InitializeData(bool full);

}  // namespace tk
