// The collection and table commands: named collections change in place,
// system collections (plain list values) are only read, and the list-making
// commands hand back new system collections. Scripts count positions from 1.

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/model/game_state.h"
#include "engine/script/command_libraries.h"
#include "engine/script/global_commands.h"
#include "engine/script/script_library.h"
#include "engine/script/support_procedures.h"
#include "engine/script/value_ops.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tk {

namespace {

// A script position as an element index: the argument minus 1, then rounded,
// so that 2.5 addresses position 3. A text takes part through its number.
int32_t ElementIndex(const Variant& position) {
    // The subtraction comes before the rounding: 2.5 becomes 1.5, which rounds to index 2. The
    // result is not checked here and may be negative or past the end, so callers test the range
    // themselves.
    if (!position.isText()) return ValueToLong(SubtractValues(position, Variant(int32_t(1))));
    // A text that is not strictly a number raises a type mismatch instead of being read as some
    // index.
    if (!IsStrictNumber(position)) RaiseRuntimeError(ErrorTypeMismatch);
    return ValueToLong(SubtractValues(Variant(ToNumber(position)), Variant(int32_t(1))));
}

// The "=" of the script language: numbers (and texts that are strictly
// numbers) by value, anything else as lower-cased text.
bool ValuesEqual(const Variant& left, const Variant& right) {
    // One text operand is enough to enter this branch. The text "10" and the number 10 are
    // compared by value, but if either side is not strictly a number both are compared as text,
    // ignoring case.
    if (left.isText() || right.isText()) {
        if (IsStrictNumber(left) && IsStrictNumber(right)) return ToNumber(left) == ToNumber(right);
        return CompareTextsIgnoringCase(ValueText(left), ValueText(right)) == 0;
    }
    // Reached only when neither side is a text, so no text parsing is needed.
    return CompareNumbers(left, right) == 0;
}

// ---------------------------------------------------------------- collections

// Argument 1 as a named collection's items; a system collection is refused.
std::vector<Variant>& EditableItems(const CommandCall& call) {
    // The check with true must come first, because the handle is then used directly as an index
    // into Collections. The result is a reference to the stored items, so whatever a command does
    // through it changes the named collection itself.
    const ScriptValue& target = call.Argument(1);
    RequireCollection(target, true);
    return Collections[size_t(target.Value.asLong())].Elements;
}

// Argument 1 as any collection, checked.
const ScriptValue& ReadableCollection(const CommandCall& call) {
    const ScriptValue& target = call.Argument(1);
    RequireCollection(target, false);
    return target;
}

// Item `index` (in range) of a collection value, without copying the rest.
Variant ItemAt(const ScriptValue& source, int32_t index) {
    // A named collection holds only a handle, and its items live in Collections. Otherwise the
    // value itself carries the list in one of three forms: values, texts or whole numbers.
    if (source.ObjectType == ObjectType::CollectionHandle)
        return Collections[size_t(source.Value.asLong())].Elements[size_t(index)];
    const Variant& list = source.Value;
    if (list.isList()) return list.asList()[size_t(index)];
    // The text form is recognised by not being empty, and anything else is read as whole numbers.
    // This relies on the caller having checked the index against the length, since an empty list
    // would fall through to the last line.
    if (!list.asTexts().empty()) return Variant(list.asTexts()[size_t(index)]);
    return Variant(list.asLongs()[size_t(index)]);
}

// Turns the 0-based index back into the script's position, so index 4 in a collection of 3 reports
// "Index (5)". The index is widened first so that adding 1 to the largest 32-bit value cannot
// overflow.
QString IndexTooHighMessage(int32_t index, size_t count) {
    return QStringLiteral("Index (%1) too high for collection containing %2 value(s).")
        .arg(int64_t(index) + 1)
        .arg(count);
}

// The position checks of the changing commands, in their order.
void CheckChangePosition(int32_t index, const std::vector<Variant>& items, const char* belowOne, const char* empty) {
    // The order matters beyond the choice of message. A negative index must be refused before it
    // is cast to an unsigned size, and an empty collection before 1 is subtracted from its size,
    // which would otherwise wrap round to a huge number.
    if (index < 0) Fail(QString::fromUtf8(belowOne));
    if (items.empty()) Fail(QString::fromUtf8(empty));
    if (size_t(index) > items.size() - 1) Fail(IndexTooHighMessage(index, items.size()));
}

// Copies of count items of the source from start (0-based); a count below 0
// or past the end takes everything to the end.
std::vector<Variant> SliceCollection(const ScriptValue& source, int64_t start, int64_t count) {
    // A start before the first item is an error, unlike a start past the end, which gives an empty
    // list.
    if (start < 0) RaiseRuntimeError(ErrorInvalidProcedureCall);
    const int64_t length = GetCollectionLength(source);
    // The sum is done in 64 bits, so two large script numbers cannot overflow it. With 5 items,
    // start 3 and count 10, the count is cut to 2.
    if (count < 0 || start + count > length) count = length - start;
    std::vector<Variant> slice;
    // Covers a requested count of 0 and also a start at or past the end, where the count worked
    // out above is 0 or negative. It also keeps a negative count away from reserve.
    if (count < 1) return slice;
    slice.reserve(size_t(count));
    for (int64_t i = start; i < start + count; ++i) slice.push_back(ItemAt(source, int32_t(i)));
    return slice;
}

// The list-making commands write their list straight into the result.
void ReturnList(CommandCall& call, std::vector<Variant> items) {
    // Other commands set call.Value. A list goes into call.Result instead, and ResultReplaced
    // marks that the result has already been filled in.
    call.Result.ObjectType = ObjectType::Value;
    call.Result.Value = Variant(std::move(items));
    call.ResultReplaced = true;
}

// Argument 1 is not checked here, so callers run ReadableCollection first, even when they have no
// use for what it returns.
void ReturnSlice(CommandCall& call, int64_t start, int64_t count) {
    ReturnList(call, SliceCollection(call.Argument(1), start, count));
}

// Text of one item as concatenation makes it: Null adds nothing.
QString ConcatenationText(const Variant& value) {
    return value.type() == Variant::Null ? QString() : ValueText(value);
}

// Works on an empty collection too, which Insert refuses.
void CollectionAdd(CommandCall& call) {
    std::vector<Variant>& items = EditableItems(call);
    items.push_back(call.Argument(2).Value);
}

// Assigning a fresh vector, rather than calling clear, also gives up the storage the old items
// occupied.
void CollectionClear(CommandCall& call) { EditableItems(call) = std::vector<Variant>(); }

void CollectionCount(CommandCall& call) { call.Value = Variant(GetCollectionLength(ReadableCollection(call))); }

// Replaces an existing item only; a position one past the end is refused, so the collection never
// grows here.
void CollectionEdit(CommandCall& call) {
    std::vector<Variant>& items = EditableItems(call);
    const int32_t index = ElementIndex(call.Argument(2).Value);
    CheckChangePosition(index, items, "Cannot edit an element of a collection using an index equal or lower than 0.",
                        "Cannot edit an element of an empty collection.");
    items[size_t(index)] = call.Argument(3).Value;
}

// Gives the position of the first equal item, counted from 1, or 0 when there is none. Equality is
// that of ValuesEqual, so searching for "ABC" finds "abc".
void CollectionFind(CommandCall& call) {
    const ScriptValue& source = ReadableCollection(call);
    const Variant& wanted = call.Argument(2).Value;
    const int32_t length = GetCollectionLength(source);
    int32_t found = 0;
    // The loop ends as soon as found is set, so later duplicates do not change the answer.
    for (int32_t i = 0; i < length && found == 0; ++i)
        if (ValuesEqual(ItemAt(source, i), wanted)) found = i + 1;
    call.Value = Variant(found);
}

// The new value takes the given position and the items from there on move back by one: inserting x
// at 2 into a, b, c gives a, x, b, c. The position must already exist, so a value cannot be put
// after the last item this way.
void CollectionInsert(CommandCall& call) {
    std::vector<Variant>& items = EditableItems(call);
    const int32_t index = ElementIndex(call.Argument(2).Value);
    CheckChangePosition(index, items, "Cannot insert into a collection using an index equal or lower than 0.",
                        "Cannot insert a value into an empty collection. Use Add to Collection instead.");
    const Variant value = call.Argument(3).Value;
    items.insert(items.begin() + index, value);
}

// Reads from either kind of collection. An empty one has no message of its own here: position 1 is
// reported as too high for 0 values.
void CollectionItem(CommandCall& call) {
    const ScriptValue& source = ReadableCollection(call);
    const int32_t index = ElementIndex(call.Argument(2).Value);
    if (index < 0) Fail(QStringLiteral("Cannot access a collection using an index equal or lower than 0."));
    const int32_t length = GetCollectionLength(source);
    if (index >= length) Fail(IndexTooHighMessage(index, size_t(length)));
    call.Value = ItemAt(source, index);
}

// Builds a new list with the items of argument 1 followed by those of argument 2, duplicates
// included. Neither source changes.
void CollectionMerge(CommandCall& call) {
    const ScriptValue& first = ReadableCollection(call);
    const ScriptValue& second = call.Argument(2);
    RequireCollection(second, false);
    std::vector<Variant> merged = CollectionItems(first);
    std::vector<Variant> tail = CollectionItems(second);
    // Moving is allowed because tail is a local list that is not used again.
    merged.insert(merged.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
    ReturnList(call, std::move(merged));
}

// Removes only the first item equal to the argument; further equal items stay. Finding none is not
// an error and changes nothing.
void CollectionRemove(CommandCall& call) {
    std::vector<Variant>& items = EditableItems(call);
    const Variant& unwanted = call.Argument(2).Value;
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const Variant& item) { return ValuesEqual(item, unwanted); });
    if (found == items.end()) return;
    items.erase(found);
    // Erasing the last item leaves the vector's storage allocated, so an empty vector is put in
    // its place to release it.
    if (items.empty()) items = std::vector<Variant>();
}

