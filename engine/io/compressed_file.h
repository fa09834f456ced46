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

namespace tk {

// Starts the deflate stream and the file (a placeholder size of 0). A file
// still open from an earlier call is discarded first.
void BeginCompressedFile(const QString& path);
// Compresses the bytes into the open file; an empty array writes nothing.
void WriteCompressedBytes(const Bytes& bytes);
// Finishes the stream, writes the total size at the start and puts the file
// in place of the target.
void EndCompressedFile();
// Drops the file being written, if any; the target keeps its old contents.
void CancelCompressedFile();

// Makes the destination exactly size bytes inflated from the source's zlib
// stream, then erases the source. A damaged stream, one that does not
// inflate to exactly size bytes, or a size more than deflate can produce from
// the source (checked before allocating) raises -1 "Could not load resource
// file properly."; a size of 0 gives an empty destination.
void InflateBytes(Bytes& source, Bytes& destination, int32_t size);
// The same from bytes held elsewhere; the source is left alone.
void InflateBytes(const uint8_t* source, size_t sourceSize, Bytes& destination, int32_t size);

}  // namespace tk
