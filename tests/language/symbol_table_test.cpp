/*
 * Interns names and checks the numbers given back: a name's symbol is its position in the order of
 * first interning, with the empty name fixed at 0. Most tests make a table of their own, so they
 * can expect exact numbers. Those that use Symbols and BuiltInSymbols share state with the rest of
 * the process and therefore compare against a count taken at their start.
 */
#include "engine/language/symbol_table.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tk {
namespace {

// A new table already counts one entry, the empty name, so Actor gets 1 and interning the empty
// name later adds nothing.
TEST(SymbolTable, TheEmptyNameIsZeroWhateverIsInternedFirst) {
    SymbolTable table;
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Find(u""), 0);
    EXPECT_EQ(table.Intern(u"Actor"), 1);
    EXPECT_EQ(table.Intern(u""), 0);
    EXPECT_EQ(table.Count(), 2);
    // Shrinking keeps it, so a name interned next is never symbol 0.
    table.ShrinkForTests(0);
    EXPECT_EQ(table.Count(), 1);
    // The number 1 belonged to Actor before the shrink, so a symbol held across a shrink may come
    // to mean another name.
    EXPECT_EQ(table.Intern(u"gold"), 1);
    EXPECT_EQ(table.Name(0), QString());
}

TEST(SymbolTable, NamesCompareExactlyAndKeepFirstInternedOrder) {
    SymbolTable table;
    const int32_t upper = table.Intern(u"Actor");
    const int32_t lower = table.Intern(u"actor");
    EXPECT_NE(upper, lower);
    EXPECT_EQ(table.Intern(QStringLiteral("Actor")), upper);
    EXPECT_EQ(table.Find(u"actor"), lower);
    // Find never adds a name, so the table still ends at symbol 2 and Name(3) below is the first
    // index past the end.
    EXPECT_EQ(table.Find(u"ACTOR"), -1);
    EXPECT_EQ(table.Name(upper), "Actor");
    EXPECT_EQ(table.Name(lower), "actor");
    EXPECT_THROW(table.Name(3), Error);
    EXPECT_THROW(table.Name(-1), Error);
}

TEST(SymbolTable, ShrinkingForTestsForgetsTheLaterNamesOnly) {
    SymbolTable table;
    BuiltInSymbolTable builtIns;
    InternBuiltInSymbols(table, builtIns);
    const int32_t saved = table.Count();
    const int32_t first = table.Intern(u"fuzzName");
    table.Intern(u"another");
    table.ShrinkForTests(saved);
    EXPECT_EQ(table.Count(), saved);
    EXPECT_EQ(table.Find(u"fuzzName"), -1);
    EXPECT_EQ(table.Find(u"another"), -1);
    EXPECT_THROW(table.Name(first), Error);
    // The kept names are still found, and a new name takes the freed index.
    EXPECT_EQ(table.Find(u"Trigger.Zone.MouseUp"), builtIns.TriggerZoneMouseUp);
    EXPECT_EQ(table.Intern(u"Actor"), builtIns.Actor);
    EXPECT_EQ(table.Intern(u"later"), first);
    table.ShrinkForTests(saved + 5);  // past the end: nothing changes
    // The one name above saved is "later".
    EXPECT_EQ(table.Count(), saved + 1);
}

TEST(SymbolTable, AKnownNameIsEmptyForAnIndexTheTableNeverGave) {
    const int32_t saved = Symbols.Count();
    const int32_t given = Symbols.Intern(u"knownNameProbe");
    EXPECT_EQ(KnownSymbolName(given), QStringLiteral("knownNameProbe"));
    EXPECT_EQ(KnownSymbolName(0), QString());
    // Count() is the first index not given out yet. Name throws for such an index, while
    // KnownSymbolName answers with an empty name.
    for (int32_t never : {-1, Symbols.Count(), Symbols.Count() + 7}) {
        EXPECT_EQ(KnownSymbolName(never), QString()) << never;
        EXPECT_THROW(Symbols.Name(never), Error) << never;
    }
    // Symbols outlives this test, so the probe name is taken out again.
    Symbols.ShrinkForTests(saved);
}

