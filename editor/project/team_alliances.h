#pragma once

// The teams and their alliance matrix as the team page edits them: the
// matrix stays symmetric, the count stays between MinimumTeams and
// MaximumTeams, and saving re-links every team reference by identifier.

#include <QString>

#include <cstdint>

namespace tk {

inline constexpr int32_t MinimumTeams = 2;
inline constexpr int32_t MaximumTeams = 99;

enum class RelationButton { Left, Right, Middle, Other };

// The relation a click turns value into: left +1, right -1, middle 0, then
// wrapped into -1..1 (above 1 gives -1, below -1 gives 1).
int32_t NextRelation(int32_t value, RelationButton button);

// Relations(row) of team column; 0 when either lies outside the teams or
// the team's list is short.
int32_t TeamRelation(int32_t column, int32_t row);

// Stores value as the relation of column toward row and of row toward column.
void SetTeamRelation(int32_t column, int32_t row, int32_t value);

// "+1" for allies, otherwise the plain number.
QString RelationText(int32_t value);

// Resizes the teams to upperBound + 1, keeping the existing records and the
// relations among them; a new team gets a new identifier, an empty name and
// neutral relations.
void ResizeTeams(int32_t upperBound);

// Points the default team and every actor in memory (the maps, the global
// map, the actor templates and the actor defaults) at the first team with
// its stored identifier: an index past the teams' end never survives.
void RelinkTeamReferences();

}  // namespace tk
