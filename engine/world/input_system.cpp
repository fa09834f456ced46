/*
 * Turns the polled device states into input-script runs, the local player's menu-key flags and the
 * cursor position. RunInputSystem walks each player's enabled input sets; EvaluateTrigger steps
 * through a trigger's bindings as a sequence, with a state and a timer per player in each binding,
 * and completing the last step starts the script through RunInputTrigger. TestControl compares
 * current and previous device states, so both must be up to date beforehand. Scripts may change
 * the input sets during the walk, so bindings are found again by index.
 */
#include "engine/world/input_system.h"

#include "engine/base/settings.h"
#include "engine/input/input_devices.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/loop_port.h"
#include "engine/world/shell_port.h"

#include <algorithm>
#include <limits>

namespace tk {

namespace {

// Named controls may name other controls; a chain longer than this (a
// control that names itself) tests as not pressed.
constexpr int32_t MaxControlDepth = 8;

constexpr int32_t KeyEnter = 28;
constexpr int32_t KeyEscape = 1;
constexpr int32_t KeyLeft = 203;
constexpr int32_t KeyUp = 200;
constexpr int32_t KeyRight = 205;
constexpr int32_t KeyDownArrow = 208;

bool Down(uint8_t state) { return (state & 0x80) != 0; }

// A positive edge asks for a press, a negative one for a release, 0 for the present state. A key
// down in both frames gives true for 0 and false for 1 and -1.
bool Edge(bool now, bool before, int32_t edge) {
    if (edge >= 1) return now && !before;
    if (edge <= -1) return before && !now;
    return now;
}

// Codes 8, 9 and 10 are x, y and z movement; the caller has ruled out others. With edge 1,
// movement counts only in the frame it starts.
bool MouseMoved(const input::MouseState& state, int32_t code) {
    switch (code) {
        case 8: return state.x != 0;
        case 9: return state.y != 0;
        default: return state.z != 0;
    }
}

bool TestControlAt(int32_t player, int32_t kind, int32_t code, int32_t edge, int32_t depth) {
    if (code < 0) return false;
    // The kind bits are tried in this order and the first one set decides. A named control tests
    // each of the player's pairs for the edge by itself. One that names itself recurses from depth
    // 0 to 8, where it gives false.
    if (kind & KindNamedControl) {
        if (player < 0 || player >= PlayerCount || depth >= MaxControlDepth) return false;
        if (code >= int32_t(InputControls.size())) return false;
        // Held by index: a list grows only between frames, but stay safe.
        const auto& pairs = InputControls[size_t(code)].Bindings[size_t(player)];
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (TestControlAt(player, pairs[i].Kind & InputKindMask, pairs[i].Code, edge, depth + 1)) return true;
        }
        return false;
    }
    if (kind & KindKey) {
        if (code >= int32_t(KeyStates.size())) return false;
        return Edge(Down(KeyStates[size_t(code)]), Down(PreviousKeyStates[size_t(code)]), edge);
    }
    if (kind & KindMouse) {
        if (code < 8) {
            return Edge(Down(MouseState.buttons[size_t(code)]), Down(PreviousMouseState.buttons[size_t(code)]), edge);
        }
        if (code > 10) return false;
        return Edge(MouseMoved(MouseState, code), MouseMoved(PreviousMouseState, code), edge);
    }
    if (kind & KindJoystick) {
        if (code >= int32_t(JoystickState.buttons.size())) return false;
        return Edge(Down(JoystickState.buttons[size_t(code)]), Down(PreviousJoystickState.buttons[size_t(code)]),
                    edge);
    }
    return false;
}

// The map and the controlled actor a player's input scripts run with.
void PlayerContext(int32_t player, int32_t& mapIndex, RelatedValues& related) {
    related = NoRelated;
    mapIndex = -1;
    const Player& p = Players[size_t(player)];
    // Without a controlled member the script still runs, with map -1 and no related actor.
    if (p.ControlledMember < 0 || p.ControlledMember >= int32_t(p.Party.size())) return;
    mapIndex = p.MapIndex;
    related[RelatedActor] = p.Party[size_t(p.ControlledMember)].ActorIndex;
}

// The binding at (set, trigger, j), or null once a script removed it.
InputBinding* BindingAt(int32_t setIndex, int32_t triggerIndex, int32_t j) {
    if (setIndex >= int32_t(InputSets.size())) return nullptr;
    auto& triggers = InputSets[size_t(setIndex)].Triggers;
    if (triggerIndex >= int32_t(triggers.size())) return nullptr;
    auto& bindings = triggers[size_t(triggerIndex)].Bindings;
    return j < int32_t(bindings.size()) ? &bindings[size_t(j)] : nullptr;
}

// The first step is open at any time; a later one only once the step before it is complete (2), or
// while it is itself half done (1).
bool TakesPart(const std::vector<InputBinding>& bindings, size_t j, size_t p) {
    return j == 0 || bindings[j].States[p] == 1 || bindings[j - 1].States[p] == 2;
}

// One step of a sequence; true when the trigger's last step completed.
bool EvaluateBinding(InputBinding& binding, int32_t player, uint8_t working) {
    const size_t p = size_t(player);
    const int32_t kind = binding.Kind & InputKindMask;
    const bool onPress = binding.Kind & BindingOnPress;
    const bool onRelease = binding.Kind & BindingOnRelease;
    uint8_t& state = binding.States[p];
    int32_t& timer = binding.Timers[p];
    // States: 0 idle, 1 pressed and awaiting release or a wait running, 2 complete. handled
    // reports an advance, including the halfway one from 0 to 1 on a press.
    bool handled = false;
    // Only a working value of 1 lets a press start a step; with another nonzero value, steps
    // already pressed, release-only steps and waits still go on.
    if (state == 0 && onPress && working == 1) {
        if (TestControl(player, kind, binding.Code, 1)) {
            state = onRelease ? 1 : 2;
            handled = true;
        }
    } else if (state == 1 || (state == 0 && !onPress)) {
        if (onRelease && TestControl(player, kind, binding.Code, -1)) {
            state = 2;
            handled = true;
        }
    }
    if (!handled) {
        // A long wait stops at the Long's end rather than wrapping.
        timer = int32_t(std::min<int64_t>(int64_t(timer) + FrameElapsed, std::numeric_limits<int32_t>::max()));
        if (kind == KindWait) {
            // State 1 keeps the wait taking part after the step before it has fallen back to 0.
            // With Code 500 and frames of 200 ms the timer reads 200, 400, 600, so the wait ends
            // in the third frame.
            state = 1;
            if (timer > binding.Code) {
                state = 2;
                handled = true;
            }
        } else if (timer > BindingStepTimeout) {
            // A completed first step whose successor does not begin in time falls back here, and
            // the sequence has to start again.
            state = 0;
            timer = 0;
        }
    }
    if (handled) timer = 0;
    return handled;
}

void EvaluateTrigger(int32_t setIndex, int32_t triggerIndex, int32_t player) {
    const size_t p = size_t(player);
    for (int32_t j = 0;; ++j) {
        InputBinding* binding = BindingAt(setIndex, triggerIndex, j);
        if (binding == nullptr) return;
        auto& bindings = InputSets[size_t(setIndex)].Triggers[size_t(triggerIndex)].Bindings;
        if (!TakesPart(bindings, size_t(j), p)) continue;
        if (!EvaluateBinding(*binding, player, InputSets[size_t(setIndex)].Working)) continue;
        // An advance clears the step before it, so progress moves along the sequence and the old
        // step no longer admits this one.
        if (j > 0) {
            bindings[size_t(j) - 1].States[p] = 0;
            bindings[size_t(j) - 1].Timers[p] = 0;
        }
        if (j + 1 == int32_t(bindings.size()) && binding->States[p] == 2) {
            // Cleared before the script runs, since the script can reallocate the lists and leave
            // binding and bindings dangling; neither may be used after the call.
            binding->States[p] = 0;
            binding->Timers[p] = 0;
            // The script may change every input set: the walk re-reads them.
            RunInputTrigger(player, setIndex, triggerIndex);
        }
    }
}

void EvaluatePlayer(int32_t player) {
    // A copy for this player's walk: a script that switches Enabled meanwhile does not turn a set
    // on or off until the copy is taken again.
    for (InputSet& set : InputSets) set.Working = set.Enabled[size_t(player)];
    for (int32_t s = 0; s < int32_t(InputSets.size()); ++s) {
        if (InputSets[size_t(s)].Working == 0) continue;
        for (int32_t t = 0; s < int32_t(InputSets.size()) && t < int32_t(InputSets[size_t(s)].Triggers.size()); ++t) {
            EvaluateTrigger(s, t, player);
        }
    }
}

bool KeyIsDown(int32_t code) { return Down(KeyStates[size_t(code)]); }
bool KeyWasDown(int32_t code) { return Down(PreviousKeyStates[size_t(code)]); }

// A first press shows as down but not held.
bool Held(bool held, int32_t code) {
    if (!KeyIsDown(code)) return false;
    return held || KeyWasDown(code);
}

void UpdateMenuKeys() {
    if (LocalPlayer < 0 || LocalPlayer >= int32_t(Players.size())) return;
    Player& player = Players[size_t(LocalPlayer)];
    player.EnterDown = KeyIsDown(KeyEnter);
    player.EscapeDown = KeyIsDown(KeyEscape);
    // The place in this array is the bit in ArrowKeys: Left 1, Up 2, Right 4, Down 8, so Left and
    // Down together give 9.
    const int32_t arrows[] = {KeyLeft, KeyUp, KeyRight, KeyDownArrow};
    player.ArrowKeys = 0;
    bool anyHeld = false;
    for (int32_t bit = 0; bit < 4; ++bit) {
        if (KeyIsDown(arrows[bit])) player.ArrowKeys |= 1 << bit;
        if (KeyIsDown(arrows[bit]) && KeyWasDown(arrows[bit])) anyHeld = true;
    }
    player.EnterHeld = Held(player.EnterHeld, KeyEnter);
    player.EscapeHeld = Held(player.EscapeHeld, KeyEscape);
    // The arrows share one held flag: sliding from Left to Up without a frame in which all are up
    // keeps it set.
    player.ArrowHeld = player.ArrowKeys != 0 && (player.ArrowHeld || anyHeld);
}

// The upper bound is included, so a width of 800 allows 0 to 800; a negative size counts as 0.
int32_t Limit(int64_t value, int32_t size) { return int32_t(std::clamp<int64_t>(value, 0, std::max(size, 0))); }

// Full screen or constrained, the cursor follows the mouse's movement;
// windowed, the system cursor's place, shown where the game draws none.
void UpdateGameCursor() {
    LoopPort& loop = Loop();
    const int32_t width = loop.DisplayWidth(), height = loop.DisplayHeight();
    if (GameSettings.ConstrainMouse != 0 || !loop.Windowed()) {
        GameCursor.X = Limit(int64_t(GameCursor.X) + MouseState.x, width);
        GameCursor.Y = Limit(int64_t(GameCursor.Y) + MouseState.y, height);
        return;
    }
    if (loop.OtherWindowInForeground()) {
        Shell().ShowSystemCursor(true);
        return;
    }
    int32_t x = 0, y = 0;
    if (!Shell().SystemCursorInWindow(x, y)) return;
    GameCursor.X = Limit(x, width);
    GameCursor.Y = Limit(y, height);
    const bool outside = x < 0 || y < 0 || x >= width || y >= height;
    Shell().ShowSystemCursor(outside || CursorEffect.Index < 0);
}

// Gives an empty string when there is nothing to report. Named controls do so because
// ReportUnusableBindings looks into their pairs itself; mouse codes are not examined.
QString Unusable(const ControlBinding& pair) {
    const int32_t kind = pair.Kind & InputKindMask;
    if (kind & KindNamedControl) return {};
    if ((kind & KindKey) && pair.Code > 255) return QStringLiteral("key code %1").arg(pair.Code);
    if (!(kind & (KindKey | KindMouse)) && (kind & KindJoystick) && pair.Code > 31)
        return QStringLiteral("joystick button %1").arg(pair.Code);
    return {};
}

}  // namespace

