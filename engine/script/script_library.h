#pragma once

// Where the executor sends what a script names: an identifier with an object
// to the property layer, one without to the global command library. A port
// the objects layer provides (StartEngine installs it); the null form
// (NullScriptLibrary) refuses every name.

#include "engine/base/variant.h"
#include "engine/language/script_records.h"

#include <cstdint>
#include <vector>

namespace tk {

class ScriptLibrary {
public:
    virtual ~ScriptLibrary() = default;

    // A property or method of the object (ObjectType 7 and above). Writes
    // the value read, the method's answer or a Signal into result.
    virtual void AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                                      int32_t lastArgument, ScriptValue& result, bool isSet,
                                      const Variant& newValue) = 0;
    // Everything a script names without an object.
    virtual void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                                     int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                                     bool discardResult) = 0;
};

// The null form: every object property raises RaiseInvalidObjectType, every
// global name RaiseUnknownIdentifier.
class NullScriptLibrary : public ScriptLibrary {
public:
    void AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                              int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue) override;
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override;
};

// The library in force; never null.
ScriptLibrary& Library();

// "Identifier "<name>" is not a variable, switch, custom event or internal command."
[[noreturn]] void RaiseUnknownIdentifier(int32_t symbol);
// "Invalid object type."
[[noreturn]] void RaiseInvalidObjectType();

// Returns for a collection value (a CollectionHandle, or a plain value that
// holds a list, or a Team's list of actor numbers: a system collection);
// otherwise raises "Cannot use this
// command with something that is not a collection.". With refuseSystem a
// system collection raises "Cannot use this command with a system
// collection; use the equivalent event if there is one.".
void RequireCollection(const ScriptValue& value, bool refuseSystem);
// The elements of an array value (a list, texts or Longs) as tagged values;
// empty for anything else.
std::vector<Variant> ArrayElements(const Variant& array);
// The number of items of a collection value; 0 for anything else.
int32_t GetCollectionLength(const ScriptValue& value);
// The items of a collection value (a copy); empty for anything else.
std::vector<Variant> CollectionItems(const ScriptValue& value);

}  // namespace tk
