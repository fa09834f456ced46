/*
 * Hands the map reader's linking requests on to the loading layer's free functions; an actor
 * request for an absent map or actor is ignored.
 */
#include "engine/load/map_linker.h"

#include "engine/load/actor_linking.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"

namespace tk {

void LoadMapLinker::LinkActor(int32_t mapIndex, int32_t actorIndex, bool keepOwnData) {
    if (!Maps.Contains(mapIndex)) return;
    std::vector<Actor>& actors = Maps[mapIndex].Actors;
    if (actorIndex < 0 || static_cast<size_t>(actorIndex) >= actors.size()) return;
    // Linking an actor reads only interfaces, which never add to Maps.
    tk::LinkActor(actors[static_cast<size_t>(actorIndex)], keepOwnData, false);
}

// Without the tk:: prefix the member would hide the free function and call itself without end.
void LoadMapLinker::LinkMapReferences(int32_t mapIndex) { tk::LinkMapReferences(mapIndex); }

void LoadMapLinker::ResolveMapReference(MapReference& reference, bool interface, bool loadNow) {
    tk::ResolveMapReference(reference, interface, loadNow);
}

}  // namespace tk