void CollectionRemoveIndex(CommandCall& call) {
    std::vector<Variant>& items = EditableItems(call);
    const int32_t index = ElementIndex(call.Argument(2).Value);
    CheckChangePosition(index, items, "Cannot remove from a collection using an index equal or lower than 0.",
                        "Cannot remove a value from an empty collection.");
    // The items behind the removed one move forward, so their positions drop by 1. A script that
    // removes while counting upwards has to allow for that.
    items.erase(items.begin() + index);
    if (items.empty()) items = std::vector<Variant>();
}

void CollectionSort(CommandCall& call) {
    std::vector<Variant>& items = EditableItems(call);
    const bool descending = call.BooleanArgument(2);
    const bool numeric = call.BooleanArgument(3);
    // An empty collection is already sorted (the sort would take element 0
    // as its pivot). The copy keeps the items as they were when an item has
    // no number.
    if (items.empty()) return;
    std::vector<Variant> sorted = items;
    // The bounds are the first and last index, both 0-based.
    SortCollection(sorted, 0, UpperBoundOf(sorted), descending, numeric);
    items = std::move(sorted);
}

void CollectionJoin(CommandCall& call) {
    const ScriptValue& source = ReadableCollection(call);
    const QString separator = call.TextArgument(2);
    const int32_t length = GetCollectionLength(source);
    // A named collection without items joins to an empty value.
    if (length == 0 && source.ObjectType == ObjectType::CollectionHandle) return;
    QString joined;
    for (int32_t i = 0; i < length; ++i) {
        // The separator goes before each item but the first, so three items get two separators.
        // Null items add no text but keep their separators.
        if (i > 0) joined += separator;
        joined += ConcatenationText(ItemAt(source, i));
    }
    call.Value = Variant(joined);
}

