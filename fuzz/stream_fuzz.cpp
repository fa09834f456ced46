// Arbitrary bytes through every reader of the byte stream. Only tk::Error may
// leave a reader; anything else (or a read past the buffer) is a finding.

#include "engine/store/byte_stream.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Try(data, size, [](tk::ByteStream& s) {
        while (!s.atEnd()) s.ReadString();
    });
    Try(data, size, [](tk::ByteStream& s) {
        tk::Variant value;
        while (!s.atEnd()) {
            s.ReadVariant(value);
            // What was read must be written back the same way.
            tk::ByteStream out;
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
        while (!s.atEnd()) {
            tk::Graphic graphic;
            s.ReadGraphic(graphic);
            tk::ByteStream out;
            out.WriteGraphic(graphic);
        }
    });
    return 0;
}
