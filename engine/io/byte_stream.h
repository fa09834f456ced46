#pragma once

// The one encoding of every project file, saved game and game-state file:
// a byte buffer and a cursor, raw little-endian values, length-prefixed
// UTF-16 texts, tagged values and the CollisionShape and Graphic blocks.
// Every write grows the buffer as needed; every read is bounded by the
// buffer and fails with tk::Error (-1) rather than reading past it.

#include "engine/base/error.h"
#include "engine/base/geometry_records.h"
#include "engine/base/types.h"
#include "engine/base/variant.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// The stream's few-byte reads and writes, inlined into the walks of large
// records too, where the compiler would otherwise call them (and memcpy
// with a count it no longer knows) once per field. An unoptimised build
// inlines nothing: forced inlining there only lets the compiler's size
// checks follow a bad count into a copy that the check before it refuses.
#ifdef __OPTIMIZE__
#define TK_STREAM_INLINE [[gnu::always_inline]] inline
#else
#define TK_STREAM_INLINE inline
#endif

namespace tk {

// Where a reader is in its file, for the texts of its errors: the file, the
// records it is inside (kind, index, name) and the field being read, as in
// "Sample.qmp: actor 3 "Guard": Inventory: ".
struct ReadPlace {
    struct Record {
        QString Kind;
        int32_t Index = -1;  // -1 a record that is not in a list
        QString Name;
        // A kind of static storage, kept by its address in place of Kind.
        const char* KindName = nullptr;
    };
    QString File;
    std::vector<Record> Records;
    // The field being read: a name of static storage (the readers of the
    // described records name every field, so they keep only its address),
    // or else a text.
    const char* FieldName = nullptr;
    QString Field;

    void SetField(QString text) {
        Field = std::move(text);
        FieldName = nullptr;
    }
    void ClearField() {
        Field.clear();
        FieldName = nullptr;
    }

    // Empty when nothing is known; otherwise ends with ": ".
    QString Describe() const;
};

class ByteStream {
public:
    // The stream grows only as its writes need: its bytes by at most 64 KB at
    // a time (each new byte is cleared before it is written, and is still in
    // the cache when it is), its capacity as the vector grows it; a large
    // block written at the end is copied straight in. A writer of a whole
    // file may reserve the capacity it expects ahead of its first write.

    ByteStream() = default;
    explicit ByteStream(Bytes bytes) : buffer(std::move(bytes)) {}

    Bytes buffer;
    int64_t cursor = 0;
    // Set by a reader that knows where it is; every error of the stream names it.
    const ReadPlace* place = nullptr;

    // Raises the system's own failure, the text preceded by the place.
    [[noreturn]] void Fail(const QString& text) const;

    int64_t remaining() const { return static_cast<int64_t>(buffer.size()) - cursor; }
    bool atEnd() const { return remaining() <= 0; }
    // Cuts the buffer to the cursor, as a writer does before storing it.
    void Trim() { buffer.resize(static_cast<size_t>(cursor)); }

    // Raw bytes. A read past the end of the buffer fails and reads nothing.
    // Both are inline: records are read and written a few bytes at a time.
    TK_STREAM_INLINE void ReadBytes(void* destination, int64_t count) {
        const int64_t at = cursor;
        if (count <= 0 || at < 0 || count > static_cast<int64_t>(buffer.size()) - at) {
            CheckRead(count);  // fails for a negative count
            if (count <= 0) return;
        }
        cursor = at + count;
        std::memcpy(destination, buffer.data() + at, static_cast<size_t>(count));
    }
    // The cursor is stored after the bytes, so that a run of writes keeps it
    // in a register: a byte store may alias the cursor, a load after it not.
    TK_STREAM_INLINE void WriteBytes(const void* source, int64_t count) {
        const int64_t at = cursor;
        if (count <= 0 || at < 0 || count > static_cast<int64_t>(buffer.size()) - at) {
            // (For the fixed sizes of single values this branch folds away.)
            if (count >= LargeBlock) {
                WriteLargeBlock(source, count);
                return;
            }
            Reserve(count);  // fails for a negative count
            if (count <= 0) return;
        }
        std::memcpy(buffer.data() + at, source, static_cast<size_t>(count));
        cursor = at + count;
    }
    void Skip(int64_t count);

    // Fails unless count elements of elementSize bytes remain to be read;
    // readers call it before they allocate from a size read from a file.
    void RequireCount(int64_t count, int64_t elementSize, const char* what) const;

    template <typename T>
    TK_STREAM_INLINE T Read() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        ReadBytes(&value, sizeof(T));
        return value;
    }
    template <typename T>
    TK_STREAM_INLINE void Write(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        WriteBytes(&value, sizeof(T));
    }

