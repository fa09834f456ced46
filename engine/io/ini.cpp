/*
 * Turns INI text into a list of lines, each holding its raw bytes and terminator beside a parsed
 * kind and name. Lookups walk that list from a section line to a key line and decode the value
 * only when it is read. Edits replace, erase or insert single lines and parse them again, so
 * joining the list gives untouched lines back unchanged. The encoding is settled before the first
 * line is parsed, because names are decoded during parsing. The functions that take a file name
 * load the document afresh on every call, and the writers save only when the bytes differ.
 */
#include "engine/io/ini.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/io/project_files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace tk {
namespace {

// The profile functions' blanks, Ctrl-Z (end of an old DOS text) included.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n' || c == 0x1A;
}

// Bytes from 0x80 up are never blanks, so raw bytes can be trimmed before decoding without cutting
// into a multi-byte UTF-8 character.
bool IsBlankByte(char c) { return IsBlank(static_cast<unsigned char>(c)); }

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text[first].unicode())) ++first;
    while (last > first && IsBlank(text[last - 1].unicode())) --last;
    return text.mid(first, last - first);
}

QByteArray TrimBlankBytes(const QByteArray& bytes) {
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && IsBlankByte(bytes[first])) ++first;
    while (last > first && IsBlankByte(bytes[last - 1])) --last;
    return bytes.mid(first, last - first);
}

bool HasLineBreak(const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); }

QString CutAtLineBreak(const QString& text) {
    const auto at = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; });
    return text.left(at - text.begin());
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString DecodeCp1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) text[i] = DecodeWindows1252(static_cast<uint8_t>(bytes[i]));
    return text;
}

QString DecodeUtf8(const QByteArray& bytes) {
    // Each line is decoded alone, so a U+FEFF at the start of one is text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

bool IsValidUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end an error instead of something to be continued
    // by a later call. Plain ASCII passes, so such a file counts as UTF-8.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The decoder call returns a lazy object; converting it to QString is what runs the decoding
    // and sets the error flag.
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

QString Unquoted(const QString& value) {
    // The size test keeps a lone quote from matching itself as both ends. Only one pair goes:
    // ""a"" becomes "a", and "a' stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Optional sign and decimal digits, wrapping at 32 bits like the platform's
// string-to-integer conversion.
int32_t LeadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i].unicode())) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    // Unsigned arithmetic makes overflow wrap: 4294967297 gives 1. Reading stops at the first
    // other character, so "-12abc" gives -12 and "0x10" gives 0.
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10u + static_cast<uint32_t>(text[i].unicode() - u'0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

}  // namespace

QString OneLineIniValue(const QString& value) {
    QString line = value;
    // The pair goes first; otherwise the two single replacements would turn one CR LF into two
    // blanks.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    const auto needsQuotes = [](QChar c) { return IsBlank(c.unicode()) || c == u'"' || c == u'\''; };
    // A value that already has quotes gets a second pair, since the read strips one: "x" is stored
    // as ""x"". SetValue does not call this function, so a caller that needs the exact text back
    // applies it beforehand.
    if (!line.isEmpty() && (needsQuotes(line.front()) || needsQuotes(line.back())))
        return u'"' + line + u'"';
    return line;
}

IniDocument IniDocument::FromBytes(const QByteArray& bytes) {
    IniDocument document;
    QByteArray text = bytes;
    // Left in place, the mark would stand before a first "[" and keep that line from being seen as
    // a section.
    if (text.startsWith(ByteOrderMark)) {
        document.byteOrderMark_ = true;
        text.remove(0, ByteOrderMark.size());
    }
    // Must be set before any AddLine, which decodes names by it.
    document.utf8_ = IsValidUtf8(text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype stop = start;
        while (stop < text.size() && text[stop] != '\n' && text[stop] != '\r') ++stop;
        qsizetype next = stop;
        // CR LF is one terminator, a lone CR or LF another. "a\r\nb" gives "a" ending in CR LF and
        // "b" with no end; text that ends in a terminator adds no empty line after it.
        if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        document.AddLine(text.mid(start, stop - start), text.mid(stop, next - stop));
        start = next;
    }
    return document;
}

