#include "engine/world/world_provider.h"

namespace tk {

WorldProvider::~WorldProvider() = default;

}  // namespace tk
