/*
 * Draws the editor's marks over a finished map view: zones, blocking boxes, the tool cursor,
 * actors' routes and the markers of lights, speakers and spawn points. DrawOverlayPass picks the
 * map and sets the device state, then calls one drawing function per kind. Most of these skip what
 * lies outside the visible area, gather vertices in batches and draw each batch with one texture.
 * ToolCursor, MapTool and SideView are read throughout and decide colours and whether shapes lie
 * flat or stand up. Interface maps take a separate path in screen coordinates.
 */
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

// One list feeds both the definitions and Reset, so a global added here is reset as well.
#define TK_EDITOR_OVERLAY_GLOBALS(X) X(WaitTimeText)
TK_EDITOR_OVERLAY_GLOBALS(TK_DEFINE_GLOBAL)
void EditorOverlayGlobals::Reset() { TK_EDITOR_OVERLAY_GLOBALS(TK_RESET_GLOBAL) }

// Null while the font has no glyphs; the overlay texts are then left out and the other marks are
// still drawn.
const Font* OverlayFont() {
    const Font& font = Fonts[OverlayFontIndex];
    return font.Glyphs.empty() ? nullptr : &font;
}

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

// The top bit of a route node marks a wait, and the remaining 31 bits are then its time. In other
// nodes the direction flags start at bit 2.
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

WorldVertex Vertex(float x, float y, float z, int32_t colour, float u = 0, float v = 0) {
    return {x, y, z, uint32_t(colour), 0, u, v};
}

// Draws the gathered primitives, if any, and empties the list.
void DrawList(uint32_t type, size_t perPrimitive, const TextureRef& texture, std::vector<WorldVertex>& vertices) {
    // Returning here also leaves the bound texture as it was, so an empty batch does not touch the
    // device.
    if (vertices.empty()) return;
    BindTexture(texture);
    CheckDevice(Device().DrawPrimitiveUP(type, uint32_t(vertices.size() / perPrimitive), vertices.data(),
                                         sizeof(WorldVertex)),
                "DrawPrimitiveUP");
    vertices.clear();
}

// The quads of one texture, and the lines, of a pass gathered and drawn in
// one call each: the objects of a kind are many and each call to the device
// costs far more than its few vertices. Within a pass the fills lie under
// the outlines, and the texts over both.
class QuadBatch {
public:
    // Corners in strip order: bottom left, top left, bottom right, top right.
    void Add(const std::array<WorldVertex, 4>& q) {
        // Splits the strip into triangles 0 1 2 and 2 1 3, which share the edge 1-2. A list needs
        // six vertices per quad, but lets separate quads go into one call.
        for (size_t i : {0, 1, 2, 2, 1, 3}) vertices_.push_back(q[i]);
    }
    // Spans x .. x + w, from the edge (y + h, z) to the edge (y, z + d), the
    // top edge's corners in the top colour.
    void Add(float x, float y, float z, float w, float h, float d, float u1, float v1, float u2, float v2, int32_t top,
             int32_t bottom) {
        // With d = 0 the quad lies flat at height z; with h = 0 it stands on the line y and rises
        // to z + d.
        Add({Vertex(x, y + h, z, bottom, u1, v2), Vertex(x, y, z + d, top, u1, v1),
             Vertex(x + w, y + h, z, bottom, u2, v2), Vertex(x + w, y, z + d, top, u2, v1)});
    }
    void Add(float x, float y, float z, float w, float h, float d, int32_t colour) {
        Add(x, y, z, w, h, d, 0, 0, 1, 1, colour, colour);
    }
    void Draw(const TextureRef& texture) { DrawList(gfx::TriangleList, 3, texture, vertices_); }

private:
    std::vector<WorldVertex> vertices_;
};

class LineBatch {
public:
    // The closed outline from (x, y, z) to (x + w, y + h, z + d).
    void AddOutline(float x, float y, float z, float w, float h, float d, int32_t colour) {
        const std::array<WorldVertex, 4> c{Vertex(x, y, z, colour), Vertex(x + w, y, z, colour),
                                           Vertex(x + w, y + h, z + d, colour), Vertex(x, y + h, z + d, colour)};
        // A line list takes two vertices per segment, so each corner is stored twice; the modulo
        // joins the last corner to the first.
        for (size_t i = 0; i < c.size(); ++i) {
            vertices_.push_back(c[i]);
            vertices_.push_back(c[(i + 1) % c.size()]);
        }
    }
    void Draw() { DrawList(gfx::LineList, 2, nullptr, vertices_); }

private:
    std::vector<WorldVertex> vertices_;
};

