/*
 * Checks how a waiting script (a CallBack with its saved frames) and a Lerp are stored in saved
 * games: the exact bytes written, what a read brings back, older versions and damaged input.
 * Sample builders fill the records with known values, and the Write and ReadBack helpers turn them
 * into bytes and back. Separate byte builders spell out the expected layout by hand, so that
 * writer and reader are not merely checked against each other. The tests share the global Symbols
 * table: SetUp interns three names on top of the built-in ones, and TearDown shrinks the table
 * again.
 */
#include "engine/formats/saved_game_records.h"

#include "engine/base/error.h"
#include "engine/language/symbol_table.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::SameBytes;
using testing::SameLayout;

class SavedRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        // Taken before the three names are interned, so that shrinking to this count removes them
        // and keeps the built-in symbols.
        builtInCount = Symbols.Count();
        alpha = InternSymbol(QStringLiteral("Alpha"));
        beta = InternSymbol(QStringLiteral("Beta"));
        gamma = InternSymbol(QStringLiteral("Gamma"));
    }
    void TearDown() override { Symbols.ShrinkForTests(builtInCount); }

    ScriptValue Value(ObjectType type, Variant value, int32_t container) {
        ScriptValue v;
        v.ObjectType = type;
        v.Value = std::move(value);
        v.Container = container;
        return v;
    }

    // Every field a value of its own.
    CallBack SampleCallBack() {
        CallBack callBack;
        callBack.CallBackMode = 1;
        callBack.WaitTime = 2500;
        callBack.ControlState = 3;
        callBack.WaitControls = {7, 8};
        callBack.WaitActor = 4;
        callBack.WaitDisplayField = 5;
        callBack.WaitPanField = 6;
        callBack.WaitFlags = 32;
        callBack.WaitMap = 9;
        callBack.IsPausedCopy = 1;
        CallFrame frame;
        frame.OwnerKind = 3;
        frame.OwnerIndex = 11;
        frame.ScriptIndex = 12;
        frame.StatementIndex = 13;
        frame.Spare = 14;
        frame.MapIndex = 15;
        frame.Related = {16, 17, 18, 19, 20};
        // Only the type of this value reaches the file, so the number must not come back: a read
        // gives a Long of 0.
        frame.MemoryValue = Variant(int32_t(12345));
        frame.LocalVariables = {{alpha, Variant(int32_t(21)), false}};
        frame.StaticVariables = {{beta, Variant(QStringLiteral("st")), false}};
        frame.Parameters = {{gamma, Variant(int32_t(22)), false}};
        frame.TokenIndex = 23;
        frame.Assigning = 1;
        frame.ValueStack = {Value(ObjectType(7), Variant(int32_t(24)), 25), Value(ObjectType::Value, Variant(), 0)};
        frame.StackTop = 0;  // the second entry is not in use
        callBack.SavedFrames = {frame};
        return callBack;
    }

    // The bytes of SampleCallBack, from the documented layout.
    ByteBuilder SampleCallBackBytes() {
        ByteBuilder b;
        b.Byte(1, "CallBackMode").Long(2500, "WaitTime").Byte(3, "ControlState");
        // Arrays are preceded by their upper bound: 1 for the two controls 7 and 8, 0 for a single
        // element and -1 for an empty array.
        b.Long(1, "WaitControls bound").Long(7).Long(8);
        b.Long(4, "WaitActor").Long(5, "WaitDisplayField").Long(6, "WaitPanField").Long(32, "WaitFlags");
        b.Long(9, "WaitMap").Byte(1, "IsPausedCopy").Long(0, "SavedFrames bound");
        b.Push("frame");
        b.Long(3, "OwnerKind").Long(11, "OwnerIndex").Long(12, "ScriptIndex").Long(13, "StatementIndex");
        b.Long(14, "Spare").Long(15, "MapIndex");
        for (int32_t r = 16; r <= 20; ++r) b.Long(r, "Related");
        // The head alone stands for the memory value; the 12345 of SampleCallBack appears nowhere
        // in the expected bytes.
        b.Raw({3, 0, 0, 0}, "MemoryValue head");
        // A variable is stored under its symbol's name, not its number, because the numbers depend
        // on the order in which a session interned the names.
        b.Long(0, "locals").Text(QStringLiteral("Alpha")).TaggedLong(21);
        b.Long(0, "statics").Text(QStringLiteral("Beta")).TaggedText(QStringLiteral("st"));
        b.Long(0, "parameters").Text(QStringLiteral("Gamma")).TaggedLong(22);
        // StackTop doubles as the upper bound of the entries that follow: 0 means one entry, so
        // the second, unused one of the sample has no bytes here.
        b.Long(23, "TokenIndex").Byte(1, "Assigning").Long(0, "StackTop");
        b.Long(7, "ObjectType").TaggedLong(24, "Value").Long(25, "Container");
        b.Pop();
        return b;
    }

    // The plain numbers from 2 to 9 are each used once, so that two swapped Longs show up in the
    // byte comparison.
    Lerp SampleLerp() {
        Lerp lerp;
        lerp.LerpSymbol = beta;
        lerp.LerpObject = Value(ObjectType(9), Variant(int32_t(2)), 3);
        lerp.LerpArguments = {Value(ObjectType::Value, Variant(int32_t(4)), 5)};
        lerp.LerpKind = LerpColor;
        lerp.FromValue = Variant(int32_t(6));
        lerp.ToValue = Variant(int32_t(7));
        lerp.Elapsed = 8;
        lerp.Duration = 900;
        lerp.IsPausedCopy = 1;
        return lerp;
    }

    // The tests compare whole byte vectors and count positions from the end, so the buffer must
    // end with the last byte written; that is why the stream is trimmed before its buffer is
    // taken.
    static Bytes Write(const CallBack& callBack) {
        ByteStream stream;
        WriteCallBack(stream, callBack);
        stream.Trim();
        return stream.buffer;
    }
    static Bytes Write(const Lerp& lerp) {
        ByteStream stream;
        WriteLerp(stream, lerp);
        stream.Trim();
        return stream.buffer;
    }
    // Besides returning the record, this checks that the reader consumed all bytes, so a stored
    // field that the reader skips fails even where no test looks at its value. EXPECT is used
    // because the fatal ASSERT macros need a function returning void. An Error from the reader
    // passes through to the caller.
    static CallBack ReadBack(const Bytes& bytes, int32_t version) {
        ByteStream stream(bytes);
        CallBack callBack;
        ReadCallBack(stream, version, callBack);
        EXPECT_TRUE(stream.atEnd()) << stream.remaining() << " bytes left";
        return callBack;
    }

    int32_t builtInCount = 0;
    int32_t alpha = 0, beta = 0, gamma = 0;
};

