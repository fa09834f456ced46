/*
 * Joins a quote-colon-quote pair first, then accepts exactly two quotes, at the ends: "a":"b"
 * passes, "a"+"b" fails.
 */
#include "editor/script/script_text_helpers.h"

namespace tk {

bool IsQuotedLiteral(const QString& text) {
    QString joined = text;
    joined.replace(QStringLiteral("\":\""), QStringLiteral(":"));
    return joined.size() >= 2 && joined.startsWith(u'"') && joined.indexOf(u'"', 1) == joined.size() - 1;
}

}  // namespace tk
