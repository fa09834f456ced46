#include "engine/world/world_provider.h"

#include "engine/world/play_operations.h"

namespace tk {

WorldProvider::~WorldProvider() = default;

void WorldProvider::EnableInputSet(int32_t player, int32_t inputSet, bool enabled) {
    tk::EnableInputSet(player, inputSet, enabled);
}

}  // namespace tk
