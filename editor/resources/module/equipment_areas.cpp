#include "editor/resources/module/equipment_areas.h"

#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/load/linking.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <vector>

namespace tk {

namespace {

// One area added at or removed from index, on lists that held one entry for
// each of `before` areas.
struct AreaChange {
    bool remove = false;
    size_t index = 0;
    size_t before = 0;
};

// A list first gets exactly one entry per area (one written short is padded
// with empty entries), then the change.
void Apply(std::vector<EquipmentSlot>& equipment, const AreaChange& change) {
    equipment.resize(change.before);
    if (change.remove)
        equipment.erase(equipment.begin() + std::ptrdiff_t(change.index));
    else
        equipment.insert(equipment.begin() + std::ptrdiff_t(change.index), EquipmentSlot{});
}

void ApplyToTemplate(ActorTemplate& actorTemplate, const AreaChange& change) {
    Apply(actorTemplate.BaseActor.Equipment, change);
    Apply(actorTemplate.DefaultActor.Equipment, change);
}

// Every actor in memory: the loaded maps' (the global map's holds the
// party's characters), the templates' and the defaults.
void ApplyEverywhere(const AreaChange& change, std::span<Actor* const> extraActors) {
    for (int32_t map = -1; map <= Maps.UpperBound(); ++map)
        for (Actor& actor : Maps[map].Actors) Apply(actor.Equipment, change);
    for (Actor& actor : DefaultMap.Actors) Apply(actor.Equipment, change);
    for (ActorTemplate& actorTemplate : ActorTemplates) ApplyToTemplate(actorTemplate, change);
    ApplyToTemplate(DefaultActorTemplate, change);
    Apply(ActorDefaults.Equipment, change);
    for (Actor* actor : extraActors)
        if (actor) Apply(actor->Equipment, change);
}

void LinkEveryItem() {
    LinkingPass linking;
    for (size_t k = 0; k < Items.size(); ++k) LinkItem(int32_t(k));
}

}  // namespace

int32_t AddEquipmentArea(std::span<Actor* const> extraActors) {
    const size_t index = EquipmentAreas.size();
    ApplyEverywhere({false, index, index}, extraActors);
    EquipmentArea& added = EquipmentAreas.emplace_back();
    NewUniqueId(added.Id);
    added.HoldingPoint = -1;
    added.IdEditable = true;
    return int32_t(index);
}

bool RemoveEquipmentArea(int32_t index, std::span<Actor* const> extraActors) {
    if (index < 0 || size_t(index) >= EquipmentAreas.size()) return false;
    // References still held by index alone take their area's identifier
    // first, so that they follow it rather than its old position.
    LinkEveryItem();
    ApplyEverywhere({true, size_t(index), EquipmentAreas.size()}, extraActors);
    EquipmentAreas.erase(EquipmentAreas.begin() + index);
    LinkEveryItem();
    return true;
}

}  // namespace tk
