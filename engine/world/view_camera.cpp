/*
 * Finds the map a view field shows and the world point it looks at. A focus set on the field takes
 * precedence over the field's player, whose controlled party member is followed otherwise.
 * GetViewTarget first settles the resting target and then lays the pan over it, so a pan back to
 * the target follows an actor that is still moving.
 */
#include "engine/world/view_camera.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"

namespace tk {

namespace {

// The actor the field follows in map m, -1 none.
int32_t FollowedActor(const InterfaceField& field) {
    // A focus counts as a pair: once FocusMap is set, FocusActor is returned as it stands, even
    // when negative, and ActorAt does the range check.
    if (field.FocusMap >= 0) return field.FocusActor;
    if (field.Player < 0 || static_cast<size_t>(field.Player) >= Players.size()) return -1;
    const Player& player = Players[static_cast<size_t>(field.Player)];
    if (player.ControlledMember < 0 || static_cast<size_t>(player.ControlledMember) >= player.Party.size()) return -1;
    return player.Party[static_cast<size_t>(player.ControlledMember)].ActorIndex;
}

const Actor* ActorAt(const GameMap& map, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= map.Actors.size()) return nullptr;
    return &map.Actors[static_cast<size_t>(index)];
}

}  // namespace

int32_t GetViewFieldMap(const InterfaceField& field) {
    if (field.FocusMap >= 0) return field.FocusMap;
    if (field.Player >= 0 && static_cast<size_t>(field.Player) < Players.size())
        return Players[static_cast<size_t>(field.Player)].MapIndex;
    return -1;
}

void GetViewTarget(InterfaceField& field, float& x, float& y, float& z) {
    const int32_t shown = GetViewFieldMap(field);
    if (shown < 0 || !Maps.Contains(shown)) return;
    const GameMap& map = Maps[shown];
    const Actor* actor = ActorAt(map, FollowedActor(field));
    // InVehicle indexes the same map's actors. One link is followed, and a link out of range
    // leaves the rider itself as the target.
    if (actor != nullptr && actor->InVehicle >= 0) {
        if (const Actor* vehicle = ActorAt(map, actor->InVehicle)) actor = vehicle;
    }
    if (actor == nullptr) {
        // The middle of the map, in units of 32 per cell.
        x = static_cast<float>(map.UpperX + 1) * 16.0f;
        y = static_cast<float>(map.UpperY + 1) * 16.0f;
    } else {
        x = actor->X;
        y = actor->Y;
        z = actor->Z;
    }
    if (field.Panning == 0) return;
    // A pan of no duration counts as finished, which also avoids dividing by zero. At time 25 of
    // 100, f is 0.25, so a pan from 0 to 400 stands at 100.
    const float f = field.PanDuration != 0 ? static_cast<float>(field.PanTime) / static_cast<float>(field.PanDuration)
                                           : 1.0f;
    const auto blend = [f](float from, float to) { return (1.0f - f) * from + f * to; };
    if (field.PanToX == PanToFollowedTarget && field.PanToY == PanToFollowedTarget) {
        if (field.PanDuration > 0) {
            x = blend(static_cast<float>(field.PanFromX), x);
            y = blend(static_cast<float>(field.PanFromY), y);
            z = blend(static_cast<float>(field.PanFromZ), z);
        }
        // Only the pan back to the target ends itself here. A pan to a fixed point keeps Panning
        // set, since clearing it would snap the view back to the target.
        if (field.PanTime == field.PanDuration) field.Panning = 0;
    } else if (field.PanDuration < 1) {
        x = static_cast<float>(field.PanToX);
        y = static_cast<float>(field.PanToY);
        z = static_cast<float>(field.PanToZ);
    } else {
        x = blend(static_cast<float>(field.PanFromX), static_cast<float>(field.PanToX));
        y = blend(static_cast<float>(field.PanFromY), static_cast<float>(field.PanToY));
        z = blend(static_cast<float>(field.PanFromZ), static_cast<float>(field.PanToZ));
    }
}

}  // namespace tk
