#include "engine/world/world_provider.h"

#include "engine/world/placement.h"

namespace tk {

WorldProvider::~WorldProvider() = default;

void WorldProvider::RegisterActorCollision(int32_t mapIndex, int32_t actorIndex) {
    tk::RegisterActorCollision(mapIndex, actorIndex);
}

void WorldProvider::GameStateLinked() { LinkGridSettings(); }

}  // namespace tk
