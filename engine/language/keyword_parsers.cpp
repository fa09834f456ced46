/*
 * Turns words and numbers from text into integer codes, angles in radians or a yes/no byte. Text
 * is trimmed and lower-cased, then compared with a table of names; most parsers share ParseKeyword
 * for this, while directions and rotations also take numbers as angles. When nothing matches,
 * raise chooses between an error and a plain 0, which in several tables is also the code of a real
 * entry.
 */
#include "engine/language/keyword_parsers.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"

#include <initializer_list>

namespace tk {

namespace {

// The text must be written in lower case, since it is compared with normalised input.
struct Keyword {
    const char16_t* text;
    int32_t code;
};

// Only the space character is trimmed; tabs and inner spaces stay, so "rotate  left" with two
// spaces matches no keyword. A text of spaces alone becomes empty.
QString Normalise(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first).toLower();
}

// The first keyword, or the plain decimal form of the first code, equal to
// the normalised text.
int32_t ParseKeyword(const QString& text, std::initializer_list<Keyword> keywords, bool raise,
                     const char* what) {
    const QString normal = Normalise(text);
    for (const Keyword& keyword : keywords) {
        if (normal == QStringView(keyword.text)) return keyword.code;
        // The number must be spelled exactly as printed: "4" matches code 4, but "04" and "+4" do
        // not.
        if (normal == QString::number(keyword.code)) return keyword.code;
    }
    // The message quotes the text as it was given, not its normalised form.
    if (raise) Fail(QStringLiteral("%1 \"%2\" is invalid.").arg(QLatin1String(what), text));
    return 0;
}

// The angle is wrapped first because AngleToQuarter answers 0 for anything outside its ranges.
int32_t DirectionOfAngle(double radians) { return AngleToQuarter(WrapAngle(static_cast<float>(radians))); }

// Callers check with IsStrictNumber first, so the text is known to be a number here.
double NumberOfText(const QString& text) {
    const Variant number = ParseNumber(text);
    return number.type() == Variant::Long ? number.asLong() : number.asDouble();
}

}  // namespace

// Picks the nearest of four directions: 0 west, 2 north, 4 east, 6 south. The limits are odd
// multiples of a quarter of pi, so 1.57 lies between 0.785 and 2.356 and gives 6. Ranges share
// their end points and the earlier test wins: exactly 0.7853982 gives 4, not 6. The diagonal codes
// never come from here.
int32_t AngleToQuarter(float angle) {
    if ((angle >= -3.9269909f && angle <= -2.3561946f) || (angle >= 2.3561946f && angle <= 3.9269909f)) return 0;
    if (angle >= -2.3561946f && angle <= -0.7853982f) return 2;
    if (angle >= -0.7853982f && angle <= 0.7853982f) return 4;
    if (angle >= 0.7853982f && angle <= 2.3561946f) return 6;
    return 0;
}

// A number, or a text holding one, is an angle in radians and not a direction code: 2 means two
// radians, not north. A value that is neither number nor text raises even when raise is false.
int32_t ParseDirection(const Variant& value, bool allowEmpty, bool raise) {
    if (value.isNumber()) return DirectionOfAngle(ToNumber(value));
    if (!value.isText()) Fail(QStringLiteral("Unsupported data-type to convert direction."));
    const QString normal = Normalise(value.asText());
    // 8 lies outside the codes 0 to 7, so the caller can tell an empty text from a direction.
    if (normal.isEmpty() && allowEmpty) return 8;
    // The codes run clockwise from west in steps of an eighth of a turn, with the even ones
    // matching AngleToQuarter.
    static const Keyword Directions[] = {
        {u"west", 0},      {u"left", 0},      {u"northwest", 1}, {u"leftup", 1},
        {u"north", 2},     {u"up", 2},        {u"northeast", 3}, {u"rightup", 3},
        {u"east", 4},      {u"right", 4},     {u"southeast", 5}, {u"rightdown", 5},
        {u"south", 6},     {u"down", 6},      {u"southwest", 7}, {u"leftdown", 7},
    };
    for (const Keyword& keyword : Directions) {
        if (normal == QStringView(keyword.text)) return keyword.code;
    }
    if (IsStrictNumber(Variant(normal))) return DirectionOfAngle(NumberOfText(normal));
    if (raise) Fail(QStringLiteral("Direction \"%1\" is invalid.").arg(value.asText()));
    return 0;
}

