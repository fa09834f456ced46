#pragma once

// A map or an interface (one record type) with its grids, settings and object
// lists, and the global list Maps whose index -1 is the global map.

#include "engine/language/script_records.h"
#include "engine/model/actor.h"
#include "engine/model/bullet.h"
#include "engine/model/interface_field.h"
#include "engine/model/map_objects.h"
#include "engine/model/map_records.h"
#include "engine/base/types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

enum TileSetType : int { FloorsAndWalls = 0, LowerObjects = 1, UpperObjects = 2, TileSetTypeCount = 3 };

// The tiles of one tile-set type. Grids are indexed (x, y, z), x fastest.
struct TileLayer {
    std::vector<int32_t> Slots;     // per slot a TileSets index, -1 none, -2 not found
    std::vector<UniqueId> SlotIds;  // the stored identifier of each slot's tile set
    uint8_t SlotCount = 0;
    Bytes SlotGrid;  // per cell the 1-based slot, 0 no tile
    // Per cell bits 0-5 the tile 0..63, bit 6 mirror left-right, bit 7 mirror
    // top-bottom.
    Bytes TileGrid;
    Bytes AutoTilePieces;  // floors and walls only: four pieces per cell; not stored
};

// One parallax background or foreground.
struct ImageLayer {
    int32_t Effect = -1;  // -1 none, -2 not found
    UniqueId EffectId;
    std::vector<EffectLayerState> Playback;  // run time
    float ScrollX = 0, ScrollY = 0;          // how far the layer moves with the camera
    float SpeedX = 0, SpeedY = 0;            // steady scrolling, units/ms
    uint8_t TileHorizontal = 0, TileVertical = 0;
    int32_t Clock = 0;  // run time, ms: grown as the backdrop is drawn
};

// A cloud or a rain drop of a map's weather: screen pixels relative to the
// view, speed in pixels per ms, its clock in ms, its colour and size.
struct CloudParticle {
    float X = 0, Y = 0, Speed = 0;
    int32_t Clock = 0;
    int32_t Effect = -1;
    std::vector<EffectLayerState> Playback;
    int32_t Color = 0;
    float Scale = 1;
    uint8_t FlipVertical = 0, FlipHorizontal = 0;
};
struct RainDrop {
    float X = 0, Y = 0, Speed = 0;
    int32_t Clock = 0;
    std::vector<EffectLayerState> Playback;
    int32_t Color = 0;
    float Scale = 1;
    float Angle = 0;  // radians, turned as it falls
};

// The six sides a map's Boundaries close.
enum MapSide : int { SideWest = 0, SideNorth = 1, SideEast = 2, SideSouth = 3, SideFloor = 4, SideCeiling = 5 };

// The map's event scripts, by number.
enum MapScript : int {
    MapPlayerEnters = 0,
    MapPlayerCancels = 1,
    MapNavigateLeft = 2,
    MapNavigateUp = 3,
    MapNavigateRight = 4,
    MapNavigateDown = 5,
    MapScriptCount = 6,
};

// A counted index list: Count is the index of the last entry in use (-1
// empty); entries above it are left over from removals.
struct BucketIndexList {
    std::vector<int32_t> Entries;
    int32_t Count = -1;
};

// A tile whose shape is not a whole cell, in every bucket its placed box
// overlaps: a copy of its shape and the position of its cell (x, y and layer
// times 32 units).
struct TileCollisionEntry {
    CollisionShape Shape;
    int32_t X = 0, Y = 0, Z = 0;
};

// The indices of the objects that lie in one cube of 128 units, and the
// tiles that reach into it.
struct MapBucket {
    BucketIndexList Actors, Doors, PickUps, Zones, BlockingBoxes, Lights;
    std::vector<TileCollisionEntry> Tiles;  // run time
};

// The buckets of a map, indexed (x, y, z) with x fastest; upper bounds -1
// while the grid is not made.
struct MapBucketGrid {
    int32_t UpperX = -1, UpperY = -1, UpperZ = -1;
    std::vector<MapBucket> Buckets;
};

// HeaderFlags bit: the record holds a camera-view field.
inline constexpr int32_t HasMapViewField = 1;