bool TestControl(int32_t player, int32_t kind, int32_t code, int32_t edge) {
    return TestControlAt(player, kind, code, edge, 0);
}

void RunInputTrigger(int32_t player, int32_t setIndex, int32_t triggerIndex) {
    int32_t mapIndex = -1;
    RelatedValues related;
    PlayerContext(player, mapIndex, related);
    RunEventScript(ScriptOwnerKind::Input, setIndex, triggerIndex, -1, mapIndex, related, true, true);
}


bool IsInList(const std::vector<EventTrigger>& triggers, int32_t eventSymbol) {
    for (const EventTrigger& trigger : triggers) {
        if (trigger.Event == eventSymbol && trigger.Script.IsCompiled) return true;
    }
    return false;
}

void RunInputSystem() {
    // Cleared for all players before any script runs, so a flag set during one player's turn is
    // not wiped by a later player's.
    for (Player& player : Players) player.ActionHandled = false;
    if (MenuState == 0 && !Shell().BuiltInMessageBoxOpen()) {
        LoopStep = 1;
        for (int32_t p = 0; p < int32_t(Players.size()) && p < PlayerCount; ++p) EvaluatePlayer(p);
        LoopStep = 0;
    }
    UpdateMenuKeys();
    UpdateGameCursor();
}

