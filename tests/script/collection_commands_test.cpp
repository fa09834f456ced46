/*
 * Calls collection and table script commands by name on small fixed data and checks both the
 * outcome and the contents left behind. Two lists of cases do most of the work: their loops
 * rebuild the data before each row, run the command, then compare the stored collection or table
 * with what the row expects. The remaining tests make several calls in sequence, to show what is
 * copied and what still refers to stored data. Handles carry only an index into Collections or
 * Tables, so the order in which the fixtures fill these matters. Contents are compared as rendered
 * text, which keeps the integer 10 (L10) apart from the text "10".
 */
#include "library_call_support.h"

#include "engine/model/game_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

using namespace library_calls;

// Collections of every test: 0 Bag [10, "b", 30], 1 Empty, 2 Twice [1, 2, 1],
// 3 Words [" b", "A", "c"], 4 Numbers ["10", 9, 2.5]; and a system collection.
enum : int32_t { Bag, Empty, Twice, Words, Numbers };

// The handle carries a position in Collections and no items, so commands given it act on the
// stored collection. The enum values fit only as long as Reset adds the collections in the same
// order.
ScriptValue Named(int32_t index) { return Handle(ObjectType::CollectionHandle, index); }
// This value carries its items itself, with no entry in Collections behind it. The text "x" stands
// at positions 1 and 3, so a search that answers 1 shows that the first match wins.
ScriptValue System() { return Plain(List({Variant("x"), Variant(int32_t(2)), Variant("x")})); }
// A team: its actor numbers are a system collection too.
ScriptValue Team() { return {ObjectType::Team, Variant(std::vector<int32_t>{4, 7}), 0}; }

// Integers render with the prefix L, so L(4) appears as L4 in the expected strings below.
Variant L(int32_t value) { return Variant(value); }
// Text renders in double quotes, so T("b") appears as "b" with its quotes and cannot be mistaken
// for a number.
Variant T(const char* value) { return Variant(value); }

// Gives each test the same five collections. A test that needs another one adds it and uses the
// index AddCollection returns.
class CollectionCommandsTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // Runs after the base setup, so the contents of Collections at the start of a test are
        // those that Reset puts there.
        Reset();
    }
    // Called for each row as well as for each test, because rows change what they work on: after
    // Collection.Clear on Bag, the next row still expects Bag to hold three items.
    void Reset() {
        // The enum counts from an empty list, so old entries have to go before Bag is added as
        // index 0.
        Collections.clear();
        AddCollection("Bag", {L(10), T("b"), L(30)});
        AddCollection("Empty", {});
        AddCollection("Twice", {L(1), L(2), L(1)});
        // The leading space and the capital make the sort keys visible. Compared character by
        // character as they stand, " b" would come first because a space precedes letters; with
        // the keys "b", "a" and "c" the order is "A", " b", "c".
        AddCollection("Words", {T(" b"), T("A"), T("c")});
        // Sorts differently as numbers and as text: 2.5, 9, "10" by value, but "10", 2.5, 9 by
        // characters. The last argument of Collection.Sort chooses between the two.
        AddCollection("Numbers", {T("10"), L(9), Variant(2.5)});
    }
};

// One call with its expected outcome and the state it must leave. A row that leaves out the last
// two fields still checks something: that Bag is unchanged, even when the call fails or works on a
// system collection.
struct CollectionCase {
    const char* command;
    std::vector<ScriptValue> arguments;
    // Either a returned value (Gives), an error with an exact message (Raises) or an error known
    // by its number (RaisesNumber).
    Outcome expected;
    // The named collection the call changes (or must leave alone) and its
    // items afterwards.
    int32_t collection = Bag;
    // Repeats the items Reset gives Bag, so the two must be changed together. A row that names
    // another collection has to state its items too, or it would be compared with those of Bag.
    std::vector<Variant> itemsAfter{L(10), T("b"), L(30)};
};

