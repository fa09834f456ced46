/*
 * Collects value entries in order and gives the script text a picked entry stands for.
 */
#include "editor/script_editor/value_list_sink.h"

namespace tk {

void ValueListEntries::add(const ValueListEntry& entry) {
    entries.push_back(entry);
}

QString PickedEntryValue(const ValueListEntry& entry) {
    return entry.tag.isEmpty() ? entry.text : entry.tag;
}

}  // namespace tk
