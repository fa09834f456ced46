#pragma once

// Operations on the fields of a map or interface that scripts, the field
// system and the built-in menus share: moving a field with its children,
// spawning copies of a field, emptying the copies, and the selectable and
// disabled flags with the state colours they give.
//
// Field indices are held everywhere (parents, spawners, the selector, the
// waiting scripts, the running scripts): an insertion raises every such
// index from the insertion point on, so each keeps naming its field.

#include <QString>

#include <cstdint>

namespace tk {

// Moves the field and, recursively, every child whose CurrentSelectable
// (the fixed byte) is clear.
void MoveFieldBy(int32_t mapIndex, int32_t fieldIndex, int32_t dx, int32_t dy);

// Inserts a copy of the source field named name at (x, y): right after it
// when both maps are one, else at the end of the target's list. With
// children every child of the source is copied as well. Returns the source
// field's index as it stands after the insertions.
int32_t SpawnField(int32_t targetMap, int32_t sourceMap, int32_t sourceField, bool withChildren,
                   const QString& name, float x, float y);

// Every field the spawner spawned keeps its slot but is emptied: no name,
// no spawner or parent, not drawn and not existing.
void RemoveSpawnedFields(int32_t mapIndex, int32_t spawner);

void SetFieldSelectable(int32_t mapIndex, int32_t fieldIndex, bool selectable);
void SetFieldDisabled(int32_t mapIndex, int32_t fieldIndex, bool disabled);

}  // namespace tk