// Expected when a command would change a value that carries its own items, such as System(),
// Team() or a stored number array. Reading the same values works.
const char* const SystemRefused =
    "Cannot use this command with a system collection; use the equivalent event if there is one.";
// Expected for a plain number and for a table handle alike. Collection.Merge also gives it when
// only its second argument is not a collection.
const char* const NotACollection = "Cannot use this command with something that is not a collection.";

// The list-making commands treat counts outside the collection differently, so check each before
// sharing code between them. With three items, Left accepts -1 and 9 and gives everything, while
// Right gives an empty list for -1 and raises error 5 for 4. LeftCut raises error 5 for -1, but
// RightCut with -2 gives everything. Middle reads a length of -1 as "to the end" and gives an
// empty list when it starts at 4, yet raises error 5 when it starts at 0.
std::vector<CollectionCase> CollectionCases() {
    // Also the expected result where a command returns the whole collection, as Left does for -1
    // and for 9.
    const std::vector<Variant> bag{L(10), T("b"), L(30)};
    // Stands for a collection without items in the state check. An empty list as a result is
    // written List({}), which differs from the Variant() that Join gives for an empty collection.
    const std::vector<Variant> nothing;
    // Positions count from 1. Insert places the value before the given position, so 3 puts "z"
    // between "b" and 30, and position 4 is refused: only Add reaches the end. Remove takes out
    // the first match alone, turning [1, 2, 1] into [2, 1], and does nothing without complaint
    // when there is no match. Find ignores case and surrounding spaces, so "B" finds "b" and " 30
    // " finds the number 30; it answers 0 when nothing matches. Cut takes its first count from the
    // left and its second from the right.
    return {
        // Counting and reading.
        {"Collection.Count", {Named(Bag)}, Gives(L(3))},
        {"Collection.Count", {Named(Empty)}, Gives(L(0)), Empty, nothing},
        {"Collection.Count", {System()}, Gives(L(3))},
        {"Collection.Count", {Long(7)}, Raises(NotACollection)},
        {"Collection.Item", {Named(Bag), Long(1)}, Gives(L(10))},
        // The position minus 1 is rounded, halves to even: 1.5 reads item 1, 2.5 item 3.
        {"Collection.Item", {Named(Bag), Number(1.5)}, Gives(L(10))},
        {"Collection.Item", {Named(Bag), Number(2.5)}, Gives(L(30))},
        {"Collection.Item", {Named(Bag), Text("2")}, Gives(T("b"))},
        {"Collection.Item", {Named(Bag), Long(0)},
         Raises("Cannot access a collection using an index equal or lower than 0.")},
        {"Collection.Item", {Named(Bag), Long(4)},
         Raises("Index (4) too high for collection containing 3 value(s).")},
        {"Collection.Item", {Named(Empty), Long(1)}, Raises("Index (1) too high for collection containing 0 value(s)."),
         Empty, nothing},
        {"Collection.Item", {System(), Long(2)}, Gives(L(2))},
        {"Collection.Count", {Team()}, Gives(L(2))},
        {"Collection.Item", {Team(), Long(2)}, Gives(L(7))},
        {"Collection.Item", {Named(Bag)}, RaisesNumber(9)},
        {"Collection.Item", {Named(Bag), Text("two")}, RaisesNumber(13)},
        {"Collection.Item", {Handle(ObjectType::TableHandle, 0), Long(1)}, Raises(NotACollection)},
        {"Collection.Find", {Named(Bag), Text("B")}, Gives(L(2))},
        {"Collection.Find", {Named(Bag), Text(" 30 ")}, Gives(L(3))},
        {"Collection.Find", {Named(Bag), Long(99)}, Gives(L(0))},
        {"Collection.Find", {System(), Text("X")}, Gives(L(1))},
        {"Collection.Find", {System(), Long(2)}, Gives(L(2))},
        {"Collection.Find", {System(), Text("y")}, Gives(L(0))},
        {"Collection.Join", {Named(Bag), Text("-")}, Gives(T("10-b-30"))},
        {"Collection.Join", {Named(Empty), Text(",")}, Gives(Variant()), Empty, nothing},
        {"Collection.Join", {System(), Text("+")}, Gives(T("x+2+x"))},
        // Changing a named collection.
        {"Collection.Add", {Named(Bag), Text("d")}, Gives(Variant()), Bag, {L(10), T("b"), L(30), T("d")}},
        {"Collection.Add", {System(), Long(1)}, Raises(SystemRefused)},
        {"Collection.Add", {Team(), Long(1)}, Raises(SystemRefused)},
        {"Collection.Add", {Long(1), Long(1)}, Raises(NotACollection)},
        {"Collection.Clear", {Named(Bag)}, Gives(Variant()), Bag, nothing},
        {"Collection.Clear", {System()}, Raises(SystemRefused)},
        {"Collection.Edit", {Named(Bag), Long(2), Long(7)}, Gives(Variant()), Bag, {L(10), L(7), L(30)}},
        {"Collection.Edit", {Named(Bag), Long(0), Long(7)},
         Raises("Cannot edit an element of a collection using an index equal or lower than 0.")},
        {"Collection.Edit", {Named(Empty), Long(1), Long(7)}, Raises("Cannot edit an element of an empty collection."),
         Empty, nothing},
        {"Collection.Edit", {Named(Bag), Long(4), Long(7)},
         Raises("Index (4) too high for collection containing 3 value(s).")},
        {"Collection.Insert", {Named(Bag), Long(1), Text("z")}, Gives(Variant()), Bag, {T("z"), L(10), T("b"), L(30)}},
        {"Collection.Insert", {Named(Bag), Long(3), Text("z")}, Gives(Variant()), Bag, {L(10), T("b"), T("z"), L(30)}},
        {"Collection.Insert", {Named(Bag), Long(4), Text("z")},
         Raises("Index (4) too high for collection containing 3 value(s).")},
        {"Collection.Insert", {Named(Bag), Long(0), Text("z")},
         Raises("Cannot insert into a collection using an index equal or lower than 0.")},
        {"Collection.Insert", {Named(Empty), Long(1), Text("z")},
         Raises("Cannot insert a value into an empty collection. Use Add to Collection instead."), Empty, nothing},
        {"Collection.RemoveIndex", {Named(Bag), Long(2)}, Gives(Variant()), Bag, {L(10), L(30)}},
        {"Collection.RemoveIndex", {Named(Bag), Long(0)},
         Raises("Cannot remove from a collection using an index equal or lower than 0.")},
        {"Collection.RemoveIndex", {Named(Empty), Long(1)}, Raises("Cannot remove a value from an empty collection."),
         Empty, nothing},
        {"Collection.RemoveIndex", {Named(Bag), Long(4)},
         Raises("Index (4) too high for collection containing 3 value(s).")},
        {"Collection.Remove", {Named(Twice), Long(1)}, Gives(Variant()), Twice, {L(2), L(1)}},
        {"Collection.Remove", {Named(Bag), Text("B")}, Gives(Variant()), Bag, {L(10), L(30)}},
        {"Collection.Remove", {Named(Bag), Long(99)}, Gives(Variant())},
        {"Collection.Remove", {System(), Text("x")}, Raises(SystemRefused)},
        // Sorting: keys trimmed and lower-cased, the items kept as they were.
        {"Collection.Sort", {Named(Words), Text("false"), Text("false")}, Gives(Variant()), Words,
         {T("A"), T(" b"), T("c")}},
        {"Collection.Sort", {Named(Words), Text("true"), Text("false")}, Gives(Variant()), Words,
         {T("c"), T(" b"), T("A")}},
        {"Collection.Sort", {Named(Numbers), Text("false"), Text("true")}, Gives(Variant()), Numbers,
         {Variant(2.5), L(9), T("10")}},
        {"Collection.Sort", {Named(Numbers), Text("false"), Text("false")}, Gives(Variant()), Numbers,
         {T("10"), Variant(2.5), L(9)}},
        {"Collection.Sort", {Named(Empty), Text("false"), Text("false")}, Gives(Variant()), Empty, nothing},
        {"Collection.Sort", {Named(Empty), Text("true"), Text("true")}, Gives(Variant()), Empty, nothing},
        {"Collection.Sort", {System(), Text("false"), Text("false")}, Raises(SystemRefused)},
        // Lists made from collections.
        {"Collection.Left", {Named(Bag), Long(-1)}, Gives(List(bag))},
        {"Collection.Left", {Named(Bag), Long(0)}, Gives(List({}))},
        {"Collection.Left", {Named(Bag), Long(2)}, Gives(List({L(10), T("b")}))},
        {"Collection.Left", {Named(Bag), Long(9)}, Gives(List(bag))},
        {"Collection.Left", {System(), Long(1)}, Gives(List({T("x")}))},
        {"Collection.Right", {Named(Bag), Long(2)}, Gives(List({T("b"), L(30)}))},
        {"Collection.Right", {Named(Bag), Long(4)}, RaisesNumber(5)},
        {"Collection.Right", {Named(Bag), Long(-1)}, Gives(List({}))},
        {"Collection.Middle", {Named(Bag), Long(2), Long(1)}, Gives(List({T("b")}))},
        {"Collection.Middle", {Named(Bag), Long(2), Long(-1)}, Gives(List({T("b"), L(30)}))},
        {"Collection.Middle", {Named(Bag), Long(4), Long(1)}, Gives(List({}))},
        {"Collection.Middle", {Named(Bag), Long(0), Long(1)}, RaisesNumber(5)},
        {"Collection.LeftCut", {Named(Bag), Long(1)}, Gives(List({T("b"), L(30)}))},
        {"Collection.LeftCut", {Named(Bag), Long(5)}, Gives(List({}))},
        {"Collection.LeftCut", {Named(Bag), Long(-1)}, RaisesNumber(5)},
        {"Collection.RightCut", {Named(Bag), Long(1)}, Gives(List({L(10), T("b")}))},
        {"Collection.RightCut", {Named(Bag), Long(-2)}, Gives(List(bag))},
        // Cutting more than there is leaves nothing.
        {"Collection.RightCut", {Named(Bag), Long(5)}, Gives(List({}))},
        {"Collection.Cut", {Named(Bag), Long(1), Long(1)}, Gives(List({T("b")}))},
        {"Collection.Cut", {Named(Bag), Long(1), Long(0)}, Gives(List({T("b"), L(30)}))},
        {"Collection.Cut", {Named(Bag), Long(2), Long(2)}, Gives(List({}))},
        {"Collection.Cut", {Named(Bag), Long(-1), Long(0)}, RaisesNumber(5)},
        {"Collection.Merge", {Named(Bag), System()}, Gives(List({L(10), T("b"), L(30), T("x"), L(2), T("x")}))},
        {"Collection.Merge", {System(), Named(Empty)}, Gives(List({T("x"), L(2), T("x")}))},
        {"Collection.Merge", {Named(Bag), Long(3)}, Raises(NotACollection)},
        {"Collection.Make", {}, Gives(List({}))},
        {"Collection.Make", {Long(1), Text("a")}, Gives(List({L(1), T("a")}))},
        // A handle contributes its index, not its items.
        {"Collection.Make", {Named(Twice)}, Gives(List({L(Twice)}))},
    };
}

