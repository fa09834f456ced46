/*
 * Edits the local player's party together with the actors that stand for its members on map -1.
 * Adding and removing change both lists, so that one index means the same member in each. The
 * per-level tables are indexed by level minus StartLevel, which is why a new range has to move
 * their entries and why the readers check bounds. MemberMagicLists turns those tables into rows
 * for the page, and RebuildMagicProgression turns rows back into tables. The other functions
 * calculate or parse values and change nothing.
 */
#include "editor/project/party_members.h"

#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

std::vector<Actor>& MemberActors() { return Maps[-1].Actors; }

// Both ends count, so 1 to 99 gives 99. A reversed range such as 5 to 3 would give -1 and is held
// at 0, which keeps the later casts to size_t valid.
int32_t LevelCount(int32_t startLevel, int32_t lastLevel) { return std::max(lastLevel - startLevel + 1, 0); }

// The list of level in the member's range, none outside.
const std::vector<InventoryEntry>* LevelMagicAt(const PartyMemberRecord& member, int32_t level) {
    // Subtracted in 64 bits so that extreme levels cannot overflow. With StartLevel 5, level 7
    // gives index 2 and level 4 gives -1, which returns null.
    const int64_t k = int64_t(level) - member.StartLevel;
    if (k < 0 || k >= int64_t(member.LevelMagic.size())) return nullptr;
    return &member.LevelMagic[size_t(k)];
}

int32_t Channel(int32_t base, int32_t span, int32_t value) {
    // A value of 9999 adds the whole span and 0 adds nothing: base 63 with span 64 gives 127 at
    // 9999 and 95 at 5000. Values outside that scale are caught by the clamp below.
    const double added = std::nearbyint(double(value) * span / 9999.0);
    return int32_t(std::clamp(base + added, 0.0, 255.0));
}

}  // namespace

Player& LocalParty() {
    // A negative LocalPlayer counts as player 0. With LocalPlayer 2 and a single player, the list
    // grows to three.
    const size_t index = size_t(std::max(LocalPlayer, 0));
    if (Players.size() <= index) Players.resize(index + 1);
    return Players[index];
}

int32_t AddPartyMember(const Actor& actor) {
    std::vector<PartyMemberRecord>& party = LocalParty().Party;
    std::vector<Actor>& actors = MemberActors();
    const int32_t n = int32_t(party.size());
    // Trimmed or padded to the party's length first, so the actor pushed below lands at index n
    // even if the two lists had drifted apart.
    actors.resize(party.size());
    Actor added = actor;
    added.AIFlags = 0;
    added.TeamIndex = 0;
    added.Title = QStringLiteral("Member");
    added.Name = QStringLiteral("Character P") + QString::number(n);
    actors.push_back(added);

    PartyMemberRecord member;
    if (n == 0) {
        member.Level = 1;
        member.StartLevel = 1;
        member.LastLevel = MemberDefaultLastLevel;
        member.LevelMagic.assign(size_t(MemberDefaultLastLevel), {});
        member.StatisticProgression.assign(Statistics.size(), std::vector<int32_t>(size_t(MemberDefaultLastLevel), 0));
    } else {
        // Copies the level range and the tables of the current last member, so this must happen
        // before the push below.
        member = party.back();
    }
    // Set after the branch, so a rule edited on the previous member is not inherited by the copy.
    member.FirstLevelExperience = MemberFirstLevelExperience;
    member.ExperienceProgression = MemberExperienceProgression;
    party.push_back(std::move(member));
    return n;
}

bool CanRemovePartyMember(int32_t member) { return member == int32_t(LocalParty().Party.size()) - 1; }

bool RemoveLastPartyMember() {
    std::vector<PartyMemberRecord>& party = LocalParty().Party;
    if (party.empty()) return false;
    party.pop_back();
    // Resizing to the party's new length, instead of popping one actor, also drops surplus actors.
    MemberActors().resize(party.size());
    return true;
}

void SetMemberLevelRange(PartyMemberRecord& member, int32_t startLevel, int32_t lastLevel) {
    // Read before the range is overwritten at the end, because the lambda needs it to find each
    // level's old place.
    const int32_t oldStart = member.StartLevel;
    const int32_t count = LevelCount(startLevel, lastLevel);
    const auto keep = [&](auto& table, const auto& empty) {
        std::remove_reference_t<decltype(table)> resized(size_t(count), empty);
        for (int32_t k = 0; k < count; ++k) {
            // Going from levels 1 to 99 to levels 3 to 5, k = 0 gives old index 2, the entry of
            // level 3. A level below the old start gives a negative index and keeps the empty
            // value.
            const int64_t old = int64_t(startLevel) + k - oldStart;
            if (old >= 0 && old < int64_t(table.size())) resized[size_t(k)] = std::move(table[size_t(old)]);
        }
        table = std::move(resized);
    };
    keep(member.LevelMagic, std::vector<InventoryEntry>{});
    for (std::vector<int32_t>& values : member.StatisticProgression) keep(values, 0);
    member.StartLevel = startLevel;
    member.LastLevel = lastLevel;
}

