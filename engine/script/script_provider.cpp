#include "engine/script/script_provider.h"

#include "engine/script/trigger_runner.h"

namespace tk {

void ScriptProvider::FireEntityEvent(const EntityEvent& event) {
    tk::FireEntityEvent(event.ownerKind, event.ownerIndex, event.eventSymbol, event.mapIndex, event.related);
}

// A map's scripts are owned by their slot.
void ScriptProvider::RunMapScript(int32_t mapIndex, int32_t scriptIndex) {
    RunEventScript(ScriptOwnerKind::Map, scriptIndex, 0, -1, mapIndex, NoRelated, true, true);
}

}  // namespace tk