// Text glyph by glyph, each glyph after its shadow.
void AddText(QuadBatch& batch, const Font& font, const QString& text, float x, float y, float z, int32_t top,
             int32_t bottom, int32_t shadow, bool standing, float scale) {
    // The shadow's offset follows the scale, so it keeps its proportion to the glyphs.
    const float shadowOffset = 2 * scale;
    for (const QChar ch : text) {
        const FontGlyph* g = GlyphAt(font, FindGlyph(font, ch.unicode()));
        // A character without a glyph is skipped and takes no width, so the next one closes up.
        if (g == nullptr) continue;
        // Glyph sizes are fractions of the sheet: a Width of 0.0625 is 16 units at scale 1.
        const float gw = g->Width * SheetPixels * scale, gh = g->Height * SheetPixels * scale;
        const float h = standing ? 0 : gh, d = standing ? gh : 0;
        const float u2 = g->U + g->Width, v2 = g->V + g->Height;
        if (shadow != 0)
            batch.Add(x + shadowOffset, y + shadowOffset, z - shadowOffset, gw, h, d, g->U, g->V, u2, v2, shadow,
                      shadow);
        batch.Add(x, y, z, gw, h, d, g->U, g->V, u2, v2, top, bottom);
        x += gw;
    }
}

void AddOverlayText(QuadBatch& batch, const QString& text, float x, float y, float z, int32_t top, int32_t bottom,
                    int32_t shadow) {
    const Font* font = OverlayFont();
    if (font && !text.isEmpty()) AddText(batch, *font, text, x, y, z, top, bottom, shadow, SideView, 1.0f);
}

void DrawOverlayText(QuadBatch& batch) {
    // The whole batch is drawn with this one font's texture, so only texts added through
    // AddOverlayText belong in it.
    if (const Font* font = OverlayFont()) batch.Draw(FindTexture(font->Texture));
}

// The box with the outline drawn one unit inside its far edges.
void AddBox(QuadBatch& fills, LineBatch& outlines, const CollisionBox& b, int32_t fill, int32_t outline) {
    // The sizes keep their sign, so a box whose second corner lies before its first still gives a
    // usable quad and outline.
    const int32_t w = b.x2 - b.x1, h = b.y2 - b.y1, d = b.z2 - b.z1;
    fills.Add(float(b.x1), float(b.y1), float(b.z1), float(w), float(h), float(d), fill);
    // With x1 = 0 and x2 = 64 the outline runs from 1 to 64; with x2 = -64 it runs from -1 to -64.
    // A size of 0 has sign 0 and is not shifted.
    outlines.AddOutline(float(b.x1 + Sign(w)), float(b.y1 + Sign(h)), float(b.z1 + Sign(d)), float(w - Sign(w)),
                        float(h - Sign(h)), float(d - Sign(d)), outline);
}

bool Seen(const CollisionBox& box, const CollisionBox& visible) { return IntersectRectRect(box, 0, visible, 0) != 0; }

void AddZoneCaptions(QuadBatch& texts, const Zone& zone) {
    // Zoomed out to a quarter or further, captions are left out and only the boxes remain.
    if (!OverlayFont() || ViewZoom <= CaptionZoom) return;
    const bool zoneTool = MapTool == ZoneTool;
    const int32_t top = zoneTool ? White : int32_t(0x60FFFFFFu);
    const int32_t bottom = zoneTool ? int32_t(0xFF909090u) : int32_t(0x60909090u);
    const int32_t shadow = zoneTool ? int32_t(0x80000000u) : int32_t(0x10000000u);
    int32_t offset = 0;
    for (const EventTrigger& trigger : zone.Triggers) {
        const QString caption = FormatTriggerCaption(trigger);
        // Skipped before the offset grows, so a trigger without a caption leaves no gap in the
        // stack.
        if (caption.isEmpty()) continue;
        // Captions stack downwards on the screen: along falling z when standing, along growing y
        // when flat. The third one sits 24 units from the zone's corner.
        if (SideView)
            AddOverlayText(texts, caption, float(zone.Left), float(zone.Top), float(zone.Floor - offset), top, bottom,
                           shadow);
        else
            AddOverlayText(texts, caption, float(zone.Left), float(zone.Top + offset), float(zone.Floor), top, bottom,
                           shadow);
        offset += CaptionSpacing;
    }
}

