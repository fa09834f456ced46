/*
 * Finds the words a spelling check is to see: MisspeltWords walks the text once and hands over
 * each word outside a reference, while SpellingWordAt finds the single word at a position; both
 * split words by IsSpellingWordCharacter.
 */
#include "editor/script_editor/multitext_spelling.h"

#include <algorithm>

namespace tk {

namespace {

const QString ReferenceOpening = QStringLiteral("\\V[");

}  // namespace

bool IsSpellingWordCharacter(QChar c) {
    return c == QLatin1Char('\'') || c.toLower() != c.toUpper();
}

std::vector<TextSpan> MisspeltWords(const QString& text, const SpellingCheck& spelt) {
    std::vector<TextSpan> misspelt;
    const int32_t size = int32_t(text.size());
    int32_t wordStart = -1;
    bool inReference = false;
    bool quoted = false;
    // The extra round at p == size ends a word that runs to the end of the text.
    for (int32_t p = 0; p <= size; ++p) {
        const QChar c = p < size ? text[p] : QChar();
        if (inReference) {
            if (c == QLatin1Char('"')) quoted = !quoted;
            else if (c == QLatin1Char(']') && !quoted) inReference = false;
            continue;
        }
        if (p < size && IsSpellingWordCharacter(c)) {
            if (wordStart < 0) wordStart = p;
            continue;
        }
        if (wordStart >= 0) {
            const TextSpan word{wordStart, p - wordStart};
            if (!spelt(text.mid(word.start, word.length))) misspelt.push_back(word);
            wordStart = -1;
        }
        if (c == QLatin1Char('\\') && QStringView(text).mid(p).startsWith(ReferenceOpening)) {
            // Stops on the "[", so the loop's own step moves to the expression; a reference that
            // is never closed takes the rest of the text with it.
            p += int32_t(ReferenceOpening.size()) - 1;
            inReference = true;
            quoted = false;
        }
    }
    return misspelt;
}

TextSpan SpellingWordAt(const QString& text, int32_t position) {
    const int32_t size = int32_t(text.size());
    // The character before the position counts first, as a click just after
    // a word's last letter still means that word.
    int32_t start = std::clamp(position, 1, std::max(size, 1)) - 1;
    if (size == 0) return {};
    if (IsSpellingWordCharacter(text[start])) {
        while (start > 0 && IsSpellingWordCharacter(text[start - 1])) --start;
    } else {
        // Moves on to the position itself: in "ab cd" position 3 looks at the blank first, then
        // gives start 3 and length 2.
        ++start;
    }
    int32_t end = start;
    while (end < size && IsSpellingWordCharacter(text[end])) ++end;
    return {start, end - start};
}

}  // namespace tk
