/*
 * Checks how the clothing panel's choices and colours reach an item. Each control edits one
 * element, which maps to one body part, and the shirt's value is also written to the sleeves.
 * Choices are kept per body and colours once per item, and parts without a control must keep what
 * they had.
 */
#include "editor/resources/module/item_clothing.h"

#include "editor/project/colors.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// Gives each control a value that reveals its element: with a start of 100, element 6 holds 106.
// The -7 left in elements 0 and 1 would stand out if it were ever stored.
ClothingElementValues Elements(int32_t first) {
    ClothingElementValues values{};
    values.fill(-7);  // elements 0 and 1 edit nothing
    for (const ClothingControl& control : ClothingControls) values[size_t(control.element)] = first + control.element;
    return values;
}

TEST(ItemClothing, ElementsEditTheirPartsAndNoOthers) {
    const std::array<std::pair<int32_t, int32_t>, 9> table{
        {{0, -1}, {1, -1}, {2, 8}, {3, 6}, {4, 5}, {5, 11}, {6, 3}, {7, 4}, {8, 7}}};
    for (const auto& [element, part] : table) EXPECT_EQ(ClothingPartOfElement(element), part) << element;
    EXPECT_EQ(ClothingPartOfElement(9), -1);
}

// Tracing one value: element 6 holds 106 and edits part 3, so part 3 receives 106. Element 2 holds
// 102 and edits part 8, the shirt, so part 10 receives 102 too.
TEST(ItemClothing, ChoicesStoreForTheChosenBodyWithTheShirtAlsoAsSleeves) {
    Item item;
    item.ClothingSprites.resize(2);
    item.ClothingSprites[1].Sprites.fill(33);
    item.ClothingSprites[0].Sprites[0] = 5;
    item.ClothingSprites[0].Sprites[9] = 6;
    const UniqueId kept{{1, 2, 3}};
    item.ClothingSprites[0].SpriteIds[8] = kept;

    StoreClothingChoices(item, 0, Elements(100));

    const ClothingEntry& body0 = item.ClothingSprites[0];
    EXPECT_EQ(body0.Sprites[3], 106);
    EXPECT_EQ(body0.Sprites[4], 107);
    EXPECT_EQ(body0.Sprites[8], 102);
    EXPECT_EQ(body0.Sprites[10], 102);
    EXPECT_EQ(body0.Sprites[6], 103);
    EXPECT_EQ(body0.Sprites[7], 108);
    EXPECT_EQ(body0.Sprites[5], 104);
    EXPECT_EQ(body0.Sprites[11], 105);
    // Body, face, hair and arms are not the panel's to change.
    EXPECT_EQ(body0.Sprites[0], 5);
    EXPECT_EQ(body0.Sprites[1], -1);
    EXPECT_EQ(body0.Sprites[2], -1);
    EXPECT_EQ(body0.Sprites[9], 6);
    // Only indexes: the identifiers come from the sprites when written.
    EXPECT_EQ(body0.SpriteIds[8], kept);
    // The other body keeps its clothing.
    for (int32_t sprite : item.ClothingSprites[1].Sprites) EXPECT_EQ(sprite, 33);
}

// Storing for body 2 in an empty list creates entries 0 to 2, and the ones skipped over hold -1.
// Reading outside the list, on either side, also gives -1.
TEST(ItemClothing, ABodyBeyondTheListGrowsItAndANegativeOneStoresNothing) {
    Item item;
    StoreClothingChoices(item, -1, Elements(0));
    EXPECT_TRUE(item.ClothingSprites.empty());

    StoreClothingChoices(item, 2, Elements(0));
    ASSERT_EQ(item.ClothingSprites.size(), 3u);
    EXPECT_EQ(item.ClothingSprites[0].Sprites[8], -1);
    EXPECT_EQ(item.ClothingSprites[2].Sprites[8], 2);
    EXPECT_EQ(ClothingChoice(item, 2, 10), 2);
    EXPECT_EQ(ClothingChoice(item, 3, 8), -1);
    EXPECT_EQ(ClothingChoice(item, -1, 8), -1);
}

TEST(ItemClothing, ColoursAreStoredOpaqueWithTheShirtsAlsoForTheSleeves) {
    Item item;
    item.ClothingColors.fill(0x12345678);
    ClothingElementValues colors{};
    // Each element gets its own colour under a top byte of 0x7F, which must be replaced by full
    // opacity: element 2 is given 0x7F020406.
    for (const ClothingControl& control : ClothingControls)
        colors[size_t(control.element)] = 0x7F000000 | (control.element * 0x010203);

    StoreClothingColors(item, colors);

    for (const ClothingControl& control : ClothingControls) {
        const int32_t expected = ColorToArgb(control.element * 0x010203, 255);
        EXPECT_EQ(item.ClothingColors[size_t(control.part)], expected) << control.label;
        // An opaque colour is negative as a signed number, so without the cast the shift would
        // give -1 instead of 255.
        EXPECT_EQ(uint32_t(item.ClothingColors[size_t(control.part)]) >> 24, 255u);
    }
    EXPECT_EQ(item.ClothingColors[10], item.ClothingColors[8]);
    for (int32_t untouched : {0, 1, 2, 9}) EXPECT_EQ(item.ClothingColors[size_t(untouched)], 0x12345678);
}

// The button's colour has red in its lowest byte, so the stored bytes 10, 20, 30 come out as 30,
// 20, 10 and the alpha is dropped. Of the values tried, only -1 is refused; being negative isn't
// enough, as -2 shows.
TEST(ItemClothing, ButtonsShowThePartColourWithoutItsOpacity) {
    Item item;
    item.ClothingColors[4] = 0x40102030;  // alpha 0x40, red 0x10, green 0x20, blue 0x30
    EXPECT_EQ(ClothingButtonColor(item, 4), 0x302010);
    EXPECT_TRUE(ClothingColorUsable(-2));
    EXPECT_TRUE(ClothingColorUsable(0));
    EXPECT_FALSE(ClothingColorUsable(-1));
}

}  // namespace
}  // namespace tk
