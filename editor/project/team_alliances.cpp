/*
 * Edits the teams' relation matrix and keeps actors' team references in line with the team list.
 * Each team holds its own row of relations, so a change is written to both teams' lists.
 * ResizeTeams alters only the teams; RelinkTeamReferences must follow it before actors' team
 * indices can be relied on.
 */
#include "editor/project/team_alliances.h"

#include "engine/base/conversions.h"
#include "engine/load/id_lookup.h"
#include "engine/load/linking.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <climits>

namespace tk {

namespace {

bool IsTeam(int32_t index) { return index >= 0 && static_cast<size_t>(index) < Teams.size(); }

// Grows a short list before pointing into it. SetTeamRelation holds two such pointers at once:
// they lie in different lists, or in one that the first call has already grown.
int32_t* RelationSlot(int32_t column, int32_t row) {
    if (!IsTeam(column) || !IsTeam(row)) return nullptr;
    std::vector<int32_t>& relations = Teams[size_t(column)].Relations;
    if (relations.size() <= size_t(row)) relations.resize(Teams.size(), 0);
    return &relations[size_t(row)];
}

// An actor naming a team by identifier follows it to its new index; one
// whose identifier no team has keeps it, unresolved (-2). An index-only
// reference of an old file keeps a team that is still there and takes its
// identifier; past the end it loses its team.
void RelinkActorTeam(Actor& actor) { detail::LinkByRule(actor.TeamIndex, actor.TeamId, Teams, true); }

}  // namespace

int32_t NextRelation(int32_t value, RelationButton button) {
    switch (button) {
    case RelationButton::Left:
        // The extremes are kept as they are to avoid overflow; the wrap below still brings them
        // into range.
        value = value == INT32_MAX ? value : value + 1;
        break;
    case RelationButton::Right:
        value = value == INT32_MIN ? value : value - 1;
        break;
    case RelationButton::Middle:
        value = 0;
        break;
    case RelationButton::Other:
        break;
    }
    // 1 plus a left click gives 2 and wraps to -1. RelationButton::Other passes through here too,
    // so an out-of-range value is wrapped even without a change.
    if (value > 1) return -1;
    if (value < -1) return 1;
    return value;
}

int32_t TeamRelation(int32_t column, int32_t row) {
    if (!IsTeam(column) || !IsTeam(row)) return 0;
    const std::vector<int32_t>& relations = Teams[size_t(column)].Relations;
    // Reads a missing entry as neutral without growing the list.
    return size_t(row) < relations.size() ? relations[size_t(row)] : 0;
}

void SetTeamRelation(int32_t column, int32_t row, int32_t value) {
    for (int32_t* slot : {RelationSlot(column, row), RelationSlot(row, column)})
        if (slot) *slot = value;
}

QString RelationText(int32_t value) {
    return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

void ResizeTeams(int32_t upperBound) {
    // Clamps before adding 1, so the largest int32_t cannot overflow: it becomes 98, giving 99
    // teams.
    const size_t count = size_t(std::clamp(upperBound, MinimumTeams - 1, MaximumTeams - 1)) + 1;
    const size_t before = Teams.size();
    Teams.resize(count);
    for (size_t i = before; i < count; ++i) NewUniqueId(Teams[i].Id);
    // Old teams' lists are cut or padded as well, which keeps the matrix square.
    for (Team& team : Teams) team.Relations.resize(count, 0);
}

void RelinkTeamReferences() {
    LinkDefaultTeam();
    for (int32_t map = -1; map <= Maps.UpperBound(); ++map)
        for (Actor& actor : Maps[map].Actors) RelinkActorTeam(actor);
    for (ActorTemplate& record : ActorTemplates) {
        RelinkActorTeam(record.BaseActor);
        RelinkActorTeam(record.DefaultActor);
    }
    RelinkActorTeam(ActorDefaults);
}

}  // namespace tk
