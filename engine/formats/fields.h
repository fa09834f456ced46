#pragma once

// The stored fields of each record are described once, as a function
// template over a walker that visits them in stored order:
//
//     template <typename Io>
//     void DescribeLight(Io& io, Rec<Io, Light>& light) {
//         io.Text("Name", light.Name);
//         io.Byte("On", light.On);
//         ...
//     }
//
// FieldWriter appends the fields to a stream, FieldReader reads them back
// into the record, FieldPrinter prints them as JSON (tk-dump), FieldSizer
// adds up the smallest stored record (the bounds of the readers' counts).
// Writers and the printer see the record const; every walker is a
// FieldWalker.
//
// A field stored from version V on, and what an older file gives instead:
//
//     if (io.From(100629)) {
//         io.Text("Title", door.Title);
//     } else {
//         io.Default(door.Title, door.Name);
//     }
//
// Default is taken by the reader only. An older form that is read and
// converted stands under `else if constexpr (Io::Reads)`, as does any other
// step only the reader takes; io.Saved() gates what saved games add.
//
// Field names are the records' canonical member names. List and record
// kinds ("actor", "door") name the records in a reader's error texts.

#include "engine/base/settings.h"
#include "engine/base/types.h"
#include "engine/base/variant.h"
#include "engine/formats/json_writer.h"
#include "engine/io/byte_stream.h"
#include "engine/language/script_records.h"
#include "engine/model/map_records.h"
#include "engine/model/resources.h"

