/*
 * Moves variable lists between their home and the dialog by way of the shared EditedVariables
 * list. An opener converts its records to rows, calls the runner and converts the rows back, so
 * EditedVariables holds one list at a time and whatever it held before is lost. Fields a row
 * cannot carry need extra work: collections and tables get their contents back through
 * RebuiltByName, and hidden script variables are merged in again by EditLocalVariables. For an
 * actor, ActorVariableRows flattens the template chain into rows and ActorVariablesFromRows
 * filters out what still belongs to the templates.
 */
#include "editor/script_editor/variable_pickers.h"

#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>

namespace tk {

namespace {

// Indexed by the kind passed to EditGlobalVariables, so the order must match the cases of its
// switches.
const char* const GlobalTitles[] = {"Global Variables", "Switches", "Collections", "Tables"};

EditedVariable RowOf(int32_t symbol, Variant value = {}) {
    EditedVariable row;
    row.Symbol = symbol;
    row.Value = std::move(value);
    return row;
}

// Only the symbol goes into a row. The items or cells stay behind in the source list, which must
// therefore remain untouched until RebuiltByName has read it.
template <typename Entry>
void FillSymbols(const std::vector<Entry>& list) {
    EditedVariables.clear();
    for (const Entry& entry : list) EditedVariables.push_back(RowOf(entry.Symbol));
}

// The list rebuilt from the rows, each entry named by its row; an entry
// whose name remains keeps what it held (its items or cells), the one at
// the same place first, else the first unclaimed one of that name.
template <typename Entry>
std::vector<Entry> RebuiltByName(const std::vector<Entry>& old) {
    // Marks old entries already handed out, so that two rows with the same name get two different
    // entries instead of two copies of one.
    std::vector<bool> claimed(old.size(), false);
    const auto take = [&](size_t at) -> Entry {
        claimed[at] = true;
        return old[at];
    };
    std::vector<Entry> result;
    result.reserve(EditedVariables.size());
    for (size_t i = 0; i < EditedVariables.size(); ++i) {
        const int32_t symbol = EditedVariables[i].Symbol;
        Entry entry;
        // With old entries A, B and rows now named B, A, row 0 fails this test and finds B at
        // index 1 by the search; row 1 then finds A at index 0. Contents follow the name, not the
        // position. A row whose name matches no unclaimed entry keeps the default-constructed
        // Entry, so a renamed collection or table starts without its former contents.
        if (i < old.size() && !claimed[i] && old[i].Symbol == symbol) {
            entry = take(i);
        } else {
            for (size_t k = 0; k < old.size(); ++k) {
                if (!claimed[k] && old[k].Symbol == symbol) {
                    entry = take(k);
                    break;
                }
            }
        }
        entry.Symbol = symbol;
        result.push_back(std::move(entry));
    }
    return result;
}

bool Hidden(const ScriptVariable& variable) { return KnownSymbolName(variable.Symbol).startsWith(u'_'); }

ScriptVariable ScriptVariableOf(const EditedVariable& row) {
    ScriptVariable variable;
    variable.Symbol = row.Symbol;
    variable.Value = row.Value;
    variable.IsStatic = row.IsStatic;
    return variable;
}

EditedVariable RowOf(const ObjectVariable& variable) {
    EditedVariable row = RowOf(variable.Symbol, variable.Value);
    row.Inherited = variable.Inherited;
    row.Overridden = variable.Overridden;
    return row;
}

ObjectVariable ObjectVariableOf(const EditedVariable& row) {
    ObjectVariable variable;
    variable.Symbol = row.Symbol;
    variable.Value = row.Value;
    variable.Inherited = row.Inherited;
    variable.Overridden = row.Overridden;
    return variable;
}

}  // namespace

bool EditGlobalVariables(int32_t kind, const VariablesDialogRunner& run) {
    // Checked before anything else, since kind indexes GlobalTitles and EditedVariables must not
    // be cleared for a kind that has no list.
    if (kind < 0 || kind > 3) return false;
    VariablesDialogOptions options;
    options.Title = QString::fromLatin1(GlobalTitles[kind]);
    switch (kind) {
        case 0:
            EditedVariables.clear();
            for (const ScriptVariable& v : GlobalVariables) {
                EditedVariable row = RowOf(v.Symbol, v.Value);
                row.IsStatic = v.IsStatic;
                EditedVariables.push_back(std::move(row));
            }
            options.ShowValue = true;
            break;
        case 1:
            EditedVariables.clear();
            // The number becomes a Boolean here, the same type DefaultClicked stores, and
            // VariableValueIsOn reads it back after the dialog.
            for (const Switch& s : Switches) EditedVariables.push_back(RowOf(s.Symbol, Variant(s.Value != 0)));
            options.ShowDefault = true;
            break;
        case 2: FillSymbols(Collections); break;
        default: FillSymbols(Tables); break;
    }
    const bool changed = run(options);
    switch (kind) {
        case 0:
            GlobalVariables.clear();
            for (const EditedVariable& row : EditedVariables) GlobalVariables.push_back(ScriptVariableOf(row));
            break;
        case 1:
            Switches.clear();
            // A switch that is on is stored as -1 and one that is off as 0, so any other nonzero
            // number it held before comes back as -1.
            for (const EditedVariable& row : EditedVariables)
                Switches.push_back(Switch{row.Symbol, int16_t(VariableValueIsOn(row.Value) ? -1 : 0)});
            break;
        // RebuiltByName reads the old list and returns a finished new one; the assignment replaces
        // the old list only after that.
        case 2: Collections = RebuiltByName(Collections); break;
        default: Tables = RebuiltByName(Tables); break;
    }
    return changed;
}

bool EditLocalVariables(EventScript& script, const VariablesDialogRunner& run) {
    EditedVariables.clear();
    for (const ScriptVariable& v : script.LocalVariables) {
        if (Hidden(v)) continue;
        EditedVariable row = RowOf(v.Symbol);
        row.IsStatic = v.IsStatic;
        EditedVariables.push_back(std::move(row));
    }
    for (const ScriptVariable& v : script.StaticVariables) {
        if (Hidden(v)) continue;
        EditedVariable row = RowOf(v.Symbol);
        // Set regardless of the record's own flag: after a change this row moves to
        // LocalVariables, where the flag alone still tells that it is static.
        row.IsStatic = true;
        EditedVariables.push_back(std::move(row));
    }
    VariablesDialogOptions options;
    options.Title = QStringLiteral("Local Variables");
    options.ShowStatic = true;
    // Up to here only EditedVariables has been written, so returning leaves the script as it was.
    if (!run(options)) return false;
    // Both lists are built aside because the hidden entries are still read from the script's old
    // ones. Afterwards LocalVariables holds the shown rows followed by its hidden entries, and
    // StaticVariables holds only its hidden entries.
    std::vector<ScriptVariable> locals;
    for (const EditedVariable& row : EditedVariables) locals.push_back(ScriptVariableOf(row));
    // The rows the dialog never showed stay where they were.
    for (const ScriptVariable& v : script.LocalVariables)
        if (Hidden(v)) locals.push_back(v);
    std::vector<ScriptVariable> statics;
    for (const ScriptVariable& v : script.StaticVariables)
        if (Hidden(v)) statics.push_back(v);
    script.LocalVariables = std::move(locals);
    script.StaticVariables = std::move(statics);
    return true;
}

void EditObjectVariables(std::vector<ObjectVariable>& variables, const QString& title,
                         const VariablesDialogRunner& run) {
    EditedVariables.clear();
    for (const ObjectVariable& v : variables) EditedVariables.push_back(RowOf(v));
    VariablesDialogOptions options;
    options.Title = title;
    options.ShowValue = true;
    // The answer is not needed, as the rows are stored either way. Inherited and Overridden make
    // the round trip too, since ValueChanged may set the latter.
    run(options);
    variables.clear();
    for (const EditedVariable& row : EditedVariables) variables.push_back(ObjectVariableOf(row));
}

// Works in three passes whose order matters: the actor's overridden entries come first so that
// they suppress template entries of the same symbol, then the templates from nearest to farthest,
// then the actor's own variables, which are not compared with the others.
std::vector<EditedVariable> ActorVariableRows(const Actor& actor) {
    std::vector<EditedVariable> rows;
    for (const ObjectVariable& v : actor.Variables) {
        if (v.Inherited == 0) continue;
        EditedVariable row = RowOf(v);
        row.Overridden = 1;
        rows.push_back(std::move(row));
    }
    // Looks at the rows as they grow, so it also sees entries added by nearer templates. That is
    // what makes a nearer template win over its parent.
    const auto inheritedHas = [&rows](int32_t symbol) {
        return std::any_of(rows.begin(), rows.end(),
                           [symbol](const EditedVariable& row) { return row.Inherited == 1 && row.Symbol == symbol; });
    };
    // Up the template chain; a chain longer than the list is a cycle.
    int32_t at = actor.TemplateIndex;
    // A negative or out-of-range index ends the walk. With three templates where 0 and 1 name each
    // other as parent, the walk visits 0, 1, 0 and stops; the repeated visit adds nothing because
    // its symbols are already in the rows.
    for (size_t steps = 0; steps < ActorTemplates.size() && at >= 0 && size_t(at) < ActorTemplates.size(); ++steps) {
        const ActorTemplate& actorTemplate = ActorTemplates[size_t(at)];
        for (const ObjectVariable& v : actorTemplate.BaseActor.Variables) {
            if (inheritedHas(v.Symbol)) continue;
            EditedVariable row = RowOf(v.Symbol, v.Value);
            // Overridden stays 0, which marks the value as the template's until ValueChanged sets
            // it.
            row.Inherited = 1;
            rows.push_back(std::move(row));
        }
        at = actorTemplate.Parent();
    }
    for (const ObjectVariable& v : actor.Variables)
        if (v.Inherited == 0) rows.push_back(RowOf(v));
    return rows;
}

std::vector<ObjectVariable> ActorVariablesFromRows(const std::vector<EditedVariable>& rows) {
    std::vector<ObjectVariable> kept;
    for (const EditedVariable& row : rows)
        if (row.Inherited == 0 || row.Overridden == 1) kept.push_back(ObjectVariableOf(row));
    return kept;
}

void EditActorVariables(Actor& actor, const VariablesDialogRunner& run) {
    // The rows are built from the actor before the dialog and replace its whole variable list
    // afterwards, whatever the runner answers.
    EditedVariables = ActorVariableRows(actor);
    VariablesDialogOptions options;
    options.Title = QStringLiteral("Actor Variables");
    options.ShowValue = true;
    run(options);
    actor.Variables = ActorVariablesFromRows(EditedVariables);
}

}  // namespace tk
