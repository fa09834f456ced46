// Every writer of a record that keeps one entry per statistic stores
// exactly one entry per statistic of the game: a list longer than the
// statistics is cut and a shorter one padded with zeros, so the bytes equal
// those of the record with its lists matched.

#include "support/read_context_support.h"

#include "engine/base/conversions.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/globals.h"
#include "engine/formats/item_file.h"
#include "engine/formats/map_file.h"
#include "engine/io/byte_stream.h"
#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// Three statistics; lists as written elsewhere: a long one (its extra
// entries belong to no statistic), a short one and an empty one.
class StatisticListWriters : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        FormatGlobals::ResetAll();
        Statistics.assign(3, Statistic{});
        for (size_t k = 0; k < 3; ++k) {
            Statistics[k].Id = FilledUniqueId(uint8_t(0x70 + k));
            Statistics[k].Name = QStringLiteral("S%1").arg(k);
        }
    }
    void TearDown() override { FormatGlobals::ResetAll(); }

    static std::vector<StatisticValue> Values(std::vector<int32_t> maxima) {
        std::vector<StatisticValue> values;
        for (int32_t m : maxima) values.push_back({m, m + 1});
        return values;
    }
    // Per case the actor's list as stored, and as it reads: three entries.
    struct ActorCase {
        std::vector<StatisticValue> stored;
        std::vector<StatisticValue> matched;
    };
    static std::vector<ActorCase> ActorCases() {
        return {{Values({11, 12, 13, 14, 15}), Values({11, 12, 13})},
                {Values({11}), {{11, 12}, {0, 0}, {0, 0}}},
                {{}, {{0, 0}, {0, 0}, {0, 0}}}};
    }
};

TEST_F(StatisticListWriters, MapActorsStoreOneValuePerStatistic) {
    for (const ActorCase& c : ActorCases()) {
        GameMap stored, matched;
        stored.Actors.assign(1, Actor{});
        stored.Actors[0].StatisticValues = c.stored;
        matched.Actors = stored.Actors;
        matched.Actors[0].StatisticValues = c.matched;
        const Bytes bytes = BuildMapFile(stored);
        EXPECT_EQ(bytes, BuildMapFile(matched)) << c.stored.size();
        const GameMap read = ReadMapFile(bytes, QStringLiteral("test.qmp"), testing::TestReadContext());
        ASSERT_EQ(read.Actors.size(), 1u);
        ASSERT_EQ(read.Actors[0].StatisticValues.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(read.Actors[0].StatisticValues[k].Maximum, c.matched[k].Maximum);
            EXPECT_EQ(read.Actors[0].StatisticValues[k].Current, c.matched[k].Current);
        }
    }
}

TEST_F(StatisticListWriters, TemplateActorsStoreOneValuePerStatistic) {
    for (const ActorCase& c : ActorCases()) {
        ActorTemplate stored, matched;
        stored.BaseActor.StatisticValues = c.stored;
        stored.DefaultActor.StatisticValues = ActorCases()[1].stored;
        matched.BaseActor.StatisticValues = c.matched;
        matched.DefaultActor.StatisticValues = ActorCases()[1].matched;
        EXPECT_EQ(BuildActorTemplateFile(stored), BuildActorTemplateFile(matched)) << c.stored.size();
    }
}

TEST_F(StatisticListWriters, ItemsStoreThreeValuesPerStatistic) {
    Item stored, matched;
    stored.EquipStatistics = {1, 2, 3, 4, 5};
    stored.UseStatistics = {6};
    matched.EquipStatistics = {1, 2, 3};
    matched.UseStatistics = {6, 0, 0};
    matched.TargetStatistics = {0, 0, 0};
    const Bytes bytes = BuildItemFile(stored);
    EXPECT_EQ(bytes, BuildItemFile(matched));
    const Item read = ReadItemRecord(bytes);
    EXPECT_EQ(read.EquipStatistics, matched.EquipStatistics);
    EXPECT_EQ(read.UseStatistics, matched.UseStatistics);
    EXPECT_EQ(read.TargetStatistics, matched.TargetStatistics);
}

TEST_F(StatisticListWriters, PartyTablesAndActorsStoreOneRowPerStatisticAndOneValuePerLevel) {
    for (const bool savedGame : {false, true}) {
        const auto state = [savedGame](const std::vector<std::vector<int32_t>>& rows,
                                       const std::vector<StatisticValue>& values) {
            Players.assign(PlayerCount, Player{});
            PartyMemberRecord member;
            member.ActorIndex = 0;
            member.StartLevel = member.Level = 1;
            member.LastLevel = 3;
            member.LevelMagic.assign(3, {});
            member.StatisticProgression = rows;
            Players[0].Party = {member};
            Maps[-1].Actors.assign(1, Actor{});
            Maps[-1].Actors[0].StatisticValues = values;
            ByteStream stream;
            WriteGameState(stream, savedGame, testing::TestReadContext());
            stream.Trim();
            return stream.buffer;
        };
        // A fourth row, a row of four levels, one of one level; then two rows.
        const Bytes matched = state({{1, 2, 3}, {4, 0, 0}, {7, 8, 9}}, Values({11, 12, 13}));
        EXPECT_EQ(state({{1, 2, 3, 99}, {4}, {7, 8, 9}, {10, 11, 12}}, Values({11, 12, 13, 14})), matched);
        EXPECT_EQ(state({{1, 2, 3}, {4, 0, 0}}, Values({11, 12})),
                  state({{1, 2, 3}, {4, 0, 0}, {0, 0, 0}}, {{11, 12}, {12, 13}, {0, 0}}));
        EXPECT_NE(state({{1, 2, 3}, {4, 0, 0}}, Values({11, 12})), matched) << savedGame;
    }
}

}  // namespace
}  // namespace tk
