// The text commands (measuring, cutting, searching, splitting texts) and the
// structure commands (a conditional value, comparisons that read numbers
// written as text as numbers, calling a name known only at run time, and
// running script text made at run time).

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/shared.h"
#include "engine/language/symbol_table.h"
#include "engine/script/command_libraries.h"
#include "engine/script/dispatch.h"
#include "engine/script/executor.h"
#include "engine/script/global_commands.h"
#include "engine/script/script_library.h"
#include "engine/script/support_procedures.h"
#include "engine/script/value_ops.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tk {

namespace {

// Scripts get a yes or no as the Long 1 or 0.
Variant YesNo(bool answer) { return Variant(int32_t(answer ? 1 : 0)); }

// QString counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts as
// two. The positions and counts of the other text commands use the same units.
Variant LengthOf(const QString& text) { return Variant(StoredCount(size_t(text.size()), "characters")); }

// ---------------------------------------------------------------- text

void TextLength(CommandCall& call) { call.Value = LengthOf(call.TextArgument(1)); }

void TextLeft(CommandCall& call) {
    const QString text = call.TextArgument(1);
    const int32_t count = call.LongArgument(2);
    // Refused here because QString::left would answer a negative count with the whole text. A
    // count beyond the length does give the whole text.
    if (count < 0) RaiseRuntimeError(ErrorInvalidProcedureCall);
    call.Value = Variant(text.left(count));
}

void TextRight(CommandCall& call) {
    const QString text = call.TextArgument(1);
    const int32_t count = call.LongArgument(2);
    if (count < 0) RaiseRuntimeError(ErrorInvalidProcedureCall);
    call.Value = Variant(text.right(count));
}

void TextMiddle(CommandCall& call) {
    const QString text = call.TextArgument(1);
    const int32_t start = call.LongArgument(2);
    const int32_t count = call.LongArgument(3);
    // Positions in scripts start at 1, hence the start - 1 below: start 2 and count 3 of "abcdef"
    // give "bcd". A start past the end gives an empty text.
    if (start < 1 || count < 0) RaiseRuntimeError(ErrorInvalidProcedureCall);
    call.Value = Variant(text.mid(start - 1, count));
}

void TextLeftCut(CommandCall& call) {
    const QString text = call.TextArgument(1);
    const int32_t count = call.LongArgument(2);
    if (count < 0) RaiseRuntimeError(ErrorInvalidProcedureCall);
    // Drops count characters from the front: 2 from "abcdef" leaves "cdef". Cutting more than
    // there is leaves an empty text.
    call.Value = Variant(text.mid(count));
}

void TextRightCut(CommandCall& call) {
    const QString text = call.TextArgument(1);
    const int32_t count = call.LongArgument(2);
    // Unlike TextLeftCut, cutting more than the text holds raises, and a negative count returns
    // the text unchanged.
    if (count > text.size()) RaiseRuntimeError(ErrorInvalidProcedureCall);
    call.Value = count < 0 ? Variant(text) : Variant(text.left(text.size() - count));
}

void TextCut(CommandCall& call) {
    const QString text = call.TextArgument(1);
    // Held in 64 bits so that adding two large Longs cannot overflow before the sum is compared
    // with the length.
    const int64_t front = call.LongArgument(2);
    const int64_t back = call.LongArgument(3);
    if (front < 0 || front + back > text.size()) RaiseRuntimeError(ErrorInvalidProcedureCall);
    // Cutting 1 and 2 from "abcdef" asks for 3 characters from position 1, "bcd". A negative back
    // asks for more than is left, and mid stops at the end of the text.
    call.Value = Variant(text.mid(qsizetype(front), qsizetype(text.size() - front - back)));
}

void TextStartsWith(CommandCall& call) {
    // Case is ignored here and in the two tests below, and an empty second text matches any text.
    call.Value = YesNo(call.TextArgument(1).startsWith(call.TextArgument(2), Qt::CaseInsensitive));
}

void TextEndsWith(CommandCall& call) {
    call.Value = YesNo(call.TextArgument(1).endsWith(call.TextArgument(2), Qt::CaseInsensitive));
}

void TextContains(CommandCall& call) {
    call.Value = YesNo(call.TextArgument(1).contains(call.TextArgument(2), Qt::CaseInsensitive));
}

void TextCombine(CommandCall& call) { call.Value = Variant(call.TextArgument(1) + call.TextArgument(2)); }

void TextSplit(CommandCall& call) {
    const QString text = call.TextArgument(1);
    const QString separator = call.TextArgument(2);
    std::vector<Variant> pieces;
    // Without a separator the text stays whole as one piece, where QString::split would cut
    // between the characters. An empty text gives an empty list either way.
    if (separator.isEmpty() && !text.isEmpty()) pieces.emplace_back(text);
    // Empty pieces are kept, so "a,,b" split at "," gives three. The separator must match in case,
    // unlike in the search commands.
    if (!separator.isEmpty() && !text.isEmpty())
        for (const QString& piece : text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive))
            pieces.emplace_back(piece);
    call.Value = Variant(std::move(pieces));
}

