#pragma once

// A project of equipment areas: each area's identifier, names, holding
// point and icon told apart; the party's two characters on the global map,
// a loaded map's actor and a template whose equipment lists hold one
// distinct item index per area; item k equips in area k.

#include "engine/base/conversions.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <utility>
#include <vector>

namespace tk::test {

inline UniqueId AreaId(size_t k) { return FilledUniqueId(uint8_t(0x30 + k)); }

// Entry k holds item base + k.
inline std::vector<EquipmentSlot> Equipped(size_t count, int32_t base) {
    std::vector<EquipmentSlot> equipment(count);
    for (size_t k = 0; k < count; ++k) equipment[k].ItemIndex = base + int32_t(k);
    return equipment;
}

inline std::vector<int32_t> ItemsOf(const Actor& actor) {
    std::vector<int32_t> items;
    for (const EquipmentSlot& slot : actor.Equipment) items.push_back(slot.ItemIndex);
    return items;
}

// The project's actors with the base of their item indices.
inline std::vector<std::pair<Actor*, int32_t>> ProjectActors() {
    return {{&Maps[-1].Actors[0], 100},
            {&Maps[-1].Actors[1], 200},
            {&Maps[0].Actors[0], 300},
            {&ActorTemplates[0].BaseActor, 400},
            {&ActorTemplates[0].DefaultActor, 500}};
}

// Area k: "Area<k>", "Area <k>", holding point k % 5 - 1, icon bytes {10 + k}.
inline void EquipmentProject(size_t areas) {
    EquipmentAreas.assign(areas, EquipmentArea{});
    for (size_t k = 0; k < areas; ++k) {
        EquipmentAreas[k].Id = AreaId(k);
        EquipmentAreas[k].Name = QStringLiteral("Area%1").arg(k);
        EquipmentAreas[k].Title = QStringLiteral("Area %1").arg(k);
        EquipmentAreas[k].HoldingPoint = int32_t(k % 5) - 1;
        EquipmentAreas[k].Icon.tgPicture = {uint8_t(10 + k)};
    }
    Players.assign(PlayerCount, Player{});
    Players[0].Party.resize(2);
    Players[0].Party[1].ActorIndex = 1;
    Maps[-1].Actors.assign(2, Actor{});
    Maps.Resize(0);
    Maps[0].Actors.assign(1, Actor{});
    ActorTemplates.assign(1, ActorTemplate{});
    for (const auto& [actor, base] : ProjectActors()) actor->Equipment = Equipped(areas, base);
    Items.assign(areas + 1, Item{});
    for (size_t k = 0; k < areas; ++k) Items[k].EquipmentArea = {int32_t(k), AreaId(k)};
}

}  // namespace tk::test
