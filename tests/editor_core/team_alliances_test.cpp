// The team matrix's editing rules: a click's cycle and wrap, the symmetric
// store, resizing within 2..99 with relations kept, and the re-linking of
// every team reference by identifier after the count shrank.

#include "editor/project/team_alliances.h"

#include "engine/base/conversions.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// The tests work on the global team list. Each starts with five teams whose relations form a 5 by
// 5 table of zeros, and whose identifiers 0x10 to 0x14 follow the index, so a team can still be
// recognised after it has moved.
class TeamAlliances : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::ResetAll();
        Teams.assign(5, Team{});
        for (uint8_t i = 0; i < 5; ++i) {
            Teams[i].Id = FilledUniqueId(uint8_t(0x10 + i));
            Teams[i].Name = QStringLiteral("Team %1").arg(i);
            Teams[i].Relations.assign(5, 0);
        }
    }
    void TearDown() override { GameDataGlobals::ResetAll(); }
};

TEST_F(TeamAlliances, ClicksCycleAndWrapIntoMinusOneToOne) {
    struct Case {
        int32_t value;
        RelationButton button;
        int32_t expected;
    };
    // The step comes first and the wrap after: a result above 1 becomes -1, one below -1 becomes
    // 1. So 5 with the right button is 4 and then -1, where clamping first would give 0. Other
    // buttons take no step but still wrap, as 7 shows. The two extreme values require that
    // stepping does not overflow.
    const Case cases[] = {
        {0, RelationButton::Left, 1},    {1, RelationButton::Left, -1},    {-1, RelationButton::Left, 0},
        {0, RelationButton::Right, -1},  {-1, RelationButton::Right, 1},   {1, RelationButton::Right, 0},
        {1, RelationButton::Middle, 0},  {-7, RelationButton::Middle, 0},  {-1, RelationButton::Other, -1},
        {5, RelationButton::Left, -1},   {5, RelationButton::Right, -1},   {-5, RelationButton::Left, 1},
        {INT32_MAX, RelationButton::Left, -1}, {INT32_MIN, RelationButton::Right, 1}, {7, RelationButton::Other, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextRelation(c.value, c.button), c.expected) << c.value << " button " << int(c.button);
}

TEST_F(TeamAlliances, RelationIsStoredBothWaysAndShownSigned) {
    SetTeamRelation(0, 3, 1);
    EXPECT_EQ(Teams[0].Relations[3], 1);
    EXPECT_EQ(Teams[3].Relations[0], 1);
    // On the diagonal both directions are the same cell, so a team's relation to itself is a
    // single value.
    SetTeamRelation(2, 2, -1);
    EXPECT_EQ(Teams[2].Relations[2], -1);
    // A short list read from elsewhere grows instead of being written past.
    Teams[4].Relations.resize(1);
    // Column 1 is just past the end of the shortened row, so the row has to grow before the store.
    // Relation (4, 3) was cut off as well and has to read as 0.
    SetTeamRelation(4, 1, -1);
    EXPECT_EQ(TeamRelation(4, 1), -1);
    EXPECT_EQ(TeamRelation(1, 4), -1);
    EXPECT_EQ(TeamRelation(4, 3), 0);
    // Outside the teams nothing is stored.
    SetTeamRelation(5, 0, 1);
    // Index 5 is one past the last team. Reading it gives 0, and the size check shows that row 0
    // was not widened by the refused store.
    EXPECT_EQ(TeamRelation(0, 5), 0);
    EXPECT_EQ(Teams[0].Relations.size(), 5u);

    EXPECT_EQ(RelationText(1), QStringLiteral("+1"));
    EXPECT_EQ(RelationText(0), QStringLiteral("0"));
    EXPECT_EQ(RelationText(-1), QStringLiteral("-1"));
}

TEST_F(TeamAlliances, ResizingKeepsRecordsAndRelationsAndGivesNewTeamsIds) {
    SetTeamRelation(0, 1, 1);
    SetTeamRelation(1, 4, -1);
    // The argument is the last index, not a count: 6 gives seven teams, and 1 further down gives
    // two.
    ResizeTeams(6);
    ASSERT_EQ(Teams.size(), 7u);
    EXPECT_EQ(Teams[1].Name, QStringLiteral("Team 1"));
    EXPECT_EQ(Teams[0].Relations[1], 1);
    EXPECT_EQ(Teams[4].Relations[1], -1);
    for (size_t i = 5; i < 7; ++i) {
        EXPECT_NE(Teams[i].Id, UniqueIdNone);
        EXPECT_TRUE(Teams[i].Name.isEmpty());
        EXPECT_EQ(Teams[i].Relations, std::vector<int32_t>(7, 0));
    }
    // New teams need identifiers that differ from each other too, because references are followed
    // by identifier.
    EXPECT_NE(Teams[5].Id, Teams[6].Id);
    // The older rows must widen along with the new ones, or the table would no longer be square.
    for (const Team& team : Teams) EXPECT_EQ(team.Relations.size(), 7u);

    ResizeTeams(1);
    ASSERT_EQ(Teams.size(), 2u);
    // The relation between teams 0 and 1 survives both resizes, while team 1's -1 towards team 4
    // goes with the dropped column.
    EXPECT_EQ(Teams[0].Relations, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Teams[1].Relations, (std::vector<int32_t>{1, 0}));
    // The bounds hold whatever is asked.
    ResizeTeams(0);
    // A last index of 0 would leave one team, so the minimum of two applies; 500 is held to 99
    // teams in the same way.
    EXPECT_EQ(Teams.size(), 2u);
    ResizeTeams(500);
    EXPECT_EQ(Teams.size(), 99u);
}

TEST_F(TeamAlliances, ReferencesFollowTheirTeamsByIdentifierAfterAShrink) {
    GameSettings.DefaultTeam = {4, Teams[4].Id};
    // Team 4 moves to index 1 (teams 1 to 3 removed), so the count can shrink.
    Teams.erase(Teams.begin() + 1, Teams.begin() + 4);
    // Two teams are left after the erase, and this adds a third with a new identifier at index 2.
    // Indexes 3 and 4 in the cases below are therefore past the end.
    ResizeTeams(2);
    const UniqueId kept = Teams[1].Id;
    ASSERT_EQ(kept, FilledUniqueId(0x14));

    struct Case {
        int32_t index;
        UniqueId id;
        int32_t expected;
    };
    // An identifier decides over the stored index. Without one, only the range of the index can be
    // checked. A result of -2 marks an identifier that matches no team, -1 no team at all.
    const Case cases[] = {
        {4, FilledUniqueId(0x14), 1},  // followed to its new index
        {3, FilledUniqueId(0x13), -2}, // its team is gone: the identifier stays, unresolved
        {4, UniqueIdNone, -1},         // an index-only reference past the end
        {1, UniqueIdNone, 1},          // an index-only reference still in range
        {-1, UniqueIdNone, -1},
        {-2, FilledUniqueId(0x10), 0},
    };
    const int32_t map = Maps.Append();
    ActorTemplates.resize(1);
    for (const Case& c : cases) {
        Actor actor;
        actor.TeamIndex = c.index;
        actor.TeamId = c.id;
        Maps[-1].Actors = {actor};
        // Two actors are stored and the second is checked, so relinking that stopped after a map's
        // first actor would fail.
        Maps[map].Actors = {actor, actor};
        ActorTemplates[0].BaseActor = actor;
        ActorTemplates[0].DefaultActor = actor;
        ActorDefaults = actor;
        RelinkTeamReferences();
        for (const Actor* linked : {&Maps[-1].Actors[0], &Maps[map].Actors[1], &ActorTemplates[0].BaseActor,
                                    &ActorTemplates[0].DefaultActor, &ActorDefaults})
            EXPECT_EQ(linked->TeamIndex, c.expected) << c.index;
    }
    // The reference began as index 4 with identifier 0x14. The first pass of the loop moved it to
    // 1, and the repeated relinking must leave it there.
    EXPECT_EQ(GameSettings.DefaultTeam.Index, 1);
    // Team 0x12 was erased, so the result is -2 even though index 2 exists again: it now belongs
    // to a different team.
    GameSettings.DefaultTeam = {2, FilledUniqueId(0x12)};
    RelinkTeamReferences();
    EXPECT_EQ(GameSettings.DefaultTeam.Index, -2);
    GameSettings.DefaultTeam = {2, UniqueIdNone};
    RelinkTeamReferences();
    EXPECT_EQ(GameSettings.DefaultTeam.Index, -1);
}

}  // namespace
}  // namespace tk
