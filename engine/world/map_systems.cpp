/*
 * Advances the moving parts of one map by a frame, one function per kind of object, and each
 * function does nothing for a map that Maps does not hold. Particles move and then wrap against
 * the display size; lights and speakers read a looping curve and pass on changes that are large
 * enough. Doors go through StepDoor, and one that has just reached an open position goes on to
 * ArriveOpen, which can run a script. For that reason the door code looks its records up in Maps
 * again instead of holding references across the call.
 */
#include "engine/world/map_systems.h"

#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/formats/effect_timeline.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/collision_queries.h"
#include "engine/world/frame_update.h"
#include "engine/world/lighting.h"
#include "engine/world/map_moves.h"
#include "engine/world/loop_port.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/weather.h"

#include <cmath>
#include <numbers>
#include <random>

namespace tk {

namespace {

const DoorArrival& Arrival() { return InstalledDoorArrival; }

GameMap* MapAt(int32_t map) { return Maps.Contains(map) ? &Maps[map] : nullptr; }

struct EffectBox {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};
EffectBox BoxOf(int32_t effect) {
    // An effect index outside the list gives a box of zeros, so its particle wraps as a single
    // point.
    if (effect < 0 || size_t(effect) >= Effects.size()) return {};
    const Effect& e = Effects[size_t(effect)];
    return {e.BoxLeft, e.BoxTop, e.BoxRight, e.BoxBottom};
}

// Brings a particle wholly off one edge in at the other, by as much as it
// had passed; true when it wrapped.
bool WrapAxis(float& v, float low, float high, float extent) {
    // With extent 640 and a box from -10 to 10, a particle at 655 has its near edge 5 past the
    // screen. It moves to -5, where its far edge shows 5 units in on the other side.
    if (v + high >= 0 && v + low > extent) {
        v = v + low - extent - high;
        return true;
    }
    if (v + high < 0) {
        v = v + high + extent - low;
        return true;
    }
    return false;
}

// The axes are tested separately, so a particle that leaves over a corner wraps on both. Its
// effect playback restarts on a wrap.
template <typename Particle>
void Wrap(Particle& p, int32_t effect) {
    const EffectBox box = BoxOf(effect);
    const float w = float(Loop().DisplayWidth()), h = float(Loop().DisplayHeight());
    if (WrapAxis(p.X, box.Left, box.Right, w)) ResetEffectPlayback(p.Playback, effect);
    if (WrapAxis(p.Y, box.Top, box.Bottom, h)) ResetEffectPlayback(p.Playback, effect);
}

// The step of a 128-entry curve at a clock (halves to even).
size_t CurveStep(int32_t time, int32_t period) {
    // The period must not be zero; both callers skip a TimeSpan of 0 or less. With a period of
    // 4000, time 1000 gives step 32, while 3990 rounds up to 128, which fmod folds back to 0. The
    // clocks can therefore run on without being reset.
    const double k = std::nearbyint(double(time) / double(period) * 128);
    return size_t(int64_t(std::fmod(k, 128.0)));
}

void OpenedScript(int32_t map, int32_t door, int32_t opener) {
    RelatedValues related = NoRelated;
    related[RelatedActor] = opener;
    RunEventScript(ScriptOwnerKind::Door, door, 2, 0, map, related, true, true);
}

// The opener is read before the script runs, so a change the script makes to OpenedBy does not
// alter who is carried.
void ArriveOpen(int32_t mapIndex, int32_t doorIndex) {
    Door& door = Maps[mapIndex].Doors[size_t(doorIndex)];
    const int32_t opener = door.OpenedBy;
    if (Arrival().Opened) Arrival().Opened(mapIndex, doorIndex, opener);
    else OpenedScript(mapIndex, doorIndex, opener);
    // The script may have changed the door and actor lists, so the map is fetched again and both
    // indices are checked before use.
    GameMap& map = Maps[mapIndex];
    if (size_t(doorIndex) >= map.Doors.size()) return;
    const Door& d = map.Doors[size_t(doorIndex)];
    const int32_t destination = d.Destination.Kind;
    if (destination < 0 || opener < 0 || size_t(opener) >= map.Actors.size()) return;
    Actor& a = map.Actors[size_t(opener)];
    // Written before the move because the move call receives only the actor and the two maps, not
    // the coordinates.
    a.X = float(d.DestinationX), a.Y = float(d.DestinationY), a.Z = float(d.DestinationZ);
    if (Arrival().MoveActorToMap) Arrival().MoveActorToMap(opener, mapIndex, destination);
    else MoveActorToMap(opener, mapIndex, destination, false, false);
}

bool Blocked(int32_t map, int32_t door, const CollisionBox& box) {
    return TestBoxCollision(map, box, 0, -1, -1, door, -1, false).Hit;
}

// One frame of a door; true when it has just arrived at its target.
bool StepDoor(int32_t mapIndex, int32_t index) {
    Door& door = Maps[mapIndex].Doors[size_t(index)];
    if (door.OpenAmount != door.OpenTarget) {
        const float s = door.OpenTarget > door.OpenAmount ? 1.0f : -1.0f;
        // A full swing of 1 takes 1000 units of FrameElapsed; a frame of 16 adds 0.016. The amount
        // can also be negative, for a door that opens to the other side.
        float a = door.OpenAmount + s * float(FrameElapsed) * 0.001f;
        const CollisionBox b = GetDoorBox(door, a);
        if (Blocked(mapIndex, index, b)) {
            // Stuck where it stands as well: it gives up the way it went.
            if (Blocked(mapIndex, index, door.Box))
                door.OpenTarget = door.OpenTarget != 0 ? 0.0f : (door.OpenAmount > 0 ? 1.0f : -1.0f);
            return false;
        }
        bool reached = false;
        if ((s > 0 && a >= door.OpenTarget) || (s < 0 && a <= door.OpenTarget)) {
            // Landing on the exact target makes the inequality test above fail from the next frame
            // on, so an arrival is reported once.
            a = door.OpenTarget;
            reached = true;
            door.AutoCloseTimer = door.AutoCloseTime;
        }
        door.OpenAmount = a;
        door.Box = b;
        return reached;
    }
    // Reached only while the door stands at its target, so the time spent swinging does not count.
    // An AutoCloseTime of 0 or less leaves the door open.
    if (door.OpenAmount != 0 && door.AutoCloseTime > 0) {
        door.AutoCloseTimer -= FrameElapsed;
        if (door.AutoCloseTimer < 1) {
            door.AutoCloseTimer = 0;
            door.OpenTarget = 0;
        }
    }
    return false;
}

}  // namespace

void InstallDoorArrival(DoorArrival arrival) { InstalledDoorArrival = std::move(arrival); }

void RunCloudSystem(int32_t mapIndex) {
    GameMap* map = MapAt(mapIndex);
    if (map == nullptr) return;
    const float dx = std::cos(map->Wind), dy = std::sin(map->Wind);
    for (CloudParticle& c : map->CloudParticles) {
        c.Clock += FrameElapsed;
        if (c.Speed != 0) {
            c.X += c.Speed * dx * float(FrameElapsed);
            c.Y += c.Speed * dy * float(FrameElapsed);
        }
        Wrap(c, c.Effect);
    }
}

void RunRainSystem(int32_t mapIndex) {
    GameMap* map = MapAt(mapIndex);
    if (map == nullptr) return;
    constexpr double Pi = std::numbers::pi;
    for (RainDrop& r : map->RainDrops) {
        r.Clock += FrameElapsed;
        if (r.Speed != 0) {
            const double d = map->Wind + (0.5 - RandomFraction()) * 2 * Pi * map->RainMoveVariation * (FrameElapsed / 10);
            // Wind only shifts a drop sideways: without variation, an angle of 0 drifts as far as
            // the drop falls, and a quarter turn gives practically no drift.
            r.X += float(r.Speed * std::cos(d) * 50 * FrameElapsed);
            r.Y += r.Speed * 50 * float(FrameElapsed);
            r.Angle += float(RandomFraction() * Pi / 8 * map->RainMoveVariation * FrameElapsed);
        }
        Wrap(r, map->RainEffect);
    }
}

void RunLightSystem(int32_t mapIndex) {
    GameMap* map = MapAt(mapIndex);
    if (map == nullptr) return;
    for (size_t i = 0; i < map->Lights.size(); ++i) {
        Light& l = map->Lights[i];
        // A light away from the viewers keeps its Time, so its curve resumes where it stopped.
        if (l.On != 1 || l.TimeSpan <= 0 || !IsNearViewer(mapIndex, l.X, l.Y, l.Z, float(l.Radius))) continue;
        l.Time += FrameElapsed;
        l.Amplitude = float(l.Amplitudes[CurveStep(l.Time, l.TimeSpan)]) / 255;
        // Small changes wait until they add up to more than 5/255.
        if (std::abs(l.AppliedAmplitude - l.Amplitude) > 5.0f / 255) {
            // The comparison is with the amplitude last built, not last frame's: from 100/255,
            // values of 102 and 104 wait and 106 rebuilds the light.
            l.AppliedAmplitude = l.Amplitude;
            BuildLighting(mapIndex, int32_t(i), false);
        }
    }
}

void RunSpeakerSystem(int32_t mapIndex) {
    GameMap* map = MapAt(mapIndex);
    if (map == nullptr) return;
    for (Speaker& s : map->Speakers) {
        if (s.On != 1 || s.TimeSpan <= 0 || !IsNearViewer(mapIndex, s.X, s.Y, s.Z, float(s.Radius))) continue;
        s.Time += FrameElapsed;
        const float volume = float(s.Amplitudes[CurveStep(s.Time, s.TimeSpan)]) / 255;
        // Neighbouring curve values differ by 1/255, just over the threshold, so equal volumes
        // alone are held back.
        if (std::abs(volume - s.Volume) > 1.0f / 256) Session().SetChannelVolume(s.Channel, volume);
        s.Volume = volume;
    }
}

void RunDoorSystem(int32_t mapIndex) {
    if (MapAt(mapIndex) == nullptr) return;
    // Arriving at 0 means the door has closed, which runs no script and carries nobody.
    for (size_t i = 0; i < Maps[mapIndex].Doors.size(); ++i)
        if (StepDoor(mapIndex, int32_t(i)) && Maps[mapIndex].Doors[i].OpenAmount != 0)
            ArriveOpen(mapIndex, int32_t(i));
}

void RunPickUpSystem(int32_t mapIndex) {
    GameMap* map = MapAt(mapIndex);
    if (map == nullptr) return;
    for (PickUp& p : map->PickUps) {
        if (p.ReturnTime != 0 && p.ReturnTimer > 0) {
            p.ReturnTimer -= FrameElapsed;
            // The timer is now below 1, so this happens once per countdown. The zero also keeps
            // the effect step below from advancing in the same frame.
            if (p.ReturnTimer < 1) p.EffectTime = 0;
        }
        if (p.EffectTime > 0 && p.EffectIndex >= 0)
            p.EffectTime = std::min(p.EffectTime + FrameElapsed, GetEffectDuration(p.EffectIndex));
    }
}

}  // namespace tk
