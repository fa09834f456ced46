/*
 * Fills a map's cloud and rain lists, gives the playing time of an effect and starts, moves or
 * stops a map's speakers. CreateWeather rebuilds both particle lists from nothing: it links
 * pending effects, reports those that do not exist, puts the ranges in order and then scatters
 * particles over the display's size. The random helpers rely on that order, as they expect valid
 * effects and ordered ranges. RefreshSpeaker works apart from this, with the speaker's Channel as
 * its record of what is sounding.
 */
#include "engine/world/weather.h"

#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/formats/effect_timeline.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/world/editor_views.h"
#include "engine/world/loop_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

#include <QStringList>

namespace tk {

// A timeline takes precedence over the graphics. It counts the steps before the last one: 5 steps
// with no frame duration set give 100 * 4 = 400. An unknown effect, or one with neither, lasts 0.
int32_t GetEffectDuration(int32_t effect) {
    if (effect < 0 || size_t(effect) >= Effects.size()) return 0;
    const Effect& e = Effects[size_t(effect)];
    const int32_t lastStep = int32_t(e.Timeline.size()) - 1;
    if (lastStep >= 0) return (e.SequenceFrameDuration < 1 ? 100 : e.SequenceFrameDuration) * lastStep;
    if (e.Graphics.empty()) return 0;
    const EffectFrame& f = e.Graphics.front();
    // Repeated bursts: the last burst starts after all the intervals.
    if (f.Mode == 2 && (f.ParticleLimitMin > 0 || f.ParticleLimitMax > 0))
        return std::max(f.ParticleLifetime[0], f.ParticleLifetime[1]) +
               (std::max(f.ParticleLimitMin, f.ParticleLimitMax) - 1) *
                   std::max(f.EmissionInterval[0], f.EmissionInterval[1]);
    // The last moment still inside the last frame: 8 frames of 50 give 399.
    return int32_t(f.FrameCount) * f.FrameDuration - 1;
}

}  // namespace tk