// A count of 0 gives an empty list, and a count above the length or below 0 gives the whole
// collection, as SliceCollection defines.
void CollectionLeft(CommandCall& call) {
    ReadableCollection(call);
    ReturnSlice(call, 0, call.LongArgument(2));
}

// Starts the slice that many items before the end: with 5 items and a count of 2 it starts at
// index 3 and returns the last two. A count above the length makes the start negative, which
// SliceCollection answers with an error.
void CollectionRight(CommandCall& call) {
    const int64_t length = GetCollectionLength(ReadableCollection(call));
    ReturnSlice(call, length - call.LongArgument(2), -1);
}

// Argument 2 is a position counted from 1, argument 3 a number of items: position 2 and count 3
// return items 2, 3 and 4. A negative count runs to the end.
void CollectionMiddle(CommandCall& call) {
    ReadableCollection(call);
    const int32_t start = ElementIndex(call.Argument(2).Value);
    ReturnSlice(call, start, call.LongArgument(3));
}

// The number of items to drop serves directly as the 0-based start: dropping 2 of 5 returns items
// 3 to 5. Dropping more than there are gives an empty list, and a negative number raises an error.
void CollectionLeftCut(CommandCall& call) {
    ReadableCollection(call);
    ReturnSlice(call, call.LongArgument(2), -1);
}

// Cutting more items than there are leaves nothing (rather than a negative
// count that would read as "everything").
void CollectionRightCut(CommandCall& call) {
    const int64_t length = GetCollectionLength(ReadableCollection(call));
    ReturnSlice(call, 0, std::max<int64_t>(0, length - call.LongArgument(2)));
}

