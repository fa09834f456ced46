#pragma once

// A writer of one record that keeps its place in locals. FieldWriter stores
// every field through the stream, whose cursor lives in memory: a byte
// store may change any object, so the cursor is loaded and stored again at
// every field. RoomWriter is made on the stack of the function that walks
// the record, stores through a pointer of its own into room taken from the
// stream ahead of need, and sets the stream's cursor once at the end, or
// before a field the FieldWriter it came from writes itself (scripts,
// triggers, values, long texts). Nothing takes its address, so no store can
// be taken to change its place, which stays in a register once the walk is
// inlined into that function (WriteInRoom).
//
// Room is checked only where the walk's size is not known ahead: at the
// record, at each text and list and at each element, and after a field the
// stream wrote. Each check keeps Slack bytes spare beyond what it stores,
// more than the fixed-size fields up to the next check can take (no record
// or element stores as many fixed bytes), so those are stored unchecked.
//
// It stores exactly the bytes FieldWriter stores, for every version and form,
// and offers the fields the map's object records hold.

#include "engine/formats/fields.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace tk {

class RoomWriter {
public:
    static constexpr bool Reads = false;

    TK_STREAM_INLINE explicit RoomWriter(FieldWriter& outer) : form(outer.form), outer_(outer), stream_(outer.stream) {
        const ByteStream::Room room = stream_.MakeRoom(Slack);
        at_ = room.at;
        end_ = room.end;
    }
    RoomWriter(const RoomWriter&) = delete;
    RoomWriter& operator=(const RoomWriter&) = delete;

    // Sets the stream's cursor after what was stored. Not done on leaving
    // by an error: the cursor then stays where the last field the stream
    // wrote itself left it.
    TK_STREAM_INLINE void Finish() { Commit(); }

    bool Saved() const { return form.Saved(); }
    int32_t Version() const { return form.Version; }
    bool From(int32_t version) const { return form.Version >= version; }
    template <typename T>
    void Default(const T&, const std::type_identity_t<T>&) {}
    void Require(int64_t, int64_t, const char*) {}

    // More than the fixed-size fields of any record or element store.
    static constexpr int64_t Slack = 16384;

    TK_STREAM_INLINE void Byte(const char*, uint8_t value) { Put(value); }
    TK_STREAM_INLINE void Integer(const char*, int16_t value) { Put(value); }
    TK_STREAM_INLINE void Long(const char*, int32_t value) { Put(value); }
    TK_STREAM_INLINE void Single(const char*, float value) { Put(value); }
    TK_STREAM_INLINE void Currency(const char*, int64_t value) { Put(value); }
    TK_STREAM_INLINE void Id(const char*, const UniqueId& value) { Put(value); }
    template <size_t N>
    TK_STREAM_INLINE void ByteArray(const char*, const std::array<uint8_t, N>& value) {
        static_assert(N <= size_t(Slack) / 4);
        Store(value.data(), int64_t(N));
    }

    // A short text is stored here; a long one (or one too long to store,
    // which fails) by the stream.
    TK_STREAM_INLINE void Text(const char* name, const QString& value) {
        const int64_t bytes = 2 * int64_t(value.size());
        if (bytes > ShortText) {
            Through([&] { outer_.Text(name, value); });
            return;
        }
        const auto length = static_cast<int32_t>(bytes);
        Room(4 + bytes);
        Store(&length, 4);
        if (bytes > 0) StoreSpan(value.constData(), bytes);
    }
    // An upper bound, then the Longs; a long list through the stream.
    TK_STREAM_INLINE void LongList(const char* name, const std::vector<int32_t>& list) {
        const int64_t bytes = 4 * int64_t(list.size());
        if (bytes > ShortText) {
            Through([&] { outer_.LongList(name, list); });
            return;
        }
        Room(4 + bytes);
        Put(UpperBoundOf(list));
        if (bytes > 0) StoreSpan(list.data(), bytes);
    }

    void Value(const char* name, const Variant& value) { Through([&] { outer_.Value(name, value); }); }
    // Map names and script names are stored as their texts.
    void MapName(const char* name, const MapReference& reference) { Text(name, StoredMapName(reference)); }
    void MapName(const char* name, int32_t index, const QString& keptName) {
        Text(name, StoredMapName(index, keptName));
    }
    void Symbol(const char* name, int32_t symbol) { Text(name, SymbolName(symbol)); }
    void Script(const char* name, const EventScript& script) { Through([&] { outer_.Script(name, script); }); }
    // An empty list is its upper bound alone.
    void Triggers(const char* name, const std::vector<EventTrigger>& triggers) {
        if (triggers.empty()) {
            Put(UpperBoundOf(triggers));
            return;
        }
        Through([&] { outer_.Triggers(name, triggers); });
    }