void ReportUnusableBindings(int32_t inputSet) {
    if (inputSet < 0 || inputSet >= int32_t(InputSets.size())) return;
    if (InputSetsChecked.size() < InputSets.size()) InputSetsChecked.resize(InputSets.size());
    // Each set is examined once until the list is reset; otherwise the same report would come
    // again on later calls.
    if (InputSetsChecked[size_t(inputSet)]) return;
    InputSetsChecked[size_t(inputSet)] = 1;
    const InputSet& set = InputSets[size_t(inputSet)];
    for (size_t t = 0; t < set.Triggers.size(); ++t) {
        for (const InputBinding& binding : set.Triggers[t].Bindings) {
            QString what = Unusable({binding.Kind, binding.Code});
            if ((binding.Kind & KindNamedControl) && binding.Code >= 0 &&
                binding.Code < int32_t(InputControls.size())) {
                // Every player's pairs are searched and the first unusable one is named. A named
                // control inside another is not followed.
                for (const auto& pairs : InputControls[size_t(binding.Code)].Bindings) {
                    for (const ControlBinding& pair : pairs) {
                        if (what.isEmpty()) what = Unusable(pair);
                    }
                }
            }
            if (what.isEmpty()) continue;
            Session().ReportError(QStringLiteral("Input set \"%1\", trigger %2: no device has %3; the binding never "
                                                 "fires.")
                                      .arg(set.Name)
                                      .arg(t + 1)
                                      .arg(what));
        }
    }
}

}  // namespace tk
