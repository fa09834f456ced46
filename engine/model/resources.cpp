#include "engine/model/resources.h"

#include "engine/model/game_state.h"

namespace tk {

std::array<std::vector<TileSet>, TileSetTypeCount> TileSets;
std::array<std::vector<SpriteSet>, SpriteCategoryCount> SpriteSets;
std::vector<DoorSet> DoorSets;
std::vector<Effect> Effects;
std::vector<Item> Items;
FontList Fonts;
std::vector<Sound> Sounds;
std::vector<InputSet> InputSets;
std::vector<CustomEvent> CustomEvents;
std::vector<ActorTemplate> ActorTemplates;
std::vector<VehicleSet> VehicleSets;
std::vector<EnvironmentObject> EnvironmentObjects;
std::vector<TurretSet> TurretSets;

int32_t MaxTileWidth = 32;
int32_t MaxTileHeight = 32;
int32_t MaxSpriteFrameWidth = 0;
int32_t MaxSpriteFrameHeight = 0;

void FontList::SetUpperBound(int32_t upperBound) {
    if (upperBound < -1) upperBound = -1;
    fonts_.resize(static_cast<size_t>(static_cast<int64_t>(upperBound) - LowerBound + 1));
}

void FontList::Reset(int32_t upperBound) {
    fonts_.clear();
    SetUpperBound(upperBound);
}

int32_t FindTileSetById(int32_t tileSetType, const UniqueId& id) {
    if (tileSetType < 0 || tileSetType >= TileSetTypeCount) return id == UniqueIdNone ? -1 : -2;
    return FindRecordById(TileSets[static_cast<size_t>(tileSetType)], id);
}

int32_t FindEffectById(const UniqueId& id) { return FindRecordById(Effects, id); }

namespace {

template <typename Record>
const Record* At(const std::vector<Record>& records, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < records.size() ? &records[static_cast<size_t>(index)] : nullptr;
}

template <typename Record, size_t N>
const std::vector<Record>* Category(const std::array<std::vector<Record>, N>& lists, int32_t category) {
    return category >= 0 && static_cast<size_t>(category) < N ? &lists[static_cast<size_t>(category)] : nullptr;
}

class GameData : public ReferenceDirectory {
public:
    int32_t UpperBound(ResourceList list, int32_t category) const override {
        switch (list) {
            case ResourceList::TileSets: return Bound(Category(TileSets, category));
            case ResourceList::SpriteSets: return Bound(Category(SpriteSets, category));
            case ResourceList::Effects: return Bound(&Effects);
            case ResourceList::Sounds: return Bound(&Sounds);
            case ResourceList::DoorSets: return Bound(&DoorSets);
            case ResourceList::Items: return Bound(&Items);
            case ResourceList::Fonts: return Fonts.UpperBound();
            case ResourceList::Teams: return Bound(&Teams);
            case ResourceList::ActorTemplates: return Bound(&ActorTemplates);
            case ResourceList::Statistics: return Bound(&Statistics);
            case ResourceList::EquipmentAreas: return Bound(&EquipmentAreas);
        }
        return -1;
    }

    UniqueId IdOf(ResourceList list, int32_t category, int32_t index) const override {
        switch (list) {
            case ResourceList::TileSets: return IdIn(Category(TileSets, category), index);
            case ResourceList::SpriteSets: return IdIn(Category(SpriteSets, category), index);
            case ResourceList::Effects: return IdIn(&Effects, index);
            case ResourceList::Sounds: return IdIn(&Sounds, index);
            case ResourceList::DoorSets: return IdIn(&DoorSets, index);
            case ResourceList::Items: return IdIn(&Items, index);
            case ResourceList::Fonts: return index >= 0 && index <= Fonts.UpperBound() ? Fonts[index].Id : UniqueIdNone;
            case ResourceList::Teams: return IdIn(&Teams, index);
            case ResourceList::ActorTemplates: return IdIn(&ActorTemplates, index);
            case ResourceList::Statistics: return IdIn(&Statistics, index);
            case ResourceList::EquipmentAreas: return IdIn(&EquipmentAreas, index);
        }
        return UniqueIdNone;
    }

private:
    template <typename Record>
    static int32_t Bound(const std::vector<Record>* records) {
        return records ? UpperBoundOf(*records) : -1;
    }
    template <typename Record>
    static UniqueId IdIn(const std::vector<Record>* records, int32_t index) {
        const Record* record = records ? At(*records, index) : nullptr;
        return record ? record->Id : UniqueIdNone;
    }
};

GameData gameData;

}  // namespace

ReferenceDirectory& GameDataDirectory() { return gameData; }

}  // namespace tk
