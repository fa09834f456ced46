#pragma once

// Builds map and interface files of older versions, field by field from the
// version gates of the header and the settings, independently of the
// readers and writers under test. The object-list section is passed in as
// bytes, so that each kind of object can be built by its own tests.

#include "engine/base/types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tk::testing {

// The versions the tests build, one per stretch of the gate tables.
inline constexpr int32_t LegacyMapVersions[] = {100300, 100339, 100400, 100440, 100500, 100600, 100635, 100711};

struct LegacyTileLayerValues {
    std::vector<UniqueId> SlotIds;  // files from 100355
    std::vector<int32_t> RawSlots;  // files before 100355: tile-set indices
    // Level 0 only before 100563, every level from then on.
    Bytes SlotGrid, TileGrid;
};

struct LegacyImageLayerValues {
    UniqueId EffectId;
    float ScrollX = 0, ScrollY = 0, SpeedX = 0, SpeedY = 0;
    uint8_t TileHorizontal = 0, TileVertical = 0;
};

// What a builder stores; a field that a version does not hold is left out
// (the old forms of a field have their own members).
struct LegacyMapValues {
    // header
    UniqueId Id;
    QString ParentName;   // from 100667
    UniqueId ParentId;    // 100471 to 100666
    QString DisplayName;  // from 100633
    int32_t HeaderFlags = 0;
    int32_t UpperX = 0, UpperY = 0, UpperZ = 0;  // UpperZ from 100563
    std::array<LegacyTileLayerValues, 3> Layers;
    // settings
    uint8_t Shown = 0;
    bool IsInterface = false;
    int32_t DesignWidth = 0, DesignHeight = 0;
    uint32_t SunColor = 0;  // three bytes before 100474
    int32_t Priority = 0;
    uint8_t ChangeMusic = 0;
    UniqueId MusicId;   // from 100405
    QString MusicName;  // 100347 to 100404
    float Wind = 0;
    float Clouds = 0;        // from 100429
    int32_t CloudCount = 0;  // before 100429
    std::array<UniqueId, 3> CloudEffectIds{};  // from 100355
    std::array<int32_t, 3> CloudEffectLongs{};  // before 100355
    float CloudMinSpeed = 0, CloudMaxSpeed = 0, CloudSizeVariation = 0;
    uint8_t CloudMinOpacity = 0, CloudMaxOpacity = 0, CloudFlipVertical = 0, CloudFlipHorizontal = 0;
    float Rain = 0;
    int32_t RainCount = 0;
    UniqueId RainEffectId;
    float RainMinSpeed = 0, RainMaxSpeed = 0, RainSizeVariation = 0, RainMoveVariation = 0;
    uint8_t RainMinOpacity = 0, RainMaxOpacity = 0;
    uint8_t FogOn = 0;
    int32_t FogColor = 0;
    float FogStart = 0, FogEnd = 0;
    uint8_t FreeCamera = 0, Paused = 0, AutoReload = 0;
    std::vector<std::pair<QString, int32_t>> Variables;
    int32_t SelectorField = 0, CancelField = 0, SelectorOffsetX = 0, SelectorOffsetY = 0;
    float SelectorSpeed = 0;
    std::array<int32_t, 4> ScrollingRectangle{};
    int32_t BackgroundColor1 = 0, BackgroundColor2 = 0;
    std::vector<LegacyImageLayerValues> Backgrounds, Foregrounds;
    int32_t ViewMode = 0;
    std::array<uint8_t, 6> Boundaries{};
    std::array<Bytes, 6> Scripts;  // stored event-script blocks
};

// A 3 x 2 map (two levels from 100563) with every field a distinct value,
// the tiles of each layer in one slot whose tile set has the identifier of
// 16 bytes 0x10 + layer; scripts are blocks holding distinct texts.
LegacyMapValues DistinctLegacyMapValues(int32_t version);

Bytes BuildLegacyMapHeader(int32_t version, const LegacyMapValues& values);
Bytes BuildLegacyMapBody(int32_t version, const LegacyMapValues& values);
// Every object list of the version, empty.
Bytes EmptyLegacyObjectLists(int32_t version);
// The version, the header, the settings and the given object lists.
Bytes BuildLegacyMap(int32_t version, const LegacyMapValues& values, const Bytes& objectLists);

UniqueId IdOf(uint8_t fill);

}  // namespace tk::testing
