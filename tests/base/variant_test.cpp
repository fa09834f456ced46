/*
 * Checks a value type that holds either a scalar in a fixed byte layout or a text or array kept
 * apart from those bytes. The expected bytes are built by hand and compared with what the
 * constructors, the raw readers and the in-place setters give. Equality goes by kind and bits, and
 * later tests lean on it to judge copies, moves and stores. A table with one value of each sort
 * drives the assignment tests, so a leftover from the previous kind shows up.
 */
#include "engine/base/variant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace tk {
namespace {

// Builds the expected bytes without the class under test: the type code in bytes 0 and 1, the
// value from byte 8 on, zeros elsewhere.
Variant::Raw StoredForm(uint16_t type, const void* value, size_t size) {
    Variant::Raw raw{};
    std::memcpy(raw.data(), &type, 2);
    // Null has no value and passes a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) std::memcpy(raw.data() + 8, value, size);
    return raw;
}

// The template argument fixes how many bytes are written: StoredForm<int16_t>(2, -3) fills bytes 8
// and 9, while a plain int would fill four.
template <typename T>
Variant::Raw StoredForm(uint16_t type, T value) {
    return StoredForm(type, &value, sizeof value);
}

// A literal never picks a stored type by itself: every kind is named.
static_assert(!std::is_convertible_v<int, Variant>);
static_assert(!std::is_convertible_v<int32_t, Variant>);
static_assert(!std::is_convertible_v<bool, Variant>);
static_assert(!std::is_convertible_v<double, Variant>);
static_assert(!std::is_convertible_v<const char*, Variant>);
static_assert(!std::is_convertible_v<QString, Variant>);

TEST(Variant, ScalarsAreHeldInTheStoredForm) {
    struct Case {
        const char* name;
        Variant value;
        Variant::Type type;
        bool number;
        Variant::Raw raw;
    };
    // True is stored as the 16-bit value -1, not 1. Booleans and dates count as numbers; error
    // codes, null and empty do not. MakeCurrency takes the stored 64-bit integer as it is, so
    // 12345 goes in and 12345 lies at byte 8.
    const Case cases[] = {
        {"empty", Variant(), Variant::Empty, false, Variant::Raw{}},
        {"null", Variant::MakeNull(), Variant::Null, false, StoredForm(1, nullptr, 0)},
        {"integer", Variant(int16_t(-3)), Variant::Integer, true, StoredForm<int16_t>(2, -3)},
        {"long", Variant(int32_t(70000)), Variant::Long, true, StoredForm<int32_t>(3, 70000)},
        {"single", Variant(0.1f), Variant::Single, true, StoredForm<float>(4, 0.1f)},
        {"double", Variant(0.1), Variant::Double, true, StoredForm<double>(5, 0.1)},
        {"currency", Variant::MakeCurrency(12345), Variant::Currency, true, StoredForm<int64_t>(6, 12345)},
        {"date", Variant::MakeDate(2.5), Variant::Date, true, StoredForm<double>(7, 2.5)},
        {"error", Variant::MakeError(13), Variant::ErrorCode, false, StoredForm<int32_t>(10, 13)},
        {"true", Variant(true), Variant::Boolean, true, StoredForm<int16_t>(11, -1)},
        {"false", Variant(false), Variant::Boolean, true, StoredForm<int16_t>(11, 0)},
        {"byte", Variant(uint8_t(255)), Variant::Byte, true, StoredForm<uint8_t>(17, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.type(), c.type);
        EXPECT_EQ(c.value.isNumber(), c.number);
        EXPECT_FALSE(c.value.isText());
        EXPECT_FALSE(c.value.isArray());
        EXPECT_EQ(c.value.raw(), c.raw);
    }
}

TEST(Variant, AccessorsGiveTheStoredValues) {
    EXPECT_EQ(Variant(int16_t(-3)).asInteger(), -3);
    EXPECT_EQ(Variant(int32_t(-70000)).asLong(), -70000);
    EXPECT_EQ(Variant(0.1f).asSingle(), 0.1f);
    EXPECT_EQ(Variant(-0.1).asDouble(), -0.1);
    EXPECT_EQ(Variant::MakeCurrency(-5).asCurrency(), -5);
    EXPECT_EQ(Variant::MakeDate(3.75).asDate(), 3.75);
    EXPECT_EQ(Variant::MakeError(-9).asErrorCode(), -9);
    EXPECT_TRUE(Variant(true).asBoolean());
    EXPECT_FALSE(Variant(false).asBoolean());
    EXPECT_EQ(Variant(uint8_t(7)).asByte(), 7);
    // Narrow text is read as UTF-8, so the two bytes of the accented letter become one character.
    EXPECT_EQ(Variant("h\u00e9").asText(), QString::fromUtf8("h\u00e9"));
    EXPECT_EQ(Variant(std::vector<QString>{"a", "b"}).type(), Variant::StringArray);
    EXPECT_EQ(Variant(std::vector<int32_t>{1}).type(), Variant::LongArray);
    EXPECT_EQ(Variant("x").type(), Variant::String);
}

TEST(Variant, FromRawAcceptsOnlyScalarTypeCodes) {
    for (uint16_t code = 0; code < 80; ++code) {
        SCOPED_TRACE(code);
        Variant::Raw raw{};
        // The nonzero filler makes a lost or cleared padding byte visible in the comparison of raw
        // forms below.
        raw.fill(0x5C);
        std::memcpy(raw.data(), &code, 2);
        // Starts as a text so that a refused code has something to clear: FromRaw must leave the
        // target empty on failure, not untouched.
        Variant out("stale");
        const bool accepted = Variant::FromRaw(raw.data(), out);
        const bool scalar = code <= 7 || code == 10 || code == 11 || code == 14 || code == 17;
        EXPECT_EQ(accepted, scalar);
        if (accepted) {
            EXPECT_EQ(out.type(), code);
            EXPECT_EQ(out.raw(), raw);  // every byte kept, reserved ones too
        } else {
            EXPECT_TRUE(out.isEmpty());
            EXPECT_FALSE(out.isText());
        }
    }
    // The low bytes 2, 3 and 5 would be accepted by themselves, so the whole 16-bit code has to be
    // tested, not its low byte.
    for (uint16_t flagged : {0x2003, 0x2008, 0x4002, 0x6005}) {
        Variant::Raw raw{};
        std::memcpy(raw.data(), &flagged, 2);
        Variant out;
        EXPECT_FALSE(Variant::FromRaw(raw.data(), out)) << flagged;
    }
}

TEST(Variant, EqualityIsSameKindAndSameBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Variant a, b;
        bool equal;
    };
    // Comparing bits parts from comparing numbers in two cases: 0.0f and -0.0f differ in the sign
    // bit and are unequal, while a NaN equals a NaN with the same bits. Texts and arrays compare
    // by content.
    const Case cases[] = {
        {"integer and long of one value", Variant(int16_t(1)), Variant(int32_t(1)), false},
        {"true and integer -1", Variant(true), Variant(int16_t(-1)), false},
        {"same long", Variant(int32_t(5)), Variant(int32_t(5)), true},
        {"zero and minus zero", Variant(0.0f), Variant(-0.0f), false},
        {"same NaN bits", Variant(nan), Variant(nan), true},
        {"empty and null", Variant(), Variant::MakeNull(), false},
        {"empty and empty text", Variant(), Variant(QString()), false},
        {"texts by content", Variant(QString("ab")), Variant(QString("a") + "b"), true},
        {"texts differ in case", Variant("ab"), Variant("AB"), false},
        {"text arrays", Variant(std::vector<QString>{"a"}), Variant(std::vector<QString>{"a"}), true},
        {"text arrays differ", Variant(std::vector<QString>{"a"}), Variant(std::vector<QString>{"a", ""}), false},
        {"long arrays", Variant(std::vector<int32_t>{1, 2}), Variant(std::vector<int32_t>{1, 2}), true},
        {"empty arrays of two kinds", Variant(std::vector<int32_t>{}), Variant(std::vector<QString>{}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Asked both ways round, since an operator that looks at the kind of one side only could
        // give two answers.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(Variant, AssigningAScalarReleasesATextOrArray) {
    Variant v(std::vector<QString>{"long text"});
    v = Variant(int16_t(0));
    EXPECT_EQ(v.type(), Variant::Integer);
    // Asking for texts on a value of another kind gives an empty list, not an error.
    EXPECT_TRUE(v.asTexts().empty());
    EXPECT_TRUE(v == Variant(int16_t(0)));
}

// One value of every kind, for the assignment table below.
std::vector<Variant> OneOfEachKind() {
    Variant::Raw decimal{};
    // Byte values other than zero in the whole payload show a copy that misses part of it. The
    // first two bytes then spell type code 14, low byte first.
    decimal.fill(0xA7);
    decimal[0] = 14;
    decimal[1] = 0;
    Variant stored;
    EXPECT_TRUE(Variant::FromRaw(decimal.data(), stored));
    return {Variant(),
            Variant(int32_t(-7)),
            Variant(2.5),
            stored,
            Variant(QString("a text long enough to be held apart")),
            Variant(std::vector<QString>{"x", "y"}),
            Variant(std::vector<int32_t>{4, 5, 6}),
            Variant(std::vector<Variant>{Variant("in a list"), Variant(int16_t(3))})};
}

// The held members a value exposes besides its own kind stay empty.
void ExpectOnlyItsKindHeld(const Variant& v) {
    // Each line reads as "if it is not this kind, the member is empty". isNull is stricter than
    // isEmpty: an empty text that was assigned and left behind would fail.
    EXPECT_TRUE(v.type() == Variant::String || v.asText().isNull());
    EXPECT_TRUE(v.type() == Variant::StringArray || v.asTexts().empty());
    EXPECT_TRUE(v.type() == Variant::LongArray || v.asLongs().empty());
    EXPECT_TRUE(v.type() == Variant::VariantArray || v.asList().empty());
    // A text or array has all-zero raw bytes, the same as an empty value, so raw() alone cannot
    // tell these kinds apart.
    EXPECT_TRUE((!v.isText() && !v.isArray()) || v.raw() == Variant::Raw{});
}

TEST(Variant, CopiesAndMovesBetweenEveryPairOfKinds) {
    const std::vector<Variant> kinds = OneOfEachKind();
    // Eight kinds give 64 pairs, among them assignments between values of the same kind, where the
    // old content must be replaced and not added to.
    for (size_t from = 0; from < kinds.size(); ++from) {
        for (size_t to = 0; to < kinds.size(); ++to) {
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            Variant copied = kinds[to];
            copied = kinds[from];
            EXPECT_TRUE(copied == kinds[from]);
            ExpectOnlyItsKindHeld(copied);

            Variant moved = kinds[to];
            // The move takes from a copy, because the table is read again in later rounds.
            Variant source = kinds[from];
            moved = std::move(source);
            EXPECT_TRUE(moved == kinds[from]);
            ExpectOnlyItsKindHeld(moved);

            Variant constructed(kinds[from]);
            Variant moveConstructed(std::move(constructed));
            EXPECT_TRUE(moveConstructed == kinds[from]);
            ExpectOnlyItsKindHeld(moveConstructed);
        }
    }
}

TEST(Variant, AssigningFromAnElementOfItsOwnList) {
    const Variant inner(std::vector<Variant>{Variant("deep"), Variant(int32_t(9))});
    const Variant outer(std::vector<Variant>{inner, Variant("second")});

    Variant copied = outer;
    // The source lives inside the list that the assignment replaces. Its content must be taken
    // over before the old list is released, or the copy would read freed memory.
    copied = copied.asList()[0];
    EXPECT_TRUE(copied == inner);

    Variant moved = outer;
    moved = std::move(moved.asList()[0]);
    EXPECT_TRUE(moved == inner);

    Variant scalar = outer;
    // The source is two levels down: element 0 is the inner list and its element 1 is the Long 9.
    // Storing a scalar drops both lists.
    scalar = scalar.asList()[0].asList()[1];
    EXPECT_TRUE(scalar == Variant(int32_t(9)));

    Variant self = outer;
    const Variant& alias = self;
    self = alias;
    EXPECT_TRUE(self == outer);
}

TEST(Variant, InPlaceStoresGiveTheConstructedValue) {
    for (const Variant& before : OneOfEachKind()) {
        SCOPED_TRACE(before.type());
        Variant v = before;
        v.setLong(-123456);
        EXPECT_TRUE(v == Variant(int32_t(-123456)));
        ExpectOnlyItsKindHeld(v);

        v = before;
        // Equality goes by bits, so this also proves that the minus sign of the zero survives the
        // store.
        v.setDouble(-0.0);
        EXPECT_TRUE(v == Variant(-0.0));
        ExpectOnlyItsKindHeld(v);

        Variant::Raw raw{};
        raw.fill(0x3C);
        raw[0] = Variant::Currency;
        raw[1] = 0;
        v = before;
        EXPECT_TRUE(v.assignRaw(raw));
        EXPECT_EQ(v.type(), Variant::Currency);
        EXPECT_EQ(v.raw(), raw);
        ExpectOnlyItsKindHeld(v);

        // Only the type byte changes, to a kind that cannot come from raw bytes. The refused store
        // empties the value instead of keeping what it held before.
        raw[0] = Variant::String;
        v = before;
        EXPECT_FALSE(v.assignRaw(raw));
        EXPECT_TRUE(v == Variant());
        ExpectOnlyItsKindHeld(v);
    }
}

TEST(Variant, StoringAnElementsStoredFormIntoItsList) {
    Variant v(std::vector<Variant>{Variant(int32_t(77))});
    // The bytes come from an element of the very list that assignRaw drops, so they have to be
    // read before the list goes.
    EXPECT_TRUE(v.assignRaw(v.asList()[0].raw()));
    EXPECT_TRUE(v == Variant(int32_t(77)));
}

}  // namespace
}  // namespace tk