TEST_F(CollectionCommandsTest, CommandsGiveTheirValueOrMessageAndChangeOnlyWhatTheySay) {
    // Kept in a local variable because the loop holds references into it.
    const std::vector<CollectionCase> rows = CollectionCases();
    for (size_t i = 0; i < rows.size(); ++i) {
        const CollectionCase& row = rows[i];
        // Must come before the call, so that no row sees the changes of the row before it and rows
        // can be added or reordered freely.
        Reset();
        // Adds the command and the zero-based row number to failure messages. It lasts to the end
        // of the loop body and so covers both checks.
        SCOPED_TRACE(std::string(row.command) + " row " + std::to_string(i));
        ExpectOutcome(row.command, row.arguments, row.expected);
        // Runs after failing calls too, so an error raised halfway through a change would show up
        // here. The collection comes from the row and not from the arguments, since these may hold
        // no handle at all.
        EXPECT_EQ(Render(List(Collections[size_t(row.collection)].Elements)), Render(List(row.itemsAfter)));
    }
}

// Insert refuses an empty collection, so Add is the command that gives it a first item.
TEST_F(CollectionCommandsTest, AddedValueComesBackAtPositionOne) {
    // Comes after the five collections of the fixture and has no enum value, hence the returned
    // index.
    const int32_t fresh = AddCollection("Fresh", {});
    CallCommand("Collection.Add", {Named(fresh), Text("first")});
    ExpectOutcome("Collection.Item", {Named(fresh), Long(1)}, Gives(T("first")));
}

