/*
 * Reads and writes the engine's stored values at a moving cursor over a byte buffer. CheckRead and
 * RequireCount compare a wanted size with what is left, while Reserve and WriteLargeBlock make
 * room for writes. Strings, variants, collision shapes and graphics are built on these steps, and
 * a reader must take the fields in exactly the order its writer puts them. Failures go through
 * Fail, which puts the place being read, when one is set, in front of the text.
 */
#include "engine/io/byte_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <limits>

static_assert(std::endian::native == std::endian::little, "stored values are little-endian");
// A stored point is 8 bytes; a member added to the type would change the stored layout, so the
// build stops here instead.
static_assert(sizeof(tk::ShapePoint) == 8 && std::is_trivially_copyable_v<tk::ShapePoint>);
static_assert(sizeof(char16_t) == sizeof(QChar));

namespace tk {

namespace {

// Stored versions from which a shape carries its rotate byte and its own polygon height: version
// 100600 has the byte but not the height.
constexpr int32_t ShapeRotateVersion = 100598;
constexpr int32_t ShapeHeightVersion = 100608;

// The smallest stored texture: empty name, 16 data bytes, picture count.
constexpr int64_t MinStoredTexture = 4 + 16 + 4;

const uint8_t PngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

QString Offset(int64_t offset) { return QString::number(offset); }

// A picture that lost the last two bytes of its PNG end chunk (which ends
// AE 42 60 82) gets them back.
void MendPngTail(Bytes& picture) {
    const size_t n = picture.size();
    if (n < sizeof PngSignature + 2) return;
    if (!std::equal(std::begin(PngSignature), std::end(PngSignature), picture.begin())) return;
    // A complete picture ends in 60 82 and stops here unchanged; a mended one becomes two bytes
    // longer than it was stored.
    if (picture[n - 2] != 0xAE || picture[n - 1] != 0x42) return;
    picture.push_back(0x60);
    picture.push_back(0x82);
}

}  // namespace

// Builds the prefix from the outside in. File Game.dat, a record Map with index 3 and name Town,
// and field Width give "Game.dat: Map 3 "Town": Width: ", ready for the message to follow. A
// negative index or an empty name is left out.
QString ReadPlace::Describe() const {
    QString text;
    if (!File.isEmpty()) text += File + QStringLiteral(": ");
    for (const Record& record : Records) {
        if (record.KindName != nullptr) {
            text += QLatin1String(record.KindName);
        } else {
            text += record.Kind;
        }
        if (record.Index >= 0) text += QLatin1Char(' ') + QString::number(record.Index);
        if (!record.Name.isEmpty()) text += QStringLiteral(" \"") + record.Name + QLatin1Char('"');
        text += QStringLiteral(": ");
    }
    if (FieldName != nullptr) {
        text += QLatin1String(FieldName) + QStringLiteral(": ");
    } else if (!Field.isEmpty()) {
        text += Field + QStringLiteral(": ");
    }
    return text;
}

void ByteStream::Fail(const QString& text) const { tk::Fail(place ? place->Describe() + text : text); }

// Only checks; the cursor stays where it is. Where remaining() is below zero even a read of 0
// bytes fails, and the text then gives 0 left.
void ByteStream::CheckRead(int64_t count) const {
    if (cursor < 0) Fail(QStringLiteral("Invalid read position %1.").arg(cursor));
    if (count < 0) Fail(QStringLiteral("Invalid byte count %1 to read at offset %2.").arg(count).arg(cursor));
    if (count > remaining())
        Fail(QStringLiteral("Unexpected end of data at offset %1 (%2 bytes wanted, %3 left).")
                 .arg(cursor)
                 .arg(count)
                 .arg(std::max<int64_t>(remaining(), 0)));
}

// Makes the buffer reach cursor + count without moving the cursor. It may grow further than asked,
// so buffer.size() can exceed what has been written.
void ByteStream::Reserve(int64_t count) {
    if (cursor < 0) Fail(QStringLiteral("Invalid write position %1.").arg(cursor));
    if (count < 0) Fail(QStringLiteral("Invalid byte count %1 to write at offset %2.").arg(count).arg(cursor));
    // Compared by subtraction, since the sum itself could overflow.
    if (count > std::numeric_limits<int64_t>::max() - cursor) Fail(QStringLiteral("Data too large to write."));
    const int64_t needed = cursor + count;
    const int64_t size = static_cast<int64_t>(buffer.size());
    if (needed <= size) return;
    // The bytes grow by as much as they hold, up to 64 KB, so that few writes
    // grow them and the bytes cleared ahead of use are still in the cache
    // when they are written; the vector grows its capacity by doubling.
    constexpr int64_t MaxStep = int64_t(1) << 16;
    // From empty, a need of 10 bytes makes 256; from 1000, a need of 1010 makes 2000. Past 64 KB
    // the step stays at 64 KB unless the need is larger.
    const int64_t step = std::clamp<int64_t>(size, 256, MaxStep);
    buffer.resize(static_cast<size_t>(std::max(needed, std::min(size + step, std::numeric_limits<int64_t>::max() / 2))));
}

void ByteStream::WriteLargeBlock(const void* source, int64_t count) {
    // At the end (or running past it) the block is copied in without its
    // room being cleared first.
    if (cursor >= 0 && cursor <= static_cast<int64_t>(buffer.size()) &&
        count <= std::numeric_limits<int64_t>::max() - cursor) {
        const auto* bytes = static_cast<const uint8_t*>(source);
        buffer.resize(static_cast<size_t>(cursor));
        buffer.insert(buffer.end(), bytes, bytes + count);
        cursor += count;
        return;
    }
    Reserve(count);
    std::memcpy(buffer.data() + cursor, source, static_cast<size_t>(count));
    cursor += count;
}

void ByteStream::WriteRun::Overrun(const ByteStream& stream, int64_t at, int64_t count, int64_t left) {
    if (count < 0) stream.Fail(QStringLiteral("Invalid byte count %1 to write at offset %2.").arg(count).arg(at));
    stream.Fail(QStringLiteral("Write of %1 bytes at offset %2 beyond the %3 bytes made room for.").arg(count).arg(at).arg(left));
}

void ByteStream::ReadRun::Overrun(const ByteStream& stream, int64_t at, int64_t count, int64_t left) {
    if (count < 0) stream.Fail(QStringLiteral("Invalid byte count %1 to read at offset %2.").arg(count).arg(at));
    stream.Fail(QStringLiteral("Read of %1 bytes at offset %2 beyond the %3 bytes checked.").arg(count).arg(at).arg(left));
}

// The check refuses a negative count, so a skip cannot move backwards, and a failed one leaves the
// cursor alone.
void ByteStream::Skip(int64_t count) {
    CheckRead(count);
    cursor += count;
}

// Called before a list is sized, so that a corrupt count fails here instead of asking for a huge
// allocation. elementSize is the least one element can take in the data.
void ByteStream::RequireCount(int64_t count, int64_t elementSize, const char* what) const {
    if (count < 0) Fail(QStringLiteral("Invalid count %1 of %2 at offset %3.").arg(count).arg(QLatin1String(what)).arg(cursor));
    if (elementSize <= 0) return;
    const int64_t left = std::max<int64_t>(remaining(), 0);
    // Dividing avoids an overflow in count * elementSize: with 100 bytes left and 24 per element,
    // 4 pass and 5 fail.
    if (count > left / elementSize)
        Fail(QStringLiteral("Not enough data for %1 %2 at offset %3 (%4 bytes left).")
                 .arg(count)
                 .arg(QLatin1String(what))
                 .arg(cursor)
                 .arg(left));
}

// The stored length counts bytes, two to a UTF-16 unit, so a length of 6 gives 3 units.
QString ByteStream::ReadString() {
    const int64_t at = cursor;
    const int32_t length = ReadLong();
    if (length % 2 != 0) Fail(QStringLiteral("Invalid string data."));
    if (length < 0) Fail(QStringLiteral("Invalid text length %1 at offset %2.").arg(length).arg(Offset(at)));
    if (length == 0) return QString();
    if (length > remaining())
        Fail(QStringLiteral("Text of %1 bytes at offset %2 runs past the end of the data.").arg(length).arg(Offset(at)));
    QString text(length / 2, Qt::Uninitialized);
    ReadBytes(text.data(), length);
    return text;
}

void ByteStream::WriteString(const QString& text) {
    const int64_t bytes = static_cast<int64_t>(text.size()) * 2;
    // The length field is a signed 32-bit byte count, so 1073741823 units is the most that fits.
    if (bytes > std::numeric_limits<int32_t>::max()) Fail(QStringLiteral("Text too long to store."));
    WriteLong(static_cast<int32_t>(bytes));
    WriteBytes(text.constData(), bytes);
}

// The first byte picks the form: 0 a text, 1 a plain value in 16 raw bytes, otherwise the element
// type of an array, followed by its upper bound. The first two forms return early, so the code
// after them deals with arrays alone.
void ByteStream::ReadVariant(Variant& destination) {
    const uint8_t tag = ReadByte();
    if (tag == 0) {
        destination = Variant(ReadString());
        return;
    }
    if (tag == 1) {
        destination = Variant(int16_t(0));
        uint8_t raw[16];
        ReadBytes(raw, sizeof raw);
        Variant value;
        if (!Variant::FromRaw(raw, value)) Fail(QStringLiteral("Unsupported variant to read."));
        destination = std::move(value);
        return;
    }
    const int64_t at = cursor;
    const int64_t upperBound = ReadLong();
    if (tag != Variant::String && tag != Variant::Long) Fail(QStringLiteral("Unsupported variant to read."));
    if (upperBound < -1) Fail(QStringLiteral("Invalid array upper bound %1 at offset %2.").arg(upperBound).arg(Offset(at)));
    // Held in 64 bits, so the largest bound can still be raised by one; -1 gives an empty array.
    const int64_t count = upperBound + 1;
    if (tag == Variant::Long) {
        RequireCount(count, 4, "array elements");
        destination = Variant(std::vector<int32_t>(static_cast<size_t>(count)));
        ReadBytes(destination.asLongs().data(), count * 4);
        return;
    }
    // An empty text still stores its 4-byte length, so 4 is the least per element.
    RequireCount(count, 4, "array texts");
    destination = Variant(std::vector<QString>(static_cast<size_t>(count)));
    for (QString& element : destination.asTexts()) element = ReadString();
}

void ByteStream::WriteVariant(const Variant& value) {
    switch (value.type()) {
        case Variant::String:
            WriteByte(0);
            WriteString(value.asText());
            return;
        case Variant::StringArray:
            WriteByte(Variant::String);
            // Arrays store the upper bound, one below the count, so an empty one is written as -1.
            WriteLong(StoredCount(value.asTexts().size(), "array elements") - 1);
            for (const QString& element : value.asTexts()) WriteString(element);
            return;
        case Variant::LongArray:
            WriteByte(Variant::Long);
            WriteLong(StoredCount(value.asLongs().size(), "array elements") - 1);
            WriteArray(value.asLongs());
            return;
        default:
            if (value.isArray()) Fail(QStringLiteral("Unsupported variant to write."));
            WriteByte(1);
            WriteBytes(value.raw().data(), static_cast<int64_t>(value.raw().size()));
            return;
    }
}

// Reads older layouts too: a missing rotate byte leaves destination.rotates as the caller set it,
// and a missing height is taken from z2.
void ByteStream::ReadCollisionShape(CollisionShape& destination, int32_t version) {
    if (version >= ShapeRotateVersion) destination.rotates = ReadByte();
    std::array<int32_t, 6> box;
    ReadBytes(box.data(), sizeof box);
    destination.x1 = box[0];
    destination.y1 = box[1];
    destination.x2 = box[2];
    destination.y2 = box[3];
    destination.z1 = box[4];
    destination.z2 = box[5];
    const int32_t upperBound = ReadLong();
    if (upperBound < 0) {
        destination.points.clear();
    } else {
        ReadArray(destination.points, int64_t(upperBound) + 1, "collision points");
    }
    destination.polygonHeight = version >= ShapeHeightVersion ? ReadLong() : destination.z2;
}

// Writes the newest layout only, with the rotate byte and the height, so reading it back needs a
// version of at least 100608.
void ByteStream::WriteCollisionShape(const CollisionShape& shape) {
    const int32_t pointBound = StoredCount(shape.points.size(), "collision points") - 1;
    {
        // One run covers the 29 fixed bytes: the rotate byte, six 4-byte box values and the 4-byte
        // bound.
        WriteRun run(*this, 1 + 6 * 4 + 4);
        run.Byte(shape.rotates);
        const int32_t box[6] = {shape.x1, shape.y1, shape.x2, shape.y2, shape.z1, shape.z2};
        run.Longs(box, 6);
        run.Long(pointBound);
    }
    WriteArray(shape.points);
    WriteLong(shape.polygonHeight);
}

// The leading number doubles as the kind: 0 for none, positive for a picture of that many bytes,
// -1 for a model with textures. Fields of the other kinds keep their earlier contents, so tgKind
// decides which ones count.
void ByteStream::ReadGraphic(Graphic& destination) {
    const int64_t at = cursor;
    const int32_t count = ReadLong();
    if (count == 0) {
        destination.tgKind = calvix::GraphicNone;
        return;
    }
    if (count > 0) {
        ReadArray(destination.tgPicture, count, "picture bytes");
        destination.tgKind = calvix::GraphicPicture;
        MendPngTail(destination.tgPicture);
        return;
    }
    // No writer stores another kind: what follows cannot be told apart.
    if (count != -1)
        Fail(QStringLiteral("Invalid graphic byte count %1 at offset %2.").arg(count).arg(Offset(at)));

    destination.tgKind = calvix::GraphicModel;
    const int32_t modelBytes = ReadLong();
    if (modelBytes > 0) {
        ReadArray(destination.tgModel, modelBytes, "model bytes");
    } else {
        destination.tgModel.clear();
    }
    const int32_t upperBound = ReadLong();
    if (upperBound < 0) {
        destination.tgModelTextures.clear();
        return;
    }
    // A bound of 9 needs at least 10 * 24 = 240 bytes. This is tested before the assign, which
    // would otherwise allocate for whatever count the data holds.
    RequireCount(int64_t(upperBound) + 1, MinStoredTexture, "model textures");
    destination.tgModelTextures.assign(static_cast<size_t>(upperBound) + 1, ModelTexture{});
    for (ModelTexture& texture : destination.tgModelTextures) {
        const QString name = ReadString();
        texture.tgmtName.assign(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));
        ReadBytes(texture.tgmtData.data(), static_cast<int64_t>(texture.tgmtData.size()));
        const int32_t pictureBytes = ReadLong();
        // A zero or negative count leaves the picture as the assign above made it.
        if (pictureBytes > 0) ReadArray(texture.tgmtPicture, pictureBytes, "texture picture bytes");
    }
}

