#pragma once

// Small text searches of the compiler, done in place: the library's own
// search takes a detour through its string search for one character.

#include <QStringView>

#include <algorithm>

namespace tk {

// The first position at or after from that holds c, -1 when none does.
inline qsizetype IndexOfChar(QStringView text, char16_t c, qsizetype from = 0) {
    const char16_t* begin = text.utf16();
    const char16_t* end = begin + text.size();
    const char16_t* found = std::find(begin + std::min(from, text.size()), end, c);
    return found == end ? -1 : found - begin;
}

}  // namespace tk
