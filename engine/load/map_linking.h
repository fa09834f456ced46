#pragma once

// The linking the map loader asks for once a map's objects are read:
// actors and map references resolved by identifier. The loading layer
// installs its implementation; until then the null form (NullMapLinker)
// leaves every reference as read. The map reader itself links nothing.

#include "engine/model/map_records.h"

#include <cstdint>

namespace tk {

class MapLinker {
public:
    virtual ~MapLinker() = default;

    // Links one actor of a map just read (keepOwnData: the reader's full
    // flag, as a saved game holds everything the actor owns).
    virtual void LinkActor(int32_t mapIndex, int32_t actorIndex, bool keepOwnData) = 0;
    // Resolves the door, zone and field-action references of one map.
    virtual void LinkMapReferences(int32_t mapIndex) = 0;
    // Turns a reference into an index of Maps (interface: look among the
    // interfaces; loadNow: read a map that is not loaded yet at once,
    // otherwise enter it as a placeholder).
    virtual void ResolveMapReference(MapReference& reference, bool interface, bool loadNow) = 0;
};

// The null form: links nothing, every reference stays as read.
class NullMapLinker : public MapLinker {
public:
    void LinkActor(int32_t, int32_t, bool) override {}
    void LinkMapReferences(int32_t) override {}
    void ResolveMapReference(MapReference&, bool, bool) override {}
};

// The linker in force; never null.
MapLinker& Linker();

}  // namespace tk
