/*
 * Names the numbered files that hold one resource each, counts them, and opens one for reading
 * with its version already checked.
 */
#include "engine/formats/resource_set_file.h"

#include "engine/io/project_files.h"

namespace tk {

QString TileSetExtension(int32_t tileSetType) { return QStringLiteral("qt%1").arg(tileSetType); }

QString SpriteSetExtension(int32_t category) { return QStringLiteral("qc%1").arg(category); }

QString ResourceSetFileName(int32_t index, const QString& extension) {
    return QStringLiteral("%1.%2").arg(index).arg(extension);
}

int32_t CountResourceSetFiles(const QString& folder, const QString& extension) {
    int32_t count = 0;
    // The first number without a file ends the count: with files 0, 1 and 3 it is 2.
    while (count < std::numeric_limits<int32_t>::max() &&
           !FindProjectFile(folder, ResourceSetFileName(count, extension)).isEmpty())
        ++count;
    return count;
}

namespace resource_set {

// The class declares stream before reader, so stream is built first; the reader needs that, being
// constructed on it.
FileReader::FileReader(const Bytes& bytes, const QString& fileName, const ReadContext& context)
    : stream(bytes), reader(stream, {FormatVersion, StoredForm::Project, context}, fileName) {
    int32_t version = 0;
    reader.Long("Version", version);
    if (version > FormatVersion) stream.Fail(QStringLiteral("Resource is too new for this version of Tessark."));
    reader.form.Version = version;
}

}  // namespace resource_set

}  // namespace tk
