/*
 * Puts the editor's global state back to its start and fills Maps[0] with a small, fully known map
 * for tests to edit. The reset should come before each build, because lights are appended to
 * whatever the slot holds. Within the build, bounds come before the per-cell entries, and doors
 * and lights before the buckets that refer to them by index.
 */
#include "editor_map/fixture_map.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_references.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "engine/base/error.h"
#include "engine/formats/map_buckets.h"
#include "engine/hooks/ports.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/globals.h"

namespace tk {

void ResetMapEditorGlobals() {
    RenderGlobals::ResetAll();
    GameDataGlobals::ResetAll();
    DefaultRecordGlobals::Reset();
    EditorOptionGlobals::Reset();
    EditorStateGlobals::Reset();
    MapEditorGlobals::ResetAll();
    PortGlobals::Reset();
}

// Only Error is caught; another exception type passes through to the caller. An error with empty
// text gives an empty string, which differs from "(none)".
QString RaisedText(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.text;
    }
    return QStringLiteral("(none)");
}

namespace {

template <typename R>
R Named(const char* name, const char* title, float x, float y, float z) {
    R r;
    r.Name = QString::fromLatin1(name);
    r.Title = QString::fromLatin1(title);
    r.X = x, r.Y = y, r.Z = z;
    return r;
}

void AddItems() {
    Items.resize(2);
    Items[0].Name = QStringLiteral("Arrow Pack");
    // Index 1 refers to "Arrow" in the next slot, so the two items must keep this order.
    Items[0].AmmunitionItem.Index = 1;
    Items[1].Name = QStringLiteral("Arrow");
}

}  // namespace

GameMap& BuildFixtureMap() {
    AddItems();
    Maps.Resize(1);
    GameMap& map = Maps[0];
    map.Name = QStringLiteral("Fixture");
    // Upper bounds are inclusive: 19 means 20 cells, 7 means 8.
    map.UpperX = 19, map.UpperY = 19, map.UpperZ = 7;

    for (int32_t i = 0; i < FixtureLightCount; ++i) {
        // Lights stand in a row 96 apart, at X = 64, 160, 256, 352 and 448.
        Light light = Named<Light>("", "", 64.0f + 96.0f * float(i), 64, 0);
        light.Name = QStringLiteral("Light %1").arg(i);
        light.Radius = 96;
        light.On = 1;
        map.Lights.push_back(light);
    }
    map.Doors = {Named<Door>("Door", "Front Door", 96, 96, 0), Named<Door>("Door 2", "", 320, 96, 0),
                 Named<Door>("Gate", "Gate", 96, 480, 32)};

    Zone zone;
    zone.Name = QStringLiteral("Entrance");
    zone.Left = 0, zone.Top = 32, zone.Right = 64, zone.Bottom = 96, zone.Floor = 0, zone.Ceiling = 32;
    zone.Triggers.resize(2);
    zone.Triggers[0].Arguments = {QStringLiteral("Guard")};
    // Copied after the triggers are filled, so the exit keeps the height range and, once cut to
    // one trigger, the first one with its "Guard" argument.
    Zone exit = zone;
    exit.Name = QStringLiteral("Exit");
    exit.Left = 256, exit.Right = 320;
    exit.Triggers.resize(1);
    map.Zones = {zone, exit};

    map.BlockingBoxes = {CollisionBox{0, 32, 64, 96, 0, 32}, CollisionBox{128, 128, 160, 192, 0, 64}};
    map.Actors = {Named<Actor>("Guard", "Guard", 64, 96, 0), Named<Actor>("Guard 2", "Night Guard", 128, 96, 0),
                  Named<Actor>("Lamp 009", "Lamp", 192, 96, 0)};

    PickUp pickUp;
    pickUp.X = 160, pickUp.Y = 160;
    // Reward indices point into Items: 3 of "Arrow Pack" and 20 of "Arrow".
    pickUp.Rewards[0].ItemIndex = 0;
    pickUp.Rewards[0].Count = 3;
    pickUp.Rewards[1].ItemIndex = 1;
    pickUp.Rewards[1].Count = 20;
    pickUp.Money = 5 * 10000;
    pickUp.Points = 2;
    map.PickUps = {pickUp};

    // Sized from the bounds set above; -1 marks a free place in an entry. The entries below are
    // set by hand, not worked out from the radii, and light 2 is in two of them, so an edit to it
    // must reach both.
    map.CellLights.assign(size_t(MapCellCount(map)), {-1, -1, -1, -1});
    map.CellLights[0] = {0, -1, -1, -1};
    map.CellLights[FixtureLightCell] = {1, 2, 4, -1};
    map.CellLights[22] = {2, 3, -1, -1};

    // The buckets must be prepared before anything is put into them.
    PrepareMapBuckets(map);
    for (size_t d = 0; d < map.Doors.size(); ++d) BucketDoor(map, int32_t(d), false);
    for (size_t l = 0; l < map.Lights.size(); ++l) BucketLight(map, int32_t(l), false);
    // 20 cells of 32 units make 640, and 8 make 256; keep this in step with the bounds.
    MapExtent = {640, 640, 256};
    return map;
}

}  // namespace tk
