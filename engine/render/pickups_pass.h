#pragma once

// The item pick-ups of a map: the item's picture with its reward icons, or
// the effect of a pick-up that has one (a treasure chest). The icons' cells
// of the second system picture are one table, read by the pick-ups and by
// their shadows.

#include "engine/model/map_objects.h"

#include <array>
#include <cstdint>

namespace tk {

// A reward icon's cell of the 4 x 4 grid over SystemTextures[1].
struct RewardIcon {
    float u1, v1, u2, v2;
};

// The icons the pick-up shows, in drawing order (experience, money,
// points); count of them used.
struct RewardIcons {
    std::array<RewardIcon, 3> icons{};
    size_t count = 0;
};
RewardIcons PickUpRewardIcons(const PickUp& pickUp);

// The editor's previews run a pick-up's effect from the animation clock.
void PreviewPickUpClock(PickUp& pickUp);

}  // namespace tk