#include <QString>

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tk {

// The version every writer writes.
inline constexpr int32_t FormatVersion = 100711;

enum class StoredForm : uint8_t { Project, Saved };

struct GameMap;
class RenderPort;

// Where a reader's warnings go (a script that will not run until it is
// corrected): the caller says; none drops them.
using ReadReport = void (*)(const QString& text);

// Who reads or writes, and for what: what a walk would otherwise ask the
// process or a higher layer, given by its caller.
struct ReadContext {
    HostProgram Host = HostProgram::Editor;
    // A play session reads (the player and the test-play engine): scripts
    // are bound and lose their graphs, maps get their walls and start state.
    bool Playing = false;
    // The editor reads a map only to look into it: nothing is prepared.
    bool InspectOnly = false;
    // The game's design resolution, that interfaces are adapted to.
    int32_t ScreenWidth = 800;
    int32_t ScreenHeight = 600;
    ReadReport Report = nullptr;
    // What the host does to a project whose game state is of an older
    // version, once the state's settings are read; none does nothing.
    void (*UpgradeProject)(int32_t version) = nullptr;
    // The text layout in the game's fonts that fields are sized with; none
    // lays out no line and has no line height.
    RenderPort* Layout = nullptr;

    void Warn(const QString& text) const {
        if (Report != nullptr) Report(text);
    }
};

// What a walk is over: the file version (what the file holds), the form,
// who walks it, and the map whose objects are being read (the conversions
// of old files that depend on it; none outside a map's object lists).
struct FieldForm {
    int32_t Version = FormatVersion;
    StoredForm Form = StoredForm::Project;
    ReadContext Context = {};
    const GameMap* Map = nullptr;

    bool Saved() const { return Form == StoredForm::Saved; }
    bool Playing() const { return Context.Playing; }
};

// The record as a description sees it: const unless the walker reads.
template <typename Io, typename T>
using Rec = std::conditional_t<Io::Reads, T, const T>;

// What every walker offers the descriptions: whether it reads, the form of
// the walk and its version gate, and the plain fields.
template <typename Io>
concept FieldWalker = requires(Io& io, const Io& walker, Rec<Io, int32_t>& number, Rec<Io, QString>& text) {
    { Io::Reads } -> std::convertible_to<bool>;
    { walker.Saved() } -> std::same_as<bool>;
    { walker.Version() } -> std::same_as<int32_t>;
    { walker.From(int32_t{}) } -> std::same_as<bool>;
    io.Default(number, 0);
    io.Long("", number);
    io.Text("", text);
    io.Record("", [] {});
};

// A block stored with a version of its own (the event-script block): its
// fields are gated on that version while it is walked.
template <typename Io>
class BlockVersion {
public:
    BlockVersion(Io& io, int32_t version) : io_(io), outer_(io.form.Version) { io.form.Version = version; }
    ~BlockVersion() { io_.form.Version = outer_; }
    BlockVersion(const BlockVersion&) = delete;
    BlockVersion& operator=(const BlockVersion&) = delete;

private:
    Io& io_;
    const int32_t outer_;
};

// ---------------------------------------------------------------- writing

// The identifiers of the game lists a writer stores references into, looked
// up once per list when a list is referred to again, rather than once per
// reference. The lists do not change while a file is written.
class GameListIds {
public:
    // All identifiers of the list (index i at i), or null while the list is
    // not kept yet (its first use) or cannot be kept.
    const std::vector<UniqueId>* Of(ResourceList list, int32_t category, bool now = false);
    // The identifiers of a list already kept, or null: what Of gives once
    // the list is kept, without a call.
    const std::vector<UniqueId>* KeptIds(ResourceList list, int32_t category) const {
        const auto l = static_cast<uint32_t>(list), c = static_cast<uint32_t>(category);
        if (l >= uint32_t(Lists) || c >= uint32_t(Categories)) return nullptr;
        const size_t key = size_t(l) * Categories + c;
        if (key >= kept_.size() || !kept_[key].made) return nullptr;
        return &kept_[key].ids;
    }

private:
    static constexpr int32_t Categories = 16, Lists = 16;
    struct Kept {
        bool seen = false, made = false;
        std::vector<UniqueId> ids;
    };
    std::vector<Kept> kept_;  // by list * Categories + category, made at the second use
    int32_t firstKey_ = -1;   // the list of the first use, before the table is made
};

class FieldWriter {
public:
    static constexpr bool Reads = false;

    FieldWriter(ByteStream& stream, FieldForm form) : stream(stream), form(form) {}

    bool Saved() const { return form.Saved(); }
    int32_t Version() const { return form.Version; }
    bool From(int32_t version) const { return form.Version >= version; }
    template <typename T>
    void Default(const T&, const std::type_identity_t<T>&) {}
    void Require(int64_t, int64_t, const char*) {}

    TK_STREAM_INLINE void Byte(const char*, uint8_t value) { stream.WriteByte(value); }
    TK_STREAM_INLINE void Integer(const char*, int16_t value) { stream.WriteInteger(value); }
    TK_STREAM_INLINE void Long(const char*, int32_t value) { stream.WriteLong(value); }
    TK_STREAM_INLINE void Single(const char*, float value) { stream.WriteSingle(value); }
    TK_STREAM_INLINE void Double(const char*, double value) { stream.WriteDouble(value); }
    TK_STREAM_INLINE void Currency(const char*, int64_t value) { stream.Write(value); }
    TK_STREAM_INLINE void Boolean(const char*, bool value) { stream.WriteBoolean(value); }
    void Text(const char*, const QString& value) { stream.WriteString(value); }
    TK_STREAM_INLINE void Id(const char*, const UniqueId& value) { stream.WriteUniqueId(value); }
    void Value(const char*, const Variant& value) { stream.WriteVariant(value); }
    TK_STREAM_INLINE void Box(const char*, const CollisionBox& value) { stream.WriteBox(value); }
    void Shape(const char*, const CollisionShape& value) { stream.WriteCollisionShape(value); }
    void Picture(const char*, const Graphic& value) { stream.WriteGraphic(value); }
    template <size_t N>
    void ByteArray(const char*, const std::array<uint8_t, N>& value) {
        stream.WriteBytes(value.data(), int64_t(N));
    }
    // A grid of cells bytes; one that does not fit the map's size fails
    // rather than write a file that cannot be read back.
    void Grid(const char* name, const Bytes& grid, int64_t cells);
    // An upper bound, then the Longs.
    void LongList(const char*, const std::vector<int32_t>& list);
    // A count (not an upper bound), then the Longs.
    void CountedLongs(const char*, const std::vector<int32_t>& list);
    // An upper bound, then the texts.
    void TextList(const char*, const std::vector<QString>& list);
    // A value's 16 bytes without a tag.
    void RawValue(const char*, const Variant& value) { stream.WriteBytes(value.raw().data(), 16); }
    // The byte count of what each(walker) stores, then those bytes.
    template <typename Each>
    void Sized(const char*, Each each) {
        const int64_t countAt = stream.cursor;
        stream.WriteLong(0);
        each(*this);
        const int64_t end = stream.cursor;
        stream.cursor = countAt;
        stream.WriteLong(static_cast<int32_t>(end - countAt - 4));
        stream.cursor = end;
    }

    // An upper bound, then each element as each(element) describes it. The
    // next of large elements is fetched into the cache while one is written:
    // their fields are read out of memory order.
    template <typename T, typename Each>
    void List(const char*, const char*, const std::vector<T>& list, int64_t, Each each) {
        stream.WriteLong(UpperBoundOf(list));
        for (size_t i = 0; i < list.size(); ++i) {
            if constexpr (sizeof(T) >= LargeElement) {
                if (i + 1 < list.size()) Prefetch(&list[i + 1]);
            }
            each(list[i]);
        }
    }
    // A group of fields inside a record; only the printer shows the group.
    template <typename Each>
    void Record(const char*, Each each) {
        each();
    }
    // count elements one after another, with no bound of their own (the
    // count is a field stored before them); each(i) describes element i.
    template <typename Each>
    void Repeat(const char*, const char*, size_t count, Each each) {
        for (size_t i = 0; i < count; ++i) each(i);
    }

    // A reference into one of the game's lists, stored by identifier. One
    // that holds no index of the list needs no look at the list.
    void Reference(const char*, ResourceList list, int32_t category, int32_t index, const UniqueId& keptId,
                   InheritRule inherit = InheritRule::NoInherit) {
        if (index >= 0) {
            ReferenceInList(list, category, index);
            return;
        }
        stream.WriteUniqueId(StoredReferenceId(index, keptId, -1, [](int32_t) { return UniqueIdNone; }, inherit));
    }
    // A map or interface, stored by name.
    void MapName(const char*, const MapReference& reference);
    void MapName(const char*, int32_t index, const QString& keptName);
    // A script name, stored as its text (symbol indices differ between sessions).
    void Symbol(const char*, int32_t symbol);
    void Script(const char*, const EventScript& script);
    void Triggers(const char*, const std::vector<EventTrigger>& triggers);

    // One entry per entry of a game list, in that list's order: the upper
    // bound of the game's list, then per entry its identifier and what
    // each(entry) describes, so that a reader matches them by identifier.
    // A record with fewer entries stores the default entry for the rest.
    template <typename T, typename Each>
    void EntriesById(const char*, const char*, ResourceList list, const std::vector<T>& entries, int64_t,
                     Each each) {
        if (const std::vector<UniqueId>* ids = listIds_.Of(list, 0, true)) {
            const auto upperBound = static_cast<int32_t>(ids->size()) - 1;
            stream.WriteLong(upperBound);
            for (int32_t i = 0; i <= upperBound; ++i) {
                stream.WriteUniqueId((*ids)[size_t(i)]);
                each(EntryOrDefault(entries, i));
            }
            return;
        }
        const int32_t upperBound = ListUpperBound(list, 0);
        stream.WriteLong(upperBound);
        for (int32_t i = 0; i <= upperBound; ++i) {
            stream.WriteUniqueId(ListIdOf(list, 0, i));
            each(EntryOrDefault(entries, i));
        }
    }

    // Fixed arrays of Longs and Singles, stored as their elements in index
    // order with no count (resource-set files).
    template <size_t N>
    void LongArray(const char*, const std::array<int32_t, N>& values) {
        stream.WriteBytes(values.data(), int64_t(4 * N));
    }
    // An upper bound, then the Bytes.
    void ByteList(const char*, const std::vector<uint8_t>& list) {
        stream.WriteLong(UpperBoundOf(list));
        if (!list.empty()) stream.WriteArray(list);
    }
    template <size_t N>
    void SingleArray(const char*, const std::array<float, N>& values) {
        stream.WriteBytes(values.data(), int64_t(4 * N));
    }

    // The identifier a reference to the entry at index (0 or more) stores:
    // the entry's, or none past the list.
    TK_STREAM_INLINE UniqueId IdInList(ResourceList list, int32_t category, int32_t index) {
        if (const std::vector<UniqueId>* ids = listIds_.KeptIds(list, category))
            return size_t(index) < ids->size() ? (*ids)[size_t(index)] : UniqueIdNone;
        return IdInListFirst(list, category, index);
    }

    ByteStream& stream;
    FieldForm form;

private:
    friend class RoomWriter;

    static constexpr size_t LargeElement = 512;
    template <typename T>
    static void Prefetch(const T* element) {
        const auto* bytes = reinterpret_cast<const char*>(element);
        for (size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(bytes + at);
    }

    // IdInList for a list not kept yet.
    UniqueId IdInListFirst(ResourceList list, int32_t category, int32_t index);

    void ReferenceInList(ResourceList list, int32_t category, int32_t index) {
        stream.WriteUniqueId(IdInList(list, category, index));
    }

    GameListIds listIds_;
};

// ---------------------------------------------------------------- reading

// Reads the current layout into records. References come back unresolved
// (index -2 with the stored identifier kept, -1 for none, -3 for "any"
// where the record can inherit), maps by name (-2 with the name kept, -1
// none, -3 "*"): linking them is a later step. Every error names the file,
// the records the reader is inside and the field. A reader made without a
// file name on a stream another reader is walking goes on from that one's
// place.
class FieldReader {
public:
    static constexpr bool Reads = true;

    FieldReader(ByteStream& stream, FieldForm form, QString file = {});
    ~FieldReader();
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    bool Saved() const { return form.Saved(); }
    int32_t Version() const { return form.Version; }
    bool From(int32_t version) const { return form.Version >= version; }
    template <typename T>
    void Default(T& field, const std::type_identity_t<T>& value) {
        field = value;
    }
    // Fails unless count elements of at least minBytes remain, before they
    // are allocated.
    void Require(int64_t count, int64_t minBytes, const char* what) { stream.RequireCount(count, minBytes, what); }
    // The field the outer walk was at (the stream's place when this reader
    // was made) names a record of this one's place, so that its errors
    // still name it.
    void EnterOuterField();
    // Clears the field name, for a report about the whole record.
    void ClearField() { place.ClearField(); }

    TK_STREAM_INLINE void Byte(const char* name, uint8_t& value) { At(name), value = stream.ReadByte(); }
    TK_STREAM_INLINE void Integer(const char* name, int16_t& value) { At(name), value = stream.ReadInteger(); }
    TK_STREAM_INLINE void Long(const char* name, int32_t& value) { At(name), value = stream.ReadLong(); }
    TK_STREAM_INLINE void Single(const char* name, float& value) { At(name), value = stream.ReadSingle(); }
    TK_STREAM_INLINE void Double(const char* name, double& value) { At(name), value = stream.ReadDouble(); }
    TK_STREAM_INLINE void Currency(const char* name, int64_t& value) { At(name), value = stream.Read<int64_t>(); }
    TK_STREAM_INLINE void Boolean(const char* name, bool& value) { At(name), value = stream.ReadBoolean(); }
    // A text field called "Name" also names the record in error texts.
    void Text(const char* name, QString& value);
    TK_STREAM_INLINE void Id(const char* name, UniqueId& value) { At(name), value = stream.ReadUniqueId(); }
    void Value(const char* name, Variant& value) { At(name), stream.ReadVariant(value); }
    TK_STREAM_INLINE void Box(const char* name, CollisionBox& value) { At(name), value = stream.ReadBox(); }
    void Shape(const char* name, CollisionShape& value) { At(name), stream.ReadCollisionShape(value, form.Version); }
    void Picture(const char* name, Graphic& value) { At(name), stream.ReadGraphic(value); }
    template <size_t N>
    void ByteArray(const char* name, std::array<uint8_t, N>& value) {
        At(name);
        stream.ReadBytes(value.data(), int64_t(N));
    }
    void Grid(const char* name, Bytes& grid, int64_t cells);
    void LongList(const char* name, std::vector<int32_t>& list);
    void CountedLongs(const char* name, std::vector<int32_t>& list);
    void TextList(const char* name, std::vector<QString>& list);
    void RawValue(const char* name, Variant& value);
    // each(reader) reads exactly the counted bytes, with a reader of their own.
    template <typename Each>
    void Sized(const char* name, Each each) {
        ByteStream item = SizedItem(name);
        FieldReader inner(item, form);
        each(inner);
        if (!item.atEnd()) Fail(QStringLiteral("the %1 bytes counted are not all read").arg(item.buffer.size()));
    }
    [[noreturn]] void Fail(const QString& text) const { stream.Fail(text); }

    // minBytes: the smallest stored element, to refuse a count the bytes
    // left cannot hold before anything is allocated.
    template <typename T, typename Each>
    void List(const char* name, const char* kind, std::vector<T>& list, int64_t minBytes, Each each) {
        At(name);
        const int32_t count = ReadCount(minBytes);
        list.clear();
        list.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            Enter(kind, i);
            each(list[size_t(i)]);
            Leave();
        }
    }
    template <typename Each>
    void Record(const char* name, Each each) {
        Enter(name, -1);
        each();
        Leave();
    }
    template <typename Each>
    void Repeat(const char* name, const char* kind, size_t count, Each each) {
        At(name);
        for (size_t i = 0; i < count; ++i) {
            Enter(kind, int32_t(i));
            each(i);
            Leave();
        }
    }

    void Reference(const char* name, ResourceList list, int32_t category, int32_t& index, UniqueId& keptId,
                   InheritRule inherit = InheritRule::NoInherit);
    void MapName(const char* name, MapReference& reference);
    void MapName(const char* name, int32_t& index, QString& keptName);
    void Symbol(const char* name, int32_t& symbol);
    void Script(const char* name, EventScript& script);
    void Triggers(const char* name, std::vector<EventTrigger>& triggers);

    // Entries whose identifier the game's list holds land at that entry's
    // index (the list grows to fit, new entries default); the others are
    // read and dropped. The k-th entry stored with an identifier lands on the
    // k-th list entry holding it, so records sharing an identifier keep
    // their own values; an entry beyond them is dropped.
    template <typename T, typename Each>
    void EntriesById(const char* name, const char* kind, ResourceList list, std::vector<T>& entries,
                     int64_t minBytes, Each each) {
        At(name);
        const int32_t count = ReadCount(minBytes + 16);
        const IdIndex index(*this, list);
        // No more entries land than the game's list holds: room for them at once.
        if (count > 0) entries.reserve(std::max(entries.size(), std::min(size_t(count), index.Size())));
        for (int32_t i = 0; i < count; ++i) {
            Enter(kind, i);
            UniqueId id;
            Id("Id", id);
            T entry{};
            each(entry);
            const int32_t at = index.Land(id);
            if (at >= 0) {
                if (entries.size() <= size_t(at)) entries.resize(size_t(at) + 1);
                entries[size_t(at)] = std::move(entry);
            }
            Leave();
        }
    }

    template <size_t N>
    void LongArray(const char* name, std::array<int32_t, N>& values) {
        At(name);
        stream.ReadBytes(values.data(), int64_t(4 * N));
    }
    template <size_t N>
    void SingleArray(const char* name, std::array<float, N>& values) {
        At(name);
        stream.ReadBytes(values.data(), int64_t(4 * N));
    }
    void ByteList(const char* name, std::vector<uint8_t>& list) {
        At(name);
        const int32_t count = ReadCount(1);
        list.clear();
        if (count > 0) stream.ReadArray(list, count, name);
    }
    // Passes over bytes an old layout stores and nothing reads.
    void Skip(const char* name, int64_t count) {
        At(name);
        stream.Skip(count);
    }

    ByteStream& stream;
    FieldForm form;
    ReadPlace place;

private:
    TK_STREAM_INLINE void At(const char* name) { place.FieldName = name; }
    // kind: a name of static storage, as every description's is.
    // Inline: they bracket every element of every list.
    void Enter(const char* kind, int32_t index) {
        place.Records.push_back({QString(), index, {}, kind});
        place.ClearField();
    }
    void Leave() {
        place.Records.pop_back();
        place.ClearField();
    }
    // An upper bound read at the cursor, as an element count checked
    // against the bytes left.
    int32_t ReadCount(int64_t minBytes);
    // A byte count and the bytes it counts, taken from the stream.
    ByteStream SizedItem(const char* name);

    // The identifiers of a game list, taken once for a run of entries
    // matched by identifier, with whether an entry has landed on each: the
    // k-th entry stored with an identifier lands on the k-th position that
    // holds it. Kept on a stack of the reader's, so that a nested run has its
    // own and no run allocates once the stack has grown.
    struct IdSlot {
        UniqueId id;
        bool taken = false;
    };
    class IdIndex {
    public:
        IdIndex(FieldReader& reader, ResourceList list);
        ~IdIndex() { slots_.resize(base_); }
        IdIndex(const IdIndex&) = delete;
        IdIndex& operator=(const IdIndex&) = delete;
        // The list position the entry of the identifier lands on, or -1
        // (the none identifier, or no position left that holds it).
        int32_t Land(const UniqueId& id) const;
        // The positions of the game's list.
        size_t Size() const { return slots_.size() - base_; }

    private:
        std::vector<IdSlot>& slots_;
        size_t base_;
        // Every position before this one is taken: entries stored in the
        // list's order land where the search begins.
        mutable size_t free_;
    };
    std::vector<IdSlot> idSlots_;

    const ReadPlace* outerPlace_ = nullptr;
};

// ---------------------------------------------------------------- printing

// Prints every stored field as the writer would store it, under its name.
class FieldPrinter {
public:
    static constexpr bool Reads = false;

    FieldPrinter(JsonWriter& out, FieldForm form) : out(out), form(form) {}

    bool Saved() const { return form.Saved(); }
    int32_t Version() const { return form.Version; }
    bool From(int32_t version) const { return form.Version >= version; }
    template <typename T>
    void Default(const T&, const std::type_identity_t<T>&) {}
    void Require(int64_t, int64_t, const char*) {}

    void Byte(const char* name, uint8_t value) { out.Number(name, int64_t(value)); }
    void Integer(const char* name, int16_t value) { out.Number(name, int64_t(value)); }
    void Long(const char* name, int32_t value) { out.Number(name, int64_t(value)); }
    void Single(const char* name, float value) { out.Number(name, double(value)); }
    void Double(const char* name, double value) { out.Number(name, value); }
    void Currency(const char* name, int64_t value) { out.Number(name, value); }
    void Boolean(const char* name, bool value) { out.Bool(name, value); }
    void Text(const char* name, const QString& value) { out.String(name, value); }
    void Id(const char* name, const UniqueId& value);
    void Value(const char* name, const Variant& value);
    void Box(const char* name, const CollisionBox& value);
    void Shape(const char* name, const CollisionShape& value);
    void Picture(const char* name, const Graphic& value);
    template <size_t N>
    void ByteArray(const char* name, const std::array<uint8_t, N>& value) {
        out.BeginArray(name);
        for (uint8_t byte : value) out.Number(nullptr, int64_t(byte));
        out.EndArray();
    }
    void Grid(const char* name, const Bytes& grid, int64_t cells);
    void LongList(const char* name, const std::vector<int32_t>& list);
    void CountedLongs(const char* name, const std::vector<int32_t>& list) { LongList(name, list); }
    void TextList(const char* name, const std::vector<QString>& list);
    void RawValue(const char* name, const Variant& value) { Value(name, value); }
    template <typename Each>
    void Sized(const char* name, Each each) {
        out.BeginObject(name);
        each(*this);
        out.EndObject();
    }

    template <typename T, typename Each>
    void List(const char* name, const char*, const std::vector<T>& list, int64_t, Each each) {
        out.BeginArray(name);
        for (const T& element : list) {
            out.BeginObject();
            each(element);
            out.EndObject();
        }
        out.EndArray();
    }
    template <typename Each>
    void Record(const char* name, Each each) {
        out.BeginObject(name);
        each();
        out.EndObject();
    }
    template <typename Each>
    void Repeat(const char* name, const char*, size_t count, Each each) {
        out.BeginArray(name);
        for (size_t i = 0; i < count; ++i) {
            out.BeginObject();
            each(i);
            out.EndObject();
        }
        out.EndArray();
    }

    void Reference(const char* name, ResourceList list, int32_t category, int32_t index, const UniqueId& keptId,
                   InheritRule inherit = InheritRule::NoInherit);
    void MapName(const char* name, const MapReference& reference);
    void MapName(const char* name, int32_t index, const QString& keptName);
    void Symbol(const char* name, int32_t symbol);
    void Script(const char* name, const EventScript& script);
    void Triggers(const char* name, const std::vector<EventTrigger>& triggers);

    template <typename T, typename Each>
    void EntriesById(const char* name, const char*, ResourceList list, const std::vector<T>& entries, int64_t,
                     Each each) {
        out.BeginArray(name);
        const int32_t upperBound = ListUpperBound(list, 0);
        for (int32_t i = 0; i <= upperBound; ++i) {
            out.BeginObject();
            Id("Id", ListIdOf(list, 0, i));
            each(EntryOrDefault(entries, i));
            out.EndObject();
        }
        out.EndArray();
    }

    template <size_t N>
    void LongArray(const char* name, const std::array<int32_t, N>& values) {
        out.BeginArray(name);
        for (int32_t value : values) out.Number(nullptr, int64_t(value));
        out.EndArray();
    }
    void ByteList(const char* name, const std::vector<uint8_t>& list) { out.Integers(name, {list.begin(), list.end()}); }
    template <size_t N>
    void SingleArray(const char* name, const std::array<float, N>& values) {
        out.BeginArray(name);
        for (float value : values) out.Number(nullptr, double(value));
        out.EndArray();
    }

    JsonWriter& out;
    FieldForm form;
};

// The 32 hexadecimal digits of an identifier, byte by byte.
QString IdText(const UniqueId& id);

}  // namespace tk