TEST_F(SavedRecordsTest, CallBackIsWrittenInItsDocumentedLayout) {
    EXPECT_TRUE(SameLayout(Write(SampleCallBack()), SampleCallBackBytes()));
}

TEST_F(SavedRecordsTest, LerpIsWrittenInItsDocumentedLayout) {
    ByteBuilder b;
    b.Text(QStringLiteral("Beta"), "LerpSymbol");
    b.Long(9, "object type").TaggedLong(2, "object value").Long(3, "object container");
    // One argument, hence the bound 0. The Long after it is ObjectType::Value, followed by the
    // value 4 and the container 5.
    b.Long(0, "arguments bound").Long(0).TaggedLong(4).Long(5);
    b.Long(1, "LerpKind").TaggedLong(6, "FromValue").TaggedLong(7, "ToValue");
    b.Long(8, "Elapsed").Long(900, "Duration").Byte(1, "IsPausedCopy");
    EXPECT_TRUE(SameLayout(Write(SampleLerp()), b));
}

TEST_F(SavedRecordsTest, CallBackComesBackWithItsFieldsAndTheMemoryValueEmptied) {
    const CallBack original = SampleCallBack();
    const Bytes first = Write(original);
    const CallBack read = ReadBack(first, FormatVersion);
    // The bytes must match although the memory value is lost on the way, because only its type is
    // stored and the type survives.
    EXPECT_TRUE(SameBytes(Write(read), first));
    EXPECT_EQ(read.WaitControls, original.WaitControls);
    EXPECT_EQ(read.WaitPanField, 6);
    // Fatal, since the next line indexes the frames.
    ASSERT_EQ(read.SavedFrames.size(), 1u);
    const CallFrame& frame = read.SavedFrames[0];
    EXPECT_EQ(frame.Related, original.SavedFrames[0].Related);
    EXPECT_EQ(frame.MemoryValue.type(), Variant::Long);
    EXPECT_EQ(frame.MemoryValue.asLong(), 0);
    ASSERT_EQ(frame.StaticVariables.size(), 1u);
    EXPECT_EQ(frame.StaticVariables[0].Value, Variant(QStringLiteral("st")));
    EXPECT_EQ(frame.StackTop, 0);
    // One entry although the original stack had two: StackTop 0 limits the stored entries to the
    // first.
    ASSERT_EQ(frame.ValueStack.size(), 1u);
    EXPECT_EQ(frame.ValueStack[0].Container, 25);
}

