/*
 * Pins the shared helpers at their edges: rounding and remainders over the whole number range,
 * clamping, money text, affix comparison, and the folder and file functions. The numeric tests are
 * tables of input and expected result. The folder tests work in the user's real standard locations
 * under made-up organization and application names, which their fixture sets and clears again.
 */
#include "engine/base/shared.h"

#include "engine/base/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace tk {
namespace {

// Rounds towards positive infinity, so -1.5 gives -1. The last row lies below the Long range but
// rounds up into it.
TEST(Shared, RoundUp) {
    const struct {
        double x;
        int32_t expected;
    } cases[] = {
        {2.0, 2}, {2.01, 3}, {-1.5, -1}, {0.0, 0}, {-0.0, 0}, {-2147483648.0, -2147483648},
        {2147483647.0, 2147483647}, {2147483646.5, 2147483647}, {-2147483648.5, -2147483648},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundUp(c.x), c.expected) << c.x;
    }
}

// Converting an out-of-range double to an integer is undefined in C++, so such values must be
// clamped first; NaN gives 0.
TEST(Shared, RoundUpIsTotal) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        int32_t expected;
    } cases[] = {
        {2147483647.5, 2147483647}, {1e300, 2147483647}, {inf, 2147483647},
        {-2147483649.0, -2147483647 - 1}, {-1e300, -2147483647 - 1}, {-inf, -2147483647 - 1}, {nan, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundUp(c.x), c.expected) << c.x;
    }
}

TEST(Shared, ModuloTwoPi) {
    // The modulus is the Single just below 2π, and 6.283185f is that same Single, which is why it
    // folds to exactly 0.
    const float c = std::bit_cast<float>(0x40C90FDAu);
    EXPECT_NEAR(ModuloTwoPi(-0.5f), 5.783185f, 1e-6);
    EXPECT_EQ(ModuloTwoPi(6.283185f), 0.0f);
    EXPECT_EQ(ModuloTwoPi(c), 0.0f);
    EXPECT_EQ(ModuloTwoPi(0.0f), 0.0f);
    EXPECT_NEAR(ModuloTwoPi(1.0f), 1.0f, 1e-7);
    EXPECT_NEAR(ModuloTwoPi(3.0f * c + 0.25f), 0.25f, 4e-6);
    // 2pi as the Single 0x40C90FDB lies just above c.
    EXPECT_GT(ModuloTwoPi(std::bit_cast<float>(0x40C90FDBu)), 0.0f);
    // A tiny negative angle is the hard case: c - 1e-9 rounds back to c, yet the result has to
    // stay below c.
    for (const float a : {-1e-9f, -1e-30f, -123.456f, 1e7f, -1e7f}) {
        const float r = ModuloTwoPi(a);
        EXPECT_GE(r, 0.0f) << a;
        EXPECT_LT(r, c) << a;
    }
}

// The remainder in C++ takes the sign of the dividend, so -1 % 8 is -1 and adding 8 gives 7. For
// -8 the remainder is 0 and adding 8 gives 8, which needs the second modulo to become 0.
TEST(Shared, PositiveModulo) {
    const struct {
        int32_t a, b, expected;
    } cases[] = {
        {-1, 8, 7}, {-8, 8, 0}, {9, 8, 1}, {0, 8, 0}, {7, 8, 7}, {5, 1, 0},
        {std::numeric_limits<int32_t>::min(), 7, 5}, {std::numeric_limits<int32_t>::max(), 7, 1},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 2147483646},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositiveModulo(c.a, c.b), c.expected) << c.a << " mod " << c.b;
    }
}

// Division by zero and the smallest Long divided by -1 would both be undefined in C++, yet each
// has to answer 0 here. In the last row b + a is below the Long range, so the sum needs more than
// 32 bits.
TEST(Shared, PositiveModuloIsTotal) {
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const struct {
        int32_t a, b, expected;
    } cases[] = {
        {5, 0, 0}, {-5, 0, 0}, {lo, 0, 0},
        // A negative divisor follows the same rule: (b + a mod b) mod b for negative a.
        {5, -3, 2}, {-7, -3, -1}, {-6, -3, 0}, {lo, -1, 0}, {lo, lo, 0}, {-1, lo, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositiveModulo(c.a, c.b), c.expected) << c.a << " mod " << c.b;
    }
}

