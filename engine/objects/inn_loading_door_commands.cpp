// The Inn commands (Inn.Show opens the game's inn interface and waits until
// its scripts set Inn.Done), the Loading values the loading interface's
// scripts show, LoadMap and DOORACTION.

#include "engine/objects/session_commands.h"

#include "engine/base/error.h"
#include "engine/formats/map_reader.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/global_commands.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/value_ops.h"
#include "engine/session/interface_runtime.h"
#include "engine/session/loading_progress.h"
#include "engine/session/menu_state.h"
#include "engine/world/frame_update.h"
#include "engine/world/pickups_doors.h"

#include <utility>

namespace tk {

namespace {

// ---------------------------------------------------------------- inn

void InnShow(CommandCall& call) {
    InnDone = 0;
    InnState.Transaction = 0;
    InnState.Greeting = call.TextArgument(1);
    InnState.Price = ValueToCurrency(call.Argument(2).Value);
    InnState.Yes = call.TextArgument(3);
    InnState.No = call.TextArgument(4);
    InnState.Night = call.TextArgument(5);
    InnState.Poor = call.TextArgument(6);
    InnState.Music = call.LastArgument >= 6 ? call.TextArgument(7) : QString();
    const int32_t inn = GameSettings.InnInterface.Kind;
    if (inn < 0) Fail(QStringLiteral("You need to have an Inn interface in order to use this."));
    FocusInterface(inn);
    call.Wait({.Flags = WaitInnDone});
}

void InnDoneCommand(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(InnDone); }
void InnTransaction(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(InnState.Transaction); }
void InnPrice(CommandCall& call) { call.Binding = FieldBinding::OfCurrency(InnState.Price); }

template <QString InnRecord::*Text>
void InnText(CommandCall& call) {
    call.Binding = FieldBinding::Of(InnState.*Text);
}

// ---------------------------------------------------------------- loading

void LoadingMap(CommandCall& call) { call.Value = Variant(LoadingMapName); }
void LoadingTask(CommandCall& call) { call.Value = Variant(LoadingStatus); }
void LoadingProgressCommand(CommandCall& call) { call.Value = Variant(LoadingProgress); }
void LoadingProgress100(CommandCall& call) { call.Value = Variant(ValueToLong(Variant(LoadingProgress * 100))); }

// ---------------------------------------------------------------- map and door

// The resolver reads the map's file when it is not loaded yet; the name
// reaches the file source only as a plain file name.
void LoadMapCommand(CommandCall& call) {
    const int32_t map = ValueToLong(ResolveMapId(call.TextArgument(1), true, true).Value);
    if (map >= 0 && Maps.Contains(map)) Maps[map].Preloaded = true;
}

bool Holds(size_t size, int32_t index) { return index >= 0 && size_t(index) < size; }

// The door is the script's own, else the one it relates to; the opener is
// the related actor (who acts on the door), else the script's own.
void DoorAction(CommandCall&) {
    if (CallStack.empty()) Fail(QStringLiteral("Incorrect usage of DOORACTION."));
    const CallFrame& frame = TopFrame();
    const int32_t mapIndex = frame.MapIndex;
    if (mapIndex < 0 || !Maps.Contains(mapIndex)) Fail(QStringLiteral("Incorrect usage of DOORACTION."));
    const GameMap& map = Maps[mapIndex];
    const int32_t door = frame.ThisDoor >= 0 ? frame.ThisDoor : frame.Related[RelatedDoor];
    const int32_t actor = frame.Related[RelatedActor] >= 0 ? frame.Related[RelatedActor] : frame.ThisActor;
    if (!Holds(map.Doors.size(), door) || !Holds(map.Actors.size(), actor))
        Fail(QStringLiteral("Incorrect usage of DOORACTION."));
    OpenDoor(mapIndex, door, map.Actors[size_t(actor)].Direction, actor);
}

}  // namespace

void RegisterInnLoadingDoorCommands() {
    static const std::pair<const char*, CommandHandler> commands[] = {
        {"Inn.Show", &InnShow},
        {"Inn.Done", &InnDoneCommand},
        {"Inn.Transaction", &InnTransaction},
        {"Inn.Price", &InnPrice},
        {"Inn.Greeting", &InnText<&InnRecord::Greeting>},
        {"Inn.Yes", &InnText<&InnRecord::Yes>},
        {"Inn.No", &InnText<&InnRecord::No>},
        {"Inn.Night", &InnText<&InnRecord::Night>},
        {"Inn.Poor", &InnText<&InnRecord::Poor>},
        {"Inn.Music", &InnText<&InnRecord::Music>},
        {"Loading.Map", &LoadingMap},
        {"Loading.Task", &LoadingTask},
        {"Loading.Progress", &LoadingProgressCommand},
        {"Loading.Progress100", &LoadingProgress100},
        {"LoadMap", &LoadMapCommand},
        {"DOORACTION", &DoorAction},
    };
    for (const auto& [name, handler] : commands) RegisterGlobalCommand(name, handler);
}

}  // namespace tk
