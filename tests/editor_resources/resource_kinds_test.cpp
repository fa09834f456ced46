// The resource kinds by bit: names, extensions, categories and panels.

#include "editor/resources/module/resource_kinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// One row per kind value. Both extensions are listed so that kinds with several categories are
// checked at either end of their range.
struct KindCase {
    int32_t bit;
    const char* name;
    // The extension of category 0, and of the last category.
    const char* firstExtension;
    // Equal to firstExtension for kinds with one category, since category 0 is then also the last.
    const char* lastExtension;
    int32_t categories;
    int32_t panelKind;
};

// The closing rows are no single known kind: zero, combined bits, the bit past the last kind and a
// negative. They give empty texts and panel 0, yet still count one category.
const std::vector<KindCase> Cases = {
    {1, "Font", ".qfo", ".qfo", 1, 20},
    {2, "Sprite", ".qc0", ".qc11", 12, 16},
    {4, "Effect", ".qdy", ".qdy", 1, 17},
    {8, "Tile-Set", ".qt0", ".qt2", 3, 14},
    {16, "Door", ".qdo", ".qdo", 1, 15},
    {32, "Vehicle", ".qve", ".qve", 1, 16},
    {64, "Environment", ".qro", ".qro", 1, 0},
    {128, "Turret/Camera", ".qtu", ".qtu", 1, 16},
    {256, "Item/Magic", ".qit", ".qit", 1, 19},
    {512, "Sound/Music", ".qso", ".qso", 1, 18},
    {1024, "Input Set", ".qin", ".qin", 1, 10},
    {2048, "Custom Event", ".qce", ".qce", 1, 11},
    {4096, "Actor Template", ".qat", ".qat", 1, 12},
    {8192, "Statistic", "", "", 1, 22},
    {16384, "Equipment", "", "", 1, 23},
    // Not one of the kinds.
    {0, "", "", "", 1, 0},
    {3, "", "", "", 1, 0},
    {32768, "", "", "", 1, 0},
    {131007, "", "", "", 1, 0},
    {-1, "", "", "", 1, 0},
};

TEST(ResourceKinds, EveryBitHasItsNameExtensionCategoriesAndPanel) {
    for (const KindCase& c : Cases) {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(GetResourceKindName(c.bit), QString::fromLatin1(c.name));
        EXPECT_EQ(GetResourceCategoryCount(c.bit), c.categories);
        EXPECT_EQ(GetResourceExtension(c.bit, 0), QString::fromLatin1(c.firstExtension));
        // For sprites, 12 - 1 asks for category 11 and gives .qc11. A count of 1 for unknown kinds
        // keeps this index at 0 instead of -1.
        EXPECT_EQ(GetResourceExtension(c.bit, c.categories - 1), QString::fromLatin1(c.lastExtension));
        EXPECT_EQ(ResourceKindPanelKind(c.bit), c.panelKind);
    }
}

TEST(ResourceKinds, OneCategoryKindsIgnoreTheCategory) {
    EXPECT_EQ(GetResourceExtension(ResourceInputSets, 0), QStringLiteral(".qin"));
    // Category 7 does not exist for input sets, and the kind's single extension comes back all the
    // same.
    EXPECT_EQ(GetResourceExtension(ResourceInputSets, 7), QStringLiteral(".qin"));
    EXPECT_EQ(GetResourceExtension(ResourceSpriteSets, 9), QStringLiteral(".qc9"));
    EXPECT_EQ(GetResourceExtension(ResourceTileSets, 1), QStringLiteral(".qt1"));
}

TEST(ResourceKinds, KindNumbersGiveTheirBits) {
    EXPECT_EQ(PowerOfTwo(0), 1);
    EXPECT_EQ(PowerOfTwo(1), 2);
    EXPECT_EQ(PowerOfTwo(14), 16384);
    // Walking the kinds by number meets each kind once.
    for (int32_t k = 0; k < ResourceKindCount; ++k) EXPECT_FALSE(GetResourceKindName(PowerOfTwo(k)).isEmpty()) << k;
    // The kinds are numbered 0 to 14, so the count itself, 15, gives 32768, which must have no
    // name.
    EXPECT_TRUE(GetResourceKindName(PowerOfTwo(ResourceKindCount)).isEmpty());
}

}  // namespace
}  // namespace tk
