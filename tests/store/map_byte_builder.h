#pragma once

// Builds expected bytes of the stored map layouts value by value, naming each
// value, so that a mismatch can say which field it fell in. Independent of the
// writers under test: it knows only the documented encodings (little-endian
// raw values, Long byte length + UTF-16LE texts, the tagged-value forms).

#include "engine/store/types.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace tk::testing {

class ByteBuilder {
public:
    struct Label {
        size_t offset;
        size_t size;
        std::string name;
    };

    ByteBuilder& Byte(uint8_t v, const std::string& name) { return Raw(&v, 1, name); }
    ByteBuilder& Integer(int16_t v, const std::string& name) { return Raw(&v, 2, name); }
    ByteBuilder& Long(int32_t v, const std::string& name) { return Raw(&v, 4, name); }
    ByteBuilder& Single(float v, const std::string& name) { return Raw(&v, 4, name); }
    ByteBuilder& Currency(int64_t v, const std::string& name) { return Raw(&v, 8, name); }
    ByteBuilder& Id(const UniqueId& id, const std::string& name) { return Raw(id.bytes.data(), 16, name); }
    ByteBuilder& Zeros(size_t count, const std::string& name) {
        const std::vector<uint8_t> zeros(count, 0);
        return Raw(zeros.data(), count, name);
    }
    ByteBuilder& Text(const QString& text, const std::string& name) {
        Long(int32_t(text.size() * 2), name + " (length)");
        return Raw(text.utf16(), size_t(text.size()) * 2, name);
    }
    // Tagged values: a text is tag 0 and the text; a scalar tag 1 and the
    // 16-byte VARIANT layout (type code, 6 reserved bytes, value bytes).
    ByteBuilder& TextValue(const QString& text, const std::string& name) {
        Byte(0, name + " (tag)");
        return Text(text, name);
    }
    ByteBuilder& LongValue(int32_t v, const std::string& name) {
        Byte(1, name + " (tag)");
        uint8_t raw[16] = {};
        raw[0] = 3;
        std::memcpy(raw + 8, &v, 4);
        return Raw(raw, 16, name);
    }
    ByteBuilder& EmptyValue(const std::string& name) {
        Byte(1, name + " (tag)");
        return Zeros(16, name);
    }
    ByteBuilder& Raw(const void* data, size_t size, const std::string& name) {
        const auto* p = static_cast<const uint8_t*>(data);
        labels_.push_back({bytes_.size(), size, Prefixed(name)});
        bytes_.insert(bytes_.end(), p, p + size);
        return *this;
    }
    ByteBuilder& Append(const ByteBuilder& other, const std::string& scope) {
        for (const Label& label : other.labels_)
            labels_.push_back({bytes_.size() + label.offset, label.size, Prefixed(scope + "." + label.name)});
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return *this;
    }

    // Names the values appended until the matching Pop.
    void Push(const std::string& scope) { scopes_.push_back(scope); }
    void Pop() { scopes_.pop_back(); }

    const Bytes& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

    // The name of the value that covers an offset.
    std::string FieldAt(size_t offset) const {
        for (const Label& label : labels_)
            if (offset >= label.offset && offset < label.offset + label.size) return label.name;
        return "(past the expected end)";
    }

private:
    std::string Prefixed(const std::string& name) const {
        std::string full;
        for (const std::string& scope : scopes_) full += scope + ".";
        return full + name;
    }

    Bytes bytes_;
    std::vector<Label> labels_;
    std::vector<std::string> scopes_;
};

inline std::string HexAround(const Bytes& bytes, size_t offset) {
    std::ostringstream out;
    const size_t from = offset >= 8 ? offset - 8 : 0;
    for (size_t i = from; i < std::min(bytes.size(), offset + 8); ++i)
        out << (i == offset ? "[" : "") << std::hex << std::setw(2) << std::setfill('0') << int(bytes[i])
            << (i == offset ? "]" : "") << ' ';
    return out.str();
}

// Compares written bytes with the expected layout; on a mismatch names the
// first differing offset and the field the layout has there.
inline ::testing::AssertionResult SameLayout(const Bytes& actual, const ByteBuilder& expected) {
    const Bytes& want = expected.bytes();
    const size_t common = std::min(actual.size(), want.size());
    for (size_t i = 0; i < common; ++i) {
        if (actual[i] != want[i])
            return ::testing::AssertionFailure()
                   << "first difference at offset " << i << " in field " << expected.FieldAt(i) << "\n  written:  "
                   << HexAround(actual, i) << "\n  expected: " << HexAround(want, i);
    }
    if (actual.size() != want.size())
        return ::testing::AssertionFailure() << "written " << actual.size() << " bytes, expected " << want.size()
                                             << "; the longer one goes on with field "
                                             << (actual.size() > want.size() ? std::string("(extra bytes)")
                                                                             : expected.FieldAt(common));
    return ::testing::AssertionSuccess();
}

}  // namespace tk::testing

#include "engine/store/map_records.h"

#include <map>
#include <utility>

namespace tk::testing {

// A UniqueId whose 16 bytes all hold one value.
inline UniqueId Filled(uint8_t value) {
    UniqueId id;
    id.bytes.fill(value);
    return id;
}

// The game's lists as the map writers see them, filled by each test.
class FakeDirectory : public ReferenceDirectory {
public:
    std::map<std::pair<ResourceList, int32_t>, std::vector<UniqueId>> lists;

    int32_t UpperBound(ResourceList list, int32_t category) const override {
        const auto found = lists.find({list, category});
        return found == lists.end() ? -1 : int32_t(found->second.size()) - 1;
    }
    UniqueId IdOf(ResourceList list, int32_t category, int32_t index) const override {
        return lists.at({list, category}).at(size_t(index));
    }
};

}  // namespace tk::testing
