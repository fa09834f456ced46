/*
 * Holds the global resource tables and the few operations on them that need code of their own:
 * resizing the font list and looking up tile sets and effects by id.
 */
#include "engine/readers/resources.h"

namespace tk {

std::array<std::vector<TileSet>, TileSetTypeCount> TileSets;
std::array<std::vector<SpriteSet>, SpriteCategoryCount> SpriteSets;
std::vector<DoorSet> DoorSets;
std::vector<Effect> Effects;
std::vector<Item> Items;
FontList Fonts;
std::vector<Sound> Sounds;
std::vector<InputSet> InputSets;
std::vector<CustomEvent> CustomEvents;
std::vector<ActorTemplate> ActorTemplates;
std::vector<VehicleSet> VehicleSets;
std::vector<EnvironmentObject> EnvironmentObjects;
std::vector<TurretSet> TurretSets;

int32_t MaxTileWidth = 32;
int32_t MaxTileHeight = 32;
int32_t MaxSpriteFrameWidth = 0;
int32_t MaxSpriteFrameHeight = 0;

// Bounds under -1 count as -1, so -5 acts like -1. The size is worked out in 64 bits so that the
// largest bound cannot overflow; fonts within the new bound are kept.
void FontList::SetUpperBound(int32_t upperBound) {
    if (upperBound < -1) upperBound = -1;
    fonts_.resize(static_cast<size_t>(static_cast<int64_t>(upperBound) - LowerBound + 1));
}

// Clearing first makes every record a fresh default.
void FontList::Reset(int32_t upperBound) {
    fonts_.clear();
    SetUpperBound(upperBound);
}

int32_t FindTileSetById(int32_t tileSetType, const UniqueId& id) {
    // With a type out of range there is no table to search: the none id gives -1, any other id -2.
    if (tileSetType < 0 || tileSetType >= TileSetTypeCount) return id == UniqueIdNone ? -1 : -2;
    return FindRecordById(TileSets[static_cast<size_t>(tileSetType)], id);
}

int32_t FindEffectById(const UniqueId& id) { return FindRecordById(Effects, id); }

}  // namespace tk
