/*
 * Builds the rows for an actor's reward items, statistics and equipment, and writes edited reward
 * rows back to its inventory. Reward rows keep count and chance as text: they are built from the
 * template's and the actor's entries, edited through callbacks that ask and tell, and turned into
 * numbers only when stored. A row's id decides its treatment throughout: an item index, or a
 * negative mark for a deleted or a template row. Template rows are shown but neither edited nor
 * stored.
 */
#include "editor/dialogs/actor_reward_rules.h"

#include "editor/map/object_captions.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace tk {

namespace {

// Reads by the default locale, so the decimal sign follows it. Infinity and NaN are refused as
// well, which lets callers compare and clamp the result without further tests.
std::optional<double> ReadNumber(const QString& text) {
    bool ok = false;
    const double number = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

// The column's number as the stored type reads it, rounded and limited;
// anything else keeps the old value.
template <typename Number>
Number ReadColumn(const QString& text, Number old, double low, double high) {
    const std::optional<double> number = ReadNumber(text);
    if (!number) return old;
    // Limiting happens while the number is still a double, so the cast stays in range: a typed
    // chance of 300 is stored as 255, and 2.5 becomes 2, as halves go to even.
    return Number(std::clamp(std::nearbyint(*number), low, high));
}

// The sign is tested first because a negative mark such as -2 would turn into a huge index once
// cast to size_t.
bool ValidItem(int32_t index, const std::vector<Item>& items) { return index >= 0 && size_t(index) < items.size(); }

RewardRow RowOf(const QString& text, const InventoryEntry& entry, int32_t id) {
    return {text, QString::number(entry.Count), QString::number(entry.DropChance), id, entry};
}

}  // namespace

RewardLists BuildRewardLists(const Actor& actor, const Actor& templateView, const std::vector<Item>& items) {
    RewardLists lists;
    // The row's id is the template mark and not the item's index; storing and editing recognise
    // the row by it. Entries whose item is not in the list get no row.
    for (const InventoryEntry& entry : templateView.Inventory)
        if (ValidItem(entry.ItemIndex, items))
            lists.rows.push_back(RowOf(QLatin1Char('(') + items[size_t(entry.ItemIndex)].DisplayName + QLatin1Char(')'),
                                       entry, RewardRowTemplate));
    for (const InventoryEntry& entry : actor.Inventory)
        if (entry.ItemIndex == RewardRowDeleted)
            lists.rows.push_back(RowOf(QStringLiteral("(Deleted)"), entry, RewardRowDeleted));
    // Walking the items and not the inventory puts the rows in item order: an actor holding items
    // 5 and 2 shows 2 first.
    for (size_t j = 0; j < items.size(); ++j) {
        const auto own = std::find_if(actor.Inventory.begin(), actor.Inventory.end(),
                                      [j](const InventoryEntry& e) { return e.ItemIndex == int32_t(j); });
        if (own != actor.Inventory.end())
            lists.rows.push_back(RowOf(items[j].DisplayName, *own, int32_t(j)));
        else if (items[j].Type == 0)
            lists.available.push_back({items[j].DisplayName, int32_t(j)});
    }
    return lists;
}

RewardRow NewRewardRow(const ListEntry& item) {
    RewardRow row;
    row.item = item.text;
    row.count = QStringLiteral("1");
    row.chance = QStringLiteral("100");
    row.id = item.data;
    row.entry.ItemIndex = item.data;
    return row;
}

ListEntry AvailableFromRow(const RewardRow& row) { return {row.item, row.id}; }

void StoreRewardItems(std::vector<InventoryEntry>& inventory, const std::vector<RewardRow>& rows,
                      const std::vector<Item>& items) {
    std::vector<InventoryEntry> stored;
    for (const RewardRow& row : rows) {
        // Template rows belong to the template; storing them would copy inherited items into the
        // actor's own inventory.
        if (row.Template()) continue;
        // Starting from the row's entry keeps the fields the list does not show, and gives the
        // count and chance to fall back on when their text is no number.
        InventoryEntry entry = row.entry;
        // A deleted row is stored with index -1. That is no valid item, so the next line leaves
        // the ItemId the entry already had.
        entry.ItemIndex = row.id == RewardRowDeleted ? -1 : row.id;
        if (ValidItem(entry.ItemIndex, items)) entry.ItemId = items[size_t(entry.ItemIndex)].Id;
        entry.Count = ReadColumn<int32_t>(row.count, entry.Count, -2147483648.0, 2147483647.0);
        entry.DropChance = ReadColumn<uint8_t>(row.chance, entry.DropChance, 0, 255);
        stored.push_back(entry);
    }
    inventory = std::move(stored);
}

RewardClick RewardClickAt(int x, const RewardColumnEdges& edges) {
    if (x < edges.countLeft) return RewardClick::Remove;
    // Count is tested before Chance and so wins where its margin reaches into the next column:
    // with countRight 150 and chanceLeft 160, x = 165 is still Count.
    if (x <= edges.countRight + RewardColumnSlack) return RewardClick::Count;
    if (x >= edges.chanceLeft && x <= edges.chanceRight + RewardColumnSlack) return RewardClick::Chance;
    return RewardClick::Nothing;
}

QString RewardRowName(const RewardRow& row, const std::vector<Item>& items) {
    if (ValidItem(row.id, items)) return items[size_t(row.id)].DisplayName;
    return QStringLiteral("(Deleted)");
}

RewardQuestion RewardFieldQuestion(RewardField field, const QString& name, const RewardRow& row) {
    // The plural is the bare name with an "s", so "Key" is asked about as "Keys".
    const QString plural = name + QLatin1Char('s');
    if (field == RewardField::Count)
        return {QStringLiteral("How many ") + plural + QStringLiteral(" does this actor have?"), plural, row.count};
    return {QStringLiteral("What is the probability of getting ") + plural + QStringLiteral(" for this actor?"),
            QStringLiteral("Probability of getting ") + plural, row.chance};
}

QString RewardAnswerProblem(RewardField field, const QString& answer) {
    const std::optional<double> number = ReadNumber(answer);
    if (!number) return QStringLiteral("Not understood.");
    if (field == RewardField::Count) {
        // The limits apply to the number as typed, before any rounding: 0.5 is refused as a count,
        // while 2.5 passes and is rounded only when stored.
        if (*number < 1 || *number > 9999) return QStringLiteral("Range must be between 1 and 9999.");
    } else if (*number < 0 || *number > 100) {
        return QStringLiteral("Range must be between 0 and 100.");
    }
    return {};
}

bool EditRewardRow(RewardRow& row, RewardField field, const std::vector<Item>& items,
                   const RewardQuestions& questions) {
    if (row.Template()) {
        questions.tell(QString::fromLatin1(TemplateEditMessage), QStringLiteral("Template Error"));
        return false;
    }
    const RewardQuestion question = RewardFieldQuestion(field, RewardRowName(row, items), row);
    // A refused answer brings the same question again with the row's old text proposed, as the row
    // changes only once an answer passes.
    for (;;) {
        const std::optional<QString> answer = questions.ask(question);
        if (!answer || answer->isEmpty()) return false;
        if (const QString problem = RewardAnswerProblem(field, *answer); !problem.isEmpty()) {
            questions.tell(problem, QStringLiteral("Error"));
            continue;
        }
        (field == RewardField::Count ? row.count : row.chance) = *answer;
        return true;
    }
}

std::vector<StatisticRow> StatisticRows(const std::vector<Statistic>& statistics, const Actor& actor,
                                        const Actor& templateView) {
    // An actor whose value list is shorter than the project's statistics reads as 0 for the rest.
    auto valueOf = [](const Actor& a, size_t s) {
        return s < a.StatisticValues.size() ? a.StatisticValues[s].Maximum : 0;
    };
    std::vector<StatisticRow> rows;
    for (size_t s = 0; s < statistics.size(); ++s) {
        if (!statistics[s].Relationship.isEmpty()) continue;
        StatisticRow row;
        row.statistic = int32_t(s);
        // The offset counts rows made and not statistics passed, so a skipped one leaves no gap:
        // if statistic 1 is skipped, statistic 2 sits at 20.
        row.top = int32_t(rows.size()) * StatisticRowStep;
        row.label = statistics[s].Title + QLatin1Char(':');
        row.value = valueOf(actor, s);
        if (const int32_t inherited = valueOf(templateView, s); inherited != 0) row.inherited = inherited;
        rows.push_back(row);
    }
    return rows;
}

InventoryEntry EquipmentOf(const Actor& actor, size_t area) {
    return area < actor.Equipment.size() ? InventoryEntry(actor.Equipment[area]) : InventoryEntry{};
}

EquipmentChoices EquipmentAreaChoices(int32_t area, const Actor& actor, const Actor& templateView,
                                      const std::vector<Item>& items) {
    EquipmentChoices choices;
    const int32_t current = EquipmentOf(actor, size_t(area)).ItemIndex;
    auto add = [&choices](const QString& text, int32_t data, bool select) {
        // Taken before the entry is appended, the size is the index that entry will get.
        if (select) choices.selected = int32_t(choices.entries.size());
        choices.entries.push_back({text, data});
    };
    if (current == -2) add(QStringLiteral("(Deleted)"), -2, true);
    // "(None)" is preselected unless the item is deleted, and a later match moves the selection
    // on. An index that matches no entry therefore stays at "(None)".
    add(QStringLiteral("(None)"), -1, current != -2);
    if (actor.TemplateIndex != -1) {
        const int32_t inherited = EquipmentOf(templateView, size_t(area)).ItemIndex;
        const QString text =
            ValidItem(inherited, items)
                ? QLatin1Char('(') +
                      FormatObjectCaption(items[size_t(inherited)].DisplayName, items[size_t(inherited)].Name) +
                      QLatin1Char(')')
                : QStringLiteral("(Template)");
        add(text, -3, current == -3);
    }
    for (size_t j = 0; j < items.size(); ++j)
        if (int32_t(j) == current || items[j].EquipmentArea.Index == area)
            add(items[j].DisplayName, int32_t(j), int32_t(j) == current);
    choices.enabled = choices.entries.size() >= 2;
    return choices;
}

RowScroll RowScrollFor(int innerHeight, int holderHeight) {
    const int overflow = innerHeight - holderHeight;
    // Rows 300 high in a holder of 200 give a maximum of 100 and a page of 200; an exact fit
    // leaves the bar off.
    if (overflow < 1) return {};
    return {true, overflow, holderHeight};
}

}  // namespace tk
