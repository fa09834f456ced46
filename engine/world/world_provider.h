#pragma once

// The world's side of the world port: what reading, loading and saved games
// ask of the game loop, the map grids and the input sets. A member the world
// does not provide yet keeps the port's null form.

#include "engine/load/world_port.h"

namespace tk {

class WorldProvider final : public WorldPort {
public:
    ~WorldProvider() override;
    // The game loop's frame clock starts again at the current tick.
    void ResetRunState() override;
};

}  // namespace tk