TEST_F(SavedRecordsTest, LerpRoundTrips) {
    const Bytes first = Write(SampleLerp());
    ByteStream stream(first);
    Lerp read;
    ReadLerp(stream, FormatVersion, read);
    EXPECT_TRUE(stream.atEnd());
    // Writing the read record again covers the fields that are not compared one by one below.
    EXPECT_TRUE(SameBytes(Write(read), first));
    EXPECT_EQ(read.LerpSymbol, beta);
    EXPECT_EQ(read.Duration, 900);
}

TEST_F(SavedRecordsTest, SymbolsAreInternedAgainInAnotherTableOrder) {
    // Both records are written while the table still holds the first order, since their symbol
    // numbers are valid only there.
    const Bytes bytes = Write(SampleCallBack());
    const Bytes lerpBytes = Write(SampleLerp());
    // A session that met these names in another order.
    Symbols.ShrinkForTests(builtInCount);
    InternSymbol(QStringLiteral("Zeta"));
    const int32_t gammaNow = InternSymbol(QStringLiteral("Gamma"));
    const int32_t betaNow = InternSymbol(QStringLiteral("Beta"));
    // If a number had stayed the same, the checks below would also pass for a reader that kept
    // stale numbers. The order is now Zeta, Gamma, Beta instead of Alpha, Beta, Gamma.
    ASSERT_NE(betaNow, beta);
    ASSERT_NE(gammaNow, gamma);
    const CallBack read = ReadBack(bytes, FormatVersion);
    EXPECT_EQ(read.SavedFrames[0].StaticVariables[0].Symbol, betaNow);
    EXPECT_EQ(read.SavedFrames[0].Parameters[0].Symbol, gammaNow);
    // Alpha was not interned again by the test, so the read itself has to add it. With no number
    // to compare against, the name is looked up.
    EXPECT_EQ(SymbolName(read.SavedFrames[0].LocalVariables[0].Symbol), QStringLiteral("Alpha"));
    ByteStream stream(lerpBytes);
    Lerp lerp;
    ReadLerp(stream, FormatVersion, lerp);
    EXPECT_EQ(lerp.LerpSymbol, betaNow);
}

TEST_F(SavedRecordsTest, MemoryValueKeepsItsTypeOnly) {
    struct Case {
        Variant value;
        Variant::Type type;
    };
    const Case cases[] = {{Variant(QStringLiteral("text")), Variant::String},
                          {Variant(1.5), Variant::Double},
                          {Variant(true), Variant::Boolean},
                          {Variant(), Variant::Empty},
                          {Variant(std::vector<int32_t>{1, 2}), Variant::LongArray}};
    for (const Case& c : cases) {
        CallBack callBack = SampleCallBack();
        callBack.SavedFrames[0].MemoryValue = c.value;
        const CallBack read = ReadBack(Write(callBack), FormatVersion);
        EXPECT_EQ(read.SavedFrames[0].MemoryValue.type(), c.type);
        // The value itself must be gone: neither 1.5 nor true may come back. An empty value is
        // exempt, because it equals its own emptied form.
        EXPECT_FALSE(read.SavedFrames[0].MemoryValue == c.value && !c.value.isEmpty());
    }
}

