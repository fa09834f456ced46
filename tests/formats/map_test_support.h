#pragma once

// Helpers of the map serialiser tests: the game's lists as the writers see
// them, and a fixture that installs them around each test.

#include "engine/language/symbol_table.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/map_records.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace tk::testing {

// The game's lists as the map writers see them, filled by each test.
class FakeDirectory : public ReferenceDirectory {
public:
    std::map<std::pair<ResourceList, int32_t>, std::vector<UniqueId>> lists;

    int32_t UpperBound(ResourceList list, int32_t category) const override {
        const auto found = lists.find({list, category});
        return found == lists.end() ? -1 : int32_t(found->second.size()) - 1;
    }
    UniqueId IdOf(ResourceList list, int32_t category, int32_t index) const override {
        return lists.at({list, category}).at(size_t(index));
    }
};

// The built-in symbols, "any" as sixteen 0xFF bytes and the directory in
// place; the editor's mode and an empty map list afterwards.
class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        UniqueIdAny = Filled(0xFF);
        SetDirectory(&directory);
    }
    void TearDown() override {
        SetDirectory(nullptr);
        PlayingFlag = false;
        Maps = MapList();
    }

    FakeDirectory directory;
};

}  // namespace tk::testing
