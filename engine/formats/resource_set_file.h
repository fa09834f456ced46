#pragma once

// What every resource-set file shares: one file per record, named
// <index>.<extension> and numbered from 0 without gaps; the Int32 version,
// then exactly one record. Each kind's file (tile sets, sprite sets, door
// sets, effects, ...) describes its record once and walks that description
// with the frame below.

#include "engine/formats/fields.h"
#include "engine/model/resource_records.h"
#include "engine/io/byte_stream.h"
#include "engine/base/types.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// The Owner Long after the identifier, from this version.
inline constexpr int32_t OwnerVersion = 100494;
// The display name after the name, from this version (before it equals the name).
inline constexpr int32_t DisplayNameVersion = 100629;

QString TileSetExtension(int32_t tileSetType);  // "qt0" to "qt2"
QString SpriteSetExtension(int32_t category);   // "qc0" to "qc11"
inline const QString DoorSetExtension = QStringLiteral("qdo");
inline const QString EffectExtension = QStringLiteral("qdy");

// "<index>.<extension>".
QString ResourceSetFileName(int32_t index, const QString& extension);

// How many files of the kind the folder holds counting from 0: the files
// 0, 1, 2, ... up to the first number that has none (found whatever their
// letter case), so that a file after a gap is never read.
int32_t CountResourceSetFiles(const QString& folder, const QString& extension);

namespace resource_set {

// The one description of the header every resource record begins with, in
// its two stored runs (a kind stores its own fields between them, and
// some kinds store only one): the identifier with the Owner of the kinds
// that keep one (from 100494), and the name with the display name (from
// 100629; an older file's display name is the name).
template <FieldWalker Io>
void DescribeIdentity(Io& io, Rec<Io, ResourceHeader>& header) {
    io.Id("Id", header.Id);
    if (io.From(OwnerVersion)) io.Long("Owner", header.Owner);
}

template <FieldWalker Io>
void DescribeNames(Io& io, Rec<Io, ResourceHeader>& header) {
    io.Text("Name", header.Name);
    if (io.From(DisplayNameVersion)) {
        io.Text("DisplayName", header.DisplayName);
    } else {
        io.Default(header.DisplayName, header.Name);
    }
}

// The element of a global list a reader fills or a writer writes.
template <typename Record>
Record& Element(std::vector<Record>& records, int32_t position) {
    if (position < 0 || size_t(position) >= records.size())
        Fail(QStringLiteral("Resource position %1 is outside its list of %2.").arg(position).arg(records.size()));
    return records[size_t(position)];
}

// A whole file: the version, then what describe(writer) appends.
template <typename Describe>
Bytes BuildFile(int64_t reserve, Describe describe) {
    Bytes buffer;
    buffer.reserve(size_t(reserve));
    ByteStream stream(std::move(buffer));
    FieldWriter writer(stream, {});
    writer.Long("Version", FormatVersion);
    describe(writer);
    stream.Trim();
    return std::move(stream.buffer);
}

// A reader at the start of a file, named after it: reads the version and
// refuses a file newer than FormatVersion with "Resource is too new for this
// version of Tessark." before anything else is read. The reader's form
// then carries the file's version for the gates of the walk, and the
// caller's context.
class FileReader {
public:
    FileReader(const Bytes& bytes, const QString& fileName, const ReadContext& context = {});

    int32_t Version() const { return reader.Version(); }

    ByteStream stream;
    FieldReader reader;
};

// The file as JSON: its "Version", then every stored field of the record
// in the current layout, as print(printer) walks it.
template <typename Print>
QString PrintFile(int32_t version, Print print) {
    JsonWriter out;
    out.BeginObject();
    FieldPrinter printer(out, {});
    printer.Long("Version", version);
    print(printer);
    out.EndObject();
    return out.text();
}

// The smallest stored forms, to check counts against the bytes left.
inline constexpr int64_t TextBytes = 4;
inline constexpr int64_t GraphicBytes = 4;
inline constexpr int64_t IdBytes = 16;

}  // namespace resource_set

}  // namespace tk
