#include "engine/formats/map_reader.h"

#include "engine/formats/map_fields.h"
#include "engine/io/byte_stream.h"

namespace tk {

int32_t MapFileVersion(const Bytes& buffer, const QString& name) {
    ByteStream stream(buffer);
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

void ReadMapRecord(const Bytes& buffer, const QString& name, GameMap& map, const ReadContext& context) {
    ByteStream stream(buffer);
    FieldReader reader(stream, {FormatVersion, StoredForm::Project, context}, name);
    int32_t version = 0;
    reader.Long("Version", version);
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
