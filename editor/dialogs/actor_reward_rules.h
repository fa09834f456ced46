#pragma once

// The actor dialog's rewards, statistics and equipment: the reward-item rows
// beside the items still available, the actor's own rows stored back into
// its inventory, the count and chance questions with their answers, the rows
// of the base statistics and the choices of each equipment area.

#include "editor/dialogs/pickup_rules.h"
#include "engine/model/actor.h"
#include "engine/model/game_state.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

inline constexpr int32_t RewardRowTemplate = -3;
inline constexpr int32_t RewardRowDeleted = -2;
inline constexpr int32_t RewardAmountMax = 9999999;
inline constexpr int64_t RewardMoneyMax = 99999999900;  // 9999999.99 in ten-thousandths

// One row of the reward list: the texts of its four columns (count and
// chance as typed) and the inventory entry it came from, which it keeps
// while rows above it come and go.
struct RewardRow {
    QString item;
    QString count;
    QString chance;
    int32_t id = -1;  // the item index; -2 deleted, -3 the template's
    InventoryEntry entry;

    bool Template() const { return id == RewardRowTemplate; }
};

struct RewardLists {
    std::vector<RewardRow> rows;
    std::vector<ListEntry> available;
};

// The template's rows first (greyed), then the actor's deleted entries, then
// per item the actor's first entry for it; the items it has none of, other
// than magic, are available.
RewardLists BuildRewardLists(const Actor& actor, const Actor& templateView, const std::vector<Item>& items);

// A new row for an available item: count 1, chance 100.
RewardRow NewRewardRow(const ListEntry& item);
// The row back as an available item.
ListEntry AvailableFromRow(const RewardRow& row);

// The inventory rebuilt from the actor's own rows, in their order, each
// row's entry carried with it.
void StoreRewardItems(std::vector<InventoryEntry>& inventory, const std::vector<RewardRow>& rows,
                      const std::vector<Item>& items);

inline constexpr const char* TemplateRemoveMessage =
    "You cannot remove reward items stored in a parent actor template.";
inline constexpr const char* TemplateEditMessage =
    "You cannot change information about reward items stored in a parent actor template.";

// Where a double-click in the reward list lands, by the pointer's x against
// the column edges (in the list's pixels).
enum class RewardClick { Remove, Count, Chance, Nothing };
struct RewardColumnEdges {
    int countLeft = 0, countRight = 0, chanceLeft = 0, chanceRight = 0;
};
// The margin right of a column that still counts as it: 270 twips.
inline constexpr int RewardColumnSlack = 18;
RewardClick RewardClickAt(int x, const RewardColumnEdges& edges);

enum class RewardField { Count, Chance };

struct RewardQuestion {
    QString prompt, title, proposed;
};
// The name is the item's display name, "(Deleted)" for a deleted row.
QString RewardRowName(const RewardRow& row, const std::vector<Item>& items);
RewardQuestion RewardFieldQuestion(RewardField field, const QString& name, const RewardRow& row);

// Why an answer is not taken ("Not understood.", the range), empty when it is.
QString RewardAnswerProblem(RewardField field, const QString& answer);

// The questions of a row's edit: asked until an answer is taken or none is
// given (empty or cancelled); refusals told in a box titled "Error".
struct RewardQuestions {
    std::function<std::optional<QString>(const RewardQuestion&)> ask;
    std::function<void(const QString& message, const QString& title)> tell;
};
// Answers whether the row took a new value; a template row is refused.
bool EditRewardRow(RewardRow& row, RewardField field, const std::vector<Item>& items,
                   const RewardQuestions& questions);

// One row of the base statistics: statistics with a relationship have none.
struct StatisticRow {
    int32_t statistic = 0;
    int32_t top = 0;  // rows 20 pixels apart
    QString label;
    int32_t value = 0;
    std::optional<int32_t> inherited;  // shown when the template's value is not 0
};
inline constexpr int32_t StatisticRowStep = 20;
inline constexpr int32_t EquipmentRowStep = 22;
std::vector<StatisticRow> StatisticRows(const std::vector<Statistic>& statistics, const Actor& actor,
                                        const Actor& templateView);

// The actor's entry of an area (-1 when its list is short).
InventoryEntry EquipmentOf(const Actor& actor, size_t area);

struct EquipmentChoices {
    std::vector<ListEntry> entries;
    int32_t selected = 0;
    bool enabled = false;  // two entries or more
};
// "(Deleted)" for a deleted item, "(None)", the template's item for an
// actor of a template, then the items made for the area and the actor's
// current item.
EquipmentChoices EquipmentAreaChoices(int32_t area, const Actor& actor, const Actor& templateView,
                                      const std::vector<Item>& items);

// The scroll bar of a list of rows: off when the rows fit the holder.
struct RowScroll {
    bool enabled = false;
    int maximum = 0;
    int page = 0;
};
RowScroll RowScrollFor(int innerHeight, int holderHeight);

}  // namespace tk
