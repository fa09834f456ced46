/*
 * Turns the values of an item into what the items panel shows, and the panel's choices back into
 * values. The usage bits make the round trip through UsageFromChecks and UsageBit, which
 * ItemSections also reads; the accuracy goes through a pair of slider conversions. List choices go
 * through one template, which looks up the target's identifier in the global resource lists.
 */
#include "editor/resources/module/item_settings.h"

#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <cmath>

namespace tk {

ItemSectionStates ItemSections(const Item& item) {
    ItemSectionStates states;
    states.Ammunition = item.AmmunitionPerUse > 0;
    states.SlashArea = item.SlashDistance > 0;
    states.Impact = item.ProjectileCount > 0;
    states.Projectiles = item.ProjectileCount > 0;
    states.Inventory = item.Type == 0;
    states.AffectsParty = UsageBit(item.Usage, 3) || UsageBit(item.Usage, 4);
    return states;
}

// Checks 0 and 3 alone give 1 + 8 = 9.
int32_t UsageFromChecks(const std::array<bool, ItemUsageBitCount>& checked) {
    int32_t usage = 0;
    for (int32_t bit = 0; bit < ItemUsageBitCount; ++bit)
        if (checked[size_t(bit)]) usage |= 1 << bit;
    return usage;
}

bool UsageBit(int32_t usage, int32_t bit) { return (usage >> bit & 1) != 0; }

float AccuracyFromSlider(int32_t position) { return float(position) / 100.0f; }

// Rounded, not cut: 0.29f is a little under 0.29, and cutting 28.99... would move the slider back
// to 28.
int32_t SliderFromAccuracy(float accuracy) { return int32_t(std::lround(double(accuracy) * 100.0)); }

namespace {

template <typename Record>
void StoreChoice(Reference& reference, int32_t index, const std::vector<Record>& targets) {
    // The index is stored even when it names no record; the identifier then stays as it was.
    reference.Index = index;
    if (index >= 0 && size_t(index) < targets.size()) CopyUniqueId(reference.Id, targets[size_t(index)].Id);
}

}  // namespace

void StoreSoundChoice(Reference& reference, int32_t index) { StoreChoice(reference, index, Sounds); }
void StoreEffectChoice(Reference& reference, int32_t index) { StoreChoice(reference, index, Effects); }
void StoreItemChoice(Reference& reference, int32_t index) { StoreChoice(reference, index, Items); }
void StoreEquipmentAreaChoice(Reference& reference, int32_t index) { StoreChoice(reference, index, EquipmentAreas); }

Item NewItem() {
    Item item = DefaultItem;
    NewUniqueId(item.Id);
    const size_t bodies = SpriteSets[PartBody].size();
    // Sized by the loaded records, whatever lengths DefaultItem brings: short lists grow, long
    // ones are cut.
    if (item.ClothingSprites.size() != bodies) item.ClothingSprites.resize(bodies);
    const size_t statistics = Statistics.size();
    for (std::vector<int32_t>* values : {&item.EquipStatistics, &item.UseStatistics, &item.TargetStatistics})
        values->resize(statistics);
    return item;
}

}  // namespace tk
