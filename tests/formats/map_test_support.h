#pragma once

// Helpers of the map serialiser tests: the game's lists as the writers see
// them, filled by each test, and a fixture that empties them around each test.

#include "engine/formats/event_script_block.h"
#include "engine/language/symbol_table.h"
#include "engine/base/settings.h"
#include "engine/formats/globals.h"
#include "engine/model/game_map.h"
#include "engine/model/map_records.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace tk::testing {

// Gives one of the game's lists exactly the entries with these identifiers.
inline void SetListIds(ResourceList list, int32_t category, const std::vector<UniqueId>& ids) {
    auto fill = [&](auto& records) {
        records.clear();
        records.resize(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) records[i].Id = ids[i];
    };
    switch (list) {
        case ResourceList::TileSets: fill(TileSets.at(size_t(category))); break;
        case ResourceList::SpriteSets: fill(SpriteSets.at(size_t(category))); break;
        case ResourceList::Effects: fill(Effects); break;
        case ResourceList::Sounds: fill(Sounds); break;
        case ResourceList::DoorSets: fill(DoorSets); break;
        case ResourceList::Items: fill(Items); break;
        case ResourceList::Teams: fill(Teams); break;
        case ResourceList::ActorTemplates: fill(ActorTemplates); break;
        case ResourceList::Statistics: fill(Statistics); break;
        case ResourceList::EquipmentAreas: fill(EquipmentAreas); break;
        case ResourceList::InputSets: fill(InputSets); break;
        case ResourceList::Fonts:
            Fonts.Reset(int32_t(ids.size()) - 1);
            for (size_t i = 0; i < ids.size(); ++i) Fonts[int32_t(i)].Id = ids[i];
            break;
    }
}

using ListIds = std::map<std::pair<ResourceList, int32_t>, std::vector<UniqueId>>;

inline void SetLists(const ListIds& lists) {
    for (const auto& [key, ids] : lists) SetListIds(key.first, key.second, ids);
}

// A map of side x side cells and one level, with its tile grids.
inline GameMap SquareMap(int32_t side) {
    GameMap map;
    map.UpperX = side - 1, map.UpperY = side - 1, map.UpperZ = 0;
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.assign(size_t(side) * size_t(side), 0);
        layer.TileGrid.assign(size_t(side) * size_t(side), 0);
    }
    return map;
}

// The stored block of a script without text, as a project file holds it.
inline Bytes EmptyScriptBlock() {
    ByteStream script;
    WriteEventScript(script, EventScript{}, false, false);
    script.Trim();
    return script.buffer;
}

// The built-in symbols, and every global as the program starts before and
// after each test.
class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        FormatGlobals::ResetAll();
    }
    void TearDown() override { FormatGlobals::ResetAll(); }
};

}  // namespace tk::testing
