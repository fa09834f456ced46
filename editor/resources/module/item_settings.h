#pragma once

// The rules of the items panel that need no widget: which of its frames an
// item's values enable, the usage bits behind the check boxes, the accuracy
// slider, the references a list choice stores, and a new item.

#include "engine/model/resource_records.h"

#include <array>
#include <cstdint>

namespace tk {

// The frames whose settings only matter when another value is set (the
// statistic grids enable themselves).
struct ItemSectionStates {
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

// The accuracy slider runs from 0 to 100.
float AccuracyFromSlider(int32_t position);
int32_t SliderFromAccuracy(float accuracy);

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
