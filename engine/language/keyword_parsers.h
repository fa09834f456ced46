#pragma once

// Texts that stand for a code: directions, rotations, door opening styles,
// screen transitions and the other keywords of script values. Each accepts
// its keywords after trimming and lower-casing, and most the code's own plain
// decimal form. An invalid text raises the parser's message with raise set,
// else gives 0.

#include "engine/base/variant.h"

#include <QString>

#include <cstdint>

namespace tk {

// One of the four main directions 0 west, 2 north, 4 east, 6 south for an
// angle in radians from -5pi/4 to 5pi/4; a bound belongs to the first of
// west, north, east, south that holds it, and an angle beyond gives 0.
int32_t AngleToQuarter(float angle);
// 0 west, 1 northwest ... 7 southwest, 8 none (an empty text with allowEmpty).
// A number is an angle in radians and gives one of 0, 2, 4, 6.
int32_t ParseDirection(const Variant& value, bool allowEmpty, bool raise);
// Radians; east 0, south pi/2. Numbers are taken as they are.
float ParseRotation(const Variant& value, bool raise);
int32_t ParseDoorOpenStyle(const QString& text, bool raise);
// -3 instant, -4 normal; 0 when invalid.
int32_t ParseScreenTransition(const QString& text, bool raise);
int32_t ParseAxis(const QString& text, bool raise);
// One flag bit of an item's usage.
int32_t ParseItemUsage(const QString& text, bool raise);
// One flag bit of a vehicle's driving.
int32_t ParseDrivingSpecification(const QString& text, bool raise);
int32_t ParseSpriteType(const QString& text, bool raise);
int32_t ParseTileSetLayer(const QString& text, bool raise);
// 1 true, 0 false; any other number is true, the empty text false.
uint8_t ParseBoolean(const QString& text, bool raise);

}  // namespace tk
