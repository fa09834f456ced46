/*
 * Builds a small, known map in the engine's global state and lets tests write, paint and read it
 * cell by cell. SetUp resets the painting state, makes the tile sets, grows map 0 and then
 * connects the panel's callbacks, which log warnings and position texts in the fixture. PutCell
 * writes straight into the layer's grids, while Paint goes through PlaceTiles, so the first
 * prepares a scene and the second exercises the code under test. Both PutCell and CellOf find a
 * cell through At, which holds the grid order.
 */
#pragma once

// The fixture of the tile painting and drawing tests: the fixture map grown
// to 10 x 10 x 12 cells with empty tile layers, and floor and wall tile
// sets whose 64 tiles each carry their own name and pattern byte. Floor
// sets 0 and 1; wall set 2 roofed with tile 5 of set 3; roofless wall set
// 4; lower-object set 0 with flat tiles below 32 and tall ones above.

#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/tile_drawing.h"
#include "editor/map/tile_painting.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor_map/fixture_map.h"
#include "editor/map/editor_hooks.h"
#include "engine/formats/map_buckets.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/collision_grid.h"
#include "engine/world/lighting.h"

#include <calvix/calvix.h>
#include <gtest/gtest.h>

#include <QString>

#include <numbers>
#include <vector>

namespace tk {

// Indices into the sets of one tile type. MakeTileSets makes five per type, so 4 is the highest
// that can be used.
inline constexpr int32_t FloorA = 0, FloorB = 1, RoofedWall = 2, RoofSet = 3, RooflessWall = 4;
inline constexpr int32_t RoofTileNumber = 5;

class TilePaintTest : public FixtureMapTest {
protected:
    void SetUp() override {
        FixtureMapTest::SetUp();
        TilePaintingGlobals::Reset();
        TileDrawingGlobals::Reset();
        GameSettings.GridCellSize = 16;
        // The same cell size as GridCellSize above; change the two together.
        calvix::MathInit(16, 256);
        MakeTileSets();
        GrowMap();
        // The answer is read when the warning comes, not when the callback is set, so a test can
        // switch from OK to Cancel between strokes.
        MapPanel.warn = [this](const QString& text, const QString&) {
            warnings.push_back(text);
            return answerWarnings;
        };
        MapPanel.setLocationText = [this](const QString& text) { texts.push_back(text); };
        EnginePorts ports;
        // The port points at a member of this fixture, so TearDown has to reset the ports before
        // the fixture is destroyed.
        ports.views = &hooks;
        InstallPorts(ports);
        PanelKind = MapPanelKind;
        MouseMapPos = {160, 160, 0};
    }
    void TearDown() override {
        TilePaintingGlobals::Reset();
        TileDrawingGlobals::Reset();
        PortGlobals::Reset();
        // Replaces the cell size of 16 given in SetUp, which would otherwise carry over to tests
        // run later in the process.
        calvix::MathInit(32, 256);
        FixtureMapTest::TearDown();
    }

    static void MakeTileSets() {
        for (int32_t type = 0; type < TileSetTypeCount; ++type) {
            std::vector<TileSet>& sets = TileSets[size_t(type)];
            sets.resize(5);
            for (size_t s = 0; s < sets.size(); ++s) {
                // Type and set number, each plus one, make the IDs distinct and keep the first
                // set's from being all zero.
                sets[s].Id.bytes[0] = uint8_t(type + 1);
                sets[s].Id.bytes[1] = uint8_t(s + 1);
                for (size_t t = 0; t < TilesPerSet; ++t) {
                    Tile& tile = sets[s].Tiles[t];
                    tile.Name = QStringLiteral("%1.%2.%3").arg(type).arg(s).arg(t);
                    // Distinct across the sets of one type: tile 3 of set 1 gets 67.
                    tile.Distance = int32_t(s * 64 + t);
                    tile.Layer = t < 32 ? 0 : 2;
                }
            }
        }
        std::vector<TileSet>& floors = TileSets[FloorsAndWalls];
        for (int32_t wall : {RoofedWall, RooflessWall}) {
            floors[size_t(wall)].Flags = 1;
            for (Tile& tile : floors[size_t(wall)].Tiles) tile.Collision = {0, 0, 32, 32, 0, 32, {}, 0, 0};
        }
        for (Tile& tile : floors[RoofedWall].Tiles) tile.RoofSet = RoofSet, tile.RoofTile = RoofTileNumber;
    }

