#pragma once

// A projectile or placed explosive in flight. Bullets exist only while a game
// runs; only a saved game stores them, in a fixed 93-byte form.

#include "engine/model/map_records.h"

#include <cstdint>
#include <vector>

namespace tk {

// The Mode of a bullet the bullet system has spent: it leaves the list when
// the system's walk ends, and a save made meanwhile leaves it out.
inline constexpr uint8_t SpentBulletMode = 255;

struct Bullet {
    float Speed = 0;  // units/ms; the delay or fuse of explosive kinds 1 and 3
    int32_t EffectIndex = -1;
    std::vector<EffectLayerState> EffectPlayback;  // run time
    int32_t ItemValue1 = -1;                       // the effect the spent projectile becomes
    int32_t ItemValue2 = -1;                       // the sound played where it is spent
    uint8_t Mode = 0;                              // 0 projectile, 4 delayed charge, 99 result effect
    uint8_t ItemByte = 0;                          // 0 flight and result, 1 flight only, 2 result only
    int32_t ItemIndex = -1;
    int32_t Damage = 0;
    int32_t ItemValue3 = 0;  // ms between repeated hits
    uint8_t WallBehavior = 0;
    uint8_t HoldEffect = 0;
    uint8_t ExplosiveKind = 0;
    int32_t Elapsed = 0;
    float Direction = 0;
    int32_t Owner = -1;
    int32_t FireValue = -1;
    float X = 0, Y = 0, Z = 0;
    float ScaleX = 1, ScaleY = 1, ScaleZ = 1;
    int32_t Marker = -1;  // the bullet's colour, -1 white
    uint8_t State = 0;
    int32_t LastHitActor = -1;  // the zone last reported by the hit test
    float Range = 0;
    float ItemValue4 = 0;  // upward velocity, units/ms
};

inline constexpr int64_t BulletStoredSize = 93;

}  // namespace tk
