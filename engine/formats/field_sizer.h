#pragma once

// The walker that adds up the smallest stored form of a record: each field
// at its least size (a text empty, a list without elements, a value a tag and
// an empty text), following the gates of the file version as the reader does.
// The readers bound a list's count by the bytes left with it, so that a
// count no file of that version could hold fails before anything is
// allocated.

#include "engine/formats/fields.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

class FieldSizer {
public:
    // It follows the reader's gates, and walks a scratch record.
    static constexpr bool Reads = true;

    explicit FieldSizer(int32_t version) { form.Version = version; }

    bool Saved() const { return form.Saved(); }
    int32_t Version() const { return form.Version; }
    bool From(int32_t version) const { return form.Version >= version; }
    template <typename T>
    void Default(T& field, const std::type_identity_t<T>& value) {
        field = value;
    }
    void Require(int64_t, int64_t, const char*) {}

    void Byte(const char*, uint8_t&) { bytes += 1; }
    void Integer(const char*, int16_t&) { bytes += 2; }
    void Long(const char*, int32_t&) { bytes += 4; }
    void Single(const char*, float&) { bytes += 4; }
    void Double(const char*, double&) { bytes += 8; }
    void Currency(const char*, int64_t&) { bytes += 8; }
    void Boolean(const char*, bool&) { bytes += 2; }
    void Text(const char*, QString&) { bytes += LengthBytes; }
    void Id(const char*, UniqueId&) { bytes += IdBytes; }
    // A tag and an empty text.
    void Value(const char*, Variant&) { bytes += 1 + LengthBytes; }
    void RawValue(const char*, Variant&) { bytes += 16; }
    void Box(const char*, CollisionBox&) { bytes += int64_t(sizeof(CollisionBox)); }
    // The rotate flag from 100598, the box, the point bound, the polygon
    // height from 100608.
    void Shape(const char*, CollisionShape&) { bytes += (From(100598) ? 1 : 0) + 24 + 4 + (From(100608) ? 4 : 0); }
    void Picture(const char*, Graphic&) { bytes += LengthBytes; }
    template <size_t N>
    void ByteArray(const char*, std::array<uint8_t, N>&) {
        bytes += int64_t(N);
    }
    template <size_t N>
    void LongArray(const char*, std::array<int32_t, N>&) {
        bytes += int64_t(4 * N);
    }
    template <size_t N>
    void SingleArray(const char*, std::array<float, N>&) {
        bytes += int64_t(4 * N);
    }
    void Grid(const char*, Bytes&, int64_t cells) { bytes += cells > 0 ? cells : 0; }
    void LongList(const char*, std::vector<int32_t>&) { bytes += LengthBytes; }
    void CountedLongs(const char*, std::vector<int32_t>&) { bytes += LengthBytes; }
    void TextList(const char*, std::vector<QString>&) { bytes += LengthBytes; }
    void ByteList(const char*, std::vector<uint8_t>&) { bytes += LengthBytes; }
    void Skip(const char*, int64_t count) { bytes += count; }

    template <typename T, typename Each>
    void List(const char*, const char*, std::vector<T>& list, int64_t, Each) {
        list.clear();
        bytes += LengthBytes;
    }
    template <typename T, typename Each>
    void EntriesById(const char*, const char*, ResourceList, std::vector<T>&, int64_t, Each) {
        bytes += LengthBytes;
    }
    template <typename Each>
    void Record(const char*, Each each) {
        each();
    }
    template <typename Each>
    void Repeat(const char*, const char*, size_t count, Each each) {
        for (size_t i = 0; i < count; ++i) each(i);
    }
    template <typename Each>
    void Sized(const char*, Each each) {
        bytes += LengthBytes;
        each(*this);
    }

    void Reference(const char*, ResourceList, int32_t, int32_t&, UniqueId&, InheritRule = InheritRule::NoInherit) {
        bytes += IdBytes;
    }
    void MapName(const char*, MapReference&) { bytes += LengthBytes; }
    void MapName(const char*, int32_t&, QString&) { bytes += LengthBytes; }
    void Symbol(const char*, int32_t&) { bytes += LengthBytes; }
    // A block of a file's own version holds its text, version and both
    // condition lines; one of an older file may be of an older block version,
    // which holds its text, version and statement count at least.
    void Script(const char*, EventScript&) { bytes += From(FormatVersion) ? 4 * LengthBytes : 3 * LengthBytes; }
    void Triggers(const char*, std::vector<EventTrigger>&) { bytes += LengthBytes; }

    FieldForm form;
    int64_t bytes = 0;

private:
    static constexpr int64_t LengthBytes = 4;  // a length, count or upper bound
    static constexpr int64_t IdBytes = 16;
};

// The smallest stored form of a record in a file of the version, as
// describe(sizer, record) walks it.
template <typename T, typename Describe>
int64_t MinStoredBytes(int32_t version, Describe describe) {
    FieldSizer sizer(version);
    T record{};
    describe(sizer, record);
    return sizer.bytes;
}

}  // namespace tk