    template <typename T, typename Each>
    void List(const char*, const char*, const std::vector<T>& list, int64_t, Each each) {
        Put(UpperBoundOf(list));
        for (const T& element : list) {
            Room(0);
            each(element);
        }
    }
    template <typename Each>
    void Record(const char*, Each each) {
        each();
    }
    template <typename Each>
    void Repeat(const char*, const char*, size_t count, Each each) {
        for (size_t i = 0; i < count; ++i) {
            Room(0);
            each(i);
        }
    }

    TK_STREAM_INLINE void Reference(const char*, ResourceList list, int32_t category, int32_t index,
                                    const UniqueId& keptId, InheritRule inherit = InheritRule::NoInherit) {
        if (index >= 0) {
            Put(outer_.IdInList(list, category, index));
            return;
        }
        Put(StoredReferenceId(index, keptId, -1, [](int32_t) { return UniqueIdNone; }, inherit));
    }

    template <typename T, typename Each>
    void EntriesById(const char*, const char*, ResourceList list, const std::vector<T>& entries, int64_t,
                     Each each) {
        const std::vector<UniqueId>* ids = outer_.listIds_.KeptIds(list, 0);
        if (ids == nullptr) ids = outer_.listIds_.Of(list, 0, true);
        if (ids != nullptr) {
            const auto upperBound = static_cast<int32_t>(ids->size()) - 1;
            Put(upperBound);
            for (int32_t i = 0; i <= upperBound; ++i) {
                Room(0);
                Put((*ids)[size_t(i)]);
                each(EntryOrDefault(entries, i));
            }
            return;
        }
        const int32_t upperBound = ListUpperBound(list, 0);
        Put(upperBound);
        for (int32_t i = 0; i <= upperBound; ++i) {
            Room(0);
            Put(ListIdOf(list, 0, i));
            each(EntryOrDefault(entries, i));
        }
    }

    // The outer writer's own: a record's walk changes it only as a block of
    // its own version does, and puts it back.
    FieldForm& form;

private:
    // Texts and lists up to this many bytes are stored here.
    static constexpr int64_t ShortText = 4096;

    // A fixed-size field, into the slack the last check kept.
    template <typename T>
    TK_STREAM_INLINE void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Store(&value, int64_t(sizeof(T)));
    }
    TK_STREAM_INLINE void Store(const void* source, int64_t count) {
#ifndef NDEBUG
        // A record whose fixed fields outgrew the slack fails in checked builds.
        if (count > end_ - at_) Overrun(count);
#endif
        std::memcpy(at_, source, size_t(count));
        at_ += count;
    }
    // A text's or list's bytes, of a count known only at run time: copied
    // by the library's memcpy, which moves a few dozen bytes faster than the
    // string instruction the compiler would put here in its place.
    TK_STREAM_INLINE void StoreSpan(const void* source, int64_t count) {
#ifndef NDEBUG
        if (count > end_ - at_) Overrun(count);
#endif
        at_ = CopySpan(at_, source, count);
    }
    [[gnu::noinline]] static uint8_t* CopySpan(uint8_t* at, const void* source, int64_t count);
    // Makes room for count bytes at the place, and the slack after them.
    TK_STREAM_INLINE void Room(int64_t count) {
        if (count + Slack > end_ - at_) {
            const ByteStream::Room room = Grow(stream_, at_, count + Slack);
            at_ = room.at;
            end_ = room.end;
        }
    }
    // Takes the place by value and the stream alone, so that the writer
    // never leaves registers.
    static ByteStream::Room Grow(ByteStream& stream, uint8_t* at, int64_t count);
    [[noreturn]] void Overrun(int64_t count) const;

    TK_STREAM_INLINE int64_t Offset() const { return at_ - stream_.buffer.data(); }
    TK_STREAM_INLINE void Commit() { stream_.cursor = Offset(); }
    // After a write of the stream's own, which leaves its cursor inside its bytes.
    TK_STREAM_INLINE void Resume() {
        uint8_t* data = stream_.buffer.data();
        at_ = data + stream_.cursor;
        end_ = data + stream_.buffer.size();
        Room(0);
    }
    // A field the outer writer stores, at the place (in the version of the
    // walk, the form being the outer writer's).
    template <typename Write>
    TK_STREAM_INLINE void Through(Write write) {
        Commit();
        write();
        Resume();
    }

    FieldWriter& outer_;
    ByteStream& stream_;
    uint8_t* at_ = nullptr;
    uint8_t* end_ = nullptr;
};

// Walks describe(room, record) with a RoomWriter over the writer's stream,
// the whole walk inlined here, so that the room stays in registers.
template <typename Record, typename Describe>
[[gnu::flatten]] void WriteInRoom(FieldWriter& writer, const Record& record, Describe describe) {
    RoomWriter room(writer);
    describe(room, record);
    room.Finish();
}

}  // namespace tk
