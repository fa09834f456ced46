/*
 * Judges, lists and describes what a pick-up gives, reading the records without changing them.
 */
#include "editor/dialogs/pickup_rules.h"

#include <QStringList>

#include <cmath>
#include <numbers>

namespace tk {

bool PickUpAccepted(const PickUp& pickUp) {
    return pickUp.Rewards[0].ItemIndex >= 0 || pickUp.EffectIndex >= 0 || pickUp.Money > 0 ||
           pickUp.Experience > 0 || pickUp.Points > 0;
}

ItemChoices PickUpItemChoices(int32_t item, const std::vector<Item>& items) {
    ItemChoices choices;
    if (item == -2) choices.entries.push_back({QStringLiteral("(Deleted)"), -2});
    choices.entries.push_back({QStringLiteral("(None)"), -1});
    for (size_t i = 0; i < items.size(); ++i) {
        const bool own = int64_t(i) == item;
        if (!own && items[i].Type != 0) continue;
        // The selection is a row, not an item index, because skipped items leave no row. It stays
        // 0 when no item matches, which is "(Deleted)" for -2 and "(None)" otherwise.
        if (own) choices.selected = static_cast<int32_t>(choices.entries.size());
        choices.entries.push_back({items[i].DisplayName, static_cast<int32_t>(i)});
    }
    return choices;
}

QString ItemDescriptionText(int32_t item, const std::vector<Item>& items) {
    if (item < 0 || size_t(item) >= items.size()) return {};
    const Item& chosen = items[size_t(item)];
    QStringList users;
    // Users are matched by the ammunition's Id; its Index only tells whether one is set.
    for (const Item& other : items)
        if (other.AmmunitionItem.Index != -1 && other.AmmunitionItem.Id == chosen.Id) users << other.DisplayName;
    if (users.isEmpty()) return chosen.Description;
    return chosen.Description + QStringLiteral("\r\nUsed by: ") + users.join(QStringLiteral(", "));
}

float ChestZoom(const Effect* chest) {
    if (!chest) return 1.0f;
    // A chest with no extent to the right would divide by 0 or turn the view over.
    const double span = std::nearbyint(2.0 * chest->BoxRight);
    // A right extent of 32 gives a span of 64 and a fit of 2, so the zoom is about 1.41.
    const double fit = span > 0 ? 128.0 / span : 1.0;
    return static_cast<float>(fit / std::numbers::sqrt2);
}

}  // namespace tk