struct GameMap {
    int32_t UpperX = -1, UpperY = -1, UpperZ = -1;  // highest cell index; -1 no cells
    Bytes CollisionGrid;                            // run time
    std::array<uint8_t, 6> Boundaries{};            // MapSide order; non-zero closes
    std::array<TileLayer, TileSetTypeCount> TileLayers;
    std::vector<BlockingBox> BlockingBoxes;
    std::vector<Door> Doors;
    std::vector<Actor> Actors;
    std::vector<Light> Lights;
    std::vector<Speaker> Speakers;
    std::vector<Zone> Zones;
    std::vector<PickUp> PickUps;
    std::vector<SpawnPoint> SpawnPoints;
    std::vector<InterfaceField> Fields;
    int32_t HeaderFlags = 0;
    bool NotLoaded = false;  // a placeholder whose file is not read yet
    bool Preloaded = false;
    QString Name;
    QString FileName;  // run time
    QString DisplayName;
    QString SavedDisplayName;  // run time
    MapReference ParentMap;    // stored by name only
    int32_t ViewMode = 0;      // -1 keep, 0 standard, 1 top, 2 front, 3 perspective
    int32_t MapTime = 0;
    UniqueId Id;
    bool IsInterface = false;
    uint8_t Shown = 0;
    int32_t Priority = 0;
    int32_t DesignWidth = 0, DesignHeight = 0;
    int32_t SelectedField = -1;
    int32_t SelectorField = -1;
    int32_t SelectorOffsetX = 0, SelectorOffsetY = 0;
    float SelectorSpeed = 0;
    int32_t SavedStateA = 0, SavedStateB = 0;
    int32_t SelectorDistanceX = 0, SelectorDistanceY = 0;  // run time
    CollisionRect ScrollingRectangle;                      // all 0: none
    int32_t CancelField = -1;
    std::vector<float> HeightGrid;  // run time: (UpperX + 2) x (UpperY + 2) points
    bool Prepared = false;
    std::array<float, 4> SunComponents{};  // run time
    int32_t SunColor = 0;
    // Run time, made when the map is prepared: per cell corner (UpperX + 2)
    // x (UpperY + 2) x (UpperZ + 2), x fastest, the packed colour, and per
    // cell the up to four lights reaching its centre (-1 empty).
    std::vector<int32_t> LightGrid;
    std::vector<std::array<int32_t, 4>> CellLights;
    std::vector<Bullet> Bullets;  // saved games only
    float Clouds = 0;
    float Rain = 0;
    uint8_t ChangeMusic = 0;
    int32_t Music = -1;  // Sounds index, -1 none, -2 not found
    UniqueId MusicId;
    float Wind = 0;
    std::array<int32_t, 3> CloudEffects = {-1, -1, -1};
    std::array<UniqueId, 3> CloudEffectIds{};
    float CloudMinSpeed = 0, CloudMaxSpeed = 0;
    float CloudSizeVariation = 0;
    uint8_t CloudMinOpacity = 0, CloudMaxOpacity = 0;
    uint8_t CloudFlipHorizontal = 0, CloudFlipVertical = 0;
    int32_t RainEffect = -1;
    UniqueId RainEffectId;
    float RainMinSpeed = 0, RainMaxSpeed = 0;
    float RainSizeVariation = 0;
    float RainMoveVariation = 0;
    uint8_t RainMinOpacity = 0, RainMaxOpacity = 0;
    uint8_t FogOn = 0;
    int32_t FogColor = 0;
    float FogStart = 0, FogEnd = 0;
    int32_t BackgroundColor1 = 0;  // top
    int32_t BackgroundColor2 = 0;  // bottom
    std::vector<ImageLayer> Backgrounds;
    std::vector<ImageLayer> Foregrounds;
    uint8_t FreeCamera = 0;
    uint8_t Paused = 0;
    uint8_t AutoReload = 0;
    // Bit 0 reset at the end of the frame, bit 1 without the entering script,
    // bit 2 show the preparation texts.
    uint8_t ResetRequest = 0;
    std::vector<ObjectVariable> Variables;
    float ScreenX = 0, ScreenY = 0;
    Bytes PathGrid;  // run time
    uint8_t Alarm = 0;
    std::array<EventScript, MapScriptCount> Scripts;
    bool BucketGridMade = false;  // run time
    MapBucketGrid BucketGrid;     // run time
    uint8_t InView = 0;           // run time
    uint8_t InViewNext = 0;       // run time
    uint8_t FieldsRefresh = 0;    // run time: evaluate every field once
    // Run time: the upper bounds of the weather builder's cloud and rain
    // particles, -1 none.
    int32_t CloudParticleUpper = -1, RainParticleUpper = -1;
    std::vector<CloudParticle> CloudParticles;  // run time
    std::vector<RainDrop> RainDrops;            // run time
};