// Mirrors ReadGraphic field by field. A picture is marked by its own byte count, so one with no
// bytes is read back as no graphic.
void ByteStream::WriteGraphic(const Graphic& graphic) {
    switch (graphic.tgKind) {
        case calvix::GraphicNone:
            WriteLong(0);
            return;
        case calvix::GraphicPicture:
            WriteLong(StoredCount(graphic.tgPicture.size(), "picture bytes"));
            WriteArray(graphic.tgPicture);
            return;
        case calvix::GraphicModel:
            WriteLong(-1);
            WriteLong(StoredCount(graphic.tgModel.size(), "model bytes"));
            WriteArray(graphic.tgModel);
            WriteLong(StoredCount(graphic.tgModelTextures.size(), "model textures") - 1);
            for (const ModelTexture& texture : graphic.tgModelTextures) {
                WriteString(QString::fromUtf16(texture.tgmtName.data(), static_cast<qsizetype>(texture.tgmtName.size())));
                WriteBytes(texture.tgmtData.data(), static_cast<int64_t>(texture.tgmtData.size()));
                WriteLong(StoredCount(texture.tgmtPicture.size(), "texture picture bytes"));
                WriteArray(texture.tgmtPicture);
            }
            return;
        default:
            return;
    }
}

}  // namespace tk