// The tail of a frame as every version from 100426 stores it, before 100493.
ByteBuilder& OldFrameState(ByteBuilder& b, int32_t mapIndex) {
    // The builder is changed in place and returned, so that a caller can append what its version
    // stores next, such as the parameters from 100493.
    b.Long(mapIndex, "MapIndex");
    for (int32_t r = 1; r <= 5; ++r) b.Long(100 + r, "Related");
    // This head is read as type Integer, unlike the 3 of the Long in SampleCallBackBytes, and no
    // value follows it.
    b.Raw({2, 0, 0, 0}, "MemoryValue head");
    b.Long(0, "locals").Text(QStringLiteral("Alpha")).TaggedLong(31);
    b.Long(-1, "statics");
    return b;
}

TEST_F(SavedRecordsTest, Version100500HoldsOneFrameWithItsSpareAfterTheWaitFlags) {
    ByteBuilder b;
    // Here the frame is not an array element: its first four Longs open the record, then come the
    // wait values, then the rest of the frame. No frame count is stored, so the reader has to
    // supply the single frame itself.
    b.Long(3, "OwnerKind").Long(41, "OwnerIndex").Long(42, "ScriptIndex").Long(43, "StatementIndex");
    b.Byte(0, "CallBackMode").Long(100, "WaitTime").Byte(0, "ControlState").Long(-1, "controls");
    // WaitMap 46 and the frame's MapIndex 47 differ, so that taking one for the other shows.
    b.Long(44, "WaitActor").Long(1, "WaitFlags").Long(45, "Spare").Long(46, "WaitMap").Byte(1, "IsPausedCopy");
    OldFrameState(b, 47).Long(-1, "parameters");
    const CallBack read = ReadBack(b.bytes(), 100500);
    ASSERT_EQ(read.SavedFrames.size(), 1u);
    const CallFrame& frame = read.SavedFrames[0];
    EXPECT_EQ(frame.OwnerIndex, 41);
    EXPECT_EQ(frame.StatementIndex, 43);
    EXPECT_EQ(frame.Spare, 45);
    EXPECT_EQ(read.WaitFlags, 1);
    EXPECT_EQ(read.WaitMap, 46);
    EXPECT_EQ(read.IsPausedCopy, 1);
    // This version stores neither of the two fields, and the reader has to give them -1, not 0.
    EXPECT_EQ(read.WaitDisplayField, -1);
    EXPECT_EQ(read.WaitPanField, -1);
    EXPECT_EQ(frame.MapIndex, 47);
    EXPECT_EQ(frame.Related[4], 105);
    EXPECT_EQ(frame.MemoryValue.type(), Variant::Integer);
    ASSERT_EQ(frame.LocalVariables.size(), 1u);
    EXPECT_EQ(frame.LocalVariables[0].Value, Variant(int32_t(31)));
    // Without stored evaluation state the value stack is empty, and -1 is the top of an empty
    // stack.
    EXPECT_EQ(frame.StackTop, -1);
    EXPECT_EQ(frame.TokenIndex, 0);
}

TEST_F(SavedRecordsTest, OlderSavesTakeTheirDefaults) {
    // 100450: no paused copy, no parameters, WaitMap from the first frame.
    ByteBuilder old;
    old.Long(1).Long(2).Long(3).Long(4);
    // In order: CallBackMode, WaitTime, ControlState, no controls, WaitActor, WaitFlags and Spare.
    // The frame's MapIndex follows at once, as neither WaitMap nor IsPausedCopy is stored yet.
    old.Byte(1).Long(0).Byte(0).Long(-1).Long(5).Long(0).Long(6, "Spare");
    OldFrameState(old, 77);
    const CallBack read = ReadBack(old.bytes(), 100450);
    EXPECT_EQ(read.WaitMap, 77);
    EXPECT_EQ(read.IsPausedCopy, 0);
    EXPECT_TRUE(read.SavedFrames[0].Parameters.empty());
    EXPECT_EQ(read.SavedFrames[0].LocalVariables.size(), 1u);

    // 100420: no variables at all.
    ByteBuilder older;
    older.Long(1).Long(2).Long(3).Long(4);
    older.Byte(1).Long(0).Byte(0).Long(-1).Long(5).Long(0).Long(6, "Spare");
    older.Long(78, "MapIndex");
    // The five Related values; the memory value head after them ends the record. The end check in
    // ReadBack and the truncation error of the reader together show that no variable arrays are
    // looked for.
    for (int r = 0; r < 5; ++r) older.Long(-1);
    older.Raw({0, 0, 0, 0});
    const CallBack oldest = ReadBack(older.bytes(), 100420);
    EXPECT_EQ(oldest.WaitMap, 78);
    EXPECT_TRUE(oldest.SavedFrames[0].LocalVariables.empty());
    EXPECT_TRUE(oldest.SavedFrames[0].StaticVariables.empty());

    // 100698: several frames, no evaluation state.
    ByteBuilder framed;
    framed.Byte(1).Long(2500).Byte(3).Long(-1).Long(4).Long(5).Long(6).Long(32).Long(9).Byte(0);
    // An upper bound of 1 announces two frames. Their OwnerIndex values, 11 and 12, tell them
    // apart.
    framed.Long(1, "frames bound");
    for (int f = 0; f < 2; ++f) {
        framed.Long(3).Long(11 + f).Long(12).Long(13).Long(14);
        OldFrameState(framed, 15).Long(-1, "parameters");
    }
    const CallBack read698 = ReadBack(framed.bytes(), 100698);
    ASSERT_EQ(read698.SavedFrames.size(), 2u);
    EXPECT_EQ(read698.SavedFrames[1].OwnerIndex, 12);
    EXPECT_EQ(read698.SavedFrames[1].StackTop, -1);
    EXPECT_EQ(read698.WaitMap, 9);
}

