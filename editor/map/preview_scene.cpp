/*
 * Refills the preview map from the dialog's working record on each call. UpdatePreviewScene takes
 * the last pass's actors out of the map, empties it and picks a Show function by the open panel
 * and, for the other panels, by the current tool. Objects are shown as copies, so the preview's
 * position and lighting flag never reach CurrentObject. Only the first appearance effect's running
 * state flows back, from the old preview actor into the working one. The terraformation case also
 * writes into the shared tile sets.
 */
#include "editor/map/preview_scene.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "engine/base/globals_group.h"
#include "engine/formats/map_buckets.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/world/lighting.h"
#include "engine/world/terraformation.h"

namespace tk {

#define TK_PREVIEW_SCENE_GLOBALS(X) \
    X(EditedTerraformation, )      \
    X(SpareFloorSet, -1)

TK_PREVIEW_SCENE_GLOBALS(TK_DEFINE_GLOBAL)

void PreviewSceneGlobals::Reset() { TK_PREVIEW_SCENE_GLOBALS(TK_RESET_GLOBAL) }

namespace {

constexpr int32_t ActorTemplatesPanelKind = 12;
constexpr int32_t TileSetsPanelKind = 14;
constexpr int32_t SpritesPanelKind = 16;
constexpr int32_t PartyPanelKind = 21;
constexpr uint8_t FlatSpriteSet = 0x4;

void EmptyPreviewMap(GameMap& map) {
    map.Actors.clear();
    map.Doors.clear();
    map.PickUps.clear();
    map.Fields.clear();
    // An upper bound of -1 means no cells along that axis; ShowTerraformation sets both again when
    // it needs a floor.
    map.UpperX = -1;
    map.UpperY = -1;
}

bool FlatBody(const Actor& actor) {
    // Without a body sprite the actor counts as flat only if attached effects are there to be
    // seen.
    const int32_t body = actor.SpritePartIndex[0];
    if (body < 0) return !actor.AttachedEffects.empty();
    const std::vector<SpriteSet>& bodies = SpriteSets[0];
    return size_t(body) < bodies.size() && (bodies[size_t(body)].Options & FlatSpriteSet) != 0;
}

// The preview's actor of the last pass hands its first appearance effect's
// running state back before the record is copied again.
void ShowActor(GameMap& map, const std::vector<Actor>& previous, Actor& working) {
    // Both lists are tested, since the first pass has no earlier actor and the dialog may have
    // removed the effects meanwhile.
    if (!previous.empty() && !previous[0].Effects.empty() && !working.Effects.empty()) {
        const EffectInstance& shown = previous[0].Effects[0];
        working.Effects[0].LayerPlayback = shown.LayerPlayback;
        working.Effects[0].Elapsed = shown.Elapsed;
    }
    // Copied only after the state was handed back, so the new preview actor goes on from the same
    // moment of its animation.
    Actor actor = working;
    // The renderer ages a preview's effects by the clock itself.
    actor.DisableLighting = 1;
    actor.X = PreviewActorX;
    const bool raised = FlatBody(actor);
    actor.Y = raised ? PreviewRaisedActorY : PreviewActorY;
    actor.Z = raised ? PreviewRaisedActorZ : PreviewActorZ;
    map.Actors.assign(1, std::move(actor));
}

void ShowDoor(GameMap& map, const Door& working) {
    Door door = working;
    door.DisableLighting = 1;
    door.X = PreviewDoorX;
    door.Y = PreviewDoorY;
    door.Z = 0;
    map.Doors.assign(1, std::move(door));
}

void ShowPickUp(GameMap& map, const PickUp& working) {
    PickUp pickUp = working;
    pickUp.DisableLighting = 1;
    pickUp.X = pickUp.Y = pickUp.Z = 0;
    map.PickUps.assign(1, std::move(pickUp));
}

void ShowField(GameMap& map, const InterfaceField& working) {
    InterfaceField field = working;
    field.DisableLighting = 1;
    field.X = field.Y = field.Z = 0;
    map.Fields.assign(1, std::move(field));
}

// The entry under preview as the first graphic of tile 0 of the spare set,
// for no particular neighbour; then the 6 x 6 cells tiled, bucketed and lit.
void ShowTerraformation(GameMap& map) {
    std::vector<TileSet>& floors = TileSets[FloorsAndWalls];
    // With no spare set (-1), or an index past the sets, no tile set is touched, but the cells are
    // still built below.
    if (SpareFloorSet >= 0 && size_t(SpareFloorSet) < floors.size()) {
        std::vector<TerraformationGraphic>& graphics = floors[size_t(SpareFloorSet)].Tiles[0].TerraformationGraphics;
        if (graphics.empty()) graphics.resize(1);
        graphics[0] = EditedTerraformation;
        // Changed in the tile set's copy only; EditedTerraformation keeps the neighbour chosen in
        // the dialog.
        graphics[0].NeighbourSet = -1;
    }
    // Upper bounds are inclusive, so 6 cells give 5. EmptyPreviewMap left them at -1, so they must
    // be set before the map is tiled.
    map.UpperX = PreviewTerrainCells - 1;
    map.UpperY = PreviewTerrainCells - 1;
    TerraformMap(PreviewMapSlot, false);
    PrepareMapBuckets(map);
    BuildLighting(PreviewMapSlot, -1, true);
}

void ShowByTool(GameMap& map, const std::vector<Actor>& previous) {
    switch (MapTool) {
        case 1:
            ShowField(map, CurrentObject.field);
            break;
        case 4:
            ShowActor(map, previous, CurrentObject.actor);
            break;
        case 7:
            ShowDoor(map, CurrentObject.door);
            break;
        case 9:
            ShowPickUp(map, CurrentObject.pickUp);
            break;
        default: break;
    }
}

}  // namespace

bool UpdatePreviewScene() {
    // Worked out before the early return below, because the answer is needed for the other maps
    // too.
    const bool timeRuns =
        !(ShownMap == EditedMapSlot && IsMapPanelKind(PanelKind) && !IsToggleOn(DisplayToggle::Animate));
    if (ShownMap != PreviewMapSlot || !Maps.Contains(PreviewMapSlot)) return timeRuns;
    GameMap& map = Maps[PreviewMapSlot];
    // Moved out before EmptyPreviewMap clears the list; otherwise ShowActor would have no running
    // state to take back and the effect would restart on every pass.
    const std::vector<Actor> previous = std::move(map.Actors);
    EmptyPreviewMap(map);
    if (PanelKind == ActorTemplatesPanelKind || PanelKind == SpritesPanelKind || PanelKind == PartyPanelKind) {
        ShowActor(map, previous, CurrentObject.actor);
        return timeRuns;
    }
    // There is no return here: the current tool's object, if it has one, is added to the terrain
    // as well.
    if (PanelKind == TileSetsPanelKind) ShowTerraformation(map);
    ShowByTool(map, previous);
    return timeRuns;
}

}  // namespace tk
