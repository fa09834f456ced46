#pragma once

// The world's side of the world port: what reading, loading and saved games
// ask of the game loop, the map grids and the input sets.

#include "engine/load/world_port.h"

namespace tk {

class WorldProvider final : public WorldPort {
public:
    ~WorldProvider() override;

    // play_operations: EnableInputSet.
    void EnableInputSet(int32_t player, int32_t inputSet, bool enabled) override;

    // Map grids: the leaf of a door of a map at an opening; a map or door no
    // list holds leaves the box as given.
    void GetDoorBox(int32_t mapIndex, int32_t doorIndex, float opening, std::array<int32_t, 6>& box) override;

    // Placement and path grids.
    void RegisterActorCollision(int32_t mapIndex, int32_t actorIndex) override;
    void GameStateLinked() override;
    // The game loop's frame clock starts again at the current tick.
    void ResetRunState() override;

    // Map preparation.
    void PrepareMap(int32_t mapIndex, bool showProgress) override;
    // The shown maps worked out again.
    void RefreshActiveMaps(int32_t layout) override;
    // The map's clouds and rain scattered anew.
    void CreateWeather(int32_t mapIndex) override;
};

}  // namespace tk
