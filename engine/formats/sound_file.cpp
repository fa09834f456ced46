/*
 * Turns one Sound into the bytes of its file and back, and prints a file as text. One field walk,
 * DescribeSoundRecord, fixes the order of the stored fields for the writer, the reader and the
 * printer, so a change there changes all three. Reading works on a copy of a starting record, and
 * ReadSound replaces the element in Sounds once the whole file has been read.
 */
#include "engine/formats/sound_file.h"

#include "engine/formats/resource_set_file.h"
#include "engine/io/project_files.h"

namespace tk {

using namespace resource_set;

namespace {

// Io::Reads is false for both the writer and the printer; this tells them apart where raw bytes go
// into the stream.
template <FieldWalker Io>
constexpr bool Writes = std::is_same_v<Io, FieldWriter>;

// From this version the loop and positional bytes are taken as stored.
constexpr int32_t StoredLoopVersion = 100411;

template <FieldWalker Io>
void DescribeSoundRecord(Io& io, Rec<Io, Sound>& sound) {
    DescribeIdentity(io, sound);
    int32_t length = 0;
    if constexpr (!Io::Reads) length = StoredCount(sound.Data.size(), "sound data bytes");
    io.Long("DataLength", length);
    if constexpr (Io::Reads) {
        if (length < 0) {
            io.place.SetField(QStringLiteral("DataLength"));
            io.stream.Fail(QStringLiteral("Sound data length %1 is negative.").arg(length));
        }
        // No data: nothing of an earlier sound may stay behind to be saved again.
        sound.NoData = length == 0;
        if (length > 0) {
            io.place.SetField(QStringLiteral("Data"));
            io.stream.ReadArray(sound.Data, length, "sound data bytes");
        } else {
            sound.Data.clear();
        }
    } else if constexpr (Writes<Io>) {
        if (length > 0) io.stream.WriteArray(sound.Data);
    }
    DescribeNames(io, sound);
    io.Byte("Kind", sound.Kind);
    io.Long("MaxOverlap", sound.MaxOverlap);
    io.Byte("Loop", sound.Loop);
    io.Byte("Positional", sound.Positional);
    if constexpr (Io::Reads) {
        // The two bytes have been read even from an older file, to move the cursor past them, and
        // the kind now overrides them: a SoundSample gets Loop 0 and Positional 1, another kind
        // Loop 1 and Positional 0.
        if (!io.From(StoredLoopVersion)) {
            sound.Loop = sound.Kind != SoundSample ? 1 : 0;
            sound.Positional = sound.Kind == SoundSample ? 1 : 0;
        }
    }
}

// Reads the file over a copy of the record it starts from, so that a failed
// read leaves the caller's record as it was.
Sound ReadSoundFile(const Bytes& bytes, const QString& fileName, Sound sound, int32_t* version = nullptr) {
    FileReader file(bytes, fileName);
    file.reader.Record("sound", [&] { DescribeSoundRecord(file.reader, sound); });
    if (version != nullptr) *version = file.Version();
    return sound;
}

}  // namespace

template <FieldWalker Io>
void DescribeSound(Io& io, Rec<Io, Sound>& sound) {
    DescribeSoundRecord(io, sound);
}

template void DescribeSound<FieldWriter>(FieldWriter&, const Sound&);
template void DescribeSound<FieldReader>(FieldReader&, Sound&);
template void DescribeSound<FieldPrinter>(FieldPrinter&, const Sound&);

Bytes BuildSoundFile(const Sound& sound) {
    return BuildFile(int64_t(sound.Data.size()) + 256, [&](FieldWriter& io) { DescribeSound(io, sound); });
}

void WriteSoundSetFile(const QString& path, int32_t index) {
    SaveFileAtomic(path, BuildSoundFile(Element(Sounds, index)));
}

Sound ReadSoundRecord(const Bytes& bytes, Sound start, const QString& fileName) {
    return ReadSoundFile(bytes, fileName, std::move(start));
}

void ReadSound(const Bytes& bytes, int32_t position, const QString& fileName) {
    Sound& element = Element(Sounds, position);
    // The element is passed as the start and copied, so a failure while reading comes before the
    // assignment.
    element = ReadSoundRecord(bytes, element, fileName);
}

QString PrintSoundFile(const Bytes& bytes, const QString& fileName) {
    int32_t version = 0;
    // The version handed on to the printer is the one found in the file.
    const Sound sound = ReadSoundFile(bytes, fileName, Sound{}, &version);
    return PrintFile(version, [&](FieldPrinter& io) { DescribeSound(io, sound); });
}

}  // namespace tk
