/*
 * Implements stateless helpers for numbers, money text, text matching and files. The number
 * helpers give a defined result for extreme input instead of failing. Of the folder and file
 * helpers only GetSpecialFolder throws; the others drop the failures of the file system.
 */
#include "engine/base/shared.h"

#include "engine/base/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <bit>
#include <cmath>
#include <limits>

namespace tk {

namespace {

// One step below TwoPi in conversions.h, so folding TwoPi itself leaves about 4.8e-7 rather than
// 0.
constexpr uint32_t TwoPiBits = 0x40C90FDA;

}  // namespace

int32_t RoundUp(double x) {
    // Total: beyond the Long range the nearest Long, NaN 0.
    const double up = std::ceil(x);
    // NaN fails both comparisons below and would reach the cast, so it is tested first.
    if (std::isnan(up)) {
        return 0;
    }
    // Casting a double outside the int32_t range is undefined, so both bounds are handled before
    // the cast.
    if (up <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    if (up >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(up);
}

float ModuloTwoPi(float angle) {
    const float c = std::bit_cast<float>(TwoPiBits);
    const long double a = angle;
    const long double lc = c;
    // floor rounds towards minus infinity, which lifts negative angles into range: -1 gives a
    // quotient of -1 and folds to about 5.283185.
    const float folded = static_cast<float>(a - std::floor(a / lc) * lc);
    // A tiny negative angle rounds up to c itself; on the circle that is 0.
    return folded >= c ? 0.0f : folded;
}

int32_t PositiveModulo(int32_t a, int32_t b) {
    // Total: no divisor gives 0; a negative one folds by the same rule.
    // Computed wide, so INT32_MIN mod -1 cannot trap.
    if (b == 0) {
        return 0;
    }
    const int64_t wideB = b;
    const int64_t r = a % wideB;
    // The second modulo matters when r is 0: -6 mod 3 would otherwise give 3. For -7 mod 3, r is
    // -1 and the result is 2.
    return static_cast<int32_t>(a < 0 ? (wideB + r) % wideB : r);
}

int32_t MinLong(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t MaxLong(int32_t a, int32_t b) { return a > b ? a : b; }
uint8_t MinByte(uint8_t a, uint8_t b) { return a < b ? a : b; }
uint8_t MaxByte(uint8_t a, uint8_t b) { return a > b ? a : b; }

int32_t Clamp(int32_t value, int32_t minimum, int32_t maximum) {
    if (value < minimum) {
        return minimum;
    }
    if (value > maximum) {
        return maximum;
    }
    return value;
}

QString FormatMoney(int64_t amount) {
    // Floor division by 10,000 without forming a value out of range.
    int64_t whole = amount / 10000;
    int64_t fraction = amount % 10000;
    if (fraction < 0) {
        whole -= 1;
        fraction += 10000;
    }
    int64_t cents = fraction / 100;
    const int64_t rest = fraction % 100;
    // An exact half goes to the even cent: 12350 has cents 23 and rest 50 and becomes 24, while
    // 12250 stays at 22.
    if (rest > 50 || (rest == 50 && cents % 2 == 1)) {
        cents += 1;
    }
    if (cents == 100) {  // .995 and above carry into the whole part
        whole += 1;
        cents = 0;
    }
    return QStringLiteral("$%1.%2").arg(whole).arg(cents, 2, 10, QLatin1Char('0'));
}

bool StartsWithText(const QString& text, const QString& prefix) {
    // left returns the whole text when the prefix is longer, so no length check is needed.
    return text.left(prefix.size()).toLower() == prefix.toLower();
}

bool EndsWithText(const QString& text, const QString& suffix) {
    return text.right(suffix.size()).toLower() == suffix.toLower();
}

QString GetSpecialFolder(int32_t folder, bool create) {
    QString path;
    if (folder == 5) {
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    } else if (folder == 35) {
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    // An unknown folder number leaves the path empty, so this one test covers it, a missing
    // location and a failed creation.
    if (path.isEmpty() || !QDir().mkpath(path)) {
        throw Error(-1, QStringLiteral("Could not find special folder %1.").arg(folder));
    }
    path = QDir::cleanPath(path);
    if (!create) {
        return path;
    }
    const QString company = path + QLatin1Char('/') + QCoreApplication::organizationName();
    const QString title = company + QLatin1Char('/') + QCoreApplication::applicationName();
    // mkdir makes a single level, so the company folder has to come before the title folder.
    QDir().mkdir(company);
    QDir().mkdir(title);
    return QDir::cleanPath(title);
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    // exists follows a link to its target, so a link whose target is gone is only found by
    // isSymLink.
    return info.exists() || info.isSymLink();
}

void DeleteFileIfExists(const QString& path) {
    if (FileExists(path)) {
        QFile::remove(path);
    }
}

}  // namespace tk
