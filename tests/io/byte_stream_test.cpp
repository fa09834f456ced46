/*
 * Tests for the binary reader and writer ByteStream: values are written to a growing buffer or
 * read from prepared bytes, and the result is compared with byte sequences built by hand through
 * ByteBuilder. The case tables for variants and graphics serve twice, first for the round trips
 * and later as the valid blocks that the truncation test cuts at each length. One cursor serves
 * both reading and writing, so a test that reads back from the stream it wrote sets the cursor
 * back first. Trim comes before a look at the finished buffer, since growth can leave spare room
 * behind the written bytes. Refused input is expected as an Error, and many tests also pin where
 * the cursor stands afterwards.
 */
#include "engine/io/byte_stream.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::Hex;
using testing::SameBytes;
using testing::SameLayout;

// Gives each write a new stream, so the returned bytes start at offset 0 and hold nothing from an
// earlier case. Without Trim the comparison would also see the room reserved by growth.
Bytes Written(const std::function<void(ByteStream&)>& write) {
    ByteStream s;
    write(s);
    s.Trim();
    return s.buffer;
}

// ---------------------------------------------------------------- values

Variant FromRawBytes(const Bytes& b) {
    // A refused raw form is reported with EXPECT_TRUE, since the fatal ASSERT macros cannot be
    // used in a function that returns a value; the table is then still built, with whatever v
    // holds.
    Variant v;
    EXPECT_TRUE(Variant::FromRaw(b.data(), v));
    return v;
}

// One value and its exact stored form. The pair is checked in both directions, so stored has to be
// the complete block, including the leading tag byte.
struct VariantCase {
    const char* name;
    Variant value;
    Bytes stored;
};

std::vector<VariantCase> VariantCases() {
    // Built as a raw 16-byte form because the table needs exact control of its fields: 2 bytes of
    // type code, two single bytes, a 4-byte Long and an 8-byte Currency.
    const Bytes decimal =
        ByteBuilder().Integer(int16_t(Variant::Decimal)).Byte(2).Byte(0x80).Long(7).Currency(12345).bytes();
    // The six bytes before and after the value 5 carry 0xCC and 0xEE instead of zeros. A reader
    // that kept only type and value would lose them and fail when the variant is written again.
    const Bytes oddReserved =
        ByteBuilder().Integer(int16_t(Variant::Integer)).Fill(0xCC, 6).Integer(5).Fill(0xEE, 6).bytes();
    // The first byte chooses the form: 1 is followed by a 16-byte raw value, 0 by a text, 8 by a
    // text array and 3 by a Long array. Arrays store their upper bound, not their count, so three
    // elements give 2 and an empty array gives -1. A text stores its length in bytes, so "abc"
    // gives 6. The Double row spells out its raw form field by field: two bytes of code, six
    // zeros, eight bytes of value.
    return {
        {"Empty", Variant(), ByteBuilder().Byte(1).RawValue(0, 0, 0).bytes()},
        {"Null", Variant::MakeNull(), ByteBuilder().Byte(1).RawValue(1, 0, 0).bytes()},
        {"Integer", Variant(int16_t(-2)), ByteBuilder().Byte(1).RawValue(2, 0xFFFE, 2).bytes()},
        {"Long", Variant(int32_t(-100000)), ByteBuilder().Byte(1).RawValue(3, uint32_t(-100000), 4).bytes()},
        {"Single", Variant(2.5f), ByteBuilder().Byte(1).RawValue(4, std::bit_cast<uint32_t>(2.5f), 4).bytes()},
        {"Double 1.5", Variant(1.5), ByteBuilder().Byte(1).Byte(0x05).Byte(0x00).Fill(0, 6).Double(1.5).bytes()},
        {"Currency", Variant::MakeCurrency(-125000), ByteBuilder().Byte(1).RawValue(6, uint64_t(-125000), 8).bytes()},
        {"Date", Variant::MakeDate(45000.25),
         ByteBuilder().Byte(1).RawValue(7, std::bit_cast<uint64_t>(45000.25), 8).bytes()},
        {"ErrorCode", Variant::MakeError(0x800A000D), ByteBuilder().Byte(1).RawValue(10, 0x800A000D, 4).bytes()},
        {"Boolean true", Variant(true), ByteBuilder().Byte(1).RawValue(11, 0xFFFF, 2).bytes()},
        {"Boolean false", Variant(false), ByteBuilder().Byte(1).RawValue(11, 0, 2).bytes()},
        {"Decimal", FromRawBytes(decimal), ByteBuilder().Byte(1).Raw(decimal).bytes()},
        {"Byte", Variant(uint8_t(200)), ByteBuilder().Byte(1).RawValue(17, 200, 1).bytes()},
        {"reserved bytes kept", FromRawBytes(oddReserved), ByteBuilder().Byte(1).Raw(oddReserved).bytes()},
        {"text abc", Variant("abc"),
         ByteBuilder().Byte(0).Long(6).Byte('a').Byte(0).Byte('b').Byte(0).Byte('c').Byte(0).bytes()},
        {"empty text", Variant(QString()), ByteBuilder().Byte(0).Long(0).bytes()},
        {"non-Latin text", Variant(QString::fromUtf16(u"\u00e9\U0001F600")),
         ByteBuilder().Byte(0).Text(QString::fromUtf16(u"\u00e9\U0001F600")).bytes()},
        {"text array", Variant(std::vector<QString>{"a", "", "xyz"}),
         ByteBuilder().Byte(8).Long(2).Text("a").Text("").Text("xyz").bytes()},
        {"Long array", Variant(std::vector<int32_t>{1, -1, 0x7FFFFFFF}),
         ByteBuilder().Byte(3).Long(2).Long(1).Long(-1).Long(0x7FFFFFFF).bytes()},
        {"empty Long array", Variant(std::vector<int32_t>{}), ByteBuilder().Byte(3).Long(-1).bytes()},
        {"empty text array", Variant(std::vector<QString>{}), ByteBuilder().Byte(8).Long(-1).bytes()},
    };
}

