/*
 * Defines the session globals and resets them from one list, so a start value and its reset value
 * cannot drift apart.
 */
#include "engine/base/settings.h"

#include "engine/base/clock.h"
#include "engine/base/globals_group.h"
#include "engine/base/random.h"

namespace tk {

// An empty second argument expands to empty braces, which leaves a text empty.
#define TK_SETTINGS(X)                  \
    X(CurrentHost, HostProgram::Editor) \
    X(PlayingFlag, false)               \
    X(WorldFrozen, false)               \
    X(QuitRequest, false)               \
    X(GameFolder, )                     \
    X(GameName, )                       \
    X(UserFolder, )                     \
    X(GameUserFolder, )                 \
    X(LoopPhase, )                      \
    X(TestMode, 0)                      \
    X(TestName, )                       \
    X(TestPositionX, 0)                 \
    X(TestPositionY, 0)                 \
    X(TestPositionZ, 0)                 \
    X(TestShowControls, true)           \
    X(TestSoundEnabled, true)           \
    X(FrameElapsed, 0)                  \
    X(FrameInProgress, 0)

TK_SETTINGS(TK_DEFINE_GLOBAL)

void SettingsGlobals::Reset() {
    TK_SETTINGS(TK_RESET_GLOBAL)
    SetTickCountOverride(std::nullopt);
    // Reset draws a new machine seed, so a run that must repeat itself calls SeedRandom after
    // Reset.
    SeedRandomFromMachine();
}

void SettingsGlobals::ResetAll() { Reset(); }

}  // namespace tk