IniDocument IniDocument::FromBytes(std::span<const uint8_t> bytes) {
    return FromBytes(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

std::optional<IniDocument> IniDocument::Load(const QString& path) {
    // Only regular files: a folder fails, and a pipe would never end.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll can return part of a file when it fails; accepting that would let a later save
    // replace the whole file with the part.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return FromBytes(bytes);
}

void IniDocument::AddLine(QByteArray raw, QByteArray end) { lines_.push_back(ParsedLine(std::move(raw), std::move(end))); }

IniDocument::Line IniDocument::ParsedLine(QByteArray raw, QByteArray end) const {
    Line line;
    line.raw = std::move(raw);
    line.end = std::move(end);
    const QByteArray& bytes = line.raw;
    qsizetype first = 0;
    while (first < bytes.size() && IsBlankByte(bytes[first])) ++first;
    // Blank and comment lines stay Other: lookups pass over them, but their bytes are still
    // written back.
    if (first == bytes.size() || bytes[first] == ';') return line;
    if (bytes[first] == '[') {
        // The last bracket closes the name, so "[a]b]" names "a]b" and text after it is ignored.
        // Without a closing bracket the line is tried as a key: "[a=1" is the key "[a".
        const qsizetype close = bytes.lastIndexOf(']');
        if (close > first) {
            line.kind = LineKind::Section;
            line.name = Decode(TrimBlankBytes(bytes.mid(first + 1, close - first - 1)));
            return line;
        }
    }
    // The first "=" splits the line, so a value may contain more of them.
    const qsizetype equals = bytes.indexOf('=', first);
    if (equals < 0) return line;
    qsizetype valueStart = equals + 1;
    while (valueStart < bytes.size() && IsBlankByte(bytes[valueStart])) ++valueStart;
    line.kind = LineKind::Key;
    line.name = Decode(TrimBlankBytes(bytes.mid(first, equals - first)));
    // Points past the blanks after "=", so a rewrite keeps the line's spacing: in "Size = 10" it
    // is 7. For an empty value it equals the length of raw.
    line.valueStart = static_cast<int>(valueStart);
    return line;
}

QString IniDocument::Decode(const QByteArray& bytes) const { return utf8_ ? DecodeUtf8(bytes) : DecodeCp1252(bytes); }

QByteArray IniDocument::Encode(const QString& text) const {
    if (utf8_) return text.toUtf8();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    // Works by UTF-16 unit, so a character stored as a surrogate pair takes two bytes.
    for (qsizetype i = 0; i < text.size(); ++i) bytes[i] = EncodeWindows1252(text[i].unicode());
    return bytes;
}

int IniDocument::FindSection(const QString& section) const {
    const QString name = TrimBlanks(section);
    // A later section of the same name is never reached, even for a key the first one lacks.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, name)) return static_cast<int>(i);
    return -1;
}

int IniDocument::FindKey(int sectionLine, const QString& key) const {
    const QString name = TrimBlanks(key);
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines_.size() && lines_[i].kind != LineKind::Section; ++i)
        if (lines_[i].kind == LineKind::Key && SameName(lines_[i].name, name)) return static_cast<int>(i);
    return -1;
}

std::optional<QString> IniDocument::RawValue(const QString& section, const QString& key) const {
    const int sectionLine = FindSection(section);
    if (sectionLine < 0) return std::nullopt;
    const int keyLine = FindKey(sectionLine, key);
    if (keyLine < 0) return std::nullopt;
    const Line& line = lines_[static_cast<size_t>(keyLine)];
    // Trimming comes before unquoting, so blanks inside the quotes survive. A key with nothing
    // after "=" gives an empty string, not the missing result.
    return Unquoted(Decode(TrimBlankBytes(line.raw.mid(line.valueStart))));
}

QString IniDocument::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const std::optional<QString> value = RawValue(section, key);
    return value ? value->left(IniValueLimit) : defaultValue;
}

int32_t IniDocument::ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const {
    const std::optional<QString> value = RawValue(section, key);
    return value ? LeadingInteger(*value) : defaultValue;
}

QByteArray IniDocument::NewLineEnd() const {
    // The first terminator found sets the style for added lines, so a file with LF ends keeps
    // them.
    for (const Line& line : lines_)
        if (!line.end.isEmpty()) return line.end;
    return "\r\n";
}

