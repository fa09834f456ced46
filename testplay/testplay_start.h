#pragma once

// The test-play engine's start-up: the engine started with the player's
// providers and the project folder's loose files, and the program's run
// from its command line to its end.

#include <QString>

#include <vector>

namespace tk {

// The test-play engine as the host program (TestModeSet in a test mode) and
// StartEngine with the test engine's host, the player's media, library graphics and logo, the
// files of GameFolder as the game files and the image operations that only
// the editor has. The required ports still missing: empty when the engine
// started; the program refuses to start otherwise.
std::vector<QString> StartTestPlayEngine();

// What drovane prints for "-h", "--help" and a command line it refuses.
inline constexpr char DrovaneUsage[] =
    "usage: drovane PROJECT-FOLDER\n"
    "   or: drovane {/maptest X Y Z MAP | /interfacetest INTERFACE | /scripttest} /test PROJECT-FOLDER\n";

// The whole program on its command line (its arguments joined with single
// blanks): a line that is empty or refused shows its "Error" box and
// answers 2, with the usage on standard error; then SDL, the engine and the
// start window. In a test mode one session runs and the answer is 0 once it
// has loaded the game and played it; 1 when the game could not be loaded.
// With TestMode 0 the menu stays until it is quit. 1 when the program could
// not start.
int RunTestPlay(const QString& commandLine);

}  // namespace tk
