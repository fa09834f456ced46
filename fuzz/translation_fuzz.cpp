// Arbitrary bytes as a language file. A load either takes every line or
// stops at a line it names; every entry it kept is found again by its key,
// and a second read of the same bytes agrees.

#include "editor/project/translation.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tk::TranslationLoad first = tk::ReadTranslationText(bytes);
    if (first.failed != (first.line > 0)) std::abort();
    const auto entries = tk::Translations;
    if (entries.size() > static_cast<qsizetype>(size)) std::abort();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!it.value().isEmpty() && tk::Translate(it.key(), {}) != it.value()) std::abort();
        if (!it.value().isEmpty() && tk::TranslateOrDefault(it.key(), QStringLiteral("x")) != it.value())
            std::abort();
    }
    const tk::TranslationLoad second = tk::ReadTranslationText(bytes);
    if (second.failed != first.failed || second.line != first.line || tk::Translations != entries) std::abort();
    return 0;
}
