#pragma once

// A project folder as the editor leaves it for the test-play engine, made by
// our own writers: the player's test game (tests/support/player_package.h)
// as loose files (DATA.INI, INTRO.qst whose start map is "Start", the font,
// the map, the window skin and icon.ico), the map test's copy of the map,
// "test~Start.qmp", and its start-up script TEST.qsc.

#include "engine/model/game_state.h"
#include "support/player_package.h"

#include <QString>

#include <memory>
#include <vector>

namespace tk::testing {

inline const QString TestMapName = QStringLiteral("test~Start");

struct TestPlayProjectOptions {
    // The game itself; its entries are always left as loose files.
    PlayerPackageOptions game;
    // TEST.qsc's text ("|" breaks lines); a null text writes no TEST.qsc.
    QString testScript = QStringLiteral("Quit");
    // The game state's named controls.
    std::vector<InputControl> controls;
};

// Builds the project in a fresh temporary folder (its folder member is the
// project folder); the game data is reset before and after. Raises
// tk::Error when a file cannot be written or the script does not compile.
std::unique_ptr<PlayerPackage> BuildTestPlayProject(const TestPlayProjectOptions& options = {});

}  // namespace tk::testing
