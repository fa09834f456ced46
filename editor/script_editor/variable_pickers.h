#pragma once

// The openers of the variables dialog: each copies one list into
// EditedVariables, shows the dialog through the given runner and copies the
// result back into its list. The runner shows the dialog modally on
// EditedVariables with the options and answers the dialog's Changed.

#include "editor/script_editor/variables_dialog.h"
#include "engine/language/script_records.h"
#include "engine/model/map_records.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

struct Actor;

using VariablesDialogRunner = std::function<bool(const VariablesDialogOptions& options)>;

// One of the four project lists (0 variables, 1 switches, 2 collections,
// 3 tables) in the dialog; the list is stored back whether or not the dialog
// reports a change, a collection or table keeping its items and cells while
// a row of its name remains. Answers the dialog's Changed; a kind outside
// 0 to 3 shows nothing and answers false.
bool EditGlobalVariables(int32_t kind, const VariablesDialogRunner& run);

// The script's locals and statics in one list, STATIC ones ticked; names
// beginning with "_" (the graph compiler's temporaries) are not shown. Only
// after a change: the shown rows become the LOCAL list, each with its STATIC
// flag, the hidden rows staying in the lists they were in. Answers whether it
// stored.
bool EditLocalVariables(EventScript& script, const VariablesDialogRunner& run);

// A map's or interface's variables (with the value column), always stored
// back.
void EditObjectVariables(std::vector<ObjectVariable>& variables, const QString& title,
                         const VariablesDialogRunner& run);

// An actor's variables with those it inherits from its template chain
// (nearer templates winning); afterwards the actor keeps its own rows and
// the inherited rows whose value was set on it.
void EditActorVariables(Actor& actor, const VariablesDialogRunner& run);

// The actor's rows in the order the dialog lists them: its overridden
// inherited entries, the template chain's entries not among them, its own.
std::vector<EditedVariable> ActorVariableRows(const Actor& actor);
// The rows an actor keeps: its own and the inherited ones set on it.
std::vector<ObjectVariable> ActorVariablesFromRows(const std::vector<EditedVariable>& rows);

}  // namespace tk
