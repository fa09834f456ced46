/*
 * Moves, spawns, removes and changes the state of the interface fields in a map's Fields list.
 * Fields and running scripts refer to a field by its position there, so an insertion first raises
 * the stored indexes from the new place on. Associated links a child to its parent and Spawner a
 * copy to its source: moving and spawning follow the first, removal the second. Removal blanks a
 * field in its slot, so no index has to move down.
 */
#include "engine/world/field_operations.h"

#include "engine/base/name_key.h"
#include "engine/formats/field_layout.h"
#include "engine/model/game_map.h"
#include "engine/model/script_state.h"

#include <vector>

namespace tk {

namespace {

constexpr uint8_t StateNormal = 0;
constexpr uint8_t StateSelectable = 1;
constexpr uint8_t StateSelected = 2;
constexpr uint8_t StateDisabled = 3;

// An index of -1 stays as it is, since places of insertion are never negative. With from 3, 2
// stays 2 and 3 becomes 4.
void Raise(int32_t& index, int32_t from) {
    if (index >= from) ++index;
}

// Every stored index of a field of the map from `from` on moves up by one.
void RaiseFieldReferences(int32_t mapIndex, int32_t from) {
    GameMap& map = Maps[mapIndex];
    for (InterfaceField& field : map.Fields) {
        Raise(field.Associated, from);
        Raise(field.Spawner, from);
    }
    Raise(map.SelectedField, from);
    Raise(map.SelectorField, from);
    Raise(map.CancelField, from);
    for (CallBack& wait : CallBacks) {
        if (wait.WaitMap != mapIndex) continue;
        Raise(wait.WaitDisplayField, from);
        Raise(wait.WaitPanField, from);
    }
    for (CallFrame& frame : CallStack) {
        if (frame.MapIndex != mapIndex) continue;
        Raise(frame.ThisField, from);
        // OwnerIndex is a field index only for this kind of owner; for others it must not shift.
        if (frame.OwnerKind == int32_t(ScriptOwnerKind::Field)) Raise(frame.OwnerIndex, from);
    }
}

// Inserts the record at `at`, raising every reference first; the record's
// own parent and spawner are raised the same way.
void InsertField(int32_t mapIndex, int32_t at, InterfaceField record) {
    RaiseFieldReferences(mapIndex, at);
    Raise(record.Associated, at);
    Raise(record.Spawner, at);
    std::vector<InterfaceField>& fields = Maps[mapIndex].Fields;
    fields.insert(fields.begin() + at, std::move(record));
}

// Null for an unknown map or an index out of range. The pointer holds only until a field is
// inserted into that map.
InterfaceField* FieldAt(int32_t mapIndex, int32_t fieldIndex) {
    if (!Maps.Contains(mapIndex)) return nullptr;
    std::vector<InterfaceField>& fields = Maps[mapIndex].Fields;
    return fieldIndex >= 0 && fieldIndex < int32_t(fields.size()) ? &fields[size_t(fieldIndex)] : nullptr;
}

}  // namespace

void MoveFieldBy(int32_t mapIndex, int32_t fieldIndex, int32_t dx, int32_t dy) {
    if (FieldAt(mapIndex, fieldIndex) == nullptr) return;
    std::vector<InterfaceField>& fields = Maps[mapIndex].Fields;
    // A parent chain that loops back moves each field once.
    std::vector<uint8_t> moved(fields.size());
    std::vector<int32_t> pending{fieldIndex};
    while (!pending.empty()) {
        const int32_t f = pending.back();
        pending.pop_back();
        if (moved[size_t(f)]) continue;
        moved[size_t(f)] = 1;
        fields[size_t(f)].X += float(dx);
        fields[size_t(f)].Y += float(dy);
        for (int32_t c = int32_t(fields.size()) - 1; c >= 0; --c) {
            // A child with CurrentSelectable set stays put, and its own children are not reached
            // through it.
            if (fields[size_t(c)].Associated == f && fields[size_t(c)].CurrentSelectable == 0) pending.push_back(c);
        }
    }
}

// Returns where the source sits after the insertions, which may be past sourceField in the same
// map; sourceField itself when nothing was spawned.
int32_t SpawnField(int32_t targetMap, int32_t sourceMap, int32_t sourceField, bool withChildren,
                   const QString& name, float x, float y) {
    const InterfaceField* source = FieldAt(sourceMap, sourceField);
    if (source == nullptr || !Maps.Contains(targetMap)) return sourceField;
    const bool sameMap = targetMap == sourceMap;
    int32_t c = sourceField;
    // Held by value, because inserting into the same map may reallocate the list and leave source
    // dangling.
    const InterfaceField original = *source;

    InterfaceField copy = original;
    copy.Name = name;
    copy.LookupName = NameKey(name);
    copy.X = x;
    copy.Y = y;
    copy.NonExistent = 0;
    copy.Spawner = c;
    copy.Scripts[FieldSpawnCollection].IsCompiled = false;
    int32_t copyIndex = sameMap ? c + 1 : int32_t(Maps[targetMap].Fields.size());
    InsertField(targetMap, copyIndex, std::move(copy));
    LookupListsChanged();
    // Set again because InsertField raises the record's Spawner too: copying source 5 into another
    // map with 3 fields would turn it into 6.
    Maps[targetMap].Fields[size_t(copyIndex)].Spawner = c;

    if (withChildren) {
        for (int32_t i = 0; i < int32_t(Maps[sourceMap].Fields.size()); ++i) {
            const InterfaceField& child = Maps[sourceMap].Fields[size_t(i)];
            if (child.Associated != c || (sameMap && i == copyIndex)) continue;
            InterfaceField childCopy = child;
            childCopy.Name = child.Name + QLatin1Char(' ') + name;
            childCopy.LookupName = NameKey(childCopy.Name);
            // Keeps the child's offset from its parent: source at 100, child at 110 and x 300 give
            // 310.
            childCopy.X = child.X - original.X + x;
            childCopy.Y = child.Y - original.Y + y;
            childCopy.NonExistent = 0;
            childCopy.CurrentSelectable = original.Selectable;
            const int32_t at = sameMap ? i + 1 : int32_t(Maps[targetMap].Fields.size());
            if (sameMap) {
                // A child listed before the source pushes both along: with c 5, copyIndex 6 and a
                // child at 2, its copy lands at 3, c becomes 6 and copyIndex 7.
                Raise(copyIndex, at);
                Raise(c, at);
            }
            // Both links stay empty during the insertion, as c and copyIndex are already raised
            // and would be raised twice.
            childCopy.Associated = -1;
            childCopy.Spawner = -1;
            InsertField(targetMap, at, std::move(childCopy));
            InterfaceField& placed = Maps[targetMap].Fields[size_t(at)];
            placed.Associated = copyIndex;
            placed.Spawner = c;
            if (sameMap) ++i;  // past the copy just placed
        }
    }
    ApplyFieldState(Maps[targetMap].Fields, copyIndex);
    return c;
}

// Takes copies and their child copies in one pass, since SpawnField gives both the same Spawner.
void RemoveSpawnedFields(int32_t mapIndex, int32_t spawner) {
    if (!Maps.Contains(mapIndex)) return;
    GameMap& map = Maps[mapIndex];
    for (int32_t f = 0; f < int32_t(map.Fields.size()); ++f) {
        InterfaceField& field = map.Fields[size_t(f)];
        if (field.Spawner != spawner) continue;
        field.Name.clear();
        field.LookupName.clear();
        field.Spawner = -1;
        field.Associated = -1;
        field.NoDraw = 1;
        field.NonExistent = 1;
        if (map.SelectedField == f) {
            map.SelectedField = -1;
            if (InterfaceField* selector = FieldAt(mapIndex, map.SelectorField)) selector->NonExistent = 1;
        }
    }
}

// On a disabled field only Selectable is recorded; SetFieldDisabled works State out from it on
// enabling.
void SetFieldSelectable(int32_t mapIndex, int32_t fieldIndex, bool selectable) {
    InterfaceField* field = FieldAt(mapIndex, fieldIndex);
    if (field == nullptr) return;
    field->Selectable = selectable ? 1 : 0;
    if (!field->Disabled) {
        if (!selectable) {
            field->State = StateNormal;
        } else {
            field->State = Maps[mapIndex].SelectedField == fieldIndex ? StateSelected : StateSelectable;
        }
    }
    ApplyFieldState(Maps[mapIndex].Fields, fieldIndex);
}

// Disabling leaves Selectable and SelectedField alone, so a selectable field that is the selected
// one goes from State 2 to 3 and back to 2.
void SetFieldDisabled(int32_t mapIndex, int32_t fieldIndex, bool disabled) {
    InterfaceField* field = FieldAt(mapIndex, fieldIndex);
    if (field == nullptr) return;
    field->Disabled = disabled ? 1 : 0;
    if (disabled) {
        field->State = StateDisabled;
    } else if (field->Selectable) {
        field->State = Maps[mapIndex].SelectedField == fieldIndex ? StateSelected : StateSelectable;
    } else if (field->State == StateDisabled) {
        // Enabled again and not selectable: no longer shown as disabled.
        field->State = StateNormal;
    }
    ApplyFieldState(Maps[mapIndex].Fields, fieldIndex);
}

}  // namespace tk
