#pragma once

// The descriptions of the three sections of a map or interface: header,
// settings and object lists (see map_fields.h).

#include "engine/formats/field_layout.h"
#include "engine/formats/field_sizer.h"
#include "engine/formats/legacy_tiles.h"
#include "engine/formats/map_buckets.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_fields_objects.h"
#include "engine/formats/map_legacy_objects.h"
#include "engine/formats/map_read_context.h"
#include "engine/base/conversions.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>


namespace tk {

namespace map_fields {

constexpr const char* TileLayerNames[TileSetTypeCount] = {"TileLayers[0]", "TileLayers[1]", "TileLayers[2]"};
constexpr const char* CloudEffectNames[3] = {"CloudEffectIds[0]", "CloudEffectIds[1]", "CloudEffectIds[2]"};

constexpr int64_t MinVariableBytes = TextBytes + ValueBytes;
constexpr int64_t MinImageLayerBytes = IdBytes + 4 * 4 + 2;

// Lower bounds of the stored objects of a file of version v in the project
// form (a saved game's are larger), walked from their descriptions by the
// sizing walker: an older record stores less, so that a valid old file is
// never refused, and a count is still bounded by the bytes the file holds.
template <typename T, void (*Describe)(FieldSizer&, T&)>
int64_t MinObjectBytes(int32_t v) {
    return MinStoredBytes<T>(v, [](FieldSizer& io, T& record) { Describe(io, record); });
}
inline int64_t MinDoorBytes(int32_t v) { return MinObjectBytes<Door, DescribeDoor<FieldSizer>>(v); }
inline int64_t MinZoneBytes(int32_t v) { return MinObjectBytes<Zone, DescribeZone<FieldSizer>>(v); }
inline int64_t MinBlockingBoxBytes(int32_t v) { return MinObjectBytes<BlockingBox, DescribeBlockingBox<FieldSizer>>(v); }
inline int64_t MinActorBytes(int32_t v) { return MinObjectBytes<Actor, DescribeActor<FieldSizer>>(v); }
inline int64_t MinPickUpBytes(int32_t v) { return MinObjectBytes<PickUp, DescribePickUp<FieldSizer>>(v); }
inline int64_t MinLightBytes(int32_t v) { return MinObjectBytes<Light, DescribeLight<FieldSizer>>(v); }
inline int64_t MinSpeakerBytes(int32_t v) { return MinObjectBytes<Speaker, DescribeSpeaker<FieldSizer>>(v); }
inline int64_t MinSpawnPointBytes(int32_t v) { return MinObjectBytes<SpawnPoint, DescribeSpawnPoint<FieldSizer>>(v); }
inline int64_t MinFieldBytes(int32_t v) { return MinObjectBytes<InterfaceField, DescribeField<FieldSizer>>(v); }
inline int64_t MinBulletBytes(int32_t v) { return MinObjectBytes<Bullet, DescribeBullet<FieldSizer>>(v); }

// Slots of files before this store tile-set indices instead of identifiers.
constexpr int32_t SlotIdsVersion = 100355;
// Files before this store one level of tiles and no UpperZ.
constexpr int32_t LevelsVersion = 100563;
// Files before this number the tiles of old tile sets as they stood.
constexpr int32_t TileRelocationVersion = 100446;

// The slots of a file that stores tile-set indices: an index of a loaded set
// of the layer's type keeps it (and its identifier, for the next save); any
// other is no tile set.
inline void TakeRawSlots(TileLayer& layer, int type, const std::vector<int32_t>& raw) {
    const std::vector<TileSet>& sets = TileSets[size_t(type)];
    for (size_t slot = 0; slot < raw.size() && slot < layer.Slots.size(); ++slot) {
        const int32_t index = raw[slot];
        const bool loaded = index >= 0 && size_t(index) < sets.size();
        layer.Slots[slot] = loaded ? index : -1;
        layer.SlotIds[slot] = loaded ? sets[size_t(index)].Id : UniqueIdNone;
    }
}

// Old files show the tiles of old tile sets by their old numbers: the level-0
// cells take the numbers the tile-set reader moved them to, keeping the
// mirror bits. A cell whose slot byte names no slot is left alone.
inline void RelocateLegacyTiles(TileLayer& layer, int type, int64_t levelCells) {
    const std::vector<TileSet>& sets = TileSets[size_t(type)];
    const size_t cells = std::min({size_t(levelCells), layer.SlotGrid.size(), layer.TileGrid.size()});
    for (size_t cell = 0; cell < cells; ++cell) {
        const uint8_t slot = layer.SlotGrid[cell];
        if (slot == 0 || slot > layer.SlotCount || size_t(slot) > layer.Slots.size()) continue;
        int32_t set = layer.Slots[size_t(slot) - 1];
        // A slot read by identifier is linked later; its tile set is needed now.
        if (set == -2 && size_t(slot) <= layer.SlotIds.size())
            set = FindInList(ResourceList::TileSets, type, layer.SlotIds[size_t(slot) - 1]);
        if (set < 0 || size_t(set) >= sets.size()) continue;
        const uint8_t moved = sets[size_t(set)].Tiles[layer.TileGrid[cell] & 63].Relocation;
        if (moved != 0) layer.TileGrid[cell] = uint8_t((layer.TileGrid[cell] & 0xC0) | ((moved - 1) & 63));
    }
}

template <FieldWalker Io>
void DescribeTileLayer(Io& io, Rec<Io, TileLayer>& layer, int type, int64_t levelCells, int64_t cells) {
    io.Byte("SlotCount", layer.SlotCount);
    if constexpr (Io::Reads) {
        // A layer without slots keeps the slots it had.
        if (layer.SlotCount > 0) {
            layer.Slots.assign(layer.SlotCount, -1);
            layer.SlotIds.assign(layer.SlotCount, UniqueIdNone);
        }
    }
    if (io.From(SlotIdsVersion)) {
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
    } else if constexpr (Io::Reads) {
        std::vector<int32_t> raw(layer.SlotCount, -1);
        io.Repeat("Slots", "slot", raw.size(), [&](size_t slot) { io.Long("Slot", raw[slot]); });
        TakeRawSlots(layer, type, raw);
    }
    if (io.From(LevelsVersion)) {
        io.Grid("SlotGrid", layer.SlotGrid, cells);
        io.Grid("TileGrid", layer.TileGrid, cells);
    } else if constexpr (Io::Reads) {
        // One level is stored; the levels above it start empty.
        Bytes level;
        for (Bytes* grid : {&layer.SlotGrid, &layer.TileGrid}) {
            io.Grid(grid == &layer.SlotGrid ? "SlotGrid" : "TileGrid", level, levelCells);
            grid->assign(size_t(std::max<int64_t>(cells, 0)), 0);
            std::copy(level.begin(), level.begin() + std::min<ptrdiff_t>(ptrdiff_t(level.size()), ptrdiff_t(grid->size())),
                      grid->begin());
        }
    }
    if constexpr (Io::Reads) {
        if (!io.From(TileRelocationVersion)) RelocateLegacyTiles(layer, type, levelCells);
    }
}

// The identifier a file before 100469 did not store: the four built-in
// interfaces by name, a new one for any other.
inline void MakeLegacyMapId(GameMap& map) {
    const QString name = map.Name.toLower();
    const QString builtIn[] = {QStringLiteral("hud"), QStringLiteral("loading"), QStringLiteral("char"),
                               QStringLiteral("vehicle")};
    for (uint8_t i = 0; i < 4; ++i) {
        if (name == builtIn[i]) {
            FillUniqueId(map.Id, uint8_t(i + 1));
            return;
        }
    }
    NewUniqueId(map.Id);
}

// The grids the header does not store, sized to the map (contents zero):
// collision and path-finding cells of GridCellSize units.
inline void SizeRunTimeGrids(GameMap& map) {
    const int32_t cellSize = GameSettings.GridCellSize;
    const int64_t k = cellSize > 0 && cellSize <= 32 ? 32 / cellSize : 2;
    const int64_t cells = MapCellCount(map);
    const int64_t size = cells > 0 ? cells * k * k : 0;
    map.PathGrid.assign(size_t(size), 0);
    map.CollisionGrid.assign(size_t(size), 0);
}

template <FieldWalker Io>
void DescribeImageLayers(Io& io, const char* name, Rec<Io, std::vector<ImageLayer>>& layers) {
    io.List(name, "image layer", layers, MinImageLayerBytes, [&](Rec<Io, ImageLayer>& layer) {
        io.Reference("EffectId", ResourceList::Effects, 0, layer.Effect, layer.EffectId);
        if constexpr (Io::Reads) ResetPlaybackOf(layer.Playback, layer.Effect, layer.EffectId);
        io.Single("ScrollX", layer.ScrollX);
        io.Single("ScrollY", layer.ScrollY);
        io.Single("SpeedX", layer.SpeedX);
        io.Single("SpeedY", layer.SpeedY);
        io.Byte("TileHorizontal", layer.TileHorizontal);
        io.Byte("TileVertical", layer.TileVertical);
    });
}

// What a saved game adds to the settings: the map's run-time state.
template <FieldWalker Io>
void DescribeMapRunTimePart(Io& io, Rec<Io, GameMap>& map) {
    io.Byte("Alarm", map.Alarm);
    if (io.From(100459)) {
        io.Long("SelectedField", map.SelectedField);
    } else {
        io.Default(map.SelectedField, -1);
    }
    if (io.From(100511)) {
        io.Long("SavedStateA", map.SavedStateA);
        io.Long("SavedStateB", map.SavedStateB);
    }
    if (io.From(100531)) io.Byte("ResetRequest", map.ResetRequest);
    io.Long("MapTime", map.MapTime);
    if (io.From(100672)) io.Boolean("Preloaded", map.Preloaded);
    if (io.From(100710)) {
        io.Single("ScreenX", map.ScreenX);
        io.Single("ScreenY", map.ScreenY);
    }
}

// Each door read is entered in the bucket of its position; a door the
// grid does not reach (placed outside the map) stays in none rather than
// fail the whole map.
inline void EnterDoorsInBuckets(GameMap& map) {
    for (size_t i = 0; i < map.Doors.size(); ++i)
        if (MapBucket* bucket = DoorBucket(map, map.Doors[i])) UpdateIndexList(bucket->Doors, int32_t(i), false);
}

// What follows the read of a field: its layout for the game's screen, its
// start state and style, and its effect's playback.
inline void FinishField(const FieldForm& form, GameMap& map, size_t index) {
    FinishReadField(map, int32_t(index), form);
    InterfaceField& field = map.Fields[index];
    ResetPlaybackOf(field.EffectPlayback, field.EffectIndex, field.EffectId);
}

}  // namespace map_fields

// The descriptions below use the helpers above unqualified.
using namespace map_fields;

template <FieldWalker Io>
void DescribeMapHeader(Io& io, Rec<Io, GameMap>& map) {
    if (io.From(100469)) {
        io.Id("Id", map.Id);
    } else if constexpr (Io::Reads) {
        MakeLegacyMapId(map);
    }
    if (io.From(100667)) {
        io.MapName("ParentMap", map.ParentMap);
    } else if constexpr (Io::Reads) {
        if (io.From(100471)) {
            // Named by its identifier; the name stays as the record had it.
            io.Id("ParentMapId", map.ParentMap.Id);
            map.ParentMap.Kind = -4;
        } else {
            map.ParentMap = MapReference{};
        }
    }
    if (io.From(100633)) {
        io.Text("DisplayName", map.DisplayName);
    } else {
        io.Default(map.DisplayName, map.Name);
    }
    if constexpr (Io::Reads) map.SavedDisplayName = map.DisplayName;
    if (io.From(100676)) {
        io.Long("HeaderFlags", map.HeaderFlags);
    } else {
        io.Default(map.HeaderFlags, 0);
    }
    io.Long("UpperX", map.UpperX);
    io.Long("UpperY", map.UpperY);
    if (io.From(LevelsVersion)) {
        io.Long("UpperZ", map.UpperZ);
    } else {
        io.Default(map.UpperZ, 11);
    }
    // A map without columns or rows stores no tile layers.
    if (map.UpperX < 0 || map.UpperY < 0) return;
    const int64_t cells = MapCellCount(map);
    const int64_t levelCells = (int64_t(map.UpperX) + 1) * (int64_t(map.UpperY) + 1);
    for (int type = 0; type < TileSetTypeCount; ++type) {
        io.Record(TileLayerNames[type],
                  [&] { DescribeTileLayer(io, map.TileLayers[size_t(type)], type, levelCells, cells); });
    }
    // Sized once the file has shown it holds the tiles of a map this size.
    if constexpr (Io::Reads) SizeRunTimeGrids(map);
}

// The sun's parts as the renderer takes them: blue (the lowest byte), green,
// red and the stored alpha, each 0..1.
inline void SetSunComponents(GameMap& map, uint8_t alpha) {
    const uint32_t color = uint32_t(map.SunColor);
    map.SunComponents = {float(color & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                         float((color >> 16) & 0xFF) / 255.0f, float(alpha) / 255.0f};
}

// An old count of particles for the whole map as a number per cell.
inline float ParticlesPerCell(const GameMap& map, int32_t count) {
    const double cells = (double(map.UpperX) + 1) * (double(map.UpperY) + 1);
    return cells > 0 ? float((double(count) + 1) / cells) : 0.0f;
}

// An old file names its music by the sound's name: the last sound of that
// name, compared in lower case.
inline void TakeMusicByName(GameMap& map, const QString& name) {
    map.Music = -1;
    const QString wanted = name.toLower();
    for (size_t i = 0; i < Sounds.size(); ++i) {
        if (Sounds[i].Name.toLower() != wanted) continue;
        map.Music = int32_t(i);
        map.MusicId = Sounds[i].Id;
    }
}

// An effect reference an old file stores as an unused Long.
template <FieldWalker Io>
void SkipLegacyEffect(Io& io, const char* name, int32_t& effect, UniqueId& id) {
    int32_t unused = 0;
    io.Long(name, unused);
    effect = -1;
    id = UniqueIdNone;
}

template <FieldWalker Io>
void DescribeMapBody(Io& io, Rec<Io, GameMap>& map) {
    if (io.From(100431)) {
        io.Byte("Shown", map.Shown);
        io.Boolean("IsInterface", map.IsInterface);
    } else {
        io.Default(map.Shown, 0);
        io.Default(map.IsInterface, false);
    }
    if (io.From(100677)) {
        io.Long("DesignWidth", map.DesignWidth);
        io.Long("DesignHeight", map.DesignHeight);
    }
    if constexpr (Io::Reads) {
        if (map.IsInterface && (!io.From(100677) || map.DesignWidth == 0 || map.DesignHeight == 0)) {
            map.DesignWidth = io.form.Context.ScreenWidth;
            map.DesignHeight = io.form.Context.ScreenHeight;
        }
    }
    if (io.From(100474)) {
        io.Long("SunColor", map.SunColor);
        // The stored alpha is kept, so that a save writes back what was read.
        if constexpr (Io::Reads) {
            const uint8_t alpha = uint8_t(uint32_t(map.SunColor) >> 24);
            SetSunComponents(map, alpha);
        }
    } else if constexpr (Io::Reads) {
        std::array<uint8_t, 3> rgb{};
        io.ByteArray("SunColor", rgb);
        map.SunColor = int32_t(0xFF000000u | uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16);
        if (map.IsInterface) map.SunColor = -1;
        SetSunComponents(map, 255);
    }
    if (io.From(100669)) {
        io.Long("Priority", map.Priority);
    } else {
        io.Default(map.Priority, 0);
    }
    if (io.From(100568)) {
        io.Byte("ChangeMusic", map.ChangeMusic);
    } else {
        io.Default(map.ChangeMusic, 1);
    }
    if (io.From(100405)) {
        io.Reference("MusicId", ResourceList::Sounds, 0, map.Music, map.MusicId);
    } else if constexpr (Io::Reads) {
        map.MusicId = UniqueIdNone;
        map.Music = -1;
        if (io.From(100347)) {
            QString name;
            io.Text("Music", name);
            TakeMusicByName(map, name);
        }
    }
    if constexpr (Io::Reads) {
        if (!io.From(100463) && map.IsInterface) {
            map.Music = -1;
            map.MusicId = UniqueIdNone;
        }
    }
    if (io.From(100349)) {
        io.Single("Wind", map.Wind);
        if (io.From(100429)) {
            io.Single("Clouds", map.Clouds);
        } else if constexpr (Io::Reads) {
            int32_t count = 0;
            io.Long("Clouds", count);
            map.Clouds = ParticlesPerCell(map, count);
        }
        for (size_t i = 0; i < map.CloudEffects.size(); ++i) {
            if (io.From(100355)) {
                if (i == 0 || io.From(100350))
                    io.Reference(CloudEffectNames[i], ResourceList::Effects, 0, map.CloudEffects[i],
                                 map.CloudEffectIds[i]);
            } else if constexpr (Io::Reads) {
                if (i == 0 || io.From(100350)) SkipLegacyEffect(io, CloudEffectNames[i], map.CloudEffects[i],
                                                            map.CloudEffectIds[i]);
            }
            if constexpr (Io::Reads) {
                if (i > 0 && !io.From(100350)) {
                    map.CloudEffects[i] = -1;
                    map.CloudEffectIds[i] = UniqueIdNone;
                }
            }
        }
        io.Single("CloudMinSpeed", map.CloudMinSpeed);
        io.Single("CloudMaxSpeed", map.CloudMaxSpeed);
        if (io.From(100350)) {
            io.Single("CloudSizeVariation", map.CloudSizeVariation);
            io.Byte("CloudMinOpacity", map.CloudMinOpacity);
            io.Byte("CloudMaxOpacity", map.CloudMaxOpacity);
            // The vertical flip is stored before the horizontal one.
            io.Byte("CloudFlipVertical", map.CloudFlipVertical);
            io.Byte("CloudFlipHorizontal", map.CloudFlipHorizontal);
        }
    } else if constexpr (Io::Reads) {
        map.CloudEffects = {-1, -1, -1};
        map.CloudEffectIds = {};
        map.Wind = 0;
        map.Clouds = 0;
        map.CloudMinOpacity = 255;
        map.CloudMaxOpacity = 255;
    }
    if (io.From(100379)) {
        if (io.From(100429)) {
            io.Single("Rain", map.Rain);
        } else if constexpr (Io::Reads) {
            int32_t count = 0;
            io.Long("Rain", count);
            map.Rain = ParticlesPerCell(map, count);
        }
        io.Reference("RainEffectId", ResourceList::Effects, 0, map.RainEffect, map.RainEffectId);
        io.Single("RainMinSpeed", map.RainMinSpeed);
        io.Single("RainMaxSpeed", map.RainMaxSpeed);
        io.Single("RainSizeVariation", map.RainSizeVariation);
        if (io.From(100556)) {
            io.Single("RainMoveVariation", map.RainMoveVariation);
        } else {
            io.Default(map.RainSizeVariation, 0);
            io.Default(map.RainMoveVariation, 0);
        }
        io.Byte("RainMinOpacity", map.RainMinOpacity);
        io.Byte("RainMaxOpacity", map.RainMaxOpacity);
    } else {
        io.Default(map.RainEffect, -1);
        io.Default(map.RainEffectId, UniqueIdNone);
        io.Default(map.Rain, 0);
        io.Default(map.RainMinSpeed, 0.002f);
        io.Default(map.RainMaxSpeed, 0.002f);
        io.Default(map.RainMinOpacity, 255);
        io.Default(map.RainMaxOpacity, 255);
        io.Default(map.RainMoveVariation, 0);
    }
    if (io.From(100420)) {
        io.Byte("FogOn", map.FogOn);
        io.Long("FogColor", map.FogColor);
        io.Single("FogStart", map.FogStart);
        io.Single("FogEnd", map.FogEnd);
    } else {
        io.Default(map.FogOn, 0);
        io.Default(map.FogColor, -1);
        io.Default(map.FogStart, 400);
        io.Default(map.FogEnd, 800);
    }
    if constexpr (Io::Reads) {
        if (!io.From(100487) && map.FogStart > map.FogEnd) map.FogOn = 0;
    }
    if (io.From(100496)) {
        io.Byte("FreeCamera", map.FreeCamera);
        io.Byte("Paused", map.Paused);
    } else {
        io.Default(map.FreeCamera, 0);
        io.Default(map.Paused, 0);
    }
    if (io.From(100517)) {
        io.Byte("AutoReload", map.AutoReload);
    } else {
        io.Default(map.AutoReload, 0);
    }
    if (io.From(100507)) {
        // A map's variables store their names and values; their flag is not stored.
        io.List("Variables", "variable", map.Variables, MinVariableBytes, [&](Rec<Io, ObjectVariable>& variable) {
            io.Symbol("Symbol", variable.Symbol);
            io.Value("Value", variable.Value);
        });
    } else {
        io.Default(map.Variables, {});
    }
    if (io.From(100509)) {
        io.Long("SelectorField", map.SelectorField);
    } else {
        io.Default(map.SelectorField, -1);
    }
    if (io.From(100576)) {
        io.Long("CancelField", map.CancelField);
    } else {
        io.Default(map.CancelField, -1);
    }
    if (io.From(100510)) {
        io.Long("SelectorOffsetX", map.SelectorOffsetX);
        io.Long("SelectorOffsetY", map.SelectorOffsetY);
    } else {
        io.Default(map.SelectorOffsetX, 0);
        io.Default(map.SelectorOffsetY, 0);
    }
    if (io.From(100511)) {
        io.Single("SelectorSpeed", map.SelectorSpeed);
        if constexpr (Io::Reads) {
            if (!io.From(100512)) map.SelectorSpeed /= 32;
        }
    } else {
        io.Default(map.SelectorSpeed, 0.01f);
    }
    if (io.From(100520)) {
        io.Record("ScrollingRectangle", [&] {
            io.Long("x1", map.ScrollingRectangle.x1);
            io.Long("y1", map.ScrollingRectangle.y1);
            io.Long("x2", map.ScrollingRectangle.x2);
            io.Long("y2", map.ScrollingRectangle.y2);
        });
    }
    if (io.From(100534)) {
        io.Long("BackgroundColor1", map.BackgroundColor1);
        io.Long("BackgroundColor2", map.BackgroundColor2);
    } else {
        io.Default(map.BackgroundColor1, int32_t(0xFF000000u));
        io.Default(map.BackgroundColor2, int32_t(0xFF000000u));
    }
    if (io.From(100533)) {
        DescribeImageLayers(io, "Backgrounds", map.Backgrounds);
        DescribeImageLayers(io, "Foregrounds", map.Foregrounds);
    } else {
        io.Default(map.Backgrounds, {});
        io.Default(map.Foregrounds, {});
    }
    if (io.From(100568)) {
        io.Long("ViewMode", map.ViewMode);
    } else {
        io.Default(map.ViewMode, 0);
    }
    if (io.From(100686)) {
        io.ByteArray("Boundaries", map.Boundaries);
    } else if constexpr (Io::Reads) {
        map.Boundaries.fill(1);
    }
    if (io.From(100542)) {
        DescribeScripts(io, map.Scripts);
    } else if constexpr (Io::Reads) {
        // Script 0 from 100415, script 1 from 100500; the others keep what they held.
        if (io.From(100415)) io.Script(ScriptNames[MapPlayerEnters], map.Scripts[MapPlayerEnters]);
        if (io.From(100500)) io.Script(ScriptNames[MapPlayerCancels], map.Scripts[MapPlayerCancels]);
    }
    if (io.Saved()) {
        DescribeMapRunTimePart(io, map);
    } else {
        io.Default(map.SelectedField, -1);
    }
    if constexpr (Io::Reads) {
        if (!io.From(MovedTilesVersion)) ReplaceMovedLegacyTiles(map);
        // No weather until the weather builder makes it.
        map.CloudParticleUpper = -1;
        map.RainParticleUpper = -1;
    }
}

template <FieldWalker Io>
void DescribeMapObjectLists(Io& io, Rec<Io, GameMap>& map) {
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
    io.List("Doors", "door", map.Doors, MinDoorBytes(version), [&](Rec<Io, Door>& door) { DescribeDoor(io, door); });
    if constexpr (ReadsFile) EnterDoorsInBuckets(map);
    io.List("Zones", "zone", map.Zones, MinZoneBytes(version), [&](Rec<Io, Zone>& zone) { DescribeZone(io, zone); });
    if constexpr (ReadsFile) {
        // A map read for play is closed by four border walls, unless it has no
        // boxes; a saved game stores the walls among its boxes.
        const bool borders = io.form.Playing() && !io.Saved();
        const int32_t stored = ReadLegacyCount(io, "BlockingBoxes", MinBlockingBoxBytes(version));
        const size_t first = borders && stored > 0 ? 4 : 0;
        map.BlockingBoxes.assign(first + size_t(stored), BlockingBox{});
        if (first > 0) MakeBorderWalls(map, map.BlockingBoxes.data());
        io.Repeat("BlockingBoxes", "blocking box", size_t(stored),
                  [&](size_t i) { DescribeBlockingBox(io, map.BlockingBoxes[first + i]); });
    } else {
        io.List("BlockingBoxes", "blocking box", map.BlockingBoxes, MinBlockingBoxBytes(version),
                [&](Rec<Io, BlockingBox>& box) { DescribeBlockingBox(io, box); });
    }
    if (version >= LegacyDynamicObjectsUntil) {
        io.List("Actors", "actor", map.Actors, MinActorBytes(version),
                [&](Rec<Io, Actor>& actor) { DescribeActor(io, actor); });
    } else if constexpr (ReadsFile) {
        const int32_t count = ReadLegacyCount(io, "Actors", MinActorBytes(version));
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
    io.List("PickUps", "pick-up", map.PickUps, MinPickUpBytes(version),
            [&](Rec<Io, PickUp>& pickUp) { DescribePickUp(io, pickUp); });
    io.List("Lights", "light", map.Lights, MinLightBytes(version), [&](Rec<Io, Light>& light) { DescribeLight(io, light); });
    if constexpr (ReadsFile) {
        for (size_t i = 0; i < map.Lights.size(); ++i) BucketLight(map, int32_t(i), false);
    }
    if (version >= 100546) {
        io.List("Speakers", "speaker", map.Speakers, MinSpeakerBytes(version),
                [&](Rec<Io, Speaker>& speaker) { DescribeSpeaker(io, speaker); });
    } else {
        io.Default(map.Speakers, {});
    }
    if (io.Saved()) {
        io.List("Bullets", "bullet", map.Bullets, MinBulletBytes(version),
                [&](Rec<Io, Bullet>& bullet) { DescribeBullet(io, bullet); });
    } else {
        io.Default(map.Bullets, {});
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
        io.List("SpawnPoints", "spawn point", map.SpawnPoints, MinSpawnPointBytes(version),
                [&](Rec<Io, SpawnPoint>& spawnPoint) { DescribeSpawnPoint(io, spawnPoint); });
    } else {
        io.Default(map.SpawnPoints, {});
    }
    if (version >= LegacyDynamicObjectsUntil) {
        io.List("Fields", "field", map.Fields, MinFieldBytes(version), [&](Rec<Io, InterfaceField>& field) {
            DescribeField(io, field);
            if constexpr (ReadsFile) FinishField(io.form, map, size_t(&field - map.Fields.data()));
        });
    } else if constexpr (ReadsFile) {
        if (version >= 100433) {
            const int32_t count = ReadLegacyCount(io, "Fields", MinFieldBytes(version));
            map.Fields.resize(convertedFields + size_t(count));
            io.Repeat("Fields", "field", size_t(count),
                      [&](size_t i) {
                          DescribeField(io, map.Fields[convertedFields + i]);
                          FinishField(io.form, map, convertedFields + i);
                      });
        }
    }
    if constexpr (Io::Reads) {
        // A selected field the map no longer holds is none.
        if (map.SelectedField > UpperBoundOf(map.Fields)) map.SelectedField = -1;
        if constexpr (ReadsFile) {
            if (io.form.Playing()) FitDoorsIntoWalls(map);
        }
    }
}

template <FieldWalker Io>
void DescribeMapObjects(Io& io, Rec<Io, GameMap>& map) {
    if constexpr (std::is_same_v<Io, FieldReader>) {
        // The old objects' conversions that depend on the map (side view,
        // interface); the reader's form names it however the walk ends.
        const MapBeingReadScope beingRead(io.form, &map);
        DescribeMapObjectLists(io, map);
    } else {
        DescribeMapObjectLists(io, map);
    }
}

}  // namespace tk
