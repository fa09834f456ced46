/*
 * Turns interfaces on and off, moves the focus and the selected field, carries out a field's
 * actions and scrolls fields into view. A direction enters through NavigateFields, which picks a
 * field and hands it to SelectField; FocusInterface turns its interface on through SetInterfaceOn
 * and then sees to the selection. The shared state lies in Maps, FocusedInterface and the local
 * player's input sets. Events run scripts that may change maps and fields, so an interface or
 * field is looked up again after one instead of being reached through an old pointer.
 */
#include "engine/session/interface_runtime.h"

#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/formats/field_layout.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/script/trigger_runner.h"
#include "engine/session/game_information.h"
#include "engine/session/message_box_system.h"
#include "engine/world/field_operations.h"
#include "engine/world/map_reset.h"
#include "engine/world/targets.h"
#include "engine/world/update_systems.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tk {

namespace {

// The Single two steps below the largest: where the wrapping pass starts.
constexpr float FarPosition = 3.4028230607370965e38f;
constexpr uint8_t Unselected = uint8_t(FieldState::Unselected), Selected = uint8_t(FieldState::Selected);
constexpr int32_t EnteringScript = 0;

GameMap* Interface(int32_t index) { return Maps.Contains(index) ? &Maps[index] : nullptr; }

// Null for an unknown interface or an index outside its fields, so -1 for "no field" can be passed
// straight in. The pointer leads into the Fields vector and must not be kept across a script or
// anything else that may change that vector.
InterfaceField* FieldOf(int32_t interfaceIndex, int32_t fieldIndex) {
    GameMap* map = Interface(interfaceIndex);
    if (map == nullptr || fieldIndex < 0 || size_t(fieldIndex) >= map->Fields.size()) return nullptr;
    return &map->Fields[size_t(fieldIndex)];
}

// An event for a field that does not exist is dropped, so callers need not check the index first.
void RunFieldEvent(int32_t interfaceIndex, int32_t fieldIndex, int32_t event) {
    if (FieldOf(interfaceIndex, fieldIndex) == nullptr) return;
    RunEventScript(ScriptOwnerKind::Field, fieldIndex, event, -1, interfaceIndex, NoRelated, true, true);
}

// The state changes only if it is still `from`; a field in some other state keeps it when the
// selection comes or goes.
void SetFieldState(int32_t interfaceIndex, int32_t fieldIndex, uint8_t from, uint8_t to) {
    InterfaceField* field = FieldOf(interfaceIndex, fieldIndex);
    if (field == nullptr || field->State != from) return;
    field->State = to;
    ApplyFieldState(Maps[interfaceIndex].Fields, fieldIndex);
}

// The caller must have made sure that the interface exists, as Maps is indexed directly here.
// Without a selector field nothing happens.
void HideSelector(int32_t interfaceIndex) {
    if (InterfaceField* selector = FieldOf(interfaceIndex, Maps[interfaceIndex].SelectorField))
        selector->NonExistent = 1;
}

// ---------------------------------------------------------------- input sets

void EnableForLocalPlayer(const Reference& set, bool enabled) {
    if (set.Index >= 0) World().EnableInputSet(LocalPlayer, set.Index, enabled);
}

bool LocalPlayerExists() { return LocalPlayer >= 0 && size_t(LocalPlayer) < Players.size(); }

// The input set that fits the local player's controlled character on its
// map (turret, vehicle or game); null when it controls none there.
const Reference* ControlledCharacterInput() {
    if (!LocalPlayerExists()) return nullptr;
    const int32_t mapIndex = Players[size_t(LocalPlayer)].MapIndex;
    const Actor* actor = MapActor(mapIndex, LocalControlledActor(mapIndex));
    if (actor == nullptr) return nullptr;
    // The turret is tested before the vehicle, so a character with both set gets the turret's
    // input.
    if (actor->InTurret >= 0) return &GameSettings.TurretInput;
    if (actor->InVehicle >= 0) return &GameSettings.VehicleInput;
    return &GameSettings.GameInput;
}

// ---------------------------------------------------------------- navigation

struct Position {
    // A sort key, not a point: `first` decides and `second` breaks ties.
    float first, second;
};

// Strictly before in the order of (first, second).
bool Before(Position a, Position b) { return a.first < b.first || (a.first == b.first && a.second < b.second); }

// Left and right go through the fields row by row, up and down column by column. Fields at (10,
// 50) and (90, 20) have the row keys (50, 10) and (20, 90), so the second comes first; by columns
// the first does.
Position OrderKey(const InterfaceField& field, bool rowOrder) {
    return rowOrder ? Position{field.Y, field.X} : Position{field.X, field.Y};
}

bool IsCandidate(const InterfaceField& field) { return field.Selectable == 1 && field.NonExistent == 0; }

// One scan for the nearest candidate after (forward) or before the
// reference in the order; -1 when none.
int32_t Scan(const std::vector<InterfaceField>& fields, Position reference, bool rowOrder, bool forward) {
    Position best = forward ? Position{FarPosition, FarPosition} : Position{-FarPosition, -FarPosition};
    int32_t found = -1;
    const int32_t count = int32_t(fields.size());
    for (int32_t n = 0; n < count; ++n) {
        // Going backward the indices run down too, so of several fields on one spot a forward scan
        // finds the lowest index and a backward scan the highest. StackedOnSelected goes on from
        // there in the same direction and reaches the others.
        const int32_t i = forward ? n : count - 1 - n;
        const InterfaceField& field = fields[size_t(i)];
        if (!IsCandidate(field)) continue;
        const Position key = OrderKey(field, rowOrder);
        // Forward from (20, 10) over the keys (20, 80), (60, 0) and (20, 40): the first becomes
        // best, the second lies beyond it, the third lies nearer and wins.
        if (forward ? (Before(reference, key) && Before(key, best)) : (Before(key, reference) && Before(best, key))) {
            best = key;
            found = i;
        }
    }
    return found;
}

// The next candidate in scan order on the selected field's own spot; -1 none.
int32_t StackedOnSelected(const std::vector<InterfaceField>& fields, int32_t selected, bool forward) {
    // Scan compares strictly and passes over keys equal to the reference, so fields lying on the
    // selected one's spot need this search of their own. `selected` must be a valid index;
    // NextField checks it.
    const InterfaceField& at = fields[size_t(selected)];
    const int32_t count = int32_t(fields.size());
    for (int32_t i = forward ? selected + 1 : selected - 1; i >= 0 && i < count; i += forward ? 1 : -1) {
        const InterfaceField& field = fields[size_t(i)];
        if (IsCandidate(field) && field.X == at.X && field.Y == at.Y) return i;
    }
    return -1;
}

// Tries a candidate stacked on the selected field, then the nearest one beyond it, then wraps
// round to the other end. If the selected field is the only candidate, the wrap returns that same
// field.
int32_t NextField(const GameMap& map, int32_t direction) {
    const bool forward = direction == NavigateRight || direction == NavigateDown;
    const bool rowOrder = direction == NavigateLeft || direction == NavigateRight;
    const std::vector<InterfaceField>& fields = map.Fields;
    Position reference{0, 0};
    const int32_t selected = map.SelectedField;
    if (selected >= 0 && size_t(selected) < fields.size()) {
        const int32_t stacked = StackedOnSelected(fields, selected, forward);
        if (stacked >= 0) return stacked;
        reference = OrderKey(fields[size_t(selected)], rowOrder);
    }
    const int32_t found = Scan(fields, reference, rowOrder, forward);
    if (found >= 0) return found;
    // The wrapping scan starts outside all ordinary coordinates: going forward from the far
    // negative end, it finds the first candidate in the order.
    const float wrap = forward ? -FarPosition : FarPosition;
    return Scan(fields, Position{wrap, wrap}, rowOrder, forward);
}

}  // namespace

