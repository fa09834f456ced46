/*
 * Runs the editor's input validators, its money and number conversions, its file name check and
 * some small text helpers over tables of inputs. A validator reads a text, limits the number and
 * stores it through a reference; its first argument decides whether the text is then rewritten
 * from the stored value. Text that yields no usable number leaves the stored value as it was,
 * while empty text counts as zero or as a positive minimum. In the validators' box tables each row
 * gets a new box and starting value, so rows can be added or moved freely.
 */
#include "editor/shell/validation.h"

#include "editor_test_support.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace tk {
namespace {

// One input for the whole-number validator with its starting state and results. The stored value
// is the typed one plus the offset: with an offset of 1, "7" stores 8 and the box shows 7 again.
struct LongCase {
    const char* text;
    int32_t minimum, maximum, offset, stored;
    int32_t expectedStored;
    // Tells whether the stored value differs from before, not whether the text was usable: "4"
    // with an offset of 1 gives 5, which is already stored, so this is false.
    bool expectedChanged;
    const char* expectedText;  // after write-back
};

TEST(Validators, LongBoxRoundsLimitsAndKeepsUnusableText) {
    // Halves go to the even number, so 3.5 gives 4 and 2.5 gives 2. Clamping needs a number that
    // fits an int32: 12 is cut to the maximum of 10, but 3000000000 does not fit and leaves the 5.
    // Empty text gives 0, or the minimum if that is positive, hence 1 and 3 in the rows with those
    // minimums.
    const LongCase cases[] = {
        {"", 1, 10, 0, 5, 1, true, "1"},
        {"abc", 1, 10, 0, 5, 5, false, "5"},
        {"12", 1, 10, 0, 5, 10, true, "10"},
        {"-3", 1, 10, 0, 5, 1, true, "1"},
        {"3.5", 1, 10, 0, 5, 4, true, "4"},
        {"2.5", 1, 10, 0, 5, 2, true, "2"},
        {"  7  ", 1, 10, 0, 5, 7, true, "7"},
        {"1,000", 0, 5000, 0, 5, 1000, true, "1000"},
        {"3000000000", 0, 10, 0, 5, 5, false, "5"},  // no Long: kept, not clamped
        {"inf", 0, 10, 0, 5, 5, false, "5"},
        // The box shows the stored value less the offset.
        {"7", 0, 100, 1, 5, 8, true, "7"},
        {"4", 0, 100, 1, 5, 5, false, "4"},
        {"abc", 0, 100, 1, 5, 5, false, "4"},
        // The empty value is used even outside the range.
        {"", 0, 100, 0, 5, 0, true, "0"},
        {"", -10, -5, 0, -7, 0, true, "0"},
        {"", 3, 10, 0, 5, 3, true, "3"},
        // A stored value beyond a Long keeps the previous one.
        {"2147483647", 0, 2147483647, 1, 5, 5, false, "4"},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit box(QString::fromUtf8(c.text));
        int32_t value = c.stored;
        EXPECT_EQ(ValidateLongBox(false, &box, value, c.minimum, c.maximum, c.offset), c.expectedChanged);
        EXPECT_EQ(value, c.expectedStored);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.text)) << "no write-back";
        // Starts over from the stored value, so the second call meets the same state as the first
        // and differs only in writing back.
        value = c.stored;
        ValidateLongBox(true, &box, value, c.minimum, c.maximum, c.offset);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.expectedText));
    }
}

