/*
 * Moves clothing choices and colours between the items panel, which counts by element, and the
 * item record, which counts by sprite category; the ClothingControls table translates between the
 * two. Both store functions walk that table, so categories outside it keep their values, except
 * the sleeves, which follow the shirt.
 */
#include "editor/resources/module/item_clothing.h"

#include "editor/project/colors.h"

namespace tk {

int32_t ClothingPartOfElement(int32_t element) {
    for (const ClothingControl& control : ClothingControls)
        if (control.element == element) return control.part;
    return -1;
}

int32_t ClothingChoice(const Item& item, int32_t body, int32_t part) {
    // A part of -1, as ClothingPartOfElement gives for an unknown element, is accepted and yields
    // no choice.
    if (body < 0 || size_t(body) >= item.ClothingSprites.size() || part < 0 || part >= SpriteCategoryCount)
        return -1;
    return item.ClothingSprites[size_t(body)].Sprites[size_t(part)];
}

void StoreClothingChoices(Item& item, int32_t body, const ClothingElementValues& sprites) {
    if (body < 0) return;
    // Body 3 on a list of two entries grows it to four.
    if (size_t(body) >= item.ClothingSprites.size()) item.ClothingSprites.resize(size_t(body) + 1);
    ClothingEntry& entry = item.ClothingSprites[size_t(body)];
    for (const ClothingControl& control : ClothingControls) {
        const int32_t sprite = sprites[size_t(control.element)];
        entry.Sprites[size_t(control.part)] = sprite;
        if (control.part == ShirtPart) entry.Sprites[SleevesPart] = sprite;
    }
}

void StoreClothingColors(Item& item, const ClothingElementValues& colors) {
    for (const ClothingControl& control : ClothingControls) {
        const int32_t argb = ColorToArgb(colors[size_t(control.element)], 255);
        item.ClothingColors[size_t(control.part)] = argb;
        if (control.part == ShirtPart) item.ClothingColors[SleevesPart] = argb;
    }
}

int32_t ClothingButtonColor(const Item& item, int32_t part) {
    int32_t color = 0;
    uint8_t opacity = 0;
    ArgbToColor(item.ClothingColors[size_t(part)], color, opacity);
    // Keeps the low 24 bits, the colour without anything above it.
    return color & 0xFFFFFF;
}

}  // namespace tk
