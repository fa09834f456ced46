/*
 * Formats numbers, matches search words and shortens strings, with no state kept between calls.
 */
#include "editor/project/text_procedures.h"

#include <QStringList>

namespace tk {

QString FormatNumberText(double value) {
    QString text = QString::number(value, 'g', 15);
    // Qt gives "1e+20", which becomes "1E+20".
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

bool MatchesAllWords(const QString& query, const QString& text) {
    const QString haystack = text.trimmed().toLower();
    const QStringList words = query.trimmed().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words)
        if (!haystack.contains(word)) return false;
    return true;
}

QString DropRight(const QString& text, qsizetype n) {
    // With n 2, "abcde" gives "abc"; 5 or more gives an empty text.
    if (n <= 0) return text;
    return text.left(text.size() > n ? text.size() - n : 0);
}

}  // namespace tk
