/*
 * Draws the doors and the bullets of a view's map, skipping those that lie outside the view. Each
 * pass sets its viewport depth and turns culling off, fills a placement for each object and hands
 * it to DrawDoor or DrawEffect, then puts back depth 0 and counter-clockwise culling. The early
 * returns come before these changes, so they leave the device state alone.
 */
#include "engine/render/doors_bullets_pass.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/map_drawing.h"
#include "engine/render/medians_pass.h"
#include "engine/render/primitives.h"
#include "engine/world/lighting.h"

#include <calvix/calvix.h>

namespace tk {

void SetDoorCell(const Door& door, DoorPlacement& placement) {
    // Column 3 of row 1 gives U 0.375 to 0.5 and V 0.25 to 0.5.
    placement.U1 = float(door.TileX) / 8, placement.U2 = placement.U1 + 0.125f;
    placement.V1 = float(door.TileY) / 4, placement.V2 = placement.V1 + 0.25f;
}

namespace {

void SetCull(uint32_t mode) { CheckDevice(DrawingDevice().SetRenderState(gfx::RsCullMode, mode), "SetRenderState"); }

bool DoorOutside(const Door& d, const MapView& view) {
    // The margins are wider than the closed door because a sliding door can reach from X - 32 to X
    // + 64.
    return d.X - 32 >= float(view.Right) || d.Y - 64 >= float(view.Bottom) || d.X + 64 <= float(view.Left) ||
           d.Y + 128 <= float(view.Top);
}

// Rounds first and then divides toward zero, so 95.6 becomes 96 and cell 3, while -31 to 31 all
// give cell 0.
int32_t GridIndex(float v) { return ClampedRoundedLong(v) / 32; }

void DrawMapDoor(const GameMap& map, const Door& d) {
    DoorPlacement at;
    at.X = d.X, at.Y = d.Y + 64, at.Z = d.Z;
    SetDoorCell(d, at);
    if (d.DisableLighting != 0) {
        at.Color = d.Color;
        at.SecondColor = d.Color | 0xFFFFFF;
    } else {
        // The door stands at Y + 64, two cells of 32 south of its own Y, so the light is taken
        // from there.
        const int32_t light = MapGridColour(map, GridIndex(d.X), GridIndex(d.Y) + 2, GridIndex(d.Z));
        at.Color = calvix::ColorModulate(d.Color, light);
        // The unaffected picture takes the door's alpha and the light's colour but not the door's
        // tint: colour 0x80FF0000 under light 0xFF808080 gives 0x80808080.
        at.SecondColor = int32_t((uint32_t(d.Color) & 0xFF000000u) | (uint32_t(light) & 0xFFFFFFu));
    }
    at.Specular = d.Specular;
    at.Style = d.OpenStyle;
    at.Opening = d.OpenAmount;
    at.FlipU = d.FlipHorizontal != 0, at.FlipV = d.FlipVertical != 0;
    at.Width = 32, at.Height = 64;
    DrawDoor(d.DoorSetIndex, at);
}

bool BulletOutside(const Bullet& b, const Effect& e, const MapView& view) {
    return b.X + e.BoxLeft * b.ScaleX >= float(view.Right) || b.Y + e.BoxTop * b.ScaleY >= float(view.Bottom) ||
           b.X + e.BoxRight * b.ScaleX <= float(view.Left) || b.Y + e.BoxBottom * b.ScaleY <= float(view.Top);
}

}  // namespace

void DrawDoorsPass(const MapView& view) {
    LoopPhase = QStringLiteral("Drawing Doors");
    if (!Maps.Contains(view.Map)) return;
    const GameMap& map = Maps[view.Map];
    // Doors hide what lies behind them in the picking image but are not pickable.
    if (PickingMode) SetTextureFactor(nullptr, 0, 0);
    SetViewportDepth(1);
    SetCull(gfx::CullNone);
    for (const Door& d : map.Doors) {
        // Doors marked NoDraw appear only while HighlightBlink is set.
        if (d.DoorSetIndex < 0 || (d.NoDraw != 0 && !view.HighlightBlink)) continue;
        if (DoorOutside(d, view)) continue;
        DrawMapDoor(map, d);
    }
    SetViewportDepth(0);
    SetCull(gfx::CullCounterClockwise);
}

void DrawBulletsPass(const MapView& view) {
    LoopPhase = QStringLiteral("Drawing Bullets");
    if (!PlayingFlag || PickingMode || !Maps.Contains(view.Map)) return;
    SetViewportDepth(3);
    SetCull(gfx::CullNone);
    const bool sideView = ViewIsSideView(view);
    // The bullets are not const because DrawEffect ages and emits the particles held in
    // EffectPlayback.
    for (Bullet& b : Maps[view.Map].Bullets) {
        if (b.EffectIndex < 0 || size_t(b.EffectIndex) >= Effects.size()) continue;
        const Effect& effect = Effects[size_t(b.EffectIndex)];
        if (BulletOutside(b, effect, view)) continue;
        EffectPlacement at;
        at.X = b.X, at.Y = b.Y, at.Z = b.Z;
        at.ScaleX = b.ScaleX, at.ScaleY = b.ScaleY, at.ScaleZ = b.ScaleZ;
        at.Color = b.Marker;
        at.Light = GameSettings.LegacyEffectsLightUp != 0 ? -1 : LightAtPoint(view.Map, b.X, b.Y, b.Z, -1);
        at.Specular = 0;
        at.Angle = b.Direction;
        at.Space = EffectInWorld;
        at.Advance = !GamePaused;
        at.Upright = sideView;
        at.Projection = view.CameraMode;
        DrawEffect(effect, b.Elapsed, b.EffectPlayback, view.Transform, at);
    }
    SetCull(gfx::CullCounterClockwise);
    SetViewportDepth(0);
}

}  // namespace tk
