/*
 * Turns typed text into stored numbers, money amounts and checked names, and stored values back
 * into text. The validators share one pattern: empty text gives 0 or the minimum, unusable text
 * keeps the earlier value, other values are brought into the range, and with writeBack the result
 * replaces the text. Money is a 64-bit count of ten-thousandths, so 1.50 is 15000. Plain numbers
 * follow the default QLocale, whereas ParseMoney() knows just '.' as its point. The name checks
 * return a message, empty for a good name, which ValidateFileName() shows.
 */
#include "editor/shell/validation.h"

#include "editor/shell/rounding.h"

#include "engine/base/shared.h"

#include <algorithm>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace tk {

namespace {

std::optional<double> LocaleNumber(const QString& text) { return ParseLocaleNumber(text); }

// Converting a double beyond the float range is undefined, so 1e39 is turned away first.
std::optional<float> ToSingle(double number) {
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(number);
}

// The Long a text gives, with the validator's empty value, kept value and range.
int64_t LongFromText(const QString& raw, int64_t previous, int32_t minimum, int32_t maximum) {
    const QString text = raw.trimmed();
    // A range of -5 to 10 gives 0 here, a range of 5 to 10 gives 5.
    if (text.isEmpty()) return minimum < 1 ? 0 : minimum;
    const std::optional<double> number = LocaleNumber(text);
    if (!number) return previous;
    const std::optional<int32_t> whole = RoundToLong(*number);
    if (!whole) return previous;
    if (*whole > maximum) return maximum;
    if (*whole < minimum) return minimum;
    return *whole;
}

float SingleFromText(const QString& raw, float previous, float minimum, float maximum) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) return minimum <= 0 ? 0.0f : minimum;
    const std::optional<double> number = LocaleNumber(text);
    if (!number) return previous;
    const std::optional<float> single = ToSingle(*number);
    if (!single) return previous;
    if (*single > maximum) return maximum;
    if (*single < minimum) return minimum;
    return *single;
}

bool HasSpecialCharacter(const QString& name) {
    static const QString special = QStringLiteral("~\\/:*?<>|\"");
    for (const QChar c : name)
        if (special.contains(c) || c.unicode() < 0x20) return true;
    // The name comes with its extension, so "town." plus ".qmp" is refused for its two dots in a
    // row.
    return name.contains(QStringLiteral(".."));
}

bool IsDeviceName(const QString& name) {
    static const std::array<const char*, 11> devices = {"CON",  "AUX",  "COM1", "COM2", "COM3", "COM4",
                                                        "LPT1", "LPT2", "LPT3", "PRN",  "NUL"};
    const QString upper = name.toUpper();
    for (const char* device : devices)
        if (upper == QLatin1String(device)) return true;
    return false;
}

