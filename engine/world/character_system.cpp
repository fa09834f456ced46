#include "engine/world/character_system.h"

#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/world/character_ai.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/pickups_doors.h"
#include "engine/world/targets.h"

#include <algorithm>
#include <limits>

namespace tk {
namespace {

// Clocks that grow by the frame's time stop at the Long range.
void Grow(int32_t& clock, int32_t by) {
    clock = int32_t(std::clamp<int64_t>(int64_t{clock} + by, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()));
}

float Extent(int32_t upper) { return float((int64_t{upper} + 1) * 32); }

// The floating number of a statistic change rises, falls back and bounces
// at half its speed each time it reaches the actor.
void RunPopup(Actor& a) {
    if (a.HopTime <= 0) return;
    Grow(a.HopTime, -FrameElapsed);
    a.HopVelocity -= float(FrameElapsed) * 0.0006272f;
    a.HopHeight += a.HopVelocity * float(FrameElapsed);
    if (a.HopHeight <= 0) {
        a.HopHeight = 0;
        if (a.HopVelocity < 0) a.HopVelocity *= -0.5f;
    }
}

// The clocks every actor keeps, whatever else it gets this frame.
void RunActorClocks(Actor& a) {
    RunPopup(a);
    if (a.TimeSinceHurt >= 0) Grow(a.TimeSinceHurt, FrameElapsed);
    Grow(a.AliveTime, FrameElapsed);
    if (a.PosePlaying) {
        Grow(a.PoseTime, FrameElapsed);
        if (a.PoseDuration >= 0 && a.PoseTime > a.PoseDuration) a.PosePlaying = false;
    }
}

void RunEffectsAndFlash(Actor& a) {
    AgeEffectInstances(a.AttachedEffects);
    AgeEffectInstances(a.Effects);
    if (a.FlashPeriod <= 0) return;
    Grow(a.FlashTime, StepElapsed);
    if (a.FlashTime > a.FlashPeriod) {
        a.FlashTime = 0;
        if (a.FlashRepeat == 0) a.FlashPeriod = 0;
    }
}

bool Thinks(const Actor& a) { return a.LifeState == 0 || a.LifeState == 1; }

// Step 13: item clocks, the movement pass, the driven movement unless a cell
// step is under way, then the held items and the action request of an actor
// that may move. Each step may run scripts, so the actor is looked up again
// after each; false when it is gone.
bool RunStepThirteen(int32_t map, int32_t i, CharacterFrame& frame) {
    LoopStep = 13;
    RunItemClocks(map, i, frame);
    if (MapActor(map, i) == nullptr) return false;
    RunMovementPass(map, i, frame);
    if (MapActor(map, i) == nullptr) return false;
    if (!frame.StepUnderWay) RunDrivenMovement(map, i, frame);
    Actor* a = MapActor(map, i);
    if (a == nullptr) return false;
    if (a->CanMove != 1) {
        a->WalkTime = 0;
        return true;
    }
    RunHeldItems(map, i, frame);
    if (MapActor(map, i) == nullptr) return false;
    RunActionRequest(map, i, frame);
    a = MapActor(map, i);
    if (a == nullptr) return false;
    if (a->EquipmentDetonate == -1) a->EquipmentDetonate = 0;
    return true;
}

void RunLaterSteps(int32_t map, int32_t i, CharacterFrame& frame, bool vertical) {
    if (vertical) {
        LoopStep = 12;
        RunVerticalMotion(map, i, frame);
        if (MapActor(map, i) == nullptr) return;
    }
    LoopStep = 4;
    RunContactSteps(map, i, frame);
    if (MapActor(map, i) == nullptr) return;
    RunTriggerScan(map, i, frame);
}

void UpdateCharacter(int32_t map, int32_t i, const CharacterFrame& fresh) {
    CharacterFrame frame = fresh;
    Actor* a = MapActor(map, i);
    RunActorClocks(*a);
    // Its vehicle or turret moves it; only its triggers are offered.
    if (a->NonExistent != 0 || a->InTurret >= 0 || a->InVehicle >= 0) return RunTriggerScan(map, i, frame);
    LoopStep = 15;
    frame.Moved = (a->RunFlags & ActorMoved) != 0;
    LoopStep = 14;
    frame.Blocked = false;
    RunEffectsAndFlash(*a);
    if (!IsNearViewer(map, a->X, a->Y, a->Z, 0)) return RunLaterSteps(map, i, frame, false);
    if (Thinks(*a) && !RunStepThirteen(map, i, frame)) return;
    RunLaterSteps(map, i, frame, true);
}

}  // namespace

void CharacterSystem(int32_t map) {
    if (!Maps.Contains(map)) return;
    CharacterFrame fresh;
    const GameMap& m = Maps[map];
    fresh.MapWidth = Extent(m.UpperX), fresh.MapHeight = Extent(m.UpperY), fresh.MapDepth = Extent(m.UpperZ);
    // Actors added while the system runs wait for the next frame; a script
    // that empties the list or the map ends the walk.
    const size_t count = m.Actors.size();
    // The look-out walks the buckets for this frame only, whatever ends it.
    struct LookOutFrame {
        explicit LookOutFrame(int32_t map) { BeginLookOutWalk(map); }
        ~LookOutFrame() { EndLookOutWalk(); }
    } lookOut(map);
    for (size_t i = 0; i < count; ++i) {
        if (MapActor(map, int32_t(i)) == nullptr) break;
        UpdateCharacter(map, int32_t(i), fresh);
    }
    LoopStep = 0;
}

}  // namespace tk
