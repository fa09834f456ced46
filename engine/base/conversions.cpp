/*
 * Turns values from one form into another: points into angles and angles into eight directions,
 * text into numbers and lists, colours into channels, bytes into Windows-1252 characters and back.
 * AngleToDirection wraps its angle through WrapAngle and FoldDown itself, so it takes any finite
 * angle. ToNumber hands text to ParseNumber, which reads as far as it can and never refuses;
 * IsStrictNumber is the one that judges whether the whole text is a number.
 */
#include "engine/base/conversions.h"

#include "engine/base/error.h"
#include "engine/base/random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>

namespace tk {

namespace {

// Texts are trimmed of spaces only; other white space counts in the scans.
QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsScanBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Decimal stored form: scale in byte 2, sign in byte 3, the high 32 bits of
// the 96-bit magnitude in bytes 4-7 and the low 64 bits in bytes 8-15.
double DecimalToDouble(const Variant::Raw& raw) {
    uint32_t high;
    uint64_t low;
    std::memcpy(&high, raw.data() + 4, sizeof high);
    std::memcpy(&low, raw.data() + 8, sizeof low);
    // The factor is 2^64, the weight of the high word. The scale counts decimal places: magnitude
    // 1234 with scale 2 gives 12.34.
    long double magnitude = static_cast<long double>(high) * 18446744073709551616.0L + static_cast<long double>(low);
    magnitude /= std::pow(10.0L, static_cast<long double>(raw[2]));
    return static_cast<double>((raw[3] & 0x80) ? -magnitude : magnitude);
}

// Reduces a positive angle by 2π while it is above π, with the Single
// rounding of every single step. While x - 2π stays in x's binade, each step
// takes off the same multiple of x's unit in the last place, so such steps
// are taken together; the result is that of stepping one at a time.
float FoldDown(float x) {
    while (x > Pi) {
        int exponent = 0;
        // frexp gives x as a fraction from 0.5 to below 1 times 2^exponent. For x = 100 the
        // exponent is 7, so low is 64, and with the 24 significant bits of a Single the ulp is
        // 2^-17.
        std::frexp(x, &exponent);
        const double low = std::ldexp(1.0, exponent - 1);  // x lies in [low, 2 low)
        const double ulp = std::ldexp(1.0, exponent - 24);
        // From 16 up 2π is never halfway between two multiples of the ulp.
        if (low >= 16.0) {
            const double step = std::nearbyint(double(TwoPi) / ulp) * ulp;
            // Beyond 2^27 a step rounds back to x and the fold would never
            // end: the exact remainder stands in for it.
            if (step == 0.0) return static_cast<float>(std::remainder(double(x), double(TwoPi)));
            // How far x stays above low after one step; when negative, the step leaves the binade
            // and the plain subtraction below takes it.
            const double room = double(x) - double(TwoPi) - low;
            if (room >= 0.0) {
                // For x = 100, room is about 29.72, so n = 4 + 1 = 5 steps are taken at once and x
                // becomes about 68.58. The loop after this takes back a step that the division may
                // have counted too many.
                double n = std::floor(room / step) + 1.0;
                while (n > 1.0 && double(x) - (n - 1.0) * step - double(TwoPi) < low) n -= 1.0;
                x = static_cast<float>(double(x) - n * step);
                continue;
            }
        }
        x -= TwoPi;
    }
    return x;
}

}  // namespace

float AngleToPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The differences are taken in 64 bits, since two Longs can lie further apart than a Long
    // holds.
    const int64_t dx = int64_t(x2) - x1;
    const int64_t dy = int64_t(y2) - y1;
    // No slope exists straight up or down; two equal points also end here and give HalfPi.
    if (dx == 0) return y2 < y1 ? -HalfPi : HalfPi;
    const float a = static_cast<float>(std::atan(static_cast<double>(dy) / static_cast<double>(dx)));
    if (x2 >= x1) return a;
    // atan covers only the half where x2 is not left of x1, so points to the left are turned by π.
    // From (0,0), (-1,1) gives -π/4 + π = 3π/4 and (-1,-1) gives π/4 - π = -3π/4.
    return a <= 0 ? a + Pi : a - Pi;
}

float WrapAngle(float angle) {
    // Infinities and NaN are handed back as they are, because no number of turns would bring an
    // infinity into range.
    if (!std::isfinite(angle)) return angle;
    // Adding 2π to a negative angle rounds as subtracting it from its negation.
    return angle > 0 ? FoldDown(angle) : -FoldDown(-angle);
}