// Project files are looked up without regard to case, so a name that
// differs from an existing entry only in case is taken as well.
bool NameTaken(const QString& folder, const QString& name) {
    if (FileExists(QDir(folder).filePath(name))) return true;
    // Folders, hidden and system entries are listed too, because they occupy a name as well.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

std::optional<double> ParseLocaleNumber(const QString& text) {
    bool ok = false;
    const double number = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

void ValidateByteBox(bool writeBack, QLineEdit* box, uint8_t& value, uint8_t minimum, uint8_t maximum) {
    const QString text = box->text().trimmed();
    uint8_t result = value;
    if (text.isEmpty()) {
        result = minimum;
    } else if (const std::optional<double> number = LocaleNumber(text)) {
        const double whole = RoundHalfEven(*number);
        // Tested before the cast and the limits: with a maximum of 100, "200" becomes 100, but
        // "300" fits no byte and keeps the earlier value.
        if (whole >= 0 && whole <= 255) {
            result = static_cast<uint8_t>(whole);
            if (result > maximum) result = maximum;
            if (result < minimum) result = minimum;
        }
    }
    value = result;
    if (writeBack) box->setText(QString::number(result));
}

// The box shows the stored value less the offset, and the limits apply to the shown number. With
// an offset of -1 a stored 4 is shown as 5, and typing 7 stores 6. The result tells whether the
// shown number changed.
bool ValidateLongBox(bool writeBack, QLineEdit* box, int32_t& value, int32_t minimum, int32_t maximum,
                     int32_t offset) {
    const int64_t previous = int64_t{value} - offset;
    int64_t shown = LongFromText(box->text(), previous, minimum, maximum);
    // A stored value a Long cannot hold is no better than unusable text.
    if (shown + offset < std::numeric_limits<int32_t>::min() || shown + offset > std::numeric_limits<int32_t>::max())
        shown = previous;
    value = static_cast<int32_t>(shown + offset);
    if (writeBack) box->setText(QString::number(shown));
    return shown != previous;
}

// The box shows the stored value divided by the scale, which must not be 0; the limits apply to
// the shown number. With a scale of 0.5 a stored 2 is shown as 4, and typing 5 stores 2.5.
bool ValidateSingleBox(bool writeBack, QLineEdit* box, float& value, float minimum, float maximum, float scale) {
    const float previous = value;
    const float shown = SingleFromText(box->text(), previous / scale, minimum, maximum);
    value = shown * scale;
    if (writeBack) box->setText(SingleText(shown));
    return value != previous;
}

// The limits count ten-thousandths like the value, so a maximum of 500000 stands for 50.00.
void ValidateCurrencyBox(bool writeBack, QLineEdit* box, int64_t& value, int64_t minimum, int64_t maximum) {
    const QString text = box->text().trimmed();
    int64_t result = value;
    if (text.isEmpty()) {
        result = minimum <= 0 ? 0 : minimum;
    } else if (const std::optional<int64_t> amount = ParseMoney(text)) {
        result = *amount;
        if (result > maximum) result = maximum;
        if (result < minimum) result = minimum;
    }
    value = result;
    if (writeBack) box->setText(FormatMoney(result));
}

void ValidateLongText(bool writeBack, QString& text, int32_t& value, int32_t minimum, int32_t maximum) {
    value = static_cast<int32_t>(LongFromText(text, value, minimum, maximum));
    if (writeBack) text = QString::number(value);
}

void ValidateSingleText(bool writeBack, QString& text, float& value, float minimum, float maximum) {
    value = SingleFromText(text, value, minimum, maximum);
    if (writeBack) text = SingleText(value);
}

// Reads the digits into one integer and counts the places after the point. Characters other than
// digits, '.' and '-' are skipped, and a minus counts wherever it stands: "$1,234.50" gives 123450
// with 2 places, which is 12345000 ten-thousandths.
std::optional<int64_t> ParseMoney(const QString& text) {
    constexpr int64_t Limit = std::numeric_limits<int64_t>::max();
    int64_t accumulator = 0;
    bool negative = false;
    bool anyDigit = false;
    int places = -1;  // -1: no point seen
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            const int digit = c.unicode() - u'0';
            // Rearranged from accumulator * 10 + digit > Limit, which could itself overflow.
            if (accumulator > (Limit - digit) / 10) return std::nullopt;
            accumulator = accumulator * 10 + digit;
            anyDigit = true;
            if (places >= 0) ++places;
        } else if (c == u'.') {
            ++places;  // the first point gives 0, every further one a place more
        } else if (c == u'-') {
            negative = true;
        }
        // The reading ends at the fourth decimal place, however it was reached.
        if (places >= 4) break;
    }
    if (!anyDigit) return std::nullopt;
    if (places < 0) places = 0;
    // Cents, rounded half to even, from accumulator / 10^places.
    int64_t cents = 0;
    if (places <= 2) {
        const int64_t factor = places == 0 ? 100 : (places == 1 ? 10 : 1);
        // Leaves room for both this factor and the later one of 100. "1.5" arrives as 15 with one
        // place and becomes 150 cents.
        if (accumulator > Limit / 100 / factor) return std::nullopt;
        cents = accumulator * factor;
    } else {
        const int64_t divisor = places == 3 ? 10 : 100;
        cents = accumulator / divisor;
        const int64_t rest = accumulator % divisor;
        const int64_t half = divisor / 2;
        // "0.125" has 12 cents and a rest of 5, an exact half, and stays at the even 12; "0.135"
        // goes from 13 up to 14.
        if (rest > half || (rest == half && cents % 2 == 1)) ++cents;
        if (cents > Limit / 100) return std::nullopt;
    }
    const int64_t amount = cents * 100;
    return negative ? -amount : amount;
}

