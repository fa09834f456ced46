#include "engine/world/world_provider.h"

#include "engine/world/game_loop.h"

namespace tk {

WorldProvider::~WorldProvider() = default;

void WorldProvider::ResetRunState() { ResetLoopRunState(); }

}  // namespace tk