// Three passes per case: value to bytes, bytes to value, and the value just read to bytes again.
TEST(ByteStreamVariant, EveryKindWritesItsGoldenBytesAndReadsBack) {
    for (const VariantCase& c : VariantCases()) {
        SCOPED_TRACE(c.name);
        const Bytes written = Written([&](ByteStream& s) { s.WriteVariant(c.value); });
        EXPECT_TRUE(SameBytes(written, c.stored));

        ByteStream in(c.stored);
        // Starts out as a text array so that a read which leaves part of the old content in place
        // shows up, above all for Empty and Null.
        Variant read(std::vector<QString>{"stale"});
        in.ReadVariant(read);
        // The reader has to consume the block exactly, or the next field in a file would be read
        // from the wrong offset.
        EXPECT_EQ(in.cursor, static_cast<int64_t>(c.stored.size()));
        EXPECT_TRUE(read == c.value);
        EXPECT_EQ(read.type(), c.value.type());

        // Catches details the equality operator may not compare, such as the reserved bytes,
        // because the stored form has to come out identical.
        const Bytes again = Written([&](ByteStream& s) { s.WriteVariant(read); });
        EXPECT_TRUE(SameBytes(again, c.stored));
    }
}

// A raw form is a copy of bytes, so a type whose value is a reference cannot be taken from it.
// Each code here follows tag 1 and has a full raw value behind it, so the refusal comes from the
// code and not from missing bytes.
TEST(ByteStreamVariant, StoredFormsThatWouldHoldReferencesAreRefused) {
    // 8 text, 9 and 13 object references, 12 nested variant, 16/18/19/20
    // unknown here, array and by-reference flags.
    for (uint16_t code : {8, 9, 12, 13, 16, 18, 19, 20, 0x2002, 0x2003, 0x4003, 0xFFFF}) {
        SCOPED_TRACE(code);
        ByteStream in(ByteBuilder().Byte(1).RawValue(code, 0x1234, 8).bytes());
        Variant read("before");
        try {
            in.ReadVariant(read);
            // FAIL returns from the test function, so the first accepted code ends the whole loop.
            FAIL() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.number, -1);
            EXPECT_EQ(e.text, "Unsupported variant to read.");
        }
        // The target held text before the call; a refused read must not leave it as text.
        EXPECT_FALSE(read.isText());
    }
}

TEST(ByteStreamVariant, UnknownArrayTagsAreRefusedAfterTheBound) {
    // The bounds differ on purpose, including -1 for an empty array, to show that the tag alone
    // decides. The 16 filler bytes rule out a failure for lack of input.
    for (auto [tag, bound] : std::vector<std::pair<uint8_t, int32_t>>{{2, 0}, {5, -1}, {17, 3}, {255, -1}}) {
        SCOPED_TRACE(int(tag));
        ByteStream in(ByteBuilder().Byte(tag).Long(bound).Fill(0, 16).bytes());
        Variant read;
        try {
            in.ReadVariant(read);
            FAIL() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.text, "Unsupported variant to read.");
        }
        // One tag byte plus the four bytes of the bound: the bound has been consumed when the tag
        // is refused.
        EXPECT_EQ(in.cursor, 5);
    }
}

// ---------------------------------------------------------------- texts

TEST(ByteStreamText, EmptyTextIsFourZeroBytesAndReadsAtTheVeryEnd) {
    EXPECT_EQ(Hex(Written([](ByteStream& s) { s.WriteString(QString()); })), "00 00 00 00 ");
    // The buffer ends right behind the length, so reading zero characters there must not count as
    // reading past the end.
    ByteStream in(ByteBuilder().Long(0).bytes());
    EXPECT_EQ(in.ReadString(), QString());
    EXPECT_EQ(in.cursor, 4);
    EXPECT_TRUE(in.atEnd());
}

TEST(ByteStreamText, OddLengthFailsWithTheCursorAfterTheLength) {
    // Characters take two bytes each, so a length of 3 cannot be a text. Eight bytes follow,
    // enough for the length, which leaves oddness as the only reason to fail.
    ByteStream in(ByteBuilder().Long(3).Fill('x', 8).bytes());
    try {
        in.ReadString();
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number, -1);
        EXPECT_EQ(e.text, "Invalid string data.");
    }
    // The length has been read, the characters have not.
    EXPECT_EQ(in.cursor, 4);
}

TEST(ByteStreamText, LargeTextIsWrittenWhole) {
    const QString big(3 * 1024 * 1024, QChar(u'\u4e2d'));  // 6 MB stored
    ByteStream s;
    s.WriteString(big);
    // A value behind the text shows that both writing and reading leave the cursor exactly at the
    // end of the large block.
    s.WriteLong(77);
    s.Trim();
    // Four bytes of length, two bytes for each of the 3 * 1024 * 1024 characters, and four bytes
    // for the Long.
    EXPECT_EQ(s.buffer.size(), 4u + 6u * 1024 * 1024 + 4u);
    s.cursor = 0;
    EXPECT_EQ(s.ReadString(), big);
    EXPECT_EQ(s.ReadLong(), 77);
}

// ---------------------------------------------------------------- raw values

