/*
 * Turns single record fields into stored bytes, back into values, or into JSON, for walks that
 * visit a record's fields in a fixed order. What the writer and the reader do for the same field
 * must match byte for byte, since the stream holds no field names. Game list entries are stored by
 * identifier, and maps and symbols by text; the reader keeps references and map names unlinked as
 * negative codes, while symbols get their index at once. The writer shares a table of list
 * identifiers across its references, and the reader shares a stack of identifier slots across
 * nested runs. Each reader also hangs its own place on the stream, which error texts draw on, and
 * puts the outer one back when it ends.
 */
#include "engine/formats/fields.h"
#include "engine/formats/room_writer.h"

#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tk {

namespace {

// An identifier whose 16 bytes all hold the value, in two words: references
// are compared with the none and any identifiers once each as they are read.
bool AllBytesAre(const UniqueId& id, uint8_t value) {
    uint64_t words[2];
    std::memcpy(words, id.bytes.data(), sizeof words);
    // The multiplication copies the value into all eight bytes: 255 gives a word of all ones, 0
    // gives 0. As the bytes are equal, the machine's byte order does not matter.
    const uint64_t filled = 0x0101010101010101ull * value;
    return words[0] == filled && words[1] == filled;
}

// A stored map name as the reference a reader keeps until it is linked.
void TakeMapName(const QString& name, int32_t& index, QString& keptName) {
    // The text is kept for all three codes: -1 for an empty name, -3 for "*" and -2 for a name
    // still to be linked.
    keptName = name;
    if (name.isEmpty()) {
        index = -1;
    } else if (name == QStringLiteral("*")) {
        index = -3;
    } else {
        index = -2;
    }
}

// Two identifiers compared as two words each.
bool SameId(const UniqueId& a, const UniqueId& b) {
    uint64_t x[2], y[2];
    std::memcpy(x, a.bytes.data(), sizeof x);
    std::memcpy(y, b.bytes.data(), sizeof y);
    return x[0] == y[0] && x[1] == y[1];
}

}  // namespace

// The text starts uninitialized, so the loop has to fill all 32 characters. Byte i fills places 2i
// and 2i + 1, high half first: 0x3f gives "3f", and 0x05 keeps its leading zero as "05".
QString IdText(const UniqueId& id) {
    static const char digits[] = "0123456789abcdef";
    QString text(32, Qt::Uninitialized);
    for (size_t i = 0; i < id.bytes.size(); ++i) {
        text[qsizetype(2 * i)] = QLatin1Char(digits[id.bytes[i] >> 4]);
        text[qsizetype(2 * i + 1)] = QLatin1Char(digits[id.bytes[i] & 15]);
    }
    return text;
}

// ---------------------------------------------------------------- writing

void FieldWriter::Grid(const char*, const Bytes& grid, int64_t cells) {
    // The size is not stored with the grid, so a grid of another length would shift every field
    // read after it. A negative cell count fails here too, since no grid has that size.
    if (int64_t(grid.size()) != cells) Fail(QStringLiteral("Map grid does not match the map's size."));
    if (cells > 0) stream.WriteArray(grid);
}

// An empty list stores only its upper bound, -1, which ReadCount turns back into a count of 0.
// Three Longs store 2 and then the values.
void FieldWriter::LongList(const char*, const std::vector<int32_t>& list) {
    stream.WriteLong(UpperBoundOf(list));
    if (!list.empty()) stream.WriteArray(list);
}

// Three Longs store 3 here, where LongList stores 2, so the two forms cannot be read in place of
// each other.
void FieldWriter::CountedLongs(const char*, const std::vector<int32_t>& list) {
    stream.WriteLong(StoredCount(list.size()));
    if (!list.empty()) stream.WriteArray(list);
}

void FieldWriter::TextList(const char*, const std::vector<QString>& list) {
    stream.WriteLong(UpperBoundOf(list));
    for (const QString& text : list) stream.WriteString(text);
}