TEST(Validators, ByteBoxKeepsNumbersAByteCannotHold) {
    // 300 and -1 do not fit a byte and leave the 9 as it is, even though the range would have
    // allowed clamping. 25 fits, so it is cut to the maximum of 20. Halves go to the even number
    // here too: 12.5 gives 12 and 13.5 gives 14.
    const struct {
        const char* text;
        uint8_t minimum, maximum, stored, expected;
    } cases[] = {
        {"300", 0, 255, 9, 9}, {"-1", 0, 255, 9, 9}, {"", 10, 20, 9, 10}, {"5", 10, 20, 9, 10},
        {"25", 10, 20, 9, 20}, {"12.5", 0, 255, 9, 12}, {"13.5", 0, 255, 9, 14}, {"x", 0, 255, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit box(QString::fromUtf8(c.text));
        uint8_t value = c.stored;
        ValidateByteBox(true, &box, value, c.minimum, c.maximum);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(box.text(), QString::number(c.expected));
    }
}

TEST(Validators, SingleBoxScalesAndWritesTheShortestText) {
    // The call below uses a scale of 2 and limits of 0 and 100. The limits apply to the typed
    // number and the scale afterwards: 1000 is cut to 100 and stored as 200. Unusable text,
    // including 1e40, which is too large for a float, keeps the stored 10, and the box then shows
    // 10 / 2 = 5.
    const struct {
        const char* text;
        float stored, expected;
        bool changed;
        const char* shown;
    } cases[] = {
        {"7.5", 10, 15, true, "7.5"},  {"abc", 10, 10, false, "5"}, {"", 10, 0, true, "0"},
        {"1000", 10, 200, true, "100"}, {"1e40", 10, 10, false, "5"}, {"-3", 10, 0, true, "0"},
        {"0.1", 10, 0.2f, true, "0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit box(QString::fromUtf8(c.text));
        float value = c.stored;
        EXPECT_EQ(ValidateSingleBox(true, &box, value, 0, 100, 2), c.changed);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
    }
    // A positive minimum is the empty value.
    QLineEdit empty;
    float value = 50;
    ValidateSingleBox(false, &empty, value, 2.5f, 100);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST(Validators, TextFormsRewriteTheirText) {
    QString text = QStringLiteral(" 12.5 ");
    int32_t whole = 0;
    ValidateLongText(true, text, whole, 0, 100);
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(text, QStringLiteral("12"));
    // whole still holds 12 from the call above; the unusable text keeps it and is itself replaced
    // by it.
    text = QStringLiteral("junk");
    ValidateLongText(true, text, whole, 0, 100);
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(text, QStringLiteral("12"));

    text = QStringLiteral("1234.25");
    float single = 0;
    // The value is limited to 1000 but the text stays, so the second call reads 1234.25 again and
    // then writes the limited number.
    ValidateSingleText(false, text, single, 0, 1000);
    EXPECT_FLOAT_EQ(single, 1000);
    EXPECT_EQ(text, QStringLiteral("1234.25"));
    ValidateSingleText(true, text, single, 0, 1000);
    EXPECT_EQ(text, QStringLiteral("1000"));
}

TEST(Validators, CurrencyBoxReadsMoneyAndWritesItBack) {
    // Amounts are held in ten-thousandths and rounded to whole cents: 1234.567 becomes 1234.57,
    // stored as 12345700. The maximum passed below, 100000000, is therefore $10000.00. Text
    // without digits keeps the starting 777700, shown as $77.77.
    const struct {
        const char* text;
        int64_t minimum, expected;
        const char* shown;
    } cases[] = {
        {"$1,234.567", 0, 12345700, "$1234.57"},
        {"-5", -1000000, -50000, "$-5.00"},
        {"-5", 0, 0, "$0.00"},
        {"no digits", 0, 777700, "$77.77"},
        {"", 0, 0, "$0.00"},
        {"", 20000, 20000, "$2.00"},
        {"$9,999,999", 0, 100000000, "$10000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit box(QString::fromUtf8(c.text));
        int64_t value = 777700;
        ValidateCurrencyBox(true, &box, value, c.minimum, 100000000);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
    }
}

TEST(TextUtilities, ParseMoneyReadsDigitsPointsAndSigns) {
    // Letters, spaces and commas are skipped, so "12 dollars 50" reads as 1250. In "1.2.3" the
    // digits make 123 and three places follow the first point, which gives 0.123 and, in whole
    // cents, 1200 ten-thousandths. No value comes back for text without digits or for an amount
    // that does not fit an int64 once multiplied by 10000.
    const struct {
        const char* text;
        std::optional<int64_t> expected;
    } cases[] = {
        {"12", 120000},
        {"$1,234.567", 12345700},
        {"1.005", 10000},  // half a cent to the even cent
        {"1.015", 10200},
        {"0.12345", 1200},  // reading stops at the fourth decimal
        {"1.2.3", 1200},    // a second point counts as a place
        {".5", 5000},
        {"1-2", -120000},   // "-" anywhere
        {"12 dollars 50", 12500000},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"922337203685478", std::nullopt},  // fits the accumulator, not as ten-thousandths
        {"922337203685477", 9223372036854770000},
        {"92233720368547.75", 922337203685477500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseMoney(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(TextUtilities, NumberTexts) {
    // Up to 15 significant digits are written, without trailing zeros. Larger or very small
    // numbers take an exponent of at least two digits.
    const struct {
        double value;
        const char* expected;
    } numbers[] = {
        {0.25, "0.25"}, {-0.25, "-0.25"}, {3, "3"}, {1.0 / 3, "0.333333333333333"},
        {1e20, "1E+20"}, {123456789012345678.0, "1.23456789012346E+17"}, {0.00001, "1E-05"},
    };
    for (const auto& c : numbers) EXPECT_EQ(FormatNumberText(c.value), QString::fromUtf8(c.expected)) << c.expected;

    // Floats take the shorter limit of 7 digits: 1234567 is written out, while 1e7 needs 8 and
    // turns into 1E+07. Negative zero loses its sign.
    const struct {
        float value;
        const char* expected;
    } singles[] = {
        {1.5f, "1.5"}, {0.1f, "0.1"}, {1e7f, "1E+07"}, {1234567.0f, "1234567"}, {0.0001f, "0.0001"},
        {0.00001f, "1E-05"}, {-2.5f, "-2.5"}, {100.0f, "100"}, {0.0f, "0"}, {-0.0f, "0"}, {1.25e-7f, "1.25E-07"},
    };
    for (const auto& c : singles) EXPECT_EQ(SingleText(c.value), QString::fromUtf8(c.expected)) << c.expected;

    // Below a minute the text is plain seconds; from there on minutes and seconds take two digits,
    // and hours appear from 3600000 ms. 3725000 ms are 1 h, 2 min and 5 s. Trailing zeros of the
    // fraction are dropped, so 250 ms become .25, and hours may exceed two digits, as in the last
    // row.
    const struct {
        int32_t milliseconds;
        const char* expected;
    } durations[] = {
        {500, "0.5"},         {5250, "5.25"},          {0, "0"},
        {60000, "01:00"},     {65250, "01:05.25"},     {754321, "12:34.321"},
        {3600000, "01:00:00"}, {3725000, "01:02:05"},  {36000000, "10:00:00"},
        {-1500, "-1.5"},      {std::numeric_limits<int32_t>::max(), "596:31:23.647"},
    };
    for (const auto& c : durations) EXPECT_EQ(FormatDuration(c.milliseconds), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(TextUtilities, FileNamesAreRefusedWithTheirMessage) {
    QTemporaryDir folder;
    // The folder and the file made here are what the "already" rows collide with. Names are
    // compared without regard to case, so EXISTING meets Existing on a case-sensitive file system
    // as well.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Existing")));
    QFile taken(folder.filePath(QStringLiteral("taken.qmp")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    const QString system = QStringLiteral("The game name is the name of a system file name and cannot be used.");
    const QString special = QStringLiteral("Invalid game name containing special characters.");
    const struct {
        QString name;
        QString extension;
        // Empty means that the name is accepted. The extension is not added twice: "Taken.QMP"
        // with ".qmp" is refused because it already names the existing file. Length is counted in
        // bytes, so 130 two-byte characters are too long.
        QString expected;
    } cases[] = {
        {QStringLiteral("   "), {}, QStringLiteral("Something must be specified for the name of the game.")},
        {QStringLiteral("con"), {}, system},
        {QStringLiteral("lpt2"), {}, system},
        {QStringLiteral(" Nul "), {}, system},
        {QStringLiteral("a..b"), {}, special},
        {QStringLiteral("x?y"), {}, special},
        {QStringLiteral("a/b"), {}, special},
        {QStringLiteral("a\\b"), {}, special},
        {QStringLiteral("say \"hi\""), {}, special},
        {QStringLiteral("tab\there"), {}, special},
        {QStringLiteral("Existing"), {}, QStringLiteral("The game already exsists.")},
        {QStringLiteral("EXISTING"), {}, QStringLiteral("The game already exsists.")},
        {QStringLiteral("taken"), QStringLiteral(".qmp"), QStringLiteral("The game already exsists.")},
        {QStringLiteral("Taken.QMP"), QStringLiteral(".qmp"), QStringLiteral("The game already exsists.")},
        // 250 bytes: the name alone is allowed, the path in any folder is not.
        {QString(250, QLatin1Char('a')), {}, QStringLiteral("The game name is too long.")},
        {QString(130, QChar(0x00E9)), {}, QStringLiteral("The game name is too long.")},  // 260 bytes
        {QStringLiteral("con"), QStringLiteral(".qmp"), {}},  // "con.qmp" is no device name
        {QStringLiteral("My New Game"), {}, {}},
        {QStringLiteral("fresh"), QStringLiteral(".qmp"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(FileNameProblem(c.name, QStringLiteral("game"), folder.path(), c.extension), c.expected);
    }
}

TEST(TextUtilities, ValidateFileNameShowsItsRefusal) {
    QTemporaryDir folder;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Installed before the call, since the message box blocks ValidateFileName until it is
    // accepted.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    EXPECT_FALSE(ValidateFileName(QStringLiteral("aux"), QStringLiteral("project"), folder.path(), {}));
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_EQ(text, QStringLiteral("The project name is the name of a system file name and cannot be used."));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_TRUE(ValidateFileName(QStringLiteral("Quest"), QStringLiteral("project"), folder.path(), {}));
}

TEST(TextUtilities, WordsAndPieces) {
    // The search text is split at spaces, with runs of them counting as one. Every word has to
    // occur, in any order, in any case, and possibly inside a longer word, as "box" does in
    // "boxed". A text without words matches everything.
    EXPECT_TRUE(MatchesAllWords(QStringLiteral("red  box"), QStringLiteral("Red Box")));
    EXPECT_TRUE(MatchesAllWords(QStringLiteral("red  box"), QStringLiteral("boxed red paint")));
    EXPECT_FALSE(MatchesAllWords(QStringLiteral("red  box"), QStringLiteral("red circle")));
    EXPECT_TRUE(MatchesAllWords(QString(), QStringLiteral("anything")));
    EXPECT_TRUE(MatchesAllWords(QStringLiteral("   "), QStringLiteral("anything")));

    EXPECT_EQ(DropRight(QStringLiteral("abcdef"), 2), QStringLiteral("abcd"));
    EXPECT_EQ(DropRight(QStringLiteral("ab"), 2), QString());
    // The explicit length of 5 carries the NUL and what follows into the string; without it the
    // conversion would end at the NUL and there would be nothing to cut.
    EXPECT_EQ(TextBeforeNul(QString::fromUtf16(u"ab\0cd", 5)), QStringLiteral("ab"));
    EXPECT_EQ(TextBeforeNul(QStringLiteral("abc")), QStringLiteral("abc"));

    int32_t a = 1, b = 2;
    SwapLong(a, b);
    // Checks both variables at once: after the swap, 2 * 10 + 1 is 21.
    EXPECT_EQ(a * 10 + b, 21);
    float x = 1.5f, y = -2.0f;
    SwapSingle(x, y);
    EXPECT_EQ(x, -2.0f);
    EXPECT_EQ(y, 1.5f);
}

}  // namespace
}  // namespace tk
