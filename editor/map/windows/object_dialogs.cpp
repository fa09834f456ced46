/*
 * Keeps one dialog runner per object kind in a table that lasts the program; registering a kind
 * again replaces its runner.
 */
#include "editor/map/windows/object_dialogs.h"

#include <map>

namespace tk {

namespace {

std::map<int32_t, ObjectDialogRunner>& Table() {
    static std::map<int32_t, ObjectDialogRunner> table;
    return table;
}

}  // namespace

void ObjectDialogs::Register(int32_t kind, ObjectDialogRunner run) { Table()[kind] = std::move(run); }

const ObjectDialogRunner* ObjectDialogs::Find(int32_t kind) {
    const auto it = Table().find(kind);
    // A registered but empty runner counts as none; calling it would throw std::bad_function_call.
    return it == Table().end() || !it->second ? nullptr : &it->second;
}

void ObjectDialogs::Reset() { Table().clear(); }

bool ShowObjectDialog(int32_t kind, QWidget* owner) {
    const ObjectDialogRunner* run = ObjectDialogs::Find(kind);
    return run != nullptr && (*run)(owner);
}

}  // namespace tk