namespace tk {

namespace {

bool ValidEffect(int32_t effect) { return effect >= 0 && size_t(effect) < Effects.size(); }

template <typename T>
void InOrder(T& low, T& high) {
    // Swaps in place, so the map's own settings are put in order, not a copy.
    if (low > high) std::swap(low, high);
}

// Replaces the top byte of the colour with a random alpha, both ends included: 100 to 103 has four
// equally wide shares. Needs low <= high; the min holds the result at high should the fraction
// reach 1.
int32_t WithAlpha(int32_t colour, uint8_t low, uint8_t high) {
    const auto alpha = uint32_t(low + int32_t(std::floor(RandomFraction() * (int32_t(high) - low + 1))));
    return int32_t((uint32_t(colour) & 0x00FFFFFFu) | std::min(alpha, uint32_t(high)) << 24);
}

// Needs a valid effect. The area is the display enlarged by the effect's own size: width 640,
// effect width 64 and BoxLeft -32 give X from -32 to 672.
template <typename Particle>
void Scatter(Particle& p, int32_t effect, float width, float height) {
    const Effect& e = Effects[size_t(effect)];
    p.X = float(RandomFraction() * (width + float(e.Width)) + e.BoxLeft);
    p.Y = float(RandomFraction() * (height + float(e.Height)) + e.BoxTop);
}

// Particles of one kind a map may have: the density is the file's, and a
// huge one must not allocate without end.
constexpr double MaxWeatherParticles = 65536;

// The density is per cell of 32 by 32. On a display of 640 by 480, density 0.5 gives 0.5 * 20 * 15
// - 1 = 149, so 150 particles.
int32_t UpperBound(float density, float width, float height) {
    const double upper = std::nearbyint(double(density) * (width / 32) * (height / 32) - 1);
    // Written as a negation so that a density that is not a number also gives none. The limit is
    // applied before the cast, as a double too large for int32_t has no defined conversion.
    if (!(upper >= 0)) return -1;
    return int32_t(std::min(upper, MaxWeatherParticles - 1));
}

// A weather effect the reader left pending (-2) is looked up by its
// identifier, as the map's other effect references are when played.
void LinkWeatherEffect(int32_t& effect, const UniqueId& id) {
    if (effect == -2) effect = FindInList(ResourceList::Effects, 0, id);
}

// An effect a file names that no list holds is told of once per map.
void ReportMissingEffects(const GameMap& map) {
    // A map is remembered only once something was missing. An effect of -1 means none was chosen
    // and is not reported.
    if (WeatherReportedMaps.contains(map.Name)) return;
    QStringList missing;
    for (const int32_t e : map.CloudEffects)
        if (e != -1 && !ValidEffect(e)) missing << QStringLiteral("cloud effect %1").arg(e);
    if (map.RainEffect != -1 && !ValidEffect(map.RainEffect))
        missing << QStringLiteral("rain effect %1").arg(map.RainEffect);
    if (missing.isEmpty()) return;
    WeatherReportedMaps.insert(map.Name);
    Session().ReportError(QStringLiteral("Map \"%1\": no such %2; it is not drawn.").arg(map.Name, missing.join(", ")));
}

}  // namespace

void CreateWeather(int32_t mapIndex) {
    if (!Maps.Contains(mapIndex)) return;
    GameMap& map = Maps[mapIndex];
    for (size_t i = 0; i < map.CloudEffects.size() && i < map.CloudEffectIds.size(); ++i)
        LinkWeatherEffect(map.CloudEffects[i], map.CloudEffectIds[i]);
    LinkWeatherEffect(map.RainEffect, map.RainEffectId);
    // Must follow the linking, or every effect still pending at -2 would be reported as missing.
    ReportMissingEffects(map);
    const bool shown = PlayingFlag || Views().IsWeatherShown(TargetView(mapIndex));
    InOrder(map.RainMinSpeed, map.RainMaxSpeed);
    InOrder(map.RainMinOpacity, map.RainMaxOpacity);
    InOrder(map.CloudMinSpeed, map.CloudMaxSpeed);
    InOrder(map.CloudMinOpacity, map.CloudMaxOpacity);
    const float width = float(Loop().DisplayWidth()), height = float(Loop().DisplayHeight());
    map.CloudParticles.clear();
    map.RainDrops.clear();
    // Without at least one valid cloud effect the draw below would never end.
    const bool anyCloud = std::any_of(map.CloudEffects.begin(), map.CloudEffects.end(), ValidEffect);
    const int32_t clouds = shown && anyCloud ? UpperBound(map.Clouds, width, height) : -1;
    for (int32_t i = 0; i <= clouds; ++i) {
        CloudParticle& c = map.CloudParticles.emplace_back();
        // A fraction of 0.7 picks slot 2, and the min keeps a fraction of 1 in range. An invalid
        // slot is drawn again, so the valid ones share the clouds evenly.
        do c.Effect = map.CloudEffects[std::min<size_t>(size_t(RandomFraction() * 3), 2)];
        while (!ValidEffect(c.Effect));
        Scatter(c, c.Effect, width, height);
        c.Speed = float(map.CloudMinSpeed + (map.CloudMaxSpeed - map.CloudMinSpeed) * RandomFraction());
        c.Color = WithAlpha(map.SunColor, map.CloudMinOpacity, map.CloudMaxOpacity);
        ResetEffectPlayback(c.Playback, c.Effect);
        // Variation only shrinks: 0.25 gives scales from 0.75 to 1.
        c.Scale = float(1 - RandomFraction() * map.CloudSizeVariation);
        if (map.CloudFlipHorizontal != 0) c.FlipHorizontal = RandomFraction() < 0.5 ? 0 : 1;
        if (map.CloudFlipVertical != 0) c.FlipVertical = RandomFraction() < 0.5 ? 0 : 1;
    }
    const int32_t drops = shown && ValidEffect(map.RainEffect) ? UpperBound(map.Rain, width, height) : -1;
    for (int32_t i = 0; i <= drops; ++i) {
        RainDrop& r = map.RainDrops.emplace_back();
        Scatter(r, map.RainEffect, width, height);
        r.Speed = float(map.RainMinSpeed + (map.RainMaxSpeed - map.RainMinSpeed) * RandomFraction());
        r.Color = WithAlpha(map.SunColor, map.RainMinOpacity, map.RainMaxOpacity);
        ResetEffectPlayback(r.Playback, map.RainEffect);
        r.Scale = float(1 - RandomFraction() * map.RainSizeVariation);
        r.Angle = float(RandomFraction() * 2 * std::numbers::pi * map.RainMoveVariation);
    }
    // Highest indices, not counts; -1 when the list is empty, as it is when weather is not shown.
    map.CloudParticleUpper = int32_t(map.CloudParticles.size()) - 1;
    map.RainParticleUpper = int32_t(map.RainDrops.size()) - 1;
}

// With moveOnly a sounding channel is just repositioned. Otherwise it is stopped and started
// again, so a new sound or volume takes effect. The stop comes before the On check, so that a
// speaker switched off falls silent.
void RefreshSpeaker(int32_t mapIndex, int32_t speaker, bool moveOnly) {
    if (!Maps.Contains(mapIndex) || speaker < 0 || size_t(speaker) >= Maps[mapIndex].Speakers.size()) return;
    Speaker& s = Maps[mapIndex].Speakers[size_t(speaker)];
    if (!moveOnly && s.Channel != 0) {
        Session().StopChannel(s.Channel);
        s.Channel = 0;
    }
    if (s.On == 0 || s.SoundIndex < 0) return;
    const Vector3 at{s.X, s.Y, s.Z};
    if (moveOnly) {
        if (s.Channel != 0) Session().MoveChannel(s.Channel, at);
        return;
    }
    // A speaker of no reach sounds nothing: its distances would all be 0,
    // which the audio layer may play at full volume at any distance.
    if (s.Radius <= 0) return;
    s.Channel = Session().StartLoopingChannel(s.SoundIndex, s.Volume);
    // Channel 0 stands for no channel, so there is nothing to place.
    if (s.Channel == 0) return;
    constexpr double TwoPi = 2 * std::numbers::pi;
    // An arc may run through angle 0. From 3/2 pi to 1/2 pi, the added turn gives a width of pi
    // and a middle of 2 pi, which is angle 0; without it the width would be negative.
    const bool wraps = s.StartAngle > s.EndAngle;
    const double middle = (double(s.StartAngle) + s.EndAngle + (wraps ? TwoPi : 0)) / 2;
    const double width = double(s.EndAngle) + (wraps ? TwoPi : 0) - s.StartAngle;
    const double sharp = s.Sharpness, range = s.Radius;
    // Sharpness 0 gives a first distance of range / 2000 and an outer angle of a full turn;
    // sharpness 1 gives the full range and the arc's own width, leaving no transition between
    // them.
    Session().PlayChannelAt(s.Channel, at, float(range / ((1 - sharp) * 2000 + sharp)), float(range), float(width),
                            float((1 - sharp) * TwoPi + sharp * width), float(middle));
}

}  // namespace tk