// Puts off copying a list until its second use, because a single reference is cheaper to look up
// alone. For uses of lists A, B, A without now: the first only notes A in firstKey_, the second
// makes the table, marks A and B as seen and returns null, and the third copies A's identifiers.
// With now set, the list is copied at once. Null tells the caller to ask the game's list itself.
const std::vector<UniqueId>* GameListIds::Of(ResourceList list, int32_t category, bool now) {
    const auto l = static_cast<int32_t>(list);
    if (l < 0 || l >= Lists || category < 0 || category >= Categories) return nullptr;
    // One slot per pair of list and category: list 2 with category 3 is slot 2 * 16 + 3 = 35.
    // KeptIds computes the same key and must change along with this one.
    const auto key = size_t(l * Categories + category);
    if (kept_.empty()) {
        // A writer of a single reference never makes the table.
        if (!now && firstKey_ < 0) {
            firstKey_ = int32_t(key);
            return nullptr;
        }
        kept_.resize(size_t(Lists * Categories));
        // The use noted before the table existed counts as that list's first, so its next use
        // copies it.
        if (firstKey_ >= 0) kept_[size_t(firstKey_)].seen = true;
    }
    Kept& kept = kept_[key];
    if (!kept.made) {
        if (!now && !kept.seen) {
            kept.seen = true;
            return nullptr;
        }
        const int32_t upperBound = ListUpperBound(list, category);
        // An empty list has the upper bound -1 and reserves nothing. It is still marked as made,
        // so later uses get an empty list rather than null.
        kept.ids.reserve(size_t(std::max(upperBound + 1, 0)));
        for (int32_t i = 0; i <= upperBound; ++i) kept.ids.push_back(ListIdOf(list, category, i));
        kept.made = true;
    }
    return &kept.ids;
}

// Null from Of means a first use or a list outside the table, and then this one reference is
// looked up directly. An index past a kept list gives the none identifier.
UniqueId FieldWriter::IdInListFirst(ResourceList list, int32_t category, int32_t index) {
    if (const std::vector<UniqueId>* ids = listIds_.Of(list, category))
        return size_t(index) < ids->size() ? (*ids)[size_t(index)] : UniqueIdNone;
    return StoredReferenceId(list, category, index, UniqueIdNone);
}

// Bytes written through the raw pointer are unknown to the stream until its cursor is moved up to
// them. The offset must be taken before room is made: if the buffer moves, at no longer points
// into it, and the caller goes on with the room returned.
ByteStream::Room RoomWriter::Grow(ByteStream& stream, uint8_t* at, int64_t count) {
    stream.cursor = at - stream.buffer.data();
    return stream.MakeRoom(count);
}

// Does no check of its own: the caller must already have room for count bytes at this position.
// Returns the position just after them, for the next write.
uint8_t* RoomWriter::CopySpan(uint8_t* at, const void* source, int64_t count) {
    std::memcpy(at, source, size_t(count));
    return at + count;
}

void RoomWriter::Overrun(int64_t count) const {
    stream_.Fail(QStringLiteral("Write of %1 bytes at offset %2 beyond the room made for it.").arg(count).arg(Offset()));
}

void FieldWriter::MapName(const char*, const MapReference& reference) {
    stream.WriteString(StoredMapName(reference));
}

void FieldWriter::MapName(const char*, int32_t index, const QString& keptName) {
    stream.WriteString(StoredMapName(index, keptName));
}

void FieldWriter::Symbol(const char*, int32_t symbol) { stream.WriteString(SymbolName(symbol)); }


// ---------------------------------------------------------------- reading

FieldReader::FieldReader(ByteStream& stream, FieldForm form, QString file)
    : stream(stream), form(form), outerPlace_(stream.place) {
    // Only the file and the records are taken over from the outer place, not its current field;
    // EnterOuterField adds that one on request. A reader given a file name starts with no records.
    if (file.isEmpty() && outerPlace_ != nullptr) {
        place.File = outerPlace_->File;
        place.Records = outerPlace_->Records;
    } else {
        place.File = std::move(file);
    }
    stream.place = &place;
}

// Readers on one stream must end in the reverse order of their making, or the stream would be left
// with the place of a reader that is gone.
FieldReader::~FieldReader() { stream.place = outerPlace_; }

