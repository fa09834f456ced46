#pragma once

// The descriptions of the three sections of a map or interface: header,
// settings and object lists (see map_fields.h).

#include "engine/formats/map_fields.h"
#include "engine/formats/map_legacy_objects.h"
#include "engine/base/settings.h"


namespace tk {

namespace map_fields {

constexpr const char* TileLayerNames[TileSetTypeCount] = {"TileLayers[0]", "TileLayers[1]", "TileLayers[2]"};
constexpr const char* CloudEffectNames[3] = {"CloudEffectIds[0]", "CloudEffectIds[1]", "CloudEffectIds[2]"};

constexpr int64_t MinVariableBytes = TextBytes + ValueBytes;
constexpr int64_t MinImageLayerBytes = IdBytes + 4 * 4 + 2;

// Lower bounds of the stored objects in the project form; a saved game's are larger.
constexpr int64_t MinDoorBytes = 2 * TextBytes + 1 + 4 + 4 + 1 + 1 + 4 + 1 + 3 * 4 + 1 + 4 + 4 + IdBytes + 1 + 1 +
                                 TextBytes + 3 * 4 + 10 * ScriptBytes + 1 + 1 + TextBytes + IdBytes + 4;
constexpr int64_t MinZoneBytes = 2 * TextBytes + 6 * 4 + 1 + TextBytes + 3 * 4 + 1 + ListBytes + ListBytes;
constexpr int64_t MinBlockingBoxBytes = 6 * 4;
constexpr int64_t MinActorBytes = 2 * TextBytes + 1 + 12 * 4 + 4 + 4 + 4 + 1 + 1 + ListBytes + 3 * 4 + 1 + 4 + 4 +
                                  4 + 10 * IdBytes + 4 + 4 + 3 * ListBytes + 4 + IdBytes + 4 + 8 + 4 + IdBytes +
                                  7 * 4 + 4 + 4 + 1 + 4 * 2 + 1 + 4 + 4 + 4 + 3 * 4 + ListBytes + IdBytes +
                                  TextBytes + 2 * IdBytes + 2 * ListBytes + 1;
constexpr int64_t MinPickUpBytes = 3 * 4 + 1 + 4 + 4 + 5 + 4 + 4 + IdBytes + IdBytes + 4 + 4 + 4 + 8 + 4 + 4;
constexpr int64_t MinLightBytes = 2 * TextBytes + 1 + 3 * 4 + 4 + 3 * 4 + 4 + 128 + 4;
constexpr int64_t MinSpeakerBytes = 2 * TextBytes + 1 + 3 * 4 + 4 + 2 * 4 + IdBytes + 128 + 4 + 4;
constexpr int64_t MinSpawnPointBytes = 2 * TextBytes + 3 * 4 + 4 * ScriptBytes + 1 + 5 * 4;
constexpr int64_t MinFieldBytes = 2 * TextBytes + 1 + 10 * 4 + 3 * 4 + 4 * 4 + 1 + 5 * 4 + 2 + 3 * 4 +
                                  FieldScriptCount * ScriptBytes + 2 * ValueBytes + 1 + IdBytes + 1 + IdBytes +
                                  2 + 2 * 4 + 3 + 4 + 1 + 2 * 4 + 4 + 5 + 4 + ListBytes + 4;

template <typename Io>
void DescribeTileLayer(Io& io, Rec<Io, TileLayer>& layer, int type, int64_t cells) {
    io.Byte("SlotCount", layer.SlotCount);
    if constexpr (Io::Reads) {
        // A layer without slots keeps the slots it had.
        if (layer.SlotCount > 0) {
            layer.Slots.assign(layer.SlotCount, -1);
            layer.SlotIds.assign(layer.SlotCount, UniqueIdNone);
        }
    }
    io.Repeat("SlotIds", "slot", layer.SlotCount, [&](size_t slot) {
        if constexpr (Io::Reads) {
            io.Reference("SlotId", ResourceList::TileSets, type, layer.Slots[slot], layer.SlotIds[slot]);
        } else {
            // A slot beyond the lists stores no tile set rather than shift the file.
            const int32_t index = slot < layer.Slots.size() ? layer.Slots[slot] : -1;
            const UniqueId kept = slot < layer.SlotIds.size() ? layer.SlotIds[slot] : UniqueIdNone;
            io.Reference("SlotId", ResourceList::TileSets, type, index, kept);
        }
    });
    io.Grid("SlotGrid", layer.SlotGrid, cells);
    io.Grid("TileGrid", layer.TileGrid, cells);
}

template <typename Io>
void DescribeImageLayers(Io& io, const char* name, Rec<Io, std::vector<ImageLayer>>& layers) {
    io.List(name, "image layer", layers, MinImageLayerBytes, [&](Rec<Io, ImageLayer>& layer) {
        io.Reference("EffectId", ResourceList::Effects, 0, layer.Effect, layer.EffectId);
        io.Single("ScrollX", layer.ScrollX);
        io.Single("ScrollY", layer.ScrollY);
        io.Single("SpeedX", layer.SpeedX);
        io.Single("SpeedY", layer.SpeedY);
        io.Byte("TileHorizontal", layer.TileHorizontal);
        io.Byte("TileVertical", layer.TileVertical);
    });
}

// What a saved game adds to the settings: the map's run-time state.
template <typename Io>
void DescribeMapRunTimePart(Io& io, Rec<Io, GameMap>& map) {
    io.Byte("Alarm", map.Alarm);
    io.Long("SelectedField", map.SelectedField);
    io.Long("SavedStateA", map.SavedStateA);
    io.Long("SavedStateB", map.SavedStateB);
    io.Byte("ResetRequest", map.ResetRequest);
    io.Long("MapTime", map.MapTime);
    io.Boolean("Preloaded", map.Preloaded);
    io.Single("ScreenX", map.ScreenX);
    io.Single("ScreenY", map.ScreenY);
}

}  // namespace map_fields

// The descriptions below use the helpers above unqualified.
using namespace map_fields;

template <typename Io>
void DescribeMapHeader(Io& io, Rec<Io, GameMap>& map) {
    io.Id("Id", map.Id);
    io.MapName("ParentMap", map.ParentMap);
    io.Text("DisplayName", map.DisplayName);
    if constexpr (Io::Reads) map.SavedDisplayName = map.DisplayName;
    io.Long("HeaderFlags", map.HeaderFlags);
    io.Long("UpperX", map.UpperX);
    io.Long("UpperY", map.UpperY);
    io.Long("UpperZ", map.UpperZ);
    // A map without columns or rows stores no tile layers.
    if (map.UpperX < 0 || map.UpperY < 0) return;
    const int64_t cells = MapCellCount(map);
    for (int type = 0; type < TileSetTypeCount; ++type) {
        io.Record(TileLayerNames[type], [&] { DescribeTileLayer(io, map.TileLayers[size_t(type)], type, cells); });
    }
}

template <typename Io>
void DescribeMapBody(Io& io, Rec<Io, GameMap>& map) {
    io.Byte("Shown", map.Shown);
    io.Boolean("IsInterface", map.IsInterface);
    io.Long("DesignWidth", map.DesignWidth);
    io.Long("DesignHeight", map.DesignHeight);
    io.Long("SunColor", map.SunColor);
    io.Long("Priority", map.Priority);
    io.Byte("ChangeMusic", map.ChangeMusic);
    io.Reference("MusicId", ResourceList::Sounds, 0, map.Music, map.MusicId);
    io.Single("Wind", map.Wind);
    io.Single("Clouds", map.Clouds);
    for (size_t i = 0; i < map.CloudEffects.size(); ++i)
        io.Reference(CloudEffectNames[i], ResourceList::Effects, 0, map.CloudEffects[i], map.CloudEffectIds[i]);
    io.Single("CloudMinSpeed", map.CloudMinSpeed);
    io.Single("CloudMaxSpeed", map.CloudMaxSpeed);
    io.Single("CloudSizeVariation", map.CloudSizeVariation);
    io.Byte("CloudMinOpacity", map.CloudMinOpacity);
    io.Byte("CloudMaxOpacity", map.CloudMaxOpacity);
    // The vertical flip is stored before the horizontal one.
    io.Byte("CloudFlipVertical", map.CloudFlipVertical);
    io.Byte("CloudFlipHorizontal", map.CloudFlipHorizontal);
    io.Single("Rain", map.Rain);
    io.Reference("RainEffectId", ResourceList::Effects, 0, map.RainEffect, map.RainEffectId);
    io.Single("RainMinSpeed", map.RainMinSpeed);
    io.Single("RainMaxSpeed", map.RainMaxSpeed);
    io.Single("RainSizeVariation", map.RainSizeVariation);
    io.Single("RainMoveVariation", map.RainMoveVariation);
    io.Byte("RainMinOpacity", map.RainMinOpacity);
    io.Byte("RainMaxOpacity", map.RainMaxOpacity);
    io.Byte("FogOn", map.FogOn);
    io.Long("FogColor", map.FogColor);
    io.Single("FogStart", map.FogStart);
    io.Single("FogEnd", map.FogEnd);
    io.Byte("FreeCamera", map.FreeCamera);
    io.Byte("Paused", map.Paused);
    io.Byte("AutoReload", map.AutoReload);
    // A map's variables store their names and values; their flag is not stored.
    io.List("Variables", "variable", map.Variables, MinVariableBytes, [&](Rec<Io, ObjectVariable>& variable) {
        io.Symbol("Symbol", variable.Symbol);
        io.Value("Value", variable.Value);
    });
    io.Long("SelectorField", map.SelectorField);
    io.Long("CancelField", map.CancelField);
    io.Long("SelectorOffsetX", map.SelectorOffsetX);
    io.Long("SelectorOffsetY", map.SelectorOffsetY);
    io.Single("SelectorSpeed", map.SelectorSpeed);
    io.Record("ScrollingRectangle", [&] {
        io.Long("x1", map.ScrollingRectangle.x1);
        io.Long("y1", map.ScrollingRectangle.y1);
        io.Long("x2", map.ScrollingRectangle.x2);
        io.Long("y2", map.ScrollingRectangle.y2);
    });
    io.Long("BackgroundColor1", map.BackgroundColor1);
    io.Long("BackgroundColor2", map.BackgroundColor2);
    DescribeImageLayers(io, "Backgrounds", map.Backgrounds);
    DescribeImageLayers(io, "Foregrounds", map.Foregrounds);
    io.Long("ViewMode", map.ViewMode);
    io.ByteArray("Boundaries", map.Boundaries);
    DescribeScripts(io, map.Scripts);
    if (io.Saved()) {
        DescribeMapRunTimePart(io, map);
    } else if constexpr (Io::Reads) {
        map.SelectedField = -1;
    }
}

template <typename Io>
void DescribeMapObjects(Io& io, Rec<Io, GameMap>& map) {
    // Older files hold lists of their own, read and converted only by the
    // reader; the writer and the printer walk the current layout.
    const int32_t version = io.Version();
    constexpr bool ReadsFile = std::is_same_v<Io, FieldReader>;
    // Where the converted legacy objects of an older file end.
    [[maybe_unused]] size_t convertedActors = 0, convertedFields = 0;
    if constexpr (ReadsFile) {
        PrepareMapBuckets(map);
        map.Actors.clear();
        map.Fields.clear();
        if (version < LegacyDynamicObjectsUntil) {
            const int32_t count = ReadLegacyCount(io, "LegacyDynamicObjects", MinLegacyDynamicObjectBytes);
            if (map.IsInterface) {
                map.Fields.resize(size_t(count));
            } else {
                map.Actors.resize(size_t(count));
            }
            io.Repeat("LegacyDynamicObjects", "dynamic object", size_t(count),
                      [&](size_t i) { ReadLegacyDynamicObject(io, map, i); });
            if (map.IsInterface) {
                // The converted fields stand before the stored ones.
                if (map.SelectorField >= 0) map.SelectorField += count;
                if (map.CancelField >= 0) map.CancelField += count;
            } else if (count > 0) {
                PrepareMapBuckets(map);
            }
            convertedActors = map.Actors.size();
            convertedFields = map.Fields.size();
        }
    }
    io.List("Doors", "door", map.Doors, MinDoorBytes, [&](Rec<Io, Door>& door) { DescribeDoor(io, door); });
    io.List("Zones", "zone", map.Zones, MinZoneBytes, [&](Rec<Io, Zone>& zone) { DescribeZone(io, zone); });
    if constexpr (ReadsFile) {
        // A map read for play is closed by four border walls, unless it has no
        // boxes; a saved game stores the walls among its boxes.
        const bool borders = PlayingFlag && !io.Saved();
        const int32_t stored = ReadLegacyCount(io, "BlockingBoxes", MinBlockingBoxBytes);
        const size_t first = borders && stored > 0 ? 4 : 0;
        map.BlockingBoxes.assign(first + size_t(stored), BlockingBox{});
        if (first > 0) MakeBorderWalls(map, map.BlockingBoxes.data());
        io.Repeat("BlockingBoxes", "blocking box", size_t(stored),
                  [&](size_t i) { DescribeBlockingBox(io, map.BlockingBoxes[first + i]); });
    } else {
        io.List("BlockingBoxes", "blocking box", map.BlockingBoxes, MinBlockingBoxBytes,
                [&](Rec<Io, BlockingBox>& box) { DescribeBlockingBox(io, box); });
    }
    if (version >= LegacyDynamicObjectsUntil) {
        io.List("Actors", "actor", map.Actors, MinActorBytes,
                [&](Rec<Io, Actor>& actor) { DescribeActor(io, actor); });
    } else if constexpr (ReadsFile) {
        const int32_t count = ReadLegacyCount(io, "Actors", MinActorBytes);
        map.Actors.resize(convertedActors + size_t(count));
        io.Repeat("Actors", "actor", size_t(count),
                  [&](size_t i) { DescribeActor(io, map.Actors[convertedActors + i]); });
    }
    if constexpr (ReadsFile) {
        if (version < LegacyVehiclesUntil) {
            const int32_t count = ReadLegacyCount(io, "LegacyVehicles", MinLegacyVehicleBytes);
            map.Actors.reserve(map.Actors.size() + size_t(count));
            io.Repeat("LegacyVehicles", "vehicle", size_t(count),
                      [&](size_t) { map.Actors.push_back(ReadLegacyVehicle(io)); });
            if (count > 0) PrepareMapBuckets(map);
        }
        if (version < LegacyTileObjectsUntil) ReadLegacyTileObjects(io, map);
    }
    io.List("PickUps", "pick-up", map.PickUps, MinPickUpBytes,
            [&](Rec<Io, PickUp>& pickUp) { DescribePickUp(io, pickUp); });
    io.List("Lights", "light", map.Lights, MinLightBytes, [&](Rec<Io, Light>& light) { DescribeLight(io, light); });
    if (version >= 100546) {
        io.List("Speakers", "speaker", map.Speakers, MinSpeakerBytes,
                [&](Rec<Io, Speaker>& speaker) { DescribeSpeaker(io, speaker); });
    } else if constexpr (Io::Reads) {
        map.Speakers.clear();
    }
    if (io.Saved()) {
        io.List("Bullets", "bullet", map.Bullets, BulletStoredSize,
                [&](Rec<Io, Bullet>& bullet) { DescribeBullet(io, bullet); });
    } else if constexpr (Io::Reads) {
        map.Bullets.clear();
    }
    if constexpr (ReadsFile) {
        if (version < LegacyWallsUntil) ReadLegacyWalls(io, map);
        if (version < 100307) io.Skip("Unused", 4);
        if (version < LegacyTurretsUntil) {
            const int32_t count = ReadLegacyCount(io, "LegacyTurrets", MinLegacyTurretBytes);
            map.Actors.reserve(map.Actors.size() + size_t(count));
            io.Repeat("LegacyTurrets", "turret", size_t(count),
                      [&](size_t) { map.Actors.push_back(ReadLegacyTurret(io)); });
            if (count > 0) PrepareMapBuckets(map);
        }
    }
    if (version >= 100352) {
        io.List("SpawnPoints", "spawn point", map.SpawnPoints, MinSpawnPointBytes,
                [&](Rec<Io, SpawnPoint>& spawnPoint) { DescribeSpawnPoint(io, spawnPoint); });
    } else if constexpr (Io::Reads) {
        map.SpawnPoints.clear();
    }
    if (version >= LegacyDynamicObjectsUntil) {
        io.List("Fields", "field", map.Fields, MinFieldBytes,
                [&](Rec<Io, InterfaceField>& field) { DescribeField(io, field); });
    } else if constexpr (ReadsFile) {
        if (version >= 100433) {
            const int32_t count = ReadLegacyCount(io, "Fields", MinFieldBytes);
            map.Fields.resize(convertedFields + size_t(count));
            io.Repeat("Fields", "field", size_t(count),
                      [&](size_t i) { DescribeField(io, map.Fields[convertedFields + i]); });
        }
    }
    if constexpr (Io::Reads) {
        // A selected field the map no longer holds is none.
        if (map.SelectedField > UpperBoundOf(map.Fields)) map.SelectedField = -1;
        if constexpr (ReadsFile) {
            if (PlayingFlag) FitDoorsIntoWalls(map);
        }
    }
}

}  // namespace tk
