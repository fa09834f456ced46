#pragma once

// The field dialog's links, without widgets: the value bindings as box
// texts and as the text scripts they are stored as, the rows of the
// interface-action list and the effect of an action choice on the field's
// actions, and the ranges of the collection layout.

#include "engine/language/script_records.h"
#include "engine/load/map_references.h"
#include "engine/model/interface_field.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// Box i edits the binding in script slot FieldBindingFirstSlot + i.
inline constexpr int32_t FieldBindingCount = 11;
inline constexpr int32_t FieldBindingFirstSlot = FieldRetrieveValue;
inline constexpr int32_t FieldBindingValueBox = FieldRetrieveValue - FieldBindingFirstSlot;
inline constexpr int32_t FieldBindingMaximumBox = FieldRetrieveMaximum - FieldBindingFirstSlot;
inline constexpr int32_t FieldBindingCollectionBox = FieldSpawnCollection - FieldBindingFirstSlot;
inline constexpr int32_t FieldBindingEffectBox = FieldRetrieveEffect - FieldBindingFirstSlot;

inline constexpr int32_t CollectionColumnsMinimum = 1;
inline constexpr int32_t CollectionColumnsMaximum = 32;
inline constexpr int32_t CollectionOffsetMinimum = 0;
inline constexpr int32_t CollectionOffsetMaximum = 1024;

// The label and the argument type the value picker is given, by box.
const char* FieldBindingLabel(int32_t box, int32_t representation);
const char* FieldBindingArgumentType(int32_t box);
// Whether the representation offers the binding of the box (value, maximum
// and effect depend on it; the others are always offered), and the
// collection layout (only Text / Graphic).
bool FieldBindingEnabled(int32_t box, int32_t representation);
bool FieldCollectionEnabled(int32_t representation);

// The expression a stored binding text shows in its box: what lies between
// "Return(" and the closing ")". A text of any other form (never written by
// the dialog) is shown as stored.
QString BindingBoxText(const QString& scriptText);
// The script an edited box stores: a fresh text script, no statements or
// nodes left, to be compiled; its text "Return(" + box text + ")", or empty
// for an empty box (no binding).
EventScript BindingScript(const QString& boxText);

// One row of the interface-action list.
struct InterfaceActionRow {
    QString key;  // "_" and the index in the interface entries
    QString caption;
    QString action;  // "Hide", "Show", "Activate" or empty
};
// The rows: the edited interface ("This (" + name + ")"), then the
// interfaces the actions name in their order, then every other entry; one
// row per entry. Actions whose index names no entry are left out.
std::vector<InterfaceActionRow> InterfaceActionRows(const std::vector<MapEntry>& entries, const UniqueId& editedId,
                                                    const std::vector<FieldAction>& actions);
// The entry index of a row key; -1 for a key of another form.
int32_t InterfaceIndexOfKey(const QString& key);
// The kind of the first action on the interface, 0 none.
int32_t InterfaceActionKind(const std::vector<FieldAction>& actions, int32_t interfaceIndex);
// A row's action text for a kind: empty for 0 and kinds other than 1 to 3.
QString InterfaceActionText(int32_t kind);

// The menu choice for the interface of entry interfaceIndex: 0 removes its
// action, 1 to 3 sets it (appended when missing, named by the entry's file
// name); Activate turns every other Activate into Show, so at most one
// remains. A choice equal to the current kind, or outside 0 to 3, or an
// index naming no entry, changes nothing. True when the actions changed.
bool ApplyInterfaceActionChoice(std::vector<FieldAction>& actions, int32_t interfaceIndex, int32_t choice,
                                const std::vector<MapEntry>& entries);

}  // namespace tk
