/*
 * Computes the light of a map: a colour for each cell corner, up to four lights for each cell, or
 * the colour of one free point. BuildLighting passes each map to BuildMapLighting, which sets
 * LightingShown, then fills LightGrid through LightPoints and CellLights through FindCells. Both
 * take candidates from the point's bucket and test radius, cone and line in that order. Relighting
 * a single light needs grids made by an earlier full build, and LightAtPoint goes by the
 * LightingShown flag that a build sets.
 */
#include "engine/world/lighting.h"

#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/formats/map_buckets.h"
#include "engine/world/collision_grid.h"
#include "engine/world/globals.h"
#include "engine/world/collision_queries.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace tk {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// Whole units as the file's Longs take them (halves to even).
int32_t Whole(double v) { return int32_t(std::nearbyint(v)); }

// The division rounds toward zero, so a coordinate of -1 would land in bucket 0; both callers turn
// negative ones away first.
const BucketIndexList* LightsOfBucket(GameMap& map, int64_t x, int64_t y, int64_t z) {
    const MapBucket* bucket = BucketAt(map, x / BucketUnits, y / BucketUnits, z / BucketUnits);
    return bucket != nullptr ? &bucket->Lights : nullptr;
}

template <typename F>
void EachLight(GameMap& map, const BucketIndexList& list, F&& f) {
    // Count serves as the last index, not as the number of entries: 2 visits entries 0 to 2, and
    // -1 visits none. The real size of the list caps it.
    const int32_t last = std::min<int32_t>(list.Count, int32_t(list.Entries.size()) - 1);
    for (int32_t k = 0; k <= last; ++k) {
        const int32_t i = list.Entries[size_t(k)];
        if (i < 0 || size_t(i) >= map.Lights.size()) continue;
        Light& light = map.Lights[size_t(i)];
        // A light of no reach lights nothing (and would divide by zero).
        if (light.On == 0 || light.Radius <= 0) continue;
        f(i, light);
    }
}

double SquaredDistance(const Light& l, double x, double y, double z) {
    return (x - l.X) * (x - l.X) + (y - l.Y) * (y - l.Y) + (z - l.Z) * (z - l.Z);
}

// Height plays no part in the angle. When StartAngle is greater than EndAngle the cone runs
// through angle zero: from 5.5 to 0.5, angles 6.0 and 0.2 are inside and 3.0 is not.
bool InCone(const Light& l, double x, double y) {
    double a = AngleToPoint(Whole(l.X), Whole(l.Y), Whole(x), Whole(y));
    if (a < 0) a += TwoPi;
    if (l.StartAngle <= l.EndAngle) return l.StartAngle <= a && a <= l.EndAngle;
    return a >= l.StartAngle || a <= l.EndAngle;
}

double Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The light's line to the point, stopped one unit short of it, crosses what
// stands still in the map: its grid, tiles, blocking boxes and doors.
bool LineBlocked(int32_t mapIndex, const Light& l, double x, double y) {
    // A light at x 100 and a point at x 132 give an end at x 131; on an axis where the two are
    // equal nothing is taken off.
    const CollisionRect segment{Whole(l.X), Whole(l.Y), Whole(x - Sign(x - l.X)), Whole(y - Sign(y - l.Y))};
    LineCollision r;
    r.Actor = -2, r.PickUp = -2, r.Zones = -2;
    TestLineCollision(mapIndex, segment, l.Z, {-1, -1, -1}, {-1, -1}, -1, -1, r);
    return r.Hit;
}

// The upper edge is outside: with UpperX 9 there are ten cells, and x must stay below 10 *
// CellUnits.
bool InMap(const GameMap& map, double x, double y, double z) {
    return x >= 0 && x < double(map.UpperX + 1) * CellUnits && y >= 0 &&
           y < double(map.UpperY + 1) * CellUnits && z >= 0 && z < double(map.UpperZ + 1) * CellUnits;
}


// The line tests of one column of grid points: every level of a column is
// tested along the same segment at the light's height, so one answer serves
// them all.
struct ColumnLines {
    // Light indices with their answers. They hold for one x and y only, so LightPoints must empty
    // the list before each new column.
    std::vector<std::pair<int32_t, bool>> known;
    bool Blocked(int32_t mapIndex, int32_t index, const Light& l, double x, double y) {
        for (const auto& [light, blocked] : known)
            if (light == index) return blocked;
        const bool blocked = LineBlocked(mapIndex, l, x, y);
        known.emplace_back(index, blocked);
        return blocked;
    }
};