TEST_F(SavedRecordsTest, DamagedRecordsFailWithoutReadingPastTheirBytes) {
    const Bytes good = Write(SampleCallBack());
    // Every proper prefix is tried, from no bytes at all to all but the last. The record's final
    // Long ends the buffer, so each prefix lacks something the reader needs.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const Bytes truncated(good.begin(), good.begin() + std::ptrdiff_t(cut));
        ByteStream stream(truncated);
        CallBack callBack;
        EXPECT_THROW(ReadCallBack(stream, FormatVersion, callBack), Error) << "cut at " << cut;
    }
    // A frame count and a stack top far beyond the bytes left.
    ByteBuilder huge;
    // Valid up to the frame bound, which announces 0x7FFFFFF1 frames. The reader has to refuse it
    // with an Error; a std::bad_alloc from trying to make room for them would not meet the
    // expectation.
    huge.Byte(0).Long(0).Byte(0).Long(-1).Long(0).Long(0).Long(0).Long(0).Long(0).Byte(0).Long(0x7FFFFFF0);
    ByteStream stream(huge.bytes());
    CallBack callBack;
    EXPECT_THROW(ReadCallBack(stream, FormatVersion, callBack), Error);
    Bytes stack = good;
    // StackTop is the Long before the last entry (type, tagged Long, container).
    const size_t stackTopAt = stack.size() - (4 + 17 + 4) - 4;
    // Byte 3 is the highest of a little-endian Long, so StackTop goes from 0 to 0x40000000 while
    // only one entry follows.
    stack[stackTopAt + 3] = 0x40;
    ByteStream bigStack(stack);
    EXPECT_THROW(ReadCallBack(bigStack, FormatVersion, callBack), Error);
    // An unknown type code of the memory value.
    Bytes memory = good;
    // Adds up the bytes before the head: 18 up to the end of the controls, 25 for the four wait
    // Longs, WaitMap, IsPausedCopy and the frame bound, 24 for the frame's six Longs and 20 for
    // Related, which makes 87. A field added in front of the head changes this sum.
    const size_t headAt = 1 + 4 + 1 + 12 + 4 * 4 + 4 + 1 + 4 + 6 * 4 + 20;
    memory[headAt] = 0x7F;
    ByteStream badMemory(memory);
    EXPECT_THROW(ReadCallBack(badMemory, FormatVersion, callBack), Error);
}


// ---------------------------------------------------------------- each gate at its own version

