/*
 * Turns free text into script identifiers and file names, and file names into readable titles.
 * Each conversion is one pass over the characters, and letters and digits are tested by ASCII
 * range, not by Unicode class.
 */
#include "editor/project/name_utilities.h"

#include "editor/script/object_model.h"

namespace tk {

namespace {

bool IsAsciiLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsAsciiUpper(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool IsAsciiLower(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }

// Accented letters from 0xC0 to 0xFD also stay; a digit stays only after the first position, so
// "2nd" becomes "_nd".
bool StaysInIdentifier(QChar c, bool first) {
    return IsAsciiLetter(c) || c == QLatin1Char('_') || (c.unicode() >= 0xC0 && c.unicode() <= 0xFD) ||
           (!first && IsAsciiDigit(c));
}

}  // namespace

// Replacement keeps the length; only a clash with a SYSTEM member adds a character. A null model
// skips that test.
void MakeIdentifier(QString& text, const colObjectModel* model) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!StaysInIdentifier(text[i], i == 0)) text[i] = QLatin1Char('_');
    }
    if (model && model->Exsist(QStringLiteral("SYSTEM.") + text)) text += QLatin1Char('_');
}

void MakeIdentifier(QString& text) { MakeIdentifier(text, ObjectModel.get()); }

// Refused characters are dropped, not replaced: "a/b:c" gives "abc".
QString CleanFileName(const QString& text) {
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!refused.contains(c)) clean += c;
    }
    return clean;
}

// "my_map01.qmp" gives "My Map 01": the underscore becomes a space, and the step from lower case
// to a digit adds another.
QString FileNameToDisplayName(const QString& fileName) {
    QString name;
    bool capitaliseNext = true;
    bool afterLowerCase = false;
    for (const QChar c : fileName) {
        if (c == QLatin1Char('.')) break;
        if (IsAsciiUpper(c) || IsAsciiDigit(c)) {
            // Runs of capitals and digits stay together, so "HUD2" is unchanged.
            if (afterLowerCase) {
                name += QLatin1Char(' ');
                afterLowerCase = false;
            }
            name += c;
            capitaliseNext = false;
        } else if (IsAsciiLower(c)) {
            name += capitaliseNext ? c.toUpper() : c;
            capitaliseNext = false;
            afterLowerCase = true;
        } else {
            // Several separators in a row give one space, and leading ones give none.
            if (!capitaliseNext) {
                name += QLatin1Char(' ');
                capitaliseNext = true;
            }
            afterLowerCase = false;
        }
    }
    return name;
}

}  // namespace tk