// The field name becomes a record without an index (-1). A name held as a pointer goes before one
// held as text, and if the outer place has neither, nothing is added.
void FieldReader::EnterOuterField() {
    if (outerPlace_ == nullptr) return;
    if (outerPlace_->FieldName != nullptr) {
        place.Records.push_back({QString(), -1, {}, outerPlace_->FieldName});
    } else if (!outerPlace_->Field.isEmpty()) {
        place.Records.push_back({outerPlace_->Field, -1, {}, nullptr});
    }
}

// Puts the list's identifiers on top of the reader's shared stack and remembers where they begin.
// A nested run may make the stack grow and move, so positions are held as indexes and not as
// pointers.
FieldReader::IdIndex::IdIndex(FieldReader& reader, ResourceList list)
    : slots_(reader.idSlots_), base_(reader.idSlots_.size()), free_(base_) {
    const int32_t upperBound = ListUpperBound(list, 0);
    for (int32_t i = 0; i <= upperBound; ++i) slots_.push_back({ListIdOf(list, 0, i), false});
}

// With a list of A, B, A, a first stored A lands on 0 and moves free_ to 1. A second A passes over
// B and lands on 2, while free_ stays at 1 because B is still open. A third A finds nothing and
// gives -1. The search runs to the top of the stack, so a nested run must have ended first;
// EntriesById calls this after each(entry) has returned.
int32_t FieldReader::IdIndex::Land(const UniqueId& id) const {
    if (AllBytesAre(id, 0)) return -1;
    for (size_t i = free_; i < slots_.size(); ++i) {
        IdSlot& slot = slots_[i];
        if (!slot.taken && SameId(slot.id, id)) {
            slot.taken = true;
            while (free_ < slots_.size() && slots_[free_].taken) ++free_;
            return int32_t(i - base_);
        }
    }
    return -1;
}

// An upper bound of -1 is an empty list, and anything lower fails. With minBytes of 0 the bytes
// left are not compared.
int32_t FieldReader::ReadCount(int64_t minBytes) {
    const int32_t upperBound = stream.ReadLong();
    if (upperBound < -1) stream.Fail(QStringLiteral("invalid upper bound %1").arg(upperBound));
    // Widened before adding 1, so that the largest upper bound does not overflow here.
    const int64_t count = int64_t(upperBound) + 1;
    const int64_t left = std::max<int64_t>(stream.remaining(), 0);
    // Dividing avoids a product that could overflow. With 10 bytes left and elements of at least
    // 4, 10 / 4 = 2 fit, so an upper bound of 2, which means 3 elements, is refused.
    if (minBytes > 0 && count > left / minBytes)
        stream.Fail(QStringLiteral("upper bound %1 exceeds the %2 bytes left").arg(upperBound).arg(left));
    return int32_t(count);
}

// The item gets a copy of its bytes as a stream of its own, so a walk over it ends at the counted
// bytes and cannot run into the fields that follow. The outer stream moves past the item whatever
// is read of it, and Sized then fails if any of it is left over.
ByteStream FieldReader::SizedItem(const char* name) {
    At(name);
    // Taken before the count is read, so the error gives the offset of the count itself.
    const int64_t at = stream.cursor;
    const int32_t count = stream.ReadLong();
    if (count < 0 || count > stream.remaining())
        stream.Fail(QStringLiteral("byte count %1 at offset %2 outside the %3 bytes left")
                        .arg(count)
                        .arg(at)
                        .arg(std::max<int64_t>(stream.remaining(), 0)));
    const auto begin = stream.buffer.begin() + stream.cursor;
    ByteStream item(Bytes(begin, begin + count));
    // Lets the item's reader carry on this reader's file and records in its errors. The item
    // points to this reader's place, so it must not outlive the reader.
    item.place = &place;
    stream.Skip(count);
    return item;
}

void FieldReader::Text(const char* name, QString& value) {
    At(name);
    value = stream.ReadString();
    // The innermost record takes the name as soon as it is read; errors in fields before it can
    // give only the kind and index. Outside any record there is nothing to name.
    if (!place.Records.empty() && std::strcmp(name, "Name") == 0) place.Records.back().Name = value;
}