    static void GrowMap() {
        GameMap& map = Maps[0];
        // These are the highest indices, not sizes: 9, 9 and 11 give 10 x 10 x 12 cells.
        map.UpperX = 9, map.UpperY = 9, map.UpperZ = 11;
        // The old grid was made for the smaller map, so it is dropped and its flag cleared before
        // the buckets are prepared again.
        map.BucketGrid = {};
        map.BucketGridMade = false;
        PrepareMapBuckets(map);
        for (size_t l = 0; l < map.Lights.size(); ++l) {
            Light& light = map.Lights[l];
            light.Z = 16, light.EndAngle = float(2 * std::numbers::pi);
            light.Red = light.Green = light.Blue = 200;
            light.Sharpness = 1;
            light.LightingCache = {0, float(light.Radius * light.Radius + 1)};
            // Comes after PrepareMapBuckets, which makes the grid the lights are entered in.
            BucketLight(map, int32_t(l), false);
        }
        const size_t cells = size_t(MapCellCount(map));
        for (TileLayer& layer : map.TileLayers) {
            // Drops the slot table along with the grids, so calling GrowMap again in a test gives
            // a blank map.
            layer = {};
            layer.SlotGrid.assign(cells, 0);
            layer.TileGrid.assign(cells, 0);
        }
        // In units of 32 per cell: 10 x 32 across and down, 12 x 32 in height.
        MapExtent = {320, 320, 384};
        RefreshTileCollision(map, -1, -1, -1, -1);
    }

    static size_t At(int32_t x, int32_t y, int32_t z) {
        const GameMap& map = Maps[0];
        // x runs fastest, then y, then z: cell (4, 3, 2) is (2 x 10 + 3) x 10 + 4 = 234.
        // Coordinates are not checked against the map.
        return (size_t(z) * size_t(map.UpperY + 1) + size_t(y)) * size_t(map.UpperX + 1) + size_t(x);
    }
    // The tile set (-1 empty) and tile byte of a cell of the layer.
    static std::pair<int32_t, int32_t> CellOf(int32_t x, int32_t y, int32_t z, int32_t type = FloorsAndWalls) {
        const TileLayer& layer = Maps[0].TileLayers[size_t(type)];
        const int32_t slot = layer.SlotGrid[At(x, y, z)];
        // The grid holds slot numbers counted from 1, with 0 for an empty cell, so slot n is found
        // at Slots[n - 1].
        if (slot == 0) return {-1, 0};
        return {layer.Slots[size_t(slot - 1)], layer.TileGrid[At(x, y, z)]};
    }
    static void PutCell(int32_t x, int32_t y, int32_t z, int32_t set, int32_t tile) {
        TileLayer& layer = Maps[0].TileLayers[FloorsAndWalls];
        // The last argument lets a set that the layer does not use yet get a slot. Collision,
        // light and undo records are not touched here.
        layer.SlotGrid[At(x, y, z)] = GetMapTileSetSlot(Maps[0], FloorsAndWalls, set, true);
        layer.TileGrid[At(x, y, z)] = uint8_t(tile);
    }
    // A stamp of w x h x d cells, cell i of set and tile i (cells along x
    // fastest).
    static void Stamp(int32_t w, int32_t h, int32_t d, int32_t set, int32_t type = FloorsAndWalls) {
        TileStampType = type;
        TileStamp = {w, h, d, {}};
        for (int32_t i = 0; i < w * h * d; ++i) TileStamp.cells.push_back({set, i});
    }
    static bool Paint(float x, float y, float z, int32_t ox = 0, int32_t tx = 0, bool erase = false) {
        // Only the x part of each of the two offsets can be chosen; y and z stay 0.
        return PlaceTiles({x, y, z}, ox, 0, 0, tx, 0, 0, erase);
    }

    EditorHooks hooks;
    bool answerWarnings = true;
    std::vector<QString> warnings;
    std::vector<QString> texts;
};

}  // namespace tk