// Linear in the level: with the default rule, level 1 needs 4 + 677 = 681 and level 10 needs 6774.
int64_t LevelExperience(const PartyMemberRecord& member, int32_t level) {
    return int64_t(member.FirstLevelExperience) + int64_t(level) * member.ExperienceProgression;
}

std::vector<ExperienceRow> ExperienceRows(const PartyMemberRecord& member) {
    std::vector<ExperienceRow> rows;
    // Levels 1 to 5 give the rows 1 and 2, 3 and 4, then 5 alone. The 64-bit counter cannot
    // overflow when LastLevel is near the 32-bit limit.
    for (int64_t level = member.StartLevel; level <= member.LastLevel; level += 2) {
        ExperienceRow row;
        row.level = int32_t(level);
        row.experience = LevelExperience(member, row.level);
        if (level + 1 <= member.LastLevel) {
            row.nextLevel = int32_t(level + 1);
            row.nextExperience = LevelExperience(member, *row.nextLevel);
        }
        rows.push_back(row);
    }
    return rows;
}

MemberMagic MemberMagicLists(const PartyMemberRecord& member) {
    MemberMagic lists;
    for (int32_t item = 0; item < int32_t(Items.size()); ++item) {
        std::optional<int32_t> found;
        // The search stops at the lowest level that lists the item, so an item listed at several
        // levels yields one row. Rebuilding the tables from these rows drops the repeats.
        for (int64_t level = member.StartLevel; level <= member.LastLevel && !found; ++level) {
            const std::vector<InventoryEntry>* magic = LevelMagicAt(member, int32_t(level));
            if (!magic) continue;
            for (const InventoryEntry& entry : *magic)
                if (entry.ItemIndex == item) found = int32_t(level);
        }
        // A listed item counts as learnt whatever its Type; the Type test applies only to items no
        // level lists.
        if (found)
            lists.learnt.push_back({*found, item});
        else if (Items[size_t(item)].Type == 1)
            lists.available.push_back(item);
    }
    return lists;
}

void RebuildMagicProgression(PartyMemberRecord& member, const std::vector<MagicRow>& rows) {
    // Empties every level first, so the rows passed in must be the complete set, not just the
    // changes.
    member.LevelMagic.assign(size_t(LevelCount(member.StartLevel, member.LastLevel)), {});
    for (const MagicRow& row : rows) {
        const int64_t k = int64_t(row.level) - member.StartLevel;
        if (k < 0 || k >= int64_t(member.LevelMagic.size())) continue;
        InventoryEntry entry;
        entry.ItemIndex = row.item;
        // An item index outside Items is still stored, but its ItemId keeps the default.
        if (row.item >= 0 && row.item < int32_t(Items.size())) entry.ItemId = Items[size_t(row.item)].Id;
        member.LevelMagic[size_t(k)].push_back(entry);
    }
}

LevelAnswer ReadLevelAnswer(const QString& text, int32_t startLevel, int32_t lastLevel) {
    const QString answer = text.trimmed();
    if (answer.isEmpty()) return {};
    bool ok = false;
    // Parsed by the default locale, so the decimal separator follows the user's settings. Infinity
    // and NaN are refused below as not understood.
    const double number = QLocale().toDouble(answer, &ok);
    if (!ok || !std::isfinite(number)) return {LevelAnswer::NotUnderstood, 0};
    // A fractional level would match no level and be stored nowhere.
    if (number != std::floor(number) || number < startLevel || number > lastLevel) return {LevelAnswer::OutOfRange, 0};
    return {LevelAnswer::Accepted, int32_t(number)};
}

QString LevelRangeMessage(int32_t startLevel, int32_t lastLevel) {
    return QStringLiteral("Range must be between %1 and %2.").arg(startLevel).arg(lastLevel);
}

// The results are indexes into Statistics and may have gaps, so a row's position on the page is
// not its statistic's index.
std::vector<int32_t> StatisticRows() {
    std::vector<int32_t> rows;
    for (int32_t s = 0; s < int32_t(Statistics.size()); ++s)
        if (Statistics[size_t(s)].Relationship.isEmpty()) rows.push_back(s);
    return rows;
}

int32_t MemberStatistic(const PartyMemberRecord& member, int32_t statistic, int32_t level) {
    if (statistic < 0 || statistic >= int32_t(member.StatisticProgression.size())) return 0;
    const std::vector<int32_t>& values = member.StatisticProgression[size_t(statistic)];
    const int64_t k = int64_t(level) - member.StartLevel;
    return k >= 0 && k < int64_t(values.size()) ? values[size_t(k)] : 0;
}

PreviewBar StatisticPreviewBar(int32_t value) {
    PreviewBar bar;
    // The height is full at 200: a value of 100 gives height 16 and top 16, while 300 gives height
    // 48 and is clamped to top 0. The colours use the separate 9999 scale and go on changing above
    // 200.
    const double height = std::nearbyint(double(value) / 200.0 * PreviewHeight);
    bar.top = int32_t(std::clamp(PreviewHeight - height, 0.0, double(PreviewHeight)));
    bar.red = bar.green = Channel(63, 64, value);
    bar.blue = Channel(127, 128, value);
    return bar;
}

}  // namespace tk
