#pragma once

// A compressed file is a Long holding the uncompressed size followed by one
// zlib stream (level 9) of the bytes. The writer streams buffers handed to it
// one after another into one file at a time; the file is written beside its
// target and renamed over it only when it is finished, so a failed save
// leaves the old file untouched.

#include "engine/base/types.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

struct libdeflate_decompressor;

namespace tk {

// Writes one compressed file at a time. One destroyed with a file still
// unfinished drops that file, so a save abandoned by an error leaves the
// target as it was.
class CompressedFileWriter {
public:
    CompressedFileWriter();
    ~CompressedFileWriter();
    CompressedFileWriter(const CompressedFileWriter&) = delete;
    CompressedFileWriter& operator=(const CompressedFileWriter&) = delete;

    // Starts the deflate stream and the file (a placeholder size of 0). A
    // file still open from an earlier call is discarded first.
    void Begin(const QString& path);
    // Compresses the bytes into the open file; an empty array writes nothing.
    void Write(const Bytes& bytes);
    // Finishes the stream, writes the total size at the start and puts the
    // file in place of the target.
    void End();
    // Drops the file being written, if any; the target keeps its old contents.
    void Cancel();
    bool IsOpen() const;

private:
    struct State;
    [[noreturn]] void FailWriting(const QString& text);
    void WriteRaw(const void* data, size_t size);
    std::unique_ptr<State> state_;
};

// The same over one writer kept for the process, for callers that begin,
// write and end a file in separate steps.
void BeginCompressedFile(const QString& path);
void WriteCompressedBytes(const Bytes& bytes);
void EndCompressedFile();
void CancelCompressedFile();

// Inflates zlib streams of known size one after another, keeping its working
// state from one to the next. Not shared between threads: one per thread.
class Inflater {
public:
    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // As InflateBytes below.
    void Inflate(const uint8_t* source, size_t sourceSize, Bytes& destination, int32_t size);

private:
    libdeflate_decompressor* decompressor_;
};

// Makes the destination exactly size bytes inflated from the source's zlib
// stream, then erases the source. A damaged stream, one that does not
// inflate to exactly size bytes, or a size more than deflate can produce from
// the source (checked before allocating) raises -1 "Could not load resource
// file properly."; a size of 0 gives an empty destination.
void InflateBytes(Bytes& source, Bytes& destination, int32_t size);
// The same from bytes held elsewhere; the source is left alone.
void InflateBytes(const uint8_t* source, size_t sourceSize, Bytes& destination, int32_t size);

}  // namespace tk
