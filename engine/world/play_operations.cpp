/*
 * Works directly on the global lists (Maps, Players, InputSets, Lerps, CallBacks), so the index
 * checks here decide whether a call does anything. Pausing copies one flag into the entries that
 * carry their own paused byte. Restarting is a fixed sequence of release, load, link and start, in
 * which each stage uses what the stage before it loaded. Disabling an input set first plays out
 * releases that are due and may run scripts, so those lists can change during the call. The
 * control lookup, movement angle and body colour are short computations on the same state.
 */
#include "engine/world/play_operations.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/load/actor_linking.h"
#include "engine/load/linking.h"
#include "engine/load/load_order.h"
#include "engine/load/map_references.h"
#include "engine/load/resource_release.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/world/input_system.h"
#include "engine/world/shell_port.h"

namespace tk {

namespace {

constexpr int32_t KeyEnter = 28;
constexpr int32_t KeySpace = 57;
// The sprite set's option: the part takes the body colour.
constexpr uint8_t FollowsBodyColor = 8;

// Controls are scanned in index order, so the lowest index wins when several share the key; -1
// means none. The player indexes Bindings unchecked, so the caller tests its range first.
int32_t FirstControlOnKey(int32_t player, int32_t key) {
    for (size_t c = 0; c < InputControls.size(); ++c) {
        for (const ControlBinding& pair : InputControls[c].Bindings[size_t(player)]) {
            if ((pair.Kind & KindKey) && pair.Code == key) return int32_t(c);
        }
    }
    return -1;
}

// The release steps pending for the player in one trigger; true when its
// last step so completed.
bool CompleteReleases(InputTrigger& trigger, size_t p) {
    std::vector<InputBinding>& bindings = trigger.Bindings;
    for (size_t j = 0; j < bindings.size(); ++j) {
        InputBinding& binding = bindings[j];
        // A step after the first counts only when it has itself begun (state 1) or the step before
        // it is complete (state 2). A step completed in this pass can therefore open the next one
        // in the same pass.
        if (j > 0 && binding.States[p] != 1 && bindings[j - 1].States[p] != 2) continue;
        const uint8_t state = binding.States[p];
        // A step that also has a press part must have reached state 1 before its release counts. A
        // step without one is pending from state 0 as well.
        const bool pending = state == 1 || (state == 0 && !(binding.Kind & BindingOnPress));
        if (!pending || !(binding.Kind & BindingOnRelease)) continue;
        if (!TestControl(int32_t(p), binding.Kind & InputKindMask, binding.Code, 0)) continue;
        binding.States[p] = 2;
        // Completing the last step clears its state and timer, so that the finished trigger is not
        // taken as still complete the next time.
        if (j + 1 == bindings.size()) {
            binding.States[p] = 0;
            binding.Timers[p] = 0;
            return true;
        }
    }
    return false;
}

}  // namespace

void SetPaused(bool paused) {
    if (paused == GamePaused) return;
    GamePaused = paused;
    const uint8_t flag = paused ? 1 : 0;
    for (Lerp& change : Lerps) change.IsPausedCopy = flag;
    for (CallBack& wait : CallBacks) wait.IsPausedCopy = flag;
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m) {
        if (Maps[m].IsInterface) Maps[m].Paused = flag;
    }
}

void RestartGame() {
    Session().StopAllSounds();
    // The same resource kinds are set up again further down, once the game information, templates
    // and party actors are back in place.
    TerminateResources(IconResourceKinds);
    // A partial reset: the players and their parties stay.
    Session().LoadGameInformation(false);
    LoadActorTemplates();
    ApplyTemplateInheritance();
    for (int32_t p = 0; p < int32_t(Players.size()); ++p) {
        LinkPlayerItems(p);
        const int32_t mapIndex = Players[size_t(p)].MapIndex;
        for (size_t m = 0; m < Players[size_t(p)].Party.size(); ++m) {
            const int32_t actor = Players[size_t(p)].Party[m].ActorIndex;
            // The player's map may be gone and a party member's actor index may lie outside the
            // map's list; such a member is passed over and the rest are still linked.
            if (!Maps.Contains(mapIndex) || actor < 0 || actor >= int32_t(Maps[mapIndex].Actors.size())) continue;
            LinkActor(Maps[mapIndex].Actors[size_t(actor)], false, false);
        }
    }
    Session().InitResources(IconResourceKinds);
    LoadInterfaces();
    LinkAllMaps();
    LinkDefaultInputSets();
    Shell().StartNewGame();
}