// A collection emptied by removal has to behave like one that was created empty.
TEST_F(CollectionCommandsTest, RemovingTheOnlyItemLeavesAnEmptyCollection) {
    const int32_t single = AddCollection("Single", {L(5)});
    CallCommand("Collection.RemoveIndex", {Named(single), Long(1)});
    ExpectOutcome("Collection.Count", {Named(single)}, Gives(L(0)));
    // Edit tests for emptiness before it tests the range: position 1 gives this message and not
    // the "too high" one that Collection.Item gives on an empty collection.
    ExpectOutcome("Collection.Edit", {Named(single), Long(1), Long(2)},
                  Raises("Cannot edit an element of an empty collection."));
}

// The actor goes in as a typed reference with the value 4; only the 4 is expected to come out.
TEST_F(CollectionCommandsTest, ObjectReferenceIsStoredAsItsPlainValue) {
    CallCommand("Collection.Add", {Named(Bag), ScriptValue{ObjectType::Actor, Variant(int32_t(4)), 2}});
    // Bag starts with three items, so the added one is at position 4.
    const ScriptValue item = CallCommand("Collection.Item", {Named(Bag), Long(4)});
    EXPECT_EQ(item.ObjectType, ObjectType::Value);
    EXPECT_EQ(Render(item.Value), "L4");
    // A container kept from the stored actor reference would show here.
    EXPECT_EQ(item.Container, -1);
}

