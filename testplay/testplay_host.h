#pragma once

// The test-play engine's host port: the player's message boxes and event
// pumping, and the loop guard's question, which the player never asks. It
// draws no editing aids, so every hook of the editor's views answers 0 or
// does nothing; the lighting and weather toggles too, which the null form
// leaves on.

#include "player/player_host.h"

#include <cstdint>
#include <functional>

namespace tk {

class TestPlayHost final : public PlayerHost {
public:
    TestPlayHost();

    bool IsLightingShown(int32_t mapIndex) override;
    bool IsWeatherShown(int32_t mapIndex) override;
    // A box with the warning icon and Abort, Retry and Ignore, over the game
    // window while it exists.
    SlowScriptAnswer AskSlowScript(const QString& text, const QString& caption) override;

    // Asks and returns the button pressed; a test puts a recorder here,
    // since a modal box would wait for a user.
    std::function<SlowScriptAnswer(const PlayerMessageBox&)> askSlowScript;
};

// The real question: SDL_ShowMessageBox over the parent, QMessageBox
// without one. Closing the box or Escape answers Ignore, as does a program
// that can show no box.
SlowScriptAnswer AskSlowScriptBox(const PlayerMessageBox& box);

// The one the start-up installs; it lives for the whole run.
TestPlayHost& TheTestPlayHost();

}  // namespace tk
