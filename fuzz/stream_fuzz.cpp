// Arbitrary bytes through every reader of the byte stream. Only tk::Error may
// leave a reader; anything else (or a read past the buffer) is a finding.

#include "engine/io/byte_stream.h"

#include <cstddef>
#include <cstdint>

namespace {

template <typename Read>
void Try(const uint8_t* data, size_t size, Read read) {
    // An exactly sized buffer, so that a read past it is caught.
    tk::ByteStream stream(tk::Bytes(data, data + size));
    stream.buffer.shrink_to_fit();
    try {
        read(stream);
    } catch (const tk::Error&) {
    }
    if (stream.cursor < 0 || stream.cursor > static_cast<int64_t>(size)) __builtin_trap();
}

// What was read is written back too, into one stream reused by every input.
tk::ByteStream& Output() {
    static tk::ByteStream out;
    out.cursor = 0;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Try(data, size, [](tk::ByteStream& s) {
        while (!s.atEnd()) s.ReadString();
    });
    Try(data, size, [](tk::ByteStream& s) {
        tk::Variant value;
        tk::ByteStream& out = Output();
        while (!s.atEnd()) {
            s.ReadVariant(value);
            out.WriteVariant(value);
        }
    });
    for (int32_t version : {100597, 100598, 100608, 100711}) {
        Try(data, size, [version](tk::ByteStream& s) {
            tk::CollisionShape shape;
            while (!s.atEnd()) s.ReadCollisionShape(shape, version);
        });
    }
    Try(data, size, [](tk::ByteStream& s) {
        tk::ByteStream& out = Output();
        while (!s.atEnd()) {
            tk::Graphic graphic;
            s.ReadGraphic(graphic);
            out.WriteGraphic(graphic);
        }
    });
    return 0;
}
