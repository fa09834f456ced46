// What a pick-up must give, the items it offers and the chest's zoom.

#include "editor/dialogs/pickup_rules.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <numbers>

namespace tk {
namespace {

// Feeds hand-built pick-ups, items and chest boxes to the dialog's rules and compares the results
// with literals. Two tests share the four items of Fixture, whose order matters because list data
// and selections are traced back to their indices. Negative indices are special throughout: -1
// stands for none and -2 for a deleted item, while 0 is a real item or chest.
TEST(PickUpRules, APickUpMustGiveSomething) {
    struct Case {
        const char* what;
        int32_t item, chest;
        int64_t money;
        int32_t experience, points;
        bool accepted;
    };
    // Each amount must be above zero to count. Money is a scaled integer, 100 for 0.01, so one
    // whole unit is 10000.
    const Case cases[] = {
        {"nothing", -1, -1, 0, 0, 0, false},
        {"a deleted item", -2, -1, 0, 0, 0, false},
        {"money 0.01", -1, -1, 100, 0, 0, true},
        {"negative money", -1, -1, -100, -1, -1, false},
        {"points only", -1, -1, 0, 0, 1, true},
        {"experience", -1, -1, 0, 5, 0, true},
        {"item 0", 0, -1, 0, 0, 0, true},
        {"chest 0", -1, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        PickUp p;
        p.Rewards[0].ItemIndex = c.item;
        p.EffectIndex = c.chest;
        p.Money = c.money;
        p.Experience = c.experience;
        p.Points = c.points;
        EXPECT_EQ(PickUpAccepted(p), c.accepted) << c.what;
    }
}

std::vector<Item> Fixture() {
    std::vector<Item> items(4);
    const char* names[] = {"Arrow", "Fire", "Bow", "Crossbow"};
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].DisplayName = QString::fromLatin1(names[i]);
        // The first bytes run from 1 to 4, so an identifier points at exactly one of the items.
        items[i].Id.bytes[0] = uint8_t(i + 1);
        items[i].Description = items[i].DisplayName + QStringLiteral(" text");
    }
    items[1].Type = 1;  // magic
    items[2].AmmunitionItem = {0, items[0].Id};
    // The index is lost but the identifier still names Arrow; the description test expects
    // Crossbow among its users, so the match must go by identifier.
    items[3].AmmunitionItem = {-2, items[0].Id};  // unresolved, identifier kept
    return items;
}

QStringList Texts(const ItemChoices& c) {
    QStringList texts;
    // Joining caption and data lets one comparison check order, text and stored index.
    for (const ListEntry& e : c.entries) texts << e.text + QLatin1Char('=') + QString::number(e.data);
    return texts;
}

TEST(PickUpRules, MagicIsOfferedOnlyWhenThePickUpHoldsIt) {
    const std::vector<Item> items = Fixture();
    ItemChoices none = PickUpItemChoices(-1, items);
    EXPECT_EQ(Texts(none), (QStringList{"(None)=-1", "Arrow=0", "Bow=2", "Crossbow=3"}));
    EXPECT_EQ(none.selected, 0);
    ItemChoices magic = PickUpItemChoices(1, items);
    EXPECT_EQ(Texts(magic), (QStringList{"(None)=-1", "Arrow=0", "Fire=1", "Bow=2", "Crossbow=3"}));
    // The selection is a row of the list, not an item index: "(None)" takes row 0, so item 1 is in
    // row 2.
    EXPECT_EQ(magic.selected, 2);
    ItemChoices deleted = PickUpItemChoices(-2, items);
    EXPECT_EQ(Texts(deleted), (QStringList{"(Deleted)=-2", "(None)=-1", "Arrow=0", "Bow=2", "Crossbow=3"}));
    EXPECT_EQ(deleted.selected, 0);
    // Fire is left out here, which cancels the shift by "(None)": item 3 is in row 3.
    EXPECT_EQ(PickUpItemChoices(3, items).selected, 3);
}

TEST(PickUpRules, TheDescriptionNamesTheItemsThatUseIt) {
    const std::vector<Item> items = Fixture();
    EXPECT_EQ(ItemDescriptionText(0, items), QStringLiteral("Arrow text\r\nUsed by: Bow, Crossbow"));
    // Items without ammunition share no identifier with one.
    EXPECT_EQ(ItemDescriptionText(2, items), QStringLiteral("Bow text"));
    EXPECT_EQ(ItemDescriptionText(-1, items), QString());
    EXPECT_EQ(ItemDescriptionText(9, items), QString());
}

TEST(PickUpRules, TheChestZoomFitsItsRightExtent) {
    const float root = float(1 / std::numbers::sqrt2);
    EXPECT_EQ(ChestZoom(nullptr), 1.0f);
    struct Case {
        float left, right, zoom;
    };
    // The zoom is 64 / right * root, so right = 16 gives 4 * root. 64.2 must give the same as 64,
    // as twice the extent, 128.4, is rounded to 128 first. A right extent of zero or less falls
    // back to root, and the left one has no influence.
    const Case cases[] = {
        {-16, 16, 4 * root},
        {-32, 32, 2 * root},
        {-64, 64.2f, float(128 / 128.0 * root)},
        {0, 0, root},
        {-20, 0, root},
        {-20, -8, root},  // would turn the view over
    };
    for (const Case& c : cases) {
        Effect e;
        e.BoxLeft = c.left, e.BoxRight = c.right;
        EXPECT_FLOAT_EQ(ChestZoom(&e), c.zoom) << c.right;
    }
}

}  // namespace
}  // namespace tk
