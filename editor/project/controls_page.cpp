/*
 * Edits the global InputControls list and keeps the input sets in step with it. Controls are known
 * by position, so a removal shifts the later indexes and has to be followed through the triggers
 * of every set. Both binding functions find their list through PlayerList, which also rejects bad
 * control and player numbers.
 */
#include "editor/project/controls_page.h"

#include "engine/base/conversions.h"
#include "engine/formats/input_set_file.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

namespace tk {

namespace {

bool IsControl(int32_t index) { return index >= 0 && size_t(index) < InputControls.size(); }

// The pointer reaches into InputControls, so use it before a control is added or removed.
std::vector<ControlBinding>* PlayerList(int32_t control, int32_t player) {
    if (!IsControl(control) || player < 0 || player >= PlayerCount) return nullptr;
    return &InputControls[size_t(control)].Bindings[size_t(player)];
}

// Renumbers the set's named-control steps after control removed went;
// true when any step changed.
bool RenumberControlSteps(InputSet& set, int32_t removed) {
    bool changed = false;
    for (InputTrigger& trigger : set.Triggers) {
        for (InputBinding& step : trigger.Bindings) {
            // With removed 2, code 1 stays, 2 becomes -2 and 3 becomes 2. Steps already at -2 lie
            // below any valid index and are skipped, so later removals do not shift them.
            if ((step.Kind & BindingNamesControl) == 0 || step.Code < removed) continue;
            step.Code = step.Code == removed ? -2 : step.Code - 1;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

int32_t AddInputControl() {
    InputControl control;
    NewUniqueId(control.Id);
    control.IdEditable = true;
    InputControls.push_back(std::move(control));
    return static_cast<int32_t>(InputControls.size()) - 1;
}

bool RemoveInputControl(int32_t index) {
    if (!IsControl(index)) return false;
    InputControls.erase(InputControls.begin() + index);
    for (InputSet& set : InputSets)
        if (RenumberControlSteps(set, index)) set.Changed = true;
    return true;
}

bool AppendDefaultBinding(int32_t control, int32_t player, const ControlBinding& binding) {
    std::vector<ControlBinding>* list = PlayerList(control, player);
    if (!list) return false;
    list->push_back(binding);
    return true;
}

bool RemoveDefaultBinding(int32_t control, int32_t player, int32_t position) {
    std::vector<ControlBinding>* list = PlayerList(control, player);
    if (!list || position < 0 || size_t(position) >= list->size()) return false;
    list->erase(list->begin() + position);
    return true;
}

}  // namespace tk
