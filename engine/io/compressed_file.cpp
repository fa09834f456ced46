/*
 * Streams bytes through zlib's deflate into an AtomicFile, and inflates zlib streams held in
 * memory into buffers of a known size. A writer keeps everything about its open file in one State
 * object, and the presence of that object is what "open" means: Begin makes it, Write feeds it,
 * and End, Cancel or a deflate or file failure drops it. The free functions drive a single writer
 * shared by the process. Inflating tries libdeflate first and falls back on zlib.
 */
#include "engine/io/compressed_file.h"

#include "engine/base/error.h"
#include "engine/io/atomic_file.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

namespace tk {

namespace {

constexpr int CompressionLevel = 9;
constexpr size_t FinishChunk = 4096;
// zlib counts input in uInt; larger buffers go in slices.
constexpr size_t MaxSlice = size_t(1) << 30;
// Deflate never expands data by more than 1032 to 1: a larger size than that
// is damage, refused before the destination is allocated for it.
constexpr uint64_t MaxInflateRatio = 1032;

}  // namespace

struct CompressedFileWriter::State {
    z_stream stream{};
    Bytes output;
    std::unique_ptr<AtomicFile> file;

    // Dropping the state drops an uncommitted file with it.
    ~State() { deflateEnd(&stream); }
};

CompressedFileWriter::CompressedFileWriter() = default;

CompressedFileWriter::~CompressedFileWriter() { Cancel(); }

bool CompressedFileWriter::IsOpen() const { return state_ != nullptr; }

// Does nothing when no file is open, so Begin and the destructor can call it unconditionally.
void CompressedFileWriter::Cancel() { state_.reset(); }

// The state goes before the error is raised, so whoever catches it finds the writer closed and
// ready for another Begin.
void CompressedFileWriter::FailWriting(const QString& text) {
    Cancel();
    Fail(text);
}

void CompressedFileWriter::WriteRaw(const void* data, size_t size) {
    if (size == 0) {
        return;
    }
    try {
        state_->file->Write({static_cast<const uint8_t*>(data), size});
    } catch (...) {
        Cancel();
        throw;
    }
}

void CompressedFileWriter::Begin(const QString& path) {
    Cancel();
    auto state = std::make_unique<State>();
    if (deflateInit(&state->stream, CompressionLevel) != Z_OK) {
        // A stream that deflateInit refused is blanked, so that the deflateEnd in ~State meets an
        // empty stream and merely returns an error code.
        state->stream = z_stream{};
        Fail(QStringLiteral("ZLib deflateInit error."));
    }
    state->file = std::make_unique<AtomicFile>(path);
    state_ = std::move(state);
    // Holds the place of the size field, whose value is known only once End has seen every byte.
    const uint8_t placeholder[4] = {0, 0, 0, 0};
    WriteRaw(placeholder, sizeof placeholder);
}

void CompressedFileWriter::Write(const Bytes& bytes) {
    if (!state_) {
        Fail(QStringLiteral("No compressed file is being written."));
    }
    z_stream& s = state_->stream;
    Bytes& output = state_->output;
    size_t offset = 0;
    while (offset < bytes.size()) {
        const size_t slice = std::min(bytes.size() - offset, MaxSlice);
        s.next_in = const_cast<Bytef*>(bytes.data() + offset);
        s.avail_in = static_cast<uInt>(slice);
        while (s.avail_in > 0) {
            // Sized for the worst case of the input still pending. Without a flush zlib may keep
            // bytes back for later, so a call can yield no output at all, which WriteRaw skips.
            output.resize(deflateBound(&s, s.avail_in));
            s.next_out = output.data();
            s.avail_out = static_cast<uInt>(output.size());
            if (deflate(&s, Z_NO_FLUSH) != Z_OK) {
                FailWriting(QStringLiteral("ZLib deflate error."));
            }
            WriteRaw(output.data(), output.size() - s.avail_out);
        }
        offset += slice;
    }
}

void CompressedFileWriter::End() {
    if (!state_) {
        Fail(QStringLiteral("No compressed file is being written."));
    }
    z_stream& s = state_->stream;
    Bytes& output = state_->output;
    output.resize(FinishChunk);
    int result = Z_OK;
    // Z_OK here means the chunk filled up and more is to come; only Z_STREAM_END says that the
    // last block and the checksum are out.
    while (result != Z_STREAM_END) {
        s.next_out = output.data();
        s.avail_out = static_cast<uInt>(output.size());
        result = deflate(&s, Z_FINISH);
        if (result != Z_OK && result != Z_STREAM_END) {
            FailWriting(QStringLiteral("ZLib deflate error."));
        }
        WriteRaw(output.data(), output.size() - s.avail_out);
    }
    // total_in counts the uncompressed bytes of all Write calls together. The size field is read
    // back as a signed Long, so 2147483647 is the most it can hold.
    if (s.total_in > static_cast<uLong>(std::numeric_limits<int32_t>::max())) {
        FailWriting(QStringLiteral("Compressed file too large: %1 bytes do not fit its size field.").arg(s.total_in));
    }
    const auto v = static_cast<uint32_t>(s.total_in);
    // Little-endian whatever the host's byte order: a total of 258 is stored as 2, 1, 0, 0.
    const uint8_t size[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    try {
        // The size must be in place before Commit, which puts the file over its target.
        state_->file->WriteAt(0, size);
        state_->file->Commit();
    } catch (...) {
        Cancel();
        throw;
    }
    state_.reset();
}

namespace {

CompressedFileWriter& ProcessWriter() {
    static CompressedFileWriter writer;
    return writer;
}

}  // namespace

void BeginCompressedFile(const QString& path) { ProcessWriter().Begin(path); }
void WriteCompressedBytes(const Bytes& bytes) { ProcessWriter().Write(bytes); }
void EndCompressedFile() { ProcessWriter().End(); }
void CancelCompressedFile() { ProcessWriter().Cancel(); }

Inflater::Inflater() : decompressor_(libdeflate_alloc_decompressor()) {
    if (!decompressor_) throw std::bad_alloc();
}

Inflater::~Inflater() { libdeflate_free_decompressor(decompressor_); }

void Inflater::Inflate(const uint8_t* source, size_t sourceSize, Bytes& destination, int32_t size) {
    destination.clear();
    // The division avoids overflow and rounds down: 10320 bytes need a source of at least 10,
    // while a size below 1032 passes for any source and is left to the inflaters.
    if (size < 0 || static_cast<uint64_t>(size) / MaxInflateRatio > sourceSize) {
        Fail(QStringLiteral("Could not load resource file properly."));
    }
    if (size == 0) {
        return;
    }
    destination.resize(static_cast<size_t>(size));
    // A null count asks for exactly size bytes.
    if (libdeflate_zlib_decompress(decompressor_, source, sourceSize, destination.data(), destination.size(),
                                   nullptr) == LIBDEFLATE_SUCCESS) {
        return;
    }
    // zlib has the last word on a stream libdeflate refuses, so that whatever
    // zlib accepts still loads.
    uLongf produced = static_cast<uLongf>(size);
    uLong consumed = static_cast<uLong>(sourceSize);
    const int result = uncompress2(destination.data(), &produced, source, &consumed);
    if (result != Z_OK || produced != static_cast<uLongf>(size)) {
        // The swap gives the memory back as well as emptying the destination, which clear alone
        // would not.
        Bytes().swap(destination);
        Fail(QStringLiteral("Could not load resource file properly."));
    }
}

void InflateBytes(const uint8_t* source, size_t sourceSize, Bytes& destination, int32_t size) {
    thread_local Inflater inflater;
    inflater.Inflate(source, sourceSize, destination, size);
}

void InflateBytes(Bytes& source, Bytes& destination, int32_t size) {
    Bytes input;
    // Taking the source's bytes first empties it even when inflating fails, and lets source and
    // destination be the same object.
    input.swap(source);
    InflateBytes(input.data(), input.size(), destination, size);
}

}  // namespace tk