void DrawZones(const GameMap& map, const CollisionBox& visible) {
    QuadBatch fills, texts;
    LineBatch outlines;
    for (const Zone& zone : map.Zones) {
        const CollisionBox box{zone.Left, zone.Top, zone.Right, zone.Bottom, zone.Floor, zone.Ceiling};
        if (!Seen(box, visible)) continue;
        AddBox(fills, outlines, box, ZoneFill, ZoneOutline);
        AddZoneCaptions(texts, zone);
    }
    fills.Draw(nullptr);
    outlines.Draw();
    DrawOverlayText(texts);
    BindNoTexture();
}

void DrawBlockingBoxes(const GameMap& map, const CollisionBox& visible) {
    QuadBatch fills;
    LineBatch outlines;
    for (const BlockingBox& box : map.BlockingBoxes)
        if (Seen(box, visible)) AddBox(fills, outlines, box, BlockingFill, BlockingOutline);
    fills.Draw(nullptr);
    outlines.Draw();
}

// The tiles a click of the draw-tiles tool would place, each cell of the
// stamp one cell further along the cursor's extents.
void DrawTileGhost() {
    const ToolCursorRecord& c = ToolCursor;
    // The cursor's direction sets the step: a width of -64 gives -32, so the stamp grows to the
    // left with mirrored quads. An extent of 0 gives a step of 0 and keeps all cells on that
    // plane.
    const int32_t sx = Sign(c.width) * Cell, sy = Sign(c.height) * Cell, sz = Sign(c.depth) * Cell;
    const float fh = float(TilesFlip[0]), fv = float(TilesFlip[1]);
    const bool typeKnown = TileStampType >= 0 && TileStampType < TileSetTypeCount;
    const TileStampRecord& s = TileStamp;
    // The cells are stored with x running fastest, then y, then z. The index grows in the loop
    // header, so cells passed over by continue still count.
    size_t at = 0;
    for (int32_t k = 0; k < s.sizeZ; ++k)
        for (int32_t j = 0; j < s.sizeY; ++j)
            for (int32_t i = 0; i < s.sizeX; ++i, ++at) {
                // The sizes may promise more cells than the list holds; drawing ends at the list's
                // end.
                if (at >= s.cells.size()) return;
                const TileStampCell& cell = s.cells[at];
                // A negative tile set marks an empty cell of the stamp.
                if (cell.tileSet < 0) continue;
                TextureRef picture;
                // An unknown stamp type or a tile set beyond the list leaves the picture null, and
                // the cell's quad is drawn without one.
                if (typeKnown && size_t(cell.tileSet) < TileSets[size_t(TileStampType)].size())
                    picture = FindTexture(TileSets[size_t(TileStampType)][size_t(cell.tileSet)].Picture.tgTexture);
                // The sheet has eight tiles per row: tile 10 is column 2, row 1, so u runs from
                // 2/8 to 3/8. A flip of 1 swaps the two ends, here 3/8 to 2/8.
                const float col = float(cell.tile % 8), row = float(cell.tile / 8);
                DrawWorldQuad(picture, c.x + float(sx * i), c.y + float(sy * j), c.z + float(sz * k), float(sx),
                              float(sy), float(sz), (col + fh) / 8, (row + fv) / 8, (col + 1 - fh) / 8,
                              (row + 1 - fv) / 8, c.fill, 0);
            }
}

void DrawToolCursor() {
    const ToolCursorRecord& c = ToolCursor;
    // While an edge is being dragged the filling is left out; the outline and the height line are
    // still drawn.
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
    // In the flat view a raised cursor looks the same as one on the ground, so a line from its
    // centre down to z = 0 shows its height.
    if (c.z != 0 && !SideView) {
        BindNoTexture();
        const float x = c.x + float(c.width) / 2, y = c.y + float(c.height) / 2;
        DrawLine(x, y, 0, x, y, c.z, 0, 0, 1, 1, c.border, 0, c.border, 0);
    }
}

// Only the alpha differs, and it rises with relevance: 0x20 under another tool, 0x40 for other
// actors, 0x80 for the chosen actor and 0xFF for its step at the cursor.
int32_t RouteColour(size_t actor, int32_t node) {
    if (MapTool != RouteTool) return int32_t(0x20FF0000u);
    // Compared as signed values, so a negative RouteActor matches no actor.
    if (int64_t(actor) != RouteActor) return int32_t(0x40FF0000u);
    return node == RouteCursor ? int32_t(0xFFFF0000u) : int32_t(0x80FF0000u);
}

