#pragma once

// The test-play engine's host port: the player's message boxes and event
// pumping. It draws no editing aids, so every hook of the editor's views
// answers 0 or does nothing; the lighting and weather toggles too, which the
// null form leaves on.

#include "player/player_host.h"

#include <cstdint>

namespace tk {

class TestPlayHost final : public PlayerHost {
public:
    bool IsLightingShown(int32_t mapIndex) override;
    bool IsWeatherShown(int32_t mapIndex) override;
};

// The one the start-up installs; it lives for the whole run.
TestPlayHost& TheTestPlayHost();

}  // namespace tk
