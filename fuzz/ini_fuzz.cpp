// Arbitrary bytes as an INI document: parsed, queried, edited and written
// back. Parsing and writing back must give the same bytes, and a plain value
// set must read back as set.

#include "engine/io/ini.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A plain name made of the first bytes of the input, letters only.
QString NameFrom(const uint8_t* data, size_t size, size_t offset) {
    QString name;
    for (size_t i = offset; i < size && name.size() < 4; ++i) name += QChar(u'a' + data[i] % 26);
    return name.isEmpty() ? QStringLiteral("s") : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tk::IniDocument document = tk::IniDocument::FromBytes(bytes);
    if (document.ToBytes() != bytes) std::abort();

    const QString section = NameFrom(data, size, 0);
    const QString key = NameFrom(data, size, 4);
    (void)document.ReadString(section, key, QString());
    (void)document.ReadInteger(section, key, 0);

    // A text made of raw input bytes, line breaks included.
    const QString text = QString::fromLatin1(bytes.left(64));
    document.SetValue(text, text, text);
    document.SetValue(section, key, QString());
    if (!document.SetValue(section, key, QStringLiteral("v1"))) std::abort();
    const tk::IniDocument reread = tk::IniDocument::FromBytes(document.ToBytes());
    if (reread.ReadString(section, key, QString()) != QStringLiteral("v1")) std::abort();
    if (reread.ToBytes() != document.ToBytes()) std::abort();
    return 0;
}