// An angle of 3π/2 is wrapped to -π/2 and gives direction 2. NaN and infinities fit no sector and
// give 0.
int32_t AngleToDirection(float angle) {
    const float a = WrapAngle(angle);
    // Sector centres in testing order; west is tested around -π and π.
    static const std::array<std::pair<int32_t, float>, 9> centres{{
        {0, -Pi},
        {0, Pi},
        {1, -ThreeQuarterPi},
        {2, -HalfPi},
        {3, -QuarterPi},
        {4, 0.0f},
        {5, QuarterPi},
        {6, HalfPi},
        {7, ThreeQuarterPi},
    }};
    for (const auto& [direction, centre] : centres) {
        const float low = centre - EighthPi;
        const float high = centre + EighthPi;
        // Both ends of a sector belong to it, so an angle on a shared border goes to the sector
        // listed first.
        if (a >= low && a <= high) return direction;
    }
    return 0;
}

int32_t MirrorDirection(int32_t direction) {
    switch (direction) {
        case 0: return 4;
        case 4: return 0;
        case 1: return 3;
        case 3: return 1;
        case 5: return 7;
        case 7: return 5;
        default: return 8;
    }
}

// The range test keeps the shift defined; the 8 that MirrorDirection can return sets no bit.
// Direction 3 gives 8.
int32_t DirectionBit(int32_t direction) {
    return direction >= 0 && direction <= 7 ? int32_t(1) << direction : 0;
}

// Clearing the sign bit keeps the result from 0 to 3,599,999 even when the tick count has wrapped
// to negative: -1 becomes 2,147,483,647 and gives 1,883,647.
int32_t AnimationClock(int32_t tick) { return (tick & 0x7FFFFFFF) % 3600000; }

bool UniqueIdEquals(const UniqueId& a, const UniqueId& b) { return a.bytes == b.bytes; }

void CopyUniqueId(UniqueId& destination, const UniqueId& source) { destination.bytes = source.bytes; }

void NewUniqueId(UniqueId& destination) {
    // Each byte takes one value of this distribution, scaled to 256 steps: 0.5 gives 128.
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (uint8_t& byte : destination.bytes)
        byte = static_cast<uint8_t>(std::floor(uniform(RandomGenerator()) * 256.0));
}

void FillUniqueId(UniqueId& destination, uint8_t value) { destination.bytes.fill(value); }

UniqueId FilledUniqueId(uint8_t value) {
    UniqueId id;
    FillUniqueId(id, value);
    return id;
}

void SplitColor(int32_t color, uint8_t& alpha, uint8_t& red, uint8_t& green, uint8_t& blue) {
    // As unsigned bits the shifts bring in zeros. 0x80FF4000 splits into alpha 128, red 255, green
    // 64 and blue 0.
    const auto bits = static_cast<uint32_t>(color);
    alpha = static_cast<uint8_t>(bits >> 24);
    red = static_cast<uint8_t>(bits >> 16);
    green = static_cast<uint8_t>(bits >> 8);
    blue = static_cast<uint8_t>(bits);
}

Vector3& SetVector3(Vector3& vector, float x, float y, float z) {
    vector.x = x;
    vector.y = y;
    vector.z = z;
    return vector;
}

// One pass over the characters, with flags for what the current part, mantissa or exponent, has
// seen so far. Text that merely starts with a number is refused, unlike in ParseNumber.
bool IsStrictNumber(const Variant& value) {
    if (value.isNumber()) return true;
    if (!value.isText()) return false;
    bool digit = false, point = false, minus = false, plus = false, exponent = false;
    for (const QChar c : TrimBlanks(value.asText())) {
        if (IsDigit(c)) {
            digit = true;
        } else if (c == u'-') {
            if (point || digit || minus || plus) return false;
            minus = true;
        } else if (c == u'.') {
            if (point || exponent) return false;
            point = true;
        } else if (c == u'e' || c == u'E') {
            if (!digit || exponent) return false;
            exponent = true;
            // The exponent starts afresh: it may have its own minus and needs its own digit, so
            // "1e-5" passes and "1e" fails. The exponent flag stays set and rules out a second "e"
            // or a point.
            digit = minus = point = false;
        } else if (c == u'+') {
            if (!exponent || digit || minus || plus) return false;
            plus = true;
        } else if (IsScanBlank(c)) {
            // Blanks may stand before the number or after its sign, as in "- 5", but not once a
            // digit or point has come.
            if (point || digit || exponent) return false;
        } else {
            return false;
        }
    }
    return digit;
}