TEST(ByteStreamRaw, ValuesAreLittleEndianWithoutPaddingAndWritesGrow) {
    UniqueId id;
    // Sixteen different bytes, so that a swapped or dropped byte of the id cannot go unnoticed.
    for (int i = 0; i < 16; ++i) id.bytes[i] = static_cast<uint8_t>(i + 1);
    const CollisionBox box{1, 2, 3, 4, 5, 6};
    const Bytes written = Written([&](ByteStream& s) {
        s.WriteByte(0xFE);
        s.WriteInteger(-2);
        s.WriteLong(0x01020304);
        s.WriteSingle(1.0f);
        s.WriteDouble(-2.0);
        s.WriteBoolean(true);
        s.WriteBoolean(false);
        s.WriteUniqueId(id);
        s.WriteBox(box);
    });
    // The expected layout has no gaps: 1 + 2 + 4 + 4 + 8 + 2 + 2 + 16 + 24 = 63 bytes. A Boolean
    // takes two bytes, -1 for true and 0 for false, and the box is six Longs in field order.
    ByteBuilder b;
    b.Byte(0xFE).Integer(-2).Long(0x01020304).Single(1.0f).Double(-2.0).Integer(-1).Integer(0);
    b.Id(id);
    for (int v = 1; v <= 6; ++v) b.Long(v);
    EXPECT_TRUE(SameLayout(written, b));

    // Reads from the hand-built bytes instead of the written ones, so a mistake shared by writer
    // and reader cannot hide itself.
    ByteStream in(b.bytes());
    EXPECT_EQ(in.ReadByte(), 0xFE);
    EXPECT_EQ(in.ReadInteger(), -2);
    EXPECT_EQ(in.ReadLong(), 0x01020304);
    EXPECT_EQ(in.ReadSingle(), 1.0f);
    EXPECT_EQ(in.ReadDouble(), -2.0);
    EXPECT_TRUE(in.ReadBoolean());
    EXPECT_FALSE(in.ReadBoolean());
    EXPECT_EQ(in.ReadUniqueId(), id);
    EXPECT_EQ(in.ReadBox(), box);
    EXPECT_TRUE(in.atEnd());
}

TEST(ByteStreamRaw, AnyNonZeroIntegerReadsAsTrue) {
    // 0x100 is stored as 00 01. A reader that tested only the first byte would take it for false.
    ByteStream in(ByteBuilder().Integer(1).Integer(0x100).bytes());
    EXPECT_TRUE(in.ReadBoolean());
    EXPECT_TRUE(in.ReadBoolean());
}

// Writes that grow the buffer, in small steps and by large blocks, at the end
// and from a cursor set back into it: the bytes are the same either way.
TEST(ByteStreamRaw, GrowingWritesLandWhereTheCursorIs) {
    Bytes block(200000);
    // Since 7 is odd, the pattern repeats only after 256 bytes, so a block shifted by a smaller
    // distance differs from the expected one.
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7 + 1);
    // The prefix counts Longs but the rewind counts bytes: 1000 Longs are 4000 bytes, and going
    // back 300 puts the start of the block at 3700, inside the written part.
    const struct {
        const char* what;
        int64_t prefix;  // Longs written first
        int64_t rewind;  // bytes the cursor goes back before the block
    } cases[] = {{"block at the very start", 0, 0},
                 {"block after small writes", 1000, 0},
                 {"block from inside the written part", 1000, 300},
                 {"block from inside a grown buffer", 70000, 4}};
    for (const auto& c : cases) {
        ByteStream s;
        Bytes expected;
        for (int64_t i = 0; i < c.prefix; ++i) {
            s.WriteLong(int32_t(i));
            // The model is built byte by byte, low byte first, without using the stream under
            // test.
            for (int k = 0; k < 4; ++k) expected.push_back(uint8_t(uint32_t(i) >> (8 * k)));
        }
        s.cursor -= c.rewind;
        // The model drops the bytes the block will overwrite. This is valid because the block is
        // longer than any rewind here and so covers the whole dropped tail.
        expected.resize(expected.size() - size_t(c.rewind));
        s.WriteArray(block);
        expected.insert(expected.end(), block.begin(), block.end());
        // Small writes right after the block check that the growth left the cursor and the free
        // room in a state the next write can use.
        for (int i = 0; i < 10; ++i) {
            s.WriteByte(uint8_t(0xC0 + i));
            expected.push_back(uint8_t(0xC0 + i));
        }
        // Compared before Trim, so the cursor is checked as the writes left it.
        EXPECT_EQ(s.cursor, int64_t(expected.size())) << c.what;
        s.Trim();
        EXPECT_EQ(s.buffer, expected) << c.what;
    }
}

TEST(ByteStreamRaw, BlockLargerThanAnyFreeRoomIsWritten) {
    // A block far larger than the four bytes already written, with an uneven size, so that one
    // write has to make room for all of it at once.
    const Bytes grid(5 * 1024 * 1024 + 3, 0x5A);
    ByteStream s;
    s.WriteLong(1);
    s.WriteArray(grid);
    EXPECT_EQ(s.cursor, 4 + static_cast<int64_t>(grid.size()));
    s.Trim();
    EXPECT_EQ(s.buffer.size(), grid.size() + 4);
    EXPECT_EQ(s.buffer.back(), 0x5A);
}