void IniDocument::InsertLine(int index, const QByteArray& raw) {
    const QByteArray end = NewLineEnd();
    // Only the last line can lack its terminator; it needs one before a line follows.
    if (index > 0 && lines_[static_cast<size_t>(index) - 1].end.isEmpty()) lines_[static_cast<size_t>(index) - 1].end = end;
    // Lines from index on move down, so line numbers found earlier may no longer hold.
    lines_.insert(lines_.begin() + index, ParsedLine(raw, end));
}

bool IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = TrimBlanks(section);
    const QString keyName = TrimBlanks(key);
    if (HasLineBreak(sectionName) || HasLineBreak(keyName)) return false;
    const int sectionLine = FindSection(sectionName);
    const int keyLine = sectionLine < 0 ? -1 : FindKey(sectionLine, keyName);
    // Null and empty differ: null erases the line, empty leaves "key=". Removing a key that is not
    // there succeeds, and the section line stays even when its last key goes.
    if (value.isNull()) {
        if (keyLine >= 0) lines_.erase(lines_.begin() + keyLine);
        return true;
    }
    const QByteArray encoded = Encode(CutAtLineBreak(value));
    if (keyLine >= 0) {
        Line& line = lines_[static_cast<size_t>(keyLine)];
        // Everything before the value is kept, including the key's spelling: setting 12 turns
        // "Size = 10" into "Size = 12". The line is parsed again so that its offset fits the new
        // bytes.
        line = ParsedLine(line.raw.left(line.valueStart) + encoded, line.end);
        return true;
    }
    const QByteArray keyLineText = Encode(keyName) + '=' + encoded;
    if (sectionLine < 0) {
        // The section line must go in first, as the key is appended right after it.
        InsertLine(static_cast<int>(lines_.size()), '[' + Encode(sectionName) + ']');
        InsertLine(static_cast<int>(lines_.size()), keyLineText);
        return true;
    }
    // After the section's last key (or other text), so blanks and comments
    // that lead into the next section stay with it.
    int last = sectionLine;
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines_.size() && lines_[i].kind != LineKind::Section; ++i) {
        const QByteArray text = TrimBlankBytes(lines_[i].raw);
        if (!text.isEmpty() && !text.startsWith(';')) last = static_cast<int>(i);
    }
    InsertLine(last + 1, keyLineText);
    return true;
}

QByteArray IniDocument::ToBytes() const {
    QByteArray bytes;
    if (byteOrderMark_) bytes += ByteOrderMark;
    for (const Line& line : lines_) bytes += line.raw + line.end;
    return bytes;
}

bool IniDocument::Save(const QString& path) const {
    const QByteArray bytes = ToBytes();
    try {
        SaveFileAtomic(path, {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
    } catch (const Error&) {
        return false;  // the profile functions answer with a flag, the old file as it was
    }
    return true;
}

QString ReadIniString(const QString& file, const QString& section, const QString& key, const QString& defaultValue) {
    const std::optional<IniDocument> document = IniDocument::Load(file);
    return document ? document->ReadString(section, key, defaultValue) : defaultValue;
}

int32_t ReadIniInteger(const QString& file, const QString& section, const QString& key, int32_t defaultValue) {
    const std::optional<IniDocument> document = IniDocument::Load(file);
    return document ? document->ReadInteger(section, key, defaultValue) : defaultValue;
}

bool WriteIniString(const QString& file, const QString& section, const QString& key, const QString& value) {
    return WriteIniStrings(file, section, {{key, value}});
}

bool WriteIniStrings(const QString& file, const QString& section,
                     const std::vector<std::pair<QString, QString>>& values) {
    IniDocument document;
    const QFileInfo info(file);
    // exists() is false for a link whose target is missing; isSymLink catches it, so the load
    // fails and the link is not replaced by a new file.
    if (info.exists() || info.isSymLink()) {
        // Never replace a file that is there but could not be read.
        std::optional<IniDocument> loaded = IniDocument::Load(file);
        if (!loaded) return false;
        document = std::move(*loaded);
    }
    const QByteArray before = document.ToBytes();
    // A refused name returns before the save, so the file gets none of the values, not the first
    // few.
    for (const auto& [key, value] : values)
        if (!document.SetValue(section, key, value)) return false;
    // Nothing to change, or for a missing file nothing to create.
    if (document.ToBytes() == before) return true;
    return document.Save(file);
}

}  // namespace tk
