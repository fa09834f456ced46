#include "engine/io/compressed_file.h"

#include "engine/base/error.h"

#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace tk {

namespace {

constexpr int CompressionLevel = 9;
constexpr size_t FinishChunk = 4096;
// zlib counts input in uInt; larger buffers go in slices.
constexpr size_t MaxSlice = size_t(1) << 30;
// Deflate never expands data by more than 1032 to 1: a larger size than that
// is damage, refused before the destination is allocated for it.
constexpr uint64_t MaxInflateRatio = 1032;

struct CompressedFileState {
    std::unique_ptr<QSaveFile> file;
    z_stream stream{};
    Bytes output;
};

CompressedFileState current;

void ReleaseCompressedFile() {
    if (current.file) {
        deflateEnd(&current.stream);
        current.file->cancelWriting();
        current.file.reset();
    }
    current.stream = z_stream{};
    Bytes().swap(current.output);
}

[[noreturn]] void FailWriting(const QString& text) {
    ReleaseCompressedFile();
    Fail(text);
}

QSaveFile& OpenFile() {
    if (!current.file) {
        Fail(QStringLiteral("No compressed file is being written."));
    }
    return *current.file;
}

void WriteRaw(const void* data, size_t size) {
    QSaveFile& file = OpenFile();
    if (size == 0) {
        return;
    }
    const auto count = static_cast<qint64>(size);
    if (file.write(static_cast<const char*>(data), count) != count) {
        FailWriting(QStringLiteral("Could not write \"%1\": %2.").arg(file.fileName(), file.errorString()));
    }
}

void WriteLongAtStart(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    QSaveFile& file = OpenFile();
    if (!file.seek(0)) {
        FailWriting(QStringLiteral("Could not write \"%1\": %2.").arg(file.fileName(), file.errorString()));
    }
    WriteRaw(bytes, sizeof bytes);
}

}  // namespace

void BeginCompressedFile(const QString& path) {
    ReleaseCompressedFile();
    if (deflateInit(&current.stream, CompressionLevel) != Z_OK) {
        current.stream = z_stream{};
        Fail(QStringLiteral("ZLib deflateInit error."));
    }
    current.file = std::make_unique<QSaveFile>(path);
    if (!current.file->open(QIODevice::WriteOnly)) {
        FailWriting(QStringLiteral("Could not create \"%1\": %2.").arg(path, current.file->errorString()));
    }
    const uint8_t placeholder[4] = {0, 0, 0, 0};
    WriteRaw(placeholder, sizeof placeholder);
}

void WriteCompressedBytes(const Bytes& bytes) {
    OpenFile();
    z_stream& s = current.stream;
    size_t offset = 0;
    while (offset < bytes.size()) {
        const size_t slice = std::min(bytes.size() - offset, MaxSlice);
        s.next_in = const_cast<Bytef*>(bytes.data() + offset);
        s.avail_in = static_cast<uInt>(slice);
        while (s.avail_in > 0) {
            current.output.resize(deflateBound(&s, s.avail_in));
            s.next_out = current.output.data();
            s.avail_out = static_cast<uInt>(current.output.size());
            if (deflate(&s, Z_NO_FLUSH) != Z_OK) {
                FailWriting(QStringLiteral("ZLib deflate error."));
            }
            WriteRaw(current.output.data(), current.output.size() - s.avail_out);
        }
        offset += slice;
    }
}

void EndCompressedFile() {
    OpenFile();
    z_stream& s = current.stream;
    current.output.resize(FinishChunk);
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        s.next_out = current.output.data();
        s.avail_out = static_cast<uInt>(current.output.size());
        result = deflate(&s, Z_FINISH);
        if (result != Z_OK && result != Z_STREAM_END) {
            FailWriting(QStringLiteral("ZLib deflate error."));
        }
        WriteRaw(current.output.data(), current.output.size() - s.avail_out);
    }
    if (s.total_in > static_cast<uLong>(std::numeric_limits<int32_t>::max())) {
        FailWriting(QStringLiteral("Compressed file too large: %1 bytes do not fit its size field.").arg(s.total_in));
    }
    WriteLongAtStart(static_cast<int32_t>(s.total_in));
    QSaveFile& file = *current.file;
    if (!file.commit()) {
        FailWriting(QStringLiteral("Could not write \"%1\": %2.").arg(file.fileName(), file.errorString()));
    }
    deflateEnd(&s);
    current.file.reset();
    current.stream = z_stream{};
    Bytes().swap(current.output);
}

void CancelCompressedFile() { ReleaseCompressedFile(); }

void InflateBytes(const uint8_t* source, size_t sourceSize, Bytes& destination, int32_t size) {
    destination.clear();
    if (size < 0 || static_cast<uint64_t>(size) / MaxInflateRatio > sourceSize) {
        Fail(QStringLiteral("Could not load resource file properly."));
    }
    if (size == 0) {
        return;
    }
    destination.resize(static_cast<size_t>(size));
    uLongf produced = static_cast<uLongf>(size);
    uLong consumed = static_cast<uLong>(sourceSize);
    const int result = uncompress2(destination.data(), &produced, source, &consumed);
    if (result != Z_OK || produced != static_cast<uLongf>(size)) {
        Bytes().swap(destination);
        Fail(QStringLiteral("Could not load resource file properly."));
    }
}

void InflateBytes(Bytes& source, Bytes& destination, int32_t size) {
    Bytes input;
    input.swap(source);
    InflateBytes(input.data(), input.size(), destination, size);
}

}  // namespace tk