// The old field loses its highlight and gets its event before the new index is stored. With a
// moving selector and `instant` false, only the way to travel is set up, and the new field's state
// and event wait. Otherwise the field is highlighted, the selector put on it and the event run at
// once.
void SelectField(int32_t interfaceIndex, int32_t fieldIndex, bool instant) {
    if (Interface(interfaceIndex) == nullptr) return;
    const int32_t previous = Maps[interfaceIndex].SelectedField;
    if (FieldOf(interfaceIndex, previous) != nullptr) {
        SetFieldState(interfaceIndex, previous, Selected, Unselected);
        RunFieldEvent(interfaceIndex, previous, FieldLostHighlight);
    }
    // The script just run may have removed the interface, so the references below are taken only
    // after this check.
    if (Interface(interfaceIndex) == nullptr) return;
    GameMap& map = Maps[interfaceIndex];
    map.SelectedField = fieldIndex;
    const InterfaceField* field = FieldOf(interfaceIndex, fieldIndex);
    const int32_t selectorIndex = map.SelectorField;
    InterfaceField* selector = FieldOf(interfaceIndex, selectorIndex);
    if (selectorIndex != -1 && map.SelectorSpeed > 0 && !instant) {
        // The highlight follows when the selector arrives.
        if (selector == nullptr || field == nullptr) return;
        // Distances are absolute and include the offset: a selector at X 100 bound for a field at
        // X 40 with offset -8 has |100 - 32| = 68 to go.
        map.SelectorDistanceX = ClampedRoundedLong(std::abs(double(selector->X) - (double(field->X) + map.SelectorOffsetX)));
        map.SelectorDistanceY = ClampedRoundedLong(std::abs(double(selector->Y) - (double(field->Y) + map.SelectorOffsetY)));
        selector->NonExistent = 0;
        return;
    }
    SetFieldState(interfaceIndex, fieldIndex, Unselected, Selected);
    if (selector != nullptr && field != nullptr) {
        selector->X = field->X + float(map.SelectorOffsetX);
        selector->Y = field->Y + float(map.SelectorOffsetY);
        selector->NonExistent = 0;
        ScrollFieldIntoView(interfaceIndex, selectorIndex);
    } else if (selector == nullptr) {
        ScrollFieldIntoView(interfaceIndex, fieldIndex);
    }
    // The event comes last, since its script may invalidate `map`, `field` and `selector`.
    RunFieldEvent(interfaceIndex, fieldIndex, FieldGotHighlight);
}

