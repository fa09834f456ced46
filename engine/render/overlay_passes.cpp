/*
 * Draws what lies over a map's finished picture or, in picking mode, the zones' picking colours
 * instead; PickingMode lets one of the two public passes run and stops the other. The overlay pass
 * goes from the weather through the debugging grid and the tops to the view field's transition and
 * flash, so the order of calls decides what covers what. Weather particles keep their own clock
 * and playback, which are handed to DrawEffect. The angle and amount functions are plain
 * calculations on their arguments.
 */
#include "engine/render/overlay_passes.h"

#include "engine/base/settings.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/primitives.h"
#include "engine/render/screen_drawing.h"
#include "engine/render/tops_pass.h"
#include "engine/world/collision_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tk {

namespace {

void SetState(uint32_t state, uint32_t value) {
    CheckDevice(DrawingDevice().SetRenderState(state, value), "SetRenderState");
}

bool HasMouseTrigger(const Zone& zone) {
    return std::any_of(zone.Triggers.begin(), zone.Triggers.end(), [](const EventTrigger& t) {
        const BuiltInSymbolTable& b = BuiltInSymbols;
        return t.Event == b.TriggerZoneMouseDown || t.Event == b.TriggerZoneMouseEnter ||
               t.Event == b.TriggerZoneMouseLeave || t.Event == b.TriggerZoneMouseUp;
    });
}

// Wide, so that no box of a file overflows.
float Extent(int32_t from, int32_t to) { return float(int64_t(to) - int64_t(from)); }

// The pointer leads into Effects, so it holds as long as that list is not changed. An index
// outside the list, such as -1, gives null, and the callers then draw nothing.
const Effect* EffectAt(int32_t index) {
    return index >= 0 && size_t(index) < Effects.size() ? &Effects[size_t(index)] : nullptr;
}

// A weather particle on the screen, in white light, aging unless paused.
EffectPlacement WeatherPlacement(float x, float y, float scale, int32_t color) {
    EffectPlacement p;
    p.X = x, p.Y = y, p.Z = 0;
    p.ScaleX = p.ScaleY = p.ScaleZ = scale;
    p.Color = color;
    p.Light = -1;
    p.Specular = 0;
    p.Space = EffectOnScreen;
    p.Advance = !GamePaused;
    p.Upright = false;
    p.Projection = 0;
    return p;
}

void DrawClouds(const MapView& view) {
    LoopPhase = QStringLiteral("Drawing Clouds");
    for (size_t i = 0; i < Maps[view.Map].CloudParticles.size(); ++i) {
        CloudParticle& cloud = Maps[view.Map].CloudParticles[i];
        const Effect* effect = EffectAt(cloud.Effect);
        // Clouds name their effects one by one, so a bad index drops that cloud alone. The rain
        // has one effect for the whole map, and a bad index there drops all of it.
        if (effect == nullptr) continue;
        EffectPlacement p = WeatherPlacement(cloud.X, cloud.Y, cloud.Scale, cloud.Color);
        p.FlipX = cloud.FlipHorizontal != 0;
        p.FlipY = cloud.FlipVertical != 0;
        DrawEffect(*effect, cloud.Clock, cloud.Playback, view.Transform, p);
    }
}

void DrawRain(const MapView& view) {
    LoopPhase = QStringLiteral("Drawing Rain");
    const Effect* effect = EffectAt(Maps[view.Map].RainEffect);
    if (effect == nullptr) return;
    for (size_t i = 0; i < Maps[view.Map].RainDrops.size(); ++i) {
        RainDrop& drop = Maps[view.Map].RainDrops[i];
        EffectPlacement p = WeatherPlacement(drop.X, drop.Y, drop.Scale, drop.Color);
        p.Angle = RainDropAngle(Maps[view.Map].Wind, drop.Angle);
        DrawEffect(*effect, drop.Clock, drop.Playback, view.Transform, p);
    }
}

// The test-play engine's view of the collision grid (red) and the path
// grid (blue), one square per sub-cell in view.
void DrawCollisionView(const MapView& view) {
    LoopPhase = QStringLiteral("Drawing Debugging Stuff");
    const GameMap& map = Maps[view.Map];
    const GridExtents e = CollisionExtents(map);
    // A grid is used if its size matches the extents, since the one index computed below serves
    // both grids; an empty or differently sized grid is passed over.
    const bool collision = map.CollisionGrid.size() == e.Bytes(), path = map.PathGrid.size() == e.Bytes();
    if (e.Bytes() == 0 || (!collision && !path)) return;
    // Positions below count sub-cells, k to a map cell along x and y, and cell is the size of one
    // in map units.
    const int32_t k = GridSubCells(), cell = CellUnits / k;
    // These go straight to the device and leave CurrentVertexShader and CurrentPixelShader alone,
    // so that ApplyCurrentShaders at the end can bring the earlier shaders back.
    CheckDevice(DrawingDevice().SetPixelShader(0), "SetPixelShader");
    CheckDevice(DrawingDevice().SetVertexShader(ScreenVertexFormat), "SetVertexShader");
    // Wide, so that a view far outside the map cannot overflow.
    const int64_t x1 = std::max<int64_t>(int64_t(view.FirstCol) * k, 0);
    // Both ends are inclusive and cut to the grid: FirstCol 3, Cols 10 and k 2 give 6 to 26. For a
    // view wholly outside the grid the range is empty and the loops do not run.
    const int64_t x2 = std::min<int64_t>((int64_t(view.FirstCol) + view.Cols) * k, e.Columns - 1);
    const int64_t y1 = std::max<int64_t>(int64_t(view.FirstRow) * k, 0);
    const int64_t y2 = std::min<int64_t>((int64_t(view.FirstRow) + view.Rows) * k, e.Rows - 1);
    int64_t z1 = std::max<int64_t>(view.FirstLayer, 0);
    int64_t z2 = std::min<int64_t>(int64_t(view.FirstLayer) + view.Layers, e.Layers - 1);
    // In view mode 0 the range shrinks to layer 1, or to nothing if that layer lies outside it.
    if (map.ViewMode == 0) z1 = std::max<int64_t>(z1, 1), z2 = std::min<int64_t>(z2, 1);
    for (int64_t z = z1; z <= z2; ++z)
        for (int64_t y = y1; y <= y2; ++y)
            for (int64_t x = x1; x <= x2; ++x) {
                // Sub-cells are stored along x, then y, then z: with 40 columns and 30 rows, x 5,
                // y 2, z 1 is at (30 + 2) * 40 + 5 = 1285.
                const size_t at = (size_t(z) * size_t(e.Rows) + size_t(y)) * size_t(e.Columns) + size_t(x);
                int32_t colour = 0;
                // Values 0 and 255 draw nothing. Where both grids mark a sub-cell, the collision
                // colour wins. The leading 7F is an alpha of 127 out of 255.
                if (collision && map.CollisionGrid[at] >= 1 && map.CollisionGrid[at] <= 254) colour = 0x7FFF0000;
                else if (path && map.PathGrid[at] >= 1 && map.PathGrid[at] <= 254) colour = 0x7F0000FF;
                if (colour == 0) continue;
                const ScreenPoint s =
                    ProjectToScreen(view.Transform, float(x * cell), float(y * cell), float(LayerUnits * z + 32));
                DrawScreenQuad(nullptr, s.X, s.Y, float(cell), float(cell), 0, 0, 1, 1, colour, 0);
            }
    ApplyCurrentShaders();
}

// The view field's transition and flash, clipped to the view.
void DrawViewOverlays(const MapView& view) {
    // The field is looked up in the map named by view.Holder, not through view.Map. Without that
    // map or a valid field index there is nothing to cover the view with.
    if (!Maps.Contains(view.Holder) || view.Field < 0 || size_t(view.Field) >= Maps[view.Holder].Fields.size())
        return;
    const InterfaceField& field = Maps[view.Holder].Fields[size_t(view.Field)];
    CheckDevice(DrawingDevice().SetViewport(view.Transform.Viewport), "SetViewport");
    // An empty result draws no overlay, unlike an amount of 0. The flash comes second and so lies
    // over the transition.
    if (const auto amount = TransitionAmount(field.FadeState, field.FadeTime, field.FadeDuration))
        DrawScreenOverlay(field.FadeValue, field.FadeColor, *amount);
    if (const auto amount = FlashAmount(field.FlashTime, field.FlashPeriod, field.FlashCount))
        DrawScreenOverlay(OverlayFade, field.FlashColor, *amount);
}

}  // namespace

