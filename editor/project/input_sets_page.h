#pragma once

// What the input triggers panel does to InputSets, apart from its controls:
// adding and removing sets (a set's file is named by its index), the
// combination clipboard, and which numbered files a save writes and deletes.

#include "engine/model/resource_records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// One copied combination and whether there is one; kept while the editor
// runs, so that it can be pasted into another set or another project. The
// steps that name a control carry that control's UniqueId.
extern InputTrigger InputTriggerClipboard;
extern bool InputTriggerClipboardFilled;

struct InputTriggerClipboardGlobals {
    static void Reset();
};

// Appends a copy of DefaultInputSet with a new UniqueId, marked Changed;
// answers its index.
int32_t AddInputSet();

// Removes the set; every set that moves down a place is marked Changed, its
// file number having changed. Answers the set to select next: the one now at
// the same position, the last one when the removed set was last, -1 when
// none is left. An index outside the sets changes nothing and answers -1.
int32_t RemoveInputSet(int32_t index);

// Fills the clipboard with the combination, each named-control step with the
// UniqueId of the control it names now.
void CopyInputTrigger(const InputTrigger& trigger);

// Appends the clipboard's combination to the set and answers its index (-1
// with an empty clipboard or no such set). A named-control step is found
// again by its UniqueId, since the controls may have been renumbered or
// deleted since the copy: -2 (unresolved, the identifier kept) when no
// control has it or the step came without one; -1 (no control) stays.
int32_t PasteInputTrigger(int32_t set);

// Removes the combination; false when there is no such one.
bool DeleteInputTrigger(int32_t set, int32_t trigger);

// The file of set index in the folder: "<index>.qin".
QString InputSetFilePath(const QString& folder, int32_t index);

// The path an export writes to: the chosen one, with ".qin" appended unless
// it already ends in it, in any letter case.
QString InputSetExportPath(const QString& chosen);

// What a save does in the folder: the sets marked Changed are written, and
// every numbered file from the number of sets on is deleted, as long as
// they follow one another (a removed set leaves its last file behind).
struct InputSetSavePlan {
    std::vector<int32_t> write;
    std::vector<QString> remove;
};
InputSetSavePlan PlanInputSetSave(const QString& folder);

// Runs the plan: each written set loses its Changed and IdEditable marks
// (its scripting ID asks again before the next change). A set that cannot be
// written keeps its marks; the files past the end are deleted, and the
// default input-set references linked again, only when every write
// succeeded. Answers the first failure's text, empty when all went well.
QString SaveInputSets(const QString& folder);

}  // namespace tk