// Drops items at both ends: 10 items with 2 off the front and 3 off the back leave 5, from item 3
// to item 7. The floor of 0 is needed because a negative count would mean everything to the end.
void CollectionCut(CommandCall& call) {
    const int64_t length = GetCollectionLength(ReadableCollection(call));
    const int64_t front = call.LongArgument(2);
    const int64_t back = call.LongArgument(3);
    ReturnSlice(call, front, std::max<int64_t>(0, length - front - back));
}

void CollectionMake(CommandCall& call) {
    std::vector<Variant> items;
    // LastArgument is an index, not a count, hence the inclusive comparison. When it is negative
    // the loop does not run and the list is empty.
    for (int32_t i = 0; i <= call.LastArgument; ++i) items.push_back(call.Arguments[size_t(i)].Value);
    ReturnList(call, std::move(items));
}

// ---------------------------------------------------------------- tables

Table& RequireTable(const ScriptValue& value) {
    // A value passes only with the table type, a numeric handle and an index inside Tables.
    // Failing any of these ends in the same message below.
    if (value.ObjectType == ObjectType::TableHandle && value.Value.isNumber()) {
        const int32_t index = ValueToLong(value.Value);
        if (index >= 0 && size_t(index) < Tables.size()) return Tables[size_t(index)];
    }
    Fail(QStringLiteral("Cannot use this command with something that is not a table."));
}

Table& TableArgument(const CommandCall& call) { return RequireTable(call.Argument(1)); }

using CellIndex = std::array<int32_t, 3>;

// The cell the three positions from argument `first` address; false when it
// lies outside the table.
bool LocateCell(const CommandCall& call, const Table& table, int32_t first, CellIndex& cell) {
    // All three positions are converted even after one has fallen outside, so a text that is not a
    // number still raises a type mismatch. Bounds holds the highest index of each dimension, which
    // is why an index equal to it is inside.
    bool inside = true;
    for (int32_t k = 0; k < 3; ++k) {
        cell[size_t(k)] = ElementIndex(call.Argument(first + k).Value);
        inside = inside && cell[size_t(k)] >= 0 && cell[size_t(k)] <= table.Bounds[size_t(k)];
    }
    return inside;
}

// The positions as the script gave them and the table's sizes.
[[noreturn]] void RaiseMissingCell(const char* lead, const CommandCall& call, int32_t first, const Table& table) {
    // Bounds are highest indexes, so 1 is added to show sizes.
    auto size = [&](size_t k) { return QString::number(int64_t(table.Bounds[k]) + 1); };
    Fail(QStringLiteral("%1 (%2, %3, %4) does not exist in table that is of size (%5, %6, %7).")
             .arg(QString::fromUtf8(lead), ValueText(call.Argument(first).Value),
                  ValueText(call.Argument(first + 1).Value), ValueText(call.Argument(first + 2).Value), size(0),
                  size(1), size(2)));
}

// Gives 0-based indexes ready for Table::Cell, or fails with a message that begins with lead.
CellIndex RequireCell(const char* lead, const CommandCall& call, const Table& table, int32_t first) {
    CellIndex cell{};
    if (!LocateCell(call, table, first, cell)) RaiseMissingCell(lead, call, first, table);
    return cell;
}

// Cells become the number 0, not an empty value, and the table keeps its size.
void TableClear(CommandCall& call) {
    for (Variant& cell : TableArgument(call).Cells) cell = Variant(int32_t(0));
}

// The value is argument 2 and the three positions follow as arguments 3 to 5.
void TableEdit(CommandCall& call) {
    Table& table = TableArgument(call);
    const Variant value = call.Argument(2).Value;
    const CellIndex cell = RequireCell("Element", call, table, 3);
    table.Cell(cell[0], cell[1], cell[2]) = value;
}

void TableItem(CommandCall& call) {
    const Table& table = TableArgument(call);
    const CellIndex cell = RequireCell("Element", call, table, 2);
    call.Value = table.Cell(cell[0], cell[1], cell[2]);
}

void TableFill(CommandCall& call) {
    Table& table = TableArgument(call);
    const Variant value = call.Argument(2).Value;
    // Both corners are checked before the first cell is written, so a bad corner leaves the table
    // unchanged.
    const CellIndex from = RequireCell("Start element", call, table, 3);
    const CellIndex to = RequireCell("End element", call, table, 6);
    // Both corners belong to the box: from (1, 1, 1) to (2, 3, 1) fills 2 * 3 * 1 = 6 cells. If
    // the end lies before the start in one dimension, nothing is filled.
    for (int32_t x = from[0]; x <= to[0]; ++x)
        for (int32_t y = from[1]; y <= to[1]; ++y)
            for (int32_t z = from[2]; z <= to[2]; ++z) table.Cell(x, y, z) = value;
}