TEST_F(CollectionCommandsTest, MadeListsArePlainValues) {
    const ScriptValue made = CallCommand("Collection.Left", {Named(Bag), Long(1)});
    // The result has the type Value and not CollectionHandle, so a made list is itself a system
    // collection.
    EXPECT_EQ(made.ObjectType, ObjectType::Value);
    // A later change of the source leaves the made list alone.
    CallCommand("Collection.Edit", {Named(Bag), Long(1), Long(0)});
    // Bag now starts with 0. A list that shared its items with Bag would render as [L0].
    EXPECT_EQ(Render(made.Value), "[L10]");
}

// Returning a collection or assigning a list to one copies the items.
TEST_F(CollectionCommandsTest, ReturnedAndAssignedCollectionsAreCopies) {
    const ScriptValue signal = CallCommand("Return", {Named(Bag)});
    // Stops the test here if the call gave no signal, since the checks below read its value.
    ASSERT_EQ(signal.ObjectType, ObjectType::Signal);
    // Made after the return but before the signal is rendered, so the L10 expected below proves
    // that the items were copied at the time of the call.
    CallCommand("Collection.Edit", {Named(Bag), Long(1), Text("changed")});
    EXPECT_EQ(Render(signal.Value), "[L2, [L10, \"b\", L30]]");

    const ScriptValue made = CallCommand("Collection.Left", {Named(Twice), Long(2)});
    // The name of a collection works as a command: with isSet it replaces the items, here [10,
    // "b", 30] by the two taken from Twice.
    CallCommand("Bag", {}, /*isSet=*/true, made.Value);
    // Changes Bag after the assignment. If Bag and the made list shared items, the 3 would turn up
    // in both.
    CallCommand("Collection.Add", {Named(Bag), Long(3)});
    EXPECT_EQ(Render(List(Collections[Bag].Elements)), "[L1, L2, L3]");
    EXPECT_EQ(Render(made.Value), "[L1, L2]");

    // Without isSet the same name gives a handle and no copy of the items. Its value is 0, the
    // index of Bag.
    const ScriptValue handle = CallCommand("Bag", {});
    EXPECT_EQ(handle.ObjectType, ObjectType::CollectionHandle);
    EXPECT_EQ(Render(handle.Value), "L0");
}

