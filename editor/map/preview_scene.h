#pragma once

// The object dialogs' live preview: once per pass of the preview loop the
// preview map is rebuilt from the dialog's working record, so every change
// shows in the next frame; and whether time runs in the editor's views.

#include "engine/model/actor.h"
#include "engine/model/interface_field.h"
#include "engine/model/map_objects.h"
#include "engine/model/resource_records.h"

#include <cstdint>

namespace tk {

// The records the open dialogs edit, which the preview shows; null: none
// of that kind is being edited. The actor's first appearance effect takes
// its running state back from the preview, so it keeps animating.
struct PreviewRecords {
    const Door* door = nullptr;
    const PickUp* pickUp = nullptr;
    Actor* actor = nullptr;
    const InterfaceField* field = nullptr;
    // The tile-set panel's terraformation entry under preview.
    const TerraformationGraphic* terraformation = nullptr;
};
extern PreviewRecords PreviewSources;

// The floor-and-wall tile set that carries the terraformation under
// preview (the preview map's tiles refer to it); -1 none set up.
extern int32_t SpareFloorSet;

struct PreviewSceneGlobals {
    static void Reset();
};

// Where the preview stands an actor: over its flat body or its effects
// raised, otherwise on the floor.
inline constexpr float PreviewActorX = 96, PreviewActorY = 144, PreviewActorZ = 0;
inline constexpr float PreviewRaisedActorY = 112, PreviewRaisedActorZ = 10;
inline constexpr float PreviewDoorX = 32, PreviewDoorY = 32;
// The terraformation preview's cells along x and y.
inline constexpr int32_t PreviewTerrainCells = 6;

// False only for the map or interface panel's own view while "animate" is
// released (its time stands still). While the preview map is shown, it is
// emptied and given the object the panel and tool call for.
bool UpdatePreviewScene();

}  // namespace tk