// Adds the lights that reach the point to SunColor. Outside the map, without a bucket, or when no
// light reaches it, the result is SunColor unchanged. A blocked light has its LightingCache[1]
// updated on the way.
int32_t PointColour(int32_t mapIndex, GameMap& map, double x, double y, double z, ColumnLines* column = nullptr) {
    if (!InMap(map, x, y, z)) return map.SunColor;
    const BucketIndexList* lights = LightsOfBucket(map, int64_t(std::floor(x)), int64_t(std::floor(y)),
                                                   int64_t(std::floor(z)));
    if (lights == nullptr) return map.SunColor;
    bool lit = false;
    int64_t red = 0, green = 0, blue = 0;
    EachLight(map, *lights, [&](int32_t index, Light& l) {
        const double d2 = SquaredDistance(l, x, y, z);
        if (d2 > double(l.Radius) * double(l.Radius) || !InCone(l, x, y)) return;
        // LightingCache[0] is compared with d2, so it holds a squared distance.
        if (d2 >= l.LightingCache[0] &&
            (column != nullptr ? column->Blocked(mapIndex, index, l, x, y) : LineBlocked(mapIndex, l, x, y))) {
            // Keeps the lowest squared distance at which this light was blocked, less 2048:
            // blocked at 100 units, it becomes 7952 unless it is lower already.
            l.LightingCache[1] = std::min(l.LightingCache[1], float(d2 - 2048));
            return;
        }
        const double s = PlayingFlag ? l.Amplitude : 1.0;
        // Strength falls in a straight line from the light to its edge, where Sharpness is what
        // remains. With Sharpness 0.5, Radius 100 and distance 50, f is 0.75 at full amplitude, so
        // a Red of 200 adds 150. Sharpness 1 gives no fall at all.
        const double f = s * (1 - (1 - l.Sharpness) * std::sqrt(d2) / l.Radius);
        if (!lit) {
            lit = true;
            red = (map.SunColor >> 16) & 0xFF, green = (map.SunColor >> 8) & 0xFF, blue = map.SunColor & 0xFF;
        }
        // A dark light subtracts. The sums may leave 0 to 255 until the end, so the order of the
        // lights does not matter: 200 + 100 - 80 gives 220, where clamping at each step would give
        // 175.
        const int64_t sign = l.Dark != 0 ? -1 : 1;
        red += sign * std::llround(std::nearbyint(f * l.Red));
        green += sign * std::llround(std::nearbyint(f * l.Green));
        blue += sign * std::llround(std::nearbyint(f * l.Blue));
    });
    if (!lit) return map.SunColor;
    auto channel = [](int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, 255)); };
    // The alpha byte comes from SunColor; lights change only the colour channels.
    return int32_t((uint32_t(map.SunColor) & 0xFF000000u) | channel(red) << 16 | channel(green) << 8 | channel(blue));
}

// Both ends are included, and the default range is empty. Corners run one past the last cell, so
// UpperX 9 gives corners 0 to 10.
struct PointRange {
    std::array<int32_t, 3> First{0, 0, 0}, Last{-1, -1, -1};
};

PointRange WholeRange(const GameMap& map) { return {{0, 0, 0}, {map.UpperX + 1, map.UpperY + 1, map.UpperZ + 1}}; }

// Rounds outward and adds one corner at the far end. With CellUnits 32, a centre at 100 and a
// radius of 50 give corners 1 to 6. A light far outside the map gets First above Last, and the
// loops then do nothing.
PointRange LightRange(const GameMap& map, const Light& l) {
    const double r = l.Radius;
    auto axis = [r](double c, int32_t upper, int32_t& first, int32_t& last) {
        first = int32_t(std::max(std::floor((c - r) / CellUnits), 0.0));
        last = int32_t(std::min(std::ceil((c + r) / CellUnits) + 1, double(upper + 1)));
    };
    PointRange range;
    axis(l.X, map.UpperX, range.First[0], range.Last[0]);
    axis(l.Y, map.UpperY, range.First[1], range.Last[1]);
    axis(l.Z, map.UpperZ, range.First[2], range.Last[2]);
    return range;
}

// With a light given, it only limits which columns are rewritten. Each point is still worked out
// from all lights of its bucket, so overlapping lights keep their share.
void LightPoints(int32_t mapIndex, GameMap& map, const PointRange& range, const Light* only) {
    const double r2 = only != nullptr ? double(only->Radius) * double(only->Radius) : 0;
    ColumnLines column;
    for (int32_t i = range.First[0]; i <= range.Last[0]; ++i)
        for (int32_t j = range.First[1]; j <= range.Last[1]; ++j) {
            const double px = 32.0 * i, py = 32.0 * j;
            if (only != nullptr && (px - only->X) * (px - only->X) + (py - only->Y) * (py - only->Y) > r2) continue;
            // The far edge is sampled just inside the map.
            const double x = px - (i > map.UpperX ? 1 : 0), y = py - (j > map.UpperY ? 1 : 0);
            column.known.clear();
            for (int32_t k = range.First[2]; k <= range.Last[2]; ++k) {
                const double z = 32.0 * k - (k > map.UpperZ ? 1 : 0);
                // Without lighting a point gets -1, opaque white, which leaves a colour modulated
                // by it as it was.
                map.LightGrid[LightPointIndex(map, i, j, k)] =
                    LightingShown ? PointColour(mapIndex, map, x, y, z, &column) : -1;
            }
        }
}

