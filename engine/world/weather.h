#pragma once

// A map's weather particles, its speakers' sounds and the length of an
// effect's animation.

#include <QSet>
#include <QString>

#include <cstdint>

namespace tk {

// The maps whose missing weather effects were told of.
extern QSet<QString> WeatherReportedMaps;

// Scatters the map's clouds and rain over the screen anew (none while the
// weather is not shown: outside play, the views' weather toggle), after
// putting its speed and opacity ranges in order. An effect index no list
// holds counts as none and is reported once per map.
void CreateWeather(int32_t mapIndex);

// Stops a speaker's channel and, when it is on with a sound and a radius
// above 0, starts a new looping one placed as 3-D sound with the cone of its
// sector; with moveOnly the playing channel is only moved to the speaker.
void RefreshSpeaker(int32_t mapIndex, int32_t speaker, bool moveOnly);

// Milliseconds an effect's animation lasts; 0 for an index below 0 or one
// no list holds.
int32_t GetEffectDuration(int32_t effect);

}  // namespace tk
