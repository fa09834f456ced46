// The Map table's names that interfaces have and that every map shares: its
// variables and name, the selection, activation and navigation of its
// fields, turning an interface on, running its update, and resetting the
// record to its stored file. The interface run time does the work; these
// handlers give scripts their way to it.

#include "engine/base/error.h"
#include "engine/language/keyword_parsers.h"
#include "engine/language/symbol_table.h"
#include "engine/load/map_name_index.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/resolver_rules.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/session/interface_runtime.h"
#include "engine/world/field_operations.h"
#include "engine/world/map_reset.h"
#include "engine/world/update_systems.h"

#include <QString>

#include <vector>

namespace tk {
namespace {

// The map's event scripts that these names run.
constexpr int32_t EnteringScript = 0, CancelScript = 1, LeftScript = 2, UpScript = 3, RightScript = 4,
                  DownScript = 5;

// The wait of a script whose own map resets at the end of the frame: all
// conditions, none set, so it goes on at the next pass.
constexpr int32_t WaitAllConditions = 1;

void RunMapScript(int32_t mapIndex, int32_t script) {
    if (!Maps.Contains(mapIndex)) return;
    RunEventScript(ScriptOwnerKind::Map, script, 0, -1, mapIndex, NoRelated, true, true);
}

// The selected field's index, -1 when none is; a selection past the field
// list raises the call's index error.
int32_t SelectedIndex(const PropertyCall& call) {
    const GameMap& map = call.TargetMap();
    const int32_t selected = map.SelectedField;
    if (selected < 0) return -1;
    if (size_t(selected) >= map.Fields.size()) call.RaiseIndexOutOfRange();
    return selected;
}

// ---------------------------------------------------------------- interface only

void SpawnFieldMethod(PropertyCall& call) {
    if (!call.TargetMap().IsInterface) return;
    const ScriptValue source = ResolveFieldId(call.TextArgument(0), -1, true);
    const bool withChildren = call.BooleanArgument(1);
    const QString name = call.TextArgument(2);
    const int32_t x = call.LongArgument(3);
    const int32_t y = call.LongArgument(4);
    SpawnField(call.Index, source.Container, ValueToLong(source.Value), withChildren, name, float(x), float(y));
}

// ---------------------------------------------------------------- every map

void VariableProperty(PropertyCall& call) {
    const QString name = call.TextArgument(0);
    GameMap& map = call.TargetMap();
    if (!AccessNamedVariable(call, map.Variables))
        Fail(QStringLiteral("Map/interface (\"%1\") variable \"%2\" does not exist.").arg(map.Name, name));
}

void NameProperty(PropertyCall& call) {
    GameMap& map = call.TargetMap();
    if (!call.IsSet) {
        call.Get = Variant(map.Name);
        return;
    }
    map.Name = ValueText(call.NewValue);
    LookupListsChanged();
    // Scripts find it by its new name from now on.
    RefreshMapIndex(call.Index);
}

// ---------------------------------------------------------------- selection and navigation

void ActivateSelectedFieldMethod(PropertyCall& call) {
    const int32_t selected = SelectedIndex(call);
    if (selected < 0 || call.TargetMap().Fields[size_t(selected)].Disabled != 0) return;
    ActivateField(call.Index, selected);
    // The message boxes must not take the same press.
    if (LocalPlayer >= 0 && size_t(LocalPlayer) < Players.size()) Players[size_t(LocalPlayer)].ActionHandled = true;
}

void CancelMethod(PropertyCall& call) {
    const int32_t cancel = call.TargetMap().CancelField;
    if (cancel >= 0) ActivateField(call.Index, cancel);
    RunMapScript(call.Index, CancelScript);
}

int32_t NavigationScript(int32_t direction) {
    switch (direction) {
        case NavigateLeft: return LeftScript;
        case NavigateUp: return UpScript;
        case NavigateRight: return RightScript;
        default: return DownScript;
    }
}

void NavigateMethod(PropertyCall& call) {
    call.TargetMap();
    const int32_t direction = ParseDirection(call.Argument(0), false, true);
    // Raises for the diagonals before anything moves.
    NavigateFields(call.Index, direction, false);
    RunMapScript(call.Index, NavigationScript(direction));
}

// Set: selects the field the text names. Get: the selected field's name, or
// with full its whole scripting ID; "" when none is selected.
void SelectedField(PropertyCall& call, bool full) {
    if (call.IsSet) {
        call.TargetMap();
        const QString text = ValueText(call.NewValue);
        // The empty text keeps the selection and hides the selector.
        int32_t field = -1;
        if (!text.isEmpty()) {
            field = ValueToLong(ResolveFieldId(text, call.Index, true).Value);
        }
        NavigateFields(call.Index, NavigateToField, true, field);
        return;
    }
    const int32_t selected = SelectedIndex(call);
    if (selected < 0) {
        call.Get = Variant(QString());
        return;
    }
    const GameMap& map = call.TargetMap();
    const QString& name = map.Fields[size_t(selected)].Name;
    call.Get = Variant(full ? FullScriptingId(map.Name, name) : name);
}

void SelectedFieldProperty(PropertyCall& call) { SelectedField(call, false); }
void SelectedFieldFullProperty(PropertyCall& call) { SelectedField(call, true); }

// The field table's Value with the selected field as the target; it answers
// for the whole call.
void SelectedFieldValueProperty(PropertyCall& call) {
    const int32_t selected = SelectedIndex(call);
    if (selected < 0) call.RaiseIndexOutOfRange();
    ScriptValue field{ObjectType::Field, Variant(selected), call.Index};
    AccessObjectProperty(InternSymbol(u"Value"), field, call.Arguments, call.LastArgument, call.Result, call.IsSet,
                         call.NewValue);
    call.Ended = true;
}

// ---------------------------------------------------------------- reset, on and update

// The innermost running script belongs to the map: its frame names it.
bool RunsFrom(int32_t mapIndex) { return !CallStack.empty() && TopFrame().MapIndex == mapIndex; }

void ResetMethod(PropertyCall& call) {
    call.TargetMap();
    uint8_t flags = !call.HasArgument(0) || call.BooleanArgument(0) ? ResetShowsProgress : 0;
    if (IsEnteringScriptRunning(call.Index)) flags |= ResetWithoutEnterEvent;
    // Reading the file again would replace the script that is running, so a
    // map or interface resetting itself waits for the end of the frame.
    if (!RunsFrom(call.Index)) {
        ResetMap(call.Index, (flags & ResetWithoutEnterEvent) != 0, false, (flags & ResetShowsProgress) != 0);
        return;
    }
    call.TargetMap().ResetRequest = flags | ResetWanted;
    if (GameSettings.LegacyImmediateResetMap != 0) call.Wait(WaitAllConditions, 0, -1, 0, -1, -1, -1, -1);
}

void OnProperty(PropertyCall& call) {
    GameMap& map = call.TargetMap();
    const int32_t loading = GameSettings.LoadingInterface.Kind;
    if (loading >= 0 && loading == call.Index)
        Fail(QStringLiteral("You cannot alter or retrieve whether a loading interface is on or off."));
    if (!call.IsSet) {
        call.Get = Variant(map.Shown);
        return;
    }
    SetInterfaceOn(call.Index, ParseBoolean(ValueText(call.NewValue), true) != 0);
}

void UpdateMethod(PropertyCall& call) {
    if (call.TargetMap().Shown == 0) Fail(QStringLiteral("You cannot update an interface that isn't on."));
    if (IsEnteringScriptRunning(call.Index))
        Fail(QStringLiteral("You cannot update an interface within the entering/updating script of it."));
    UpdateMapSystems(call.Index, -1, -1, false);
    RunMapScript(call.Index, EnteringScript);
}

}  // namespace

void RegisterInterfaceProperties() {
    RegisterProperty(ObjectType::Map, "SpawnField", SpawnFieldMethod);
    RegisterProperty(ObjectType::Map, "Variable", VariableProperty);
    RegisterProperty(ObjectType::Map, "Name", NameProperty);
    RegisterProperty(ObjectType::Map, "ActivateSelectedField", ActivateSelectedFieldMethod);
    RegisterProperty(ObjectType::Map, "Cancel", CancelMethod);
    RegisterProperty(ObjectType::Map, "Navigate", NavigateMethod);
    RegisterProperty(ObjectType::Map, "SelectedField", SelectedFieldProperty);
    RegisterProperty(ObjectType::Map, "SelectedFieldFull", SelectedFieldFullProperty);
    RegisterProperty(ObjectType::Map, "SelectedFieldValue", SelectedFieldValueProperty);
    RegisterProperty(ObjectType::Map, "Reset", ResetMethod);
    RegisterProperty(ObjectType::Map, "On", OnProperty);
    RegisterProperty(ObjectType::Map, "Update", UpdateMethod);
}

}  // namespace tk
