#pragma once

// The resource kinds as the tools that treat every kind alike walk them: kind
// number k has the bit 2^k (ResourceKinds), and each has a number of
// categories, a display name, the extension of its files and the panel kind
// of the main window that edits and saves it.

#include "engine/load/resource_release.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// Kinds 0 to 14.
inline constexpr int32_t ResourceKindCount = 15;
// The kinds that the loader's mask does not name, and the two game-state
// kinds under the bits of their icons.
inline constexpr int32_t ResourceInputSets = 0x400;
inline constexpr int32_t ResourceCustomEvents = 0x800;
inline constexpr int32_t ResourceActorTemplates = 0x1000;
inline constexpr int32_t ResourceStatistics = ResourceStatisticIcons;
inline constexpr int32_t ResourceEquipmentAreas = ResourceEquipmentIcons;

// 2^k, rounded to the nearest whole number.
int32_t PowerOfTwo(int32_t k);
// 12 for sprite sets, 3 for tile sets, 1 for any other bit.
int32_t GetResourceCategoryCount(int32_t bit);
// "" for a value that is not one of the fifteen bits.
QString GetResourceKindName(int32_t bit);
// With the leading "."; sprite and tile sets append the category ("qc11",
// "qt2"), the other kinds ignore it. Statistics and equipment areas live in
// the game-state file and have none, nor has any other value.
QString GetResourceExtension(int32_t bit, int32_t category);
// The main window's panel kind that edits the kind's records (the sprite
// panel's for the legacy vehicle and turret kinds); 0 for the environment
// kind and any other value.
int32_t ResourceKindPanelKind(int32_t bit);

// A kind with the categories the kind-wide tools walk in it.
struct KindCategories {
    int32_t bit;
    std::vector<int32_t> categories;
};

// The kinds whose records hold the project's pictures and sounds, in bit
// order: fonts, sprite sets, effects, tile sets, doors, items and sounds.
// Arms and sleeves (9, 10) are left out: their sets live in the files of
// the bodies and shirts of the same index.
const std::vector<KindCategories>& MediaResourceKinds();

}  // namespace tk