void EnableInputSet(int32_t player, int32_t inputSet, bool enabled) {
    if (player < 0 || player >= PlayerCount || inputSet < 0 || inputSet >= int32_t(InputSets.size())) return;
    const uint8_t flag = enabled ? 1 : 0;
    const size_t p = size_t(player);
    if (InputSets[size_t(inputSet)].Enabled[p] == flag) return;
    InputSets[size_t(inputSet)].Enabled[p] = flag;
    // Enabling runs no trigger; it just reports the set's unusable bindings.
    if (enabled) {
        ReportUnusableBindings(inputSet);
        return;
    }
    // A script run here may change the input sets: walk by index.
    for (int32_t t = 0; inputSet < int32_t(InputSets.size()) && t < int32_t(InputSets[size_t(inputSet)].Triggers.size());
         ++t) {
        // The enabled byte is already cleared here, so a script that disables this set again
        // returns at once instead of walking the triggers a second time.
        if (!CompleteReleases(InputSets[size_t(inputSet)].Triggers[size_t(t)], p)) continue;
        // The steps advance even for a player number without an entry in Players, but the script
        // needs a real player.
        if (player < int32_t(Players.size())) RunInputTrigger(player, inputSet, t);
    }
}

// The name is searched through all controls before any key is tried, and ENTER through all
// controls before SPACE. With control 0 on SPACE and control 3 on ENTER, and none named "Action",
// the result is 3. A player out of range skips the key search.
int32_t FindActionControl(int32_t player) {
    for (size_t c = 0; c < InputControls.size(); ++c) {
        if (InputControls[c].Name == QLatin1String("Action")) return int32_t(c);
    }
    if (player >= 0 && player < PlayerCount) {
        for (int32_t key : {KeyEnter, KeySpace}) {
            const int32_t found = FirstControlOnKey(player, key);
            if (found >= 0) return found;
        }
    }
    Fail(QStringLiteral("Could not find \"Action\" control or a control which responds to the ENTER or SPACE key."));
}

float GetMovementAngle(int32_t mapIndex, int32_t actorIndex) {
    const Actor& actor = Maps[mapIndex].Actors.at(size_t(actorIndex));
    const int32_t mx = actor.MovementX, my = actor.MovementY;
    // Diagonals go by sign alone, with negative y pointing to negative angles: (-1, -1) gives
    // -ThreeQuarterPi and (1, 1) gives QuarterPi. The straight directions below need exactly 1 or
    // -1; other values, such as (0, 0), keep the actor's present facing.
    if (mx != 0 && my != 0) {
        if (mx < 0) return my < 0 ? -ThreeQuarterPi : ThreeQuarterPi;
        return my < 0 ? -QuarterPi : QuarterPi;
    }
    if (mx == 1) return 0.0f;
    if (mx == -1) return -Pi;
    if (my == -1) return -HalfPi;
    if (my == 1) return HalfPi;
    return actor.Direction;
}

void ApplyBodyColor(int32_t mapIndex, int32_t actorIndex) {
    Actor& actor = Maps[mapIndex].Actors.at(size_t(actorIndex));
    const int32_t body = actor.SpritePartColor[PartBody];
    for (int part = 1; part < SpritePartCount; ++part) {
        // Arms and sleeves are not judged by their own options. The sleeves take the colour
        // together with a shirt that follows the body, and the arms keep theirs.
        if (part == PartArms || part == PartSleeves) continue;
        const int32_t set = actor.SpritePartIndex[size_t(part)];
        const std::vector<SpriteSet>& sets = SpriteSets[size_t(part)];
        if (set < 0 || set >= int32_t(sets.size()) || !(sets[size_t(set)].Options & FollowsBodyColor)) continue;
        actor.SpritePartColor[size_t(part)] = body;
        if (part == PartShirt) actor.SpritePartColor[PartSleeves] = body;
    }
}

}  // namespace tk