void TextCMoney(CommandCall& call) { call.Value = Variant(FormatMoney(ValueToCurrency(call.Argument(1).Value))); }

// Forward: the first occurrence at or after start. Reverse: the last one
// that ends at or before start (-1 the end of the text). An empty find is
// found at the start.
int32_t SearchText(const QString& text, const QString& find, int32_t start, bool reverse) {
    const qsizetype length = text.size();
    if (!reverse) {
        if (start < 1) RaiseRuntimeError(ErrorInvalidProcedureCall);
        // A start just after the last character is still allowed, so that an empty find can be
        // found there. Going on from 3 in "abcabc", "b" is found at 5; a miss turns indexOf's -1
        // into 0.
        if (start - 1 > length) return 0;
        return int32_t(text.indexOf(find, start - 1, Qt::CaseInsensitive) + 1);
    }
    if (start == 0 || start < -1) RaiseRuntimeError(ErrorInvalidProcedureCall);
    // The match must lie wholly before end, so the last place it may begin is end less its length.
    // For "bc" in "abcabc" with start 5 that is index 3, which rules out the match ending at 6 and
    // gives 2.
    const qsizetype end = start == -1 ? length : std::min<qsizetype>(start, length);
    if (find.isEmpty()) return int32_t(end);
    const qsizetype lastBegin = end - find.size();
    // Must be answered before the search, because lastIndexOf counts a negative start from the end
    // of the text.
    if (lastBegin < 0) return 0;
    return int32_t(text.lastIndexOf(find, lastBegin, Qt::CaseInsensitive) + 1);
}

void TextSearch(CommandCall& call) {
    const QString text = call.TextArgument(1);
    const QString find = call.TextArgument(2);
    const int32_t start = call.LongArgument(3);
    const bool reverse = call.BooleanArgument(4);
    call.Value = Variant(SearchText(text, find, start, reverse));
}

void TextReplace(CommandCall& call) {
    QString text = call.TextArgument(1);
    const QString find = call.TextArgument(2);
    const QString replacement = call.TextArgument(3);
    // An empty find leaves the text as it is, whereas QString::replace would insert the
    // replacement between the characters.
    if (!find.isEmpty()) text.replace(find, replacement, Qt::CaseInsensitive);
    call.Value = Variant(text);
}

// ---------------------------------------------------------------- structure

void StructureIIf(CommandCall& call) {
    // Copies the whole script value, object type included, so that a chosen object or collection
    // handle stays one. Setting call.Value alone would carry only the plain value.
    call.Result = call.Argument(call.BooleanArgument(1) ? 2 : 3);
    call.ResultReplaced = true;
}

