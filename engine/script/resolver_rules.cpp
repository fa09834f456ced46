/*
 * Normalises scripting IDs, splits those that name a map, and hands map preparation to World() and
 * error messages to Fail.
 */
#include "engine/script/resolver_rules.h"

#include "engine/base/error.h"
#include "engine/base/name_key.h"
#include "engine/load/world_port.h"

namespace tk {

QString NormalizeScriptingId(const QString& text) { return NameKey(text); }

bool IsMapQualified(const QString& normalized) { return normalized.startsWith(u'|'); }

MapQualifiedId SplitMapQualifiedId(const QString& normalized, const QString& original) {
    // The search starts past the bar: "|cave:door" gives "cave" and "door", and "|cave:a:b" keeps
    // "a:b" as the object part.
    const qsizetype colon = normalized.indexOf(u':', 1);
    if (colon < 0) {
        Fail(QStringLiteral("Scripting ID \"%1\" names a map but no object; write it as |map:object.").arg(original));
    }
    return {normalized.mid(1, colon - 1), normalized.mid(colon + 1)};
}

void PrepareFoundMap(int32_t mapIndex) {
    // The show-progress flag is off: a script's lookup never shows the
    // preparation texts.
    if (mapIndex >= 0) World().PrepareMap(mapIndex, false);
}

void RaiseIf(bool raise, const QString& message) {
    if (raise) Fail(message);
}

}  // namespace tk
