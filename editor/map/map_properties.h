#pragma once

// The map and interface properties dialog's working record and the checks
// and conversions behind its controls: the volume and depth checks of OK,
// when the name needs the file-name check, the weather sliders' scales, the
// sun colour's components, the parallax layer counts, and the update of the
// other maps that name a map by its old name after it was renamed.

#include "engine/model/game_map.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

// The record the dialog edits: the opener fills it, the dialog writes each
// change into it at once, and the opener takes it when the dialog was
// accepted.
extern GameMap CurrentMap;

struct MapPropertiesGlobals {
    static void Reset();
};

// ---- OK's checks

inline constexpr int64_t MaxMapVolume = 3000000;
// The product of the three highest cell indexes (cells - 1 per axis).
int64_t MapVolume(const GameMap& map);
// The refusal of a map above MaxMapVolume, empty when the volume is
// acceptable. Numbers with the locale's digit grouping.
QString MapVolumeMessage(const GameMap& map);

inline constexpr char DepthWarningText[] =
    "The non-front view map has a greater depth than height, which may result in strange camera behaviour.";
// A map (not an interface) deeper than high that is not seen from the front.
bool DepthWarningApplies(const GameMap& map);

// The name must pass the file-name check: a map never saved, or a name
// that differs from the stored one beyond letter case.
bool NameCheckNeeded(const GameMap& map);

// The scrolling rectangle button's caption: "None" for all 0.
QString ScrollRectangleCaption(const CollisionRect& rect);

// ---- weather

// A slider shows a whole number: the field times the factor.
struct WeatherSlider {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t factor = 1;
};
inline constexpr WeatherSlider DensitySlider{0, 40, 10};
inline constexpr WeatherSlider RainDensitySlider{0, 250, 10};
inline constexpr WeatherSlider SpeedSlider{0, 10, 500};
inline constexpr WeatherSlider OpacitySlider{0, 255, 1};
inline constexpr WeatherSlider VariationSlider{0, 10, 10};
inline constexpr WeatherSlider FogSlider{1, 2000, 1};

// The field times the factor, halves to even.
int32_t SliderPosition(float field, const WeatherSlider& slider);
// The slider's value divided by its factor.
float SliderField(int32_t position, const WeatherSlider& slider);

// SunColor and the blue, green and red SunComponents from it.
void SetSunColor(GameMap& map, int32_t argb);

// The parallax layer lists by group: 0 backgrounds, 1 foregrounds.
std::vector<ImageLayer>& ParallaxLayers(GameMap& map, int32_t group);
// Resizes the list to upperBound + 1 layers (none below 0), keeping the
// first ones; new layers have no effect. False when the count stayed.
bool ResizeParallaxLayers(std::vector<ImageLayer>& layers, int32_t upperBound);

// ---- references to a renamed map

// A project map file that names a map: its door destinations, its zones'
// destinations and its parent.
struct MapNameUse {
    QString fileName;  // with its extension
    int32_t doors = 0;
    int32_t zones = 0;
    bool parent = false;
};
struct MapNameUses {
    std::vector<MapNameUse> maps;
    // The game's start map.
    bool startMap = false;
    bool empty() const { return maps.empty() && !startMap; }
};

// The maps of the folder (other than oldName's and newName's own files and
// test copies) and the game settings that name oldName, in any letter case.
// Files that cannot be read are passed over.
MapNameUses FindMapNameUses(const QString& folder, const QString& oldName, const QString& newName);

// The question that offers the update.
QString MapNameUsesQuestion(const MapNameUses& uses, const QString& oldName, const QString& newName);

// Rewrites each map file of the list with newName in place of oldName (the
// previous file kept as ".BAK") and, for the start map, the game settings
// and their file. The names of what could not be written, each with the
// reason; empty when all went well.
QStringList UpdateMapNameUses(const QString& folder, const MapNameUses& uses, const QString& oldName,
                              const QString& newName);

// After a map's file was renamed: when other maps or the start map name
// the old name, asks whether to update them and, on yes, does. Failures go
// to report. True when something was updated.
bool OfferMapNameUpdate(const QString& folder, const QString& oldName, const QString& newName,
                        const std::function<bool(const QString& question)>& ask,
                        const std::function<void(const QStringList& failures)>& report);

}  // namespace tk
