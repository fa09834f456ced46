#pragma once

// The character search of the compiler, done in place: the library's own
// search for one character takes a detour through its string search, which
// costs more than the short lines it looks through.

#include <QStringView>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk {

// The first position at or after from that holds c, -1 when none does.
inline qsizetype IndexOfChar(QStringView text, char16_t c, qsizetype from = 0) {
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* p = begin + std::clamp<qsizetype>(from, 0, text.size());
#if defined(__SSE2__)
    // Eight characters at a time.
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    for (; end - p >= 8; p += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, wanted));
        if (hits != 0) return (p - begin) + (__builtin_ctz(static_cast<unsigned>(hits)) >> 1);
    }
#endif
    for (; p < end; ++p) {
        if (*p == c) return p - begin;
    }
    return -1;
}

}  // namespace tk
