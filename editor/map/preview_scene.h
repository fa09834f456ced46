#pragma once

// The object dialogs' live preview: once per pass of the preview loop the
// preview map is rebuilt from the dialog's working record, so every change
// shows in the next frame; and whether time runs in the editor's views. The
// actor's first appearance effect takes its running state back from the
// preview into the working record, so it keeps animating.

#include "engine/model/resource_records.h"

#include <cstdint>

namespace tk {

// The tile-set panel's terraformation entry under preview, which its
// dialog edits; the other kinds show the object dialogs' CurrentObject.
extern TerraformationGraphic EditedTerraformation;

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
