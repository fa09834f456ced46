/*
 * Passes the calls that arrive through WorldPort on to the world's free functions and keeps no
 * state of its own. Where a method and its function share a name, the call is written with tk::,
 * because inside the class the bare name would find the method itself.
 */
#include "engine/world/world_provider.h"

#include "engine/model/game_map.h"
#include "engine/world/game_loop.h"
#include "engine/world/placement.h"
#include "engine/world/play_operations.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/active_maps.h"
#include "engine/world/map_preparation.h"
#include "engine/world/weather.h"

namespace tk {

WorldProvider::~WorldProvider() = default;

void WorldProvider::EnableInputSet(int32_t player, int32_t inputSet, bool enabled) {
    tk::EnableInputSet(player, inputSet, enabled);
}

void WorldProvider::GetDoorBox(int32_t mapIndex, int32_t doorIndex, float opening, std::array<int32_t, 6>& box) {
    if (!Maps.Contains(mapIndex)) return;
    const GameMap& map = Maps[mapIndex];
    if (doorIndex < 0 || size_t(doorIndex) >= map.Doors.size()) return;
    const CollisionBox b = tk::GetDoorBox(map.Doors[size_t(doorIndex)], opening);
    // The z pair comes last, after both corners in x and y; a caller reads the array by position,
    // so this order must stay.
    box = {b.x1, b.y1, b.x2, b.y2, b.z1, b.z2};
}

void WorldProvider::RegisterActorCollision(int32_t mapIndex, int32_t actorIndex) {
    tk::RegisterActorCollision(mapIndex, actorIndex);
}

void WorldProvider::GameStateLinked() { LinkGridSettings(); }

void WorldProvider::ResetRunState() { ResetLoopRunState(); }

void WorldProvider::PrepareMap(int32_t mapIndex, bool showProgress) { tk::PrepareMap(mapIndex, showProgress); }
void WorldProvider::CreateWeather(int32_t mapIndex) { tk::CreateWeather(mapIndex); }
void WorldProvider::RefreshActiveMaps(int32_t layout) { tk::RefreshActiveMaps(layout); }

}  // namespace tk