// Goes two cells beyond the corners, because FindCellLights lets a light reach 32 units past its
// radius. CellLights shares the index formula of LightGrid, so its entries past the last cell on
// each axis stay at -1.
void FindCells(int32_t mapIndex, GameMap& map, const PointRange& points) {
    const std::array<int32_t, 3> upper{map.UpperX, map.UpperY, map.UpperZ};
    std::array<int32_t, 3> first{}, last{};
    for (size_t a = 0; a < 3; ++a) {
        first[a] = std::max(points.First[a] - 2, 0);
        last[a] = std::min(points.Last[a] + 2, upper[a]);
    }
    for (int32_t i = first[0]; i <= last[0]; ++i)
        for (int32_t j = first[1]; j <= last[1]; ++j)
            for (int32_t k = first[2]; k <= last[2]; ++k)
                FindCellLights(mapIndex, 32 * i + 16, 32 * j + 16, 32 * k + 16,
                               map.CellLights[LightPointIndex(map, i, j, k)]);
}

void BuildMapLighting(int32_t mapIndex, int32_t light, bool cellsToo) {
    GameMap& map = Maps[mapIndex];
    if (map.UpperX < 0 || map.UpperY < 0 || map.UpperZ < 0) return;
    LightingShown = LightingShownFor(TargetView(mapIndex));
    // There are Upper + 1 cells on an axis and one more corner than cells: uppers of 9, 9 and 0
    // make 11 * 11 * 2 = 242 points.
    const size_t points = size_t(map.UpperX + 2) * size_t(map.UpperY + 2) * size_t(map.UpperZ + 2);
    if (light < 0) {
        map.LightGrid.assign(points, -1);
        map.CellLights.assign(points, {-1, -1, -1, -1});
        const PointRange range = WholeRange(map);
        LightPoints(mapIndex, map, range, nullptr);
        FindCells(mapIndex, map, range);
        return;
    }
    // Grids of another size would make LightPointIndex point at the wrong entries or past the end.
    if (size_t(light) >= map.Lights.size() || map.LightGrid.size() != points || map.CellLights.size() != points)
        return;
    const Light l = map.Lights[size_t(light)];
    // On is not tested here: relighting a light just switched off is what takes its colour out of
    // the points around it.
    if (l.Radius <= 0) return;
    const PointRange range = LightRange(map, l);
    LightPoints(mapIndex, map, range, &l);
    if (cellsToo) FindCells(mapIndex, map, range);
}

}  // namespace

bool LightingShownFor(const ViewIdentity& view) {
    if (PlayingFlag) return !(CurrentHost == HostProgram::TestPlay && CheatNoLighting);
    return Views().IsLightingShown(view);
}

int32_t LightAtPoint(int32_t mapIndex, float x, float y, float z, int32_t tint) {
    if (!LightingShown || mapIndex < 0 || !Maps.Contains(mapIndex)) return tint;
    const int32_t colour = PointColour(mapIndex, Maps[mapIndex], x, y, z);
    return tint != -1 ? calvix::ColorModulate(colour, tint) : colour;
}

void BuildLighting(int32_t mapIndex, int32_t light, bool cellsToo) {
    if (mapIndex < 0) {
        for (int32_t m = 0; m <= Maps.UpperBound(); ++m) BuildMapLighting(m, light, cellsToo);
    } else if (Maps.Contains(mapIndex)) {
        BuildMapLighting(mapIndex, light, cellsToo);
    }
}

void FindCellLights(int32_t mapIndex, int32_t x, int32_t y, int32_t z, std::array<int32_t, 4>& cellLights) {
    cellLights = {-1, -1, -1, -1};
    if (mapIndex < 0 || !Maps.Contains(mapIndex) || x < 0 || y < 0 || z < 0) return;
    GameMap& map = Maps[mapIndex];
    const BucketIndexList* lights = LightsOfBucket(map, x, y, z);
    if (lights == nullptr) return;
    size_t taken = 0;
    EachLight(map, *lights, [&](int32_t index, Light& l) {
        // EachLight cannot be stopped early, so once four are taken the rest are passed over. They
        // are taken in bucket order, not by distance.
        if (taken == cellLights.size()) return;
        const double d2 = SquaredDistance(l, x, y, z);
        // A cell's corner lies about 28 units from its centre, so the extra 32 also catches lights
        // that reach a corner but not the centre.
        const double reach = double(l.Radius) + 32;
        if (reach * reach < d2 || !InCone(l, x, y)) return;
        if (d2 >= l.LightingCache[0] && LineBlocked(mapIndex, l, x, y)) return;
        cellLights[taken++] = index;
    });
}

}  // namespace tk
