#pragma once

// The texts the map-object engine gives for an object: its list caption
// from display name and Scripting ID, the number that ends a name (for
// unique names), and the descriptions of the objects without names.

#include "engine/model/map_objects.h"

#include <QString>

namespace tk {

// The text, with " (id)" after it when it differs from the id and the
// editor option ScriptingIdDifferentName is on; the id for an empty text.
QString FormatObjectCaption(const QString& text, const QString& id);

// The digits that end the text when they are all of it or follow a space;
// empty otherwise ("Guard 12" gives "12", "Guard12" nothing).
QString TrailingNumber(const QString& text);

// The text made one further: a trailing number counted up, keeping its
// digits ("Lamp 009" to "Lamp 010", "Box 99" to "Box 100"); any other text
// without trailing spaces and with " 2" appended.
QString NextScriptingId(const QString& text);

// "(x1,y1)-(x2,y2)".
QString DescribeBlockingBox(const BlockingBox& box);

// The item and its count, the ammunition and its count, the money, the
// experience and the points the pick-up gives, joined by ", ".
QString DescribePickUp(const PickUp& pickUp);

}  // namespace tk