void TableResize(CommandCall& call) {
    Table& table = TableArgument(call);
    const bool clear = call.BooleanArgument(2);
    const CellIndex sizes{call.LongArgument(3), call.LongArgument(4), call.LongArgument(5)};
    int64_t cells = 1;
    // The limit is tested after each factor, so the product never grows far enough to overflow 64
    // bits.
    for (int32_t size : sizes) {
        if (size < 1) RaiseRuntimeError(ErrorSubscriptOutOfRange);
        cells *= size;  // at most 2^24 * 2^31 before the check below fails
        if (cells > Table::MaxCells)
            Fail(QStringLiteral("Cannot resize a table to (%1, %2, %3): a table holds at most %4 cells.")
                     .arg(sizes[0])
                     .arg(sizes[1])
                     .arg(sizes[2])
                     .arg(Table::MaxCells));
    }
    // The new cells are made beside the old ones, so that a failure (no
    // memory for them) leaves the table as it was.
    Table resized;
    // The whole table object is replaced at the end, so its symbol has to be carried over.
    resized.Symbol = table.Symbol;
    // Resize takes the highest index of each dimension, one less than the size.
    resized.Resize(sizes[0] - 1, sizes[1] - 1, sizes[2] - 1);
    for (int32_t x = 0; x <= resized.Bounds[0]; ++x)
        for (int32_t y = 0; y <= resized.Bounds[1]; ++y)
            for (int32_t z = 0; z <= resized.Bounds[2]; ++z) {
                // A cell keeps its value when the same indexes existed before. Going from 3 x 3 x
                // 1 to 2 x 5 x 1 keeps x 0 to 1 with y 0 to 2, and the added cells start as 0.
                const bool kept = !clear && x <= table.Bounds[0] && y <= table.Bounds[1] && z <= table.Bounds[2];
                resized.Cell(x, y, z) = kept ? std::move(table.Cell(x, y, z)) : Variant(int32_t(0));
            }
    table = std::move(resized);
}

// Dimensions are numbered 1 to 3 in scripts, and the answer is a size, hence the 1 added to the
// bound.
void TableSize(CommandCall& call) {
    const Table& table = TableArgument(call);
    const int32_t dimension = ElementIndex(call.Argument(2).Value);
    if (dimension < 0 || dimension > 2) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    call.Value = Variant(table.Bounds[size_t(dimension)] + 1);
}

}  // namespace

// The handlers are local to this file, so scripts reach them only through the names registered
// here.
void RegisterCollectionCommands() {
    RegisterGlobalCommand("Collection.Add", CollectionAdd);
    RegisterGlobalCommand("Collection.Clear", CollectionClear);
    RegisterGlobalCommand("Collection.Count", CollectionCount);
    RegisterGlobalCommand("Collection.Edit", CollectionEdit);
    RegisterGlobalCommand("Collection.Find", CollectionFind);
    RegisterGlobalCommand("Collection.Insert", CollectionInsert);
    RegisterGlobalCommand("Collection.Item", CollectionItem);
    RegisterGlobalCommand("Collection.Merge", CollectionMerge);
    RegisterGlobalCommand("Collection.Remove", CollectionRemove);
    RegisterGlobalCommand("Collection.RemoveIndex", CollectionRemoveIndex);
    RegisterGlobalCommand("Collection.Sort", CollectionSort);
    RegisterGlobalCommand("Collection.Join", CollectionJoin);
    RegisterGlobalCommand("Collection.Left", CollectionLeft);
    RegisterGlobalCommand("Collection.Right", CollectionRight);
    RegisterGlobalCommand("Collection.Middle", CollectionMiddle);
    RegisterGlobalCommand("Collection.LeftCut", CollectionLeftCut);
    RegisterGlobalCommand("Collection.RightCut", CollectionRightCut);
    RegisterGlobalCommand("Collection.Cut", CollectionCut);
    RegisterGlobalCommand("Collection.Make", CollectionMake);
    RegisterGlobalCommand("Table.Clear", TableClear);
    RegisterGlobalCommand("Table.Edit", TableEdit);
    RegisterGlobalCommand("Table.Item", TableItem);
    RegisterGlobalCommand("Table.Resize", TableResize);
    RegisterGlobalCommand("Table.Size", TableSize);
    RegisterGlobalCommand("Table.Fill", TableFill);
}

}  // namespace tk