TEST(SymbolTable, BuiltInNamesTakeTheirOrderInAFreshTable) {
    SymbolTable table;
    BuiltInSymbolTable builtIns;
    InternBuiltInSymbols(table, builtIns);
    // The extra one is the empty name at 0, which is why Actor starts at 1. Inserting a built-in
    // name shifts the numbers of those behind it and fails the expectations below.
    EXPECT_EQ(table.Count(), 1 + BuiltInSymbolCount);
    EXPECT_EQ(builtIns.Actor, 1);
    EXPECT_EQ(builtIns.CharTeam, 12);
    EXPECT_EQ(builtIns.Action, 13);
    EXPECT_EQ(builtIns.WaitMove, 125);
    EXPECT_EQ(builtIns.Title, 133);
    EXPECT_EQ(builtIns.MsgBox, 258);
    EXPECT_EQ(builtIns.MathArcTan, 493);
    EXPECT_EQ(builtIns.FileSystemShell, 510);
    EXPECT_EQ(builtIns.DatabaseQueryFetchTable, 515);
    EXPECT_EQ(builtIns.TriggerActorAttacked, 516);
    EXPECT_EQ(builtIns.TriggerZoneMouseUp, 548);
    EXPECT_EQ(table.Name(builtIns.TriggerActorLoaded), "Trigger.Actor.Loaded");
    EXPECT_EQ(table.Name(builtIns.X), "X");
    EXPECT_EQ(table.Name(builtIns.CursorTargetZofX), "Cursor.TargetZofX");
}

TEST(SymbolTable, InitializingTwiceChangesNothing) {
    InitializeSymbols();
    const int32_t count = Symbols.Count();
    const BuiltInSymbolTable first = BuiltInSymbols;
    const int32_t own = InternSymbol(u"designerVariable");
    InitializeSymbols();
    // The second call adds nothing; the one new entry is designerVariable, which must not have
    // been interned before count was taken.
    EXPECT_EQ(Symbols.Count(), count + 1);
    EXPECT_EQ(BuiltInSymbols.TriggerZoneMouseUp, first.TriggerZoneMouseUp);
    EXPECT_EQ(BuiltInSymbols.Actor, first.Actor);
    EXPECT_EQ(InternSymbol(u"designerVariable"), own);
    EXPECT_NE(InternSymbol(u"actor"), BuiltInSymbols.Actor);
}

// With gold at 1 the built-in names begin at 2, so their numbers must be read from the
// BuiltInSymbolTable and not assumed.
TEST(SymbolTable, NamesInternedBeforeInitializingKeepTheirIndex) {
    SymbolTable table;
    const int32_t early = table.Intern(u"gold");
    BuiltInSymbolTable builtIns;
    InternBuiltInSymbols(table, builtIns);
    EXPECT_EQ(table.Intern(u"gold"), early);
    EXPECT_EQ(builtIns.Actor, 2);
}

// Names come and go in every order the index can hold them; every kept name
// is found at its index and every dropped one is gone.
TEST(SymbolTable, ShrinkingKeepsTheIndexWhole) {
    SymbolTable table;
    // The model of the table: names[i] is the name expected at symbol i.
    std::vector<QString> names = {QString()};
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const int grow = int(random() % 200);
        for (int i = 0; i < grow; ++i) {
            const QString name = QStringLiteral("n%1").arg(random() % 2000);
            const int32_t symbol = table.Intern(name);
            // Only a new name gets the number just past the model's end; a repeated one returns a
            // smaller symbol.
            if (symbol == static_cast<int32_t>(names.size())) names.push_back(name);
            ASSERT_EQ(table.Name(symbol), name);
        }
        // At least the empty name is kept. The upper end, names.size(), is a shrink that drops
        // nothing.
        const int32_t keep = std::max<int32_t>(1, static_cast<int32_t>(random() % (names.size() + 1)));
        table.ShrinkForTests(keep);
        names.resize(static_cast<size_t>(keep));
        ASSERT_EQ(table.Count(), keep);
        for (int32_t i = 0; i < keep; ++i) ASSERT_EQ(table.Find(names[static_cast<size_t>(i)]), i) << round;
        for (int probe = 0; probe < 50; ++probe) {
            const QString name = QStringLiteral("n%1").arg(random() % 2000);
            const auto at = std::find(names.begin(), names.end(), name);
            ASSERT_EQ(table.Find(name), at == names.end() ? -1 : int32_t(at - names.begin())) << round;
        }
    }
}

}  // namespace
}  // namespace tk