// The cells of a map's tile grids; 0 for a map without cells. Saturates
// rather than overflows for sizes no file can hold.
int64_t MapCellCount(const GameMap& map);

// The 1-based slot of the tile set in the map's layer of that type, or 0: for
// a negative tile-set index, for one the layer does not hold when add is
// clear, and for a new one when the layer's 255 slots are all in use (the
// user is told so once per run of the program). With add set a tile set the
// layer does not hold is appended as the next slot.
uint8_t GetMapTileSetSlot(GameMap& map, int type, int32_t tileSet, bool add);

// Maps with the global map at index -1; index i is element i + 1. Each
// record is held on its own, so it keeps its address from creation to
// removal: appending, removing or resizing moves no other record. Copying
// the list copies the records; moving it moves none of them.
class MapList {
public:
    MapList() { elements_.push_back(std::make_unique<GameMap>()); }
    // The records given, the first one the global map (none given: an empty one).
    explicit MapList(std::vector<GameMap> records);
    MapList(const MapList& other);
    MapList& operator=(const MapList& other);
    MapList(MapList&& other) noexcept;
    MapList& operator=(MapList&& other) noexcept;

    GameMap& operator[](int32_t index) {
        if (!Contains(index)) [[unlikely]]
            FailIndex();
        return *elements_[static_cast<size_t>(index) + 1];
    }
    const GameMap& operator[](int32_t index) const {
        if (!Contains(index)) [[unlikely]]
            FailIndex();
        return *elements_[static_cast<size_t>(index) + 1];
    }
    bool Contains(int32_t index) const { return index >= -1 && index <= UpperBound(); }
    // -1 when only the global map is held.
    int32_t UpperBound() const { return static_cast<int32_t>(elements_.size()) - 2; }
    // Returns the new record's index.
    int32_t Append(GameMap map = {});
    void Remove(int32_t index);
    // Keeps the records up to the new upper bound (at least -1).
    void Resize(int32_t upperBound);

    // Changes whenever a record leaves the list or moves to another index
    // (removal, resizing, assignment of the whole list), never on Append:
    // an index of the records that saw the same stamp only has the
    // appended ones to take in. Stamps are unique over every list.
    uint64_t Stamp() const { return stamp_; }

private:
    [[noreturn]] static void FailIndex();
    static uint64_t NextStamp();

    std::vector<std::unique_ptr<GameMap>> elements_;
    uint64_t stamp_ = NextStamp();
};

extern MapList Maps;

// Counts the changes to the lists a scripting ID is looked up in: maps
// added, removed, reset or renamed; actors added, removed, renamed or moved
// between maps; interface fields renamed or copied. A reference a script
// keeps is looked up again once the count has moved on. Never 0. A reset
// may give a count again that was had before: a kept reference also holds
// the stamp of the map list it was found in, which never repeats.
extern uint64_t LookupGeneration;
inline void LookupListsChanged() { ++LookupGeneration; }

// The name under which a map reference is stored: empty for none, "*" for
// any map, the target's name when resolved, the name it was read with when
// named by name and not found, so that it is written back unchanged. One
// named by identifier and never found has no name to store: it is written
// as none rather than under whatever name the record held before, as is a
// stray kind.
QString StoredMapName(const MapReference& reference);
// The same for a map named by its index alone, with the name kept beside it.
QString StoredMapName(int32_t index, const QString& keptName);

}  // namespace tk
