#pragma once

// The rules every resolver of scripting IDs follows: names are compared
// trimmed and lower-cased; "|map:object" names an object of one map; errors
// carry the caller's text exactly as passed.

#include <QString>

#include <cstdint>

namespace tk {

// Trimmed of spaces and lower-cased.
QString NormalizeScriptingId(const QString& text);

// A normalised text beginning "|": the map part (from the second character
// up to the first ":") and the object part (after it). A "|" without a ":"
// after its first character raises "Scripting ID "<text>" names a map but
// no object; write it as |map:object.".
struct MapQualifiedId {
    QString MapPart;
    QString ObjectPart;
};
bool IsMapQualified(const QString& normalized);
MapQualifiedId SplitMapQualifiedId(const QString& normalized, const QString& original);
// The full scripting ID of an object of a map: "|map:object".
inline QString FullScriptingId(const QString& mapName, const QString& objectName) {
    return u'|' + mapName + u':' + objectName;
}

// The container of an object found there is made ready to show (PrepareMap).
void PrepareFoundMap(int32_t mapIndex);

// Raises error -1 with the message, when raise is set; returns otherwise.
void RaiseIf(bool raise, const QString& message);

}  // namespace tk
