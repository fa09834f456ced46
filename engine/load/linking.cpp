/*
 * Turns identifiers held by items, tile sets, sprite sets, player inventories and the game
 * settings into indices of the loaded lists. The procedures that follow several references open a
 * LinkingPass, which raises a depth shared by the whole program; while it is above zero, PassTable
 * can hand FindFirstById a table instead of letting it walk the list. The lists referred to must
 * be filled first, because an identifier not found turns its index into -2.
 */
#include "engine/load/linking.h"

#include "engine/base/settings.h"
#include "engine/load/id_lookup.h"
#include "engine/load/world_port.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <memory>

namespace tk {

namespace detail {

namespace {

// A list searched this many times in one pass gets its table: fewer
// searches cost less by walking the list.
constexpr int32_t SearchesBeforeTable = 4;

struct PassState {
    int32_t depth = 0;
    std::unordered_map<const void*, IdTable> tables;
};

PassState pass;

}  // namespace

IdTable* PassTable(const void* key, const void* data, size_t size) {
    if (pass.depth == 0) return nullptr;
    IdTable& table = pass.tables[key];
    // A list that was reallocated or resized starts over, its search count included. Identifiers
    // changed in place go unnoticed here.
    if (table.data != data || table.size != size) {
        table.data = data;
        table.size = size;
        table.searches = 0;
        table.built = false;
        table.positions.clear();
    }
    if (table.built) return &table;
    // Searches one to four return nullptr and walk the list; the fifth gets the table, still
    // empty, and FindFirstById fills it.
    return ++table.searches > SearchesBeforeTable ? &table : nullptr;
}

}  // namespace detail

LinkingPass::LinkingPass() { ++detail::pass.depth; }

LinkingPass::~LinkingPass() {
    // Tables are keyed by list address, so one kept beyond the outermost pass could answer with
    // identifiers that have since been replaced.
    if (--detail::pass.depth == 0) detail::pass.tables.clear();
}

using detail::FindFirstById;
using detail::LinkByRule;

namespace {

// A reference held as an index and an identifier.
template <typename Record>
void Link(Reference& reference, const std::vector<Record>& list, bool complete = true) {
    LinkByRule(reference.Index, reference.Id, list, complete);
}

// Unlike LinkByRule this ignores the old index: a none identifier always gives -1, even where a
// usable index was stored.
template <typename Record>
int32_t FindOrSpecial(const std::vector<Record>& list, const UniqueId& id) {
    const int32_t found = FindFirstById(list, id);
    if (found >= 0) return found;
    return id == UniqueIdNone ? -1 : -2;
}

// The pointer is into the vector, so it holds only until the list is resized.
template <typename Record>
Record* RecordAt(std::vector<Record>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

int32_t FindInputSetById(const UniqueId& id) { return FindOrSpecial(InputSets, id); }

int32_t FindActorTemplateById(const UniqueId& id) { return FindOrSpecial(ActorTemplates, id); }

void LinkDefaultInputSets() {
    LinkingPass linking;
    for (Reference* reference : {&GameSettings.GameInput, &GameSettings.InterfaceInput, &GameSettings.VehicleInput,
                                 &GameSettings.TurretInput}) {
        reference->Index = FindInputSetById(reference->Id);
    }
    // The set is switched on for the players only during a game, and only if it was found; -1 and
    // -2 both stop here.
    if (!PlayingFlag || GameSettings.GameInput.Index < 0) return;
    const int32_t inputSet = GameSettings.GameInput.Index;
    for (int32_t player = 0; player <= UpperBoundOf(Players); ++player) {
        World().EnableInputSet(player, inputSet, true);
    }
}

void LinkDefaultTeam() { GameSettings.DefaultTeam.Index = FindOrSpecial(Teams, GameSettings.DefaultTeam.Id); }

void LinkItem(int32_t itemIndex) {
    Item* item = RecordAt(Items, itemIndex);
    if (!item) return;
    LinkingPass linking;
    Link(item->UseEffect, Effects);
    Link(item->TargetEffect, Effects);
    Link(item->ProjectileEffect, Effects);
    // Without completion, an index of 3 with the none identifier stays 3 and gains no identifier,
    // whereas the effects above would take the identifier of record 3.
    Link(item->ResultEffect, Effects, false);
    for (Reference* sound :
         {&item->ResultSound, &item->UseSound, &item->TargetSound, &item->ReloadSound, &item->EmptySound}) {
        Link(*sound, Sounds);
    }
    Link(item->EquipmentArea, EquipmentAreas);
    // Arms follow the body and sleeves the shirt; the others are linked
    // in their own category, category by category.
    for (int32_t category = 0; category < SpriteCategoryCount; ++category) {
        const size_t c = static_cast<size_t>(category);
        for (ClothingEntry& entry : item->ClothingSprites) {
            if (category == PartArms) {
                // Copies the index alone, leaving the arms' own SpriteIds entry as it was. The
                // body must already be linked, which is why categories form the outer loop.
                entry.Sprites[c] = entry.Sprites[PartBody];
            } else if (category == PartSleeves) {
                entry.Sprites[c] = entry.Sprites[PartShirt];
            } else {
                LinkByRule(entry.Sprites[c], entry.SpriteIds[c], SpriteSets[c], false);
            }
        }
    }
    Link(item->AmmunitionItem, Items);
}

void LinkTileSet(int32_t tileSetType, int32_t index) {
    // Other tile set types are left untouched; roofs and neighbours both refer back into this same
    // list.
    if (tileSetType != FloorsAndWalls) return;
    std::vector<TileSet>& sets = TileSets[FloorsAndWalls];
    TileSet* set = RecordAt(sets, index);
    if (!set) return;
    LinkingPass linking;
    for (Tile& tile : set->Tiles) {
        LinkByRule(tile.RoofSet, tile.RoofSetId, sets, true);
        for (TerraformationGraphic& graphic : tile.TerraformationGraphics) {
            LinkByRule(graphic.NeighbourSet, graphic.NeighbourSetId, sets, true);
        }
    }
}

void LinkSpriteSet(int32_t category, int32_t index) {
    if (category != PartBody) return;
    SpriteSet* body = RecordAt(SpriteSets[PartBody], index);
    if (!body) return;
    LinkingPass linking;
    for (size_t part = 0; part < size_t(SpriteCategoryCount); ++part) {
        // Each default part is looked up in the list of its own category, so all categories must
        // be loaded before any body is linked.
        LinkByRule(body->DefaultParts[part], body->DefaultPartIds[part], SpriteSets[part], true);
    }
}

void LinkPlayerItems(int32_t playerIndex) {
    Player* player = RecordAt(Players, playerIndex);
    if (!player) return;
    LinkingPass linking;
    // An entry whose item is gone stays in the inventory with index -2 and keeps its identifier,
    // so a later linking can find it again.
    auto linkItems = [](std::vector<InventoryEntry>& entries) {
        for (InventoryEntry& entry : entries) LinkByRule(entry.ItemIndex, entry.ItemId, Items, false);
    };
    linkItems(player->Inventory);
    for (PartyMemberRecord& member : player->Party) {
        for (std::vector<InventoryEntry>& level : member.LevelMagic) linkItems(level);
        linkItems(member.LearntMagic);
    }
}

}  // namespace tk
