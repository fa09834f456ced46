#pragma once

// The rules of the items panel that need no widget: which of its frames an
// item's values enable, the usage and target-value bits behind the check
// boxes, the accuracy slider, the clothing parts the panel edits, and the
// references a list choice stores.

#include "engine/model/resource_records.h"

#include <array>
#include <cstdint>

namespace tk {

// The frames whose settings only matter when another value is set.
struct ItemSectionStates {
    bool EquipStatistics = false;   // an area of equipment is chosen
    bool TargetStatistics = false;  // the impact changes a current or base value
    bool Ammunition = false;        // clip size, reload time, empty and reload sounds
    bool SlashArea = false;         // back distance and width
    bool Impact = false;            // "Impact (Hit)"
    bool Projectiles = false;       // "Individual Projectiles"
    bool Inventory = false;         // price and weight: items only, not magic
    bool AffectsParty = false;      // only for living or dead targets
};
ItemSectionStates ItemSections(const Item& item);

// Item.Usage: element i of the seven check boxes is bit i.
inline constexpr int32_t ItemUsageBitCount = 7;
int32_t UsageFromChecks(const std::array<bool, ItemUsageBitCount>& checked);
bool UsageBit(int32_t usage, int32_t bit);

// Item.TargetStatsMode: element 0 the current value (1), element 1 the base value (2).
int32_t TargetModeFromChecks(bool current, bool base);

// The accuracy slider runs from 0 to 100.
float AccuracyFromSlider(int32_t position);
int32_t SliderFromAccuracy(float accuracy);

// The seven clothing rows, element i of the part lists and colour buttons
// (2 to 8) and the sprite category each edits; the shirt also dresses the
// sleeves.
struct ClothingRow {
    int32_t Element = 0;
    int32_t Part = 0;
};
// In the order the rows stand in the frame, top to bottom.
inline constexpr std::array<ClothingRow, 7> ClothingRows{
    {{6, PartMask}, {7, PartHat}, {2, PartShirt}, {3, PartPants}, {8, PartBelt}, {4, PartShoes}, {5, PartAccessory}}};
// The category element i edits; -1 outside 2 to 8.
int32_t ClothingPartOfElement(int32_t element);

// Stores the part's sprite for a body; the shirt's also for the sleeves.
// Only indexes: the writer takes the identifiers from the sprites. A body
// outside the item's list changes nothing.
void SetClothingSprite(Item& item, int32_t body, int32_t part, int32_t sprite);
// Stores the part's editor colour as an opaque renderer colour (the
// shirt's also for the sleeves).
void SetClothingColor(Item& item, int32_t part, int32_t color);

// A list choice into a reference: the index, and for 0 or more the
// target's identifier; -1 and -2 keep the identifier stored.
void StoreSoundChoice(Reference& reference, int32_t index);
void StoreEffectChoice(Reference& reference, int32_t index);
void StoreItemChoice(Reference& reference, int32_t index);
void StoreEquipmentAreaChoice(Reference& reference, int32_t index);

// A new item: DefaultItem with its own identifier, one clothing entry per
// body sprite and one value per statistic in each list.
Item NewItem();

}  // namespace tk
