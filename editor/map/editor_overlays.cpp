#include "editor/map/editor_overlays.h"

#include "editor/map/editor_drawing.h"
#include "editor/map/map_view_state.h"
#include "editor/map/marker_textures.h"
#include "editor/project/editor_state.h"

#include "engine/base/globals_group.h"
#include "engine/formats/editor_map_helpers.h"
#include "engine/formats/trigger_list.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/world/text_layout.h"
#include "engine/world/view_clamp.h"

#include <calvix/calvix.h>

#include <cmath>
#include <numbers>

namespace tk {

#define TK_EDITOR_OVERLAY_GLOBALS(X)   \
    X(DimensionDragEdge, NoDragEdge)   \
    X(RouteActor, -1)                  \
    X(RouteCursor, 0)                  \
    X(TileStamp)                       \
    X(TileStampType, 0)                \
    X(TilesFlip)                       \
    X(OverlayFont)                     \
    X(WaitTimeText)
TK_EDITOR_OVERLAY_GLOBALS(TK_DEFINE_GLOBAL)
void EditorOverlayGlobals::Reset() { TK_EDITOR_OVERLAY_GLOBALS(TK_RESET_GLOBAL) }

namespace {

constexpr int32_t TileSetPanelKind = 14;
constexpr int32_t MapPanelKind = 2;
constexpr int32_t DrawTilesTool = 2;
constexpr int32_t RouteTool = 5;
constexpr int32_t SpawnTool = 6;
constexpr int32_t LightTool = 10;
constexpr int32_t SpeakerTool = 11;
constexpr int32_t ZoneTool = 12;

constexpr int32_t Cell = 32;
constexpr int32_t Half = Cell / 2;
constexpr int32_t CaptionSpacing = 12;
constexpr float CaptionZoom = 0.25f;
constexpr float SheetPixels = 256.0f;

constexpr int32_t ZoneFill = int32_t(0x5000FFFFu);
constexpr int32_t ZoneOutline = int32_t(0xFF000000u);
constexpr int32_t BlockingFill = int32_t(0x50FFFF00u);
constexpr int32_t BlockingOutline = int32_t(0xFF00FFFFu);
constexpr int32_t White = int32_t(0xFFFFFFFFu);
constexpr int32_t HalfWhite = int32_t(0x80FFFFFFu);
constexpr int32_t QuarterWhite = int32_t(0x40FFFFFFu);

constexpr int32_t WaitBit = int32_t(0x80000000u);
constexpr int32_t MoveBit = 1;
constexpr int32_t DirectionCount = 8;

gfx::Device& Device() { return DrawingDevice(); }

void BindTexture(const TextureRef& texture) { CheckDevice(Device().SetTexture(0, texture), "SetTexture"); }
void BindNoTexture() { BindTexture(nullptr); }
void BindMarker(Marker marker) { BindTexture(MarkerTextures[size_t(marker)]); }

int32_t Sign(int32_t value) { return (value > 0) - (value < 0); }

void DrawBoundQuad(float x, float y, float z, float w, float h, float d, int32_t colour) {
    DrawBoundWorldQuad(x, y, z, w, h, d, 0, 0, 1, 1, colour, 0);
}

void DrawText(const QString& text, float x, float y, float z, int32_t top, int32_t bottom, int32_t shadow) {
    if (OverlayFont && !text.isEmpty()) DrawTextInWorld(*OverlayFont, text, x, y, z, top, bottom, shadow, SideView, 1.0f);
}

// The box with the outline drawn one unit inside its far edges.
void DrawBox(const CollisionBox& b, int32_t fill, int32_t outline) {
    const int32_t w = b.x2 - b.x1, h = b.y2 - b.y1, d = b.z2 - b.z1;
    DrawBoundQuad(float(b.x1), float(b.y1), float(b.z1), float(w), float(h), float(d), fill);
    DrawWorldQuadOutline(float(b.x1 + Sign(w)), float(b.y1 + Sign(h)), float(b.z1 + Sign(d)), float(w - Sign(w)),
                         float(h - Sign(h)), float(d - Sign(d)), outline);
}

bool Seen(const CollisionBox& box, const CollisionBox& visible) { return IntersectRectRect(box, 0, visible, 0) != 0; }

void DrawZoneCaptions(const Zone& zone) {
    if (!OverlayFont || ViewZoom <= CaptionZoom) return;
    const bool zoneTool = MapTool == ZoneTool;
    const int32_t top = zoneTool ? White : int32_t(0x60FFFFFFu);
    const int32_t bottom = zoneTool ? int32_t(0xFF909090u) : int32_t(0x60909090u);
    const int32_t shadow = zoneTool ? int32_t(0x80000000u) : int32_t(0x10000000u);
    int32_t offset = 0;
    for (const EventTrigger& trigger : zone.Triggers) {
        const QString caption = FormatTriggerCaption(trigger);
        if (caption.isEmpty()) continue;
        if (SideView)
            DrawText(caption, float(zone.Left), float(zone.Top), float(zone.Floor - offset), top, bottom, shadow);
        else
            DrawText(caption, float(zone.Left), float(zone.Top + offset), float(zone.Floor), top, bottom, shadow);
        offset += CaptionSpacing;
        BindNoTexture();
    }
}

void DrawZones(const GameMap& map, const CollisionBox& visible) {
    for (const Zone& zone : map.Zones) {
        const CollisionBox box{zone.Left, zone.Top, zone.Right, zone.Bottom, zone.Floor, zone.Ceiling};
        if (!Seen(box, visible)) continue;
        DrawBox(box, ZoneFill, ZoneOutline);
        DrawZoneCaptions(zone);
    }
}

void DrawBlockingBoxes(const GameMap& map, const CollisionBox& visible) {
    for (const BlockingBox& box : map.BlockingBoxes)
        if (Seen(box, visible)) DrawBox(box, BlockingFill, BlockingOutline);
}

// The tiles a click of the draw-tiles tool would place, each cell of the
// stamp one cell further along the cursor's extents.
void DrawTileGhost() {
    const ToolCursorRecord& c = ToolCursor;
    const int32_t sx = Sign(c.width) * Cell, sy = Sign(c.height) * Cell, sz = Sign(c.depth) * Cell;
    const float fh = float(TilesFlip[0]), fv = float(TilesFlip[1]);
    const bool typeKnown = TileStampType >= 0 && TileStampType < TileSetTypeCount;
    const TileStampRecord& s = TileStamp;
    size_t at = 0;
    for (int32_t k = 0; k < s.sizeZ; ++k)
        for (int32_t j = 0; j < s.sizeY; ++j)
            for (int32_t i = 0; i < s.sizeX; ++i, ++at) {
                if (at >= s.cells.size()) return;
                const TileStampCell& cell = s.cells[at];
                if (cell.tileSet < 0) continue;
                TextureRef picture;
                if (typeKnown && size_t(cell.tileSet) < TileSets[size_t(TileStampType)].size())
                    picture = FindTexture(TileSets[size_t(TileStampType)][size_t(cell.tileSet)].Picture.tgTexture);
                const float col = float(cell.tile % 8), row = float(cell.tile / 8);
                DrawWorldQuad(picture, c.x + float(sx * i), c.y + float(sy * j), c.z + float(sz * k), float(sx),
                              float(sy), float(sz), (col + fh) / 8, (row + fv) / 8, (col + 1 - fh) / 8,
                              (row + 1 - fv) / 8, c.fill, 0);
            }
}

void DrawToolCursor() {
    const ToolCursorRecord& c = ToolCursor;
    if (DimensionDragEdge == NoDragEdge) {
        if (ShownMap == EditedMapSlot && PanelKind == MapPanelKind && MapTool == DrawTilesTool) {
            DrawTileGhost();
            BindNoTexture();
        } else {
            BindNoTexture();
            DrawBoundQuad(c.x, c.y, c.z, float(c.width), float(c.height), float(c.depth), c.fill);
        }
    }
    DrawWorldQuadOutline(c.x + float(Sign(c.width)), c.y + float(Sign(c.height)), c.z,
                         float(c.width - Sign(c.width)), float(c.height - Sign(c.height)),
                         float(c.depth - Sign(c.depth)), c.border);
    if (c.z != 0 && !SideView) {
        BindNoTexture();
        const float x = c.x + float(c.width) / 2, y = c.y + float(c.height) / 2;
        DrawLine(x, y, 0, x, y, c.z, 0, 0, 1, 1, c.border, 0, c.border, 0);
    }
}

int32_t RouteColour(size_t actor, int32_t node) {
    if (MapTool != RouteTool) return int32_t(0x20FF0000u);
    if (int64_t(actor) != RouteActor) return int32_t(0x40FF0000u);
    return node == RouteCursor ? int32_t(0xFFFF0000u) : int32_t(0x80FF0000u);
}

// The direction of a step's lowest direction bit, or `kept` without one.
int32_t StepDirection(int32_t node, int32_t kept) {
    for (int32_t d = 0; d < DirectionCount; ++d)
        if (node & (4 << d)) return d;
    return kept;
}

void DrawRoute(const Actor& actor, size_t index, const CollisionRect& visible, int32_t& direction) {
    int32_t px = int32_t(std::nearbyint(actor.X - Half)), py = int32_t(std::nearbyint(actor.Y - Half));
    const int32_t count = int32_t(actor.Route.size());
    for (int32_t n = 0; n < count; ++n) {
        const int32_t node = actor.Route[size_t(n)];
        const bool wait = (node & WaitBit) != 0;
        if (!wait) direction = StepDirection(node, direction);
        OffsetByDirectionFlag(node, px, py, Cell);
        if (!(visible.x2 > px && visible.y2 > py && visible.x1 < px + Cell && visible.y1 < py + Cell)) continue;
        const int32_t colour = RouteColour(index, n);
        if (wait) {
            if (WaitTimeText) {
                const int32_t textColour = colour | 0xFFFFFF;
                DrawText(WaitTimeText(node & 0x7FFFFFFF), float(px), float(py), std::nearbyint(actor.Z), textColour,
                         textColour, 0);
            }
            BindMarker(Marker::Arrow);
            continue;
        }
        const float angle = float(direction) * std::numbers::pi_v<float> / 4;
        if (SideView)
            DrawBoundWorldQuadRotated(float(px), float(py + Cell), actor.Z + Cell, Cell, 0, Cell, 0, 0, 1, 1, colour,
                                      0, angle);
        else
            DrawBoundWorldQuadRotated(float(px), float(py), actor.Z, Cell, Cell, 0, 0, 0, 1, 1, colour, 0, angle);
    }
}

void DrawRoutes(const GameMap& map, const CollisionRect& visible) {
    BindMarker(Marker::Arrow);
    int32_t direction = 0;
    for (size_t i = 0; i < map.Actors.size(); ++i) DrawRoute(map.Actors[i], i, visible, direction);
}

template <typename Object>
void DrawMarkers(const std::vector<Object>& objects, Marker marker, int32_t colour, const CollisionRect& visible) {
    BindMarker(marker);
    for (const Object& o : objects) {
        if (o.X - Half >= float(visible.x2) || o.Y - Half >= float(visible.y2) || o.X + Half <= float(visible.x1) ||
            o.Y + Half <= float(visible.y1))
            continue;
        if (SideView)
            DrawBoundQuad(o.X - Half, o.Y - Half, o.Z, Cell, 0, Cell, colour);
        else
            DrawBoundQuad(o.X - Half, o.Y - Half, o.Z, Cell, Cell, 0, colour);
    }
}

int32_t SpawnColour() { return MapTool == SpawnTool ? HalfWhite : QuarterWhite; }

// Screen space: the cursor's rectangle and the spawn points, and nothing
// is put back afterwards.
void DrawInterfaceOverlays(const GameMap& map) {
    const ToolCursorRecord& c = ToolCursor;
    const float cx = float(ViewOriginRounded[0]), cy = float(ViewOriginRounded[1]);
    DrawBoundScreenQuad(c.x - cx, c.y - cy, float(c.width - 1), float(c.height - 1), 0, 0, 1, 1, c.fill, 0);
    DrawRectOutline(c.x - cx, c.y - cy, float(c.width - 1), float(c.height - 1), c.border);
    BindMarker(Marker::Spawn);
    for (const SpawnPoint& s : map.SpawnPoints)
        DrawBoundScreenQuad(s.X - Half - cx, s.Y - Half - cy, Cell, Cell, 0, 0, 1, 1, SpawnColour(), 0);
}

}  // namespace

void DrawTextInWorld(const Font& font, const QString& text, float x, float y, float z, int32_t topColor,
                     int32_t bottomColor, int32_t shadowColor, bool standing, float scale) {
    BindTexture(FindTexture(font.Texture));
    const float shadowOffset = 2 * scale;
    for (const QChar ch : text) {
        const FontGlyph* g = GlyphAt(font, FindGlyph(font, ch.unicode()));
        if (g == nullptr) continue;
        const float gw = g->Width * SheetPixels * scale, gh = g->Height * SheetPixels * scale;
        const float h = standing ? 0 : gh, d = standing ? gh : 0;
        const float u2 = g->U + g->Width, v2 = g->V + g->Height;
        if (shadowColor != 0)
            DrawBoundWorldQuad(x + shadowOffset, y + shadowOffset, z - shadowOffset, gw, h, d, g->U, g->V, u2, v2,
                               shadowColor, 0);
        DrawBoundWorldQuadCorners(x, y, z, gw, h, d, g->U, g->V, u2, v2, topColor, topColor, bottomColor,
                                  bottomColor, 0);
        x += gw;
    }
}

void DrawOverlayPass(const CollisionRect& visible) {
    const int32_t m = ShownMap;
    if (m < 0 || (m == PreviewMapSlot && PanelKind != TileSetPanelKind)) return;
    if (m > Maps.UpperBound()) return;
    const GameMap& map = Maps[m];
    BindNoTexture();
    if (map.IsInterface) {
        DrawInterfaceOverlays(map);
        return;
    }
    CheckDevice(Device().SetVertexShader(WorldVertexFormat), "SetVertexShader");
    CheckDevice(Device().SetRenderState(gfx::RsZEnable, 0), "SetRenderState");
    const CollisionBox area{visible.x1, visible.y1, visible.x2, visible.y2, 0, 0};
    DrawZones(map, area);
    DrawBlockingBoxes(map, area);
    DrawToolCursor();
    DrawRoutes(map, visible);
    DrawMarkers(map.Lights, Marker::Light, MapTool == LightTool ? White : HalfWhite, visible);
    DrawMarkers(map.Speakers, Marker::Sound, MapTool == SpeakerTool ? White : HalfWhite, visible);
    DrawMarkers(map.SpawnPoints, Marker::Spawn, SpawnColour(), visible);
    CheckDevice(Device().SetRenderState(gfx::RsZEnable, 1), "SetRenderState");
    CheckDevice(Device().SetVertexShader(ScreenVertexFormat), "SetVertexShader");
}

}  // namespace tk
