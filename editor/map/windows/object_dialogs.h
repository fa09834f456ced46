#pragma once

// The property dialogs of the map objects, by object kind (1 field, 4
// actor, 6 spawn point, 7 door, 9 pick-up, 10 light, 11 speaker, 12 zone):
// each shows CurrentObject's record of its kind modally over the owner and
// answers whether it was accepted (DialogAccepted). Each dialog's module
// registers its own; a kind without one shows nothing and counts as
// cancelled.

#include <QWidget>

#include <cstdint>
#include <functional>

namespace tk {

using ObjectDialogRunner = std::function<bool(QWidget* owner)>;

struct ObjectDialogs {
    static void Register(int32_t kind, ObjectDialogRunner run);
    // Null when the kind has none.
    static const ObjectDialogRunner* Find(int32_t kind);
    static void Reset();
};

// The kind's dialog over the owner; false when it has none or it was cancelled.
bool ShowObjectDialog(int32_t kind, QWidget* owner);

}  // namespace tk
