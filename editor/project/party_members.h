#pragma once

// The local player's party as the party page edits it: member k's actor is
// actor k of the global map, the two lists always of one length. Adding and
// removing members, the per-level tables kept to the member's level range,
// the experience table, the magic learnt per level and the preview bars of
// the statistic rows.

#include "engine/model/game_state.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

struct Actor;

inline constexpr int32_t MemberFirstLevelExperience = 4;
inline constexpr int32_t MemberExperienceProgression = 677;
inline constexpr int32_t MemberDefaultLastLevel = 99;
inline constexpr int32_t MemberMaximumLevel = 255;
inline constexpr int32_t MaximumFirstLevelExperience = 99'999'999;
inline constexpr int32_t MaximumExperienceProgression = 5000;
// 9,999,999.99 in ten-thousandths.
inline constexpr int64_t MaximumPartyMoney = 99'999'999'900;

// The local player's record, the player list grown to hold it.
Player& LocalParty();

// Appends a member made from actor (the template's actor, or the blank
// one) and its actor on the global map: "Member", scripting ID "Character P"
// and the new index, team and AI flags 0. The first member gets levels 1 to
// 99 with empty tables sized to the statistics; a later one copies the
// member before it. Both get the default experience rule. Returns the index.
int32_t AddPartyMember(const Actor& actor);

// Only the last member can go: scripts name members by index.
bool CanRemovePartyMember(int32_t member);
// Drops the last member and its actor; false when the party is empty.
bool RemoveLastPartyMember();

// Sets the member's level range and resizes its magic and statistic tables
// to it: levels in both ranges keep their entries, new levels are empty or 0.
void SetMemberLevelRange(PartyMemberRecord& member, int32_t startLevel, int32_t lastLevel);

// The experience a member at level needs to rise to the next one.
int64_t LevelExperience(const PartyMemberRecord& member, int32_t level);

// One row of the experience table: two consecutive levels, the second
// missing past the last level.
struct ExperienceRow {
    int32_t level = 0;
    int64_t experience = 0;
    std::optional<int32_t> nextLevel;
    int64_t nextExperience = 0;
};
std::vector<ExperienceRow> ExperienceRows(const PartyMemberRecord& member);

// A magic given a level: the item index and the level.
struct MagicRow {
    int32_t level = 0;
    int32_t item = -1;
};
// The magic lists of a member: each item at the lowest level that lists it
// (items in index order), and the magic items listed nowhere.
struct MemberMagic {
    std::vector<MagicRow> learnt;
    std::vector<int32_t> available;
};
MemberMagic MemberMagicLists(const PartyMemberRecord& member);

// Refills the member's per-level magic lists from the rows, in row order;
// rows outside the level range are stored nowhere.
void RebuildMagicProgression(PartyMemberRecord& member, const std::vector<MagicRow>& rows);

// An answer to "At what level is ... learnt?".
struct LevelAnswer {
    enum Kind { Cancelled, NotUnderstood, OutOfRange, Accepted } kind = Cancelled;
    int32_t level = 0;
};
// Empty is Cancelled; a whole number from startLevel to lastLevel is
// Accepted; a fractional number or one outside the range is OutOfRange.
LevelAnswer ReadLevelAnswer(const QString& text, int32_t startLevel, int32_t lastLevel);
QString LevelRangeMessage(int32_t startLevel, int32_t lastLevel);

// The statistics that get a row on the page: those without a relationship.
std::vector<int32_t> StatisticRows();

// The value of statistic at level, 0 outside the member's table.
int32_t MemberStatistic(const PartyMemberRecord& member, int32_t statistic, int32_t level);

// The preview bar of a value in a 32-pixel-high graph: its top (32 for 0,
// 0 for 200) and its colour, lighter toward 9999.
struct PreviewBar {
    int32_t top = 32;
    int32_t red = 0, green = 0, blue = 0;
};
inline constexpr int32_t PreviewHeight = 32;
PreviewBar StatisticPreviewBar(int32_t value);

}  // namespace tk
