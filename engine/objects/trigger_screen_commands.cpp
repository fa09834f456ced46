// Pause and Error, the per-script trigger commands, the screen commands and
// the trigger actions that board a turret or a vehicle.

#include "engine/objects/session_commands.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/language/expression_compiler.h"
#include "engine/language/keyword_parsers.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/script/executor_operators.h"
#include "engine/script/global_commands.h"
#include "engine/script/value_ops.h"
#include "engine/session/interface_runtime.h"
#include "engine/world/vehicles.h"

#include <utility>

namespace tk {

namespace {

void PauseCommand(CommandCall& call) {
    CommandWait wait;
    // The call-back makes the time a whole number.
    wait.Milliseconds = call.Argument(1).Value;
    call.Wait(wait);
}

void ErrorCommand(CommandCall& call) { Fail(call.TextArgument(1)); }

// ---------------------------------------------------------------- triggers

// The trigger value of the running script, which the runner keeps with the
// script between its runs.
Variant& TriggerValue() {
    if (CallStack.empty()) Fail(QStringLiteral("Trigger commands work only inside a running script."));
    return TopFrame().MemoryValue;
}

bool Holds(uint8_t code, const Variant& left, const Variant& right) {
    return ValueIsTrue(ApplyBinaryOperator(code, left, right));
}

// Answers 1 once per interval of frame time while enabled; the surplus of a
// long frame carries over to the next calls.
void TimePassedCommand(CommandCall& call) {
    call.Value = Variant(int32_t(0));
    if (!call.BooleanArgument(1)) return;
    const Variant& interval = call.Argument(2).Value;
    Variant& elapsed = TriggerValue();
    elapsed = ApplyBinaryOperator('+', elapsed, Variant(FrameElapsed));
    if (!Holds(OperatorCode::GreaterEqual, elapsed, interval)) return;
    elapsed = ApplyBinaryOperator('-', elapsed, interval);
    call.Value = Variant(int32_t(1));
}

// Answers 1 on the runs where the state turns from false to true.
void ToggleCommand(CommandCall& call) {
    const uint8_t state = call.BooleanArgument(1) ? 1 : 0;
    Variant& stored = TriggerValue();
    const uint8_t old = ValueToByte(stored);
    stored = Variant(state);
    call.Value = Variant(state != old ? state : uint8_t(0));
}

// Answers 1 on the runs whose value differs from the previous run's; the
// first run only remembers it.
void ChangeCommand(CommandCall& call) {
    const Variant& value = call.Argument(1).Value;
    Variant& stored = TriggerValue();
    const bool changed = !stored.isEmpty() && Holds(OperatorCode::Unequal, value, stored);
    stored = value;
    call.Value = Variant(int32_t(changed ? 1 : 0));
}

// ---------------------------------------------------------------- screen

// The game's heads-up display, -1 when it has none.
int32_t HudInterface() {
    const int32_t index = GameSettings.HudInterface.Kind;
    return index >= 0 && Maps.Contains(index) && Maps[index].IsInterface ? index : -1;
}

void ScreenHudCommand(CommandCall& call) {
    const int32_t hud = HudInterface();
    if (hud < 0) return;
    if (call.IsSet)
        SetInterfaceOn(hud, ParseBoolean(ValueText(call.NewValue), true) != 0);
    else
        call.Value = Variant(Maps[hud].Shown);
}

void ScreenSizeXCommand(CommandCall& call) { call.Value = Variant(ScreenWidth); }
void ScreenSizeYCommand(CommandCall& call) { call.Value = Variant(ScreenHeight); }

// ---------------------------------------------------------------- trigger actions

// The running script's own actor mans its related actor.
void TurretMainCommand(CommandCall&) {
    const CallFrame* frame = CallStack.empty() ? nullptr : &TopFrame();
    const int32_t mapIndex = frame != nullptr ? frame->MapIndex : -1;
    const int32_t gunner = frame != nullptr ? frame->ThisActor : -1;
    const int32_t turret = frame != nullptr ? frame->Related[RelatedActor] : -1;
    if (gunner < 0 || turret < 0 || !Maps.Contains(mapIndex)) Fail(QStringLiteral("Incorrect usage of TURRETMAIN."));
    EnterTurret(mapIndex, gunner, turret);
}

void VehicleMainCommand(CommandCall&) { RunVehicleMain(); }

}  // namespace

void RegisterTriggerScreenCommands() {
    static const std::pair<const char*, CommandHandler> commands[] = {
        {"Pause", &PauseCommand},
        {"Error", &ErrorCommand},
        {"Trigger.TimePassed", &TimePassedCommand},
        {"Trigger.Toggle", &ToggleCommand},
        {"Trigger.Change", &ChangeCommand},
        {"Screen.HUD", &ScreenHudCommand},
        {"Screen.SizeX", &ScreenSizeXCommand},
        {"Screen.SizeY", &ScreenSizeYCommand},
        {"TURRETMAIN", &TurretMainCommand},
        {"VEHICLEMAIN", &VehicleMainCommand},
    };
    for (const auto& [name, handler] : commands) RegisterGlobalCommand(name, handler);
}

}  // namespace tk