// As signed bytes 200 would be -56 and win the minimum. The first three Clamp rows have the limits
// crossed and fix the order of the tests: 7 is below the minimum and gives 10 at once, while 10
// passes that test and is then cut to 5.
TEST(Shared, MinMaxAndClamp) {
    EXPECT_EQ(MinLong(-3, 2), -3);
    EXPECT_EQ(MaxLong(-3, 2), 2);
    EXPECT_EQ(MinByte(200, 100), 100);  // compared unsigned
    EXPECT_EQ(MaxByte(200, 100), 200);
    const struct {
        int32_t value, minimum, maximum, expected;
    } cases[] = {
        {7, 10, 5, 10}, {12, 10, 5, 5}, {10, 10, 5, 5}, {3, 0, 9, 3}, {-1, 0, 9, 0}, {10, 0, 9, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Clamp(c.value, c.minimum, c.maximum), c.expected) << c.value;
    }
}

// Amounts are in ten-thousandths. The whole part is rounded down and the fraction counted up from
// it, so -125000 splits into -13 and .50, and the two are printed side by side. The fraction is
// rounded to two digits, halves to even, and may carry into the whole part.
TEST(Shared, FormatMoney) {
    const struct {
        int64_t amount;
        const char* expected;
    } cases[] = {
        {125000, "$12.50"},
        {70500, "$7.05"},
        {-125000, "$-13.50"},
        {0, "$0.00"},
        {1, "$0.00"},
        {50, "$0.00"},    // half to even: 0.005 -> .00
        {150, "$0.02"},   // 0.015 -> .02
        {250, "$0.02"},   // 0.025 -> .02
        {251, "$0.03"},
        {9949, "$0.99"},
        {9950, "$1.00"},  // .995 carries
        {19999, "$2.00"},
        {-1, "$0.00"},    // -0.0001: whole -1, fraction .9999 carries
        {-10000, "$-1.00"},
        {std::numeric_limits<int64_t>::max(), "$922337203685477.58"},
        {std::numeric_limits<int64_t>::min(), "$-922337203685478.42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMoney(c.amount).toStdString(), c.expected) << c.amount;
    }
}

// Letter case is ignored, an empty affix matches at both ends, and an affix longer than the text
// does not match.
TEST(Shared, StartsAndEndsWithText) {
    const struct {
        const char* text;
        const char* affix;
        bool starts, ends;
    } cases[] = {
        {"Test~Map", "test~", true, false},
        {"Map.QMP", ".qmp", false, true},
        {"anything", "", true, true},
        {"", "", true, true},
        {"ab", "abc", false, false},
        {"abc", "ABC", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsWithText(c.text, c.affix), c.starts) << c.text << " / " << c.affix;
        EXPECT_EQ(EndsWithText(c.text, c.affix), c.ends) << c.text << " / " << c.affix;
    }
}

// Both names are global to the process and become subfolders of the common data folder, so they
// are cleared after each test to keep them from later ones.
class SpecialFolder : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName("Acme Games");
        QCoreApplication::setApplicationName("Pellmor");
    }
    void TearDown() override {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QString());
    }
};

TEST_F(SpecialFolder, DocumentsAndCommonDataFolders) {
    const QString documents = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(GetSpecialFolder(5, false), documents);
    EXPECT_TRUE(QFileInfo(documents).isDir());

    const QString data = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const QString created = GetSpecialFolder(35, true);
    EXPECT_EQ(created, data + "/Acme Games/Pellmor");
    EXPECT_TRUE(QFileInfo(created).isDir());
}

TEST_F(SpecialFolder, CreateFlagReturnsTheSubfoldersEvenWhenTheyCannotBeMade) {
    QCoreApplication::setOrganizationName("Blocked Co");
    const QString data = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // The data folder may not exist yet, and without it the blocking file could not be created.
    QDir().mkpath(data);
    QFile blocker(data + "/Blocked Co");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the company folder would go
    blocker.close();
    const QString path = GetSpecialFolder(35, true);
    EXPECT_EQ(path, data + "/Blocked Co/Pellmor");
    EXPECT_FALSE(QFileInfo(path).exists());
    // Left behind, the file would stay in the user's data folder after the run.
    QFile::remove(data + "/Blocked Co");
}

// An unknown number is raised as an Error that names it, not answered with an empty path.
TEST_F(SpecialFolder, UnknownNumberRaises) {
    try {
        GetSpecialFolder(999, false);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number, -1);
        EXPECT_EQ(e.text, "Could not find special folder 999.");
    }
}

// The temporary folder removes itself with its contents at the end, even when an assertion leaves
// the test early.
TEST(Shared, FileExistsAndDeleteFileIfExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("a.txt");
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(FileExists(""));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(dir.path()));  // a folder counts

    DeleteFileIfExists(file);
    EXPECT_FALSE(FileExists(file));
    DeleteFileIfExists(file);       // missing: nothing happens
    DeleteFileIfExists(dir.path()); // a folder is not deleted, and nothing is reported
    EXPECT_TRUE(FileExists(dir.path()));
}

}  // namespace
}  // namespace tk
