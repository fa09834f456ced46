#pragma once

// What reading, loading and saved games ask of the world (world/: the game
// loop, map preparation, collision, doors, weather, input). The null form
// does nothing and leaves what it is given as it is.

#include <array>
#include <cstdint>

namespace tk {

class WorldPort {
public:
    virtual ~WorldPort() = default;

    // Makes the map at this index ready to be drawn; nothing for an
    // interface or a map already prepared.
    virtual void PrepareMap(int32_t /*mapIndex*/, bool /*showProgress*/) {}
    // Rebuilds the list of maps and interfaces drawn each frame (0: all).
    virtual void RefreshActiveMaps(int32_t /*scope*/) {}
    // Builds the cloud and rain particles of the map at this index.
    virtual void CreateWeather(int32_t /*mapIndex*/) {}
    // The box (x1, y1, x2, y2, z1, z2) of a door of the map at an opening,
    // from its position and opening style; the null form leaves it as given.
    virtual void GetDoorBox(int32_t /*mapIndex*/, int32_t /*doorIndex*/, float /*opening*/,
                            std::array<int32_t, 6>& /*box*/) {}
    // Turns one input set on or off for one player.
    virtual void EnableInputSet(int32_t /*player*/, int32_t /*inputSet*/, bool /*enabled*/) {}
    // Enters an actor's collision on its map again after it changed.
    virtual void RegisterActorCollision(int32_t /*mapIndex*/, int32_t /*actorIndex*/) {}
    // The game state's settings are linked: the grids take the game's cell
    // size and height limit.
    virtual void GameStateLinked() {}
    // Part of every reset of the data: the game loop's last frame tick
    // becomes the current tick.
    virtual void ResetRunState() {}
};

// The world port in force; never null.
WorldPort& World();

}  // namespace tk
