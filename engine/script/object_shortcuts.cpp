#include "engine/script/object_shortcuts.h"

#include "engine/model/game_map.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/resolver_rules.h"
#include "engine/script/script_library.h"

#include <typeinfo>
#include <utility>

namespace tk {

namespace {

bool shortWays = true;

// The library last asked about, by address and type: a test's library may
// take the address of one gone before.
const ScriptLibrary* lastLibrary = nullptr;
const std::type_info* lastType = nullptr;
PropertyShortcuts* lastShortcuts = nullptr;

bool StillValid(const KeptReference& reference) {
    if (reference.Generation != LookupGeneration || reference.MapsStamp != Maps.Stamp()) return false;
    if (!Maps.Contains(reference.Container)) return false;
    const std::vector<Actor>& actors = Maps[reference.Container].Actors;
    const auto index = static_cast<size_t>(reference.Index);
    // A name written past the count (no such write is known) still shows.
    return index < actors.size() && actors[index].Name == reference.FoundName;
}

}  // namespace

PropertyShortcuts* Shortcuts() {
    if (!shortWays) return nullptr;
    const ScriptLibrary& library = Library();
    if (&library != lastLibrary || lastType == nullptr || typeid(library) != *lastType) {
        lastLibrary = &library;
        lastType = &typeid(library);
        lastShortcuts = dynamic_cast<PropertyShortcuts*>(const_cast<ScriptLibrary*>(&library));
    }
    return lastShortcuts;
}

void SetShortWays(bool on) { shortWays = on; }
bool ShortWaysOn() { return shortWays; }

bool KeptObject(const KeptReference& reference, ScriptValue& object) {
    const ObjectType type = ReferenceCommandKind(reference.Command);
    if (type == ObjectType::Value) return false;
    if (!StillValid(reference)) {
        reference.Generation = 0;
        // Read before the search: a map that preparing the found one changes
        // makes the next use search again.
        const uint64_t generation = LookupGeneration;
        const uint64_t stamp = Maps.Stamp();
        ScriptValue found = FindActorByFoldedName(type, reference.Folded);
        if (found.Value.type() != Variant::Long || found.Value.asLong() < 0) return false;
        object = std::move(found);
        const int32_t index = object.Value.asLong();
        if (!Maps.Contains(object.Container) || static_cast<size_t>(index) >= Maps[object.Container].Actors.size())
            return true;
        reference.Index = index;
        reference.Container = object.Container;
        reference.FoundName = Maps[object.Container].Actors[static_cast<size_t>(index)].Name;
        reference.MapsStamp = stamp;
        reference.Generation = generation;
        return true;
    }
    PrepareFoundMap(reference.Container);
    object.ObjectType = type;
    object.Value.setLong(reference.Index);
    object.Container = reference.Container;
    return true;
}

}  // namespace tk
