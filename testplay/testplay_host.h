#pragma once

// The test-play engine's host port: the player's message boxes and event
// pumping, and the loop guard's question, which the player never asks; and
// its views, which draw no editing aids.

#include "engine/world/editor_views.h"
#include "player/player_host.h"

#include <cstdint>
#include <functional>

namespace tk {

class TestPlayHost final : public PlayerHost {
public:
    TestPlayHost();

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

// The null views, but with the lighting and weather toggles off, which the
// null form leaves on: outside play the test-play engine shows maps unlit
// and without weather.
class TestPlayViews final : public NullEditorViews {
public:
    bool IsLightingShown(const ViewIdentity& view) override;
    bool IsWeatherShown(const ViewIdentity& view) override;
};

// The views the start-up installs; they live for the whole run.
TestPlayViews& TheTestPlayViews();

}  // namespace tk