// The wind is an angle in radians whose cosine sets the tilt: 0 gives -atan(1), about -0.785, pi /
// 2 gives 0 and pi about 0.785. The tilt therefore stays within an eighth of a turn to either
// side.
float RainDropAngle(float wind, float dropAngle) {
    return float(-std::atan(std::cos(double(wind))) + double(dropAngle));
}

// Mode 1 hides the view and mode 2 shows it: at 250 of 1000 a hide covers 0.25 and a show 0.75.
// The result keeps to 0 to 1 as long as elapsed lies between 0 and duration.
std::optional<float> TransitionAmount(int32_t mode, int32_t elapsed, int32_t duration) {
    if (mode != 1 && mode != 2) return std::nullopt;
    // A transition of no duration is complete at once: a hide covers the
    // view fully, a show leaves nothing.
    if (duration <= 0) return mode == 1 ? std::optional<float>(1.0f) : std::nullopt;
    // Divided as doubles, since whole numbers would give 0 until the very end.
    const double part = double(elapsed) / double(duration);
    return float(mode == 1 ? part : 1 - part);
}

std::optional<float> FlashAmount(int32_t elapsed, int32_t duration, int32_t count) {
    // Without pulses there is no period to divide by.
    if (duration <= 0 || count == 0) return std::nullopt;
    // With duration 600 and count 3 the period is 200: elapsed 100 gives (1 - cos(pi)) / 2 = 1,
    // and elapsed 200 is back at 0.
    const double period = double(duration) / double(count);
    return float((1 - std::cos(2 * std::numbers::pi * double(elapsed) / period)) / 2);
}