// The caller works out cells from the map's size. The writer stores nothing for a grid of no
// cells, so nothing may be read for one either.
void FieldReader::Grid(const char* name, Bytes& grid, int64_t cells) {
    At(name);
    if (cells <= 0) {
        grid.clear();
        return;
    }
    stream.ReadArray(grid, cells, name);
}

void FieldReader::LongList(const char* name, std::vector<int32_t>& list) {
    At(name);
    const int32_t count = ReadCount(4);
    list.clear();
    if (count > 0) stream.ReadArray(list, count, name);
}

void FieldReader::CountedLongs(const char* name, std::vector<int32_t>& list) {
    At(name);
    const int32_t count = stream.ReadLong();
    list.clear();
    // Only 0 counts as empty here; a negative count is handed to ReadArray like any other.
    if (count != 0) stream.ReadArray(list, count, name);
}

void FieldReader::TextList(const char* name, std::vector<QString>& list) {
    At(name);
    const int32_t count = ReadCount(4);  // a text stores its length at least
    list.clear();
    list.resize(size_t(count));
    for (QString& text : list) text = stream.ReadString();
}

// The 16 bytes come without a tag in front, unlike those of Value, so the type has to come from
// the bytes themselves. FromRaw returns false for what it cannot take, and the read then fails.
void FieldReader::RawValue(const char* name, Variant& value) {
    At(name);
    uint8_t raw[16];
    stream.ReadBytes(raw, sizeof raw);
    if (!Variant::FromRaw(raw, value)) stream.Fail(QStringLiteral("Unsupported variant to read."));
}

// The list and category are left unnamed because nothing is looked up while reading. An identifier
// with all bytes 255 means "any" only under InheritAsAny; under another rule it is kept as an
// ordinary one with -2.
void FieldReader::Reference(const char* name, ResourceList, int32_t, int32_t& index, UniqueId& keptId,
                            InheritRule inherit) {
    At(name);
    keptId = stream.ReadUniqueId();
    if (AllBytesAre(keptId, 0)) {
        index = -1;
    } else if (inherit == InheritRule::InheritAsAny && AllBytesAre(keptId, 255)) {
        index = -3;
    } else {
        index = -2;
    }
}

void FieldReader::MapName(const char* name, MapReference& reference) {
    At(name);
    TakeMapName(stream.ReadString(), reference.Kind, reference.Name);
    // Only the name is stored, so an identifier left in the record from before is cleared rather
    // than paired with the new name.
    reference.Id = UniqueIdNone;
}

void FieldReader::MapName(const char* name, int32_t& index, QString& keptName) {
    At(name);
    TakeMapName(stream.ReadString(), index, keptName);
}

void FieldReader::Symbol(const char* name, int32_t& symbol) {
    At(name);
    symbol = InternSymbol(stream.ReadString());
}


// ---------------------------------------------------------------- printing

void FieldPrinter::Id(const char* name, const UniqueId& value) { out.String(name, IdText(value)); }

// The type number comes first, because several types print the same kind of JSON number. Types
// with no case of their own print "Raw" in place of "Value".
void FieldPrinter::Value(const char* name, const Variant& value) {
    out.BeginObject(name);
    out.Number("Type", int64_t(value.type()));
    switch (value.type()) {
        case Variant::String: out.String("Value", value.asText()); break;
        case Variant::StringArray:
            out.BeginArray("Value");
            for (const QString& text : value.asTexts()) out.String(nullptr, text);
            out.EndArray();
            break;
        case Variant::LongArray:
            out.BeginArray("Value");
            for (int32_t number : value.asLongs()) out.Number(nullptr, int64_t(number));
            out.EndArray();
            break;
        case Variant::Integer: out.Number("Value", int64_t(value.asInteger())); break;
        case Variant::Long: out.Number("Value", int64_t(value.asLong())); break;
        case Variant::Byte: out.Number("Value", int64_t(value.asByte())); break;
        case Variant::Boolean: out.Bool("Value", value.asBoolean()); break;
        case Variant::Single: out.Number("Value", double(value.asSingle())); break;
        case Variant::Double: out.Number("Value", value.asDouble()); break;
        case Variant::Date: out.Number("Value", value.asDate()); break;
        case Variant::Currency: out.Number("Value", value.asCurrency()); break;
        case Variant::ErrorCode: out.Number("Value", int64_t(value.asErrorCode())); break;
        default: {
            // Decimals and the rest: the stored bytes.
            QString bytes;
            // Each byte is padded to two digits, so 5 prints as "05" and the text can be split
            // back into bytes.
            for (uint8_t byte : value.raw()) bytes += QStringLiteral("%1").arg(int(byte), 2, 16, QLatin1Char('0'));
            out.String("Raw", bytes);
            break;
        }
    }
    out.EndObject();
}