// Runs store and read the same bytes as single calls, at the cursor, and
// move the cursor once by what they wrote or read.
TEST(ByteStreamRun, RunsWriteAndReadWhatSingleCallsDo) {
    // The third case starts at 20 - 17 = 3 and stores 23 bytes, ending at 26: it overwrites old
    // bytes and passes the old end within a single run.
    const struct {
        const char* what;
        int64_t prefix;  // bytes written before the run
        int64_t rewind;  // bytes the cursor goes back before the run
    } cases[] = {{"at the start", 0, 0}, {"after a write", 3, 0}, {"inside the written part", 20, 17},
                 {"across a growth", 70000, 0}};
    for (const auto& c : cases) {
        // Both streams get the same prefix and rewind; one then uses single calls and the other a
        // run, so the first is the reference for the second.
        ByteStream single, run;
        for (int64_t i = 0; i < c.prefix; ++i) {
            single.WriteByte(uint8_t(i + 1));
            run.WriteByte(uint8_t(i + 1));
        }
        single.cursor -= c.rewind;
        run.cursor -= c.rewind;
        single.WriteByte(0xFE);
        single.WriteInteger(-2);
        single.WriteLong(0x01020304);
        single.WriteSingle(1.5f);
        single.WriteDouble(-2.25);
        single.WriteBoolean(true);
        single.WriteBoolean(false);
        const int64_t start = run.cursor;
        {
            // The room is the exact sum of the stores below: 1 + 2 + 4 + 4 + 8 + 2 + 2 = 23 bytes.
            ByteStream::WriteRun w(run, 23);
            w.Byte(0xFE);
            w.Integer(-2);
            w.Long(0x01020304);
            w.Single(1.5f);
            w.Double(-2.25);
            w.Boolean(true);
            w.Boolean(false);
            // While the run exists the stream's cursor stays where it was. It moves when the run
            // goes out of scope, so the stream's cursor must not be relied on inside the block.
            EXPECT_EQ(run.cursor, start) << c.what;
        }
        EXPECT_EQ(run.cursor, single.cursor) << c.what;
        EXPECT_EQ(run.cursor, start + 23) << c.what;
        single.Trim();
        run.Trim();
        EXPECT_EQ(run.buffer, single.buffer) << c.what;

        // Back to where the run began, to read the same 23 bytes through a ReadRun.
        run.cursor = start;
        {
            ByteStream::ReadRun r(run, 23);
            EXPECT_EQ(r.Byte(), 0xFE) << c.what;
            EXPECT_EQ(r.Integer(), -2) << c.what;
            EXPECT_EQ(r.Long(), 0x01020304) << c.what;
            EXPECT_EQ(r.Single(), 1.5f) << c.what;
            EXPECT_EQ(r.Double(), -2.25) << c.what;
            EXPECT_TRUE(r.Boolean()) << c.what;
            EXPECT_FALSE(r.Boolean()) << c.what;
        }
        EXPECT_EQ(run.cursor, start + 23) << c.what;
    }
}

// A run shorter than its room moves the cursor only by what it did; a
// store or read beyond the room fails and leaves the bytes after it alone.
TEST(ByteStreamRun, ARunStaysInsideItsRoom) {
    // The 0xAA filler on both sides of the room makes a stray store visible.
    ByteStream s(Bytes(12, 0xAA));
    s.cursor = 2;
    {
        ByteStream::WriteRun w(s, 6);
        w.Long(0x11223344);
        w.Integer(0x5566);
        // Long and Integer have used up the six bytes of room. The buffer still has bytes behind
        // them, so it is the room that refuses this store, not the end of the buffer.
        EXPECT_THROW(w.Byte(0x77), Error);
    }
    EXPECT_EQ(s.cursor, 8);
    EXPECT_EQ(s.buffer, (Bytes{0xAA, 0xAA, 0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0xAA, 0xAA, 0xAA, 0xAA}));
    {
        ByteStream::WriteRun w(s, 3);
        w.Byte(1);
        const uint8_t two[2] = {2, 3};
        // A negative size is refused without using up room, which is why the two bytes still fit
        // afterwards: 1 + 2 = 3.
        EXPECT_THROW(w.Raw(two, -1), Error);
        w.Raw(two, 2);
    }
    EXPECT_EQ(s.cursor, 11);

    s.cursor = 2;
    {
        ByteStream::ReadRun r(s, 4);
        EXPECT_EQ(r.Integer(), 0x3344);
        // Two bytes of room are left and a Long needs four. The refusal leaves the run's position
        // alone, so the next Integer reads 22 11 as 0x1122.
        EXPECT_THROW(r.Long(), Error);
        EXPECT_EQ(r.Integer(), 0x1122);
    }
    EXPECT_EQ(s.cursor, 6);
    try {
        // The room covers offsets 6 to 11. The first Long ends at 10 and the second lacks two
        // bytes, so the message names offset 10, the place of the failed read within the stream.
        ByteStream::ReadRun r(s, 6);
        r.Long();
        r.Long();
        ADD_FAILURE() << "a read past the room was not refused";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text.contains(QLatin1String("offset 10"))) << e.text.toStdString();
    }
}

// The text of the error work raises, empty when it raises none.
template <typename Work>
QString FailureOf(Work work) {
    try {
        work();
    } catch (const Error& e) {
        return e.text;
    }
    return QString();
}