double ToNumber(const Variant& value) {
    switch (value.type()) {
        case Variant::Integer: return value.asInteger();
        case Variant::Long: return value.asLong();
        case Variant::Single: return value.asSingle();
        case Variant::Double: return value.asDouble();
        // Currency is stored in ten-thousandths: 15,000 is 1.5.
        case Variant::Currency: return static_cast<double>(value.asCurrency()) / 10000.0;
        case Variant::Date: return value.asDate();
        case Variant::Boolean: return value.asBoolean() ? -1.0 : 0.0;
        case Variant::Decimal: return DecimalToDouble(value.raw());
        case Variant::Byte: return value.asByte();
        case Variant::String: {
            const Variant number = ParseNumber(value.asText());
            // ParseNumber answers with a Long or a Double, so these two cases cover its results.
            return number.type() == Variant::Long ? number.asLong() : number.asDouble();
        }
        default: Fail(QStringLiteral("Unsupported data-type to convert number."));
    }
}

std::vector<QString> SplitList(const QString& text) {
    // The added comma closes the last item, so it is stored by the same branch as the others.
    const QString scanned = text + u',';
    std::vector<QString> parts;
    bool inQuotes = false;
    // Commas within quotes or parentheses do not separate: f(1, 2), "x, y" gives two items, the
    // second with its quotes. Parentheses inside quotes are not counted.
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < scanned.size(); ++i) {
        const QChar c = scanned[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == u'(') {
            ++depth;
        } else if (!inQuotes && c == u')') {
            --depth;
        } else if (!inQuotes && depth == 0 && c == u',') {
            // Two commas in a row: the skipped character was the second one.
            parts.push_back(start < i ? TrimBlanks(scanned.mid(start, i - start)) : QString());
            // The next item begins past the comma and the blank after it: in "a, b" the comma at 1
            // sets start to 3, where b stands.
            start = i + 2;
        }
    }
    // Reached when even the added comma did not count, because a quote or parenthesis stayed open;
    // the whole text is then the one item.
    if (parts.empty()) parts.push_back(TrimBlanks(text));
    return parts;
}

// Reads the number at the start and ignores the rest: "12px" gives 12, and text without a leading
// number gives 0. The value is built twice, as a Long in whole and as a Double in sum, and
// asDouble picks which one is returned.
Variant ParseNumber(const QString& text) {
    int32_t whole = 0;
    double sum = 0;
    int64_t fractionDigits = 0;
    bool asDouble = false, negative = false, started = false;
    for (const QChar c : TrimBlanks(text)) {
        if (c == u'-') {
            if (started) break;
            negative = true;
        } else if (IsDigit(c)) {
            const int d = c.unicode() - u'0';
            started = true;
            sum = sum * 10 + d;
            // 0 means no point yet; from the point on it is one more than the decimals read.
            // "2.50" ends with sum 250 and a count of 3, and 250 / 10^2 is 2.5.
            if (fractionDigits != 0) {
                ++fractionDigits;
            } else if (whole > 214748364 || (whole == 214748364 && d > 7)) {
                // The next digit would take whole past 2,147,483,647, so the Double takes over:
                // "2147483648" stops adding to whole at 214,748,364 with an 8 to come.
                asDouble = true;
            } else {
                whole = whole * 10 + d;
            }
        } else if (c == u'.') {
            asDouble = true;
            fractionDigits = 1;
            started = true;
        } else {
            break;
        }
    }
    if (asDouble) {
        double result = fractionDigits != 0 ? sum / std::pow(10.0, double(fractionDigits - 1)) : sum;
        return Variant(negative ? -result : result);
    }
    // whole is at most 2,147,483,647 here, so negating it cannot overflow; "-2147483648" has
    // already gone out as a Double.
    return Variant(negative ? -whole : whole);
}

namespace {
// Bytes 0x80 to 0x9F.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

// Outside 0x80 to 0x9F the byte is its own code point; inside, the table decides, so 0x80 gives
// U+20AC.
QChar DecodeWindows1252(uint8_t byte) {
    return (byte >= 0x80 && byte < 0xA0) ? QChar(Windows1252High[byte - 0x80]) : QChar(char16_t{byte});
}

char EncodeWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // The five bytes without a character of their own, such as 0x81, stand in the table as
    // themselves, so every byte survives decoding and encoding. A character found nowhere becomes
    // "?".
    const auto at = std::find(Windows1252High.begin(), Windows1252High.end(), c);
    return at == Windows1252High.end() ? '?' : static_cast<char>(0x80 + (at - Windows1252High.begin()));
}

}  // namespace tk
