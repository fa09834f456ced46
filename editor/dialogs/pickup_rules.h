#pragma once

// The pick-up dialog's rules: what a pick-up must give, the item list it
// offers, the item's description with the weapons that use it, and the
// preview zoom that fits its treasure chest.

#include "engine/model/map_objects.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

inline constexpr int32_t PickUpNumberMax = 9999999;
inline constexpr int64_t PickUpMoneyMax = 99999999900;  // 9999999.99 in ten-thousandths

inline constexpr const char* NullPickUpMessage =
    "You can't have a null pick-up.  Specify an item, treasure chest, cash or experience.";

// An item, a chest, money, experience or points.
bool PickUpAccepted(const PickUp& pickUp);

struct ListEntry {
    QString text;
    int32_t data = -1;
};

struct ItemChoices {
    std::vector<ListEntry> entries;
    int32_t selected = 0;
};

// "(Deleted)" while the item is -2, "(None)", then the items that are not
// magic and the pick-up's own item whatever it is.
ItemChoices PickUpItemChoices(int32_t item, const std::vector<Item>& items);

// The item's description, and on a new line "Used by: " with the items
// whose ammunition it is.
QString ItemDescriptionText(int32_t item, const std::vector<Item>& items);

// The preview zoom for the chest: 1 without one; with one 128 over twice
// its right extent, shrunk by the square root of 2 (an effect with no right
// extent is shown at 1 over the square root of 2).
float ChestZoom(const Effect* chest);

}  // namespace tk