void FieldPrinter::Box(const char* name, const CollisionBox& value) {
    out.BeginObject(name);
    out.Number("x1", int64_t(value.x1));
    out.Number("y1", int64_t(value.y1));
    out.Number("x2", int64_t(value.x2));
    out.Number("y2", int64_t(value.y2));
    out.Number("z1", int64_t(value.z1));
    out.Number("z2", int64_t(value.z2));
    out.EndObject();
}

void FieldPrinter::Shape(const char* name, const CollisionShape& value) {
    out.BeginObject(name);
    out.Number("rotates", int64_t(value.rotates));
    out.Number("x1", int64_t(value.x1));
    out.Number("y1", int64_t(value.y1));
    out.Number("x2", int64_t(value.x2));
    out.Number("y2", int64_t(value.y2));
    out.Number("z1", int64_t(value.z1));
    out.Number("z2", int64_t(value.z2));
    // Each point is a nameless pair, so two points print as [[0, 0], [32, 0]].
    out.BeginArray("points");
    for (const ShapePoint& point : value.points) {
        out.BeginArray();
        out.Number(nullptr, int64_t(point.x));
        out.Number(nullptr, int64_t(point.y));
        out.EndArray();
    }
    out.EndArray();
    out.Number("polygonHeight", int64_t(value.polygonHeight));
    out.EndObject();
}

// Pictures and models print their kind and sizes, not their bytes.
void FieldPrinter::Picture(const char* name, const Graphic& value) {
    out.BeginObject(name);
    out.Number("tgKind", int64_t(value.tgKind));
    // A size is printed only for the kind it belongs to; a graphic of another kind prints its kind
    // alone.
    if (value.tgKind == calvix::GraphicPicture) out.Number("tgPicture", int64_t(value.tgPicture.size()));
    if (value.tgKind == calvix::GraphicModel) {
        out.Number("tgModel", int64_t(value.tgModel.size()));
        out.Number("tgModelTextures", int64_t(value.tgModelTextures.size()));
    }
    out.EndObject();
}

// Prints whatever the grid holds. The cell count is ignored, so a grid that the writer would
// refuse can still be looked at.
void FieldPrinter::Grid(const char* name, const Bytes& grid, int64_t) {
    out.Integers(name, {grid.begin(), grid.end()});
}

void FieldPrinter::LongList(const char* name, const std::vector<int32_t>& list) {
    out.Integers(name, {list.begin(), list.end()});
}

void FieldPrinter::TextList(const char* name, const std::vector<QString>& list) {
    out.BeginArray(name);
    for (const QString& text : list) out.String(nullptr, text);
    out.EndArray();
}

// Prints the identifier and not the index, looking it up anew for each reference, without the
// table of kept lists the writer uses.
void FieldPrinter::Reference(const char* name, ResourceList list, int32_t category, int32_t index,
                             const UniqueId& keptId, InheritRule inherit) {
    Id(name, StoredReferenceId(list, category, index, keptId, inherit));
}

void FieldPrinter::MapName(const char* name, const MapReference& reference) {
    out.String(name, StoredMapName(reference));
}

void FieldPrinter::MapName(const char* name, int32_t index, const QString& keptName) {
    out.String(name, StoredMapName(index, keptName));
}

void FieldPrinter::Symbol(const char* name, int32_t symbol) { out.String(name, SymbolName(symbol)); }

}  // namespace tk
