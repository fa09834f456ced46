#pragma once

#include <QString>

namespace tk {

// Whether the text is one quoted literal of the script language; a pair of
// quoted parts joined by quote-colon-quote (a map-object reference) counts
// as one.
bool IsQuotedLiteral(const QString& text);

}  // namespace tk