// The direction of a step's lowest direction bit, or `kept` without one.
int32_t StepDirection(int32_t node, int32_t kept) {
    // Flag 4 is direction 0, 8 is direction 1, and so on up to 0x200 for direction 7. With several
    // flags set the lowest wins: 4 | 0x10 gives 0.
    for (int32_t d = 0; d < DirectionCount; ++d)
        if (node & (4 << d)) return d;
    return kept;
}

// The arrow of a step turned by angle about the centre of its cell: flat,
// or standing in side view with its top edge at z.
void AddArrow(QuadBatch& arrows, float x, float y, float z, float angle, int32_t colour) {
    constexpr float h = Half;
    const std::array<std::array<float, 4>, 4> corners{{{-h, h, 0, 1}, {-h, -h, 0, 0}, {h, h, 1, 1}, {h, -h, 1, 0}}};
    std::array<WorldVertex, 4> q;
    // On the screen z grows upwards and y downwards. Side view therefore negates both the angle
    // and the corner's height, so the arrow shows the same turn in either view; negating only one
    // would reverse it.
    const float c = std::cos(SideView ? -angle : angle), s = std::sin(SideView ? -angle : angle);
    for (size_t i = 0; i < q.size(); ++i) {
        const float dx = corners[i][0], dy = SideView ? -corners[i][1] : corners[i][1];
        const float a = dx * c - dy * s, b = dx * s + dy * c;
        q[i] = SideView ? Vertex(x + h + a, y, z - h + b, colour, corners[i][2], corners[i][3])
                        : Vertex(x + h + a, y + h + b, z, colour, corners[i][2], corners[i][3]);
    }
    arrows.Add(q);
}

void AddRoute(QuadBatch& arrows, QuadBatch& times, const Actor& actor, size_t index, const CollisionRect& visible,
              int32_t& direction) {
    // The actor's position is the centre of its cell, while the route is followed by the cell's
    // corner: X = 48 starts at 32.
    int32_t px = int32_t(std::nearbyint(actor.X - Half)), py = int32_t(std::nearbyint(actor.Y - Half));
    const int32_t count = int32_t(actor.Route.size());
    for (int32_t n = 0; n < count; ++n) {
        const int32_t node = actor.Route[size_t(n)];
        const bool wait = (node & WaitBit) != 0;
        // A wait keeps the direction of the step before it.
        if (!wait) direction = StepDirection(node, direction);
        // Moves on before the visibility test, since later steps build on this position even when
        // this one is out of view.
        OffsetByDirectionFlag(node, px, py, Cell);
        if (!(visible.x2 > px && visible.y2 > py && visible.x1 < px + Cell && visible.y1 < py + Cell)) continue;
        const int32_t colour = RouteColour(index, n);
        if (wait) {
            // Turns the red to white and keeps the alpha, so 0x80FF0000 becomes 0x80FFFFFF and the
            // text fades like the arrows.
            const int32_t textColour = colour | 0xFFFFFF;
            // WaitTimeText is optional; while it is unset, waits show nothing.
            if (WaitTimeText)
                AddOverlayText(times, WaitTimeText(node & 0x7FFFFFFF), float(px), float(py), std::nearbyint(actor.Z),
                               textColour, textColour, 0);
            continue;
        }
        // Each direction is an eighth of a turn, so direction 2 is a quarter turn.
        const float angle = float(direction) * std::numbers::pi_v<float> / 4;
        // AddArrow hangs a standing arrow below the z it gets, so passing one cell more makes it
        // span from the actor's height to 32 above, on the near edge of the cell.
        if (SideView)
            AddArrow(arrows, float(px), float(py + Cell), actor.Z + Cell, angle, colour);
        else
            AddArrow(arrows, float(px), float(py), actor.Z, angle, colour);
    }
}

void DrawRoutes(const GameMap& map, const CollisionRect& visible) {
    QuadBatch arrows, times;
    // Starts at 0 and is carried from step to step through AddRoute, for steps that hold no
    // direction flag.
    int32_t direction = 0;
    for (size_t i = 0; i < map.Actors.size(); ++i) AddRoute(arrows, times, map.Actors[i], i, visible, direction);
    arrows.Draw(MarkerTextures[size_t(Marker::Arrow)]);
    DrawOverlayText(times);
}

