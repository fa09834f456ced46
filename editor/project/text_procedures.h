#pragma once

// Small text procedures the editor's panels and dialogs share, headless.

#include <QString>

namespace tk {

// Up to 15 significant digits with "." as the point and a "0" before a bare
// leading point.
QString FormatNumberText(double value);
// Every blank-separated word of the query occurs in the text (lower case);
// an empty query matches everything.
bool MatchesAllWords(const QString& query, const QString& text);
// The text without its last n characters.
QString DropRight(const QString& text, qsizetype n);

}  // namespace tk
