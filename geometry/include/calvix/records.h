#pragma once

// The records that cross between the programs and the Calvix library.
// Plain data only: the library knows nothing of Qt or the engine, and the
// engine uses these very records so that no call has to convert them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace calvix {

// Six Longs; the box covers x from x1 up to but not including x2, likewise y and z.
struct CollisionBox {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, z1 = 0, z2 = 0;
    bool operator==(const CollisionBox&) const = default;
};

// Four Longs; the line tests read it as the segment (x1, y1)-(x2, y2).
struct CollisionRect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const CollisionRect&) const = default;
};

// One polygon point: a pair of Longs.
struct ShapePoint {
    int32_t x = 0, y = 0;
    bool operator==(const ShapePoint&) const = default;
};

// The collision of actors, sprites and tiles. The stored "point upper bound"
// is points.size() - 1.
struct CollisionShape {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, z1 = 0, z2 = 0;
    std::vector<ShapePoint> points;
    int32_t polygonHeight = 0;
    uint8_t rotates = 0;
    bool operator==(const CollisionShape&) const = default;
};

// Step directions of a path, from a cell to the next (x grows east, y south).
enum DirectionCode : uint8_t {
    DirectionWest = 0,
    DirectionNorthWest = 1,
    DirectionNorth = 2,
    DirectionNorthEast = 3,
    DirectionEast = 4,
    DirectionSouthEast = 5,
    DirectionSouth = 6,
    DirectionSouthWest = 7,
    DirectionNone = 8,
};

// A read-only three-dimensional byte grid indexed (column, row, layer), the
// column varying fastest: the byte of (x, y, layer) is at
// (layer * rows + y) * columns + x. `data` holds columns * rows * layers bytes.
struct ConstGridView {
    const uint8_t* data = nullptr;
    int32_t columns = 0, rows = 0, layers = 0;
};

// The same view over a grid the library may paint.
struct GridView {
    uint8_t* data = nullptr;
    int32_t columns = 0, rows = 0, layers = 0;

    operator ConstGridView() const { return {data, columns, rows, layers}; }
};

// The head of a map that the grid tests read, filled by the caller per call.
// UpperX/UpperY/UpperZ are the highest cell indices (cells - 1) of the map;
// Boundaries are west, north, east, south, floor (not read), ceiling.
struct MapHead {
    int32_t UpperX = -1, UpperY = -1, UpperZ = -1;
    ConstGridView CollisionGrid;
    std::array<uint8_t, 6> Boundaries{};
};

// The library's meshes and model textures are kept in its own tables and
// named in the records by number: a copied record names the same object,
// and whichever copy unloads first releases it; the others then find
// nothing to release or draw. 0 names nothing; numbers are never reused.
using MeshHandle = uint32_t;
using ModelTextureHandle = uint32_t;
// A picture's texture is kept in its maker's table the same way and named by
// number; 0 names nothing.
using TextureHandle = uint32_t;

// GraphicKind
enum GraphicKind : uint8_t { GraphicNone = 0, GraphicPicture = 1, GraphicModel = 2 };

// One texture of a model.
struct ModelTexture {
    std::u16string tgmtName;
    std::array<uint8_t, 16> tgmtData{};
    std::vector<uint8_t> tgmtPicture;
    ModelTextureHandle tgmtTexture = 0;  // run time only, made and released by the library
};

// One picture or three-dimensional model. The stored upper bound of
// tgModelTextures is tgModelTextures.size() - 1.
struct Graphic {
    std::vector<uint8_t> tgModel;
    std::vector<ModelTexture> tgModelTextures;
    MeshHandle tgMesh = 0;  // run time only, the library's from ModelLoad or ModelImport to ModelUnload
    std::vector<uint8_t> tgPicture;
    TextureHandle tgTexture = 0;  // run time only
    uint8_t tgKind = GraphicNone;

    int32_t tgModelTextureUBound() const { return static_cast<int32_t>(tgModelTextures.size()) - 1; }
};

}  // namespace calvix
