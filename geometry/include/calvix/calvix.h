#pragma once

// The exports of libcalvix.so. Argument orders differ between like exports
// and are part of the interface. The intersection family answers -1 for a
// hit and 0 otherwise; nothing here raises: the geometry exports report
// nothing (impossible inputs give no hit, nothing painted or no path), the
// model exports answer failure or write a line to stderr.
//
// Positions, sizes and heights are world units (a map cell is 32 units);
// angles are radians; colours are packed ARGB, blue in the low byte.

#include <calvix/records.h>

#include <cstdint>
#include <span>
#include <vector>

#define CALVIX_API __attribute__((visibility("default")))

namespace tk::gfx {
class Device;
}

namespace calvix {

// ---- State ----------------------------------------------------------------

// Sets the grid cell size and the height limit of the grid tests. A cell
// size that is not a positive divisor of 32 is refused (the old one stays);
// the height limit is taken either way. Before any call the cell size is 32
// and the height limit 256.
CALVIX_API void MathInit(int32_t cellSize, int32_t heightLimit);

// ---- Shape intersection -----------------------------------------------------

CALVIX_API int16_t IntersectRectRect(const CollisionBox& boxA, float angleA, const CollisionBox& boxB,
                                     float angleB);
CALVIX_API int16_t IntersectRectLine(const CollisionBox& box, float angle, const CollisionRect& segment,
                                     float segmentHeight);
CALVIX_API int16_t IntersectPolyRect(std::span<const ShapePoint> points, float angle, float x, float y, float z,
                                     int32_t polygonHeight, float scaleX, float scaleY, float scaleZ,
                                     const CollisionBox& box, float boxAngle);
CALVIX_API int16_t IntersectPolyLine(std::span<const ShapePoint> points, float angle, float x, float y, float z,
                                     int32_t polygonHeight, float scaleX, float scaleY, float scaleZ,
                                     const CollisionRect& segment, float segmentHeight);
CALVIX_API int16_t IntersectPolyPoly(std::span<const ShapePoint> pointsA, float angleA, float xA, float yA,
                                     float zA, int32_t heightA, float scaleXA, float scaleYA, float scaleZA,
                                     std::span<const ShapePoint> pointsB, float angleB, float xB, float yB,
                                     float zB, int32_t heightB, float scaleXB, float scaleYB, float scaleZB);
CALVIX_API int16_t IntersectCollisionRect(const CollisionShape& shape, float x, float y, float z, float angle,
                                          float scaleX, float scaleY, float scaleZ, const CollisionBox& box,
                                          float boxAngle);
CALVIX_API int16_t IntersectCollisionLine(const CollisionShape& shape, float angle, float x, float y, float z,
                                          float scaleX, float scaleY, float scaleZ, const CollisionRect& segment,
                                          float segmentHeight);
CALVIX_API int16_t IntersectCollisionCollision(const CollisionShape& shapeA, float xA, float yA, float zA,
                                               float angleA, float scaleXA, float scaleYA, float scaleZA,
                                               const CollisionShape& shapeB, float xB, float yB, float zB,
                                               float angleB, float scaleXB, float scaleYB, float scaleZB);

// ---- Grid intersection ------------------------------------------------------

CALVIX_API int16_t IntersectArrayRect(const MapHead& map, const CollisionBox& box, float angle);
CALVIX_API int16_t IntersectArrayLine(const MapHead& map, const CollisionRect& segment, float z,
                                      int32_t segmentHeight);
CALVIX_API int16_t IntersectArrayCollision(const MapHead& map, const CollisionShape& shape, float angle, float z,
                                           float x, float y, float scaleX, float scaleY, float scaleZ);

// ---- Grid painting ----------------------------------------------------------

CALVIX_API void PaintArrayRect(const GridView& grid, const CollisionBox& box, float angle, uint8_t value);
CALVIX_API void PaintArrayPoly(const GridView& grid, std::span<const ShapePoint> points, float angle, int32_t x,
                               int32_t y, int32_t z, float scaleX, float scaleY, float scaleZ, uint8_t value);
CALVIX_API void PaintArrayCollision(const GridView& grid, const CollisionShape& shape, float angle, int32_t x,
                                    int32_t y, int32_t z, float scaleX, float scaleY, float scaleZ,
                                    uint8_t value);

// ---- Path-finding -----------------------------------------------------------

// The DirectionCodes of the path from the start's cell, empty when there is none.
CALVIX_API std::vector<uint8_t> AIFindPath(const ConstGridView& grid, int32_t x0, int32_t y0, int32_t z0,
                                           int32_t x1, int32_t y1, int32_t z1, const CollisionBox& mover,
                                           uint8_t flying, bool nearest);
// The first DirectionCode of the path, DirectionNone when there is none.
CALVIX_API uint8_t AIFindNext(const ConstGridView& grid, int32_t x0, int32_t y0, int32_t z0, int32_t x1,
                              int32_t y1, int32_t z1, const CollisionBox& mover, uint8_t flying);

// ---- Colours ----------------------------------------------------------------

CALVIX_API int32_t ColorModulate(int32_t a, int32_t b);
CALVIX_API int32_t ColorAverage(int32_t a, int32_t b);
CALVIX_API int32_t ColorLerp(int32_t a, int32_t b, float t);

// ---- Models -----------------------------------------------------------------
//
// Models are stored as .x data (tgModel) and the image files of their
// textures (tgModelTextures). The library keeps the Mesh and the texture
// objects it makes for a Graphic until ModelUnload. A failed check of the
// library's own is written to stderr as "Assertion: <check> in GraphicsQel".

// Keeps the device (the caller keeps it alive until GraphicsTerminate) and
// starts the model readers: 1, or 0 when they could not start.
CALVIX_API int32_t GraphicsInit(tk::gfx::Device* device);
// Stops the model readers; the device is not touched. Harmless twice.
CALVIX_API void GraphicsTerminate();
// Reads a model file (FBX, DXF, 3DS, OBJ, COLLADA or .x, chosen by its first
// byte) into the Graphic's Mesh and ModelTextures: -1, or 0 when it was not
// read, with one line to stderr naming the file and why ("ModelImport:
// "<file>": <reason>."). A Mesh the Graphic held is unloaded first.
CALVIX_API int32_t ModelImport(const char* fileName, Graphic& graphic);
// Writes the Graphic's Mesh as a .x file, replacing the file only once the
// whole of it is written: -1, or 0 when nothing was written.
CALVIX_API int32_t ModelExport(const char* fileName, const Graphic& graphic);
// Builds the drawable Mesh of the .x data in tgModel, unloading one the
// Graphic held. When the data does not load the Graphic holds no mesh.
CALVIX_API void ModelLoad(Graphic& graphic);
// Draws each section of a loaded Graphic with the colour (red, green, blue,
// alpha) on the caller's vertex shader, transforms and pixel shader. A
// Graphic without a drawable Mesh draws nothing.
CALVIX_API void ModelDraw(const Graphic& graphic, float red, float green, float blue, float alpha);
// Releases the Mesh and every texture object of the Graphic; names and
// picture bytes stay. Harmless on a Graphic that holds none.
CALVIX_API void ModelUnload(Graphic& graphic);

}  // namespace calvix