// Lists that properties hand out come as text or number arrays too.
TEST_F(CollectionCommandsTest, StoredArrayKindsReadAsSystemCollections) {
    // Here the variant holds a typed vector, not the list of variants that List builds. The same
    // commands have to read both forms.
    const ScriptValue texts = Plain(Variant(std::vector<QString>{QStringLiteral("p"), QStringLiteral("q")}));
    const ScriptValue numbers = Plain(Variant(std::vector<int32_t>{4, 5, 6}));
    ExpectOutcome("Collection.Count", {texts}, Gives(L(2)));
    ExpectOutcome("Collection.Item", {texts, Long(2)}, Gives(T("q")));
    ExpectOutcome("Collection.Join", {texts, Text("/")}, Gives(T("p/q")));
    ExpectOutcome("Collection.Find", {numbers, Long(6)}, Gives(L(3)));
    // The items leave the number array as ordinary integers in a variant list.
    ExpectOutcome("Collection.Right", {numbers, Long(2)}, Gives(List({L(5), L(6)})));
    ExpectOutcome("Collection.Add", {numbers, Long(7)}, Raises(SystemRefused));
}

// ---------------------------------------------------------------- tables

// Grid: size (2, 2, 1), cell (x, y, 1) holds 10x + y.
class TableCommandsTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Reset();
    }
    // Rebuilds the table as well as the collection for each row, since Clear, Fill and Resize
    // would otherwise carry over into the next one.
    void Reset() {
        Tables.clear();
        Collections.clear();
        Table grid;
        grid.Symbol = InternSymbol(u"Grid");
        // Takes the highest index of each dimension, counted from 0, so (1, 1, 0) makes a 2 by 2
        // by 1 table. The script command Table.Resize takes sizes instead.
        grid.Resize(1, 1, 0);
        // Indices here start at 0 and script positions at 1: x = 1, y = 0 stores 21, which a
        // script reads at (2, 1, 1).
        for (int32_t x = 0; x < 2; ++x)
            for (int32_t y = 0; y < 2; ++y) grid.Cell(x, y, 0) = Variant((x + 1) * 10 + y + 1);
        Tables.push_back(std::move(grid));
        // Gives index 0 a real collection, so the row that passes a collection handle with index 0
        // to Table.Item is refused for its type and not for a missing entry.
        AddCollection("Bag", {L(1)});
    }
};

// Refers to the only table, index 0. A handle with index 1 is expected to fail as not being a
// table.
ScriptValue Grid() { return Handle(ObjectType::TableHandle, 0); }

// A table's sizes and its cells in stored order (x outermost, z innermost).
std::string RenderTable(const Table& table) {
    // Bounds holds highest indices, hence the + 1: bounds 1, 1, 0 print as 2x2x1. Printing the
    // sizes tells apart tables whose cells are the same but whose shapes differ.
    return std::to_string(table.Bounds[0] + 1) + "x" + std::to_string(table.Bounds[1] + 1) + "x" +
           std::to_string(table.Bounds[2] + 1) + " " + Render(List(table.Cells));
}

