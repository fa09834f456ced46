/*
 * Packs the complete files of single resources into one run of bytes and takes them apart again.
 * Writing appends the entries in the order given. Reading loops until a name length below 1, and
 * checks each length and each name before relying on it, so a bad entry ends the whole read with
 * an error instead of a partial package. A ReadPlace kept up to date through the loop records
 * which entry and field is being read.
 */
#include "engine/formats/resource_package.h"

#include "engine/base/conversions.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sound_file.h"
#include "engine/io/project_files.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/resource_records.h"

#include <QList>

#include <algorithm>

namespace tk {

namespace {

// The extensions of the kinds whose records have files of their own.
std::vector<QString> EntryExtensions() {
    std::vector<QString> extensions = {FontExtension,          EffectExtension,        DoorSetExtension,
                                       VehicleSetExtension,    EnvironmentObjectExtension, TurretSetExtension,
                                       ItemExtension,          SoundExtension,         InputSetExtension,
                                       CustomEventExtension,   ActorTemplateExtension};
    for (int32_t category = 0; category < SpriteCategoryCount; ++category)
        if (category != PartArms && category != PartSleeves) extensions.push_back(SpriteSetExtension(category));
    for (int32_t type = 0; type < TileSetTypeCount; ++type) extensions.push_back(TileSetExtension(type));
    return extensions;
}

// A length, or 0 where the file ends before its four bytes.
int32_t ReadLength(ByteStream& stream) {
    // One to three leftover bytes cannot hold a length; moving to the end uses them up, so the
    // next call returns 0 as well. When the file is cut off at a data length, the loop passes over
    // that entry and then stops at the following name length.
    if (stream.remaining() < 4) {
        stream.cursor = int64_t(stream.buffer.size());
        return 0;
    }
    return stream.ReadLong();
}

// A length the entry's bytes must fit in what is left of the file.
void CheckLength(const ByteStream& stream, int32_t length) {
    // Callers drop lengths below 1 first, so only the upper bound is tested; a length equal to the
    // bytes left passes.
    if (length > stream.remaining())
        stream.Fail(QStringLiteral("The resource package is corrupt: a length of %1 bytes at offset %2 is more "
                                   "than the %3 bytes left.")
                        .arg(length)
                        .arg(stream.cursor - 4)
                        .arg(stream.remaining()));
}

void CheckName(const ByteStream& stream, const QString& name) {
    // Tested before the general check so that a nested package gets its own message.
    if (name.compare(QLatin1Char('.') + ResourcePackageExtension, Qt::CaseInsensitive) == 0)
        stream.Fail(QStringLiteral("A resource package cannot hold another resource package."));
    if (!IsResourcePackageEntryName(name))
        stream.Fail(QStringLiteral("\"%1\" is not the extension of a resource kind.").arg(name));
}

}  // namespace

bool IsResourcePackageEntryName(const QString& name) {
    static const std::vector<QString> extensions = EntryExtensions();
    // Only ASCII can match, so no other character's case folding can make a name one.
    if (name.size() < 2 || name[0] != QLatin1Char('.') ||
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        return false;
    // The list holds extensions without the dot: ".QC3" is looked up as "qc3", the extension of
    // sprite category 3.
    const QString extension = name.mid(1).toLower();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// An entry named ".qit" with 3 bytes of data takes 4 + 4 + 4 + 3 = 15 bytes.
void WriteResourcePackageEntry(ByteStream& package, const QString& name, const Bytes& data) {
    if (name.isEmpty()) Fail(QStringLiteral("A resource package entry needs a name."));
    Bytes text;
    // Going through UCS-4 gives one byte per character, even for one that takes two UTF-16 units,
    // and the stored length counts these bytes rather than name.size().
    for (const char32_t c : name.toUcs4()) text.push_back(static_cast<uint8_t>(EncodeWindows1252(c)));
    package.WriteLong(StoredCount(text.size(), "characters"));
    package.WriteArray(text);
    package.WriteLong(StoredCount(data.size(), "bytes"));
    package.WriteArray(data);
}

Bytes BuildResourcePackage(const std::vector<ResourcePackageEntry>& entries) {
    ByteStream package;
    package.WriteLong(ResourcePackageVersion);
    for (const ResourcePackageEntry& entry : entries) WriteResourcePackageEntry(package, entry.Name, entry.Data);
    package.Trim();
    // A member is not moved on return by itself; without std::move the whole package would be
    // copied.
    return std::move(package.buffer);
}

void WriteResourcePackageFile(const QString& path, const std::vector<ResourcePackageEntry>& entries) {
    SaveFileAtomic(path, BuildResourcePackage(entries));
}

ResourcePackage ReadResourcePackage(const Bytes& bytes, const QString& fileName) {
    ReadPlace place;
    place.File = fileName;
    ByteStream stream(bytes);
    // The stream is given a pointer, so the updates in the loop need no further call, and place
    // has to outlive the reads.
    stream.place = &place;
    if (stream.remaining() < 4) stream.Fail(QStringLiteral("The file is too short to be a resource package."));
    ResourcePackage package;
    package.Version = stream.ReadLong();
    if (package.Version > ResourcePackageVersion)
        stream.Fail(QStringLiteral("Resource is too new for this version of Tessark."));
    for (int32_t index = 0;; ++index) {
        place.Records = {{QString(), index, {}, "entry"}};
        place.FieldName = "NameLength";
        const int32_t nameLength = ReadLength(stream);
        if (nameLength < 1) break;
        CheckLength(stream, nameLength);
        place.FieldName = "Name";
        QString name(nameLength, Qt::Uninitialized);
        for (int32_t i = 0; i < nameLength; ++i) name[i] = DecodeWindows1252(stream.ReadByte());
        CheckName(stream, name);
        place.FieldName = "DataLength";
        const int32_t dataLength = ReadLength(stream);
        // The name has been checked by now, so an entry without data still fails on a bad name;
        // index counts it too.
        if (dataLength < 1) continue;
        CheckLength(stream, dataLength);
        place.FieldName = "Data";
        ResourcePackageEntry entry;
        entry.Name = std::move(name);
        stream.ReadArray(entry.Data, dataLength, "entry bytes");
        package.Entries.push_back(std::move(entry));
    }
    return package;
}

}  // namespace tk
