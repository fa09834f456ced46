#pragma once

// MapData: the per-call view of a map's collision grid for the grid tests.

#include <calvix/records.h>

#include <array>
#include <cstdint>

namespace calvix::detail {

struct MapData {
    const uint8_t* data = nullptr;
    int64_t columns = 0, rows = 0;        // the grid's own extents, used for indexing
    int64_t width = 0, height = 0;        // in cells, from the map head
    int64_t lookColumns = 0, lookRows = 0, lookLayers = 0;  // cells both agree exist
    float top = 0;                        // the map's height in world units
    std::array<uint8_t, 6> boundaries{};
    int32_t cellSize = 32;
    int shift = 5;
    int32_t heightLimit = 256;
};

MapData MakeMapData(const MapHead& map);

}  // namespace calvix::detail