struct TableCase {
    const char* command;
    std::vector<ScriptValue> arguments;
    Outcome expected;
    // Rows that only read, or that fail, leave this out and so check that the grid is untouched.
    // Growing the grid to 2x3x2 with its contents kept shows the stored order: 11 is followed by
    // its new neighbour in z, a 0, and only then by 12.
    const char* tableAfter = "2x2x1 [L11, L12, L21, L22]";
};

const char* const NotATable = "Cannot use this command with something that is not a table.";

// Positions round as for collections: 2.5 less 1 is 1.5, which rounds to 2, the third place and
// outside the grid. Fill covers the box between both corners, so (1, 1, 1) to (2, 1, 1) changes 11
// and 21 only. Resize keeps the cells that still fit when its flag is false and zeroes everything
// when it is true. The limit has to be tested without overflow: 4096 * 4096 * 2 is 33554432 and
// simply too large, but 65536 cubed is 2 to the power 48, which wraps to 0 in 32 bits and would
// pass as small.
const TableCase TableCases[] = {
    {"Table.Item", {Grid(), Long(2), Long(1), Long(1)}, Gives(L(21))},
    {"Table.Item", {Grid(), Long(1), Long(2), Long(1)}, Gives(L(12))},
    {"Table.Item", {Grid(), Number(1.5), Long(1), Long(1)}, Gives(L(11))},
    {"Table.Item", {Grid(), Number(2.25), Long(1), Long(1)}, Gives(L(21))},
    {"Table.Item", {Grid(), Long(3), Long(1), Long(1)},
     Raises("Element (3, 1, 1) does not exist in table that is of size (2, 2, 1).")},
    // The message quotes the positions as given.
    {"Table.Item", {Grid(), Number(2.5), Long(1), Long(1)},
     Raises("Element (2.5, 1, 1) does not exist in table that is of size (2, 2, 1).")},
    {"Table.Item", {Grid(), Long(1), Long(0), Text("1")},
     Raises("Element (1, 0, 1) does not exist in table that is of size (2, 2, 1).")},
    {"Table.Item", {Grid(), Long(1), Long(1), Text("one")}, RaisesNumber(13)},
    {"Table.Item", {Grid(), Long(1), Long(1)}, RaisesNumber(9)},
    {"Table.Item", {Handle(ObjectType::CollectionHandle, 0), Long(1), Long(1), Long(1)}, Raises(NotATable)},
    {"Table.Item", {Long(0), Long(1), Long(1), Long(1)}, Raises(NotATable)},
    {"Table.Item", {Handle(ObjectType::TableHandle, 1), Long(1), Long(1), Long(1)}, Raises(NotATable)},
    {"Table.Edit", {Grid(), Text("v"), Long(1), Long(2), Long(1)}, Gives(Variant()),
     "2x2x1 [L11, \"v\", L21, L22]"},
    {"Table.Edit", {Grid(), Text("v"), Long(1), Long(1), Long(2)},
     Raises("Element (1, 1, 2) does not exist in table that is of size (2, 2, 1).")},
    {"Table.Size", {Grid(), Long(1)}, Gives(L(2))},
    {"Table.Size", {Grid(), Long(3)}, Gives(L(1))},
    {"Table.Size", {Grid(), Long(0)}, RaisesNumber(9)},
    {"Table.Size", {Grid(), Long(4)}, RaisesNumber(9)},
    {"Table.Clear", {Grid()}, Gives(Variant()), "2x2x1 [L0, L0, L0, L0]"},
    {"Table.Fill", {Grid(), Long(5), Long(1), Long(1), Long(1), Long(2), Long(1), Long(1)}, Gives(Variant()),
     "2x2x1 [L5, L12, L5, L22]"},
    {"Table.Fill", {Grid(), Long(5), Long(1), Long(1), Long(1), Long(2), Long(2), Long(1)}, Gives(Variant()),
     "2x2x1 [L5, L5, L5, L5]"},
    // A start after the end fills nothing.
    {"Table.Fill", {Grid(), Long(5), Long(2), Long(2), Long(1), Long(1), Long(1), Long(1)}, Gives(Variant())},
    {"Table.Fill", {Grid(), Long(5), Long(3), Long(1), Long(1), Long(1), Long(1), Long(1)},
     Raises("Start element (3, 1, 1) does not exist in table that is of size (2, 2, 1).")},
    {"Table.Fill", {Grid(), Long(5), Long(1), Long(1), Long(1), Long(1), Long(3), Long(1)},
     Raises("End element (1, 3, 1) does not exist in table that is of size (2, 2, 1).")},
    {"Table.Resize", {Grid(), Text("false"), Long(3), Long(1), Long(1)}, Gives(Variant()),
     "3x1x1 [L11, L21, L0]"},
    {"Table.Resize", {Grid(), Text("false"), Long(2), Long(3), Long(2)}, Gives(Variant()),
     "2x3x2 [L11, L0, L12, L0, L0, L0, L21, L0, L22, L0, L0, L0]"},
    {"Table.Resize", {Grid(), Text("true"), Long(1), Long(2), Long(1)}, Gives(Variant()), "1x2x1 [L0, L0]"},
    {"Table.Resize", {Grid(), Text("false"), Long(0), Long(1), Long(1)}, RaisesNumber(9)},
    {"Table.Resize", {Grid(), Text("false"), Long(1), Long(1), Long(-3)}, RaisesNumber(9)},
    // Sizes a machine cannot hold, or whose product overflows, are refused
    // and the table kept.
    {"Table.Resize", {Grid(), Text("false"), Long(4096), Long(4096), Long(2)},
     Raises("Cannot resize a table to (4096, 4096, 2): a table holds at most 16777216 cells.")},
    {"Table.Resize",
     {Grid(), Text("true"), Long(std::numeric_limits<int32_t>::max()), Long(std::numeric_limits<int32_t>::max()),
      Long(std::numeric_limits<int32_t>::max())},
     Raises("Cannot resize a table to (2147483647, 2147483647, 2147483647): a table holds at most 16777216 cells.")},
    {"Table.Resize", {Grid(), Text("true"), Long(65536), Long(65536), Long(65536)},
     Raises("Cannot resize a table to (65536, 65536, 65536): a table holds at most 16777216 cells.")},
};

