/*
 * Finds the library that script names are sent to, and reads collections for the commands.
 * Library() looks up the installed port on each call and falls back to one shared null object
 * whose methods raise. The collection helpers put a value through the same two tests, handle first
 * and system list second, so they agree on what counts as a collection.
 */
#include "engine/script/script_library.h"

#include "engine/base/error.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/hooks/ports.h"

namespace tk {

namespace {

NullScriptLibrary nullLibrary;

// The number must be a Long inside Collections, so callers index with it unchecked. With three
// collections, handle 2 passes, while 3 or -1 is treated as no collection at all.
bool IsCollectionHandle(const ScriptValue& value) {
    return value.ObjectType == ObjectType::CollectionHandle && value.Value.type() == Variant::Long &&
           value.Value.asLong() >= 0 && value.Value.asLong() < static_cast<int32_t>(Collections.size());
}

// A plain list, or a team's list of actor numbers.
bool IsSystemCollection(const ScriptValue& value) {
    return (value.ObjectType == ObjectType::Value || value.ObjectType == ObjectType::Team) && value.Value.isArray();
}

}  // namespace

void NullScriptLibrary::AccessObjectProperty(int32_t, ScriptValue&, std::vector<ScriptValue>&, int32_t,
                                             ScriptValue&, bool, const Variant&) {
    RaiseInvalidObjectType();
}

void NullScriptLibrary::AccessGlobalCommand(int32_t symbol, ScriptValue&, std::vector<ScriptValue>&, int32_t,
                                            ScriptValue&, bool, const Variant&, bool) {
    RaiseUnknownIdentifier(symbol);
}

ScriptLibrary& Library() {
    ScriptLibrary* installed = InstalledPorts().library;
    return installed != nullptr ? *installed : nullLibrary;
}

void RaiseUnknownIdentifier(int32_t symbol) {
    Fail(QStringLiteral("Identifier \"%1\" is not a variable, switch, custom event or internal command.")
             .arg(SymbolName(symbol)));
}

void RaiseInvalidObjectType() { Fail(QStringLiteral("Invalid object type.")); }

void RequireCollection(const ScriptValue& value, bool refuseSystem) {
    if (IsCollectionHandle(value)) return;
    if (IsSystemCollection(value)) {
        if (refuseSystem)
            Fail(QStringLiteral(
                "Cannot use this command with a system collection; use the equivalent event if there is one."));
        return;
    }
    Fail(QStringLiteral("Cannot use this command with something that is not a collection."));
}

std::vector<Variant> ArrayElements(const Variant& array) {
    if (array.isList()) return array.asList();
    std::vector<Variant> items;
    // Relies on both accessors being empty for a value of another type, so at most one loop adds
    // elements.
    for (const QString& text : array.asTexts()) items.emplace_back(text);
    for (int32_t number : array.asLongs()) items.emplace_back(number);
    return items;
}

std::vector<Variant> CollectionItems(const ScriptValue& value) {
    // Copies the elements, so a caller can go on reading them while a script changes the
    // collection itself.
    if (IsCollectionHandle(value)) return Collections[size_t(value.Value.asLong())].Elements;
    if (!IsSystemCollection(value)) return {};
    return ArrayElements(value.Value);
}

int32_t GetCollectionLength(const ScriptValue& value) {
    if (IsCollectionHandle(value)) return static_cast<int32_t>(Collections[size_t(value.Value.asLong())].Elements.size());
    if (!IsSystemCollection(value)) return 0;
    const Variant& list = value.Value;
    // One array form at most holds elements, so the sum is that form's size.
    return static_cast<int32_t>(list.asList().size() + list.asTexts().size() + list.asLongs().size());
}

}  // namespace tk
