#pragma once

// Angles and the eight directions, the animation clock, unique identifiers,
// packed colours and the conversions scripts apply to values.

#include "engine/base/types.h"
#include "engine/base/variant.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <vector>

namespace tk {

// Single constants, fixed by their bit patterns so that sector bounds and
// folded angles are the same on every build.
inline constexpr float Pi = std::bit_cast<float>(0x40490FDBu);
inline constexpr float TwoPi = std::bit_cast<float>(0x40C90FDBu);
inline constexpr float ThreeQuarterPi = std::bit_cast<float>(0x4016CBE4u);
inline constexpr float HalfPi = std::bit_cast<float>(0x3FC90FDBu);
inline constexpr float QuarterPi = std::bit_cast<float>(0x3F490FDBu);
inline constexpr float EighthPi = std::bit_cast<float>(0x3EC90FDBu);

// Directions are 0 to 7 clockwise from west: 0 west, 2 north, 4 east, 6 south.

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

// The angle from (x1, y1) towards (x2, y2); y grows downwards, so π/2 is south.
float AngleToPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Folds an angle into [-π, π], keeping π and -π as they are.
float WrapAngle(float angle);
int32_t AngleToDirection(float angle);
// West and east, north-west and north-east, south-east and south-west swap;
// anything else gives 8, no mirror.
int32_t MirrorDirection(int32_t direction);
int32_t DirectionBit(int32_t direction);
// A millisecond clock that restarts every hour.
int32_t AnimationClock(int32_t tick);

bool UniqueIdEquals(const UniqueId& a, const UniqueId& b);
void CopyUniqueId(UniqueId& destination, const UniqueId& source);
void NewUniqueId(UniqueId& destination);
void FillUniqueId(UniqueId& destination, uint8_t value);
UniqueId FilledUniqueId(uint8_t value);

// A packed ARGB colour.
void SplitColor(int32_t color, uint8_t& alpha, uint8_t& red, uint8_t& green, uint8_t& blue);
Vector3& SetVector3(Vector3& vector, float x, float y, float z);

// A number of any kind, or a text that is strictly one.
bool IsStrictNumber(const Variant& value);
double ToNumber(const Variant& value);
// The parts of a comma-separated argument list (commas inside quotes or
// brackets do not separate).
std::vector<QString> SplitList(const QString& text);

// The leading number of a text: a Long, or a Double when it has a point or
// does not fit a Long.
Variant ParseNumber(const QString& text);

// Windows-1252, the code page of the projects' text files and logs. Its five
// undefined bytes stand for the control characters of the same number, as
// Windows converts them; a character it cannot hold is written as "?".
QChar DecodeWindows1252(uint8_t byte);
char EncodeWindows1252(char32_t c);

}  // namespace tk
