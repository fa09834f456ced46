/*
 * Edits the InputSets list, carries one trigger combination through a clipboard, and saves the
 * list as files numbered by position. Adding and removing sets touch memory only and leave Changed
 * marks, from which PlanInputSetSave learns what to write. A step names its control by index,
 * which can go stale, so copying records the control's identifier and pasting turns it back into
 * an index.
 */
#include "editor/project/input_sets_page.h"

#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/formats/input_set_file.h"
#include "engine/load/linking.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QFile>

namespace tk {

InputTrigger InputTriggerClipboard;
// Pasting asks this flag, not the trigger, so a copied combination without steps still counts as
// one.
bool InputTriggerClipboardFilled = false;

void InputTriggerClipboardGlobals::Reset() {
    InputTriggerClipboard = {};
    InputTriggerClipboardFilled = false;
}

namespace {

bool NamesControl(const InputBinding& step) { return (step.Kind & BindingNamesControl) != 0; }

// A pasted named-control step's index: its control found by identifier, -2
// when none has it or the step came without one (an index already stale
// when copied), -1 kept for a step that names no control.
int32_t ResolvedControl(const InputBinding& step) {
    if (step.ControlId == UniqueIdNone) return step.Code == -1 ? -1 : -2;
    return FindRecordById(InputControls, step.ControlId);
}

bool IsSet(int32_t index) { return index >= 0 && size_t(index) < InputSets.size(); }

}  // namespace

int32_t AddInputSet() {
    InputSet set = DefaultInputSet;
    // The copy would otherwise share the default set's identifier.
    NewUniqueId(set.Id);
    set.Changed = true;
    InputSets.push_back(std::move(set));
    return int32_t(InputSets.size()) - 1;
}

int32_t RemoveInputSet(int32_t index) {
    if (!IsSet(index)) return -1;
    InputSets.erase(InputSets.begin() + index);
    // With sets 0, 1 and 2, removing 1 turns the old 2 into 1; it must be written to 1.qin, and
    // the leftover 2.qin goes in the next save without a failure.
    for (size_t moved = size_t(index); moved < InputSets.size(); ++moved) InputSets[moved].Changed = true;
    if (InputSets.empty()) return -1;
    return std::min(index, int32_t(InputSets.size()) - 1);
}

void CopyInputTrigger(const InputTrigger& trigger) {
    InputTriggerClipboard = trigger;
    for (InputBinding& step : InputTriggerClipboard.Bindings)
        if (NamesControl(step)) step.ControlId = StoredId(step.Code, step.ControlId, InputControls);
    InputTriggerClipboardFilled = true;
}

int32_t PasteInputTrigger(int32_t set) {
    if (!InputTriggerClipboardFilled || !IsSet(set)) return -1;
    // Works on a copy, so the clipboard stays as it was and can be pasted again, each time against
    // the controls of that moment.
    InputTrigger pasted = InputTriggerClipboard;
    for (InputBinding& step : pasted.Bindings)
        if (NamesControl(step)) step.Code = ResolvedControl(step);
    std::vector<InputTrigger>& triggers = InputSets[size_t(set)].Triggers;
    triggers.push_back(std::move(pasted));
    return int32_t(triggers.size()) - 1;
}

bool DeleteInputTrigger(int32_t set, int32_t trigger) {
    if (!IsSet(set)) return false;
    std::vector<InputTrigger>& triggers = InputSets[size_t(set)].Triggers;
    if (trigger < 0 || size_t(trigger) >= triggers.size()) return false;
    triggers.erase(triggers.begin() + trigger);
    return true;
}

QString InputSetFilePath(const QString& folder, int32_t index) {
    return folder + QLatin1Char('/') + QString::number(index) + QLatin1Char('.') + InputSetExtension;
}

QString InputSetExportPath(const QString& chosen) {
    const QString extension = QLatin1Char('.') + InputSetExtension;
    return chosen.right(4).toLower() == extension ? chosen : chosen + extension;
}

InputSetSavePlan PlanInputSetSave(const QString& folder) {
    InputSetSavePlan plan;
    for (size_t i = 0; i < InputSets.size(); ++i)
        if (InputSets[i].Changed) plan.write.push_back(int32_t(i));
    // With three sets and 3.qin, 4.qin and 6.qin on disk, 3 and 4 are planned and the gap at 5
    // ends the search, so 6.qin stays.
    for (int32_t n = int32_t(InputSets.size());; ++n) {
        const QString path = InputSetFilePath(folder, n);
        if (!QFile::exists(path)) break;
        plan.remove.push_back(path);
    }
    return plan;
}

QString SaveInputSets(const QString& folder) {
    const InputSetSavePlan plan = PlanInputSetSave(folder);
    QString failure;
    for (const int32_t index : plan.write) {
        try {
            WriteInputSetFile(InputSetFilePath(folder, index), index);
        } catch (const Error& error) {
            // One failed set does not stop the others from being written.
            if (failure.isEmpty()) failure = error.text;
            continue;
        }
        InputSet& set = InputSets[size_t(index)];
        set.Changed = false;
        set.IdEditable = false;
    }
    // Nothing is deleted after a failure: a file past the end may hold the one saved copy of a set
    // that moved down and could not be written under its new number.
    if (!failure.isEmpty()) return failure;
    // A file that will not go is left; the next save tries it again.
    for (const QString& path : plan.remove) QFile::remove(path);
    LinkDefaultInputSets();
    return {};
}

}  // namespace tk
