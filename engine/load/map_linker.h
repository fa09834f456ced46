#pragma once

// The linker the map reader calls once a map's objects are read, made of the
// loading layer's actor linking and map references; StartEngine installs it.

#include "engine/load/map_linking.h"

namespace tk {

class LoadMapLinker : public MapLinker {
public:
    // The map's actor, linked as a map's actor (never as a template's record).
    void LinkActor(int32_t mapIndex, int32_t actorIndex, bool keepOwnData) override;
    void LinkMapReferences(int32_t mapIndex) override;
    // The reference must not be held inside Maps when a map is looked for:
    // a map may be appended.
    void ResolveMapReference(MapReference& reference, bool interface, bool loadNow) override;
};

}  // namespace tk
