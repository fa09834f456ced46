#pragma once

// The clothing an item puts on a character: the seven sprite parts the
// items panel edits (each a sprite list and a colour button, element i of
// both standing for one part), and how a choice or a colour is stored. The
// shirt carries the sleeves with it; the body, face, hair and arms are never
// changed here.

#include "engine/model/resource_records.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tk {

struct ClothingControl {
    int32_t element = 0;  // of the sprite lists and colour buttons
    const char* label = "";
    int32_t part = 0;  // sprite category
};

inline constexpr int32_t ClothingControlCount = 7;
inline constexpr int32_t ShirtPart = 8;
inline constexpr int32_t SleevesPart = 10;

// Top to bottom as they stand in the clothing frame.
inline constexpr std::array<ClothingControl, ClothingControlCount> ClothingControls{{
    {6, "Mask/Glasses:", 3},
    {7, "Hat:", 4},
    {2, "Shirt:", 8},
    {3, "Pants:", 6},
    {8, "Belt:", 7},
    {4, "Shoes:", 5},
    {5, "Accessory:", 11},
}};

// The order the part lists are filled in when a body is chosen.
inline constexpr std::array<int32_t, ClothingControlCount> ClothingFillOrder{6, 7, 3, 8, 2, 4, 5};

// The part of a list element, -1 for an element that edits none.
int32_t ClothingPartOfElement(int32_t element);

// The sprite the item puts on a character of that body for the part; -1
// when the item holds no clothing for the body.
int32_t ClothingChoice(const Item& item, int32_t body, int32_t part);

// A part's colour button can be used unless its part is set to none.
inline bool ClothingColorUsable(int32_t choice) { return choice != -1; }

// Sprite chosen per element (indexed by element; elements outside
// ClothingControls are ignored).
using ClothingElementValues = std::array<int32_t, 9>;

// The choice of every part list stored for the body, the shirt's also for
// the sleeves; only indexes, the identifiers are the sprites' own when the
// item is written. A body beyond the item's list grows it with entries of
// none. A negative body stores nothing.
void StoreClothingChoices(Item& item, int32_t body, const ClothingElementValues& sprites);

// The colour of every button (editor colours) stored opaque for its part,
// the shirt's also for the sleeves.
void StoreClothingColors(Item& item, const ClothingElementValues& colors);

// The editor colour a part's button shows; the opacity is not shown.
int32_t ClothingButtonColor(const Item& item, int32_t part);

}  // namespace tk