// Numbers pass through as radians without being wrapped, so 7 stays 7. As in ParseDirection, an
// unsupported type raises whatever raise says.
float ParseRotation(const Variant& value, bool raise) {
    if (value.isNumber()) return static_cast<float>(ToNumber(value));
    if (!value.isText()) Fail(QStringLiteral("Unsupported data-type to convert rotation/angle/direction."));
    const QString normal = Normalise(value.asText());
    // Angles grow from east towards south, so north is negative. These agree with the direction
    // codes: -HalfPi for "north" falls in the range that AngleToQuarter maps to 2.
    static const struct {
        const char16_t* text;
        float radians;
    } Rotations[] = {
        {u"west", Pi},        {u"left", Pi},       {u"northwest", -ThreeQuarterPi}, {u"leftup", -ThreeQuarterPi},
        {u"north", -HalfPi},  {u"up", -HalfPi},    {u"northeast", -QuarterPi},      {u"rightup", -QuarterPi},
        {u"east", 0.0f},      {u"right", 0.0f},    {u"southeast", QuarterPi},       {u"rightdown", QuarterPi},
        {u"south", HalfPi},   {u"down", HalfPi},   {u"southwest", ThreeQuarterPi},  {u"leftdown", ThreeQuarterPi},
    };
    for (const auto& rotation : Rotations) {
        if (normal == QStringView(rotation.text)) return rotation.radians;
    }
    if (IsStrictNumber(Variant(normal))) return static_cast<float>(NumberOfText(normal));
    if (raise) Fail(QStringLiteral("Rotation/angle/direction \"%1\" is invalid.").arg(value.asText()));
    // The same value as for "east", whereas the 0 that ParseDirection falls back to is west.
    return 0.0f;
}

int32_t ParseDoorOpenStyle(const QString& text, bool raise) {
    return ParseKeyword(text,
                        {{u"none", 0},
                         {u"rotate left", 1},
                         {u"rotate right", 2},
                         {u"rotate left (up only)", 3},
                         {u"rotate left (down only)", 4},
                         {u"rotate right (up only)", 5},
                         {u"rotate right (down only)", 6},
                         {u"squeeze left", 7},
                         {u"squeeze up", 8},
                         {u"squeeze right", 9},
                         {u"squeeze down", 10},
                         {u"hide left", 11},
                         {u"hide up", 12},
                         {u"hide right", 13},
                         {u"hide down", 14},
                         {u"slide left", 15},
                         {u"slide up", 16},
                         {u"slide right", 17},
                         {u"hide split vertical", 18},
                         {u"hide split horizontal", 19},
                         {u"slide split horizontal", 20}},
                        raise, "Door open style");
}

// The codes are negative, so the 0 returned on failure belongs to neither name; "-3" is accepted
// as well as "instant".
int32_t ParseScreenTransition(const QString& text, bool raise) {
    return ParseKeyword(text, {{u"instant", -3}, {u"normal", -4}}, raise, "Screen transition type");
}

int32_t ParseAxis(const QString& text, bool raise) {
    return ParseKeyword(text, {{u"z", 0}, {u"y", 1}}, raise, "Axis");
}

// Each code is a single bit, but one call reads one name or one bit: "4" gives battle, while a sum
// such as "3" matches nothing.
int32_t ParseItemUsage(const QString& text, bool raise) {
    return ParseKeyword(text,
                        {{u"continuous", 1},
                         {u"menu", 2},
                         {u"battle", 4},
                         {u"living", 8},
                         {u"dead", 16},
                         {u"party", 32},
                         {u"sellable", 64}},
                        raise, "Item usage");
}

// Single bits as in ParseItemUsage; 0 on failure sets none of them.
int32_t ParseDrivingSpecification(const QString& text, bool raise) {
    return ParseKeyword(text,
                        {{u"land", 1},
                         {u"water", 2},
                         {u"fly", 4},
                         {u"submerge", 8},
                         {u"instant", 16},
                         {u"sustain", 32},
                         {u"auto-climb/strafe", 64}},
                        raise, "Driving specification");
}

// With raise false an unknown name gives 0, the same as "body".
int32_t ParseSpriteType(const QString& text, bool raise) {
    return ParseKeyword(text,
                        {{u"body", 0},
                         {u"face", 1},
                         {u"hair", 2},
                         {u"mask", 3},
                         {u"hat", 4},
                         {u"shoes", 5},
                         {u"pants", 6},
                         {u"belt", 7},
                         {u"shirt", 8},
                         {u"arms", 9},
                         {u"sleeves", 10},
                         {u"accessory", 11}},
                        raise, "Sprite type");
}

int32_t ParseTileSetLayer(const QString& text, bool raise) {
    return ParseKeyword(text, {{u"floor", 0}, {u"lower", 1}, {u"upper", 2}}, raise, "Tile-set layer");
}

uint8_t ParseBoolean(const QString& text, bool raise) {
    const QString normal = Normalise(text);
    if (normal == u"yes" || normal == u"true" || normal == u"on" || normal == u"1") return 1;
    if (normal == u"no" || normal == u"false" || normal == u"off" || normal == u"0") return 0;
    // "0" was already handled above, so other numbers such as "2" or "-1" count as yes. The text
    // decides, not the value: "0.0" also gives 1.
    if (IsStrictNumber(Variant(normal))) return 1;
    // An empty or blank text means no and does not raise, even when raise is true.
    if (normal.isEmpty()) return 0;
    if (raise) Fail(QStringLiteral("Boolean \"%1\" is invalid.").arg(text));
    return 0;
}

}  // namespace tk
