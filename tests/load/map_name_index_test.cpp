// The index of Maps by name and identifier against a literal walk of Maps,
// over a fixed random sequence of every change the list takes: appends,
// removals, resizes, a new list, records renamed and refreshed, and one
// renamed without a refresh.

#include "engine/load/map_name_index.h"
#include "engine/model/game_map.h"
#include "load/load_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace tk::testing {
namespace {

// Checks FindMapByName and FindMapById against plain scans of the global Maps, where the lowest
// matching index wins. The main test makes random changes and calls ExpectAgreement after each
// step, which puts the same names and ids to both sides. Names has few entries, several equal but
// for case, so duplicates are frequent. "Straße" and "STRASSE" must stay apart, because Qt's
// case-insensitive compare folds single characters and does not turn ß into SS.
const char* const Names[] = {"Cave", "CAVE", "town", "Town", "Straße", "STRASSE", "", "Field"};
constexpr size_t NameCount = std::size(Names);

UniqueId IdNumber(uint8_t n) {
    UniqueId id;
    id.bytes[0] = n;
    return id;
}

int32_t LiteralByName(const QString& name, bool interface) {
    // UpperBound is the last index, -1 for an empty list, so the loop is then skipped.
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m)
        if (Maps[m].IsInterface == interface && Maps[m].Name.compare(name, Qt::CaseInsensitive) == 0) return m;
    return -1;
}

int32_t LiteralById(const UniqueId& id, bool interface) {
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m)
        if (Maps[m].IsInterface == interface && Maps[m].Id == id) return m;
    return -1;
}

void ExpectAgreement(int step) {
    for (const bool interface : {false, true}) {
        for (const char* name : Names) {
            ASSERT_EQ(FindMapByName(QString::fromUtf8(name), interface), LiteralByName(QString::fromUtf8(name), interface))
                << "step " << step << " name \"" << name << "\" interface " << interface;
        }
        // Covers the ids 0 to 5 that record() can draw.
        for (uint8_t n = 0; n < 6; ++n) {
            ASSERT_EQ(FindMapById(IdNumber(n), interface), LiteralById(IdNumber(n), interface))
                << "step " << step << " id " << int(n) << " interface " << interface;
        }
    }
}

using MapNameIndexTest = LoadTest;

TEST_F(MapNameIndexTest, AgreesWithALiteralWalkThroughEveryChange) {
    // A fixed seed makes a failing step number repeatable.
    std::mt19937 random(27);
    auto record = [&] {
        GameMap map;
        map.Name = QString::fromUtf8(Names[random() % NameCount]);
        map.Id = IdNumber(uint8_t(random() % 6));
        map.IsInterface = random() % 4 == 0;
        return map;
    };
    for (int step = 0; step < 3000; ++step) {
        const uint32_t roll = random() % 100;
        const int32_t upper = Maps.UpperBound();
        // With fewer than two records it appends, so the branches below have something to pick
        // from.
        if (roll < 50 || upper < 1) {
            Maps.Append(record());
        } else if (roll < 60) {
            Maps.Remove(int32_t(random() % uint32_t(upper + 1)));
        } else if (roll < 65) {
            // With upper at 4 the argument is -1 to 3, so the list shrinks.
            Maps.Resize(int32_t(random() % uint32_t(upper + 1)) - 1);
        } else if (roll < 85) {
            // The reader fills a record in place, then refreshes it.
            const int32_t m = int32_t(random() % uint32_t(upper + 1));
            Maps[m] = record();
            RefreshMapIndex(m);
        } else if (roll < 90) {
            MapList fresh;
            // An upper of 9 gives five new records, and nothing of the old list may still be
            // found.
            for (int32_t m = 0; m <= upper / 2; ++m) fresh.Append(record());
            Maps = std::move(fresh);
        } else if (roll < 95) {
            // Renamed away without a refresh: the stale entry is noticed.
            const int32_t m = int32_t(random() % uint32_t(upper + 1));
            // Copied first, since the next line overwrites it.
            const QString former = Maps[m].Name;
            Maps[m].Name = QStringLiteral("Elsewhere");
            ASSERT_EQ(FindMapByName(former, Maps[m].IsInterface), LiteralByName(former, Maps[m].IsInterface));
            RefreshMapIndex(m);
        }
        // Rolls of 95 and above change nothing, so lookups are also repeated on an unchanged list.
        ExpectAgreement(step);
        // Keeps the literal walks short.
        if (Maps.UpperBound() > 60) Maps.Resize(10);
    }
}

TEST_F(MapNameIndexTest, ARecordRenamedAwayIsNotFoundUnderItsOldName) {
    Maps.Append(GameMap{});
    Maps[0].Name = QStringLiteral("Cave");
    Maps.Append(GameMap{});
    Maps[1].Name = QStringLiteral("cave");
    // This lookup comes before the rename, so the index has already answered for record 0.
    ASSERT_EQ(FindMapByName(u"CAVE", false), 0);
    Maps[0].Name = QStringLiteral("Town");
    EXPECT_EQ(FindMapByName(u"CAVE", false), 1);
    EXPECT_EQ(FindMapByName(u"town", false), 0);
}

}  // namespace
}  // namespace tk::testing
