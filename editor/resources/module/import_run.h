#pragma once

// "Go" of the resource import window: every row of the import list is
// imported as its action says, the project's references are re-linked by
// UniqueId, and the panels of the kinds that received records save them.

#include "editor/resources/module/import_list.h"
#include <calvix/records.h>

#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

// What the run does through the editor; every entry may be empty.
struct ImportRunServices {
    std::function<void()> clearObjectClipboard;
    // The window's instruction label: a progress text, or empty to show
    // the instruction text again.
    std::function<void(const QString& text)> showInfo;
    std::function<void(size_t row)> rowDone;            // the row's status written: select, redraw
    // The Save of the panel of one kind bit, then the panel unloaded.
    std::function<void(int32_t bit)> savePanel;
    std::function<void()> rebuildEventIcons;
    std::function<void()> rebuildActorTemplateIcons;
    std::function<void()> rebuildEffectIcons;
    // Offers a legacy environment object's graphic for saving to a file.
    std::function<void(calvix::Graphic& graphic)> exportGraphic;
};

// Imports one row; the status text, empty when the row was imported into
// the project (its kind bit then added to mask).
QString ImportRow(const ImportListRow& row, int32_t& mask, const ImportRunServices& services);

// Imports every row, first to last, writing each row's status into Action
// and marking it run; then re-links, saves the kinds received and rebuilds
// the icons. Clears the list's Dirty.
void RunImport(ImportList& list, const ImportRunServices& services);

}  // namespace tk
