/*
 * Reads a map file's bytes into a record, taking the stored version first because the sections
 * after it are read by its rules. ReadMapRecord resets the record's load state and then runs the
 * sections in file order, while MapFileVersion looks at the version alone.
 */
#include "engine/formats/map_reader.h"

#include "engine/formats/map_fields.h"
#include "engine/io/byte_stream.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tk {

int32_t MapFileVersion(const Bytes& buffer, const QString& name) {
    // Only the head is copied: a short file fails as it would whole.
    ByteStream stream(Bytes(buffer.begin(), buffer.begin() + std::min<ptrdiff_t>(ptrdiff_t(buffer.size()), 4)));
    FieldReader reader(stream, {}, name);
    int32_t version = 0;
    reader.Long("Version", version);
    return version;
}

void ReadMapSections(FieldReader& reader, GameMap& map) {
    DescribeMapHeader(reader, map);
    DescribeMapBody(reader, map);
    DescribeMapObjects(reader, map);
}

void ReadMapRecord(Bytes buffer, const QString& name, GameMap& map, const ReadContext& context) {
    ByteStream stream(std::move(buffer));
    FieldReader reader(stream, {FormatVersion, StoredForm::Project, context}, name);
    int32_t version = 0;
    reader.Long("Version", version);
    // The form starts out at FormatVersion; the file's own version must replace it before the
    // sections run.
    reader.form.Version = version;
    map.NotLoaded = false;
    map.Preloaded = false;
    map.Name = name;
    map.FileName = name;
    map.Prepared = false;
    map.BucketGridMade = false;
    ReadMapSections(reader, map);
}

}  // namespace tk