template <typename Object>
void DrawMarkers(const std::vector<Object>& objects, Marker marker, int32_t colour, const CollisionRect& visible) {
    QuadBatch quads;
    for (const Object& o : objects) {
        // Markers are one cell wide and centred on the object: X = 100 covers 84 to 116. One that
        // only touches the area's edge is skipped.
        if (o.X - Half >= float(visible.x2) || o.Y - Half >= float(visible.y2) || o.X + Half <= float(visible.x1) ||
            o.Y + Half <= float(visible.y1))
            continue;
        if (SideView)
            quads.Add(o.X - Half, o.Y - Half, o.Z, Cell, 0, Cell, colour);
        else
            quads.Add(o.X - Half, o.Y - Half, o.Z, Cell, Cell, 0, colour);
    }
    quads.Draw(MarkerTextures[size_t(marker)]);
}

int32_t SpawnColour() { return MapTool == SpawnTool ? HalfWhite : QuarterWhite; }

// Screen space: the cursor's rectangle and the spawn points, and nothing
// is put back afterwards.
void DrawInterfaceOverlays(const GameMap& map) {
    const ToolCursorRecord& c = ToolCursor;
    // Subtracting the rounded view origin turns map coordinates into screen ones, in whole units.
    const float cx = float(ViewOriginRounded[0]), cy = float(ViewOriginRounded[1]);
    // Relies on the caller having unbound the texture; the spawn marker is bound only after the
    // cursor is drawn.
    DrawBoundScreenQuad(c.x - cx, c.y - cy, float(c.width - 1), float(c.height - 1), 0, 0, 1, 1, c.fill, 0);
    DrawRectOutline(c.x - cx, c.y - cy, float(c.width - 1), float(c.height - 1), c.border);
    BindMarker(Marker::Spawn);
    for (const SpawnPoint& s : map.SpawnPoints)
        DrawBoundScreenQuad(s.X - Half - cx, s.Y - Half - cy, Cell, Cell, 0, 0, 1, 1, SpawnColour(), 0);
}

}  // namespace

void DrawTextInWorld(const Font& font, const QString& text, float x, float y, float z, int32_t topColor,
                     int32_t bottomColor, int32_t shadowColor, bool standing, float scale) {
    QuadBatch glyphs;
    AddText(glyphs, font, text, x, y, z, topColor, bottomColor, shadowColor, standing, scale);
    glyphs.Draw(FindTexture(font.Texture));
}

void DrawOverlayPass(const CollisionRect& visible) {
    const int32_t m = ShownMap;
    // The preview slot gets overlays only under the tile set panel; a negative slot means there is
    // no map to draw.
    if (m < 0 || (m == PreviewMapSlot && PanelKind != TileSetPanelKind)) return;
    // Must come before the map is looked up, as the slot can lie beyond the loaded maps.
    if (m > Maps.UpperBound()) return;
    const GameMap& map = Maps[m];
    BindNoTexture();
    if (map.IsInterface) {
        DrawInterfaceOverlays(map);
        return;
    }
    CheckDevice(Device().SetVertexShader(WorldVertexFormat), "SetVertexShader");
    // Without the depth test, map tiles cannot hide the overlays, and the calls below alone decide
    // what covers what: zones lie lowest and spawn markers on top.
    CheckDevice(Device().SetRenderState(gfx::RsZEnable, 0), "SetRenderState");
    const CollisionBox area{visible.x1, visible.y1, visible.x2, visible.y2, 0, 0};
    DrawZones(map, area);
    DrawBlockingBoxes(map, area);
    DrawToolCursor();
    DrawRoutes(map, visible);
    // The markers of the active tool are drawn in full white and the others at half alpha, so the
    // objects being edited stand out.
    DrawMarkers(map.Lights, Marker::Light, MapTool == LightTool ? White : HalfWhite, visible);
    DrawMarkers(map.Speakers, Marker::Sound, MapTool == SpeakerTool ? White : HalfWhite, visible);
    DrawMarkers(map.SpawnPoints, Marker::Spawn, SpawnColour(), visible);
    // Puts back the depth test and the screen vertex format for the drawing that follows the pass.
    CheckDevice(Device().SetRenderState(gfx::RsZEnable, 1), "SetRenderState");
    CheckDevice(Device().SetVertexShader(ScreenVertexFormat), "SetVertexShader");
}

}  // namespace tk