// InterfacesAfterTriggers sets the order: with 1 the activation event runs before the interface
// actions, with 0 after them.
void ActivateField(int32_t interfaceIndex, int32_t fieldIndex) {
    const InterfaceField* field = FieldOf(interfaceIndex, fieldIndex);
    if (field == nullptr) return;
    const uint8_t eventFirst = field->InterfacesAfterTriggers;
    // A copy: the scripts the actions run may change the field's list.
    const std::vector<FieldAction> actions = field->Actions;
    if (eventFirst == 1) RunFieldEvent(interfaceIndex, fieldIndex, FieldActivated);
    for (const FieldAction& action : actions) {
        // This also keeps a focus action without an interface from clearing the focus, which
        // FocusInterface(-1) would do.
        if (action.InterfaceIndex < 0) continue;
        switch (action.ActionKind) {
            case 1: SetInterfaceOn(action.InterfaceIndex, false); break;
            case 2: SetInterfaceOn(action.InterfaceIndex, true); break;
            case 3: FocusInterface(action.InterfaceIndex); break;
            default: break;
        }
    }
    if (eventFirst == 0) RunFieldEvent(interfaceIndex, fieldIndex, FieldActivated);
}

void SetInterfaceOn(int32_t interfaceIndex, bool on) {
    GameMap* map = Interface(interfaceIndex);
    if (map == nullptr) return;
    const uint8_t wanted = on ? 1 : 0;
    // The entering script runs only on a change from off to on. As Shown is set before any script
    // runs, a script that turns its own interface on again returns here instead of recursing.
    if (map->Shown == wanted) return;
    map->Shown = wanted;
    if (!on) {
        HideSelector(interfaceIndex);
        // Giving up the focus also hands the input back to the local player's character.
        if (FocusedInterface == interfaceIndex) FocusInterface(-1);
        return;
    }
    if (map->AutoReload != 0) {
        const bool ownScript = CallStack.empty() ||
                               (TopFrame().OwnerKind == int32_t(ScriptOwnerKind::Map) && TopFrame().MapIndex == interfaceIndex);
        ResetMap(interfaceIndex, ownScript, false, true);
    } else {
        UpdateMapSystems(interfaceIndex, -1, -1, false);
    }
    if (Interface(interfaceIndex) == nullptr) return;
    RunEventScript(ScriptOwnerKind::Map, EnteringScript, 0, -1, interfaceIndex, NoRelated, true, true);
}

// Unlike SetInterfaceOn with false, this leaves FocusedInterface and the input sets alone, even
// for the focused interface.
void SwitchInterfaceOffKeepingFocus(int32_t interfaceIndex) {
    GameMap* map = Interface(interfaceIndex);
    if (map == nullptr) return;
    map->Shown = 0;
    HideSelector(interfaceIndex);
}