// Takes the shortest digits that read back as the same float and sets the decimal point by hand.
// The value must be finite, since the text of an infinity or NaN has no exponent to read.
QString SingleText(float value) {
    // Catches -0.0 too, which compares equal to 0 and so loses its sign.
    if (value == 0.0f) return QStringLiteral("0");
    std::array<char, 48> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    const size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    const int exponent = std::stoi(std::string(scientific.substr(e + 1)));
    const QString point = QLocale().decimalPoint();
    QString text = negative ? QStringLiteral("-") : QString();
    // Exponents from -4 to 6 are written out: 1234567 stays as it is, while 10000000 becomes
    // "1E+07" and 0.00001 becomes "1E-05", with the locale's point where there is one.
    if (exponent < -4 || exponent >= 7) {
        text += QLatin1Char(digits[0]);
        if (digits.size() > 1) text += point + QString::fromLatin1(digits.substr(1));
        text += QStringLiteral("E%1%2").arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
        return text;
    }
    if (exponent < 0) return text + QLatin1Char('0') + point + QString(-exponent - 1, QLatin1Char('0')) +
                             QString::fromLatin1(digits);
    // 1234.5 has the digits 12345 and the exponent 3, so four digits precede the point; 1200 has
    // the digits 12 and is filled up with two zeros.
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return text + QString::fromLatin1(digits) + QString(int(whole - digits.size()), QLatin1Char('0'));
    return text + QString::fromLatin1(digits.substr(0, whole)) + point + QString::fromLatin1(digits.substr(whole));
}

QString ThousandthsText(int64_t thousandths) {
    const bool negative = thousandths < 0;
    // Kept unsigned, so the most negative value has a magnitude too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(thousandths) : static_cast<uint64_t>(thousandths);
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 1000);
    // Padded to three digits before trimming, so 1050 keeps its inner zero as 1.05, while 2000
    // loses both fraction and point.
    QString fraction = QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    if (!fraction.isEmpty()) text += QLocale().decimalPoint() + fraction;
    return text;
}

// Below a minute, negative values included, the result is plain seconds. 90500 gives "01:30.5" and
// 3661000 gives "01:01:01".
QString FormatDuration(int32_t milliseconds) {
    if (milliseconds < 60000) return ThousandthsText(milliseconds);
    const int32_t minutes = milliseconds / 60000;
    const int32_t hours = minutes / 60;
    QString text;
    if (hours >= 1)
        text = QStringLiteral("%1:%2:").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    else
        text = QStringLiteral("%1:").arg(minutes, 2, 10, QLatin1Char('0'));
    const int32_t rest = milliseconds % 60000;
    // ThousandthsText() does not pad, so a rest of 5250 needs this zero to become 05.25.
    if (rest / 1000 < 10) text += QLatin1Char('0');
    return text + ThousandthsText(rest);
}

// The first problem found decides the message. The name is checked trimmed and with its extension,
// "town" as "town.qmp", but that form is not handed back: a caller that creates the file must trim
// and extend the name in the same way.
QString FileNameProblem(const QString& rawName, const QString& what, const QString& folder, const QString& extension) {
    QString name = rawName.trimmed();
    if (name.isEmpty()) return QStringLiteral("Something must be specified for the name of the %1.").arg(what);
    if (!name.toLower().endsWith(extension.toLower())) name += extension;
    if (IsDeviceName(name))
        return QStringLiteral("The %1 name is the name of a system file name and cannot be used.").arg(what);
    if (HasSpecialCharacter(name)) return QStringLiteral("Invalid %1 name containing special characters.").arg(what);
    const QString path = QDir(folder).filePath(name);
    if (NameTaken(folder, name)) return QStringLiteral("The %1 already exsists.").arg(what);
    // The path limit of the stored projects, and the file system's limit on one name.
    if (path.size() > 260 || name.toUtf8().size() > 255) return QStringLiteral("The %1 name is too long.").arg(what);
    return {};
}

// Leading blanks are ignored in the test for the dash, and an empty name passes.
QString ProjectNameProblem(const QString& name, const QString& what) {
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("Invalid %1 name containing special characters.").arg(what);
    if (name.trimmed().startsWith(QLatin1Char('-')))
        return QStringLiteral("The %1 name cannot begin with \"-\".").arg(what);
    return {};
}

bool ValidateFileName(const QString& name, const QString& what, const QString& folder, const QString& extension,
                      QWidget* owner) {
    const QString problem = FileNameProblem(name, what, folder, extension);
    if (problem.isEmpty()) return true;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Error"), problem, QMessageBox::Ok, owner);
    box.exec();
    return false;
}

// A text starting with NUL gives an empty one; without a NUL it is returned whole.
QString TextBeforeNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

void SwapLong(int32_t& a, int32_t& b) { std::swap(a, b); }
void SwapSingle(float& a, float& b) { std::swap(a, b); }

}  // namespace tk
