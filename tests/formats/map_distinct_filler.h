#pragma once

// A walker that fills a record through its description, giving every stored
// field a value of its own that is away from its default: lists get two
// elements, references and map names the "not found" form with a kept
// identifier or name, scripts a text. A round trip of such a record cannot
// pass with a field the reader skips, drops or takes from another field.
// A few fields whose values bound others (a map's size, slot counts) come
// from the overrides.

#include "engine/formats/fields.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tk::testing {

class DistinctFiller {
public:
    static constexpr bool Reads = true;

    explicit DistinctFiller(FieldForm form, std::map<std::string, int32_t> overrides = {})
        : form(form), overrides_(std::move(overrides)) {}

    bool Saved() const { return form.Saved(); }
    int32_t Version() const { return form.Version; }
    bool From(int32_t version) const { return form.Version >= version; }
    template <typename T>
    void Default(T& field, const std::type_identity_t<T>& value) {
        field = value;
    }

    void Byte(const char* name, uint8_t& value) { value = uint8_t(Number(name, 1 + Next() % 254)); }
    void Integer(const char* name, int16_t& value) { value = int16_t(Number(name, Next() % 30000 + 1)); }
    void Long(const char* name, int32_t& value) { value = Number(name, Next() + 1000); }
    void Single(const char*, float& value) { value = float(Next()) + 0.5f; }
    void Double(const char*, double& value) { value = double(Next()) + 0.25; }
    void Currency(const char*, int64_t& value) { value = int64_t(Next()) * 10000 + 1; }
    void Boolean(const char*, bool& value) { value = true; }
    void Text(const char* name, QString& value) { value = Word(name); }
    void Id(const char*, UniqueId& value) { value = NextId(); }
    void Value(const char*, Variant& value) { value = Variant(int32_t(Next())); }
    void Box(const char*, CollisionBox& value) {
        for (int32_t* part : {&value.x1, &value.y1, &value.x2, &value.y2, &value.z1, &value.z2}) *part = Next();
    }
    template <size_t N>
    void ByteArray(const char*, std::array<uint8_t, N>& value) {
        for (uint8_t& byte : value) byte = uint8_t(1 + Next() % 254);
    }
    void Grid(const char*, Bytes& grid, int64_t cells) {
        grid.resize(size_t(cells));
        for (uint8_t& cell : grid) cell = uint8_t(1 + Next() % 254);
    }
    void LongList(const char*, std::vector<int32_t>& list) { list = {Next(), Next()}; }

    template <typename T, typename Each>
    void List(const char*, const char*, std::vector<T>& list, int64_t, Each each) {
        list.assign(2, T{});
        for (T& element : list) each(element);
    }
    template <typename Each>
    void Record(const char*, Each each) {
        each();
    }
    template <typename Each>
    void Repeat(const char*, const char*, size_t count, Each each) {
        for (size_t i = 0; i < count; ++i) each(i);
    }

    void Reference(const char*, ResourceList, int32_t, int32_t& index, UniqueId& keptId,
                   InheritRule = InheritRule::NoInherit) {
        index = -2;
        keptId = NextId();
    }
    void MapName(const char* name, MapReference& reference) {
        reference.Kind = -2;
        reference.Name = Word(name);
        reference.Id = UniqueIdNone;
    }
    void MapName(const char* name, int32_t& index, QString& keptName) {
        index = -2;
        keptName = Word(name);
    }
    void Symbol(const char* name, int32_t& symbol) { symbol = InternSymbol(Word(name)); }
    void Script(const char* name, EventScript& script) {
        script = EventScript{};
        script.Text = Word(name);
        script.NodeClusters.resize(1);  // one cluster without nodes: stored as it is
    }
    void Triggers(const char* name, std::vector<EventTrigger>& triggers) {
        triggers.assign(1, EventTrigger{});
        Symbol(name, triggers[0].Event);
        triggers[0].Arguments = {Word("argument"), Word("argument")};
        Script(name, triggers[0].Script);
    }

    // An entry for every entry of the game's list.
    template <typename T, typename Each>
    void EntriesById(const char*, const char*, ResourceList list, std::vector<T>& entries, int64_t, Each each) {
        entries.assign(size_t(ListUpperBound(list, 0) + 1), T{});
        for (T& entry : entries) each(entry);
    }

    FieldForm form;

private:
    int32_t Next() { return ++counter_; }
    int32_t Number(const char* name, int32_t distinct) {
        const auto it = name != nullptr ? overrides_.find(name) : overrides_.end();
        return it != overrides_.end() ? it->second : distinct;
    }
    QString Word(const char* name) {
        return QStringLiteral("%1 %2").arg(QString::fromLatin1(name != nullptr ? name : "element")).arg(Next());
    }
    UniqueId NextId() {
        UniqueId id;
        const int32_t n = Next();
        id.bytes.fill(0x5A);
        std::memcpy(id.bytes.data(), &n, sizeof n);
        return id;
    }

    std::map<std::string, int32_t> overrides_;
    int32_t counter_ = 0;
};

}  // namespace tk::testing
