/*
 * Sets a field's camera for a view mode and works out where the view's corner lies on the map.
 * ClampViewToMap takes the target from GetViewTarget, holds each axis inside the map, adds the
 * shake and stores the result in the shared ViewOrigin. The rounded origin and the audio listener
 * are then derived from ViewOrigin, so they must come last.
 */
#include "engine/world/view_clamp.h"

#include "engine/base/settings.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/world/loop_port.h"
#include "engine/world/view_camera.h"

#include <cmath>
#include <numbers>

namespace tk {

namespace {

double Round(double v) { return std::nearbyint(v); }

// One axis of the view: its origin for a target on a map of this highest
// cell index seen through a view this many pixels long.
double AxisOrigin(double target, int32_t upper, double view, bool unbounded) {
    // With upper 19 (640 pixels) and a view of 320, maxStart is 319, low is 160 and high is 479. A
    // target at 300 gives origin 140, one at 100 gives 0 and one at 600 gives 319.
    const double maxStart = Round((upper - view / 32) * 32 + 31);
    const double low = Round(view / 2), high = Round(upper * 32 - view / 2 + 31);
    // With upper 4 and a view of 320, maxStart is -161 and the origin -80.5, which leaves about
    // the same gap on both sides.
    if (!unbounded && maxStart <= 0) return maxStart / 2;  // narrower than the view: centred
    if (unbounded || (target > low && target < high)) return target - view / 2;
    return target >= high ? maxStart : 0;
}

}  // namespace

void SetViewFieldCamera(const ViewIdentity& view, InterfaceField& field, int32_t viewMode) {
    // Folded before the switch, so the views are told 0 as well.
    if (viewMode == 3) viewMode = 0;
    switch (viewMode) {
        case 0: field.CameraMode = 0, field.Tilt = float(std::numbers::pi / 4), field.SideView = 0; break;
        case 1: field.CameraMode = 2, field.Tilt = float(std::numbers::pi / 2 - 1.0 / 10000), field.SideView = 0; break;
        case 2: field.CameraMode = 2, field.Tilt = 0, field.SideView = 1; break;
        // An unknown mode leaves the field's camera as it was, yet is still passed to the views.
        default: break;
    }
    Views().SetSideView(view, viewMode);
}

void SetViewFieldCamera(int32_t interfaceMap, int32_t fieldIndex, int32_t viewMode) {
    if (!Maps.Contains(interfaceMap)) return;
    std::vector<InterfaceField>& fields = Maps[interfaceMap].Fields;
    if (fieldIndex < 0 || size_t(fieldIndex) >= fields.size()) return;
    SetViewFieldCamera(FieldView(interfaceMap, fieldIndex), fields[size_t(fieldIndex)], viewMode);
}

void ClampViewToMap(const ViewIdentity& view, InterfaceField& field, int32_t mapIndex, int32_t width,
                    int32_t height) {
    const double screenW = Loop().DisplayWidth(), screenH = Loop().DisplayHeight();
    if (!Views().UpdateEditorCamera(view) && Maps.Contains(mapIndex)) {
        const GameMap& map = Maps[mapIndex];
        float tx = 0, ty = 0, tz = 0;
        // Outside play the target stays at 0, 0, 0. The call may also clear the field's Panning.
        if (PlayingFlag) GetViewTarget(field, tx, ty, tz);
        const double vw = width == -1 && height == -1 ? screenW : width;
        const double vh = width == -1 && height == -1 ? screenH : height;
        const bool unbounded = map.FreeCamera != 0;
        double x = AxisOrigin(tx, map.UpperX, vw, unbounded), y = 0, z = tz;
        if (map.UpperY < map.UpperZ) {
            // Seen from the side: z runs up the screen.
            const double maxTop = Round((map.UpperZ - vh / 32) * 32 + 31);
            const double low = Round(vh / 2), high = Round(map.UpperZ * 32 - vh / 2 + 31);
            // Here z is the top edge, so the lowest position is vh, not 0. With UpperZ 19 and vh
            // 320, tz 100 gives 320, tz 300 gives 460 and tz 600 gives 639.
            if (!unbounded && maxTop <= 0) z = vh + maxTop / 2;
            else if (unbounded || (tz > low && tz < high)) z = tz + vh / 2;
            else z = tz >= high ? vh + maxTop : vh;
        } else {
            y = AxisOrigin(ty, map.UpperY, vh, unbounded);
        }
        // A shake of no periods does not shake.
        if (field.ShakePeriod > 0 && field.ShakeValue2 != 0) {
            // ShakeValue2 is the number of full waves in one ShakePeriod, ShakeValue1 their height
            // and ShakeStrength the direction as an angle. Period 1000 with 4 waves swings once
            // every 250. The shake is added after the clamping, so it can carry the view past the
            // map's edge.
            const double s = field.ShakeValue1 * std::sin(2 * std::numbers::pi * field.ShakeTime /
                                                          (double(field.ShakePeriod) / field.ShakeValue2));
            x += std::cos(field.ShakeStrength) * s;
            y += std::sin(field.ShakeStrength) * s;
        }
        ViewOrigin = {float(x), float(y), float(z)};
    }
    // Done even when the origin was not computed above, so the rounded copy and the listener match
    // whatever ViewOrigin holds.
    ViewOriginRounded = {int32_t(Round(ViewOrigin.x)), int32_t(Round(ViewOrigin.y)), int32_t(Round(ViewOrigin.z))};
    Session().SetListener({float(ViewOrigin.x + screenW / 2), float(ViewOrigin.y + screenH / 2), ViewOrigin.z},
                          {-std::cos(field.Orbit), std::sin(field.Orbit), 0}, {0, 0, 1});
}

}  // namespace tk
