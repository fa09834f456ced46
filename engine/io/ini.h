#pragma once

// INI files with the semantics of the Windows profile functions: sections
// and keys compared case-insensitively, the first matching section and the
// first matching key in it win, a default at every read. A document keeps
// every line of its file as raw bytes, so a write changes only the line of
// the key it sets and the file is otherwise kept byte for byte.
//
// Text: a file whose bytes are valid UTF-8 is read as UTF-8, any other as
// Windows-1252; a leading UTF-8 byte-order mark is skipped and kept. New and
// changed lines are written in the encoding the file was read in (UTF-8 for
// a new file); a character Windows-1252 cannot hold is written as "?".

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tk {

// Longest value a read returns: the profile buffer of 65,526 characters
// less its terminating zero.
inline constexpr int IniValueLimit = 65525;

class IniDocument {
public:
    // An empty document (a file that does not exist yet).
    IniDocument() = default;

    // Any bytes form a document; nothing in an INI file is an error.
    static IniDocument FromBytes(std::span<const uint8_t> bytes);
    static IniDocument FromBytes(const QByteArray& bytes);
    // The document of a file, or none when the file cannot be read
    // (a missing file included).
    static std::optional<IniDocument> Load(const QString& path);

    // The key's value without surrounding blanks and without one pair of
    // matching quotes, cut to IniValueLimit; the default when the section
    // or the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The value's leading optional sign and decimal digits (32-bit, wrapping
    // as the profile function does), 0 when it has none; the default only
    // when the section or the key is missing.
    int32_t ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const;

    // Sets the key: the value replaces the old one in its line, or a line
    // "key=value" is added at the end of the section (the section at the
    // end of the document when missing). A null value removes the key's
    // line. A value is cut at its first line break, so it can never add
    // lines; a section or key holding a line break is refused: nothing
    // changes and the answer is false.
    bool SetValue(const QString& section, const QString& key, const QString& value);

    QByteArray ToBytes() const;
    // Writes the document through a temporary file in the same folder,
    // renamed over the old one; answers whether that succeeded.
    bool Save(const QString& path) const;

private:
    enum class LineKind : uint8_t { Other, Section, Key };
    struct Line {
        QByteArray raw;   // the line's bytes without its terminator
        QByteArray end;   // "\r\n", "\n", "\r" or empty for an unterminated last line
        LineKind kind = LineKind::Other;
        QString name;     // the section's or the key's name, trimmed
        int valueStart = 0;  // byte offset of a key's value in raw
    };

    void AddLine(QByteArray raw, QByteArray end);
    Line ParsedLine(QByteArray raw, QByteArray end) const;
    QString Decode(const QByteArray& bytes) const;
    QByteArray Encode(const QString& text) const;
    // Index of the first section of that name, or -1.
    int FindSection(const QString& section) const;
    // Index of the first line of that key in the section at sectionLine, or -1.
    int FindKey(int sectionLine, const QString& key) const;
    std::optional<QString> RawValue(const QString& section, const QString& key) const;
    void InsertLine(int index, const QByteArray& raw);
    QByteArray NewLineEnd() const;

    std::vector<Line> lines_;
    bool byteOrderMark_ = false;
    bool utf8_ = true;
};

// The value as a key's one line that reads back as given: each line break
// (CR, LF or CR LF) becomes a blank, and a value that begins or ends with a
// blank or a quote is put in quotes, which the read takes off again.
QString OneLineIniValue(const QString& value);

// The profile functions on a file. A file that is missing or cannot be read
// gives the default.
QString ReadIniString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue);
int32_t ReadIniInteger(const QString& file, const QString& section, const QString& key,
                       int32_t defaultValue);
// Sets the key as IniDocument::SetValue does and saves the file, creating it
// when missing. A file that exists but cannot be read is left alone, and a
// failed save keeps the old file. Answers false when the file could not be
// read or saved or the name was refused; callers may ignore the answer.
bool WriteIniString(const QString& file, const QString& section, const QString& key, const QString& value);
// Several keys of one section set in that order, with one read and at most
// one save of the file, as WriteIniString does for one.
bool WriteIniStrings(const QString& file, const QString& section,
                     const std::vector<std::pair<QString, QString>>& values);

}  // namespace tk
