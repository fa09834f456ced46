#pragma once

// The spelling marks of a multi-line message text: its words, checked one
// by one, with the variable references ("\V[" expression "]") left alone,
// and the word under a position for the suggestions menu.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

// A run of characters of a text: its first index and its length.
struct TextSpan {
    int32_t start = 0;
    int32_t length = 0;
    bool operator==(const TextSpan&) const = default;
};

// A letter (its upper and lower case differ) or an apostrophe.
bool IsSpellingWordCharacter(QChar c);

// Answers whether a word is spelt correctly.
using SpellingCheck = std::function<bool(const QString& word)>;

// The words of the text that the check refuses, in text order. A word is a
// maximal run of word characters outside references; inside a reference a
// double quote opens and closes a quoted section, and a "]" outside one
// closes the reference.
std::vector<TextSpan> MisspeltWords(const QString& text, const SpellingCheck& spelt);

// The word around a cursor position (between characters, 0 before the
// first): the run of word characters that the character before it belongs
// to, else the one that starts at it; empty (its length 0) at neither.
TextSpan SpellingWordAt(const QString& text, int32_t position);

}  // namespace tk