// Longs moved in bulk store and read what a Long at a time does: a room
// that holds them all takes them, one a byte short fails at the last Long,
// with the same text, the same bytes stored before it and the same cursor.
TEST(ByteStreamRun, LongsInBulkMatchLongsOneByOne) {
    // Includes both ends of the 32-bit range. The smallest value is written as a subtraction
    // because its magnitude does not fit a positive int.
    const std::vector<int32_t> values = {0x01020304, -2, 0x7FFFFFFF, -0x7FFFFFFF - 1, 5};
    struct Case {
        int64_t room;
        int64_t count;
    };
    // Rooms of 20, 19, 16, 3 and 0 bytes for five Longs hold five, four, four, none and none of
    // them. Counts of 0 and -1 move nothing and must not fail.
    for (const Case c : {Case{20, 5}, Case{19, 5}, Case{16, 5}, Case{3, 5}, Case{0, 5}, Case{20, 0}, Case{20, -1}}) {
        const auto what = QStringLiteral("room %1, %2 Longs").arg(c.room).arg(c.count).toStdString();
        auto write = [&](bool bulk, QString& failure) {
            ByteStream s(Bytes(24, 0xAA));
            // An odd start offset makes the Longs unaligned, and leaves filler bytes before and
            // after the at most 20 bytes stored.
            s.cursor = 1;
            failure = FailureOf([&] {
                ByteStream::WriteRun w(s, c.room);
                if (bulk) {
                    w.Longs(values.data(), c.count);
                } else {
                    for (int64_t i = 0; i < c.count; ++i) w.Long(values[size_t(i)]);
                }
            });
            // By now the run has been destroyed, also when a store threw, so the returned cursor
            // includes the Longs stored before the failure.
            return s;
        };
        QString bulkFailure, eachFailure;
        const ByteStream bulk = write(true, bulkFailure), each = write(false, eachFailure);
        EXPECT_EQ(bulk.buffer, each.buffer) << what;
        EXPECT_EQ(bulk.cursor, each.cursor) << what;
        EXPECT_EQ(bulkFailure, eachFailure) << what;
        // Failure is expected exactly when the room is too small: 19 is less than 4 * 5 and fails,
        // while a count of -1 is taken as 0 and passes.
        EXPECT_EQ(bulkFailure.isEmpty(), c.room >= 4 * std::max<int64_t>(c.count, 0)) << what;

        auto read = [&](bool bulk, std::vector<int32_t>& into, QString& failure) {
            // The input for both ways of reading comes from the one-by-one writer, so they start
            // from identical bytes. The text this write puts into failure is replaced by that of
            // the read below.
            ByteStream s(write(false, failure).buffer);
            s.cursor = 1;
            failure = FailureOf([&] {
                ByteStream::ReadRun r(s, c.room);
                if (bulk) {
                    r.Longs(into.data(), c.count);
                } else {
                    for (int64_t i = 0; i < c.count; ++i) into[size_t(i)] = r.Long();
                }
            });
            return s.cursor;
        };
        // The 9 marks elements that were not read; both ways have to leave the same ones
        // untouched.
        std::vector<int32_t> bulkRead(values.size(), 9), eachRead(values.size(), 9);
        EXPECT_EQ(read(true, bulkRead, bulkFailure), read(false, eachRead, eachFailure)) << what;
        EXPECT_EQ(bulkRead, eachRead) << what;
        EXPECT_EQ(bulkFailure, eachFailure) << what;
        // Start 1 plus four Longs of four bytes gives offset 17 for the fifth. Four values have
        // arrived and the last element still holds its 9.
        if (c.room == 16) {
            EXPECT_TRUE(bulkFailure.contains(QLatin1String("offset 17"))) << bulkFailure.toStdString();
            EXPECT_EQ(bulkRead, (std::vector<int32_t>{values[0], values[1], values[2], values[3], 9})) << what;
        }
    }
}

