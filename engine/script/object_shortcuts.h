#pragma once

// The short ways of the executor to the objects a statement names: kept
// references (an actor named by a constant scripting ID, looked up again only
// after the lists it was found in changed) and the property layer's plain
// reads and assignments without argument lists. Both are taken only while the
// library in force is the property layer's own; otherwise, and while they are
// switched off, every access takes the general way.

#include "engine/language/script_records.h"
#include "engine/script/global_commands.h"

#include <cstdint>

namespace tk {

// What the property layer offers the executor's short steps.
class PropertyShortcuts {
public:
    // The field the property of the object reads, when reading it is that
    // and nothing else (no argument, no other effect); Kind None otherwise.
    virtual FieldBinding PlainRead(int32_t symbol, const ScriptValue& object) = 0;
    // The assignment as the general way makes it when no timed change is
    // pending: the property layer in set mode, with no arguments.
    virtual void Assign(int32_t symbol, ScriptValue& object, const Variant& value) = 0;

protected:
    ~PropertyShortcuts() = default;
};

// The shortcuts of the library in force; null when it offers none or the
// short ways are switched off.
PropertyShortcuts* Shortcuts();

// Switches the executor's short ways (short forms of statements, kept
// references, property steps) on or off; on at the start. A test compares
// the two.
void SetShortWays(bool on);
bool ShortWaysOn();

// The kind of actor the command's symbol resolves (Character for Char, Actor,
// Vehicle, Turret), Value when it is not one of those commands.
ObjectType ReferenceCommandKind(int32_t symbol);

// The object the kept reference stands for now: kept while the lists are as
// they were, else looked up again and kept. False when the name finds
// nothing (the general way then raises the resolver's error) or the command
// is not a reference command. On success the found map is prepared, as the
// resolver does.
bool KeptObject(const KeptReference& reference, ScriptValue& object);

}  // namespace tk