QString TrimSpaces(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

// Numbers, and texts that are strictly numbers, by value; other texts
// trimmed and without regard to case. -1, 0 or 1.
int32_t CompareArguments(const CommandCall& call) {
    const Variant& left = call.Argument(1).Value;
    const Variant& right = call.Argument(2).Value;
    // Two values that are not texts skip the strict test and are compared as numbers directly.
    if (!left.isText() && !right.isText()) return CompareNumbers(left, right);
    // Both sides must be strict numbers for this: "10" against 9 gives 1 by value. "10a" against 9
    // is compared as text, where "1" sorts before "9", and gives -1.
    if (IsStrictNumber(left) && IsStrictNumber(right))
        return CompareNumbers(Variant(ToNumber(left)), Variant(ToNumber(right)));
    return CompareTextsIgnoringCase(TrimSpaces(ValueText(left)), TrimSpaces(ValueText(right)));
}

void StructureEqual(CommandCall& call) { call.Value = YesNo(CompareArguments(call) == 0); }
void StructureNotEqual(CommandCall& call) { call.Value = YesNo(CompareArguments(call) != 0); }
void StructureGreaterThan(CommandCall& call) { call.Value = YesNo(CompareArguments(call) > 0); }
void StructureLessThan(CommandCall& call) { call.Value = YesNo(CompareArguments(call) < 0); }
void StructureGreaterEqual(CommandCall& call) { call.Value = YesNo(CompareArguments(call) >= 0); }
void StructureLessEqual(CommandCall& call) { call.Value = YesNo(CompareArguments(call) <= 0); }

// The named identifier is handled as if the script had written it without
// an object; an assignment to this command assigns to it. A name not known
// yet is added to the symbol table while it has room for invented names.
void StructureCallByName(CommandCall& call) {
    const QString name = call.TextArgument(1);
    // LastArgument is an index, so one is added to get the end, which is held to the size of the
    // vector. The copy starts at 1 to leave out the name: with LastArgument 2, arguments 1 and 2
    // are passed on.
    const size_t end = std::min(call.Arguments.size(), size_t(call.LastArgument) + 1);
    std::vector<ScriptValue> arguments(call.Arguments.begin() + 1, call.Arguments.begin() + std::ptrdiff_t(end));
    ScriptValue object{ObjectType::Value, Variant(), 0};
    int32_t symbol = Symbols.Find(name);
    if (symbol < 0) {
        // Tested only for a name not found, so known names can still be called once the table is
        // full.
        if (Symbols.Count() >= MaxSymbolsForInventedNames) {
            // Long names are cut to 80 characters to keep the message readable.
            const QString shown = name.size() > 80 ? name.left(80) + QStringLiteral("...") : name;
            Fail(QStringLiteral("Structure.CallByName: \"%1\" names nothing, and no more new names can be made "
                                "(%2 are known).")
                     .arg(shown)
                     .arg(Symbols.Count()));
        }
        symbol = InternSymbol(name);
    }
    // IsSet and NewValue are passed through so that an assignment reaches the named identifier.
    // The answer goes straight into call.Result, which is why ResultReplaced is set afterwards.
    AccessIdentifier(symbol, object, arguments, UpperBoundOf(arguments), call.Result, call.IsSet, call.NewValue, true);
    call.ResultReplaced = true;
}

// Each value is one line of a temporary script run on the caller's frame.
// The temporary script is gone once the text has run, so a wait inside it
// is refused rather than left pointing at it.
void StructureEvaluate(CommandCall& call) {
    // If the first argument is a collection, its items are the lines and later arguments are
    // ignored. Otherwise each argument is one line.
    const Variant lines = PackArguments(call.Arguments, call.LastArgument, 0);
    QString text;
    // PackArguments returns a bare list, so it is wrapped as a plain value for CollectionItems to
    // accept it. Each line gets a line end, the last one too.
    for (const Variant& line : CollectionItems(ScriptValue{ObjectType::Value, lines, 0}))
        text += ValueText(line) + QStringLiteral("\r\n");
    call.Value = RunTextOnCurrentFrame(text, /*allowWait=*/false);
}

}  // namespace

// Ties the names scripts use to the functions above; until this has run, none of these commands is
// registered.
void RegisterTextCommands() {
    RegisterGlobalCommand("Text.Length", TextLength);
    RegisterGlobalCommand("Text.Left", TextLeft);
    RegisterGlobalCommand("Text.Right", TextRight);
    RegisterGlobalCommand("Text.Middle", TextMiddle);
    RegisterGlobalCommand("Text.LeftCut", TextLeftCut);
    RegisterGlobalCommand("Text.RightCut", TextRightCut);
    RegisterGlobalCommand("Text.Cut", TextCut);
    RegisterGlobalCommand("Text.StartsWith", TextStartsWith);
    RegisterGlobalCommand("Text.EndsWith", TextEndsWith);
    RegisterGlobalCommand("Text.Contains", TextContains);
    RegisterGlobalCommand("Text.Combine", TextCombine);
    RegisterGlobalCommand("Text.Split", TextSplit);
    RegisterGlobalCommand("Text.CMoney", TextCMoney);
    RegisterGlobalCommand("Text.Search", TextSearch);
    RegisterGlobalCommand("Text.Replace", TextReplace);
    RegisterGlobalCommand("Structure.IIf", StructureIIf);
    // A second name for the same function, so a change to StructureIIf alters both commands.
    RegisterGlobalCommand("Structure.IfSwitch", StructureIIf);
    RegisterGlobalCommand("Structure.Equal", StructureEqual);
    RegisterGlobalCommand("Structure.NotEqual", StructureNotEqual);
    RegisterGlobalCommand("Structure.GreaterThan", StructureGreaterThan);
    RegisterGlobalCommand("Structure.LessThan", StructureLessThan);
    RegisterGlobalCommand("Structure.GreaterEqual", StructureGreaterEqual);
    RegisterGlobalCommand("Structure.LessEqual", StructureLessEqual);
    RegisterGlobalCommand("Structure.CallByName", StructureCallByName);
    RegisterGlobalCommand("Structure.Evaluate", StructureEvaluate);
}

}  // namespace tk
