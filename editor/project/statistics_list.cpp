#include "editor/project/statistics_list.h"

#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <vector>

namespace tk {

namespace {

// One statistic added at or removed from index, on lists that held one
// entry for each of `before` statistics.
struct StatisticChange {
    bool remove = false;
    size_t index = 0;
    size_t before = 0;
};

// A list first gets exactly one entry per statistic (a list written short
// or long elsewhere is padded with blank entries or cut), then the change.
template <typename T>
void Apply(std::vector<T>& list, const StatisticChange& change, const T& blank = T{}) {
    list.resize(change.before, blank);
    if (change.remove)
        list.erase(list.begin() + std::ptrdiff_t(change.index));
    else
        list.insert(list.begin() + std::ptrdiff_t(change.index), blank);
}

void ApplyToActor(Actor& actor, const StatisticChange& change) { Apply(actor.StatisticValues, change); }

void ApplyToItem(Item& item, const StatisticChange& change) {
    Apply(item.EquipStatistics, change);
    Apply(item.UseStatistics, change);
    Apply(item.TargetStatistics, change);
}

void ApplyToTemplate(ActorTemplate& actorTemplate, const StatisticChange& change) {
    ApplyToActor(actorTemplate.BaseActor, change);
    ApplyToActor(actorTemplate.DefaultActor, change);
}

// A member's row of a statistic holds a value per level, all zero when new.
void ApplyToMember(PartyMemberRecord& member, const StatisticChange& change) {
    const int64_t levels = std::max<int64_t>(0, int64_t(member.LastLevel) - member.StartLevel + 1);
    Apply(member.StatisticProgression, change, std::vector<int32_t>(size_t(levels), 0));
}

// Every list in memory that keeps one entry per statistic.
void ApplyEverywhere(const StatisticChange& change, std::span<Actor* const> extraActors) {
    for (Player& player : Players)
        for (PartyMemberRecord& member : player.Party) ApplyToMember(member, change);
    for (PartyMemberRecord& member : PlayerDefaults.Party) ApplyToMember(member, change);
    for (int32_t map = -1; map <= Maps.UpperBound(); ++map)
        for (Actor& actor : Maps[map].Actors) ApplyToActor(actor, change);
    for (Actor& actor : DefaultMap.Actors) ApplyToActor(actor, change);
    for (ActorTemplate& actorTemplate : ActorTemplates) ApplyToTemplate(actorTemplate, change);
    ApplyToTemplate(DefaultActorTemplate, change);
    ApplyToActor(ActorDefaults, change);
    for (Item& item : Items) ApplyToItem(item, change);
    ApplyToItem(DefaultItem, change);
    for (Actor* actor : extraActors)
        if (actor) ApplyToActor(*actor, change);
}

}  // namespace

int32_t AddStatistic(std::span<Actor* const> extraActors) {
    const size_t index = Statistics.size();
    ApplyEverywhere({false, index, index}, extraActors);
    Statistic& added = Statistics.emplace_back();
    NewUniqueId(added.Id);
    added.IdEditable = true;
    return int32_t(index);
}

bool RemoveStatistic(int32_t index, std::span<Actor* const> extraActors) {
    if (index < 0 || size_t(index) >= Statistics.size()) return false;
    ApplyEverywhere({true, size_t(index), Statistics.size()}, extraActors);
    Statistics.erase(Statistics.begin() + index);
    return true;
}

}  // namespace tk
