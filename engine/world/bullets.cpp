#include "engine/world/bullets.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/formats/effect_timeline.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/world/bullet_hits.h"
#include "engine/world/collision_queries.h"
#include "engine/world/weather.h"

#include <cmath>
#include <limits>

// A resting charge is marked by the smallest denormal; flushing denormals to
// zero would erase the mark and leave the charge untested.
#if defined(__FAST_MATH__)
#error "bullets need denormal floats: build without -ffast-math"
#endif
static_assert(std::numeric_limits<float>::has_denorm == std::denorm_present);

namespace tk {
namespace {

enum : uint8_t { Projectile = 0, Charge = 4, Result = 99 };
// A spent bullet is marked (SpentBulletMode) and the walk takes the marked
// ones out in one pass when it ends, rather than moving every later bullet
// down for each, which would cost a pass per spent bullet. Only bullets
// already walked are marked, and a save from a hit script leaves them out.
constexpr uint8_t Removed = SpentBulletMode;
enum : uint8_t { Stops = 0, Bounces = 1, PiercesActors = 2, PiercesAll = 3 };
enum : uint8_t { Proximity = 1, Remote = 2, Timed = 3 };
enum : uint8_t { ByProximityOrFuse = 1, ByRemote = 2 };

// Minus the smallest positive Single: a charge at rest, still tested.
const float RestingVelocity = -std::numeric_limits<float>::denorm_min();

struct FrameSize {
    float Width = 0, Height = 0;
};

FrameSize EffectFrameSize(int32_t effect) {
    if (effect < 0 || size_t(effect) >= Effects.size() || Effects[size_t(effect)].Graphics.empty()) return {};
    const EffectFrame& f = Effects[size_t(effect)].Graphics.front();
    return {float(f.Width), float(f.Height)};
}

int32_t Rounded(float value) { return ClampedRoundedLong(double(value)); }

Bullet* BulletAt(int32_t mapIndex, int32_t index) {
    if (!Maps.Contains(mapIndex)) return nullptr;
    std::vector<Bullet>& bullets = Maps[mapIndex].Bullets;
    return index >= 0 && size_t(index) < bullets.size() ? &bullets[size_t(index)] : nullptr;
}

void ArmCharge(const GameMap& map, Bullet& b, int32_t elapsed) {
    if (b.State != 0) return;
    switch (b.ExplosiveKind) {
        case Proximity:
            if (b.Speed >= 0) b.Speed -= float(elapsed);
            if (b.Speed < 0) {
                const float reach = b.Range * b.Range;
                for (const Actor& a : map.Actors) {
                    if (a.NoRect != 0 || a.InVehicle >= 0) continue;
                    const float dx = a.X - b.X, dy = a.Y - b.Y;
                    if (dx * dx + dy * dy < reach) {
                        b.State = ByProximityOrFuse;
                        break;
                    }
                }
            }
            break;
        case Remote:
            if (b.Owner >= 0 && size_t(b.Owner) < map.Actors.size() && map.Actors[size_t(b.Owner)].EquipmentDetonate == -1)
                b.State = ByRemote;
            break;
        case Timed:
            b.Speed -= float(elapsed);
            if (b.Speed <= 0) b.State = ByProximityOrFuse;
            break;
        default:
            break;
    }
}

// The tries at characters this frame.
int32_t CharacterTries(const Bullet& b, int32_t elapsed) {
    const bool result = b.Mode == Result;
    const bool damages = result ? (b.ItemByte == 0 || b.ItemByte == 2) : (b.ItemByte == 0 || b.ItemByte == 1);
    if (!damages) return -1;
    if (b.ItemValue3 == 0) return b.WallBehavior == PiercesActors || b.WallBehavior == PiercesAll ? 0 : 1;
    if (b.ItemValue3 < 0 || (b.Damage == 0 && b.ItemIndex < 0)) return 0;
    // The interval boundaries crossed in this frame.
    const int64_t age = b.Elapsed, interval = b.ItemValue3;
    return ClampedLong(age / interval - (age - elapsed) / interval);
}

// Moves, hits and spends a bullet that is not a charge; false when the
// bullet is gone (a script removed it).
bool Fly(int32_t mapIndex, int32_t index, int32_t elapsed) {
    Bullet* b = BulletAt(mapIndex, index);
    if (b->Mode == Result && b->Elapsed > GetEffectDuration(b->EffectIndex)) {
        if (b->HoldEffect != 0) b->Elapsed = GetEffectDuration(b->EffectIndex);
        else b->Range = 0;
    }
    if (!(b->Range > 0)) return true;
    const FrameSize frame = EffectFrameSize(b->EffectIndex);
    const float step = b->Speed * float(elapsed);
    const float angle = b->Direction;
    const int32_t hw = Rounded(frame.Width / 2 + step / 2), hh = Rounded(frame.Height / 2);
    const int32_t cx = Rounded(b->X + std::cos(angle) * step / 2), cy = Rounded(b->Y + std::sin(angle) * step / 2);
    const CollisionBox box{cx - hw, cy - hh, cx + hw, cy + hh, Rounded(b->Z - 8), Rounded(b->Z + 8)};
    bool hit = false;
    const int32_t tries = CharacterTries(*b, elapsed);
    const bool tested = tries >= 0;
    const int32_t owner = b->Owner;
    for (int32_t t = 0; t < tries; ++t) {
        const bool struck = HitTestBullet(mapIndex, box, angle, owner, b->Damage, b->ItemIndex, index, b->Mode == Result);
        b = BulletAt(mapIndex, index);
        if (b == nullptr) return false;
        if (!struck) break;
        if (b->WallBehavior != PiercesActors && b->WallBehavior != PiercesAll) {
            hit = true;
            break;
        }
    }
    if (!hit && b->WallBehavior != PiercesAll) hit = TestBoxCollision(mapIndex, box, angle, owner, -1, -1, -1, tested).Hit;
    if (hit) {
        if (b->WallBehavior == Bounces) b->Direction += Pi;
        else b->Range = 0;
    }
    // A bullet that ends here stops in the middle of this frame's path.
    const float travel = b->Range > 0 ? b->Speed * float(elapsed) : b->Speed * float(elapsed) / 2;
    b->X += std::cos(b->Direction) * travel;
    b->Y += std::sin(b->Direction) * travel;
    if (b->Mode != Result) b->Range -= b->Speed * float(elapsed);
    return true;
}

void Fall(int32_t mapIndex, Bullet& b, int32_t elapsed) {
    if (b.ItemValue4 == 0 && b.Mode != Charge) return;
    b.ItemValue4 -= BulletGravity * float(elapsed);
    const float z0 = b.Z;
    b.Z += b.ItemValue4 * float(elapsed);
    const FrameSize frame = EffectFrameSize(b.EffectIndex);
    const CollisionBox box{Rounded(b.X - frame.Width / 2), Rounded(b.Y - frame.Height / 2),
                           Rounded(b.X + frame.Width / 2), Rounded(b.Y + frame.Height / 2),
                           Rounded(b.Z - 8),               Rounded(b.Z + 8)};
    if (TestBoxCollision(mapIndex, box, b.Direction, b.Owner, -1, -1, -1, false).Hit) {
        b.Z = z0;
        b.ItemValue4 = b.Mode == Charge ? 0.0f : -b.ItemValue4 * 0.75f;
    }
    if (b.ItemValue4 == 0) b.ItemValue4 = RestingVelocity;
}

// A spent bullet sounds, then becomes its result or leaves the list.
void Finish(int32_t mapIndex, int32_t index) {
    Bullet& b = Maps[mapIndex].Bullets[size_t(index)];
    if (b.ItemValue2 >= 0) {
        if (const uint32_t channel = Session().NewSoundChannel(b.ItemValue2); channel != 0)
            Session().PlayChannelAt(channel, {b.X, b.Y, b.Z}, 32, 1024, TwoPi, TwoPi, 0);
        b.ItemValue2 = -1;
    }
    if (b.ItemValue1 >= 0) {
        b.Elapsed = 0;
        b.Mode = Result;
        b.EffectIndex = b.ItemValue1;
        ResetEffectPlayback(b.EffectPlayback, b.EffectIndex);
        b.ItemValue1 = -1;
        b.Speed = 0;
        b.Range = 1;
        b.ItemValue4 = 0;
        b.Direction = 0;
        b.WallBehavior = PiercesAll;
        return;
    }
    b.Mode = Removed;
}

// Takes the removed bullets out, the others keeping their order; also when
// a script's error leaves the walk.
struct RemovedBullets {
    int32_t mapIndex;
    ~RemovedBullets() {
        if (Maps.Contains(mapIndex))
            std::erase_if(Maps[mapIndex].Bullets, [](const Bullet& b) { return b.Mode == Removed; });
    }
};

void UpdateBullet(int32_t mapIndex, int32_t index) {
    const int32_t elapsed = FrameElapsed;
    Bullet* b = BulletAt(mapIndex, index);
    if (b->Mode == Removed) return;
    b->Elapsed = ClampedLong(int64_t(b->Elapsed) + elapsed);
    if (b->Mode == Charge) {
        ArmCharge(Maps[mapIndex], *b, elapsed);
        if (b->State != 0) b->Range = 0;
    } else if (!Fly(mapIndex, index, elapsed)) {
        return;
    }
    b = BulletAt(mapIndex, index);
    Fall(mapIndex, *b, elapsed);
    if (!(b->Range > 0)) Finish(mapIndex, index);
}

}  // namespace

void RunBulletSystem(int32_t mapIndex) {
    if (!Maps.Contains(mapIndex)) return;
    const RemovedBullets removal{mapIndex};
    for (int32_t i = int32_t(Maps[mapIndex].Bullets.size()) - 1; i >= 0; --i) {
        // The scripts of the last bullet's hits may have shortened the list.
        if (!Maps.Contains(mapIndex)) return;
        const int32_t upper = int32_t(Maps[mapIndex].Bullets.size()) - 1;
        if (i > upper) i = upper;
        if (i < 0) return;
        UpdateBullet(mapIndex, i);
    }
}

}  // namespace tk