// A run needs its whole room: one that would read past the end fails before
// it reads, also by one byte; one that writes grows the buffer first.
TEST(ByteStreamRun, TheRoomIsCheckedAtTheEndItself) {
    // With the cursor at 1, four bytes are left: a room of 4 just fits and 5 is one too many.
    // Creating a run without reading leaves the cursor at 1.
    ByteStream s(Bytes{1, 2, 3, 4, 5});
    s.cursor = 1;
    EXPECT_NO_THROW(ByteStream::ReadRun(s, 4));
    EXPECT_THROW(ByteStream::ReadRun(s, 5), Error);
    EXPECT_THROW(ByteStream::ReadRun(s, -1), Error);
    EXPECT_EQ(s.cursor, 1);
    s.cursor = -1;
    // A cursor before the buffer is refused even for a room of zero bytes, where a check of the
    // size alone would pass.
    EXPECT_THROW(ByteStream::ReadRun(s, 0), Error);
    EXPECT_THROW(ByteStream::WriteRun(s, 1), Error);
    s.cursor = 5;
    {
        // The cursor is at the end of the five bytes, so all four bytes of room come from growth.
        ByteStream::WriteRun w(s, 4);
        w.Long(-1);
    }
    EXPECT_EQ(s.cursor, 9);
    s.Trim();
    EXPECT_EQ(s.buffer, (Bytes{1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// ---------------------------------------------------------------- collision shapes

CollisionShape SampleShape() {
    CollisionShape shape;
    shape.x1 = -4, shape.y1 = 5, shape.x2 = 32, shape.y2 = 33, shape.z1 = -1, shape.z2 = 48;
    shape.points = {{1, 2}, {-3, 4}, {0x7FFFFFFF, -0x7FFFFFFF}};
    shape.polygonHeight = 20;
    shape.rotates = 1;
    return shape;
}

// The six Longs of the box in stored order: x1, y1, x2, y2, z1, z2. The numbers repeat those of
// SampleShape and have to change together with it.
ByteBuilder& ShapeBox(ByteBuilder& b) { return b.Long(-4).Long(5).Long(32).Long(33).Long(-1).Long(48); }
// Stores the bound 2 for three points, then x and y of each: 4 + 3 * 8 = 28 bytes.
ByteBuilder& ShapePoints(ByteBuilder& b) {
    return b.Long(2).Long(1).Long(2).Long(-3).Long(4).Long(0x7FFFFFFF).Long(-0x7FFFFFFF);
}

TEST(ByteStreamShape, CurrentFormIsWrittenAndReadBack) {
    const CollisionShape shape = SampleShape();
    ByteBuilder golden;
    golden.Byte(1);
    ShapePoints(ShapeBox(golden)).Long(20);
    const Bytes written = Written([&](ByteStream& s) { s.WriteCollisionShape(shape); });
    // 33 bytes are fixed: 1 for the flag, 24 for the box, 4 for the point bound and 4 for the
    // height. Three points add 24.
    EXPECT_EQ(written.size(), 33u + 24u);
    EXPECT_TRUE(SameLayout(written, golden));

    for (int32_t version : {100608, 100711}) {
        ByteStream in(written);
        CollisionShape read;
        // An old point that the read has to replace, not append to.
        read.points = {{9, 9}};
        in.ReadCollisionShape(read, version);
        EXPECT_TRUE(read == shape);
        EXPECT_TRUE(in.atEnd());
    }

    // Without points only the fixed part is left.
    CollisionShape plain;
    plain.x2 = 32;
    EXPECT_EQ(Written([&](ByteStream& s) { s.WriteCollisionShape(plain); }).size(), 33u);
}

TEST(ByteStreamShape, OlderVersionsLackTheFlagAndTheHeight) {
    struct Case {
        int32_t version;
        bool hasFlag, hasHeight;
    };
    // The flag byte exists from version 100598 on and the height from 100608 on. Each threshold is
    // tested together with the version just below it.
    for (const Case c : {Case{100597, false, false}, Case{100598, true, false}, Case{100607, true, false},
                         Case{100608, true, true}}) {
        SCOPED_TRACE(c.version);
        ByteBuilder b;
        if (c.hasFlag) b.Byte(0);
        ShapePoints(ShapeBox(b));
        if (c.hasHeight) b.Long(7);
        ByteStream in(b.bytes());
        CollisionShape read;
        read.rotates = 9;  // kept when the file has no flag
        in.ReadCollisionShape(read, c.version);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(read.rotates, c.hasFlag ? 0 : 9);
        // A version without a stored height takes it from z2, which is 48 here.
        EXPECT_EQ(read.polygonHeight, c.hasHeight ? 7 : 48);
        EXPECT_EQ(read.points, SampleShape().points);
        EXPECT_EQ(read.z2, 48);
    }
}

TEST(ByteStreamShape, NegativePointBoundEmptiesThePoints) {
    // Unlike the array bounds of variants, where -2 is refused, a point bound below -1 is accepted
    // here and means no points.
    for (int32_t bound : {-1, -7}) {
        ByteBuilder b;
        b.Byte(0);
        // The 3 follows the bound directly and is read as the height, which shows that no point
        // bytes are skipped for a negative bound.
        ShapeBox(b).Long(bound).Long(3);
        ByteStream in(b.bytes());
        CollisionShape read = SampleShape();
        in.ReadCollisionShape(read, 100711);
        EXPECT_TRUE(read.points.empty());
        EXPECT_EQ(read.polygonHeight, 3);
    }
}

// ---------------------------------------------------------------- graphics

std::string Describe(const Graphic& g) {
    std::string out = "kind " + std::to_string(g.tgKind) + " picture " + Hex(g.tgPicture) + " model " + Hex(g.tgModel);
    for (const ModelTexture& t : g.tgModelTextures)
        out += " | " + QString::fromStdU16String(t.tgmtName).toStdString() + " " +
               Hex(Bytes(t.tgmtData.begin(), t.tgmtData.end())) + Hex(t.tgmtPicture);
    return out;
}

// The eight-byte PNG signature, one filler byte, then AE 42. A complete PNG ends with AE 42 60 82,
// so this is one that lost its last two bytes.
const Bytes Png{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x11, 0xAE, 0x42};

Graphic Picture(Bytes bytes) {
    Graphic g;
    g.tgKind = calvix::GraphicPicture;
    g.tgPicture = std::move(bytes);
    return g;
}

Graphic Model(Bytes model, std::vector<ModelTexture> textures) {
    Graphic g;
    g.tgKind = calvix::GraphicModel;
    g.tgModel = std::move(model);
    g.tgModelTextures = std::move(textures);
    return g;
}

ModelTexture Texture(std::u16string name, uint8_t data, Bytes picture) {
    ModelTexture t;
    t.tgmtName = std::move(name);
    t.tgmtData.fill(data);
    t.tgmtPicture = std::move(picture);
    return t;
}

// The graphic that is written and the one read back are kept apart because they differ in two
// cases: the PNG whose tail is completed, and the picture without bytes that comes back as no
// graphic.
struct GraphicCase {
    const char* name;
    Graphic graphic;
    Bytes stored;
    Graphic read;  // what the stored bytes read back as
};

std::vector<GraphicCase> GraphicCases() {
    // Reading adds 60 82 to a PNG that ends in AE 42. Writing does not, so the stored form below
    // still counts 11 bytes.
    Bytes mended = Png;
    mended.push_back(0x60);
    mended.push_back(0x82);
    // Has the right ending but not the PNG signature, so it must stay as it is; the next one has
    // the signature but the two last bytes in the wrong order.
    const Bytes notPng{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0xAE, 0x42};
    const Bytes swapped{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x42, 0xAE};
    const std::vector<ModelTexture> textures{Texture(u"skin.png", 0x11, {1, 2, 3}), Texture(u"", 0x22, {})};
    ByteBuilder withTextures;
    // The order of a model: -1 as its mark, the byte count 2 with its bytes, then the bound 1 for
    // two textures. Each texture has a name, 16 data bytes and a picture count with its bytes.
    withTextures.Long(-1).Long(2).Byte(7).Byte(8).Long(1);
    withTextures.Text("skin.png").Fill(0x11, 16).Long(3).Byte(1).Byte(2).Byte(3);
    withTextures.Text("").Fill(0x22, 16).Long(0);
    // The first Long tells the kinds apart: 0 is no graphic, a positive number is the byte count
    // of a picture, and -1 announces a model. An empty picture also writes 0 and therefore cannot
    // be told from none when read.
    return {
        {"none", Graphic(), ByteBuilder().Long(0).bytes(), Graphic()},
        {"picture", Picture({9, 8, 7}), ByteBuilder().Long(3).Byte(9).Byte(8).Byte(7).bytes(), Picture({9, 8, 7})},
        {"PNG lost its tail", Picture(Png), ByteBuilder().Long(11).Raw(Png).bytes(), Picture(mended)},
        {"not a PNG, ends AE 42", Picture(notPng), ByteBuilder().Long(12).Raw(notPng).bytes(), Picture(notPng)},
        {"PNG ending 42 AE", Picture(swapped), ByteBuilder().Long(10).Raw(swapped).bytes(), Picture(swapped)},
        {"one-byte picture", Picture({0x42}), ByteBuilder().Long(1).Byte(0x42).bytes(), Picture({0x42})},
        {"picture without bytes", Picture({}), ByteBuilder().Long(0).bytes(), Graphic()},
        {"model without textures", Model({4, 5}, {}), ByteBuilder().Long(-1).Long(2).Byte(4).Byte(5).Long(-1).bytes(),
         Model({4, 5}, {})},
        {"model without bytes", Model({}, {}), ByteBuilder().Long(-1).Long(0).Long(-1).bytes(), Model({}, {})},
        {"model with textures", Model({7, 8}, textures), withTextures.bytes(), Model({7, 8}, textures)},
    };
}

TEST(ByteStreamGraphic, EveryKindWritesItsGoldenBytesAndReadsBack) {
    for (const GraphicCase& c : GraphicCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameBytes(Written([&](ByteStream& s) { s.WriteGraphic(c.graphic); }), c.stored));
        ByteStream in(c.stored);
        Graphic read;
        in.ReadGraphic(read);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(Describe(read), Describe(c.read));
        // Compared with what the expected graphic writes, not with the stored bytes: the completed
        // PNG has 13 bytes on the second write, against 11 in the input.
        const Bytes again = Written([&](ByteStream& s) { s.WriteGraphic(read); });
        EXPECT_TRUE(SameBytes(again, Written([&](ByteStream& s) { s.WriteGraphic(c.read); })));
    }
}

TEST(ByteStreamGraphic, ACountBelowMinusOneFailsNamingThePlace) {
    // The stream holds only a pointer to the place, so the place is declared before the streams
    // and outlives them.
    ReadPlace place;
    place.File = QStringLiteral("Set.qef");
    place.SetField(QStringLiteral("Picture"));
    for (const int32_t count : {-2, -1000, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(count);
        // The Long in front puts the count at offset 4. The message has to name the place of the
        // count itself, not the cursor after reading it.
        ByteStream in(ByteBuilder().Long(7).Long(count).Long(5).bytes());
        in.place = &place;
        in.cursor = 4;
        Graphic read = Picture({1});
        try {
            in.ReadGraphic(read);
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            EXPECT_EQ(e.number, -1);
            EXPECT_EQ(e.text, QStringLiteral("Set.qef: Picture: Invalid graphic byte count %1 at offset 4.").arg(count));
        }
    }
}

TEST(ByteStreamGraphic, UnknownKindWritesNothing) {
    Graphic g;
    g.tgKind = 3;
    // Not even a leading count is written, and no error is raised.
    EXPECT_TRUE(Written([&](ByteStream& s) { s.WriteGraphic(g); }).empty());
}

// ---------------------------------------------------------------- corrupt input

// Each reader on a valid block; cutting it anywhere must fail cleanly.
struct Reader {
    const char* name;
    std::function<void(ByteStream&)> read;
    Bytes valid;
};

std::vector<Reader> Readers() {
    std::vector<Reader> readers;
    readers.push_back({"text", [](ByteStream& s) { s.ReadString(); }, ByteBuilder().Text("hello").bytes()});
    // The names point to string literals, so they stay valid after the temporary case table is
    // gone; the stored bytes are copied.
    for (const VariantCase& c : VariantCases())
        readers.push_back({c.name, [](ByteStream& s) {
                               Variant v;
                               s.ReadVariant(v);
                           },
                           c.stored});
    for (int32_t version : {100597, 100598, 100608}) {
        ByteBuilder b;
        if (version >= 100598) b.Byte(1);
        ShapePoints(ShapeBox(b));
        if (version >= 100608) b.Long(3);
        // The version is captured by value because the lambda is called long after the loop
        // variable has ended.
        readers.push_back({"shape", [version](ByteStream& s) {
                               CollisionShape shape;
                               s.ReadCollisionShape(shape, version);
                           },
                           b.bytes()});
    }
    for (const GraphicCase& c : GraphicCases())
        readers.push_back({c.name, [](ByteStream& s) {
                               Graphic g;
                               s.ReadGraphic(g);
                           },
                           c.stored});
    return readers;
}

TEST(ByteStreamCorrupt, EveryReaderFailsOnEveryCutOfItsBlock) {
    for (const Reader& r : Readers()) {
        SCOPED_TRACE(r.name);
        {
            // First shows that the block is valid and fully consumed; otherwise the failures on
            // the cuts below would prove nothing.
            ByteStream whole(r.valid);
            r.read(whole);
            EXPECT_TRUE(whole.atEnd());
        }
        // Covers each length from 0 to one byte short. The text "hello" takes 4 + 10 = 14 bytes
        // and so gives 14 cuts.
        for (size_t cut = 0; cut < r.valid.size(); ++cut) {
            SCOPED_TRACE(cut);
            // An exactly sized copy, so that a read past it is caught by the sanitizer.
            ByteStream in(Bytes(r.valid.begin(), r.valid.begin() + static_cast<std::ptrdiff_t>(cut)));
            in.buffer.shrink_to_fit();
            // A flag instead of FAIL inside the try, so that the remaining cuts are still run
            // after one that wrongly passes.
            bool failed = false;
            try {
                r.read(in);
            } catch (const Error& e) {
                failed = true;
                EXPECT_EQ(e.number, -1);
            }
            // Every reader needs its whole block, so no cut may pass.
            EXPECT_TRUE(failed);
            // A failed read may have moved the cursor over the parts it did read, but not beyond
            // the end of the cut block.
            EXPECT_LE(in.cursor, static_cast<int64_t>(cut));
        }
    }
}

TEST(ByteStreamCorrupt, OversizedAndNegativeCountsFailBeforeAllocating) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(ByteStream&)> read;
        // A part of the message that tells which check refused the input, so that a failure for
        // another reason does not pass.
        const char* mentions;
    };
    auto variant = [](ByteStream& s) {
        Variant v;
        s.ReadVariant(v);
    };
    auto graphic = [](ByteStream& s) {
        Graphic g;
        s.ReadGraphic(g);
    };
    auto shape = [](ByteStream& s) {
        CollisionShape c;
        s.ReadCollisionShape(c, 100711);
    };
    ByteBuilder shapeBytes;
    shapeBytes.Byte(0);
    // The bound is the largest 32-bit value, so the count, one more, no longer fits 32 bits. The
    // two Longs behind it are far too little for that many points.
    ShapeBox(shapeBytes).Long(0x7FFFFFFF).Long(1).Long(2);
    // The huge and the negative text length are both even, so they are not refused for being odd.
    // The texture cases give the model zero bytes, so that the bound or picture count behind it is
    // what fails.
    const std::vector<Case> cases{
        {"huge text", ByteBuilder().Long(0x7FFFFFFE).Fill(0, 8).bytes(), [](ByteStream& s) { s.ReadString(); },
         "offset 0"},
        {"negative text", ByteBuilder().Long(-4).Fill(0, 8).bytes(), [](ByteStream& s) { s.ReadString(); }, "-4"},
        {"huge Long array", ByteBuilder().Byte(3).Long(1000000000).Long(1).bytes(), variant, "array elements"},
        {"huge text array", ByteBuilder().Byte(8).Long(0x7FFFFFFF).Long(0).bytes(), variant, "array texts"},
        {"array bound below -1", ByteBuilder().Byte(3).Long(-2).bytes(), variant, "-2"},
        {"huge point bound", shapeBytes.bytes(), shape, "collision points"},
        {"huge picture", ByteBuilder().Long(0x7FFFFFFF).Fill(1, 10).bytes(), graphic, "picture bytes"},
        {"huge model", ByteBuilder().Long(-1).Long(0x40000000).Fill(1, 10).bytes(), graphic, "model bytes"},
        {"huge texture bound", ByteBuilder().Long(-1).Long(0).Long(0x7FFFFFFE).Fill(0, 30).bytes(), graphic,
         "model textures"},
        {"huge texture picture",
         ByteBuilder().Long(-1).Long(0).Long(0).Text("t").Fill(0, 16).Long(0x7FFFFFFF).Byte(1).bytes(), graphic,
         "texture picture bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteStream in(c.bytes);
        try {
            // Only Error is caught below. A reader that tried the allocation first and ran out of
            // memory would throw another type and fail the test.
            c.read(in);
            FAIL() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.number, -1);
            EXPECT_TRUE(e.text.contains(QLatin1String(c.mentions))) << e.text.toStdString();
            EXPECT_TRUE(e.text.contains(QLatin1String("offset"))) << e.text.toStdString();
        }
    }
}

TEST(ByteStreamCorrupt, RawReadsPastTheEndReadNothing) {
    ByteStream in(Bytes{1, 2, 3});
    in.cursor = 1;
    uint8_t target[4] = {9, 9, 9, 9};
    // Two bytes are left, and the request for four is refused as a whole: the two available ones
    // are not copied and the cursor stays.
    EXPECT_THROW(in.ReadBytes(target, 4), Error);
    EXPECT_EQ(in.cursor, 1);
    EXPECT_EQ(target[0], 9);
    EXPECT_THROW(in.ReadBytes(target, -1), Error);
    // Three bytes would pass the end by one; the two of the next call reach it exactly.
    EXPECT_THROW(in.Skip(3), Error);
    in.Skip(2);
    EXPECT_TRUE(in.atEnd());
    EXPECT_THROW(in.ReadByte(), Error);
    // The cursor can be set freely from outside, so reads and writes each have to check it for
    // being negative.
    in.cursor = -1;
    EXPECT_THROW(in.ReadByte(), Error);
    EXPECT_THROW(in.WriteByte(0), Error);
}

TEST(ByteStreamCorrupt, RequireCountChecksAgainstTheBytesLeft) {
    ByteStream in(Bytes(16, 0));
    in.cursor = 8;
    // Eight bytes are left behind the cursor: 2 * 4 fits exactly, while 3 * 4 = 12 does not.
    EXPECT_NO_THROW(in.RequireCount(2, 4, "cells"));
    EXPECT_THROW(in.RequireCount(3, 4, "cells"), Error);
    EXPECT_THROW(in.RequireCount(-1, 4, "cells"), Error);
    // 2^62 elements of 8 bytes are 2^65 bytes, which wraps to 0 in 64 bits. A check that simply
    // multiplied would accept it.
    EXPECT_THROW(in.RequireCount(int64_t(1) << 62, 8, "cells"), Error);
    std::vector<int32_t> grid{5};
    // Three Longs need 12 bytes and 8 are left. The check has to come before the resize, so the
    // old content of grid survives.
    EXPECT_THROW(in.ReadArray(grid, 3, "cells"), Error);
    EXPECT_EQ(grid, std::vector<int32_t>{5});
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(ByteStreamCorrupt, AByteArrayIsReadUpToTheBytesLeftAndNoFurther) {
    const Bytes stored = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    struct Case {
        int64_t cursor, count;
        bool reads;
    };
    // Empty, one byte, exactly the bytes left, one past them, from a cursor
    // before the buffer and past its end.
    const Case cases[] = {{3, 0, true}, {3, 1, true}, {3, 4, true}, {3, 5, false}, {-1, 2, false}, {8, 1, false}};
    for (const Case& c : cases) {
        ByteStream in(stored);
        in.cursor = c.cursor;
        // Old content that a successful read replaces, also with nothing when the count is 0, and
        // that a refused read leaves alone.
        Bytes grid{0x9A, 0x9B};
        if (!c.reads) {
            EXPECT_THROW(in.ReadArray(grid, c.count, "cells"), Error) << c.cursor << " " << c.count;
            EXPECT_EQ(grid, (Bytes{0x9A, 0x9B}));
            EXPECT_EQ(in.cursor, c.cursor);
            continue;
        }
        in.ReadArray(grid, c.count, "cells");
        EXPECT_EQ(grid, Bytes(stored.begin() + c.cursor, stored.begin() + c.cursor + c.count)) << c.count;
        EXPECT_EQ(in.cursor, c.cursor + c.count);
    }
}

}  // namespace
}  // namespace tk
