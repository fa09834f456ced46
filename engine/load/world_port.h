#pragma once

// What reading, loading and saved games ask of the world (world/: the game
// loop, map preparation, collision, doors, weather, input). The null form
// (NullWorldPort) does nothing and leaves what it is given as it is.

#include <array>
#include <cstdint>

namespace tk {

class WorldPort {
public:
    virtual ~WorldPort() = default;

    // Makes the map at this index ready to be drawn; nothing for an
    // interface or a map already prepared.
    virtual void PrepareMap(int32_t mapIndex, bool showProgress) = 0;
    // Rebuilds the list of maps and interfaces drawn each frame (0: all).
    virtual void RefreshActiveMaps(int32_t scope) = 0;
    // Builds the cloud and rain particles of the map at this index.
    virtual void CreateWeather(int32_t mapIndex) = 0;
    // The box (x1, y1, x2, y2, z1, z2) of a door of the map at an opening,
    // from its position and opening style.
    virtual void GetDoorBox(int32_t mapIndex, int32_t doorIndex, float opening, std::array<int32_t, 6>& box) = 0;
    // Turns one input set on or off for one player.
    virtual void EnableInputSet(int32_t player, int32_t inputSet, bool enabled) = 0;
    // Enters an actor's collision on its map again after it changed.
    virtual void RegisterActorCollision(int32_t mapIndex, int32_t actorIndex) = 0;
    // The game state's settings are linked: the grids take the game's cell
    // size and height limit.
    virtual void GameStateLinked() = 0;
    // Part of every reset of the data: the game loop's last frame tick
    // becomes the current tick.
    virtual void ResetRunState() = 0;
};

// The null form: does nothing; a door's box stays as given.
class NullWorldPort : public WorldPort {
public:
    void PrepareMap(int32_t, bool) override {}
    void RefreshActiveMaps(int32_t) override {}
    void CreateWeather(int32_t) override {}
    void GetDoorBox(int32_t, int32_t, float, std::array<int32_t, 6>&) override {}
    void EnableInputSet(int32_t, int32_t, bool) override {}
    void RegisterActorCollision(int32_t, int32_t) override {}
    void GameStateLinked() override {}
    void ResetRunState() override {}
};

// The world port in force; never null.
WorldPort& World();

}  // namespace tk
