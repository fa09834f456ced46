#include "engine/language/symbol_table.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(SymbolTable, EmptyNameInFreshTableIsZero) {
    SymbolTable table;
    EXPECT_EQ(table.Intern(u""), 0);
    EXPECT_EQ(table.Intern(u"Actor"), 1);
    EXPECT_EQ(table.Intern(u""), 0);
    EXPECT_EQ(table.Count(), 2);
}

TEST(SymbolTable, NamesCompareExactlyAndKeepFirstInternedOrder) {
    SymbolTable table;
    const int32_t upper = table.Intern(u"Actor");
    const int32_t lower = table.Intern(u"actor");
    EXPECT_NE(upper, lower);
    EXPECT_EQ(table.Intern(QStringLiteral("Actor")), upper);
    EXPECT_EQ(table.Find(u"actor"), lower);
    EXPECT_EQ(table.Find(u"ACTOR"), -1);
    EXPECT_EQ(table.Name(upper), "Actor");
    EXPECT_EQ(table.Name(lower), "actor");
    EXPECT_THROW(table.Name(2), Error);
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
    EXPECT_EQ(table.Count(), saved + 1);
}

TEST(SymbolTable, BuiltInNamesTakeTheirOrderInAFreshTable) {
    SymbolTable table;
    BuiltInSymbolTable builtIns;
    InternBuiltInSymbols(table, builtIns);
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
    EXPECT_EQ(Symbols.Count(), count + 1);
    EXPECT_EQ(BuiltInSymbols.TriggerZoneMouseUp, first.TriggerZoneMouseUp);
    EXPECT_EQ(BuiltInSymbols.Actor, first.Actor);
    EXPECT_EQ(InternSymbol(u"designerVariable"), own);
    EXPECT_NE(InternSymbol(u"actor"), BuiltInSymbols.Actor);
}

TEST(SymbolTable, NamesInternedBeforeInitializingKeepTheirIndex) {
    SymbolTable table;
    table.Intern(u"");
    const int32_t early = table.Intern(u"gold");
    BuiltInSymbolTable builtIns;
    InternBuiltInSymbols(table, builtIns);
    EXPECT_EQ(table.Intern(u"gold"), early);
    EXPECT_EQ(builtIns.Actor, 2);
}

}  // namespace
}  // namespace tk