TEST_F(TableCommandsTest, CommandsGiveTheirValueOrMessageAndChangeOnlyWhatTheySay) {
    for (const TableCase& row : TableCases) {
        Reset();
        // The row number is the distance of the row from the start of the array. This works only
        // because row is a reference; a copy would have an unrelated address.
        SCOPED_TRACE(std::string(row.command) + " row " + std::to_string(&row - TableCases));
        ExpectOutcome(row.command, row.arguments, row.expected);
        // Compares sizes and cells together, after refused calls as well, so a resize that failed
        // after changing the bounds would be noticed.
        EXPECT_EQ(RenderTable(Tables[0]), row.tableAfter);
    }
}

TEST_F(TableCommandsTest, GridUsedAsTwoDimensionalHasSizeOneInItsThirdDimension) {
    // The flag is true, so the old contents are dropped and the new cells hold 0.
    CallCommand("Table.Resize", {Grid(), Text("true"), Long(4), Long(3), Long(1)});
    ExpectOutcome("Table.Size", {Grid(), Long(3)}, Gives(L(1)));
    // Reads the far corner, where each position equals the size of its dimension, and expects the
    // integer 0, not an empty value.
    ExpectOutcome("Table.Item", {Grid(), Long(4), Long(3), Long(1)}, Gives(L(0)));
}

}  // namespace
}  // namespace tk::testing