    TK_STREAM_INLINE uint8_t ReadByte() { return Read<uint8_t>(); }
    TK_STREAM_INLINE int16_t ReadInteger() { return Read<int16_t>(); }
    TK_STREAM_INLINE int32_t ReadLong() { return Read<int32_t>(); }
    TK_STREAM_INLINE float ReadSingle() { return Read<float>(); }
    TK_STREAM_INLINE double ReadDouble() { return Read<double>(); }
    // A boolean is stored as an Integer -1 (true) or 0 (false).
    TK_STREAM_INLINE bool ReadBoolean() { return ReadInteger() != 0; }
    TK_STREAM_INLINE UniqueId ReadUniqueId() { return Read<UniqueId>(); }
    TK_STREAM_INLINE CollisionBox ReadBox() { return Read<CollisionBox>(); }

    TK_STREAM_INLINE void WriteByte(uint8_t v) { Write(v); }
    TK_STREAM_INLINE void WriteInteger(int16_t v) { Write(v); }
    TK_STREAM_INLINE void WriteLong(int32_t v) { Write(v); }
    TK_STREAM_INLINE void WriteSingle(float v) { Write(v); }
    TK_STREAM_INLINE void WriteDouble(double v) { Write(v); }
    TK_STREAM_INLINE void WriteBoolean(bool v) { WriteInteger(v ? int16_t(-1) : int16_t(0)); }
    TK_STREAM_INLINE void WriteUniqueId(const UniqueId& v) { Write(v); }
    TK_STREAM_INLINE void WriteBox(const CollisionBox& v) { Write(v); }

    // A whole block of plain values (a grid), copied at once.
    // Bytes are copied into storage of their size, not cleared first.
    template <typename T>
    void ReadArray(std::vector<T>& destination, int64_t count, const char* what) {
        static_assert(std::is_trivially_copyable_v<T>);
        RequireCount(count, sizeof(T), what);
        if constexpr (std::is_same_v<T, uint8_t>) {
            if (cursor >= 0 && count <= remaining()) {
                const auto begin = buffer.begin() + cursor;
                destination.assign(begin, begin + count);
                cursor += count;
                return;
            }
        }
        destination.resize(static_cast<size_t>(count));
        ReadBytes(destination.data(), count * static_cast<int64_t>(sizeof(T)));
    }
    template <typename T>
    void WriteArray(const std::vector<T>& source) {
        static_assert(std::is_trivially_copyable_v<T>);
        WriteBytes(source.data(), static_cast<int64_t>(source.size() * sizeof(T)));
    }

    // The bytes from the cursor to the end of the buffer, at least count of
    // them: a writer that keeps its own place stores into them, then sets
    // the cursor after what it stored.
    struct Room {
        uint8_t* at;
        uint8_t* end;
    };
    Room MakeRoom(int64_t count) {
        Reserve(count);
        uint8_t* data = buffer.data();
        return {data + cursor, data + buffer.size()};
    }

    // Runs of fixed-size values (see WriteRun and ReadRun below): the room
    // for the whole run is checked once and the place kept in a local.
    class WriteRun;
    class ReadRun;

    QString ReadString();
    void WriteString(const QString& text);

    void ReadVariant(Variant& destination);
    void WriteVariant(const Variant& value);

    // version: the version of the file being read (the rotate flag from
    // 100598, the polygon height from 100608).
    void ReadCollisionShape(CollisionShape& destination, int32_t version);
    void WriteCollisionShape(const CollisionShape& shape);

    // A byte count below -1 names no kind and fails.
    void ReadGraphic(Graphic& destination);
    void WriteGraphic(const Graphic& graphic);

private:
    // Fails unless count bytes can be read at the cursor.
    void CheckRead(int64_t count) const;
    // Makes room for count bytes at the cursor (amortised growth).
    void Reserve(int64_t count);
    // A large block the buffer has no room for yet.
    static constexpr int64_t LargeBlock = int64_t(1) << 16;
    void WriteLargeBlock(const void* source, int64_t count);
};

// A run of writes of at most `room` bytes in all: the room is made once and
// the run stores through a pointer of its own, which no store through it can
// change, so that it stays in a register; the stream's cursor moves once,
// when the run ends. A write beyond the room fails before it stores.
// Nothing else writes to the stream while a run is open.
class ByteStream::WriteRun {
public:
    TK_STREAM_INLINE WriteRun(ByteStream& stream, int64_t room) : stream_(stream) {
        stream.Reserve(room);
        start_ = stream.buffer.data();
        at_ = stream.cursor;
        end_ = at_ + room;
    }
    TK_STREAM_INLINE ~WriteRun() { stream_.cursor = at_; }
    WriteRun(const WriteRun&) = delete;
    WriteRun& operator=(const WriteRun&) = delete;

