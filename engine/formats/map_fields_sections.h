#pragma once

// The descriptions of the three sections of a map or interface: header,
// settings and object lists (see map_fields.h).

#include "engine/formats/map_fields.h"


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
    io.List("Doors", "door", map.Doors, MinDoorBytes, [&](Rec<Io, Door>& door) { DescribeDoor(io, door); });
    io.List("Zones", "zone", map.Zones, MinZoneBytes, [&](Rec<Io, Zone>& zone) { DescribeZone(io, zone); });
    io.List("BlockingBoxes", "blocking box", map.BlockingBoxes, MinBlockingBoxBytes,
            [&](Rec<Io, BlockingBox>& box) { DescribeBlockingBox(io, box); });
    io.List("Actors", "actor", map.Actors, MinActorBytes, [&](Rec<Io, Actor>& actor) { DescribeActor(io, actor); });
    io.List("PickUps", "pick-up", map.PickUps, MinPickUpBytes,
            [&](Rec<Io, PickUp>& pickUp) { DescribePickUp(io, pickUp); });
    io.List("Lights", "light", map.Lights, MinLightBytes, [&](Rec<Io, Light>& light) { DescribeLight(io, light); });
    io.List("Speakers", "speaker", map.Speakers, MinSpeakerBytes,
            [&](Rec<Io, Speaker>& speaker) { DescribeSpeaker(io, speaker); });
    if (io.Saved()) {
        io.List("Bullets", "bullet", map.Bullets, BulletStoredSize,
                [&](Rec<Io, Bullet>& bullet) { DescribeBullet(io, bullet); });
    } else if constexpr (Io::Reads) {
        map.Bullets.clear();
    }
    io.List("SpawnPoints", "spawn point", map.SpawnPoints, MinSpawnPointBytes,
            [&](Rec<Io, SpawnPoint>& spawnPoint) { DescribeSpawnPoint(io, spawnPoint); });
    io.List("Fields", "field", map.Fields, MinFieldBytes,
            [&](Rec<Io, InterfaceField>& field) { DescribeField(io, field); });
    // A selected field the map no longer holds is none.
    if constexpr (Io::Reads) {
        if (map.SelectedField > UpperBoundOf(map.Fields)) map.SelectedField = -1;
    }
}

}  // namespace tk
