#pragma once

// The map editor's overlays, drawn over the shown map after the renderer
// has drawn it: zone and blocking boxes with the zones' trigger captions,
// the tool cursor (or the ghost of the tiles being placed) with its drop
// line, the actors' routes and the light, speaker and spawn markers. What
// the tool in use works on stands out; the rest is dimmed. Objects outside
// the drawn area are passed over before anything is drawn for them.

#include "engine/model/resource_records.h"

#include <calvix/records.h>

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tk {

// The map edge the map-dimension tool drags, 0-7, or NoDragEdge.
inline constexpr int32_t NoDragEdge = 8;
extern int32_t DimensionDragEdge;

// The actor whose route the route panel edits (-1 none) and the node its
// cursor is on.
extern int32_t RouteActor;
extern int32_t RouteCursor;

// The block of tiles the draw-tiles tool places, cells along x fastest,
// then y, then z; a cell of a negative tile set is empty.
struct TileStampCell {
    int32_t tileSet = -1;
    int32_t tile = 0;  // 0-63
};
struct TileStampRecord {
    int32_t sizeX = 0, sizeY = 0, sizeZ = 0;
    std::vector<TileStampCell> cells;
};
extern TileStampRecord TileStamp;
// The tile-set type (0-2) of the palette the stamp comes from.
extern int32_t TileStampType;
// The map panel's "Flip Horizontally" and "Flip Vertically", 0 or 1.
extern std::array<int32_t, 2> TilesFlip;

// The font the overlays write with: the editor's own at -2 (the script
// canvas's node font); null while it has no glyphs, which leaves the
// captions and the waiting times out.
inline constexpr int32_t OverlayFontIndex = -2;
const Font* OverlayFont();
// A waiting time in milliseconds as the route shows it; none leaves the
// waiting times out.
extern std::function<QString(int32_t)> WaitTimeText;

struct EditorOverlayGlobals {
    static void Reset();
};

// Every overlay of ShownMap's map over the drawn area (map units).
void DrawOverlayPass(const CollisionRect& visible);

// Text glyph by glyph as world quads from (x, y, z): flat along x and y,
// or standing along x and z; a shadow colour of 0 draws no shadow.
void DrawTextInWorld(const Font& font, const QString& text, float x, float y, float z, int32_t topColor,
                     int32_t bottomColor, int32_t shadowColor, bool standing, float scale);

}  // namespace tk