    // The place is an offset from the start, so that for a fixed count the
    // bound it is compared with (end - count) is reckoned once per run.
    TK_STREAM_INLINE void Raw(const void* source, int64_t count) {
        if (count < 0 || at_ > end_ - count) Overrun(stream_, at_, count, end_ - at_);
        std::memcpy(start_ + at_, source, static_cast<size_t>(count));
        at_ += count;
    }
    template <typename T>
    TK_STREAM_INLINE void Write(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Raw(&value, sizeof(T));
    }
    TK_STREAM_INLINE void Byte(uint8_t v) { Write(v); }
    TK_STREAM_INLINE void Integer(int16_t v) { Write(v); }
    TK_STREAM_INLINE void Long(int32_t v) { Write(v); }
    TK_STREAM_INLINE void Single(float v) { Write(v); }
    TK_STREAM_INLINE void Double(double v) { Write(v); }
    TK_STREAM_INLINE void Boolean(bool v) { Integer(v ? int16_t(-1) : int16_t(0)); }

    // count Longs in one copy: their stored bytes are their memory. Those
    // that fit are stored and the first that does not fails, as a write of
    // each in turn would.
    void Longs(const int32_t* values, int64_t count) { Values(values, count); }
    template <typename T>
    void Values(const T* values, int64_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        const int64_t fit = std::min<int64_t>(std::max<int64_t>(count, 0), (end_ - at_) / int64_t(sizeof(T)));
        if (fit > 0) std::memcpy(start_ + at_, values, static_cast<size_t>(fit) * sizeof(T));
        at_ += fit * int64_t(sizeof(T));
        if (fit < count) Overrun(stream_, at_, sizeof(T), end_ - at_);
    }

private:
    // Takes the run's state by value, so that the run never leaves registers.
    [[noreturn]] static void Overrun(const ByteStream& stream, int64_t at, int64_t count, int64_t left);

    ByteStream& stream_;
    uint8_t* start_;
    int64_t at_;
    int64_t end_;
};

// A run of reads of at most `room` bytes in all, which must remain at the
// cursor: checked once, then read through a pointer of its own; the cursor
// moves once, when the run ends. A read beyond the room fails. Nothing else
// reads from or writes to the stream while a run is open.
class ByteStream::ReadRun {
public:
    TK_STREAM_INLINE ReadRun(ByteStream& stream, int64_t room) : stream_(stream) {
        stream.CheckRead(room);
        start_ = stream.buffer.data();
        at_ = stream.cursor;
        end_ = at_ + room;
    }
    TK_STREAM_INLINE ~ReadRun() { stream_.cursor = at_; }
    ReadRun(const ReadRun&) = delete;
    ReadRun& operator=(const ReadRun&) = delete;

    TK_STREAM_INLINE void Raw(void* destination, int64_t count) {
        if (count < 0 || at_ > end_ - count) Overrun(stream_, at_, count, end_ - at_);
        std::memcpy(destination, start_ + at_, static_cast<size_t>(count));
        at_ += count;
    }
    template <typename T>
    TK_STREAM_INLINE T Read() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        Raw(&value, sizeof(T));
        return value;
    }
    TK_STREAM_INLINE uint8_t Byte() { return Read<uint8_t>(); }
    TK_STREAM_INLINE int16_t Integer() { return Read<int16_t>(); }
    TK_STREAM_INLINE int32_t Long() { return Read<int32_t>(); }
    TK_STREAM_INLINE float Single() { return Read<float>(); }
    TK_STREAM_INLINE double Double() { return Read<double>(); }
    TK_STREAM_INLINE bool Boolean() { return Integer() != 0; }

    // count Longs in one copy; those inside the room are read and the first
    // beyond it fails, as a read of each in turn would.
    void Longs(int32_t* destination, int64_t count) { Values(destination, count); }
    template <typename T>
    void Values(T* destination, int64_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        const int64_t fit = std::min<int64_t>(std::max<int64_t>(count, 0), (end_ - at_) / int64_t(sizeof(T)));
        if (fit > 0) std::memcpy(destination, start_ + at_, static_cast<size_t>(fit) * sizeof(T));
        at_ += fit * int64_t(sizeof(T));
        if (fit < count) Overrun(stream_, at_, sizeof(T), end_ - at_);
    }

private:
    // Takes the run's state by value, so that the run never leaves registers.
    [[noreturn]] static void Overrun(const ByteStream& stream, int64_t at, int64_t count, int64_t left);

    ByteStream& stream_;
    const uint8_t* start_;
    int64_t at_;
    int64_t end_;
};

}  // namespace tk
