/*
 * Snaps a typed position into a spawn point and finds the actor standing on that point by
 * comparing coordinates. The match is not stored here but looked up anew from the map at each
 * call.
 */
#include "editor/dialogs/spawn_rules.h"

#include "editor/dialogs/position_text.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

constexpr int32_t CellSize = 32;

int64_t Rounded(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// Whole numbers far beyond any map are clamped before they are snapped.
double Bounded(double v) { return std::clamp(v, -1e12, 1e12); }

float CellCentre(double v, int32_t extent) {
    // Dividing whole numbers cuts toward zero: 47 gives 31 / 32 = 0 and so 16, while 48 stays 48.
    // The limit follows, so the result can be the extent itself, off the centres.
    const int64_t snapped = Rounded(Bounded(v) - 16) / CellSize * CellSize + 16;
    return static_cast<float>(std::clamp<int64_t>(snapped, 0, std::max(extent, 0)));
}

float Layer(double v, int32_t extent) {
    // No half-cell shift here: 70 gives 2 * 32 = 64.
    const int64_t snapped = Rounded(Bounded(v)) / CellSize * CellSize;
    return static_cast<float>(std::clamp<int64_t>(snapped, 0, std::max(extent, 0)));
}

}  // namespace

void ApplySpawnPositionText(const QString& text, const std::array<int32_t, 3>& extent, SpawnPoint& point) {
    const std::vector<double> parts = PositionTextParts(text);
    if (parts.size() > 0) point.X = CellCentre(parts[0], extent[0]);
    if (parts.size() > 1) point.Y = CellCentre(parts[1], extent[1]);
    if (parts.size() > 2) point.Z = Layer(parts[2], extent[2]);
}

int32_t SpawnedActorIndex(const GameMap& map, const SpawnPoint& point) {
    const int64_t x = Rounded(point.X), y = Rounded(point.Y);
    for (size_t i = 0; i < map.Actors.size(); ++i) {
        const Actor& actor = map.Actors[i];
        // x and y are compared rounded, so 48.2 and 47.9 count as equal; heights exactly 64 apart
        // do not match.
        if (Rounded(actor.X) == x && Rounded(actor.Y) == y && std::fabs(actor.Z - point.Z) < 64.0f)
            return static_cast<int32_t>(i);
    }
    return -1;
}

QString SpawnedActorText(const GameMap& map, const SpawnPoint& point) {
    const int32_t index = SpawnedActorIndex(map, point);
    if (index < 0) return QStringLiteral("Place an actor on top of this object to have it be used for spawning.");
    return QStringLiteral("Set to spawn actor \"%1\".").arg(map.Actors[size_t(index)].Name);
}

}  // namespace tk