// A waiting script with one frame as version v stores it: from 100502 the
// wait values before every frame, before that one frame around them.
ByteBuilder CallBackOfVersion(int32_t v) {
    ByteBuilder b;
    // Shared by both arrangements, because the frame ends alike in them. It captures the builder
    // by reference and appends wherever that stands when it is called.
    auto frameTail = [&] {
        b.Long(15, "MapIndex");
        for (int32_t r = 1; r <= 5; ++r) b.Long(100 + r, "Related");
        b.Raw({2, 0, 0, 0}, "MemoryValue head");
        if (v >= 100426) b.Long(0, "locals").Text(QStringLiteral("Alpha")).TaggedLong(31).Long(-1, "statics");
        if (v >= 100493) b.Long(0, "parameters").Text(QStringLiteral("Gamma")).TaggedLong(22);
    };
    if (v < 100502) {
        b.Long(3, "OwnerKind").Long(11, "OwnerIndex").Long(12, "ScriptIndex").Long(13, "StatementIndex");
        b.Byte(1, "CallBackMode").Long(2500, "WaitTime").Byte(3, "ControlState").Long(-1, "controls");
        // Spare comes after the wait flags in this arrangement; from 100502 it follows the frame's
        // own StatementIndex.
        b.Long(4, "WaitActor").Long(32, "WaitFlags").Long(14, "Spare");
        if (v >= 100468) b.Long(9, "WaitMap");
        if (v >= 100496) b.Byte(1, "IsPausedCopy");
        frameTail();
        return b;
    }
    b.Byte(1, "CallBackMode").Long(2500, "WaitTime").Byte(3, "ControlState").Long(-1, "controls");
    b.Long(4, "WaitActor");
    // Both optional Longs sit between WaitActor and WaitFlags. A record of version 100600, for
    // example, has only the first.
    if (v >= 100587) b.Long(5, "WaitDisplayField");
    if (v >= 100675) b.Long(6, "WaitPanField");
    b.Long(32, "WaitFlags").Long(9, "WaitMap").Byte(1, "IsPausedCopy").Long(0, "frames bound");
    b.Long(3, "OwnerKind").Long(11, "OwnerIndex").Long(12, "ScriptIndex").Long(13, "StatementIndex");
    b.Long(14, "Spare");
    frameTail();
    // The evaluation state closes the frame; StackTop 0 announces the one entry after it.
    if (v >= 100699) {
        b.Long(23, "TokenIndex").Byte(1, "Assigning").Long(0, "StackTop");
        b.Long(7, "ObjectType").TaggedLong(24, "Value").Long(25, "Container");
    }
    return b;
}

TEST_F(SavedRecordsTest, EachGateReadsItsNewFormAtItsOwnVersion) {
    // Each row reads a record of exactly the first version that has the new form, where a gate set
    // one version too late would give a default or lose its place in the bytes. The expected
    // values differ from the fallbacks: WaitMap is 9, while the frame's MapIndex, which older
    // versions use for it, is 15.
    const struct {
        int32_t version;
        const char* field;
        // Captureless lambdas convert to this pointer type, and a double holds the small counts
        // and Longs compared here exactly.
        double (*value)(const CallBack&);
        double expected;
    } gates[] = {
        {100426, "LocalVariables", [](const CallBack& c) { return double(c.SavedFrames.at(0).LocalVariables.size()); },
         1},
        {100468, "WaitMap", [](const CallBack& c) { return double(c.WaitMap); }, 9},
        {100493, "Parameters", [](const CallBack& c) { return double(c.SavedFrames.at(0).Parameters.size()); }, 1},
        {100496, "IsPausedCopy", [](const CallBack& c) { return double(c.IsPausedCopy); }, 1},
        {100502, "Spare", [](const CallBack& c) { return double(c.SavedFrames.at(0).Spare); }, 14},
        {100587, "WaitDisplayField", [](const CallBack& c) { return double(c.WaitDisplayField); }, 5},
        {100675, "WaitPanField", [](const CallBack& c) { return double(c.WaitPanField); }, 6},
        {100699, "TokenIndex", [](const CallBack& c) { return double(c.SavedFrames.at(0).TokenIndex); }, 23},
    };
    for (const auto& row : gates) {
        SCOPED_TRACE(row.field);
        SCOPED_TRACE(row.version);
        // An Error becomes a failure of its own row, so that the remaining gates are still
        // checked.
        try {
            EXPECT_EQ(row.value(ReadBack(CallBackOfVersion(row.version).bytes(), row.version)), row.expected);
        } catch (const Error& error) {
            ADD_FAILURE() << error.text.toStdString();
        }
    }
}

}  // namespace
}  // namespace tk