// Focusing turns the interface on, makes sure a field is highlighted and swaps the local player's
// input from the character's set to the interface's; -1 clears the focus and swaps back. An
// unknown index changes nothing.
void FocusInterface(int32_t interfaceIndex) {
    if (interfaceIndex != -1 && Interface(interfaceIndex) == nullptr) return;
    FocusedInterface = interfaceIndex;
    if (interfaceIndex == -1) {
        FocusedInterfaceName.clear();
        if (!LocalPlayerExists()) return;
        EnableForLocalPlayer(GameSettings.InterfaceInput, false);
        if (const Reference* set = ControlledCharacterInput()) EnableForLocalPlayer(*set, true);
        return;
    }
    FocusedInterfaceName = Maps[interfaceIndex].Name;
    // Turned on again in full, entering script and all.
    if (GameSettings.LegacyRefreshActiveInterfaces != 0) Maps[interfaceIndex].Shown = 0;
    SetInterfaceOn(interfaceIndex, true);
    UpdateMapSystems(interfaceIndex, -1, -1, false);
    if (Interface(interfaceIndex) == nullptr) return;
    const int32_t selected = Maps[interfaceIndex].SelectedField;
    // A selection still valid from earlier only gets its event again. Otherwise one is looked for
    // downwards, instantly, so that the highlight does not wait for a moving selector.
    if (FieldOf(interfaceIndex, selected) == nullptr)
        NavigateFields(interfaceIndex, NavigateDown, true);
    else
        RunFieldEvent(interfaceIndex, selected, FieldGotHighlight);
    if (!LocalPlayerExists()) return;
    // The character's set is worked out only now, because the scripts above may have put the
    // character into a vehicle or turret.
    if (const Reference* set = ControlledCharacterInput()) EnableForLocalPlayer(*set, false);
    EnableForLocalPlayer(GameSettings.InterfaceInput, true);
}

// `fieldIndex` counts only with NavigateToField. The direction is checked before the interface, so
// a wrong one is an error even for an interface that does not exist.
void NavigateFields(int32_t interfaceIndex, int32_t direction, bool instant, int32_t fieldIndex) {
    if (direction != NavigateLeft && direction != NavigateUp && direction != NavigateRight &&
        direction != NavigateDown && direction != NavigateToField)
        Fail(InvalidNavigationText);
    const GameMap* map = Interface(interfaceIndex);
    if (map == nullptr) return;
    int32_t next = -1;
    if (direction == NavigateToField) {
        next = fieldIndex;
    } else {
        if (map->Fields.empty()) return;
        next = NextField(*map, direction);
    }
    // A negative `next` means no candidate, or a negative index asked for. SelectedField then
    // stays as it was, and only an instant call hides the selector.
    if (next >= 0)
        SelectField(interfaceIndex, next, instant);
    else if (instant)
        HideSelector(interfaceIndex);
}

void ScrollFieldIntoView(int32_t interfaceIndex, int32_t fieldIndex) {
    const InterfaceField* field = FieldOf(interfaceIndex, fieldIndex);
    if (field == nullptr) return;
    const CollisionRect rect = Maps[interfaceIndex].ScrollingRectangle;
    // A rectangle equal to the default one means that the interface does not scroll.
    if (rect == CollisionRect{}) return;
    // The shift that brings a span inside the bounds: with 100 to 300, a position of 80 gives 20,
    // and 280 with size 50 gives 300 - 330 = -30. The low side is tested first and wins when the
    // span sticks out at both ends.
    auto offset = [](double position, double size, int32_t low, int32_t high) {
        if (position < low) return ClampedRoundedLong(low - position);
        if (position + size > high) return ClampedRoundedLong(high - (position + size));
        return 0;
    };
    const int32_t dx = offset(field->X, field->Width, rect.x1, rect.x2);
    const int32_t dy = offset(field->Y, field->FittedHeight, rect.y1, rect.y2);
    if (dx == 0 && dy == 0) return;
    // A field with CurrentSelectable 0 is not covered by the loop below, so it is moved by itself.
    // The loop shifts the others by the same amount, which keeps their spacing.
    if (field->CurrentSelectable == 0) MoveFieldBy(interfaceIndex, fieldIndex, dx, dy);
    for (size_t i = 0; i < Maps[interfaceIndex].Fields.size(); ++i)
        if (Maps[interfaceIndex].Fields[i].CurrentSelectable != 0) MoveFieldBy(interfaceIndex, int32_t(i), dx, dy);
}

// The shell's methods pass on to free functions; where the names match, tk:: keeps a method from
// calling itself.
bool InterfaceShell::BuiltInMessageBoxOpen() { return tk::BuiltInMessageBoxOpen(); }

void InterfaceShell::StartNewGame() { tk::StartNewGame(); }

void InterfaceShell::ScrollFieldIntoView(int32_t mapIndex, int32_t fieldIndex) {
    tk::ScrollFieldIntoView(mapIndex, fieldIndex);
}

bool InterfaceShell::SystemCursorInWindow(int32_t& x, int32_t& y) {
    const MediaPlatform& platform = CurrentMediaPlatform();
    // Without a platform callback the answer is false, and x and y stay untouched.
    return platform.cursorInWindow && platform.cursorInWindow(PresentParameters.deviceWindow, x, y);
}

void InterfaceShell::ShowSystemCursor(bool shown) { ShowMouseCursor(shown); }

}  // namespace tk