void DrawPickingZonesPass(const MapView& view) {
    if (!PickingMode || !Maps.Contains(view.Map)) return;
    CheckDevice(DrawingDevice().SetTexture(0, nullptr), "SetTexture");
    CurrentVertexShader = WorldVertexFormat;
    CurrentPixelShader = 0;
    ApplyCurrentShaders();
    // Without the depth test a zone shows even behind what is already drawn, and a later zone
    // covers an earlier one. The test is turned on again after the loop.
    SetState(gfx::RsZEnable, 0);
    const GameMap& map = Maps[view.Map];
    const int32_t actorsUpper = int32_t(map.Actors.size()) - 1;
    const std::array<FaceColours, 6> white{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    for (size_t i = 0; i < map.Zones.size(); ++i) {
        const Zone& zone = map.Zones[i];
        // Skipped zones keep their number: with 5 actors, zone 2 is picked as 4 + 2 + 1 = 7
        // whether or not zones 0 and 1 are drawn.
        if (!HasMouseTrigger(zone)) continue;
        // Zones are numbered after the actors.
        SetTextureFactor(nullptr, 0, MakePickingColor(view.Map, actorsUpper + int32_t(i) + 1));
        const std::vector<WorldVertex> box =
            BuildBoxMesh(float(zone.Left), float(zone.Top), float(zone.Floor), Extent(zone.Left, zone.Right),
                         Extent(zone.Top, zone.Bottom), Extent(zone.Floor, zone.Ceiling), 1, 1, white);
        // Six faces of two triangles make 12, or 36 vertices, read straight from the vector during
        // the call.
        CheckDevice(DrawingDevice().DrawPrimitiveUP(gfx::TriangleList, 12, box.data(), sizeof(WorldVertex)),
                    "DrawPrimitiveUP");
    }
    SetState(gfx::RsZEnable, 1);
}

void DrawOverlayPasses(const MapView& view) {
    if (PickingMode || !Maps.Contains(view.Map)) return;
    if (!view.IsInterface) {
        DrawClouds(view);
        DrawRain(view);
    }
    // The test-play engine's debugging view is drawn over interfaces as well.
    if (CurrentHost == HostProgram::TestPlay && CheatAiCollisionView) DrawCollisionView(view);
    // Clouds and rain are drawn whether or not the game is playing; the tops and the view's
    // overlays need a playing map that is no interface.
    if (view.IsInterface || !PlayingFlag) return;
    DrawTopsPass(view);
    DrawViewOverlays(view);
}

}  // namespace tk
