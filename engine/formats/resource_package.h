#pragma once

// The resource package (.qrs): resources carried from one project to
// another, each as the complete file its own writer writes.
//
// Layout (little-endian, no count, no checksum): Long version; then entries
// one after another, each a Long name length, the name as single-byte
// Windows-1252 text (the extension of the resource's own file, dot included:
// ".qit", ".qc3"), a Long data length and the data. The list ends at the
// first name length below 1, and a length cut short by the end of the file
// reads 0, so the end of the file ends the list. An entry whose data length
// is below 1 is passed over after its name.
//
// The reader refuses what would make it read past the file or let a name
// reach beyond the resource kinds: a name or data length larger than the
// bytes left, a name that is not the extension of a kind with files of its
// own (letter case aside), and a package inside the package.

#include "engine/base/types.h"
#include "engine/io/byte_stream.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// The version the writer writes; a package above it is refused.
inline constexpr int32_t ResourcePackageVersion = 100000;
inline const QString ResourcePackageExtension = QStringLiteral("qrs");

struct ResourcePackageEntry {
    QString Name;
    Bytes Data;
};

struct ResourcePackage {
    int32_t Version = ResourcePackageVersion;
    std::vector<ResourcePackageEntry> Entries;
};

// True for ".qit", ".qc3", ... in any letter case: the extension, dot
// included, of a resource kind that has files of its own (arms and sleeves,
// 9 and 10, travel inside the body and shirt files).
bool IsResourcePackageEntryName(const QString& name);

// Appends one entry at the stream's cursor: the name's length and its
// Windows-1252 bytes (a character the code page lacks as "?"), the data's
// length and the data. An empty name is refused: it would end the list.
void WriteResourcePackageEntry(ByteStream& package, const QString& name, const Bytes& data);

// The version, then every entry in order.
Bytes BuildResourcePackage(const std::vector<ResourcePackageEntry>& entries);

// Writes the package through a temporary file renamed over the path.
void WriteResourcePackageFile(const QString& path, const std::vector<ResourcePackageEntry>& entries);

// Reads a package held in memory. Raises tk::Error, naming the file, for a
// package too short to hold its version, one newer than
// ResourcePackageVersion ("Resource is too new for this version of
// Tessark.", before any entry is read), a length beyond the bytes left or a
// name the package may not hold.
ResourcePackage ReadResourcePackage(const Bytes& bytes, const QString& fileName = {});

}  // namespace tk
