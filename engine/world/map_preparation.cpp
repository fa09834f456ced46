/*
 * Takes one map through terraformation, tile collision, actor collision and lighting, in that
 * order, and flags it as prepared at the end. A scope object spans the steps, so its destructor
 * puts the audio threads back and restamps the loop guard on return and on an exception alike.
 */
#include "engine/world/map_preparation.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/script_state.h"
#include "engine/world/collision_grid.h"
#include "engine/world/lighting.h"
#include "engine/world/placement.h"
#include "engine/world/terraformation.h"

namespace tk {

namespace {

// Runs on every way out of a preparation.
class PreparationScope {
public:
    explicit PreparationScope(bool audioThread) : audioThread_(audioThread) {
        if (audioThread_) Session().SetAudioUpdateThreads(1);
    }
    ~PreparationScope() {
        if (audioThread_) Session().SetAudioUpdateThreads(0);
        GuardStartTick = TickCount();
    }
    PreparationScope(const PreparationScope&) = delete;
    PreparationScope& operator=(const PreparationScope&) = delete;

private:
    bool audioThread_;
};

}  // namespace

void PrepareMap(int32_t mapIndex, bool showProgress) {
    if (mapIndex < 0 || !Maps.Contains(mapIndex)) return;
    if (Maps[mapIndex].IsInterface || Maps[mapIndex].Prepared) return;
    const bool playingMessages = showProgress && PlayingFlag;
    // Declared after the early returns, so a call that has nothing to prepare leaves the audio
    // threads and GuardStartTick untouched.
    const PreparationScope scope(playingMessages);
    if (playingMessages)
        Session().ShowLoadingProgress(QStringLiteral("Generating terraformation, please wait..."), 0);
    TerraformMap(mapIndex, false);
    RefreshTileCollision(mapIndex, -1, -1, -1, -1);
    if (PlayingFlag)
        for (size_t i = 0; i < Maps[mapIndex].Actors.size(); ++i) RegisterActorCollision(mapIndex, int32_t(i));
    if (showProgress) Session().ShowLoadingProgress(QStringLiteral("Generating lighting, please wait..."), 0);
    BuildLighting(mapIndex, -1, false);
    // Set last: when a step throws, the flag stays false and the next call runs all the steps
    // again.
    Maps[mapIndex].Prepared = true;
}

}  // namespace tk
